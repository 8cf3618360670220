// The skinned renderer registry and renderer type 2's transform updates.
#include "Runtime/Graphics/Mesh/Components/SkinnedMeshRendererManager.h"
#include <atomic>
#include <new>
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Graphics/Mesh/Components/SkinnedMeshRenderer.h"
#include "Runtime/Graphics/Renderer/RendererScene.h"
#include "Runtime/Graphics/Renderer/RendererUpdateTable.h"

namespace
{
SkinnedMeshRendererManager* s_Manager = nullptr;
const SkinnedMeshRenderer* const kNoRenderer = nullptr;

// The renderers the jobs found, for the main thread; room for every
// registered renderer (each transform is dispatched once).
struct SkinnedUpdateJobData : RendererUpdateJobData
{
    SkinnedUpdateJobData(const RendererUpdateJobData& base, int32_t capacity, SkinnedMeshRenderer** list)
        : RendererUpdateJobData(base), capacity(capacity), list(list) {}

    int32_t capacity;
    // Can end up above capacity, as slots are claimed before the limit is checked; readers must
    // clamp it.
    std::atomic<int32_t> count{ 0 };
    SkinnedMeshRenderer** list;
};

RendererUpdateJobData* CreateSkinnedUpdateData(RendererScene& scene, MemoryLabel label)
{
    const int32_t capacity = s_Manager != nullptr ? s_Manager->GetCount() + 1 : 1;
    // Rounds the struct's size up to pointer alignment, so the list can follow it in the same
    // block: a size of 60 with alignment 8 would give (60 + 7) & ~7 = 64.
    const size_t listOffset = (sizeof(SkinnedUpdateJobData) + alignof(SkinnedMeshRenderer*) - 1) & ~(alignof(SkinnedMeshRenderer*) - 1);
    // One allocation holds both the struct and the list, so one free releases both. It may fail,
    // and the caller then gets null.
    void* block = MallocWithLabel(listOffset + sizeof(SkinnedMeshRenderer*) * size_t(capacity), alignof(SkinnedUpdateJobData), label, kAllocateOptionMayFail);
    if (block == nullptr)
        return nullptr;
    SkinnedMeshRenderer** list = reinterpret_cast<SkinnedMeshRenderer**>(static_cast<uint8_t*>(block) + listOffset);
    return new (block) SkinnedUpdateJobData(RendererUpdateJobData{ scene.GetBounds(), -1, AABB::zero }, capacity, list);
}

RendererUpdateJobData* CreateSingleSkinnedUpdateData(RendererScene& scene, BaseRenderer&, MemoryLabel label)
{
    return CreateSkinnedUpdateData(scene, label);
}

void ListChangedSkinnedRenderers(RendererUpdateJobData* base, uint32_t, const TransformAccess* transforms, uint32_t count)
{
    SkinnedUpdateJobData& data = *static_cast<SkinnedUpdateJobData*>(base);
    for (uint32_t i = 0; i < count; ++i)
    {
        Tarvo::Component* component = FindUpdatedComponent(transforms[i], SkinnedMeshRenderer::GetStaticTypeRecord());
        // An index of -1 means the renderer is not registered, so the finishing step would have no
        // entry to mark for it.
        if (component == nullptr || static_cast<SkinnedMeshRenderer*>(component)->GetManagerIndex() == -1)
            continue;
        // The atomic add gives each job a slot of its own, so jobs can write the list without a
        // lock. Entries past the capacity are dropped.
        const int32_t slot = data.count.fetch_add(1, std::memory_order_relaxed);
        if (slot < data.capacity)
            data.list[slot] = static_cast<SkinnedMeshRenderer*>(component);
    }
}

void UpdateSkinnedRendererRecord(SkinnedUpdateJobData& data, SkinnedMeshRenderer& renderer)
{
    // Copied now, because UpdateTransformInfo overwrites the record.
    const Matrix4x4f saved = renderer.GetTransformInfoRaw().worldMatrix;
    renderer.UpdateTransformInfo();
    RendererTransformInfo& info = renderer.GetWritableTransformInfo();
    // The previous matrix is set only on the first update of a frame; a second one in that frame
    // would otherwise replace it with the current frame's. A renderer that has never moved (-1)
    // gets its new matrix as the previous one, which shows no motion.
    if (data.frame != renderer.GetLastMovedFrame())
    {
        info.previousWorldMatrix = renderer.GetLastMovedFrame() == -1 ? info.worldMatrix : saved;
        renderer.SetLastMovedFrame(data.frame);
    }
    data.BoundsSlot(renderer.GetSceneHandle()) = info.worldBounds;
}

void FinishSkinnedUpdateData(RendererUpdateJobData* base, MemoryLabel label)
{
    SkinnedUpdateJobData& data = *static_cast<SkinnedUpdateJobData*>(base);
    const int32_t listed = std::min(data.count.load(std::memory_order_acquire), data.capacity);
    // One byte per pool index, so a renderer listed twice is updated once and the pass over
    // transform interest below skips it. With no manager it stays empty, and the size check then
    // skips every listed renderer.
    dynamic_array<uint8_t> done(kMemTempAlloc);
    if (s_Manager != nullptr)
        done.resize_initialized(size_t(s_Manager->GetCapacity()), 0);
    for (int32_t i = 0; i < listed; ++i)
    {
        SkinnedMeshRenderer& renderer = *data.list[i];
        const int32_t index = renderer.GetManagerIndex();
        if (index < 0 || size_t(index) >= done.size() || done[size_t(index)] != 0)
            continue;
        done[size_t(index)] = 1;
        UpdateSkinnedRendererRecord(data, renderer);
    }
    // A single renderer's update lists it alone.
    if (s_Manager != nullptr && data.capacity > 1)
        for (int32_t index = 0; index < s_Manager->GetCapacity(); ++index)
            if (done[size_t(index)] == 0 && s_Manager->HasTransformInterest(index))
                UpdateSkinnedRendererRecord(data, *s_Manager->GetRenderer(index));
    // Placement new made the struct, so its destructor is called by hand before the block, which
    // also holds the list, is freed.
    data.~SkinnedUpdateJobData();
    FreeWithLabel(&data, label);
}
}

