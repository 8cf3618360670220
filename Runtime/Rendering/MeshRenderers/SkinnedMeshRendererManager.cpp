// The skinned renderer registry, its hierarchy caches and renderer type
// 2's transform updates.
#include "Runtime/Rendering/MeshRenderers/SkinnedMeshRendererManager.h"
#include <atomic>
#include <new>
#include "Runtime/Core/Jobs/JobBatch.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Jobs/WorkSplitting.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Utilities/Hash.h"
#include "Runtime/Rendering/MeshRenderers/SkinnedHierarchyCache.h"
#include "Runtime/Rendering/MeshRenderers/SkinnedMeshRenderer.h"
#include "Runtime/Rendering/Renderers/RendererScene.h"
#include "Runtime/Rendering/Renderers/RendererUpdateTable.h"
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Transform/TransformHierarchy.h"
#include "Runtime/Objects/Transform/TransformHierarchyChangeDispatch.h"

namespace
{
// The one registry, null before creation and after destruction. The static callbacks below have no
// other way to reach it, so those that can run without it test it first.
SkinnedMeshRendererManager* s_Manager = nullptr;
// Fill values for the pool's per-renderer arrays. Their addresses are handed to the pool, so they
// need static storage.
const SkinnedMeshRenderer* const kNoRenderer = nullptr;
const SkinnedHierarchyCache* const kNoCache = nullptr;
const int32_t kNoIndex = -1;
// Every kind of structural change below an anchor invalidates bone paths.
const uint32_t kAnchorChangeKinds = kHierarchyStorageChanged | kHierarchyChildrenChanged | kHierarchyParentChanged | kHierarchyDestroyed;

// May be null for a node; the callers test the result before using it.
Transform* TransformOfNode(const TransformAccess& access)
{
    return access.hierarchy->m_Transforms[access.index];
}

// The renderers the jobs found, for the main thread; room for every
// registered renderer (each transform is dispatched once).
// the renderers the jobs updated from their caches are marked done.
struct SkinnedUpdateJobData : RendererUpdateJobData
{
    SkinnedUpdateJobData(const RendererUpdateJobData& base, int32_t capacity, SkinnedMeshRenderer** list, std::atomic<uint8_t>* done, int32_t doneCount, bool single)
        : RendererUpdateJobData(base), capacity(capacity), list(list), done(done), doneCount(doneCount), single(single) {}

