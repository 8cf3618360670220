/*
 * Checks the stored layout of a mesh by writing one, parsing the bytes into StoredMesh, altering
 * fields and reading the result back through the mesh's own readers. WriteFullMesh supplies the
 * input, MeshTree the type tree that the safe readers and the byte swap work from, and
 * kMeshReaders lets a test repeat its checks over the four ways of reading. Two tests change
 * process-wide state, the vertex colour capability and the physics module, and reset it as their
 * last steps or before their final checks.
 */
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Mesh/MeshTransferTestSupport.h"
#include "Runtime/Objects/Modules/PhysicsModule.h"
#include "Runtime/Serialization/SafeReader/SafeReaderTestSupport.h"
#include "Tests/Support/LogSink.h"
#include "tools/SerializedFileWriter/ObjectDataByteSwap.h"

namespace
{
// The layout mesh with half-float texture coordinates, bone name hashes and
// a root bone hash (which only stored data sets).
Bytes WriteFullMesh(uint8_t compression, bool bigEndianRawData, uint32_t flags = 0)
{
    ScopedMesh mesh;
    FillStoredLayoutMesh(*mesh);
    const float uv[] = { 0.5f, 0.25f, 1.0f, 2.0f, -1.0f, 0.125f, 3.0f, 0.75f };
    mesh->SetUVs(0, uv, 2, 4);
    // The eight floats become four pairs of 16-bit halves, so the vertex data holds elements of
    // more than one width. Each value is exact as a half float, which lets tests compare some of
    // them for equality.
    mesh->SetChannelFormat(kVertexChannelTexCoord0, ChannelFormat{ kChannelFormatFloat16, 2 });
    // Indices and vertex data are stored as plain byte arrays, so a swap driven by the type tree
    // has no element width to go by. They are turned here, where the mesh knows its index size and
    // channel formats; ToBigEndian does the remaining fields.
    if (bigEndianRawData)
    {
        mesh->ByteSwapIndices();
        SharedMeshData* shared = mesh->AcquireSharedMeshData();
        shared->m_VertexData.SwapEndianness();
        shared->Release();
    }
    StoredMesh stored = StoredMesh::Parse(WriteMesh(*mesh, flags));
    stored.boneNameHashes.push_back(0xA1B2C3D4u);
    stored.boneNameHashes.push_back(7);
    stored.rootBoneNameHash = 0xA1B2C3D4u;
    // The raw form leaves straight from StoredMesh without passing through another mesh.
    // Big-endian raw data depends on that: a native read would take index 1 for 0x0100, which is
    // 256 and past the four vertices.
    if (compression == 0)
        return stored.Write();
    // StoredMesh cannot pack geometry itself, so the hashes are first read into a mesh, which then
    // writes the packed record.
    ScopedMesh withHashes;
    ReadWith<StreamedReader>(stored.Write(), [&](StreamedReader& reader) { withHashes->SerializeStreamedRead(reader); });
    return WriteMeshAtCompression(*withHashes, compression, flags);
}

TypeTree MeshTree()
{
    // The tree describes fields and types rather than contents, so an empty mesh is enough.
    ScopedMesh mesh;
    TypeTree tree;
    GenerateTypeTree(*mesh, tree, 0);
    return tree;
}

// One way of reading a mesh. Each callback is handed the tree so that all share a signature,
// though the streamed ones ignore it.
struct MeshReader
{
    const char* name;
    // True when the input must have gone through ToBigEndian; tests of native data use it to skip
    // the row.
    bool bigEndian;
    std::function<void(Mesh&, const TypeTree&, const Bytes&)> read;
};

const MeshReader kMeshReaders[] = {
    { "streamed", false, [](Mesh& mesh, const TypeTree&, const Bytes& bytes) {
         ReadWith<StreamedReader>(bytes, [&](StreamedReader& reader) { mesh.SerializeStreamedRead(reader); });
     } },
    { "safe", false, [](Mesh& mesh, const TypeTree& tree, const Bytes& bytes) {
         // The count returned must equal the input size, which shows that the reader accounted for
         // the whole object.
         EXPECT_EQ(bytes.size(), SafeReadWith(tree, bytes, [&](SafeReader& reader) { mesh.SerializeSafeRead(reader); }));
     } },
    { "swapped streamed", true, [](Mesh& mesh, const TypeTree&, const Bytes& bytes) {
         ReadWith<SwappedStreamedReader>(bytes, [&](SwappedStreamedReader& reader) { mesh.SerializeStreamedReadSwapped(reader); });
     } },
    { "swapped safe", true, [](Mesh& mesh, const TypeTree& tree, const Bytes& bytes) {
         // Byte order is a transfer flag here, with the same mesh entry point as the native safe
         // read, whereas the streamed kind has an entry point of its own for swapped data.
         SafeReadWith(tree, bytes, [&](SafeReader& reader) { mesh.SerializeSafeRead(reader); }, kTransferSwapEndianess);
     } },
};

Bytes ToBigEndian(const TypeTree& tree, Bytes bytes)
{
    // The swap works in place on the by-value parameter, so the caller's bytes stay in native
    // order.
    EXPECT_TRUE(SwapObjectDataToBigEndian(tree, bytes.data(), bytes.size()));
    return bytes;
}

// Counts the baked meshes handed to it and takes them back.
class BakedMeshPhysics : public IPhysics
{
public:
    Vector3f GetGravity() override { return Vector3f(); }
    void SetCapsuleHeight(Tarvo::Component&, float) override {}
    ScriptingObjectPtr BuildScriptCollision(void*) override { return ScriptingObjectPtr(); }
    void FreeModuleMemory(void*) override {}
    void* CreateMeshFromCookedBytes(bool convex, const uint8_t* bytes, uint32_t length) override
    {
        // The bytes are copied so that a test can compare them after the read has finished.
        created.push_back({ convex, std::vector<uint8_t>(bytes, bytes + length) });
        // The addresses of two members serve as distinct non-null handles; no physics object
        // stands behind them.
        return convex ? static_cast<void*>(&convexMesh) : static_cast<void*>(&triangleMesh);
    }
    // Nothing was allocated for the handle, so a release is only counted.
    void ReleaseConvexMesh(PhysicsLib::ConvexMesh*) override { ++released; }
    void ReleaseTriangleMesh(PhysicsLib::TriangleMesh*) override { ++released; }

