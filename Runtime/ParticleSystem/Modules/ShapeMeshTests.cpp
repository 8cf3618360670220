// The mesh shapes: the triangle table and its areas, sampling by area and
// by vertex, the points along the edges, the submesh choice, meshes given up or gone, bad indices
// dropped, the normal offset and the vertex colours.
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshTestSupport.h"
#include "Runtime/Objects/GameObject/ComponentAdding.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/Modules/ShapeMath.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/Storage/ParticleStorage.h"

namespace
{
    // Triangle A (area 3) near the origin, triangle B (area 1) at x 10, in
    // submesh 0; submesh 1 is triangle B again. The fixture's shape uses
    // submesh 0 alone.
    Mesh* TwoTriangleMesh()
    {
        Mesh* mesh = NewMesh();
        // A spans x 0 to 3 and B spans x 10 to 11, so the x of a placed particle alone tells which
        // triangle it came from.
        const Vector3f positions[6] = { Vector3f(0, 0, 0), Vector3f(3, 0, 0), Vector3f(0, 2, 0), Vector3f(10, 0, 0), Vector3f(11, 0, 0), Vector3f(10, 2, 0) };
        const Vector3f normals[6] = { Vector3f(0, 0, 1), Vector3f(0, 0, 1), Vector3f(0, 0, 1), Vector3f(0, 0, 1), Vector3f(0, 0, 1), Vector3f(0, 0, 1) };
        mesh->SetVertices(positions, 6);
        mesh->SetNormals(normals, 6);
        mesh->SetSubMeshCount(2);
        // The submeshes share vertices 3 to 5, so B counts twice if both submeshes are used.
        const uint16_t both[6] = { 0, 1, 2, 3, 4, 5 };
        const uint16_t second[3] = { 3, 4, 5 };
        mesh->SetIndices(both, 6, 0, kPrimitiveTriangles);
        mesh->SetIndices(second, 3, 1, kPrimitiveTriangles);
        return mesh;
    }

    struct ShapeMeshFixture : testing::Test
    {
        // The type, the mesh and the material index flag are set before UpdateMeshSource, which
        // reads them to build the table. The fixed seed makes the random placement repeat from run
        // to run, so the tolerances below either hold or fail for good.
        ShapeMeshFixture()
        {
            gameObject = CreateGameObject("MeshEmitter", { "Transform" });
            system = static_cast<ParticleSystem*>(AddComponent(*gameObject, &TypeRecords::ParticleSystem, nullptr, nullptr));
            mesh = TwoTriangleMesh();
            ShapeModule& shape = Shape();
            shape.type = kShapeMesh;
            shape.placementMode = 2;
            shape.m_Mesh = PPtr<Mesh>(mesh);
            shape.m_UseMeshMaterialIndex = true;
            shape.Seed(321);
            shape.UpdateMeshSource(*system);
        }
        ~ShapeMeshFixture() override
        {
            // The reference on the vertex data goes back before the system and the mesh are
            // destroyed. A test that destroys the mesh itself sets the pointer to null, which
            // skips the second destruction.
            Shape().ReleaseMeshData();
            DestroyObjectImmediate(gameObject);
            if (mesh != nullptr)
                DestroySingleObject(mesh);
        }
        ShapeModule& Shape() { return system->GetModules().shape; }

        // n particles at the origin placed from the mesh.
        std::vector<Vector3f> Place(size_t n)
        {
            ShapeModule& shape = Shape();
            // AcquireMeshData returns at once while data is held, so the data of an earlier call
            // is given back first. What this call acquires stays held until the next Place or the
            // destructor.
            shape.ReleaseMeshData();
            Matrix4x4f identity;
            identity.SetIdentity();
            shape.AcquireMeshData(*system, identity);
            ParticleStorage* p = ParticleStorage::Create();
            p->Resize(n);
            for (size_t i = 0; i < n; ++i)
            {
                // The particles start white, so a colour read back afterwards shows the tint
                // itself.
                p->velocityZ[i] = 1.0f;
                p->color[i] = 0xFFFFFFFFu;
            }
            shape.Start(*p, EmissionTiming{}, identity, Vector3f(1, 1, 1), 0, false, n);
            std::vector<Vector3f> placed;
            for (size_t i = 0; i < n; ++i)
                placed.push_back(Vector3f(p->positionX[i], p->positionY[i], p->positionZ[i]));
            // Copied out before the storage is released, for the tests that look at colours after
            // Place returns.
            colors.assign(p->color.begin(), p->color.end());
            ParticleStorage::Release(p);
            return placed;
        }
        static float ShareOnTheLarger(const std::vector<Vector3f>& placed)
        {
            size_t larger = 0;
            // The limit of 5 lies in the gap between the triangles: x below it counts for A, the
            // rest for B.
            for (const Vector3f& v : placed)
                larger += v.x < 5.0f ? 1 : 0;
            return float(larger) / float(placed.size());
        }

