/*
 * Keeps the renderers of the scene in three parallel arrays of nodes, bounds and visibility, where
 * a renderer's handle is its index in all three. Static nodes fill the first m_StaticCount slots,
 * in the order the occlusion data gives them, and dynamic nodes follow. Culling output marks nodes
 * as seen, and BeginFrame ages those marks; both tell renderers when their visibility changes.
 * While the scene is locked for such callbacks, adds and removals are queued, and
 * ApplyPendingChanges carries them out after unlocking.
 */
#include "Runtime/Rendering/Renderers/RendererScene.h"
#include <algorithm>
#include "Runtime/Rendering/Culling/CullingParameters.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Rendering/Renderers/Renderer.h"
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"

namespace
{
RendererScene* s_RendererScene = nullptr;
IRendererSceneOcclusion* s_RendererSceneOcclusion = nullptr;

// The renderer of a scene node, which only renderer components join.
Renderer& SceneNodeRenderer(const RendererSceneEntry& entry)
{
    return *static_cast<Renderer*>(entry.renderer);
}
}

IRendererSceneOcclusion* GetRendererSceneOcclusion() { return s_RendererSceneOcclusion; }
void SetRendererSceneOcclusion(IRendererSceneOcclusion* occlusion) { s_RendererSceneOcclusion = occlusion; }

// Creates the scene on first use, so it never returns null. GetRendererScenePtr is the way to ask
// without creating one.
RendererScene& GetRendererScene()
{
    if (s_RendererScene == nullptr)
    {
        void* memory = MallocWithLabel(sizeof(RendererScene), alignof(RendererScene), kMemRenderer, kAllocateOptionNone, __FILE__, __LINE__);
        s_RendererScene = new (memory) RendererScene();
    }
    return *s_RendererScene;
}

RendererScene* GetRendererScenePtr() { return s_RendererScene; }

// The scene was built by placement new in labelled memory, so it needs an explicit destructor call
// and a free with the same label, not delete. A later GetRendererScene would create a new scene.
void DestroyRendererScene()
{
    if (s_RendererScene == nullptr)
        return;
    s_RendererScene->~RendererScene();
    FreeWithLabel(s_RendererScene, kMemRenderer);
    s_RendererScene = nullptr;
}

RendererScene::RendererScene()
    : m_Nodes(kMemDynamicArray), m_Bounds(kMemDynamicArray), m_Visibility(kMemDynamicArray),
      m_PendingAdds(kMemDynamicArray), m_PendingRemovals(kMemDynamicArray),
      m_OcclusionQueryData(nullptr), m_OcclusionData(nullptr), m_StaticCount(0), m_LockCount(0), m_RebuildStatic(false)
{
    // Passes this as user data, which OnCullingPass casts back. The destructor must unregister the
    // same pair, or the callback would reach a dead scene.
    GetGlobalCallbacks().cullingPass.Register(nullptr, &RendererScene::OnCullingPass, this);
}

RendererScene::~RendererScene()
{
    GetGlobalCallbacks().cullingPass.Unregister(&RendererScene::OnCullingPass, this);
    m_Intermediate.Clear(0);
    ResetStatic();
}

// Space is reserved in all three arrays before anything is pushed, so a failed reservation leaves
// them equally long and handles still match.
bool RendererScene::AppendNode(BaseRenderer* renderer, int32_t layer, const AABB& bounds)
{
    const size_t count = m_Nodes.size() + 1;
    if (!m_Nodes.reserve(count) || !m_Bounds.reserve(count) || !m_Visibility.reserve(count))
        return false;
    m_Nodes.push_back(RendererSceneEntry{ renderer, layer, -1, 0, 0, 0, 0 });
    m_Bounds.push_back(bounds);
    m_Visibility.push_back(0);
    return true;
}

// Returns the new handle, or -1 if memory ran out or the scene is locked. In the locked case the
// renderer is queued, and ApplyPendingChanges calls its AddToScene later. Bounds start as zero.
int32_t RendererScene::AddRenderer(Renderer& renderer)
{
    if (!IsLocked())
    {
        if (!AppendNode(&renderer, renderer.GetLayer(), AABB::zero))
            return -1;
        return GetNodeCount() - 1;
    }
    // An entry already queued for this renderer is reused, so repeated adds under one lock do not
    // add it twice.
    PendingAdd* pending = nullptr;
    for (PendingAdd& entry : m_PendingAdds)
    {
        if (entry.renderer == &renderer)
            pending = &entry;
    }
    if (pending == nullptr)
    {
        m_PendingAdds.push_back(PendingAdd{ &renderer, true });
        pending = &m_PendingAdds.back();
    }
    *pending = PendingAdd{ &renderer, true };
    // Re-enabled while its old node waits for removal: added after the
    // removals are applied.
    for (int32_t handle : m_PendingRemovals)
    {
        // The add flag picks the phase in ApplyPendingChanges: true is added before the removals,
        // false after them.
        if (m_Nodes[static_cast<size_t>(handle)].renderer == &renderer)
            pending->add = false;
    }
    return -1;
}