    // Number of entries list has room for. The count may run past it, so readers have to clamp.
    int32_t capacity;
    std::atomic<int32_t> count{ 0 };
    SkinnedMeshRenderer** list;
    // One flag per registry index, set by whichever job updated that renderer from its cache.
    std::atomic<uint8_t>* done;
    // The registry's capacity when the block was made; the capacity may differ by the time the
    // update finishes.
    int32_t doneCount;
    bool single;
};

// The single-renderer form lists its one renderer and nothing more.
RendererUpdateJobData* AllocateSkinnedUpdateData(RendererScene& scene, MemoryLabel label, bool single)
{
    // At least one entry is reserved even without a registry. The dispatch may still report more
    // renderers than fit; the surplus is counted but not stored.
    const int32_t capacity = s_Manager != nullptr && !single ? s_Manager->GetCount() : 1;
    const int32_t doneCount = s_Manager != nullptr ? s_Manager->GetCapacity() : 0;
    // One block holds the record, then the list, then the done flags. The record's size is rounded
    // up to pointer alignment: with 8-byte pointers a size of 100 would give (100 + 7) & ~7 = 104.
    // The flags are single bytes and need no padding.
    const size_t listOffset = (sizeof(SkinnedUpdateJobData) + alignof(SkinnedMeshRenderer*) - 1) & ~(alignof(SkinnedMeshRenderer*) - 1);
    const size_t doneOffset = listOffset + sizeof(SkinnedMeshRenderer*) * size_t(capacity);
    void* block = MallocWithLabel(doneOffset + size_t(doneCount), alignof(SkinnedUpdateJobData), label, kAllocateOptionMayFail);
    // The allocation is allowed to fail; null then goes to the caller before anything has been
    // constructed.
    if (block == nullptr)
        return nullptr;
    SkinnedMeshRenderer** list = reinterpret_cast<SkinnedMeshRenderer**>(static_cast<uint8_t*>(block) + listOffset);
    std::atomic<uint8_t>* done = reinterpret_cast<std::atomic<uint8_t>*>(static_cast<uint8_t*>(block) + doneOffset);
    for (int32_t i = 0; i < doneCount; ++i)
        new (&done[i]) std::atomic<uint8_t>(0);
    // The record sits at the start of the block, so its address is also the one that
    // FinishSkinnedUpdateData frees.
    return new (block) SkinnedUpdateJobData(RendererUpdateJobData{ scene.GetBounds(), -1, AABB::zero }, capacity, list, done, doneCount, single);
}

RendererUpdateJobData* CreateSkinnedUpdateData(RendererScene& scene, MemoryLabel label)
{
    // Caches are made before the jobs read them.
    if (s_Manager != nullptr)
        s_Manager->RebuildStale();
    return AllocateSkinnedUpdateData(scene, label, false);
}

RendererUpdateJobData* CreateSingleSkinnedUpdateData(RendererScene& scene, BaseRenderer& renderer, MemoryLabel label)
{
    // Only this renderer's cache is brought up to date. An unregistered renderer has index -1,
    // which Rebuild ignores.
    if (s_Manager != nullptr)
        s_Manager->Rebuild(static_cast<SkinnedMeshRenderer&>(static_cast<Renderer&>(renderer)).GetManagerIndex());
    return AllocateSkinnedUpdateData(scene, label, true);
}

// The previous-frame data of a renderer whose record was just recomputed.
void UpdatePreviousFrame(SkinnedUpdateJobData& data, SkinnedMeshRenderer& renderer, const Matrix4x4f& saved)
{
    RendererTransformInfo& info = renderer.GetWritableTransformInfo();
    // Only the first update in a frame moves the history on. If a renderer goes from A to B and
    // then to C within frame 7, the second update leaves the previous matrix at A and does not
    // swap the skinned buffers again.
    if (data.frame != renderer.GetLastMovedFrame())
    {
        // A last moved frame of -1 means there is no earlier position, so the previous matrix
        // equals the current one and the renderer shows no motion.
        info.previousWorldMatrix = renderer.GetLastMovedFrame() == -1 ? info.worldMatrix : saved;
        renderer.SwapSkinnedBuffersForMotionVectors();
        renderer.SetLastMovedFrame(data.frame);
    }
    // Written on every update, also on a repeated one within the frame, because the bounds were
    // recomputed each time.
    data.BoundsSlot(renderer.GetSceneHandle()) = info.worldBounds;
}

// Job threads: only the cache and the renderer's own record are touched.
void UpdateFromCache(SkinnedUpdateJobData& data, SkinnedMeshRenderer& renderer, const SkinnedHierarchyCache& cache)
{
    // Has to be copied before ComputeFromCache overwrites the record; it becomes the
    // previous-frame matrix.
    const Matrix4x4f saved = renderer.GetTransformInfoRaw().worldMatrix;
    ComputeFromCache(cache, renderer.GetWritableTransformInfo());
    UpdatePreviousFrame(data, renderer, saved);
}

// The path for renderers without a valid cache: UpdateTransformInfo works from the renderer itself
// instead of cached bone paths.
void UpdateOnMainThread(SkinnedUpdateJobData& data, SkinnedMeshRenderer& renderer)
{
    const Matrix4x4f saved = renderer.GetTransformInfoRaw().worldMatrix;
    renderer.UpdateTransformInfo();
    UpdatePreviousFrame(data, renderer, saved);
}

// What is left after the dispatch: renderers with valid caches in jobs of
// ranges, the others on the main thread meanwhile.
struct RemainingSkinnedUpdates
{
    // The jobs hold a pointer to this structure, which lives on UpdateRemaining's stack, so that
    // function may not return before they are done.
    SkinnedUpdateJobData* data;
    SkinnedMeshRenderer* const* renderers;
    JobRange ranges[kMaxJobRangeCount];
};

void UpdateRemainingRange(void* userData, uint32_t jobIndex)
{
    RemainingSkinnedUpdates& work = *static_cast<RemainingSkinnedUpdates*>(userData);
    const JobRange& range = work.ranges[jobIndex];
    for (uint64_t i = range.startIndex; i < range.startIndex + range.count; ++i)
    {
        SkinnedMeshRenderer& renderer = *work.renderers[i];
        // Dereferenced without a test: UpdateRemaining puts a renderer in this list only after
        // finding a valid cache, and caches have to stay in place while the jobs run.
        UpdateFromCache(*work.data, renderer, *s_Manager->GetValidCache(renderer));
    }
}

void UpdateRemaining(SkinnedUpdateJobData& data, const dynamic_array<uint8_t>& done)
{
    dynamic_array<SkinnedMeshRenderer*> cached(kMemTempAlloc);
    dynamic_array<SkinnedMeshRenderer*> stale(kMemTempAlloc);
    for (int32_t index = 0; index < s_Manager->GetCapacity(); ++index)
    {
        // Skips what the dispatch or the main-thread list has already updated, and renderers with
        // no root bone that are neither visible nor set to update offscreen. done has one entry
        // per registry index, so the subscript stays in range.
        if (done[size_t(index)] != 0 || !s_Manager->HasTransformInterest(index))
            continue;
        SkinnedMeshRenderer* renderer = s_Manager->GetRenderer(index);
        (s_Manager->GetValidCache(*renderer) != nullptr ? cached : stale).push_back(renderer);
    }
    RemainingSkinnedUpdates work;
    work.data = &data;
    work.renderers = cached.data();
    JobFence fence;
    if (!cached.empty())
    {
        const uint64_t rangeCount = SplitWorkIntoJobRanges(work.ranges, cached.size(), 1);
        JobBatch batch(0, JobBatch::kNeverFlush);
        batch.ScheduleParallelJobs(fence, &UpdateRemainingRange, &work, uint32_t(rangeCount), nullptr);
    }
    for (SkinnedMeshRenderer* renderer : stale)
        UpdateOnMainThread(data, *renderer);
    // The fence stays empty when no job was scheduled. Otherwise the wait keeps work and the
    // cached list alive until the last job has read them.
    if (!fence.IsEmpty())
        WaitForJobFence(fence);
}

void UpdateChangedSkinnedRenderers(RendererUpdateJobData* base, uint32_t, const TransformAccess* transforms, uint32_t count)
{
    SkinnedUpdateJobData& data = *static_cast<SkinnedUpdateJobData*>(base);
    for (uint32_t i = 0; i < count; ++i)
    {
        Tarvo::Component* component = FindUpdatedComponent(transforms[i], SkinnedMeshRenderer::GetStaticTypeRecord());
        SkinnedMeshRenderer* renderer = static_cast<SkinnedMeshRenderer*>(component);
        // An unregistered renderer has index -1 and is left alone. The test also keeps s_Manager
        // from being used when there is no registry, since only the registry hands out indices.
        const int32_t index = renderer != nullptr ? renderer->GetManagerIndex() : -1;
        if (index == -1)
            continue;
        if (const SkinnedHierarchyCache* cache = s_Manager->GetValidCache(*renderer))
        {
            UpdateFromCache(data, *renderer, *cache);
            // Relaxed order is enough, as the flag carries no other data. The bound covers an
            // index beyond the flags allocated for this update.
            if (index < data.doneCount)
                data.done[index].store(1, std::memory_order_relaxed);
            continue;
        }
        // Each job thread reserves its own slot, so no lock is needed. With capacity 1 and two
        // renderers the slots are 0 and 1: the second is not stored, but count still becomes 2.
        const int32_t slot = data.count.fetch_add(1, std::memory_order_relaxed);
        if (slot < data.capacity)
            data.list[slot] = renderer;
    }
}

// Ends an update on the main thread: first the renderers that the jobs could only list, then those
// no transform change reported, then the block itself is torn down.
void FinishSkinnedUpdateData(RendererUpdateJobData* base, MemoryLabel label)
{
    SkinnedUpdateJobData& data = *static_cast<SkinnedUpdateJobData*>(base);
    // Count may have passed the capacity, and entries beyond it were never written.
    const int32_t listed = std::min(data.count.load(std::memory_order_acquire), data.capacity);
    // A plain copy of the flags, sized to the registry's present capacity, so that UpdateRemaining
    // can index it even if the capacity is not what it was at allocation.
    dynamic_array<uint8_t> done(kMemTempAlloc);
    if (s_Manager != nullptr)
        done.resize_initialized(size_t(s_Manager->GetCapacity()), 0);
    for (int32_t index = 0; index < data.doneCount && size_t(index) < done.size(); ++index)
        done[size_t(index)] = data.done[index].load(std::memory_order_relaxed);
    for (int32_t i = 0; i < listed; ++i)
    {
        SkinnedMeshRenderer& renderer = *data.list[i];
        const int32_t index = renderer.GetManagerIndex();
        // Passes over a renderer that has left the registry or was already updated; marking it
        // done next also keeps UpdateRemaining from doing it twice.
        if (index < 0 || size_t(index) >= done.size() || done[size_t(index)] != 0)
            continue;
        done[size_t(index)] = 1;
        UpdateOnMainThread(data, renderer);
    }
    // Renderers with transform interest are recomputed every update: their
    // bones may have moved without their own transform.
    if (s_Manager != nullptr && !data.single && s_Manager->GetTransformInterestCount() != 0)
        UpdateRemaining(data, done);
    // The flags were constructed one by one in raw memory, so they are destroyed the same way,
    // before the record that holds their pointer and count.
    for (int32_t i = 0; i < data.doneCount; ++i)
        data.done[i].~atomic();
    data.~SkinnedUpdateJobData();
    FreeWithLabel(&data, label);
}
}

