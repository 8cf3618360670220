// The skinned mesh renderer's life: its cached mesh, the mesh's messages,
// the animator binding, visibility and scene membership, the blend-shape
// weights and its stored form.
#include "Runtime/Rendering/MeshRenderers/SkinnedMeshRenderer.h"
#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Core/Utilities/CRC32.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/Rendering/MeshRenderers/BlendshapePropertyBinding.h"
#include "Runtime/Rendering/MeshRenderers/SkinnedMeshRendererManager.h"
#include "Runtime/Rendering/MeshRenderers/SkinnedMeshUpdate.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/SharedMeshRenderingData.h"
#include "Runtime/Objects/Animation/AnimationSeam.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectQueries.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/AABB.h"

namespace
{
const int32_t kSkinnedMeshRendererVersion = 2;
// The animator's skeleton binding is no longer valid.
const int32_t kAnimatorSkeletonChangedEvent = 3;

// The cached mesh is a plain pointer, so it has to be let go when the mesh is deleted. The cast
// holds because InitializeClass registers this callback for the SkinnedMeshRenderer type.
void SkinnedMeshRendererMeshDeleted(Object* receiver, int32_t, const MessageData&)
{
    static_cast<SkinnedMeshRenderer*>(receiver)->ForgetCachedMesh();
}

// The setters go through here because they may run while there is no manager; then there is no
// cache to mark either.
void MarkHierarchyStale(SkinnedMeshRenderer& renderer)
{
    if (SkinnedMeshRendererManager* manager = GetSkinnedMeshRendererManager())
        manager->MarkStale(renderer);
}

// The cache keeps the mesh's bone boxes.
void SkinnedMeshRendererMeshModified(Object* receiver, int32_t, const MessageData&)
{
    // Unlike a deletion, a modification leaves the cached mesh and the animator binding in place;
    // only the hierarchy cache has to be made again.
    MarkHierarchyStale(*static_cast<SkinnedMeshRenderer*>(receiver));
}

// Reset and AwakeAfterLoad both call this, and whichever comes first with a graphics device makes
// the buffer. Without a device the pointer stays null and a later call tries again.
void CreateSkinPoseBufferOnce(GpuSkinPoseBuffer*& buffer)
{
    if (buffer != nullptr)
        return;
    if (GfxDevice* device = GetGfxDeviceUnchecked())
        buffer = device->CreateSkinPoseBuffer();
}

// Takes the pointer by reference and nulls it, so releasing twice does nothing. The destructor
// relies on this when CleanupBeforeDestroy has already run.
void ReleaseSharedBuffer(SharedGfxBuffer*& buffer)
{
    if (buffer != nullptr)
        buffer->Release();
    buffer = nullptr;
}
}

// The object starts unregistered (index -1), with no mesh and with dirty bounds. The pose buffer
// is left to Reset or AwakeAfterLoad, and m_MeshNode carries this renderer as its owner for the
// mesh's user list.
SkinnedMeshRenderer::SkinnedMeshRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Renderer(kRendererTypeSkinnedMesh, label, mode)
    , m_FillJobHandle(0)
    , m_CachedMesh(nullptr)
    , m_Bones(kMemDynamicArray)
    , m_BlendShapeChannelCount(0)
    , m_BlendShapeWeights(label)
    , m_AABB(AABB::zero)
    , m_Quality(0)
    , m_UpdateWhenOffscreen(false)
    , m_SkinnedMotionVectors(true)
    , m_DirtyAABB(true)
    , m_SkeletonIndices(label)
    , m_RootSkeletonIndex(0)
    , m_BoundAnimator(nullptr)
    , m_CurrentSkinnedBuffer(nullptr)
    , m_PreviousSkinnedBuffer(nullptr)
    , m_BecameVisible(0)
    , m_SkinPoseBuffer(nullptr)
    , m_MeshNode(this)
    , m_ManagerIndex(-1)
{
}

// Both kinds of running work are waited for before the buffers go, since a job could still be
// using them. Each step does nothing if CleanupBeforeDestroy has already done it.
SkinnedMeshRenderer::~SkinnedMeshRenderer()
{
    if (!m_SkinningFence.IsEmpty())
        WaitForJobFence(m_SkinningFence);
    WaitForSkinning();
    m_MeshNode.RemoveFromList();
    ReleaseSkinnedBuffers();
}