// When locked, the node stays in its slot and is only flagged and queued, so loops running over
// the arrays keep valid indices. The renderer is returned in both cases; an invalid handle logs an
// error and gives null.
BaseRenderer* RendererScene::RemoveRenderer(int32_t handle)
{
    if (handle < 0 || handle >= GetNodeCount())
    {
        ErrorString("Invalid SceneHandle");
        return nullptr;
    }
    RendererSceneEntry& node = m_Nodes[static_cast<size_t>(handle)];
    BaseRenderer* removed = node.renderer;
    if (IsLocked())
    {
        for (PendingAdd& entry : m_PendingAdds)
        {
            if (entry.renderer != nullptr && entry.renderer->GetSceneHandle() == handle)
            {
                entry.renderer = nullptr;
                break;
            }
        }
        node.bits |= kSceneEntryRemoved;
        // A handle queued twice would be removed twice, and the second removal would hit the node
        // swapped into that slot.
        if (std::find(m_PendingRemovals.begin(), m_PendingRemovals.end(), handle) == m_PendingRemovals.end())
            m_PendingRemovals.push_back(handle);
        return removed;
    }
    RemoveUnlocked(handle);
    return removed;
}

// A dynamic slot is filled with the last node so that the arrays stay dense. With five dynamic
// nodes, removing handle 1 moves node 4 into slot 1, tells its renderer that its handle is now 1,
// and pops the end. An empty last node is not copied, just dropped.
void RendererScene::RemoveUnlocked(int32_t handle)
{
    const size_t index = static_cast<size_t>(handle);
    if (handle < m_StaticCount)
    {
        // Static slots keep their index: occlusion results name them.
        m_Visibility[index] = 0;
        m_Nodes[index].renderer = nullptr;
        return;
    }
    const size_t last = m_Nodes.size() - 1;
    if (index != last && m_Nodes[last].renderer != nullptr)
    {
        m_Nodes[index] = m_Nodes[last];
        m_Bounds[index] = m_Bounds[last];
        m_Visibility[index] = m_Visibility[last];
        SceneNodeRenderer(m_Nodes[index]).SetSceneHandle(handle);
    }
    m_Nodes.pop_back();
    m_Bounds.pop_back();
    m_Visibility.pop_back();
}

// Entries are blanked rather than erased; ApplyPendingChanges skips null renderers.
void RendererScene::CancelPendingAdd(Renderer& renderer)
{
    for (PendingAdd& entry : m_PendingAdds)
    {
        if (entry.renderer == &renderer)
            entry.renderer = nullptr;
    }
}

// Plain adds come first: they append at the end, so the queued removal handles stay correct.
// Removals follow, and last come renderers whose old node had to go first. Does nothing while
// locked.
void RendererScene::ApplyPendingChanges()
{
    if (IsLocked())
        return;
    for (size_t i = 0; i < m_PendingAdds.size(); ++i)
    {
        if (m_PendingAdds[i].add && m_PendingAdds[i].renderer != nullptr)
            m_PendingAdds[i].renderer->AddToScene();
    }
    // Take seven dynamic nodes and removals 2 and 6. Handle 6 is popped first, then node 5 moves
    // into slot 2. In rising order, node 6 would move into slot 2 and survive, since handle 6
    // would then be out of range.
    std::sort(m_PendingRemovals.begin(), m_PendingRemovals.end());
    // Highest handle first: the swap with the last node never moves a node
    // that is still to be removed.
    for (size_t i = m_PendingRemovals.size(); i-- > 0;)
    {
        const int32_t handle = m_PendingRemovals[i];
        if (handle < GetNodeCount())
            RemoveUnlocked(handle);
    }
    m_PendingRemovals.clear_dealloc();
    for (size_t i = 0; i < m_PendingAdds.size(); ++i)
    {
        if (!m_PendingAdds[i].add && m_PendingAdds[i].renderer != nullptr)
            m_PendingAdds[i].renderer->AddToScene();
    }
    m_PendingAdds.clear_dealloc();
}

