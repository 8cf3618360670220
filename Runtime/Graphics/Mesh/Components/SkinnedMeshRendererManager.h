#pragma once
// The registry of the skinned mesh renderers in the render scene: a dense
// index each, the bits that choose who is skinned every frame (visible,
// updating off screen) and who needs its transform record every transform
// update (those two, or a root bone), and renderer type 2's entry in the
// renderer update table. Main thread, except that the update table's jobs
// only read the registry and append to the job data's main-thread list.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Containers/IndexPool.h"

class SkinnedMeshRenderer;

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
    // The update-when-offscreen and transform-interest bits from the renderer.
    void Refresh(SkinnedMeshRenderer& renderer);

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

private:
    void UpdateTransformInterest(int32_t index);

    IndexPool m_Pool;
    IndexPoolCountedBitArray m_Visible;
    IndexPoolCountedBitArray m_UpdateWhenOffscreen;
    IndexPoolCountedBitArray m_TransformInterest;
    void* m_Renderers;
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