const TypeRecord* SkinnedMeshRenderer::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* SkinnedMeshRenderer::GetStaticTypeRecord()
{
    return &TypeRecords::SkinnedMeshRenderer;
}

// Resets the plain settings and the stored bounds, but not the mesh, bones or weights. Quality and
// bounds feed the hierarchy cache, hence the stale mark.
void SkinnedMeshRenderer::Reset()
{
    Renderer::Reset();
    m_Quality = 0;
    m_UpdateWhenOffscreen = false;
    m_SkinnedMotionVectors = true;
    m_AABB = AABB::zero;
    MarkHierarchyStale(*this);
    CreateSkinPoseBufferOnce(m_SkinPoseBuffer);
}

void SkinnedMeshRenderer::CleanupBeforeDestroy()
{
    // Comes first because the animator holds this object as user data of its event, and because
    // unbinding waits for skinning that may still read the skeleton indices.
    UnbindAnimator();
    m_MeshNode.RemoveFromList();
    if (m_SkinPoseBuffer != nullptr)
    {
        if (GfxDevice* device = GetGfxDeviceUnchecked())
            device->DeleteSkinPoseBuffer(m_SkinPoseBuffer);
        m_SkinPoseBuffer = nullptr;
    }
    WaitForSkinning();
    ReleaseSkinnedBuffers();
    Renderer::CleanupBeforeDestroy();
}

void SkinnedMeshRenderer::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    CreateSkinPoseBufferOnce(m_SkinPoseBuffer);
    Renderer::AwakeAfterLoad(mode);
    // Loading writes the fields without the setters, so the work of the setters is made up here:
    // first the mesh is resolved, then the manager is refreshed with the new state.
    UpdateCachedMesh();
    if (SkinnedMeshRendererManager* manager = GetSkinnedMeshRendererManager())
        manager->Refresh(*this);
    // Motion vectors start over.
    WaitForSkinning();
    // Only the previous frame's buffer goes; the current one stays. The wait above comes first so
    // that no fill job is still running when it is released.
    ReleaseSharedBuffer(m_PreviousSkinnedBuffer);
}

void SkinnedMeshRenderer::Deactivate(DeactivateMode mode)
{
    Renderer::Deactivate(mode);
    UnbindAnimator();
}

void SkinnedMeshRenderer::RendererBecameVisible()
{
    Renderer::RendererBecameVisible();
    m_BecameVisible = 1;
    // With either of these the bounds can depend on transforms other than the renderer's own, and
    // those may have moved while it was out of sight.
    if (m_UpdateWhenOffscreen || HasRootBone())
        BoundsChanged();
    if (SkinnedMeshRendererManager* manager = GetSkinnedMeshRendererManager())
        manager->SetVisible(*this, true);
}

void SkinnedMeshRenderer::RendererBecameInvisible()
{
    Renderer::RendererBecameInvisible();
    if (SkinnedMeshRendererManager* manager = GetSkinnedMeshRendererManager())
        manager->SetVisible(*this, false);
}

void SkinnedMeshRenderer::OnAddedToScene()
{
    if (SkinnedMeshRendererManager* manager = GetSkinnedMeshRendererManager())
        manager->Register(*this);
}

void SkinnedMeshRenderer::OnRemovedFromScene()
{
    if (SkinnedMeshRendererManager* manager = GetSkinnedMeshRendererManager())
        manager->Unregister(*this);
}

void SkinnedMeshRenderer::StorePreviousFrameData()
{
    BaseRenderer::StorePreviousFrameData();
    SwapSkinnedBuffersForMotionVectors();
}

// With current A and previous B, the swap makes A the previous frame's vertices and B the current
// buffer, which holds older data until it is filled again. Without skinned motion vectors both
// stay where they are.
void SkinnedMeshRenderer::SwapSkinnedBuffersForMotionVectors()
{
    if (m_SkinnedMotionVectors)
        std::swap(m_CurrentSkinnedBuffer, m_PreviousSkinnedBuffer);
}

void SkinnedMeshRenderer::SetQuality(int32_t quality)
{
    m_Quality = quality;
    MarkHierarchyStale(*this);
}