    std::vector<std::pair<bool, std::vector<uint8_t>>> created;
    int released = 0;
    int convexMesh = 0;
    int triangleMesh = 0;
};
}

TEST(MeshLayout, CompressedWritesStoreThePackedRecordOnly)
{
    // Level 2 turns the raw fields off, so what follows expects them empty and the geometry in the
    // packed record.
    const StoredMesh compressed = StoredMesh::Parse(WriteFullMesh(2, false));
    EXPECT_EQ(2, compressed.compression);
    EXPECT_TRUE(compressed.indexBuffer.empty());
    EXPECT_TRUE(compressed.skin.empty());
    EXPECT_EQ(0, compressed.channelMask);
    EXPECT_EQ(0u, compressed.vertexCount);
    // The channel table is still written when there are no vertices: eight entries, all zero.
    EXPECT_EQ(std::vector<uint32_t>(8, 0u), std::vector<uint32_t>(compressed.channels.begin(), compressed.channels.end()));
    EXPECT_TRUE(compressed.vertexBytes.empty());
    // Four vertices of three coordinates give 12 packed items, each of 16 bits at this level. Two
    // triangles give the 6 packed indices below.
    EXPECT_EQ(12u, compressed.packed.m_Vertices.m_NumItems);
    EXPECT_EQ(16, compressed.packed.m_Vertices.m_BitSize);
    EXPECT_EQ(6u, compressed.packed.m_Triangles.m_NumItems);
    EXPECT_FALSE(compressed.packed.m_Weights.IsEmpty());
    EXPECT_TRUE(compressed.bakedConvex.empty() && compressed.bakedTriangles.empty());

    // A copy of the object's state keeps the raw geometry.
    const StoredMesh copied = StoredMesh::Parse(WriteFullMesh(2, false, kTransferCopyObjectState));
    // The level is kept even though the geometry beside it is raw, so the two must not be taken to
    // imply each other in a state copy.
    EXPECT_EQ(2, copied.compression);
    // Six 16-bit indices take 12 bytes.
    EXPECT_EQ(12u, copied.indexBuffer.size());
    EXPECT_EQ(4u, copied.skin.size());
    EXPECT_EQ(4u, copied.vertexCount);
    EXPECT_FALSE(copied.vertexBytes.empty());
    EXPECT_TRUE(copied.packed.m_Vertices.IsEmpty() && copied.packed.m_Triangles.IsEmpty() && copied.packed.m_UV.IsEmpty());
    EXPECT_EQ(0u, copied.packed.m_UVInfo);
}