        GameObject* gameObject;
        ParticleSystem* system;
        Mesh* mesh;
        std::vector<uint32_t> colors;
    };

    TEST_F(ShapeMeshFixture, TrianglesAreSampledByAreaAndVerticesByTriangle)
    {
        ShapeModule& shape = Shape();
        ASSERT_EQ(2u, shape.triangles.size());
        EXPECT_FLOAT_EQ(3.0f, shape.triangles[0].area) << "largest first";
        EXPECT_FLOAT_EQ(4.0f, shape.totalTriangleArea);
        const std::vector<Vector3f> inside = Place(4000);
        // A holds 3 of the total area of 4, hence 0.75. With 4000 draws the standard deviation is
        // about 0.007, so 0.03 leaves more than four of them.
        EXPECT_NEAR(0.75f, ShareOnTheLarger(inside), 0.03f);
        for (const Vector3f& v : inside)
        {
            // Inside A, x / 3 + y / 2 is at most 1; B has the same form with x measured from 10
            // and a width of 1. The small excess allows for rounding on the slanted side.
            const bool onA = v.x >= 0.0f && v.y >= 0.0f && v.x / 3.0f + v.y / 2.0f <= 1.0001f;
            const bool onB = v.x >= 10.0f && v.y >= 0.0f && (v.x - 10.0f) + v.y / 2.0f <= 1.0001f;
            ASSERT_TRUE(onA || onB) << v.x << ", " << v.y;
        }
        // Edges: on a side of triangle A or B, every side reached.
        shape.placementMode = 1;
        bool sides[3] = {};
        for (const Vector3f& v : Place(400))
        {
            // Maps either triangle to the one with corners (0,0), (1,0) and (0,1), so one set of
            // side checks serves both. The point (1.5, 1) on A and the point (10.5, 1) on B both
            // become (0.5, 0.5), on the slanted side.
            const float x = v.x < 5.0f ? v.x / 3.0f : v.x - 10.0f, y = v.y / 2.0f;
            const bool bottom = std::fabs(y) < 1e-5f, left = std::fabs(x) < 1e-5f, slanted = std::fabs(x + y - 1.0f) < 1e-5f;
            ASSERT_TRUE(bottom || left || slanted) << v.x << ", " << v.y;
            sides[0] = sides[0] || bottom, sides[1] = sides[1] || left, sides[2] = sides[2] || slanted;
        }
        EXPECT_TRUE(sides[0] && sides[1] && sides[2]);
        shape.placementMode = 0;
        // The area plays no part in this mode: two triangles, each drawn half the time, give 0.5
        // where sampling by area gave 0.75.
        EXPECT_NEAR(0.5f, ShareOnTheLarger(Place(4000)), 0.03f) << "vertices: uniform over triangles";
        // The mesh lies at z 0 with its normals along +z, so the offset appears unchanged as the
        // particle's z.
        shape.m_MeshNormalOffset = 0.5f;
        for (const Vector3f& v : Place(8))
            EXPECT_FLOAT_EQ(0.5f, v.z) << "pushed along the normal";
    }

    // The whole part of c picks the side and the fraction is the way along it. For 2.75 that is
    // the side from corner 2 back to corner 0, three quarters of the way: 0.25 of corner 2 and
    // 0.75 of corner 0.
    TEST(MeshEdgeWeights, RunAlongTheSidesCornerToCorner)
    {
        const struct
        {
            float c;
            float w[3];
        } cases[] = { { 0.0f, { 1, 0, 0 } }, { 0.5f, { 0.5f, 0.5f, 0 } }, { 1.0f, { 0, 1, 0 } }, { 1.5f, { 0, 0.5f, 0.5f } }, { 2.5f, { 0.5f, 0, 0.5f } },
            { 2.75f, { 0.75f, 0, 0.25f } } };
        for (const auto& k : cases)
        {
            float w[3];
            MeshEdgeWeights(k.c, w);
            for (int corner = 0; corner < 3; ++corner)
                EXPECT_FLOAT_EQ(k.w[corner], w[corner]) << "c " << k.c << ", corner " << corner;
        }
    }

