#pragma once
// SkinnedMeshRenderer (class ID 137, renderer type 2): draws a mesh whose
// vertices follow bone transforms. It keeps the stored description of the
// skinning (mesh, bones, root bone, blend-shape weights, bones-per-vertex
// quality, bounds relative to the root) and caches the mesh, joining its
// user list so that it hears when the mesh changes or goes away.
#include <cstdint>
#include "Runtime/Core/Containers/IntrusiveList.h"
#include "Runtime/Core/Jobs/JobFence.h"
#include "Runtime/Rendering/Renderers/Renderer.h"

class JobBatch;
class Matrix4x4f;
class Mesh;
class SharedGfxBuffer;
class Transform;
struct BufferFillJob;
struct GpuSkinPoseBuffer;
struct SkinningJobData;

// PrepareSkin's flag: the record may be skinned on the device.
enum : uint32_t { kSkinAllowGpu = 8 };

class SkinnedMeshRenderer : public Renderer
{
public:
    SkinnedMeshRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~SkinnedMeshRenderer() override;

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();

    void Reset() override;
    void CleanupBeforeDestroy() override;
    // Makes the skin pose buffer once, follows the mesh, refreshes the
    // registry bits and drops the previous skinned vertices.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void Deactivate(DeactivateMode mode) override;
    DECLARE_OBJECT_SERIALIZE()

    void RendererBecameVisible() override;
    void RendererBecameInvisible() override;
    // Skins now when the renderer was not skinned since it became visible
    // (or has no skinned vertices), waits for its fill job, then appends a
    // node drawing the skinned vertices; -1 without mesh or skinning.
    int32_t AppendRenderNode(RenderNode* nodes, const RenderNodePrepareRecord& record) override;
    // The previous world matrix, and with skinned motion vectors the
    // current and previous skinned buffers swapped.
    void StorePreviousFrameData() override;

    // Bones from an Animator skeleton (empty m_Bones, mesh with bind
    // poses); false when the renderer stays unbound.
    bool BindToAnimator();
    void UnbindAnimator();
    bool IsBoundToAnimator() const { return m_BoundAnimator != nullptr; }
    Object* GetBoundAnimator() const { return m_BoundAnimator; }
    const dynamic_array<int32_t>& GetSkeletonIndices() const { return m_SkeletonIndices; }
    int32_t GetRootSkeletonIndex() const { return m_RootSkeletonIndex; }
    bool UsesAnimatorPath() const;

    // The transform record (world matrix, bounds, type) from the root.
    void UpdateTransformInfo();
    // Bones per vertex: m_Quality, or the quality level's when 0.
    int32_t GetBonesPerVertex() const;

    // Skinning (the per-frame update, draw time, particle sampling).
    SkinningJobData* PrepareSkin(uint32_t flags, JobBatch* batch);
    // Waits for the previous fill job; a CPU record gets a fill-job handle
    // and an entry appended to entries (count grows), a GPU record is
    // skinned on the device at once.
    void ScheduleSkin(SkinningJobData& record, bool last, BufferFillJob* entries, int32_t& count);
    bool SkinNow();
    // Skin matrices relative to rootMatrix and the blend weights, no output;
    // the caller releases the record. Null without mesh or for a mesh whose
    // influences do not match its bones.
    SkinningJobData* PrepareSkinForSampling(const Matrix4x4f& rootMatrix);
    bool IsGPUSkinningAvailable() const;
    // One matrix per bind pose; false when none can be had.
    bool CalculateBoneWorldMatrices(Matrix4x4f* out, int32_t count);
    // rootInverse x bone world x bind pose, per bone.
    bool ComputeSkinMatrices(const Matrix4x4f& rootInverse, Matrix4x4f* out, int32_t count);
    // m_AABB's value: the bone boxes in the root's full local frame.
    bool CalculateRootRelativeBounds(AABB& out);
    // The mesh's bone boxes through the matrices; false when the boxes or
    // influences do not match count bones.
    bool UnionOfBoneBoxes(const Matrix4x4f* matrices, int32_t count, AABB& out);

    SharedGfxBuffer* GetCurrentSkinnedBuffer() const { return m_CurrentSkinnedBuffer; }
    SharedGfxBuffer* GetPreviousSkinnedBuffer() const { return m_PreviousSkinnedBuffer; }
    // Waits for the pending fill job (the skinned vertices are then written).
    void WaitForSkinning();
    // With skinned motion vectors, this frame's buffer becomes the previous.
    void SwapSkinnedBuffersForMotionVectors();
    int32_t GetManagerIndex() const { return m_ManagerIndex; }
    void SetManagerIndex(int32_t index) { m_ManagerIndex = index; }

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
    // The hierarchy cache follows new bones.
    void SetBones(const dynamic_array<PPtr<Transform> >& bones);
    void SetRootBone(PPtr<Transform> root);
    bool HasRootBone() const { return m_RootBone.GetInstanceID() != 0; }
    int32_t GetQuality() const { return m_Quality; }
    // The hierarchy cache follows the bones per vertex.
    void SetQuality(int32_t quality);
    bool GetUpdateWhenOffscreen() const { return m_UpdateWhenOffscreen; }
    void SetUpdateWhenOffscreen(bool update);
    bool GetSkinnedMotionVectors() const { return m_SkinnedMotionVectors; }
    void SetSkinnedMotionVectors(bool on) { m_SkinnedMotionVectors = on; }
    void SetStoredBoundsDirty() { m_DirtyAABB = true; }
    const AABB& GetStoredBounds() const { return m_AABB; }
    void SetStoredBounds(const AABB& bounds) { m_AABB = bounds; m_DirtyAABB = false; }
    bool IsStoredBoundsDirty() const { return m_DirtyAABB; }

    static void InitializeClass();
    static void CleanupClass();

protected:
    void OnAddedToScene() override;
    void OnRemovedFromScene() override;

private:
    static void OnAnimatorEvent(void* userData, Object* object, int32_t eventType);
    bool AnimatorRootSkeletonIndex(Object& animator, int32_t& out) const;
    // The output buffer for this frame: kept while nobody else holds it and
    // it matches, else made anew.
    bool EnsureSkinnedVertexBuffer(bool gpu, uint32_t bytes);
    // The animator's bone-matrix job into the record's matrices.
    bool ScheduleBoneMatrixJob(SkinningJobData& record, JobBatch* batch);
    // The blend count and, with copy, the weights and blend data.
    void CopyBlendWeights(SkinningJobData& record, int32_t blendCount) const;
    int32_t ActiveBlendCount() const;
    void ReleaseSkinnedBuffers();

    JobFence m_SkinningFence;
    uint32_t m_FillJobHandle;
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
    dynamic_array<int32_t> m_SkeletonIndices;
    int32_t m_RootSkeletonIndex;
    Object* m_BoundAnimator;
    SharedGfxBuffer* m_CurrentSkinnedBuffer;
    SharedGfxBuffer* m_PreviousSkinnedBuffer;
    uint8_t m_BecameVisible;
    GpuSkinPoseBuffer* m_SkinPoseBuffer;
    IntrusiveListOwnedNode<Tarvo::Component> m_MeshNode;
    int32_t m_ManagerIndex;
};

void RegisterSkinnedMeshRendererClass();