SkinnedMeshRendererManager::SkinnedMeshRendererManager()
    : m_Stale(m_Pool, true)
    , m_Visible(m_Pool, false)
    , m_UpdateWhenOffscreen(m_Pool, false)
    , m_TransformInterest(m_Pool, false)
    , m_Renderers(nullptr)
    , m_Caches(nullptr)
    , m_Chain(nullptr)
    , m_RendererSystem(-1)
    , m_AnchorSystem(-1)
{
    // The pool gets the address of each array pointer and maintains the arrays itself, so the
    // members are read afresh after an allocation rather than kept in locals.
    m_Pool.RegisterDataArray(sizeof(SkinnedMeshRenderer*), &m_Renderers, &kNoRenderer, &kNoRenderer);
    m_Pool.RegisterDataArray(sizeof(SkinnedHierarchyCache*), &m_Caches, &kNoCache, &kNoCache);
    m_Pool.RegisterDataArray(sizeof(int32_t), &m_Chain, &kNoIndex, &kNoIndex);
    FillWithMinusOne(m_Buckets, kBucketCount);
    if (TransformHierarchyChangeDispatch* dispatch = GetTransformHierarchyChangeDispatch())
    {
        // Two subscriptions with different reach: a renderer's own node matters only when its
        // storage changes, an anchor also when its children, its parent or its life changes.
        m_RendererSystem = dispatch->RegisterSystem(kHierarchyStorageChanged, &OnRendererTransformsChanged);
        m_AnchorSystem = dispatch->RegisterSystem(kAnchorChangeKinds, &OnAnchorsChanged);
    }
}