SkinnedMeshRendererManager::SkinnedMeshRendererManager()
    : m_Visible(m_Pool, false)
    , m_UpdateWhenOffscreen(m_Pool, false)
    , m_TransformInterest(m_Pool, false)
    , m_Renderers(nullptr)
{
    // The pool gets the address of the m_Renderers pointer, which is still null here; the array it
    // later points to is indexed by pool index.
    m_Pool.RegisterDataArray(sizeof(SkinnedMeshRenderer*), &m_Renderers, &kNoRenderer, &kNoRenderer);
}

SkinnedMeshRendererManager::~SkinnedMeshRendererManager()
{
    m_Pool.UnregisterDataArray(&m_Renderers);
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
    if (index == -1)
        return;
    // The slot and the index must both be set before Refresh, which returns early on an index of
    // -1 and looks the renderer up through the slot. Visibility goes in first too, as the
    // transform interest depends on it.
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
    m_Pool.Free(index);
    // An index of -1 turns later SetVisible, Refresh and Unregister calls into no-ops.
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

// Has to run again after the update-when-offscreen flag or the root bone changes, because both
// feed values kept here.
void SkinnedMeshRendererManager::Refresh(SkinnedMeshRenderer& renderer)
{
    const int32_t index = renderer.GetManagerIndex();
    if (index == -1)
        return;
    m_UpdateWhenOffscreen.Set(index, renderer.GetUpdateWhenOffscreen());
    UpdateTransformInterest(index);
}

void SkinnedMeshRendererManager::UpdateTransformInterest(int32_t index)
{
    // Needs a registered index, as the pointer is not checked.
    const SkinnedMeshRenderer& renderer = *GetRenderer(index);
    m_TransformInterest.Set(index, renderer.HasRootBone() || m_Visible.IsSet(index) || m_UpdateWhenOffscreen.IsSet(index));
}

void SkinnedMeshRendererManager::CollectRenderersToSkin(dynamic_array<SkinnedMeshRenderer*>& out) const
{
    // A root bone alone does not qualify a renderer here, though it does give transform interest.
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
    // Cleared so that the null checks on s_Manager hold after destruction and a later create call
    // can make a new one.
    s_Manager = nullptr;
}

void RegisterSkinnedMeshRendererUpdates()
{
    if (RendererUpdateTable* table = GetRendererUpdateTable())
        table->RegisterRendererType(kRendererTypeSkinnedMesh, &ListChangedSkinnedRenderers, &CreateSkinnedUpdateData, &CreateSingleSkinnedUpdateData, &FinishSkinnedUpdateData);
}
