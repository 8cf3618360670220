/*
 * Checks which sub-meshes the mesh draw calls send to the device, with which channels and at which
 * world matrix. A recording device stands in for the real one and a small quad mesh supplies
 * sub-meshes of chosen index counts, so an expected result is simply a list of index counts in
 * draw order.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Rendering/RenderLoops/MeshDraws.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshBuffers.h"
#include "Runtime/Graphics/Mesh/MeshUploadTestSupport.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Types/ClassTable.h"

namespace
{
// Records each indexed draw with the world matrix it was drawn at.
class MeshDrawTestDevice : public MeshTestDevice
{
public:
    struct Draw
    {
        uint32_t firstIndexByte;
        uint32_t indexCount;
        uint32_t channels;
        float worldX;
    };
    // Adds one entry per range, so a call with several ranges would show up as several draws. The
    // world matrix is read at draw time, which is what proves the matrix was set before the draw
    // rather than merely at some point.
    void DrawIndexedStreams(GfxBuffer*, const VertexStreamSource*, int32_t, const DrawBuffersRange* ranges, int32_t rangeCount, VertexDeclaration*,
        uint32_t channels) override
    {
        for (int32_t i = 0; i < rangeCount; ++i)
            draws.push_back(Draw{ ranges[i].firstIndexByte, ranges[i].indexCount, channels, GetWorldMatrix().Get(0, 3) });
    }
    std::vector<Draw> draws;
};

// Owns a mesh built through the object system and destroys it with the helper. The index counts
// identify the sub-meshes in the results, so a test that must tell two apart gives them different
// counts.
struct MeshDrawTestMesh
{
    // A quad of two triangles, one sub-mesh per entry of indexCounts (each
    // takes that many of the six indices, from the start).
    explicit MeshDrawTestMesh(const std::vector<uint32_t>& indexCounts)
    {
        mesh = static_cast<Mesh*>(Object::Produce(&TypeRecords::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
        mesh->Reset();
        mesh->AwakeAfterLoad(kDefaultAwakeFromLoad);
        const Vector3f points[4] = { Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 1, 0), Vector3f(0, 1, 0) };
        mesh->SetVertices(points, 4);
        const uint16_t indices[6] = { 0, 1, 2, 0, 2, 3 };
        mesh->SetSubMeshCount(uint32_t(indexCounts.size()));
        // A count of 0 still makes a sub-mesh, one with an empty range.
        for (uint32_t i = 0; i < indexCounts.size(); ++i)
            mesh->SetIndices(indices, indexCounts[i], i, kPrimitiveTriangles);
    }
    ~MeshDrawTestMesh() { DestroySingleObject(mesh); }
    Mesh* mesh;
};

Matrix4x4f TranslationX(float x)
{
    Matrix4x4f matrix;
    matrix.SetTranslate(Vector3f(x, 0.0f, 0.0f));
    return matrix;
}
}

TEST(MeshDraws, AtMatrixDrawsTheSubMeshesAskedForAndRestoresTheWorldMatrix)
{
    struct Case
    {
        const char* name;
        std::vector<uint32_t> indexCounts;
        int32_t subMesh;
        std::vector<uint32_t> drawnCounts;
    };
    // In the first case the third sub-mesh has no indices, so four sub-meshes give three draws. In
    // the second, index 7 of two sub-meshes becomes 1, the one with 6 indices.
    const Case cases[] = {
        { "every sub-mesh for -1", { 3, 6, 0, 3 }, -1, { 3, 6, 3 } },
        { "an index past the last clamps to it", { 3, 6 }, 7, { 6 } },
        { "one sub-mesh", { 3, 6 }, 0, { 3 } },
        { "a sub-mesh without indices draws nothing", { 3, 0 }, 1, {} },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MeshDrawTestDevice device;
        MeshDrawTestMesh mesh(c.indexCounts);
        // The device starts at x = 5 and the mesh is drawn at x = 2, so the draws must show 2 and
        // the device must be back at 5 at the end, even in the case that draws nothing.
        device.SetWorldMatrix(TranslationX(5.0f));
        DrawMeshAtMatrix(device, 0x9u, *mesh.mesh, c.subMesh, TranslationX(2.0f), 0);
        std::vector<uint32_t> counts;
        for (const MeshDrawTestDevice::Draw& draw : device.draws)
        {
            counts.push_back(draw.indexCount);
            EXPECT_EQ(2.0f, draw.worldX);
            EXPECT_EQ(0x9u, draw.channels);
        }
        EXPECT_EQ(c.drawnCounts, counts);
        EXPECT_EQ(5.0f, device.GetWorldMatrix().Get(0, 3));
    }
}

TEST(MeshDraws, BuffersDrawTheClampedSubMeshAndAMeshWithoutSubMeshesDrawsNothing)
{
    MeshDrawTestDevice device;
    MeshDrawTestMesh mesh({ 3, 6 });
    MeshBuffers buffers;
    ASSERT_TRUE(mesh.mesh->GetMeshBuffers(buffers, 1u));
    // Index 7 clamps to 1 here too, without going through DrawMeshAtMatrix.
    DrawMeshBuffers(device, buffers, *mesh.mesh, 1u, 7);
    ASSERT_EQ(1u, device.draws.size());
    EXPECT_EQ(6u, device.draws[0].indexCount);

    MeshDrawTestMesh empty({});
    DrawMeshSubMesh(device, 1u, *empty.mesh, 0);
    // Still the one draw from above: the mesh without sub-meshes added none.
    EXPECT_EQ(1u, device.draws.size());
}