SkinnedMeshRendererManager::~SkinnedMeshRendererManager()
{
    // Caches go first, because removing one still reads the renderer, cache and chain arrays that
    // are unregistered next.
    for (int32_t index = 0; index < m_Pool.GetCapacity(); ++index)
        RemoveCache(index);
    m_Pool.UnregisterDataArray(&m_Chain);
    m_Pool.UnregisterDataArray(&m_Caches);
    m_Pool.UnregisterDataArray(&m_Renderers);
}

uint32_t SkinnedMeshRendererManager::GetBucket(int32_t anchorID)
{
    // The mask works as a remainder only while kBucketCount is a power of two; a count of 8 would
    // keep the low three bits.
    return JenkinsIntegerHash(uint32_t(anchorID)) & (kBucketCount - 1);
}

SkinnedHierarchyCache* SkinnedMeshRendererManager::GetCache(int32_t index) const
{
    return index >= 0 && index < m_Pool.GetCapacity() ? static_cast<SkinnedHierarchyCache* const*>(m_Caches)[index] : nullptr;
}

SkinnedHierarchyCache* SkinnedMeshRendererManager::GetValidCache(const SkinnedMeshRenderer& renderer) const
{
    const int32_t index = renderer.GetManagerIndex();
    return IsCacheValid(index) ? GetCache(index) : nullptr;
}