TEST(MeshLayout, CompressedReadsIgnoreRawFields)
{
    // A non-zero level must make the reader take geometry from the packed record, whatever the raw
    // fields hold.
    StoredMesh stored = StoredMesh::Parse(WriteFullMesh(1, false));
    // Raw fields of another mesh: three vertices, one triangle.
    ScopedMesh other;
    const Vector3f triangle[] = { Vector3f(9, 9, 9), Vector3f(8, 8, 8), Vector3f(7, 7, 7) };
    other->SetVertices(triangle, 3);
    const uint16_t indices[] = { 2, 1, 0 };
    other->SetIndices(indices, 3, 0, kPrimitiveTriangles);
    const StoredMesh raw = StoredMesh::Parse(WriteMesh(*other));
    // The raw fields are replaced together so that they form a consistent mesh; a reader that used
    // them would succeed with the wrong geometry instead of failing.
    stored.indexBuffer = raw.indexBuffer;
    stored.channelMask = raw.channelMask;
    stored.vertexCount = raw.vertexCount;
    stored.channels = raw.channels;
    stored.vertexBytes = raw.vertexBytes;

    ScopedMesh mesh;
    ReadWith<StreamedReader>(stored.Write(), [&](StreamedReader& reader) { mesh->SerializeStreamedRead(reader); });
    // The raw fields would give three vertices, the packed record four.
    ASSERT_EQ(4u, mesh->GetVertexCount());
    Vector3f positions[4];
    mesh->GetVertices(positions);
    // The fourth vertex has z 0.5, while the other mesh has no coordinate below 7. The tolerance
    // allows for quantised positions.
    EXPECT_NEAR(0.5f, positions[3].z, 1e-5f);
    dynamic_array<uint32_t> triangles;
    mesh->GetTriangles(triangles);
    EXPECT_EQ((std::vector<uint32_t>{ 0, 1, 2, 0, 2, 3 }), std::vector<uint32_t>(triangles.begin(), triangles.end()));
}

TEST(MeshLayout, EveryKindRoundTrips)
{
    const TypeTree tree = MeshTree();
    // Native uncompressed bytes are the reference for each reader, the swapped ones included,
    // because the mesh is written again in native order after the read.
    const Bytes expected = WriteFullMesh(0, false);
    for (const MeshReader& reader : kMeshReaders)
    {
        // Big-endian input needs both swaps: WriteFullMesh turns the raw arrays and ToBigEndian
        // the typed fields.
        const Bytes stored = reader.bigEndian ? ToBigEndian(tree, WriteFullMesh(0, true)) : expected;
        ScopedMesh mesh;
        LogCapture log;
        reader.read(*mesh, tree, stored);
        EXPECT_EQ(expected, WriteMesh(*mesh)) << reader.name;

        // What the swapped readers must turn around: 16-bit indices, 16-bit
        // half floats; colour bytes stay as they are.
        const uint16_t* indices = mesh->GetSharedMeshData().GetIndices();
        ASSERT_EQ(6u, mesh->GetSharedMeshData().GetIndexCount()) << reader.name;
        // Left unswapped, this index would read as 256.
        EXPECT_EQ(1, indices[1]) << reader.name;
        float uv[8];
        mesh->GetChannelAsFloats(kVertexChannelTexCoord0, 2, uv);
        EXPECT_EQ(0.25f, uv[1]) << reader.name;
        // Element 4 is the first coordinate of the third vertex, since there are two floats per
        // vertex.
        EXPECT_EQ(-1.0f, uv[4]) << reader.name;
        ColorRGBA32 colors[4];
        mesh->GetColors32(colors);
        EXPECT_EQ(ColorRGBA32(5, 6, 7, 8), colors[1]) << reader.name;
        ASSERT_EQ(1u, mesh->GetBlendShapeData().channels.size());
        EXPECT_STREQ("smile", mesh->GetBlendShapeData().channels[0].name.c_str());
    }
}

