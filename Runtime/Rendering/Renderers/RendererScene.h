#pragma once
// The renderer scene: the one list of every renderer that can be drawn.
// Each enabled, active renderer owns one node addressed by its scene handle.
// Culling reads the node and bounds arrays; after culling the scene sends
// each renderer its became-visible and became-invisible calls once per
// frame. While cameras iterate the arrays the scene is locked: additions and
// removals asked for meanwhile are queued and applied afterwards. With
// occlusion data, the first nodes are the static renderers in the data's
// order, so that an occlusion result index is a scene handle. Main thread.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Rendering/Renderers/IntermediateRenderers.h"
#include "Runtime/Rendering/Renderers/RendererSceneEntry.h"

class Renderer;
struct CullingIndexList;
struct CullingOutput;
struct SceneCullingParameters;

// One part of the scene as culling and node preparation see it.
struct RendererScenePart
{
    const AABB* bounds;
    const RendererSceneEntry* nodes;
    int32_t count;
};

enum RendererScenePartIndex : int32_t
{
    kScenePartStatic = 0,
    kScenePartDynamic = 1,
    kScenePartSceneIntermediate = 2,
    kScenePartCameraIntermediate = 3,
    kScenePartTerrain = 4,
    kScenePartCount = 5
};

// The seam to occlusion culling: the occlusion data of the loaded scenes
// that decides the static part. Null while no occlusion module exists: the
// static part stays empty.
class IRendererSceneOcclusion
{
public:
    virtual ~IRendererSceneOcclusion() = default;

    // The occlusion data of the loaded scenes; null when there is none.
    virtual const void* GetOcclusionData() = 0;
    // Objects of the data (the static count of the scene).
    virtual int32_t GetObjectCount(const void* data) = 0;
    // The static-renderer table: index to renderer instance id (0 none),
    // filled from every loaded scene that uses the data.
    virtual void FillStaticRendererTable(const void* data, dynamic_array<int32_t>& table) = 0;
    // The static-renderer index of object i.
    virtual int32_t GetRendererIndex(const void* data, int32_t object) = 0;
    virtual void* CreateQueryData(const void* data) = 0;
    virtual void DestroyQueryData(void* queryData) = 0;
};

IRendererSceneOcclusion* GetRendererSceneOcclusion();
void SetRendererSceneOcclusion(IRendererSceneOcclusion* occlusion);

class RendererScene
{
public:
    // Visibility byte bits.
    enum : uint8_t
    {
        kSeenThisFrame = 1u << 0,
        kSeenLastFrame = 1u << 1,
        kBecameVisibleSent = 1u << 2
    };

    RendererScene();
    ~RendererScene();
    RendererScene(const RendererScene&) = delete;
    RendererScene& operator=(const RendererScene&) = delete;

    // The new handle; -1 while locked (queued) or when memory ran out.
    int32_t AddRenderer(Renderer& renderer);
    // The node's renderer; null and "Invalid SceneHandle" for a handle
    // outside the nodes.
    BaseRenderer* RemoveRenderer(int32_t handle);
    // Forgets the renderer's queued addition.
    void CancelPendingAdd(Renderer& renderer);
    void Lock(bool lock) { m_LockCount += lock ? 1 : -1; }
    bool IsLocked() const { return m_LockCount > 0; }
    // Applies the queued additions and removals; only while unlocked.
    void ApplyPendingChanges();

    // After a camera's culling (the scene listens to the culling pass from
    // construction to destruction): marks the visible static and dynamic
    // nodes and sends became-visible to those not seen before this frame.
    void OnCullingOutput(const CullingOutput& output);
    // Frame start: became-invisible to nodes seen only last frame, the
    // visibility moved on, then the pending changes applied.
    void BeginFrame();
    // After rendering: the frame's intermediate renderers destroyed.
    void EndFrame() { m_Intermediate.Clear(0); }
    // A camera starts rendering: pending changes, then the static rebuild
    // when asked for.
    void RebuildStaticIfNeeded();
    void SetRebuildStatic() { m_RebuildStatic = true; }
    // BaseRenderer::StorePreviousFrameData for every renderer last moved in
    // the frame.
    void StorePreviousFrameData(int32_t frame);

    int32_t GetNodeCount() const { return static_cast<int32_t>(m_Nodes.size()); }
    int32_t GetStaticCount() const { return m_StaticCount; }
    int32_t GetDynamicCount() const { return GetNodeCount() - m_StaticCount; }
    RendererSceneEntry* GetNodes() { return m_Nodes.data(); }
    const RendererSceneEntry* GetNodes() const { return m_Nodes.data(); }
    AABB* GetBounds() { return m_Bounds.data(); }
    const uint8_t* GetVisibility() const { return m_Visibility.data(); }
    IntermediateRenderers& GetIntermediateRenderers() { return m_Intermediate; }
    const void* GetOcclusionData() const { return m_OcclusionData; }
    void* GetOcclusionQueryData() const { return m_OcclusionQueryData; }
    // Parts 0 to 2 and 4; part 3 (the camera's own list) is left empty.
    void GetSceneParts(RendererScenePart (&parts)[kScenePartCount]) const;
    size_t GetPendingAddCount() const { return m_PendingAdds.size(); }
    size_t GetPendingRemovalCount() const { return m_PendingRemovals.size(); }

private:
    struct PendingAdd
    {
        Renderer* renderer;
        bool add;
    };

    static void OnCullingPass(const void* scene, SceneCullingParameters* parameters, CullingOutput* output);
    void MarkSeen(const CullingIndexList& list, int32_t first, int32_t partCount);
    void RemoveUnlocked(int32_t handle);
    void ResetStatic();
    void RebuildStatic();
    // Appends an empty node for renderer (null: an empty static slot).
    bool AppendNode(BaseRenderer* renderer, int32_t layer, const AABB& bounds);
    void SwapNodes(int32_t a, int32_t b);

    IntermediateRenderers m_Intermediate;
    dynamic_array<RendererSceneEntry> m_Nodes;
    dynamic_array<AABB> m_Bounds;
    dynamic_array<uint8_t> m_Visibility;
    dynamic_array<PendingAdd> m_PendingAdds;
    dynamic_array<int32_t> m_PendingRemovals;
    void* m_OcclusionQueryData;
    const void* m_OcclusionData;
    int32_t m_StaticCount;
    int32_t m_LockCount;
    bool m_RebuildStatic;
};

// The scene, made under the label Renderer on first use.
RendererScene& GetRendererScene();
// Null before first use and after destruction.
RendererScene* GetRendererScenePtr();
void DestroyRendererScene();
