#pragma once
// Test support for skinned mesh renderers: renderers on active game objects
// destroyed with the fixture, two bone transforms under a renderer, and a
// mesh skinned to two bones whose stream 0 holds positions (and normals
// when asked), with an optional blend-shape channel.
#include <cmath>
#include <vector>
#include "Runtime/Graphics/Mesh/Batching/BatchingTestSupport.h"
#include "Runtime/Rendering/MeshRenderers/SkinnedMeshRenderer.h"
#include "Runtime/Graphics/Mesh/MeshTestSupport.h"
#include "Runtime/Rendering/Renderers/RenderNodeQueue.h"
#include "Runtime/Rendering/Renderers/RendererTestSupport.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/Transform/Transform.h"

// A rotation of angle radians about z.
inline Quaternionf TarvoTurnZ(float angle)
{
    return Quaternionf(0.0f, 0.0f, std::sin(angle * 0.5f), std::cos(angle * 0.5f));
}

// vertexCount vertices at (i, 0.5 i, -0.25 i), with normals (0, 1, 0) when
// asked; every vertex weighted 0.5, 0.25, 0.125, 0.125 to bones 0, 1, 0, 1;
// bind pose b moves by (-b, 0, 0). When asked, two blend-shape channels
// "tarvo_lift" and "tarvo_lift_more" share one frame (full weight 100) that
// lifts every vertex by (0, 2, 0).
inline void BuildTwoBoneTarvoMesh(Mesh& mesh, uint32_t vertexCount, bool normals, bool blendShape)
{
    std::vector<Vector3f> points, up;
    std::vector<BoneInfluence> skin;
    std::vector<uint16_t> indices;
    for (uint32_t i = 0; i < vertexCount; ++i)
    {
        points.push_back(Vector3f(float(i), 0.5f * float(i), -0.25f * float(i)));
        up.push_back(Vector3f(0, 1, 0));
        skin.push_back(BoneInfluence{ { 0.5f, 0.25f, 0.125f, 0.125f }, { 0, 1, 0, 1 } });
        indices.push_back(uint16_t(i));
    }
    mesh.SetVertices(points.data(), vertexCount);
    if (normals)
        mesh.SetNormals(up.data(), vertexCount);
    mesh.SetIndices(indices.data(), vertexCount, 0, kPrimitivePoints);
    mesh.SetBoneWeights(skin.data(), vertexCount);
    SharedMeshData* shared = mesh.AcquireSharedMeshData();
    shared->m_BindPose.resize_uninitialized(2);
    for (uint32_t bone = 0; bone < 2; ++bone)
        shared->m_BindPose[bone].SetTranslate(Vector3f(-float(bone), 0, 0));
    shared->Release();
    if (blendShape)
    {
        BlendShapeData& shapes = mesh.GetBlendShapeData();
        for (uint32_t i = 0; i < vertexCount; ++i)
            shapes.vertices.push_back(BlendShapeVertex{ Vector3f(0, 2, 0), Vector3f(0, 0, 0), Vector3f(0, 0, 0), i });
        shapes.shapes.push_back(MeshBlendShape{ 0, vertexCount, false, false });
        shapes.fullWeights.push_back(100.0f);
        shapes.AddChannel("tarvo_lift", 0, 1);
        shapes.AddChannel("tarvo_lift_more", 0, 1);
    }
    mesh.UploadMeshData();
}

// The renderer's node appended as the queue's one prepared node; false when
// no node came.
inline bool AppendOnlySkinnedNode(SkinnedMeshRenderer& renderer, RenderNodeQueue& queue, PageAllocationCursor& cursor)
{
    RenderNode node;
    if (renderer.AppendRenderNode(&node, RenderNodePrepareRecord{ &renderer, 0.0f, 0, &cursor }) != 0)
        return false;
    queue.GetNodeArrayInternal().push_back(node);
    queue.SetPreparedCountInternal(1);
    return true;
}

class SkinnedMeshRendererTest : public RendererTest
{
protected:
    ~SkinnedMeshRendererTest() override
    {
        for (auto it = m_SkinnedObjects.rbegin(); it != m_SkinnedObjects.rend(); ++it)
            if (Object* object = InstanceIDToObject(*it))
                DestroyObjectImmediate(object);
    }

    SkinnedMeshRenderer& MakeSkinnedRenderer(const char* name = "tarvo_skinned")
    {
        GameObject* gameObject = CreateGameObject(name, { "Transform", "SkinnedMeshRenderer" });
        m_SkinnedObjects.push_back(gameObject->GetInstanceID());
        return *static_cast<SkinnedMeshRenderer*>(gameObject->FindComponentOfType(SkinnedMeshRenderer::GetStaticTypeRecord()));
    }

    Transform& MakeTransform(const char* name, Transform* parent, const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale)
    {
        GameObject* gameObject = CreateGameObject(name, { "Transform" });
        m_SkinnedObjects.push_back(gameObject->GetInstanceID());
        Transform& transform = *gameObject->FindTransform();
        if (parent != nullptr)
            transform.SetParent(parent, kWorldPositionStays);
        transform.SetLocalPosition(position);
        transform.SetLocalRotation(rotation);
        transform.SetLocalScale(scale);
        return transform;
    }

    // Two bones under the renderer: one moved and turned, one moved and
    // scaled; the renderer's own transform moved and turned.
    void GiveTwoBones(SkinnedMeshRenderer& renderer)
    {
        Transform& own = *renderer.GetGameObject()->FindTransform();
        own.SetLocalPosition(Vector3f(0.5f, -1.0f, 2.0f));
        own.SetLocalRotation(TarvoTurnZ(0.4f));
        dynamic_array<PPtr<Transform> > bones(kMemTempAlloc);
        bones.push_back(PPtr<Transform>(&MakeTransform("tarvo_bone0", &own, Vector3f(1, 2, 3), TarvoTurnZ(0.5f), Vector3f(1, 1, 1))));
        bones.push_back(PPtr<Transform>(&MakeTransform("tarvo_bone1", &own, Vector3f(-2, 0, 1), TarvoTurnZ(-0.3f), Vector3f(2, 2, 2))));
        renderer.SetBones(bones);
    }

    // A mesh that lives as long as the fixture.
    Mesh& MakeTwoBoneMesh(uint32_t vertexCount, bool normals, bool blendShape)
    {
        Mesh* mesh = NewMesh();
        m_SkinnedObjects.insert(m_SkinnedObjects.begin(), mesh->GetInstanceID());
        BuildTwoBoneTarvoMesh(*mesh, vertexCount, normals, blendShape);
        return *mesh;
    }

    // Outlives the objects: their buffers go back to it.
    TarvoBatchTestDevice device;
    std::vector<int32_t> m_SkinnedObjects;
};