void RendererScene::OnCullingPass(const void* scene, SceneCullingParameters*, CullingOutput* output)
{
    if (output != nullptr)
        static_cast<RendererScene*>(const_cast<void*>(scene))->OnCullingOutput(*output);
}

// Sets the seen bit of each listed node of the part that starts at handle
// first and holds partCount nodes.
void RendererScene::MarkSeen(const CullingIndexList& list, int32_t first, int32_t partCount)
{
    if (list.indices == nullptr)
        return;
    for (int32_t i = 0; i < list.count; ++i)
    {
        // List indices count from the start of their part: with ten static nodes, dynamic index 3
        // marks node 13. Indices outside the part are skipped.
        if (list.indices[i] >= 0 && list.indices[i] < partCount)
            m_Visibility[static_cast<size_t>(list.indices[i] + first)] |= kSeenThisFrame;
    }
}

void RendererScene::OnCullingOutput(const CullingOutput& output)
{
    MarkSeen(output.visible[kScenePartStatic], 0, m_StaticCount);
    MarkSeen(output.visible[kScenePartDynamic], m_StaticCount, GetDynamicCount());
    // RendererBecameVisible may add or remove renderers; under the lock those changes are queued
    // and m_Nodes keeps its layout during the loop.
    Lock(true);
    for (size_t i = 0; i < m_Nodes.size(); ++i)
    {
        // A node waiting for its removal may name a renderer already gone.
        if (m_Visibility[i] != kSeenThisFrame || m_Nodes[i].renderer == nullptr || m_Nodes[i].IsRemoved())
            continue;
        m_Nodes[i].renderer->RendererBecameVisible();
        // The test above wants exactly the seen-this-frame bit, so a node also seen last frame
        // gets no call. Setting this bit makes the test fail for further culling passes in the
        // same frame, which keeps it to one call.
        m_Visibility[i] |= kBecameVisibleSent;
    }
    Lock(false);
}

// Runs before the new frame's culling. A node holding only the seen-last-frame bit was visible the
// frame before but not in the one just ended, so its renderer is told it became invisible.
void RendererScene::BeginFrame()
{
    Lock(true);
    for (size_t i = 0; i < m_Nodes.size(); ++i)
    {
        if (m_Visibility[i] == kSeenLastFrame && m_Nodes[i].renderer != nullptr && !m_Nodes[i].IsRemoved())
            m_Nodes[i].renderer->RendererBecameInvisible();
    }
    // Moves seen-this-frame into seen-last-frame and drops all other bits, including the sent
    // mark. A node seen in frame 1 only is marked last-frame at the start of frame 2, and is
    // reported invisible and cleared at the start of frame 3.
    for (uint8_t& visibility : m_Visibility)
        visibility = static_cast<uint8_t>((visibility & kSeenThisFrame) << 1);
    Lock(false);
    // Must follow the unlock, as it returns at once on a locked scene.
    ApplyPendingChanges();
}

// Only renderers whose last move was in the given frame store their data; the others are left as
// they are.
void RendererScene::StorePreviousFrameData(int32_t frame)
{
    for (const RendererSceneEntry& node : m_Nodes)
    {
        if (node.renderer != nullptr && !node.IsRemoved() && node.renderer->GetLastMovedFrame() == frame)
            node.renderer->StorePreviousFrameData();
    }
}

// The parts point straight into the scene's arrays and copy nothing, so they hold only until nodes
// are added, removed or reordered. The camera intermediate and terrain parts are left empty here.
void RendererScene::GetSceneParts(RendererScenePart (&parts)[kScenePartCount]) const
{
    parts[kScenePartStatic] = RendererScenePart{ m_Bounds.data(), m_Nodes.data(), m_StaticCount };
    parts[kScenePartDynamic] = RendererScenePart{ m_Bounds.data() + m_StaticCount, m_Nodes.data() + m_StaticCount, GetDynamicCount() };
    parts[kScenePartSceneIntermediate] = RendererScenePart{ m_Intermediate.GetBounds(), m_Intermediate.GetSceneNodes(), static_cast<int32_t>(m_Intermediate.GetCount()) };
    parts[kScenePartCameraIntermediate] = RendererScenePart{ nullptr, nullptr, 0 };
    parts[kScenePartTerrain] = RendererScenePart{ nullptr, nullptr, 0 };
}