TEST(MeshLayout, CompressedMeshesReadInTheStreamedAndSafeKinds)
{
    const TypeTree tree = MeshTree();
    const Bytes stored = WriteFullMesh(1, false);
    for (const MeshReader& reader : kMeshReaders)
    {
        // The stored bytes are in native order, which the swapped readers cannot take.
        if (reader.bigEndian)
            continue;
        ScopedMesh mesh;
        reader.read(*mesh, tree, stored);
        ASSERT_EQ(4u, mesh->GetVertexCount()) << reader.name;
        EXPECT_EQ(2u, mesh->GetSubMeshCount());
        const SharedMeshData& shared = mesh->GetSharedMeshData();
        ASSERT_EQ(4u, shared.m_Skin.size());
        // The stored weight was 0.5, but weights come back in steps of 1/31. Half of 31 is 15.5,
        // between two steps, and the second weight of this vertex returns as 16/31.
        EXPECT_FLOAT_EQ(16.0f / 31.0f, shared.m_Skin[1].weight[1]);
        ASSERT_EQ(2u, shared.m_BindPose.size());
        // Bind poses are not quantised: the last element of the second matrix was filled with 1 *
        // 16 + 15 = 31 and returns exactly.
        EXPECT_EQ(31.0f, shared.m_BindPose[1].m_Data[15]);
        float uv[8];
        mesh->GetChannelAsFloats(kVertexChannelTexCoord0, 2, uv);
        EXPECT_NEAR(3.0f, uv[6], 1e-3f);
        // Written again uncompressed it is the same mesh within the
        // quantisation: same sizes throughout.
        StoredMesh again = StoredMesh::Parse(WriteMesh(*mesh, kTransferCopyObjectState));
        EXPECT_EQ(12u, again.indexBuffer.size());
        // The name hashes lie outside the packed geometry and must survive the compressed pass
        // too.
        EXPECT_EQ(2u, again.boneNameHashes.size());
    }
}

TEST(MeshLayout, DeviceColourOrderIsKeptAcrossPasses)
{
    // Device order is the stored order's bytes here: the flag is taken off
    // for the pass and put back, the bytes are the same either way.
    GetGraphicsCaps().needsSwappedVertexColors = true;
    ScopedMesh mesh;
    FillStoredLayoutMesh(*mesh);
    // Setting colours while the capability is on marks them as being in device order.
    EXPECT_NE(0, mesh->GetStateFlags() & Mesh::kVertexColorsSwizzled);
    const Bytes swizzled = WriteMesh(*mesh);
    // The write must leave the mesh as it was, so the flag is back once the bytes are made.
    EXPECT_NE(0, mesh->GetStateFlags() & Mesh::kVertexColorsSwizzled);
    // A compressed read sets it from the capability with byte colours.
    ScopedMesh decoded;
    ReadWith<StreamedReader>(WriteMeshAtCompression(*mesh, 1), [&](StreamedReader& reader) { decoded->SerializeStreamedRead(reader); });
    EXPECT_NE(0, decoded->GetStateFlags() & Mesh::kVertexColorsSwizzled);
    GetGraphicsCaps().needsSwappedVertexColors = false;
    // Dropping the colours and setting them again makes the mesh decide the flag anew, now with
    // the capability off.
    mesh->SetColors32(nullptr, 0);
    const ColorRGBA32 colors[] = { ColorRGBA32(1, 2, 3, 4), ColorRGBA32(5, 6, 7, 8), ColorRGBA32(9, 10, 11, 12), ColorRGBA32(13, 14, 15, 16) };
    mesh->SetColors32(colors, 4);
    EXPECT_EQ(0, mesh->GetStateFlags() & Mesh::kVertexColorsSwizzled);
    // Both states must store identical bytes, so a stored mesh does not depend on the device it
    // was written on.
    EXPECT_EQ(swizzled, WriteMesh(*mesh));
}

