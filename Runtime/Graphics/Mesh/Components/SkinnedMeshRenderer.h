#pragma once
// SkinnedMeshRenderer (class ID 137, renderer type 2): draws a mesh whose
// vertices follow bone transforms. It keeps the stored description of the
// skinning (mesh, bones, root bone, blend-shape weights, bones-per-vertex
// quality, bounds relative to the root) and caches the mesh, joining its
// user list so that it hears when the mesh changes or goes away.
#include <cstdint>
#include "Runtime/Core/Containers/IntrusiveList.h"
#include "Runtime/Graphics/Renderer/Renderer.h"

class Mesh;
class Transform;

class SkinnedMeshRenderer : public Renderer
{
public:
    SkinnedMeshRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~SkinnedMeshRenderer() override;

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();

    void Reset() override;
    void CleanupBeforeDestroy() override;
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    DECLARE_OBJECT_SERIALIZE()

    // m_Mesh resolved (loaded when needed); null for none.
    Mesh* GetMesh() const;
    void SetMesh(PPtr<Mesh> mesh);
    Mesh* GetCachedMesh() const { return m_CachedMesh; }
    // The root bone when it names a live Transform (nothing is loaded), else
    // the transform the renderer draws with.
    Transform* GetRootTransform() const;

    // 0 past the stored weights or the mesh's channels.
    float GetBlendShapeWeight(uint32_t index) const;
    // Grows the weights to the channel count when needed; an index past
    // the channels logs the out-of-bounds error and changes nothing.
    void SetBlendShapeWeight(uint32_t index, float value);
    uint32_t GetBlendShapeChannelCount() const { return m_BlendShapeChannelCount; }
    const dynamic_array<float>& GetBlendShapeWeights() const { return m_BlendShapeWeights; }

    // Follows m_Mesh: the cached pointer, the user list and the channel count.
    void UpdateCachedMesh();
    // The cached mesh is being destroyed.
    void ForgetCachedMesh();

    const dynamic_array<PPtr<Transform> >& GetBones() const { return m_Bones; }
    void SetBones(const dynamic_array<PPtr<Transform> >& bones) { m_Bones = bones; }
    void SetRootBone(PPtr<Transform> root) { m_RootBone = root; }
    int32_t GetQuality() const { return m_Quality; }
    void SetQuality(int32_t quality) { m_Quality = quality; }
    bool GetUpdateWhenOffscreen() const { return m_UpdateWhenOffscreen; }
    void SetUpdateWhenOffscreen(bool update) { m_UpdateWhenOffscreen = update; }
    bool GetSkinnedMotionVectors() const { return m_SkinnedMotionVectors; }
    const AABB& GetStoredBounds() const { return m_AABB; }
    void SetStoredBounds(const AABB& bounds) { m_AABB = bounds; m_DirtyAABB = false; }
    bool IsStoredBoundsDirty() const { return m_DirtyAABB; }

    static void InitializeClass();

private:
    PPtr<Mesh> m_Mesh;
    Mesh* m_CachedMesh;
    dynamic_array<PPtr<Transform> > m_Bones;
    PPtr<Transform> m_RootBone;
    uint32_t m_BlendShapeChannelCount;
    dynamic_array<float> m_BlendShapeWeights;
    AABB m_AABB;
    int32_t m_Quality;
    bool m_UpdateWhenOffscreen;
    bool m_SkinnedMotionVectors;
    bool m_DirtyAABB;
    IntrusiveListOwnedNode<Tarvo::Component> m_MeshNode;
};

void RegisterSkinnedMeshRendererClass();
