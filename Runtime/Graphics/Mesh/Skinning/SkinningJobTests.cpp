/*
 * Runs skinning records on small made-up vertex streams and compares the resulting bytes or
 * positions. The first test sends each layout and bone count through DoSkinning and again straight
 * through the generic kernel, then looks for differences and stray writes. The others run
 * SkinningJob, the entry point that takes the mapped pointer and may drop a reference, to check
 * the unskinned paths and the lifetime of the mesh data. Records only borrow their vertices and
 * influences, so the fixture has to outlive them.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Graphics/Mesh/MeshData.h"
#include "Runtime/Graphics/Mesh/Skinning/SkinningJob.h"
#include "Runtime/Graphics/Mesh/Skinning/SkinningJobData.h"

namespace
{
const int32_t kTarvoSkinVertices = 5;
const uint8_t kTarvoGuardByte = 0xCD;

// Values with full mantissas, so that any change of rounding order shows.
float TarvoSkinValue(uint32_t& state)
{
    // Unsigned arithmetic wraps by definition, so the sequence is the same on every platform.
    state = state * 1664525u + 1013904223u;
    // The upper 24 bits fit a float exactly. Dividing by 2^24 gives 0 up to but not including 1,
    // and the rest maps that to -1 up to 1.
    return float(state >> 8) / float(1u << 24) * 2.0f - 1.0f;
}

// Holds two bones plus vertices and influences as raw bytes, so that one type serves all strides
// and all three record sizes.
struct TarvoSkinFixture
{
    Matrix4x4f bones[2];
    std::vector<uint8_t> vertices;
    std::vector<uint8_t> influences;

    TarvoSkinFixture(int32_t stride, int32_t bonesPerVertex)
    {
        // A fixed start value makes every run use the same numbers; bones are drawn before
        // vertices, so changing that order changes both.
        uint32_t state = 7u;
        for (Matrix4x4f& bone : bones)
        {
            for (float& value : bone.m_Data)
                value = TarvoSkinValue(state);
            // Elements 3, 7, 11 and 15 form the bottom row in column-major order; 0, 0, 0, 1 makes
            // the matrix affine, as the kernels never compute a fourth coordinate.
            bone.m_Data[3] = bone.m_Data[7] = bone.m_Data[11] = 0.0f;
            bone.m_Data[15] = 1.0f;
        }
        vertices.resize(size_t(stride) * kTarvoSkinVertices);
        // Fills the stream as floats, padding included, so the strides used here must be multiples
        // of 4.
        for (size_t i = 0; i < vertices.size() / 4; ++i)
        {
            const float value = TarvoSkinValue(state) * 10.0f;
            std::memcpy(vertices.data() + i * 4, &value, 4);
        }
        for (int32_t v = 0; v < kTarvoSkinVertices; ++v)
        {
            // Runs from 0.3 to 0.7 over the five vertices. The two-bone weights sum to 1, but the
            // four-bone ones do not: vertex 0 has 0.3 + 0.25 + 0.35 + 0.125 = 1.025, which a
            // kernel that normalised weights would change.
            const float w0 = 0.3f + 0.1f * float(v);
            if (bonesPerVertex == 1)
                AppendInfluence(int32_t(v & 1));
            else if (bonesPerVertex == 2)
                AppendInfluence(BoneInfluence2{ { w0, 1.0f - w0 }, { v & 1, 1 - (v & 1) } });
            else
                AppendInfluence(BoneInfluence{ { w0, 0.25f, 0.5f - w0 * 0.5f, 0.125f }, { 1, 0, v & 1, 1 } });
        }
    }

    // Appends the record's own bytes, so the array has the layout that the kernels step through.
    template<class T>
    void AppendInfluence(const T& record)
    {
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&record);
        influences.insert(influences.end(), bytes, bytes + sizeof(T));
    }
};

// One vertex format to try. Normals are always placed at offset 12 by the code that uses it, so
// only the tangent offset varies.
struct TarvoSkinLayout
{
    const char* name;
    int32_t stride;
    bool normals;
    bool tangents;
    int32_t tangentOffset;
};

// The caller owns the one reference and must release it; releaseAfterRun stays 0.
SkinningJobData* NewTarvoSkinRecord(const TarvoSkinFixture& fixture, const TarvoSkinLayout& layout, int32_t bonesPerVertex, void* destination)
{
    SkinningJobData* data = CreateSkinningJobData(2, 0);
    std::memcpy(data->skinMatrices, fixture.bones, sizeof(fixture.bones));
    data->bonesPerVertex = bonesPerVertex;
    data->influences = fixture.influences.data();
    // CreateSkinningJobData does not store the count, and at 0 DoSkinning would just copy the
    // source.
    data->boneCount = 2;
    data->source = fixture.vertices.data();
    data->destination = destination;
    data->sourceStride = data->destinationStride = layout.stride;
    data->normalOffset = 12;
    data->tangentOffset = layout.tangentOffset;
    data->hasNormals = layout.normals;
    data->hasTangents = layout.tangents;
    data->vertexCount = kTarvoSkinVertices;
    return data;
}
}

// Packed streams go through the vector kernels, the rest through the
// generic one; both give the same bits, stay inside the vertices (guard
// bytes after the buffer) and keep what they do not skin.
TEST(SkinningJob, KernelsAgreeBitForBitAndStayInsideTheBuffer)
{
    // The first three layouts meet the packed rules; strides 16 and 28 do not and fall back to the
    // generic kernel.
    const TarvoSkinLayout layouts[] = {
        { "packed positions", 12, false, false, 0 },
        { "packed positions and normals", 24, true, false, 0 },
        { "packed positions, normals and tangents", 40, true, true, 24 },
        { "positions with padding", 16, false, false, 0 },
        { "tangents without normals", 28, false, true, 12 },
    };
    for (const TarvoSkinLayout& layout : layouts)
        for (int32_t bonesPerVertex : { 1, 2, 4 })
        {
            SCOPED_TRACE(testing::Message() << layout.name << ", " << bonesPerVertex << " bones");
            const TarvoSkinFixture fixture(layout.stride, bonesPerVertex);
            const size_t bytes = fixture.vertices.size();
            // The 16 extra bytes lie past the last vertex and must keep the guard value.
            std::vector<uint8_t> skinned(bytes + 16, kTarvoGuardByte);
            SkinningJobData* data = NewTarvoSkinRecord(fixture, layout, bonesPerVertex, skinned.data());
            DoSkinning(*data);
            ReleaseSkinningJobData(data);
            for (size_t i = bytes; i < skinned.size(); ++i)
                ASSERT_EQ(kTarvoGuardByte, skinned[i]) << "byte " << i - bytes << " past the buffer";

            std::vector<uint8_t> reference(bytes, kTarvoGuardByte);
            const GenericSkinningStream stream = { fixture.vertices.data(), reference.data(), layout.stride, layout.stride,
                kTarvoSkinVertices, 12, layout.tangentOffset, layout.normals, layout.normals && layout.tangents };
            // For the last two layouts DoSkinning uses this same kernel, so there the comparison
            // checks the stream it builds from the record.
            SkinVerticesGeneric(stream, bonesPerVertex, fixture.bones, fixture.influences.data());
            EXPECT_EQ(0, std::memcmp(reference.data(), skinned.data(), bytes));

            // The last vertex's position, checked against the matrix itself.
            const int32_t last = kTarvoSkinVertices - 1;
            float position[3];
            std::memcpy(position, fixture.vertices.data() + last * layout.stride, sizeof(position));
            float out[3];
            std::memcpy(out, skinned.data() + last * layout.stride, sizeof(out));
            // With one bone the expected matrix is simply the bone's own: vertex 4 uses bone 4 & 1
            // = 0.
            if (bonesPerVertex == 1)
            {
                // MultiplyPoint3 may round in another order, so this check allows a tolerance
                // where the kernel comparison allows none.
                EXPECT_NEAR(fixture.bones[last & 1].MultiplyPoint3(Vector3f(position[0], position[1], position[2])).x, out[0], 1e-4f);
            }
            if (layout.tangents && !layout.normals)
            {
                // The whole 16-byte tangent at offset 12 must equal the source.
                EXPECT_EQ(0, std::memcmp(fixture.vertices.data() + last * layout.stride + 12, skinned.data() + last * layout.stride + 12, 16))
                    << "tangents were changed without normals";
            }
        }
}

// Without bones the source (blend-shaped when weights are active) is the
// result; without a destination nothing is written.
TEST(SkinningJob, UnskinnedRecordsCopyOrBlendTheSource)
{
    BlendShapeData shapes;
    shapes.vertices.push_back(BlendShapeVertex{ Vector3f(0, 2, 0), Vector3f(), Vector3f(), 1 });
    shapes.shapes.push_back(MeshBlendShape{ 0, 1, false, false });
    // The full weight is 100, so the 50 set below applies half of the offset of 2: vertex 1 goes
    // from (1, 1, 1) to (1, 2, 1).
    shapes.fullWeights.push_back(100.0f);
    shapes.AddChannel("lift", 0, 1);
    struct Case
    {
        const char* rule;
        int32_t blendCount;
        bool destination;
        Vector3f vertex1;
    };
    const Case cases[] = {
        { "neither bones nor blend shapes: a copy", 0, true, Vector3f(1, 1, 1) },
        { "blend shapes alone: the blended source", 1, true, Vector3f(1, 2, 1) },
        { "no destination mapped: untouched", 1, false, Vector3f(9, 9, 9) },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.rule);
        const Vector3f source[2] = { Vector3f(0, 0, 0), Vector3f(1, 1, 1) };
        Vector3f destination[2] = { Vector3f(9, 9, 9), Vector3f(9, 9, 9) };
        SkinningJobData* data = CreateSkinningJobData(0, c.blendCount);
        ASSERT_NE(nullptr, data);
        // With both counts at 0 the block still has room for one matrix; with blend weights alone
        // there is none and the pointer is null.
        EXPECT_EQ(c.blendCount == 0, data->skinMatrices != nullptr);
        if (c.blendCount > 0)
            data->blendWeights[0] = 50.0f;
        data->blendCount = c.blendCount;
        // Set in the copy case too, where the blendCount of 0 is what turns blending off.
        data->blendShapes = &shapes;
        data->source = source;
        data->sourceStride = data->destinationStride = 12;
        data->vertexCount = 2;
        // SkinningJob takes its destination from here; null leaves the record without one, and the
        // 9s must survive.
        data->vertexPointer = c.destination ? destination : nullptr;
        SkinningJob(data);
        // The job kept its hands off the reference because releaseAfterRun is 0, so the test drops
        // it.
        ReleaseSkinningJobData(data);
        EXPECT_EQ(c.vertex1, destination[1]);
    }
}

// The mesh data a record holds is released with the last reference only.
TEST(SkinningJob, TheLastReferenceReleasesTheMeshData)
{
    SharedMeshData* mesh = NewWithLabel<SharedMeshData>(kMemGeometry, kMemGeometry);
    // One reference is for the test and one for the record, which gives its own back when it is
    // destroyed.
    mesh->Retain();
    SkinningJobData* data = CreateSkinningJobData(1, 0);
    data->sharedMeshData = mesh;
    // Now two holders share the record: the job, through releaseAfterRun, and the test.
    RetainSkinningJobData(*data);
    data->releaseAfterRun = 1;
    // No destination is set, so nothing is skinned and only the reference handling runs. The
    // record survives with one holder, so the mesh count stays at 2.
    SkinningJob(data);
    EXPECT_EQ(2, mesh->GetRefCount());
    ReleaseSkinningJobData(data);
    EXPECT_EQ(1, mesh->GetRefCount());
    mesh->Release();
}