TEST(MeshLayout, TypeTreeRecordsTheFieldsInFileOrder)
{
    const TypeTree tree = MeshTree();
    EXPECT_EQ(8, tree.Root().GetNode().m_Version);
    struct Field
    {
        const char* name;
        const char* type;
        bool aligned;
    } const fields[] = {
        { "m_SubMeshes", "vector", false }, { "m_Shapes", "BlendShapeData", false },
        { "m_BindPose", "vector", false }, { "m_BoneNameHashes", "vector", false }, { "m_RootBoneNameHash", "unsigned int", false },
        { "m_MeshCompression", "UInt8", false }, { "m_IsReadable", "bool", false }, { "m_KeepVertices", "bool", false },
        { "m_KeepIndices", "bool", true }, { "m_IndexBuffer", "vector", true }, { "m_Skin", "vector", false },
        { "m_VertexData", "VertexData", true }, { "m_CompressedMesh", "CompressedMesh", false }, { "m_LocalAABB", "AABB", false },
        { "m_MeshUsageFlags", "int", false }, { "m_BakedConvexCollisionMesh", "vector", true },
        { "m_BakedTriangleCollisionMesh", "vector", true },
    };
    // The walk starts at the sub-meshes and follows siblings, so a field added, removed or moved
    // after that point shifts the names and fails. The null check after the loop catches extra
    // fields at the end.
    TypeTreeIterator node = tree.Root().FindChild("m_SubMeshes");
    for (const Field& field : fields)
    {
        ASSERT_FALSE(node.IsNull()) << field.name;
        EXPECT_STREQ(field.name, node.Name());
        EXPECT_STREQ(field.type, node.Type()) << field.name;
        EXPECT_EQ(1u, node.GetNode().m_MetaFlag & 1u) << field.name;
        // The flag is compared both ways: alignment that appears where none is listed fails as
        // well, since it would move the bytes of later fields.
        EXPECT_EQ(field.aligned, (node.GetNode().m_MetaFlag & kMetaAlignBytes) != 0) << field.name;
        node = node.Next();
    }
    EXPECT_TRUE(node.IsNull());
    // Two levels down and one sibling along leads past the element count to the node describing
    // one element.
    const TypeTreeIterator subMesh = tree.Root().FindChild("m_SubMeshes").Children().Children().Next();
    EXPECT_STREQ("SubMesh", subMesh.Type());
    EXPECT_EQ(2, subMesh.GetNode().m_Version);
    const char* const packedOrder[] = { "m_Vertices", "m_UV", "m_Normals", "m_Tangents", "m_Weights", "m_NormalSigns", "m_TangentSigns",
        "m_FloatColors", "m_BoneIndices", "m_Triangles", "m_UVInfo" };
    TypeTreeIterator packed = tree.Root().FindChild("m_CompressedMesh").Children();
    for (const char* name : packedOrder)
    {
        ASSERT_FALSE(packed.IsNull()) << name;
        EXPECT_STREQ(name, packed.Name());
        packed = packed.Next();
    }
    const TypeTreeIterator bindPose = tree.Root().FindChild("m_BindPose").Children().Children().Next();
    // The second matrix element must be e01 rather than e10, which fixes the order in which the
    // elements are stored.
    EXPECT_STREQ("e01", bindPose.Children().Next().Name());
}