// A changed box alone does not touch the bone paths, so a valid cache is patched in place. Without
// one nothing is lost, since the renderer keeps its stored bounds.
void SkinnedMeshRendererManager::StoreLocalAABB(SkinnedMeshRenderer& renderer)
{
    if (SkinnedHierarchyCache* cache = GetValidCache(renderer))
        SetCacheLocalAABB(*cache, renderer.GetStoredBounds());
}

// Drops the cache at once, so no later lookup finds outdated bone paths; the stale bit asks for a
// new one at the next rebuild.
void SkinnedMeshRendererManager::MarkStale(SkinnedMeshRenderer& renderer)
{
    const int32_t index = renderer.GetManagerIndex();
    if (index == -1)
        return;
    m_Stale.Set(index, true);
    RemoveCache(index);
}

void SkinnedMeshRendererManager::RebuildStale()
{
    if (m_Stale.GetSetCount() == 0)
        return;
    for (int32_t index = 0; index < m_Pool.GetCapacity(); ++index)
        if (m_Stale.IsSet(index))
            Rebuild(index);
}

void SkinnedMeshRendererManager::Rebuild(int32_t index)
{
    SkinnedMeshRenderer* renderer = GetRenderer(index);
    if (renderer == nullptr || !m_Stale.IsSet(index))
        return;
    RemoveCache(index);
    Transform* anchor = nullptr;
    // When no cache can be built the stale bit stays set: the renderer takes the main-thread path
    // and is tried again at the next rebuild.
    if (SkinnedHierarchyCache* cache = BuildSkinnedHierarchyCache(*renderer, anchor))
        Insert(index, cache, *anchor);
}

void SkinnedMeshRendererManager::SetRendererInterest(int32_t index, bool interested) const
{
    // The renderer's node as it is now: a storage change may have moved it
    // since the cache was built.
    SkinnedMeshRenderer* renderer = GetRenderer(index);
    GameObject* gameObject = renderer != nullptr ? renderer->GetGameObject() : nullptr;
    Transform* transform = gameObject != nullptr ? gameObject->FindTransform() : nullptr;
    if (transform != nullptr && transform->GetHierarchyInternal() != nullptr)
        TransformHierarchyChangeDispatch::SetHierarchyInterest(*transform->GetHierarchyInternal(), transform->GetTransformAccess().index, m_RendererSystem, interested);
}

// The anchor is looked up by ID because it may have been destroyed since the cache was built; then
// there is no interest left to change.
void SkinnedMeshRendererManager::SetAnchorInterest(int32_t anchorID, bool interested) const
{
    GameObject* anchor = static_cast<GameObject*>(InstanceIDToObject(anchorID));
    Transform* transform = anchor != nullptr ? anchor->FindTransform() : nullptr;
    if (transform != nullptr && transform->GetHierarchyInternal() != nullptr)
        TransformHierarchyChangeDispatch::SetHierarchyInterest(*transform->GetHierarchyInternal(), transform->GetTransformAccess().index, m_AnchorSystem, interested);
}

void SkinnedMeshRendererManager::Insert(int32_t index, SkinnedHierarchyCache* cache, Transform& anchor)
{
    // Job threads read the cache through the array.
    std::atomic_thread_fence(std::memory_order_release);
    static_cast<SkinnedHierarchyCache**>(m_Caches)[index] = cache;
    std::atomic_thread_fence(std::memory_order_release);
    const uint32_t bucket = GetBucket(cache->anchorID);
    bool anchorKnown = false;
    // Looks for another cache with this anchor before the new one is linked, otherwise it would
    // find itself. The interest is shared by all caches of an anchor, so only the first has to
    // switch it on.
    for (int32_t other = m_Buckets[bucket]; other != -1; other = static_cast<int32_t*>(m_Chain)[other])
        anchorKnown |= GetCache(other)->anchorID == cache->anchorID;
    if (!anchorKnown && anchor.GetHierarchyInternal() != nullptr)
        TransformHierarchyChangeDispatch::SetHierarchyInterest(*anchor.GetHierarchyInternal(), anchor.GetTransformAccess().index, m_AnchorSystem, true);
    SetRendererInterest(index, true);
    // Pushes at the front: with head 4, inserting 9 sets chain[9] to 4 and the head to 9.
    static_cast<int32_t*>(m_Chain)[index] = m_Buckets[bucket];
    m_Buckets[bucket] = index;
    m_Stale.Set(index, false);
}

