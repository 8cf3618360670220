/*
 * Checks that meshes stored in older layouts are converted to the current fields when read. Each
 * test describes the old layout as type tree rows, writes bytes to match, and passes both to the
 * safe reader. Rows and bytes must agree in order and size, because the tree is what tells the
 * reader where each value lies. One test reads a lone SubMesh, the other a whole Mesh held by
 * ScopedMesh.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Graphics/Mesh/MeshTransferTestSupport.h"
#include "Runtime/Serialization/SafeReader/SafeReaderTestSupport.h"
#include "Runtime/Serialization/TypeTree/TypeTreeTestSupport.h"
#include "Tests/Support/LogSink.h"

namespace
{
// The "Vector3f" or "Vector2f" element rows of a stored vector at depth.
void AddVectorRows(std::vector<TypeTreeTestNode>& rows, int depth, const char* name, const char* type, int components)
{
    static const char* const kComponents[] = { "x", "y", "z" };
    // Nesting is expressed by depth alone, so the order of the rows matters. Size -1 marks the
    // rows whose length varies; an element has a fixed size, 12 bytes for three components and 8
    // for two.
    rows.push_back({ depth, "vector", name, -1 });
    rows.push_back({ depth + 1, "Array", "Array", -1, 0, true });
    rows.push_back({ depth + 2, "int", "size", 4 });
    rows.push_back({ depth + 2, type, "data", 4 * components });
    for (int i = 0; i < components; ++i)
        rows.push_back({ depth + 3, "float", kComponents[i], 4 });
}
}

// Any nonzero flag means a strip, hence the 5; a zero flag and a missing one both mean triangles.
TEST(MeshOlderLayout, SubMeshVersionOneTurnsStripFlagsIntoTopology)
{
    struct Case
    {
        const char* name;
        bool hasStripFlag;
        uint32_t isTriStrip;
        int32_t topology;
    } const cases[] = {
        { "strip flag 5", true, 5, kPrimitiveTriangleStrip },
        { "strip flag 0", true, 0, kPrimitiveTriangles },
        { "no strip flag", false, 0, kPrimitiveTriangles },
    };
    for (const Case& c : cases)
    {
        std::vector<TypeTreeTestNode> rows = {
            { 0, "SubMesh", "Base", -1, 0, false, 1 },
            { 1, "unsigned int", "firstByte", 4 },
            { 1, "unsigned int", "indexCount", 4 },
        };
        if (c.hasStripFlag)
            rows.push_back({ 1, "unsigned int", "isTriStrip", 4 });
        rows.push_back({ 1, "unsigned int", "firstVertex", 4 });
        rows.push_back({ 1, "unsigned int", "vertexCount", 4 });
        TypeTree tree;
        BuildTestTypeTree(tree, rows);
        StreamBytes bytes;
        // Same order as the rows: firstByte 6, indexCount 12, the flag if present, firstVertex 2,
        // vertexCount 9. If the flag were not stepped over, vertexCount would come out as 2.
        bytes.Int(6).Int(12);
        if (c.hasStripFlag)
            bytes.Int(int32_t(c.isTriStrip));
        bytes.Int(2).Int(9);

        SubMesh subMesh;
        // The rows hold no topology, so the value expected below has to come from the conversion.
        subMesh.topology = 3;
        SafeReadObject(tree, bytes.bytes, subMesh, "SubMesh");
        EXPECT_EQ(c.topology, subMesh.topology) << c.name;
        EXPECT_EQ(12u, subMesh.indexCount) << c.name;
        EXPECT_EQ(9u, subMesh.vertexCount) << c.name;
    }
}

TEST(MeshOlderLayout, VersionFourVertexArraysBecomeChannels)
{
    std::vector<TypeTreeTestNode> rows = { { 0, "Mesh", "Base", -1, 0, false, 4 } };
    AddVectorRows(rows, 1, "m_Vertices", "Vector3f", 3);
    AddVectorRows(rows, 1, "m_UV", "Vector2f", 2);
    TypeTree tree;
    BuildTestTypeTree(tree, rows);
    StreamBytes bytes;
    // Each array is its element count followed by its floats: three positions, then two UVs.
    bytes.Int(3);
    for (float value : { 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f })
        bytes.Float(value);
    bytes.Int(2);
    for (float value : { 0.5f, 0.25f, 1.0f, 0.75f })
        bytes.Float(value);

    ScopedMesh mesh;
    LogCapture log;
    SafeReadWith(tree, bytes.bytes, [&](SafeReader& reader) { mesh->SerializeSafeRead(reader); });
    ASSERT_EQ(3u, mesh->GetVertexCount());
    EXPECT_EQ((1u << kVertexChannelVertex) | (1u << kVertexChannelTexCoord0), mesh->GetVertexData().GetChannelMask());
    Vector3f positions[3];
    mesh->GetVertices(positions);
    EXPECT_EQ(Vector3f(7, 8, 9), positions[2]);
    float uv[6];
    mesh->GetChannelAsFloats(kVertexChannelTexCoord0, 2, uv);
    // The UV array is one element shorter than the positions, so the third vertex reads back as 0,
    // 0.
    EXPECT_EQ((std::vector<float>{ 0.5f, 0.25f, 1.0f, 0.75f, 0.0f, 0.0f }), std::vector<float>(uv, uv + 6));
}