void SkinnedMeshRenderer::SetBones(const dynamic_array<PPtr<Transform> >& bones)
{
    // The list is copied. Whether it is empty also matters: UsesAnimatorPath takes an empty list
    // to mean that the bones come from the animator.
    m_Bones = bones;
    MarkHierarchyStale(*this);
}

void SkinnedMeshRenderer::SetUpdateWhenOffscreen(bool update)
{
    m_UpdateWhenOffscreen = update;
    if (SkinnedMeshRendererManager* manager = GetSkinnedMeshRendererManager())
        manager->Refresh(*this);
}

void SkinnedMeshRenderer::SetRootBone(PPtr<Transform> root)
{
    m_RootBone = root;
    if (SkinnedMeshRendererManager* manager = GetSkinnedMeshRendererManager())
        manager->Refresh(*this);
}

// A handle of 0 means no fill job is pending. The handle is cleared even without a device, so a
// second call returns at once.
void SkinnedMeshRenderer::WaitForSkinning()
{
    if (m_FillJobHandle == 0)
        return;
    if (GfxDevice* device = GetGfxDeviceUnchecked())
        device->WaitBufferFillJob(m_FillJobHandle);
    m_FillJobHandle = 0;
}

// Callers have to wait for the fill job first, as the destructor and CleanupBeforeDestroy do.
void SkinnedMeshRenderer::ReleaseSkinnedBuffers()
{
    ReleaseSharedBuffer(m_CurrentSkinnedBuffer);
    ReleaseSharedBuffer(m_PreviousSkinnedBuffer);
}

// True for a mesh with, say, two bind poses on a renderer with no bones. A mesh without bind poses
// has nothing to bind, so it stays off this path.
bool SkinnedMeshRenderer::UsesAnimatorPath() const
{
    return m_Bones.empty() && m_CachedMesh != nullptr && m_CachedMesh->GetBindPoseCount() != 0;
}

// Finds the skeleton entry of this renderer's root. An animator on the same object gives entry 0
// without a lookup; otherwise the mesh's root hash is looked up, or the CRC of the path from the
// animator down to here. A hash of 0 counts as none. The caller must have checked that the cached
// mesh and the animation module exist, as BindToAnimator does.
bool SkinnedMeshRenderer::AnimatorRootSkeletonIndex(Object& animator, int32_t& out) const
{
    GameObject* own = GetGameObject();
    Tarvo::Component& animatorComponent = static_cast<Tarvo::Component&>(animator);
    if (animatorComponent.GetGameObject() == own)
    {
        out = 0;
        return true;
    }
    uint32_t hash = m_CachedMesh->GetRootBoneNameHash();
    if (hash == 0)
    {
        Transform* top = animatorComponent.GetGameObject() != nullptr ? animatorComponent.GetGameObject()->FindTransform() : nullptr;
        Transform* self = own != nullptr ? own->FindTransform() : nullptr;
        if (top == nullptr || self == nullptr)
            return false;
        const core::string path = self->GetPath(top);
        hash = CRCDone(CRCFeed(CRCBegin(), path.c_str(), path.size()));
        if (hash == 0)
            return false;
    }
    return GetIAnimation()->BoneHashesToSkeletonIndices(animator, &hash, 1, &out);
}