TEST(MeshLayout, BakedCollisionArraysGoToThePhysicsModule)
{
    StoredMesh stored = StoredMesh::Parse(WriteFullMesh(0, false));
    const uint8_t convex[] = { 1, 2, 3 };
    const uint8_t triangles[] = { 4, 5 };
    for (uint8_t b : convex)
        stored.bakedConvex.push_back(b);
    for (uint8_t b : triangles)
        stored.bakedTriangles.push_back(b);
    BakedMeshPhysics physics;
    // The module has to be in place before the read, because that is when the baked arrays are
    // handed over.
    SetIPhysics(&physics);
    {
        // The inner scope destroys the mesh before the releases are counted and while the module
        // still exists.
        ScopedMesh mesh;
        ReadWith<StreamedReader>(stored.Write(), [&](StreamedReader& reader) { mesh->SerializeStreamedRead(reader); });
        ASSERT_EQ(2u, physics.created.size());
        // The triangle array is handed over first, although the convex one comes first in the
        // stored form.
        EXPECT_EQ(false, physics.created[0].first);
        EXPECT_EQ(std::vector<uint8_t>({ 4, 5 }), physics.created[0].second);
        EXPECT_EQ(true, physics.created[1].first);
        EXPECT_EQ(std::vector<uint8_t>({ 1, 2, 3 }), physics.created[1].second);
        // The mesh must give back the handle made during the read.
        EXPECT_EQ(static_cast<void*>(&physics.convexMesh), static_cast<void*>(mesh->GetCollisionData().GetSharedConvexMesh(*mesh)));
        // Written again, the arrays are empty.
        const StoredMesh rewritten = StoredMesh::Parse(WriteMesh(*mesh));
        EXPECT_TRUE(rewritten.bakedConvex.empty() && rewritten.bakedTriangles.empty());
    }
    // One release for the convex mesh and one for the triangle mesh, both due when the mesh left
    // its scope.
    EXPECT_EQ(2, physics.released);
    // The module is a local of this test, so the global pointer must be cleared before it goes
    // away.
    SetIPhysics(nullptr);
}

TEST(MeshLayout, MeshesWhoseDataLeavesItsBoundsAreRefused)
{
    // Each case breaks one rule of an otherwise valid mesh; the fault text is the middle of the
    // expected log message.
    struct Case
    {
        const char* name;
        const char* fault;
        // Changes the parsed form before it is written again. Byte 2 of the index buffer is the
        // low byte of the second index, so setting it to 4 names a fifth vertex where 0 to 3 are
        // allowed. Likewise, the second frame starts at blend-shape vertex 1, so a count of 2
        // would need three vertices where there are two.
        std::function<void(StoredMesh&)> damage;
    } const cases[] = {
        { "index past the vertices", "an index is not below the vertex count", [](StoredMesh& s) { s.indexBuffer[2] = 4; } },
        { "topology past the six", "a sub-mesh's topology is none of the six", [](StoredMesh& s) { s.subMeshes[0].topology = 6; } },
        { "skin of three entries", "the skin does not have one entry per vertex", [](StoredMesh& s) { s.skin.pop_back(); } },
        { "frame past the blend-shape vertices", "a blend-shape frame's vertices leave the blend-shape vertices",
            [](StoredMesh& s) { s.shapes.shapes[1].vertexCount = 2; } },
        { "blend-shape vertex past the mesh", "a blend-shape vertex index is not below the vertex count",
            [](StoredMesh& s) { s.shapes.vertices[0].index = 4; } },
        { "channel frames past the full weights", "a blend-shape channel's frames leave its frames or full weights",
            [](StoredMesh& s) { s.shapes.fullWeights.pop_back(); } },
        { "negative first frame", "a blend-shape channel's frames leave its frames or full weights",
            [](StoredMesh& s) { s.shapes.channels[0].frameIndex = -1; } },
    };
    const TypeTree tree = MeshTree();
    for (const Case& c : cases)
    {
        // Parsed afresh for each case, so that one case's damage does not carry into the next.
        StoredMesh stored = StoredMesh::Parse(WriteFullMesh(0, false));
        c.damage(stored);
        const Bytes bytes = stored.Write();
        for (const MeshReader& reader : kMeshReaders)
        {
            if (reader.bigEndian)
                continue;
            ScopedMesh mesh;
            LogCapture log;
            reader.read(*mesh, tree, bytes);
            // The message names the mesh, so the name must have been read even though the geometry
            // is refused.
            log.ExpectMessage(std::string("Corrupt mesh 'stored': ") + c.fault + "; the mesh is left without geometry", kLogTypeError);
            // One bad field empties the vertices, indices, skin and blend shapes together, so no
            // part is left referring to another that is gone.
            EXPECT_EQ(0u, mesh->GetVertexCount()) << c.name;
            EXPECT_EQ(0u, mesh->GetSharedMeshData().GetIndexCount()) << c.name;
            EXPECT_TRUE(mesh->GetSharedMeshData().m_Skin.empty()) << c.name;
            EXPECT_TRUE(mesh->GetBlendShapeData().IsEmpty()) << c.name;
        }
    }
}
