// A skinned mesh renderer's shape: particles placed on its mesh's vertices
// lie where its bones pose them, each vertex weighted over two bones.
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Objects/GameObject/ComponentAdding.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/Storage/ParticleStorage.h"
#include "Runtime/Rendering/MeshRenderers/SkinnedMeshTestSupport.h"

namespace
{
    // Adds a two-bone mesh to the skinned renderer fixture, small enough that each posed corner
    // can be worked out by hand.
    class SkinnedMeshShapeTest : public SkinnedMeshRendererTest
    {
    protected:
        // One triangle: a corner on each bone alone, one shared half and half.
        Mesh& MakeSkinnedTriangle()
        {
            Mesh* mesh = NewMesh();
            // The mesh's id goes ahead of the ids already in the list, while the test appends the
            // emitter's at the end.
            m_SkinnedObjects.insert(m_SkinnedObjects.begin(), mesh->GetInstanceID());
            const Vector3f positions[3] = { Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1) };
            // Each entry is four weights, then the four bone indices they belong to. The weights
            // of a corner sum to 1, and unused slots have weight 0, so their index 0 adds nothing.
            // No corner has more than two weights above zero, so reading only two bones a vertex
            // loses nothing.
            const BoneInfluence weights[3] = { { { 1, 0, 0, 0 }, { 0, 1, 0, 0 } }, { { 1, 0, 0, 0 }, { 1, 0, 0, 0 } }, { { 0.5f, 0.5f, 0, 0 }, { 0, 1, 0, 0 } } };
            const uint16_t triangle[3] = { 0, 1, 2 };
            mesh->SetVertices(positions, 3);
            mesh->SetIndices(triangle, 3, 0, kPrimitiveTriangles);
            mesh->SetBoneWeights(weights, 3);
            SharedMeshData* shared = mesh->AcquireSharedMeshData();
            // The resize leaves the matrices unset, so the loop below has to write both of them.
            shared->m_BindPose.resize_uninitialized(2);
            // Bone b's bind pose moves a point by -b along x: bone 0 leaves it alone, bone 1 takes
            // (0, 1, 0) to (-1, 1, 0) before its world matrix applies. The two bones therefore
            // pose the same point differently.
            for (uint32_t bone = 0; bone < 2; ++bone)
                shared->m_BindPose[bone].SetTranslate(Vector3f(-float(bone), 0, 0));
            shared->Release();
            mesh->UploadMeshData();
            return *mesh;
        }
    };

    // The expected corners are computed here from the bones' world matrices, apart from the
    // shape's own skinning, then compared with the positions Start writes.
    TEST_F(SkinnedMeshShapeTest, VertexParticlesLieWhereTheTwoBonesPoseTheMesh)
    {
        SkinnedMeshRenderer& renderer = MakeSkinnedRenderer();
        GiveTwoBones(renderer);
        Mesh& mesh = MakeSkinnedTriangle();
        renderer.SetMesh(PPtr<Mesh>(&mesh));
        // Each corner posed by its weights over the bones' skin matrices
        // (world matrix times bind pose; the sampling root is the identity).
        Matrix4x4f skin[2];
        // The bind pose applies first, mesh space to bone space, then the bone's world matrix.
        for (int32_t b = 0; b < 2; ++b)
        {
            Matrix4x4f world;
            renderer.GetBones()[size_t(b)]->GetLocalToWorldMatrix(world);
            MultiplyMatrices4x4(world, mesh.GetBindPoses()[size_t(b)], skin[b]);
        }
        // The third corner is a linear blend: the point is posed by each bone and the two results
        // are averaged.
        const Vector3f posed[3] = { skin[0].MultiplyPoint3(Vector3f(1, 0, 0)), skin[1].MultiplyPoint3(Vector3f(0, 1, 0)),
            skin[0].MultiplyPoint3(Vector3f(0, 0, 1)) * 0.5f + skin[1].MultiplyPoint3(Vector3f(0, 0, 1)) * 0.5f };

        GameObject* emitter = CreateGameObject("tarvo_skinned_emitter", { "Transform" });
        m_SkinnedObjects.push_back(emitter->GetInstanceID());
        ParticleSystem* system = static_cast<ParticleSystem*>(AddComponent(*emitter, &TypeRecords::ParticleSystem, nullptr, nullptr));
        ASSERT_NE(nullptr, system);
        ShapeModule& shape = system->GetModules().shape;
        shape.type = kShapeSkinnedMeshRenderer;
        shape.placementMode = 0;
        shape.m_SkinnedMeshRenderer = PPtr<SkinnedMeshRenderer>(&renderer);
        // A fixed seed keeps the choice of vertices the same from run to run, which the check that
        // every corner was reached relies on.
        shape.Seed(17);
        // Two and four bones a vertex read the same weights.
        for (int32_t quality : { 2, 4 })
        {
            SCOPED_TRACE(quality);
            renderer.SetQuality(quality);
            Matrix4x4f identity;
            identity.SetIdentity();
            // Start runs between this call and ReleaseMeshData, and each pass acquires again after
            // its quality is set.
            shape.AcquireMeshData(*system, identity);
            ParticleStorage* p = ParticleStorage::Create();
            // Far more particles than corners: with an even random choice, the chance of missing
            // one of the three is about 3 * (2/3)^48, or 1e-8.
            const size_t n = 48;
            p->Resize(n);
            for (size_t i = 0; i < n; ++i)
                p->velocityZ[i] = 1.0f, p->color[i] = 0xFFFFFFFFu;
            // The identity matrix and unit scale leave the positions in the space the expected
            // corners were computed in.
            shape.Start(*p, EmissionTiming{}, identity, Vector3f(1, 1, 1), 0, false, n);
            bool reached[3] = {};
            for (size_t i = 0; i < n; ++i)
            {
                const Vector3f at(p->positionX[i], p->positionY[i], p->positionZ[i]);
                // Stays -1 unless a corner lies within 1e-4 of the particle; the comparison is on
                // squared distance, hence 1e-8.
                int32_t corner = -1;
                for (int32_t k = 0; k < 3; ++k)
                    if (SqrMagnitude(at - posed[k]) < 1e-8f)
                        corner = k;
                ASSERT_NE(-1, corner) << at.x << ", " << at.y << ", " << at.z;
                reached[corner] = true;
            }
            // Without this, a shape that put every particle on one correct corner would pass.
            EXPECT_TRUE(reached[0] && reached[1] && reached[2]);
            ParticleStorage::Release(p);
            shape.ReleaseMeshData();
        }
    }
}