// Starts by unbinding, so any failure leaves the renderer unbound, not on its old binding. The
// members that make it count as bound are set only after every lookup has succeeded.
bool SkinnedMeshRenderer::BindToAnimator()
{
    UnbindAnimator();
    if (m_CachedMesh == nullptr)
        return false;
    const dynamic_array<uint32_t>& hashes = m_CachedMesh->GetBoneNameHashes();
    // The skeleton indices pair up with the bind poses one to one: one hash against two bind poses
    // is logged as an error and never binds.
    if (hashes.size() != m_CachedMesh->GetBindPoseCount())
    {
        ErrorString("Bones do not match bindpose.", m_CachedMesh->GetInstanceID());
        return false;
    }
    GameObject* gameObject = GetGameObject();
    IAnimation* animation = GetIAnimation();
    Tarvo::Component* animator = gameObject != nullptr ? FindComponentInParents(*gameObject, &TypeRecords::Animator) : nullptr;
    if (animator == nullptr || animation == nullptr)
        return false;
    // A skinning job may still be reading m_SkeletonIndices, which is resized below.
    // UnbindAnimator waits only if there was a binding, so the wait is needed here too.
    if (!m_SkinningFence.IsEmpty())
        WaitForJobFence(m_SkinningFence);
    int32_t rootIndex = 0;
    if (!AnimatorRootSkeletonIndex(*animator, rootIndex))
        return false;
    m_SkeletonIndices.resize_uninitialized(hashes.size());
    if (!animation->BoneHashesToSkeletonIndices(*animator, hashes.data(), int32_t(hashes.size()), m_SkeletonIndices.data()))
    {
        // A lookup can fail halfway through the list, so the partly filled indices are thrown
        // away.
        m_SkeletonIndices.clear_dealloc();
        return false;
    }
    m_RootSkeletonIndex = rootIndex;
    m_BoundAnimator = animator;
    // UnbindAnimator removes the event with the same function and user data; the two calls must
    // stay a pair.
    animator->AddEvent(&SkinnedMeshRenderer::OnAnimatorEvent, this);
    return true;
}

// Does nothing when unbound, so callers need not check. The fence is waited for before the indices
// are freed, because the job reads them, and the cache goes stale because it may be anchored at
// the animator.
void SkinnedMeshRenderer::UnbindAnimator()
{
    if (m_BoundAnimator == nullptr)
        return;
    m_BoundAnimator->RemoveEvent(&SkinnedMeshRenderer::OnAnimatorEvent, this);
    if (!m_SkinningFence.IsEmpty())
        WaitForJobFence(m_SkinningFence);
    m_SkeletonIndices.clear_dealloc();
    m_BoundAnimator = nullptr;
    m_RootSkeletonIndex = 0;
    MarkHierarchyStale(*this);
}

// Other events of the animator leave the binding alone: event 2 keeps it, event 3 ends it.
void SkinnedMeshRenderer::OnAnimatorEvent(void* userData, Object*, int32_t eventType)
{
    if (eventType == kAnimatorSkeletonChangedEvent)
        static_cast<SkinnedMeshRenderer*>(userData)->UnbindAnimator();
}

Mesh* SkinnedMeshRenderer::GetMesh() const
{
    return m_Mesh;
}

void SkinnedMeshRenderer::SetMesh(PPtr<Mesh> mesh)
{
    m_Mesh = mesh;
    UpdateCachedMesh();
}

// Looks the root bone up by its ID and checks its type before the cast. An unset, missing or
// wrongly typed root falls back to the renderer's draw transform.
Transform* SkinnedMeshRenderer::GetRootTransform() const
{
    Object* root = Object::IDToPointerThreadSafe(m_RootBone.GetInstanceID(), 1);
    if (root != nullptr && root->IsDerivedFrom(Transform::GetStaticTypeRecord()))
        return static_cast<Transform*>(root);
    return GetDrawTransform();
}