// Queued changes are applied on every call, even when no rebuild is due, so that a rebuild works
// on the current nodes.
void RendererScene::RebuildStaticIfNeeded()
{
    ApplyPendingChanges();
    if (!m_RebuildStatic)
        return;
    m_RebuildStatic = false;
    RebuildStatic();
}

void RendererScene::ResetStatic()
{
    m_OcclusionData = nullptr;
    if (m_OcclusionQueryData != nullptr && s_RendererSceneOcclusion != nullptr)
        s_RendererSceneOcclusion->DestroyQueryData(m_OcclusionQueryData);
    m_OcclusionQueryData = nullptr;
    // Must be zero before the loop below: RemoveUnlocked only blanks a static slot, so the array
    // would not shrink and the loop would stay on the same handle forever.
    m_StaticCount = 0;
    for (RendererSceneEntry& node : m_Nodes)
        node.staticIndex = -1;
    // The same handle again after each removal: the swap may have moved
    // another empty node into it.
    for (int32_t handle = 0; handle < GetNodeCount();)
    {
        if (m_Nodes[static_cast<size_t>(handle)].renderer == nullptr)
            RemoveUnlocked(handle);
        else
            ++handle;
    }
}

// Swaps all three arrays together and gives each moved renderer its new handle. Empty placeholder
// nodes have no renderer to tell.
void RendererScene::SwapNodes(int32_t a, int32_t b)
{
    const size_t i = static_cast<size_t>(a);
    const size_t j = static_cast<size_t>(b);
    std::swap(m_Nodes[i], m_Nodes[j]);
    std::swap(m_Bounds[i], m_Bounds[j]);
    std::swap(m_Visibility[i], m_Visibility[j]);
    if (m_Nodes[i].renderer != nullptr)
        SceneNodeRenderer(m_Nodes[i]).SetSceneHandle(a);
    if (m_Nodes[j].renderer != nullptr)
        SceneNodeRenderer(m_Nodes[j]).SetSceneHandle(b);
}

// Starts by making every node dynamic; without occlusion data it stays that way. Otherwise nodes
// are tagged with their occlusion object index and then sorted into the slots of that number.
void RendererScene::RebuildStatic()
{
    ResetStatic();
    IRendererSceneOcclusion* occlusion = s_RendererSceneOcclusion;
    const void* data = occlusion != nullptr ? occlusion->GetOcclusionData() : nullptr;
    if (data == nullptr)
        return;
    m_OcclusionData = data;
    dynamic_array<int32_t> table(kMemTempAlloc);
    occlusion->FillStaticRendererTable(data, table);
    const int32_t objectCount = occlusion->GetObjectCount(data);
    for (int32_t i = 0; i < objectCount; ++i)
    {
        const int32_t index = occlusion->GetRendererIndex(data, i);
        if (index < 0 || static_cast<size_t>(index) >= table.size())
            continue;
        Object* object = FindObjectInMemory(table[static_cast<size_t>(index)]);
        Renderer* renderer = dynamic_cast<Renderer*>(object);
        const int32_t handle = renderer != nullptr ? renderer->GetSceneHandle() : -1;
        // The handle is trusted only if the node there really names this renderer. An object whose
        // renderer is not in the scene gets an empty placeholder node, which keeps the slot for
        // its index.
        if (handle >= 0 && handle < GetNodeCount() && m_Nodes[static_cast<size_t>(handle)].renderer == renderer)
            m_Nodes[static_cast<size_t>(handle)].staticIndex = i;
        else if (AppendNode(nullptr, 0, AABB::zero))
            m_Nodes.back().staticIndex = i;
    }
    // Each node with static index s moves to slot s.
    for (int32_t k = 0; k < GetNodeCount(); ++k)
    {
        for (;;)
        {
            // Each swap puts one node in its final slot, so the inner loop ends. With static
            // indices 2, 0, 1, slot 0 swaps with 2 to give 1, 0, 2, then with 1 to give 0, 1, 2. A
            // dynamic node has -1 and stays until a static node needs its slot.
            const int32_t target = m_Nodes[static_cast<size_t>(k)].staticIndex;
            if (target < 0 || target == k || target >= GetNodeCount())
                break;
            SwapNodes(k, target);
        }
    }
    m_StaticCount = std::min(objectCount, GetNodeCount());
    m_OcclusionQueryData = occlusion->CreateQueryData(data);
}