    // Between frame updates no mesh data is held: a script's Emit takes it
    // for its particles and gives it back.
    TEST_F(ShapeMeshFixture, AnEmissionBetweenUpdatesPlacesItsParticlesOnTheMesh)
    {
        // Makes sure nothing is held beforehand, so Emit has to acquire the mesh data itself.
        Shape().ReleaseMeshData();
        system->Emit(64);
        const ParticleStorage& p = system->GetParticles();
        ASSERT_EQ(64u, p.Count());
        size_t onSmaller = 0;
        for (size_t i = 0; i < p.Count(); ++i)
            onSmaller += p.positionX[i] >= 10.0f;
        // About a quarter of the 64 particles, 16, should land on B. Particles left at the origin
        // would count none, and the low limit leaves room for chance.
        EXPECT_GT(onSmaller, 4u) << "not all at the emitter";
        EXPECT_EQ(nullptr, Shape().references.sharedMeshData);
    }

    TEST_F(ShapeMeshFixture, TheMaterialIndexChoosesOneSubmeshAsSlotZero)
    {
        ShapeModule& shape = Shape();
        shape.m_UseMeshMaterialIndex = true;
        shape.m_MeshMaterialIndex = 1;
        // Rebuilt by hand, as AcquireMeshData rebuilds when the mesh changes and does not notice a
        // new material index.
        shape.BuildTriangleTable();
        ASSERT_EQ(1u, shape.triangles.size());
        EXPECT_EQ(0, shape.triangles[0].slot);
        EXPECT_EQ(1u, shape.materialColors.size());
        // Submesh 1 holds B alone, so no particle may land on A.
        EXPECT_EQ(0.0f, ShareOnTheLarger(Place(64)));
    }

    TEST_F(ShapeMeshFixture, MeshesGivenUpOrGonePlaceNothing)
    {
        ShapeModule& shape = Shape();
        // A line submesh among those used gives the mesh up.
        const uint16_t line[2] = { 0, 1 };
        // Submesh 1 becomes a line while submesh 0 keeps its triangles, so the outcome depends on
        // which submeshes are used.
        mesh->SetIndices(line, 2, 1, kPrimitiveLines);
        shape.m_UseMeshMaterialIndex = false;
        shape.BuildTriangleTable();
        EXPECT_EQ(0, shape.mesh);
        EXPECT_TRUE(shape.triangles.empty());
        shape.m_UseMeshMaterialIndex = true;
        shape.m_MeshMaterialIndex = 0;
        // BuildTriangleTable alone would not do here: the id is 0 after the mesh was given up, and
        // UpdateMeshSource resolves it again from the reference.
        shape.UpdateMeshSource(*system);
        EXPECT_EQ(2u, shape.triangles.size()) << "only the triangle submesh used";

        // A corner past the vertices drops its triangle.
        SharedMeshData* data = mesh->AcquireSharedMeshData();
        // Index 1 is the second corner of A and the mesh has six vertices, so 60 is out of range.
        // A is dropped and B, of area 1, remains.
        data->GetIndices()[1] = 60;
        data->Release();
        shape.BuildTriangleTable();
        ASSERT_EQ(1u, shape.triangles.size());
        EXPECT_FLOAT_EQ(1.0f, shape.triangles[0].area);

        // The mesh destroyed between frames: nothing placed, no mesh held.
        DestroySingleObject(mesh);
        // Keeps the fixture's destructor from destroying the mesh a second time.
        mesh = nullptr;
        // Place acquires again, finds the reference null and ends with the id at 0, so the
        // particles stay at the origin where they began.
        for (const Vector3f& v : Place(8))
            EXPECT_EQ(Vector3f(), v);
        EXPECT_EQ(0, shape.mesh);
    }

    TEST_F(ShapeMeshFixture, VertexColoursTintTheParticlesWhileMeshColoursAreUsed)
    {
        const ColorRGBA32 red[6] = { ColorRGBA32(255, 0, 0, 255), ColorRGBA32(255, 0, 0, 255), ColorRGBA32(255, 0, 0, 255), ColorRGBA32(255, 0, 0, 255),
            ColorRGBA32(255, 0, 0, 255), ColorRGBA32(255, 0, 0, 255) };
        mesh->SetColors32(red, 6);
        Shape().placementMode = 0;
        Place(4);
        // Red sits in the lowest byte and alpha in the highest, so opaque red reads 0xFF0000FF.
        // White particles tinted by red vertices give just that.
        for (uint32_t c : colors)
            EXPECT_EQ(0xFF0000FFu, c);
        Shape().m_UseMeshColors = false;
        Shape().BuildTriangleTable();
        Place(4);
        // The vertices are still red; the flag alone leaves the particles with the white that
        // Place gave them.
        for (uint32_t c : colors)
            EXPECT_EQ(0xFFFFFFFFu, c) << "untouched without mesh colours";
    }
}