// Both limits are needed, since the weights and the mesh's channels vary apart. With two stored
// weights and four channels, index 3 gives 0; with two weights and one channel, index 1 gives 0
// although a weight is stored.
float SkinnedMeshRenderer::GetBlendShapeWeight(uint32_t index) const
{
    return index < m_BlendShapeWeights.size() && index < m_BlendShapeChannelCount ? m_BlendShapeWeights[index] : 0.0f;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(uint32_t index, float value)
{
    if (index >= m_BlendShapeChannelCount)
    {
        ErrorString(FormatStringTemp("Array index (%d) is out of bounds (size=%d)", int32_t(index), int32_t(m_BlendShapeChannelCount)).c_str(), GetInstanceID());
        return;
    }
    // The array grows only when a weight is first set beyond its end, and then to the full channel
    // count: with four channels and no weights, setting index 2 makes four zeros and then writes
    // the third.
    if (m_BlendShapeWeights.size() < size_t(index) + 1)
        m_BlendShapeWeights.resize_initialized(m_BlendShapeChannelCount, 0.0f);
    m_BlendShapeWeights[index] = value;
}

void SkinnedMeshRenderer::UpdateCachedMesh()
{
    Mesh* resolved = m_Mesh;
    if (resolved != m_CachedMesh)
    {
        m_CachedMesh = resolved;
        BoundsChanged();
        // The cache keeps the mesh's skin and bone boxes.
        MarkHierarchyStale(*this);
        // The node sits in one mesh's user list at a time, so it leaves the old list before
        // joining the new one. That list is how the mesh reaches its users.
        m_MeshNode.RemoveFromList();
        if (resolved != nullptr)
            resolved->AddObjectUser(m_MeshNode);
    }
    // Done even when the mesh is the same, as its channels may have changed. The unbinding below
    // is unconditional too, so setting the same mesh again also ends the animator binding.
    m_BlendShapeChannelCount = m_CachedMesh != nullptr ? uint32_t(m_CachedMesh->GetBlendShapeData().channels.size()) : 0;
    UnbindAnimator();
}

// Lets go of the pointer but keeps the m_Mesh reference, so a later UpdateCachedMesh resolves it
// again. With the channel count at 0, weights read as 0 from here on.
void SkinnedMeshRenderer::ForgetCachedMesh()
{
    UnbindAnimator();
    MarkHierarchyStale(*this);
    m_CachedMesh = nullptr;
    m_BlendShapeChannelCount = 0;
    m_MeshNode.RemoveFromList();
}

// The order of the fields and the Align calls after the bools are part of the stored form. The
// channel count is not stored; AwakeAfterLoad takes it from the mesh.
template<class TransferFunction>
void SkinnedMeshRenderer::Transfer(TransferFunction& transfer)
{
    Renderer::Transfer(transfer);
    transfer.SetVersion(kSkinnedMeshRendererVersion);
    transfer.Transfer(m_Quality, "m_Quality");
    transfer.Transfer(m_UpdateWhenOffscreen, "m_UpdateWhenOffscreen");
    transfer.Transfer(m_SkinnedMotionVectors, "m_SkinnedMotionVectors");
    transfer.Align();
    transfer.Transfer(m_Mesh, "m_Mesh");
    transfer.Transfer(m_Bones, "m_Bones", kMetaInternalField);
    transfer.Align();
    transfer.Transfer(m_BlendShapeWeights, "m_BlendShapeWeights");
    transfer.Transfer(m_RootBone, "m_RootBone");
    transfer.Transfer(m_AABB, "m_AABB");
    transfer.Transfer(m_DirtyAABB, "m_DirtyAABB", kMetaInternalField);
    transfer.Align();
}

IMPLEMENT_OBJECT_SERIALIZE(SkinnedMeshRenderer)

void RegisterSkinnedMeshRendererClass()
{
    SetClassFactory(TypeRecords::SkinnedMeshRenderer, &ObjectFactoryOf<SkinnedMeshRenderer>, sizeof(SkinnedMeshRenderer));
    SetClassHooks(TypeRecords::SkinnedMeshRenderer, &SkinnedMeshRenderer::InitializeClass, nullptr, &SkinnedMeshRenderer::CleanupClass);
}

void SkinnedMeshRenderer::InitializeClass()
{
    // The manager is made before the updates, callbacks and player loop step that lead to it are
    // registered.
    CreateSkinnedMeshRendererManager();
    RegisterSkinnedMeshRendererUpdates();
    GetMessageHandler().RegisterMessageCallback(TypeRecords::SkinnedMeshRenderer, EngineMessages::OnDidModifyMeshDelete, &SkinnedMeshRendererMeshDeleted, nullptr);
    GetMessageHandler().RegisterMessageCallback(TypeRecords::SkinnedMeshRenderer, EngineMessages::OnDidModifyMesh, &SkinnedMeshRendererMeshModified, nullptr);
    RegisterBlendshapePropertyBinding();
    GetPlayerLoopCallbacks().steps[kPlayerLoopSkinnedMeshUpdateSlot] = &PlayerLoopSkinnedMeshUpdate;
}

void SkinnedMeshRenderer::CleanupClass()
{
    // The player loop step is taken out first, so it cannot run once the manager is destroyed at
    // the end.
    GetPlayerLoopCallbacks().steps[kPlayerLoopSkinnedMeshUpdateSlot] = nullptr;
    CleanupBlendshapePropertyBinding();
    DestroySkinnedMeshRendererManager();
}
