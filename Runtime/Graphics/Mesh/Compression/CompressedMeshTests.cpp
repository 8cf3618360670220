/*
 * Sends a small skinned quad through Compress and Decompress and checks both ends: the bit sizes
 * and integer codes in the packed vectors, and the mesh rebuilt from them. Two tests fill a
 * CompressedMesh by hand instead, so they can present layouts and values that the quad does not
 * produce. The last test damages a valid record in one way at a time and expects Decompress to log
 * an error, return false and leave the target mesh as it was. The helpers at the top build the
 * quad, compress it and wrap the calls on the bit vectors.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <vector>
#include "Runtime/Graphics/Mesh/Compression/CompressedMesh.h"
#include "Runtime/Graphics/Mesh/MeshTestSupport.h"
#include "Tests/Support/LogSink.h"

namespace
{
// Four vertices of a quad with every channel and a skin.
void FillQuad(Mesh& mesh)
{
    const Vector3f positions[] = { Vector3f(-2, 0, 1), Vector3f(3, 0, 1), Vector3f(3, 5, -1), Vector3f(-2, 5, -1) };
    mesh.SetVertices(positions, 4);
    const Vector3f normals[] = { Vector3f(0, 0, 1), Vector3f(0.6f, 0, -0.8f), Vector3f(0, 1, 0), Vector3f(0, -0.6f, 0.8f) };
    mesh.SetNormals(normals, 4);
    const Vector4f tangents[] = { Vector4f(1, 0, 0, 1), Vector4f(0, 0.8f, 0.6f, -1), Vector4f(0, 0, -1, 1), Vector4f(0.6f, 0, -0.8f, -1) };
    mesh.SetTangents(tangents, 4);
    const float uv0[] = { 0, 0, 1, 0, 1, 1, 0, 1 };
    mesh.SetUVs(0, uv0, 2, 4);
    const float uv1[] = { 0, 0, 0, 0.5f, 0, 0, 1, 0, 0, 0.25f, 0.5f, 0 };
    mesh.SetUVs(1, uv1, 3, 4);
    const ColorRGBA32 colors[] = { ColorRGBA32(255, 0, 0, 255), ColorRGBA32(0, 255, 0, 128), ColorRGBA32(0, 0, 255, 0), ColorRGBA32(51, 102, 153, 204) };
    mesh.SetColors32(colors, 4);
    const uint16_t indices[] = { 0, 1, 2, 0, 2, 3 };
    mesh.SetIndices(indices, 6, 0, kPrimitiveTriangles);
    const BoneInfluence skin[] = {
        { { 1, 0, 0, 0 }, { 3, 0, 0, 0 } },
        { { 0.25f, 0.25f, 0.25f, 0.25f }, { 1, 2, 3, 4 } },
        { { 0, 0, 0, 0 }, { 6, 7, 0, 0 } },
        { { 0.5f, 0.5f, 0, 0 }, { 5, 2, 0, 0 } },
    };
    mesh.SetBoneWeights(skin, 4);
}

// A refused Unpack writes nothing, so the caller then gets zeros of the right count along with the
// failed expectation.
std::vector<uint32_t> Unpacked(const PackedBitVectorInt& vector)
{
    std::vector<uint32_t> out(vector.m_NumItems);
    EXPECT_TRUE(vector.Unpack(out.data()));
    return out;
}

// The level must be 1, 2 or 3: GetMeshCompressionBits returns null for 0 and 4, and its result is
// dereferenced here.
CompressedMesh CompressedQuad(uint8_t level)
{
    ScopedMesh mesh;
    FillQuad(*mesh);
    CompressedMesh compressed;
    compressed.Compress(*mesh, *GetMeshCompressionBits(level));
    return compressed;
}

// Packs a single chunk, so the stride of 0 has no effect. The bit size is used as given up to 24,
// except that equal values drop it to 0, and earlier contents of the vector are replaced.
void PackFloats(PackedBitVectorFloat& vector, const std::vector<float>& values, int32_t bits)
{
    vector.Pack(values.data(), int32_t(values.size()), 0, 1, bits, false);
}
}

TEST(CompressedMesh, LevelsGiveTheirBitSizes)
{
    struct Case
    {
        uint8_t level;
        int position, normal, texCoord, color;
    } const cases[] = { { 1, 20, 8, 16, 8 }, { 2, 16, 8, 10, 6 }, { 3, 10, 6, 8, 4 } };
    for (const Case& c : cases)
    {
        const CompressedMesh compressed = CompressedQuad(c.level);
        EXPECT_EQ(c.position, compressed.m_Vertices.m_BitSize) << int(c.level);
        EXPECT_EQ(c.normal, compressed.m_Normals.m_BitSize) << int(c.level);
        EXPECT_EQ(c.normal, compressed.m_Tangents.m_BitSize) << int(c.level);
        // The texture coordinates span exactly one unit: no adjustment.
        EXPECT_EQ(c.texCoord, compressed.m_UV.m_BitSize) << int(c.level);
        EXPECT_EQ(c.color, compressed.m_FloatColors.m_BitSize) << int(c.level);
    }
    EXPECT_EQ(nullptr, GetMeshCompressionBits(0));
    EXPECT_EQ(nullptr, GetMeshCompressionBits(4));
}

TEST(CompressedMesh, EncodesSkinWeightsIn31sts)
{
    // In 31 parts a weight of 0.25 is 7.75 and is kept as 7, and 0.5 is 15.5 and is kept as 15.
    // The last weight of a vertex makes up what is missing, as in 15 + 16 = 31.
    const CompressedMesh compressed = CompressedQuad(1);
    // Vertex 0: one weight of 31. Vertex 1: 7, 7, 7 and an implied fourth.
    // Vertex 2: all zero, so its first weight takes the whole. Vertex 3:
    // 15 and 15 + 1.
    EXPECT_EQ((std::vector<uint32_t>{ 31, 7, 7, 7, 31, 15, 16 }), Unpacked(compressed.m_Weights));
    // There is one more bone index than there are weights, because the implied fourth weight of
    // vertex 1 still needs its bone. Vertex 2 keeps bone 6 alone, since its first weight already
    // fills the 31.
    EXPECT_EQ((std::vector<uint32_t>{ 3, 1, 2, 3, 4, 6, 5, 2 }), Unpacked(compressed.m_BoneIndices));
    // uv: 2D, uv2: 3D.
    EXPECT_EQ(0x65u, compressed.m_UVInfo);
    EXPECT_EQ((std::vector<uint32_t>{ 0, 1, 2, 0, 2, 3 }), Unpacked(compressed.m_Triangles));
    // A sign is 1 only for a z above zero: the normals' z values 1, -0.8, 0 and 0.8 give 1, 0, 0
    // and 1.
    EXPECT_EQ((std::vector<uint32_t>{ 1, 0, 0, 1 }), Unpacked(compressed.m_NormalSigns));
}

TEST(CompressedMesh, DecodesWhatItEncodedWithinItsQuantisation)
{
    ScopedMesh source;
    FillQuad(*source);
    CompressedMesh compressed;
    compressed.Compress(*source, *GetMeshCompressionBits(1));
    ScopedMesh decoded;
    LogCapture log;
    ASSERT_TRUE(compressed.Decompress(*decoded));
    // The comparisons below use buffers for four vertices, so another count has to end the test
    // here.
    ASSERT_EQ(4u, decoded->GetVertexCount());
    EXPECT_EQ(source->GetVertexData().GetChannelMask(), decoded->GetVertexData().GetChannelMask());
    const auto compare = [&](int32_t channel, int32_t dimension, float tolerance) {
        std::vector<float> expected(4 * dimension), actual(4 * dimension);
        source->GetChannelAsFloats(channel, dimension, expected.data());
        decoded->GetChannelAsFloats(channel, dimension, actual.data());
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(expected[i], actual[i], tolerance) << "channel " << channel << " value " << i;
    };
    compare(kVertexChannelVertex, 3, 1e-4f);
    // Directions need a wider tolerance. With 8 bits over a span of at most 2, a step can reach 2
    // / 255, about 0.008, and z is not stored but rebuilt from x, y and a sign, so it inherits
    // their errors.
    compare(kVertexChannelNormal, 3, 0.02f);
    compare(kVertexChannelTangent, 4, 0.02f);
    compare(kVertexChannelTexCoord0, 2, 1e-4f);
    compare(kVertexChannelTexCoord1, 3, 1e-4f);
    compare(kVertexChannelColor, 4, 0.01f);
    EXPECT_EQ(kChannelFormatUNorm8, decoded->GetVertexData().GetChannel(kVertexChannelColor).format);

    const dynamic_array<BoneInfluence, 16>& skin = decoded->GetSharedMeshData().m_Skin;
    ASSERT_EQ(4u, skin.size());
    EXPECT_EQ(1.0f, skin[0].weight[0]);
    EXPECT_EQ(3, skin[0].boneIndex[0]);
    EXPECT_EQ(0.0f, skin[0].weight[1]);
    EXPECT_FLOAT_EQ(7.0f / 31.0f, skin[1].weight[2]);
    // This weight was never stored: it is what the other three leave, 31 - 3 * 7 = 10.
    EXPECT_FLOAT_EQ(10.0f / 31.0f, skin[1].weight[3]);
    EXPECT_EQ(4, skin[1].boneIndex[3]);
    EXPECT_EQ(1.0f, skin[2].weight[0]);
    EXPECT_EQ(6, skin[2].boneIndex[0]);
    EXPECT_FLOAT_EQ(16.0f / 31.0f, skin[3].weight[1]);
    std::vector<uint16_t> indices(decoded->GetSharedMeshData().GetIndices(), decoded->GetSharedMeshData().GetIndices() + 6);
    EXPECT_EQ((std::vector<uint16_t>{ 0, 1, 2, 0, 2, 3 }), indices);
}

TEST(CompressedMesh, OlderTexCoordLayoutAndColourFormats)
{
    // Two vertices; m_UVInfo 0 with 4n items: two 2D channels.
    CompressedMesh compressed;
    PackFloats(compressed.m_Vertices, { 0, 0, 0, 1, 1, 1 }, 16);
    PackFloats(compressed.m_UV, { 0, 0.5f, 1, 1, 0.25f, 0, 0.75f, 1 }, 16);
    PackFloats(compressed.m_FloatColors, { 0, 0.5f, 1, 1, 1, 1, 0, 0 }, 8);
    ScopedMesh mesh;
    ASSERT_TRUE(compressed.Decompress(*mesh));
    const VertexData& data = mesh->GetVertexData();
    EXPECT_EQ(2, data.GetChannel(kVertexChannelTexCoord1).dimension);
    EXPECT_TRUE(data.HasChannel(kVertexChannelTexCoord0) && data.HasChannel(kVertexChannelTexCoord1));
    float uv1[4];
    mesh->GetChannelAsFloats(kVertexChannelTexCoord1, 2, uv1);
    // The channels lie one after the other, not interleaved by vertex. With two vertices the
    // second channel starts at item 2 * 2 = 4, which holds 0.25, and ends at item 7, which holds
    // 1. Interleaved data would have given 1 for the first value.
    EXPECT_NEAR(0.25f, uv1[0], 1e-4f);
    EXPECT_NEAR(1.0f, uv1[3], 1e-4f);
    EXPECT_EQ(kChannelFormatUNorm8, data.GetChannel(kVertexChannelColor).format);
    ColorRGBA32 colors[2];
    mesh->GetColors32(colors);
    // Green 0.5 gets the code 0.5 * 255 + 0.5 = 128, which is also its value as a byte.
    EXPECT_EQ(ColorRGBA32(0, 128, 255, 255), colors[0]);

    // One component of 1.5: float colours, kept as they are.
    PackFloats(compressed.m_FloatColors, { 0, 0.5f, 1.5f, 1, 1, 1, 0, 0 }, 8);
    ASSERT_TRUE(compressed.Decompress(*mesh));
    // One value above 1 decides the format of the whole channel, and decompressing again replaces
    // the byte colours the mesh already had.
    EXPECT_EQ(kChannelFormatFloat32, mesh->GetVertexData().GetChannel(kVertexChannelColor).format);
    ColorRGBAf floats[2];
    mesh->GetColors(floats);
    EXPECT_NEAR(1.5f, floats[0].b, 0.01f);
}

TEST(CompressedMesh, NormalOutsideTheUnitCircleLiesInThePlane)
{
    CompressedMesh compressed;
    PackFloats(compressed.m_Vertices, { 0, 0, 0, 1, 1, 1 }, 16);
    // (0.8, 0.61) is just outside the circle; (0, 0.6) with sign 0 points
    // down.
    PackFloats(compressed.m_Normals, { 0.8f, 0.61f, 0.0f, 0.6f }, 24);
    const uint32_t signs[] = { 1, 0 };
    compressed.m_NormalSigns.Pack(signs, 2);
    ScopedMesh mesh;
    ASSERT_TRUE(compressed.Decompress(*mesh));
    float normals[6];
    mesh->GetChannelAsFloats(kVertexChannelNormal, 3, normals);
    EXPECT_EQ(0.0f, normals[2]);
    // The squares add up to 0.64 + 0.3721 = 1.0121, which leaves nothing for z, so x and y are
    // scaled to unit length instead and x becomes about 0.795.
    EXPECT_NEAR(1.0f, std::hypot(normals[0], normals[1]), 1e-6f);
    EXPECT_NEAR(0.8f / std::hypot(0.8f, 0.61f), normals[0], 1e-5f);
    EXPECT_NEAR(-0.8f, normals[5], 1e-5f);
}

TEST(CompressedMesh, CorruptRecordsLeaveTheMeshUnchanged)
{
    struct Case
    {
        const char* name;
        // Repacking gives a vector that passes its own IsValid, so those cases can be refused only
        // by comparing counts between vectors. For example, 19 texture coordinate items fall one
        // short of 4 * (2 + 3) = 20.
        std::function<void(CompressedMesh&)> damage;
    } const cases[] = {
        { "10 position items", [](CompressedMesh& c) { PackFloats(c.m_Vertices, std::vector<float>(10, 1.0f), 8); } },
        { "normals for 3 of 4 vertices", [](CompressedMesh& c) { PackFloats(c.m_Normals, std::vector<float>(6, 0.5f), 8); } },
        { "tangent signs for one per vertex", [](CompressedMesh& c) { const uint32_t s[4] = { 1, 1, 1, 1 }; c.m_TangentSigns.Pack(s, 4); } },
        { "colours for 3 vertices", [](CompressedMesh& c) { PackFloats(c.m_FloatColors, std::vector<float>(12, 0.5f), 8); } },
        { "texture coordinates short of the channels", [](CompressedMesh& c) { PackFloats(c.m_UV, std::vector<float>(19, 0.5f), 8); } },
        { "bone indices short of the weights", [](CompressedMesh& c) { const uint32_t b[7] = { 1, 2, 3, 4, 5, 6, 7 }; c.m_BoneIndices.Pack(b, 7); } },
        { "weights walking past the vertices", [](CompressedMesh& c) {
             // A weight of 31 completes its vertex at once, so four of them use up the four
             // vertices and the fifth belongs to none.
             const uint32_t w[5] = { 31, 31, 31, 31, 31 };
             c.m_Weights.Pack(w, 5);
         } },
        { "a vector with a bit size past 32", [](CompressedMesh& c) { c.m_Triangles.m_BitSize = 40; } },
        // Codes of no bits store any count in no bytes: counts are bounded
        // before anything is sized from them.
        { "four billion weights of no bits", [](CompressedMesh& c) {
             c.m_Weights.m_NumItems = 0xFFFFFFF0u;
             c.m_Weights.m_BitSize = 0;
             c.m_Weights.m_Data.clear();
         } },
        { "more bone indices than four per vertex", [](CompressedMesh& c) {
             const uint32_t b[17] = {};
             c.m_BoneIndices.Pack(b, 17);
         } },
        { "more indices than a record may hold", [](CompressedMesh& c) {
             c.m_Triangles.m_NumItems = CompressedMesh::kMaxIndexCount + 1;
             c.m_Triangles.m_BitSize = 0;
             c.m_Triangles.m_Data.clear();
         } },
        { "more vertices than a mesh holds", [](CompressedMesh& c) {
             // Starting from an empty record drops the channels that would disagree with the new
             // vertex count, which leaves the count itself as the reason to refuse.
             c = CompressedMesh();
             c.m_Vertices.m_NumItems = 3 * 70000;
             c.m_Vertices.m_BitSize = 0;
             c.m_Vertices.m_Data.clear();
         } },
    };
    for (const Case& c : cases)
    {
        // Each case gets a fresh record so that damage does not add up, and checking it first ties
        // the refusal to the damage.
        CompressedMesh compressed = CompressedQuad(1);
        ASSERT_TRUE(compressed.IsValid()) << c.name;
        c.damage(compressed);
        ScopedMesh mesh;
        // Three vertices with positions of their own, unlike the quad's four, make even a partly
        // applied decode visible in the checks below.
        const Vector3f positions[] = { Vector3f(1, 2, 3), Vector3f(4, 5, 6), Vector3f(7, 8, 9) };
        mesh->SetVertices(positions, 3);
        LogCapture log;
        EXPECT_FALSE(compressed.Decompress(*mesh)) << c.name;
        log.ExpectMessage("Corrupt compressed mesh", kLogTypeError);
        ASSERT_EQ(3u, mesh->GetVertexCount()) << c.name;
        EXPECT_EQ(1u, mesh->GetVertexData().GetChannelMask()) << c.name;
        Vector3f kept[3];
        mesh->GetVertices(kept);
        EXPECT_EQ(8.0f, kept[2].y) << c.name;
    }
}