// Returns whether another cache still uses the anchor. The pointer to the link treats the head and
// later entries alike: in 9, 4, removing 4 writes -1 into chain[9].
bool SkinnedMeshRendererManager::UnlinkFromBucket(int32_t index, int32_t anchorID)
{
    int32_t* chain = static_cast<int32_t*>(m_Chain);
    int32_t* link = &m_Buckets[GetBucket(anchorID)];
    while (*link != -1 && *link != index)
        link = &chain[*link];
    if (*link == index)
        *link = chain[index];
    chain[index] = -1;
    for (int32_t other = m_Buckets[GetBucket(anchorID)]; other != -1; other = chain[other])
        if (GetCache(other)->anchorID == anchorID)
            return true;
    return false;
}

void SkinnedMeshRendererManager::RemoveCache(int32_t index)
{
    SkinnedHierarchyCache* cache = GetCache(index);
    if (cache == nullptr)
        return;
    // The anchor's interest ends only with its last cache; until then changes must still reach the
    // remaining renderers.
    if (!UnlinkFromBucket(index, cache->anchorID))
        SetAnchorInterest(cache->anchorID, false);
    SetRendererInterest(index, false);
    // Cleared before the cache is freed, so the array does not keep a dangling pointer.
    static_cast<SkinnedHierarchyCache**>(m_Caches)[index] = nullptr;
    FreeSkinnedHierarchyCache(cache);
}

void SkinnedMeshRendererManager::OnRendererTransformsChanged(const TransformAccess* nodes, uint32_t count)
{
    if (s_Manager == nullptr)
        return;
    for (uint32_t i = 0; i < count; ++i)
    {
        Transform* transform = TransformOfNode(nodes[i]);
        GameObject* gameObject = transform != nullptr ? transform->GetGameObject() : nullptr;
        Tarvo::Component* renderer = gameObject != nullptr ? gameObject->FindComponentOfType(SkinnedMeshRenderer::GetStaticTypeRecord()) : nullptr;
        if (renderer != nullptr)
            s_Manager->MarkStale(*static_cast<SkinnedMeshRenderer*>(renderer));
    }
}

// Discards every cache that hangs on a changed anchor. It unlinks during its own walk over the
// bucket instead of calling RemoveCache, which would search the chain again for each one.
void SkinnedMeshRendererManager::OnAnchorsChanged(const TransformAccess* nodes, uint32_t count)
{
    if (s_Manager == nullptr)
        return;
    SkinnedMeshRendererManager& manager = *s_Manager;
    int32_t* chain = static_cast<int32_t*>(manager.m_Chain);
    for (uint32_t i = 0; i < count; ++i)
    {
        Transform* transform = TransformOfNode(nodes[i]);
        GameObject* gameObject = transform != nullptr ? transform->GetGameObject() : nullptr;
        if (gameObject == nullptr)
            continue;
        const int32_t anchorID = gameObject->GetInstanceID();
        int32_t* link = &manager.m_Buckets[GetBucket(anchorID)];
        while (*link != -1)
        {
            const int32_t index = *link;
            SkinnedHierarchyCache* cache = manager.GetCache(index);
            if (cache->anchorID != anchorID)
            {
                link = &chain[index];
                continue;
            }
            *link = chain[index];
            // The link is not advanced after a removal, as it already names the next entry. In 9,
            // 4, 2, where 9 and 2 match, the head becomes 4, the walk steps over 4, and chain[4]
            // becomes -1.
            chain[index] = -1;
            manager.m_Stale.Set(index, true);
            manager.SetRendererInterest(index, false);
            static_cast<SkinnedHierarchyCache**>(manager.m_Caches)[index] = nullptr;
            FreeSkinnedHierarchyCache(cache);
        }
        // No cache uses this anchor any more. Insert switches the interest on again when a rebuilt
        // cache needs it.
        TransformHierarchyChangeDispatch::SetHierarchyInterest(*nodes[i].hierarchy, nodes[i].index, manager.m_AnchorSystem, false);
    }
}

