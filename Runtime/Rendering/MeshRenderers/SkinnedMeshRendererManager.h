#pragma once
// The registry of the skinned mesh renderers in the render scene: a dense
// index each, the bits that choose who is skinned every frame (visible,
// updating off screen) and who needs its transform record every transform
// update (those two, or a root bone), each renderer's hierarchy cache with
// the buckets that find caches by anchor, and renderer type 2's entry in
// the renderer update table. Main thread, except that the update table's
// jobs only read the registry and caches and append to the job data's
// main-thread list.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Containers/IndexPool.h"
#include "Runtime/Objects/Transform/TransformAccess.h"

class SkinnedMeshRenderer;
class Transform;
struct SkinnedHierarchyCache;

class SkinnedMeshRendererManager
{
public:
    SkinnedMeshRendererManager();
    ~SkinnedMeshRendererManager();
    SkinnedMeshRendererManager(const SkinnedMeshRendererManager&) = delete;
    SkinnedMeshRendererManager& operator=(const SkinnedMeshRendererManager&) = delete;

    // Takes an index (the most recently freed first) and sets its bits from
    // the renderer; the renderer keeps the index.
    void Register(SkinnedMeshRenderer& renderer);
    // Frees the renderer's index; the renderer's index becomes -1.
    void Unregister(SkinnedMeshRenderer& renderer);
    // The next three ignore a renderer that is not registered.
    void SetVisible(SkinnedMeshRenderer& renderer, bool visible);
    // The update-when-offscreen and transform-interest bits from the
    // renderer; its cache is rebuilt.
    void Refresh(SkinnedMeshRenderer& renderer);
    // The renderer's cache is dropped and rebuilt before its next use.
    void MarkStale(SkinnedMeshRenderer& renderer);
    bool IsCacheValid(int32_t index) const { return index != -1 && !m_Stale.IsSet(index); }
    // The renderer's valid cache, or null.
    SkinnedHierarchyCache* GetValidCache(const SkinnedMeshRenderer& renderer) const;
    // Copies the renderer's m_AABB into its valid cache.
    void StoreLocalAABB(SkinnedMeshRenderer& renderer);
    // Builds the caches of every stale renderer that can have one.
    void RebuildStale();
    void Rebuild(int32_t index);
    int32_t GetStaleCount() const { return m_Stale.GetSetCount(); }

    int32_t GetCapacity() const { return m_Pool.GetCapacity(); }
    int32_t GetCount() const { return m_Pool.GetCount(); }
    SkinnedMeshRenderer* GetRenderer(int32_t index) const;
    bool IsVisible(int32_t index) const { return m_Visible.IsSet(index); }
    bool UpdatesWhenOffscreen(int32_t index) const { return m_UpdateWhenOffscreen.IsSet(index); }
    bool HasTransformInterest(int32_t index) const { return m_TransformInterest.IsSet(index); }
    int32_t GetTransformInterestCount() const { return m_TransformInterest.GetSetCount(); }

    // The registered renderers that are visible or update off screen, in
    // index order.
    void CollectRenderersToSkin(dynamic_array<SkinnedMeshRenderer*>& out) const;

    // The change system whose interest marks anchor transforms.
    int32_t GetAnchorSystem() const { return m_AnchorSystem; }

    enum { kBucketCount = 1024 };
    static uint32_t GetBucket(int32_t anchorID);

private:
    void UpdateTransformInterest(int32_t index);
    SkinnedHierarchyCache* GetCache(int32_t index) const;
    void Insert(int32_t index, SkinnedHierarchyCache* cache, Transform& anchor);
    void RemoveCache(int32_t index);
    // Unlinks the index from its bucket; whether another cache of the
    // bucket keeps the anchor.
    bool UnlinkFromBucket(int32_t index, int32_t anchorID);
    void SetRendererInterest(int32_t index, bool interested) const;
    void SetAnchorInterest(int32_t anchorID, bool interested) const;
    static void OnRendererTransformsChanged(const TransformAccess* nodes, uint32_t count);
    static void OnAnchorsChanged(const TransformAccess* nodes, uint32_t count);

    IndexPool m_Pool;
    IndexPoolCountedBitArray m_Stale;
    IndexPoolCountedBitArray m_Visible;
    IndexPoolCountedBitArray m_UpdateWhenOffscreen;
    IndexPoolCountedBitArray m_TransformInterest;
    void* m_Renderers;
    void* m_Caches;
    void* m_Chain;
    int32_t m_Buckets[kBucketCount];
    // Transform hierarchy change systems: the renderers' own transforms
    // (storage changes) and the anchors (every kind); -1 without.
    int32_t m_RendererSystem;
    int32_t m_AnchorSystem;
};

// Made at the class start-up of SkinnedMeshRenderer, freed at its clean-up;
// null outside.
SkinnedMeshRendererManager* GetSkinnedMeshRendererManager();
void CreateSkinnedMeshRendererManager();
void DestroySkinnedMeshRendererManager();

// Renderer type 2's update-table functions: the jobs list the renderers of
// changed transforms, the main thread then recomputes their transform
// records together with those of every renderer with transform interest
// (their bones may have moved without their own transform).
void RegisterSkinnedMeshRendererUpdates();
