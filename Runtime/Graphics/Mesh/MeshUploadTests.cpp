/*
 * Checks how a mesh's vertices and indices become device buffers, using a device that keeps buffer
 * contents and records the calls it gets. A typical case fills a mesh through its setters,
 * triggers an upload with UploadMeshData, GetMeshBuffers or AwakeAfterLoad, then compares the
 * mesh's rendering data with the device's counters and lists. The device makes itself the current
 * one when constructed, so a case that has one declares it before its meshes and it outlives them.
 * Each table row builds its own mesh, so no row sees buffers or counts from the row before.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "Runtime/Graphics/GraphicsTestSupport.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshBuffers.h"
#include "Runtime/Graphics/Mesh/MeshUploadTestSupport.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/Graphics/Mesh/SharedMeshRenderingData.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Tests/Support/LogSink.h"

namespace
{
// A named mesh destroyed at the end of the case.
struct UploadTestMesh
{
    UploadTestMesh()
    {
        // Produce is given the type record and returns a general object, hence the cast. Reset and
        // AwakeAfterLoad run before a case touches the mesh; the name is the one the log prefix
        // and the buffer name check expect.
        mesh = static_cast<Mesh*>(Object::Produce(&TypeRecords::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
        mesh->Reset();
        mesh->AwakeAfterLoad(kDefaultAwakeFromLoad);
        mesh->SetName("tarvo_mesh");
    }
    ~UploadTestMesh() { DestroySingleObject(mesh); }
    Mesh* operator->() const { return mesh; }
    Mesh& operator*() const { return *mesh; }
    Mesh* mesh;
};

// Sets positions (0, y, 0), (1, y, 0), (2, y, 0) and so on. A case passes another y to make a
// second upload distinguishable from the first while the vertex count, and so the buffer size,
// stays the same.
void SetUploadTestRow(Mesh& mesh, uint32_t count, float y = 0.0f)
{
    std::vector<Vector3f> points(count);
    for (uint32_t i = 0; i < count; ++i)
        points[i] = Vector3f(float(i), y, 0.0f);
    mesh.SetVertices(points.data(), count);
}

// Reads the whole buffer as 16-bit indices and returns a copy, so a triangle-list copy behind the
// mesh's own indices is part of the result.
std::vector<uint16_t> Indices16(const GfxBuffer* buffer)
{
    const std::vector<uint8_t>& bytes = MeshTestDevice::Contents(buffer);
    const uint16_t* begin = reinterpret_cast<const uint16_t*>(bytes.data());
    return std::vector<uint16_t>(begin, begin + bytes.size() / 2);
}

// Ends just before the first number, so the check does not depend on how infinities and NaNs are
// printed. The text is compared character for character and has to match the logged message
// exactly, spelling included.
const char kAbnormalBoundsPrefix[] = "Mesh 'tarvo_mesh': abnormal mesh bounds - most likely it has some invalid vertices (+/-inifinity or NANs) due to errors exporting.\nMesh bounds min=(";
}

TEST(MeshUpload, AbnormalBoundsClearTheMeshAndUploadNothing)
{
    struct Case
    {
        const char* name;
        Vector3f point;
        bool boundsGiven;
    };
    const std::vector<Case> cases = {
        { "an infinite position", Vector3f(INFINITY, 0.0f, 0.0f), false },
        { "a NaN position with bounds from a file", Vector3f(NAN, 0.0f, 0.0f), true },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MeshTestDevice device;
        UploadTestMesh mesh;
        const Vector3f points[3] = { Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f), c.point };
        mesh->SetVertices(points, 3);
        const uint16_t triangle[3] = { 0, 1, 2 };
        ASSERT_TRUE(mesh->SetIndices(triangle, 3, 0, kPrimitiveTriangles));
        // The second case sets a NaN box by hand, so abnormal bounds are also covered when they
        // were handed to the mesh.
        if (c.boundsGiven)
            mesh->SetLocalAABB(AABB(Vector3f(NAN, 0.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f)));
        // Capturing starts after the setup, so the message count covers the two uploads alone.
        LogCapture log(LogCapture::kAllowErrors);
        mesh->UploadMeshData();
        // The first upload reports the bounds and clears the mesh; the second finds nothing to
        // upload and must stay silent, which is why exactly one message is expected below.
        mesh->UploadMeshData();
        const std::vector<CapturedLogMessage> messages = log.GetMessages();
        ASSERT_EQ(1u, messages.size());
        EXPECT_EQ(0u, messages[0].message.find(kAbnormalBoundsPrefix));
        EXPECT_EQ(0, device.createdBuffers);
        EXPECT_EQ(0u, mesh->GetVertexCount());
        EXPECT_EQ(0u, mesh->GetSharedMeshData().GetIndexCount());
        // Clearing also resets the bounds to a zero box, so no NaN is left for later users of the
        // mesh.
        EXPECT_EQ(Vector3f(0.0f, 0.0f, 0.0f), mesh->GetLocalAABB().m_Center);
        EXPECT_EQ(Vector3f(0.0f, 0.0f, 0.0f), mesh->GetLocalAABB().m_Extent);
    }
}

// Strips and quads get a triangle-list copy after the mesh's own indices;
// draws use it for quads without tessellation and for strips with it.
TEST(MeshUpload, StripsAndQuadsGetTriangleListCopies)
{
    struct Case
    {
        const char* name;
        int32_t topology;
        std::vector<uint16_t> indices;
        std::vector<uint16_t> triangles;
        bool copyDrawnWithTessellation;
    };
    // Six quad indices hold one whole quad, 0 1 2 3, split into 0 1 2 and 0 2 3; the 4 and 5 are
    // dropped. In the strip 0 1 1 2 3 the windows 0 1 1 and 1 1 2 repeat an index and give no
    // triangle, leaving 1 2 3. In 0 1 2 3 the second window, 1 2 3, has its first two indices
    // swapped to 2 1 3, which keeps its winding the same as its neighbour's.
    const std::vector<Case> cases = {
        { "a quad and two ignored indices", kPrimitiveQuads, { 0, 1, 2, 3, 4, 5 }, { 0, 1, 2, 0, 2, 3 }, false },
        { "a strip with repeated indices", kPrimitiveTriangleStrip, { 0, 1, 1, 2, 3 }, { 1, 2, 3 }, true },
        { "a strip's odd window is swapped", kPrimitiveTriangleStrip, { 0, 1, 2, 3 }, { 0, 1, 2, 2, 1, 3 }, true },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MeshTestDevice device;
        UploadTestMesh mesh;
        // Six vertices cover the highest index in the table, 5.
        SetUploadTestRow(*mesh, 6);
        ASSERT_TRUE(mesh->SetIndices(c.indices.data(), uint32_t(c.indices.size()), 0, c.topology));
        mesh->UploadMeshData();

        std::vector<uint16_t> expected = c.indices;
        expected.insert(expected.end(), c.triangles.begin(), c.triangles.end());
        ASSERT_NE(nullptr, mesh->GetRenderingData().m_IndexBuffer);
        EXPECT_EQ(expected, Indices16(mesh->GetRenderingData().m_IndexBuffer));

        // The flag picks between the two ranges, and each case asks for both: the copy with its
        // own flag value, the original topology with the opposite one.
        const DrawBuffersRange copy = mesh->GetSubMeshDrawRange(0, c.copyDrawnWithTessellation);
        EXPECT_EQ(kPrimitiveTriangles, copy.topology);
        // An index takes two bytes, so the copy starts right behind the originals: at byte 12 for
        // the six quad indices, at byte 8 for the four-index strip.
        EXPECT_EQ(2 * c.indices.size(), copy.firstIndexByte);
        EXPECT_EQ(c.triangles.size(), copy.indexCount);
        const DrawBuffersRange own = mesh->GetSubMeshDrawRange(0, !c.copyDrawnWithTessellation);
        EXPECT_EQ(c.topology, own.topology);
        EXPECT_EQ(0u, own.firstIndexByte);
        EXPECT_EQ(c.indices.size(), own.indexCount);
    }
}

// Uploads the same mesh twice with changed positions but equal sizes, and tells the two modes
// apart by the device's create, update and delete counts.
TEST(MeshUpload, DynamicMeshesUpdateInPlaceAndStaticOnesRecreate)
{
    for (const bool dynamic : { true, false })
    {
        SCOPED_TRACE(dynamic ? "dynamic" : "static");
        MeshTestDevice device;
        UploadTestMesh mesh;
        if (dynamic)
            mesh->MarkDynamic();
        SetUploadTestRow(*mesh, 4);
        const uint16_t indices[6] = { 0, 1, 2, 0, 2, 3 };
        ASSERT_TRUE(mesh->SetIndices(indices, 6, 0, kPrimitiveTriangles));
        mesh->UploadMeshData();
        // One vertex buffer and one index buffer.
        EXPECT_EQ(2, device.createdBuffers);
        GfxBuffer* vertices = mesh->GetRenderingData().m_VertexStreams[0].buffer;
        ASSERT_NE(nullptr, vertices);
        EXPECT_EQ(dynamic ? kGfxBufferModeDynamic : kGfxBufferModeImmutable, vertices->desc.mode);
        // Three floats a position make a stride of 12, and four vertices make 48 bytes.
        EXPECT_EQ(12u, mesh->GetRenderingData().m_VertexStreams[0].stride);
        EXPECT_EQ(48u, vertices->desc.size);
        ASSERT_EQ(2u, device.names.size());
        EXPECT_EQ("tarvo_mesh", device.names[0].second);

        SetUploadTestRow(*mesh, 4, 5.0f);
        mesh->UploadMeshData();
        // The indices did not change, so the index buffer is left alone in both modes. The dynamic
        // mesh writes into its vertex buffer and stays at two creations; the static one creates a
        // third buffer and deletes the first.
        EXPECT_EQ(dynamic ? 2 : 3, device.createdBuffers);
        EXPECT_EQ(dynamic ? 1 : 0, device.updatedBuffers);
        const GfxBuffer* now = mesh->GetRenderingData().m_VertexStreams[0].buffer;
        ASSERT_EQ(dynamic ? 0u : 1u, device.deletedBuffers.size());
        if (!dynamic)
        {
            EXPECT_EQ(vertices, device.deletedBuffers[0]);
        }
        // Float 1 of the buffer is the y of the first vertex, 5 after the second row was set. It
        // proves that the new data arrived, whichever way the mode took.
        EXPECT_EQ(5.0f, reinterpret_cast<const float*>(MeshTestDevice::Contents(now).data())[1]);
        EXPECT_EQ(0, mesh->GetStateFlags() & (Mesh::kVerticesChanged | Mesh::kIndicesChanged));
    }
}

TEST(MeshUpload, EmptyMeshesAndIndexBuffersGoAway)
{
    MeshTestDevice device;
    UploadTestMesh mesh;
    MeshBuffers buffers;
    // A stale count from an earlier call: the failing call must set it back to 0 itself, or a
    // caller reusing the struct would bind old streams.
    buffers.vertexStreamCount = 3;
    EXPECT_FALSE(mesh->GetMeshBuffers(buffers, 0x1));
    EXPECT_EQ(0, buffers.vertexStreamCount);
    EXPECT_EQ(nullptr, buffers.indexBuffer);
    EXPECT_EQ(0, device.createdBuffers);

    SetUploadTestRow(*mesh, 3);
    const uint16_t triangle[3] = { 0, 1, 2 };
    ASSERT_TRUE(mesh->SetIndices(triangle, 3, 0, kPrimitiveTriangles));
    EXPECT_TRUE(mesh->GetMeshBuffers(buffers, 0x1));
    GfxBuffer* indexBuffer = buffers.indexBuffer;
    ASSERT_NE(nullptr, indexBuffer);
    // An empty index list replaces the triangle while the vertices stay. The single deletion
    // checked below is therefore the index buffer, with the vertex buffer still in place.
    ASSERT_TRUE(mesh->SetIndices(static_cast<const uint16_t*>(nullptr), 0, 0, kPrimitiveTriangles));
    mesh->UploadMeshData();
    EXPECT_EQ(nullptr, mesh->GetRenderingData().m_IndexBuffer);
    ASSERT_EQ(1u, device.deletedBuffers.size());
    EXPECT_EQ(indexBuffer, device.deletedBuffers[0]);
}

// A threaded device releases the upload's reference once its worker ran;
// until then the data it reads stays as it was uploaded.
TEST(MeshUpload, ThreadedDeviceKeepsTheUploadedDataAlive)
{
    MeshTestDevice device;
    UploadTestMesh mesh;
    // Has to be set before the upload, since the device decides at the moment of release whether
    // to hold the record.
    device.holdReleases = true;
    SetUploadTestRow(*mesh, 3);
    const SharedMeshData* uploaded = &mesh->GetSharedMeshData();
    mesh->UploadMeshData();
    ASSERT_EQ(1u, device.held.size());
    EXPECT_EQ(static_cast<const ThreadSharedObject*>(uploaded), device.held[0].object);
    // One reference belongs to the mesh and one to the held release.
    EXPECT_EQ(2, uploaded->GetRefCount());

    // Writing while the upload still holds its reference moves the mesh to data of its own. The
    // old record drops to the device's single reference and keeps y = 0, although the mesh now has
    // y = 7.
    SetUploadTestRow(*mesh, 3, 7.0f);
    EXPECT_NE(uploaded, &mesh->GetSharedMeshData());
    EXPECT_EQ(1, uploaded->GetRefCount());
    EXPECT_EQ(0.0f, uploaded->m_VertexData.MakeStrideIterator<Vector3f>(kVertexChannelVertex)[2].y);
    // Gives back the last reference to the uploaded data, so the pointer must not be read after
    // this.
    device.ConsumeHeldReleases();
}

// A node's record stays with the buffers it was given; the mesh's next
// upload works on a record of its own.
TEST(MeshUpload, HeldRenderingDataIsUnsharedBeforeBuffersChange)
{
    MeshTestDevice device;
    UploadTestMesh mesh;
    mesh->MarkDynamic();
    SetUploadTestRow(*mesh, 3);
    mesh->UploadMeshData();
    SharedMeshRenderingData* held = mesh->AcquireRenderingData();
    GfxBuffer* before = held->m_VertexStreams[0].buffer;
    // Four vertices instead of three need a buffer of another size, so this upload cannot simply
    // write into the old one.
    SetUploadTestRow(*mesh, 4);
    mesh->UploadMeshData();
    EXPECT_NE(held, &mesh->GetRenderingData());
    EXPECT_EQ(before, held->m_VertexStreams[0].buffer);
    // The mesh has let go of the old record, leaving the reference taken by AcquireRenderingData;
    // the Release below ends it while the device is still current.
    EXPECT_EQ(1, held->GetRefCount());
    held->Release();
}

// Needs no device: the conversion is decided from the graphics caps alone. The second half covers
// the flag for swapped vertex colours.
TEST(MeshUpload, FormatsTheDeviceCannotReadBecomeFloats)
{
    struct Case
    {
        const char* name;
        int32_t channel;
        ChannelFormat stored;
        bool deviceReadsIt;
        ChannelFormat expected;
    };
    // A converted normal goes from four components to three, as its fourth carries nothing, while
    // a tangent keeps all four. Half coordinates keep their two components in either case.
    const std::vector<Case> cases = {
        { "half texture coordinates", kVertexChannelTexCoord0, { kChannelFormatFloat16, 2 }, false, { kChannelFormatFloat32, 2 } },
        { "half texture coordinates the device reads", kVertexChannelTexCoord0, { kChannelFormatFloat16, 2 }, true, { kChannelFormatFloat16, 2 } },
        { "signed-byte normals get three floats", kVertexChannelNormal, { kChannelFormatSNorm8, 4 }, false, { kChannelFormatFloat32, 3 } },
        { "signed-byte tangents", kVertexChannelTangent, { kChannelFormatSNorm8, 4 }, false, { kChannelFormatFloat32, 4 } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScopedGraphicsCaps caps;
        caps->hasHalfVertexFormat = c.deviceReadsIt;
        caps->hasSignedByteVertexFormat = c.deviceReadsIt;
        UploadTestMesh mesh;
        SetUploadTestRow(*mesh, 2);
        mesh->SetChannelFormat(c.channel, c.stored);
        mesh->FormatVerticesForDevice();
        const ChannelInfo& info = mesh->GetVertexData().GetChannel(c.channel);
        EXPECT_EQ(c.expected.format, info.format);
        EXPECT_EQ(c.expected.dimension, info.dimension);
    }

    // The colour values do not matter here, only whether the flag gets set.
    const ColorRGBA32 colors[2] = {};
    const ColorRGBAf floatColors[2] = {};
    for (const bool swapped : { true, false })
        for (const bool bytes : { true, false })
        {
            ScopedGraphicsCaps caps;
            caps->needsSwappedVertexColors = swapped;
            UploadTestMesh mesh;
            SetUploadTestRow(*mesh, 2);
            if (bytes)
                mesh->SetColors32(colors, 2);
            else
                mesh->SetColors(floatColors, 2);
            mesh->FormatVerticesForDevice();
            // Of the four combinations, just byte colours on a device that needs swapping set the
            // flag; float colours are left unswizzled.
            EXPECT_EQ(swapped && bytes, (mesh->GetStateFlags() & Mesh::kVertexColorsSwizzled) != 0) << swapped << bytes;
        }
}

// Expects stream 0 from the mesh, stream 1 from the extra mesh and stream 2 from the device's
// defaults.
TEST(MeshUpload, AdditionalStreamsFollowTheMeshAndDefaultsComeLast)
{
    MeshTestDevice device;
    ScopedGraphicsCaps caps;
    // Lets the device supply defaults for all eight channels, so the normal that neither mesh has
    // can come from a default stream.
    caps->supportedVertexChannels = 0xFF;
    UploadTestMesh mesh;
    UploadTestMesh extra;
    SetUploadTestRow(*mesh, 3);
    SetUploadTestRow(*extra, 3);
    const float uv1[6] = { 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f };
    extra->SetUVs(1, uv1, 2, 3);
    extra->UploadMeshData();

    MeshBuffers buffers;
    // The mask 0x13 has bits 0, 1 and 4: position, normal and the second texture coordinate set.
    ASSERT_TRUE(mesh->GetMeshBuffers(buffers, 0x13, extra.mesh));
    ASSERT_EQ(3, buffers.vertexStreamCount);
    EXPECT_EQ(mesh->GetRenderingData().m_VertexStreams[0].buffer, buffers.vertexStreams[0].buffer);
    EXPECT_EQ(extra->GetRenderingData().m_VertexStreams[0].buffer, buffers.vertexStreams[1].buffer);
    // Twelve bytes of position and eight of texture coordinates, which also puts the coordinates
    // at offset 12.
    EXPECT_EQ(20u, buffers.vertexStreams[1].stride);
    ASSERT_FALSE(device.requestedLayouts.empty());
    const VertexChannelLayout& layout = device.requestedLayouts.back();
    EXPECT_EQ(1, layout.channels[kVertexChannelTexCoord1].stream);
    EXPECT_EQ(12, layout.channels[kVertexChannelTexCoord1].offset);
    EXPECT_EQ(2, layout.channels[kVertexChannelNormal].stream);
    EXPECT_NE(nullptr, buffers.vertexDeclaration);
}

// The copies in memory may be dropped once the device has the data; without a device they are the
// sole copy and have to survive.
TEST(MeshUpload, NonReadableMeshesDropTheirCopiesOnlyAfterAnUpload)
{
    for (const bool withDevice : { true, false })
    {
        SCOPED_TRACE(withDevice ? "with a device" : "without a device");
        std::unique_ptr<MeshTestDevice> device(withDevice ? new MeshTestDevice() : nullptr);
        UploadTestMesh mesh;
        SetUploadTestRow(*mesh, 3);
        const uint16_t triangle[3] = { 0, 1, 2 };
        ASSERT_TRUE(mesh->SetIndices(triangle, 3, 0, kPrimitiveTriangles));
        mesh->SetIsReadable(false);
        // Waking the mesh again performs the upload, now with readability switched off.
        mesh->AwakeAfterLoad(kDefaultAwakeFromLoad);
        EXPECT_EQ(withDevice, mesh->GetVertexData().GetDataPtr() == nullptr);
        // The count outlives the dropped vertex data, as draws still need it.
        EXPECT_EQ(3u, mesh->GetVertexCount());
        EXPECT_EQ(withDevice ? 0u : 3u, mesh->GetSharedMeshData().GetIndexCount());
        if (withDevice)
        {
            EXPECT_NE(nullptr, mesh->GetRenderingData().m_VertexStreams[0].buffer);
            // No copies left to upload from: draws keep the device's buffers.
            mesh->MarkDynamic();
            MeshBuffers buffers;
            EXPECT_TRUE(mesh->GetMeshBuffers(buffers, 0x1));
            // Still the vertex and index buffers of the first upload: the mode change created
            // nothing new.
            EXPECT_EQ(2, device->createdBuffers);
        }
    }
}