SkinnedMeshRenderer* SkinnedMeshRendererManager::GetRenderer(int32_t index) const
{
    return index >= 0 && index < m_Pool.GetCapacity() ? static_cast<SkinnedMeshRenderer* const*>(m_Renderers)[index] : nullptr;
}

void SkinnedMeshRendererManager::Register(SkinnedMeshRenderer& renderer)
{
    if (renderer.GetManagerIndex() != -1)
        return;
    const int32_t index = m_Pool.Allocate();
    // With no free slot the renderer keeps index -1, and the other registry calls then ignore it.
    if (index == -1)
        return;
    // The pointer, the index and the visible bit have to be in place before Refresh, which reads
    // all three to work out the transform interest.
    static_cast<SkinnedMeshRenderer**>(m_Renderers)[index] = &renderer;
    renderer.SetManagerIndex(index);
    m_Visible.Set(index, renderer.IsVisibleFlagSet());
    Refresh(renderer);
}

void SkinnedMeshRendererManager::Unregister(SkinnedMeshRenderer& renderer)
{
    const int32_t index = renderer.GetManagerIndex();
    if (index == -1)
        return;
    // Has to come before the slot is freed, because removing the cache looks the renderer up by
    // this index.
    RemoveCache(index);
    m_Pool.Free(index);
    renderer.SetManagerIndex(-1);
}

void SkinnedMeshRendererManager::SetVisible(SkinnedMeshRenderer& renderer, bool visible)
{
    const int32_t index = renderer.GetManagerIndex();
    if (index == -1)
        return;
    m_Visible.Set(index, visible);
    UpdateTransformInterest(index);
}

void SkinnedMeshRendererManager::Refresh(SkinnedMeshRenderer& renderer)
{
    const int32_t index = renderer.GetManagerIndex();
    if (index == -1)
        return;
    MarkStale(renderer);
    m_UpdateWhenOffscreen.Set(index, renderer.GetUpdateWhenOffscreen());
    UpdateTransformInterest(index);
}

void SkinnedMeshRendererManager::UpdateTransformInterest(int32_t index)
{
    const SkinnedMeshRenderer& renderer = *GetRenderer(index);
    // Any one of the three reasons is enough. The renderer is dereferenced untested, so the index
    // must belong to a registered one.
    m_TransformInterest.Set(index, renderer.HasRootBone() || m_Visible.IsSet(index) || m_UpdateWhenOffscreen.IsSet(index));
}

void SkinnedMeshRendererManager::CollectRenderersToSkin(dynamic_array<SkinnedMeshRenderer*>& out) const
{
    out.clear();
    for (int32_t index = 0; index < m_Pool.GetCapacity(); ++index)
        if (m_Visible.IsSet(index) || m_UpdateWhenOffscreen.IsSet(index))
            out.push_back(GetRenderer(index));
}

SkinnedMeshRendererManager* GetSkinnedMeshRendererManager()
{
    return s_Manager;
}

void CreateSkinnedMeshRendererManager()
{
    if (s_Manager == nullptr)
        s_Manager = NewWithLabel<SkinnedMeshRendererManager>(kMemDefault);
}

void DestroySkinnedMeshRendererManager()
{
    DeleteWithLabel(s_Manager, kMemDefault);
    s_Manager = nullptr;
}

void RegisterSkinnedMeshRendererUpdates()
{
    // The four functions belong together: both create functions return the same block layout,
    // which the update fills and the finish function frees.
    if (RendererUpdateTable* table = GetRendererUpdateTable())
        table->RegisterRendererType(kRendererTypeSkinnedMesh, &UpdateChangedSkinnedRenderers, &CreateSkinnedUpdateData, &CreateSingleSkinnedUpdateData, &FinishSkinnedUpdateData);
}
