/*
 * Connects renderer types to the transform change dispatch and decides which cached renderer data
 * gets recomputed. One table sits behind a file-level pointer, and UpdateAllRenderers drives it:
 * per-frame callbacks first, then UpdateAll, which creates job data, runs the jobs over queued
 * transforms and finishes the data. UpdateRendererNow takes the same create, job and finish path
 * for a single renderer. Both rely on the per-node interested and changed bits of the transform
 * hierarchy, which the interest functions and MarkRendererMoved set up. A type has to be
 * registered before its jobs can run.
 */
#include "Runtime/Rendering/Renderers/RendererUpdateTable.h"
#include "Runtime/Objects/Modules/LightModule.h"
#include <new>
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Rendering/Renderers/BaseRenderer.h"
#include "Runtime/Rendering/Renderers/RendererScene.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Transform/TransformChangeDispatch.h"
#include "Runtime/Objects/Transform/TransformHierarchy.h"

namespace
{
RendererUpdateTable* s_RendererUpdateTable = nullptr;

// Every kind of change: position, rotation, scale and the systems' own.
const uint32_t kRendererSystemKinds = 15;

// Carries a type's entry and its job data together through the dispatch's single user pointer.
struct RendererUpdateBatch
{
    const RendererTypeUpdateEntry* entry;
    RendererUpdateJobData* data;
};

// Adapts the dispatch's callback to a type's own job. The user pointer must be a
// RendererUpdateBatch, since the cast is unchecked.
void RunRendererUpdateBatch(void* userData, uint32_t jobIndex, const TransformAccess* nodes, uint32_t count)
{
    const RendererUpdateBatch& batch = *static_cast<const RendererUpdateBatch*>(userData);
    batch.entry->job(batch.data, jobIndex, nodes, count);
}

// Valid types are 0 to 9. The parameter is unsigned, so a negative value converted to it becomes
// huge and is rejected too.
bool IsRendererTypeInTable(uint32_t type)
{
    return type < RendererUpdateTable::kEntryCount;
}
}

RendererUpdateTable* GetRendererUpdateTable() { return s_RendererUpdateTable; }

void CreateRendererUpdateTable()
{
    if (s_RendererUpdateTable != nullptr)
        return;
    // Raw labelled memory plus placement new, which is why destruction calls the destructor by
    // hand and frees with the same label.
    void* memory = MallocWithLabel(sizeof(RendererUpdateTable), alignof(RendererUpdateTable), kMemRenderer, kAllocateOptionNone, __FILE__, __LINE__);
    s_RendererUpdateTable = new (memory) RendererUpdateTable();
}

void DestroyRendererUpdateTable()
{
    if (s_RendererUpdateTable == nullptr)
        return;
    s_RendererUpdateTable->~RendererUpdateTable();
    FreeWithLabel(s_RendererUpdateTable, kMemRenderer);
    // Clearing the pointer lets a later create build a fresh table and makes a second destroy a
    // no-op.
    s_RendererUpdateTable = nullptr;
}

RendererUpdateTable::RendererUpdateTable()
    : m_RendererInterestMask(0), m_LastProcessedMotionVectorFrame(0), m_MotionVectorFrame(0)
{
    // The initialiser is positional and must follow the field order of the entry. System -1 with
    // null functions marks a type as unregistered.
    for (RendererTypeUpdateEntry& entry : m_Entries)
        entry = RendererTypeUpdateEntry{ nullptr, -1, nullptr, nullptr, nullptr, nullptr, 0 };
}

void RendererUpdateTable::RegisterRendererType(uint32_t type, RendererUpdateJobFunction job, RendererCreateBatchJobData createBatch,
    RendererCreateSingleJobData createSingle, RendererFinishJobData finish)
{
    if (!IsRendererTypeInTable(type))
        return;
    RendererTypeUpdateEntry& entry = m_Entries[type];
    entry.job = job;
    entry.createBatch = createBatch;
    entry.createSingle = createSingle;
    entry.finish = finish;
    // Looks for a registered type with the same functions. The single-renderer creator is not
    // compared, because it plays no part in the batch update.
    for (uint32_t other = 0; other < kEntryCount; ++other)
    {
        const RendererTypeUpdateEntry& existing = m_Entries[other];
        if (other != type && existing.system != -1 && existing.job == job && existing.createBatch == createBatch && existing.finish == finish)
        {
            entry.system = existing.system;
            // Leaving ownership with the other entry keeps UpdateAll from running the shared
            // system twice. No system was added, so the interest mask needs no refresh.
            entry.ownsSystem = 0;
            return;
        }
    }
    TransformChangeDispatch* dispatch = GetTransformChangeDispatch();
    entry.system = dispatch != nullptr ? dispatch->RegisterSystem(kRendererSystemKinds) : -1;
    entry.ownsSystem = entry.system != -1 ? 1 : 0;
    // Reread after a registration so that the new system's bit is in the mask MarkRendererMoved
    // uses.
    if (dispatch != nullptr)
        m_RendererInterestMask = dispatch->GetSystemsInterestedInKinds(kChangeKindOther);
}

// Independent of RegisterRendererType, which leaves the callback field alone, so the two may be
// called in either order.
void RendererUpdateTable::SetPerFrameCallback(uint32_t type, RendererPerFrameCallback callback)
{
    if (IsRendererTypeInTable(type))
        m_Entries[type].perFrameCallback = callback;
}

void RendererUpdateTable::RunPerFrameCallbacks(RendererScene& scene)
{
    for (const RendererTypeUpdateEntry& entry : m_Entries)
    {
        // Ownership is not checked here, so types that share a system still get their own
        // callbacks.
        if (entry.perFrameCallback != nullptr)
            entry.perFrameCallback(scene, m_MotionVectorFrame);
    }
}

void RendererUpdateTable::UpdateAll(RendererScene& scene)
{
    // Starts as all nulls, so a type skipped in the first loop is skipped in the later ones as
    // well.
    RendererUpdateJobData* data[kEntryCount] = {};
    // All types' data first, then their jobs, then the finishing, so that
    // the jobs of different types are issued before any is finished.
    for (uint32_t type = 0; type < kEntryCount; ++type)
    {
        if (m_Entries[type].ownsSystem == 0)
            continue;
        data[type] = m_Entries[type].createBatch(scene, kMemTempJobAlloc);
        if (data[type] != nullptr)
            data[type]->frame = m_MotionVectorFrame;
    }
    if (TransformChangeDispatch* dispatch = GetTransformChangeDispatch())
    {
        // A system no queued hierarchy holds a bit of would walk the whole
        // queue behind its own job fence to find nothing; its collection is
        // skipped. The dispatch keeps the queued systems as it goes, so the
        // question costs no walk of its own.
        const uint32_t queuedSystems = dispatch->GetSystemsWithQueuedChanges();
        for (uint32_t type = 0; type < kEntryCount; ++type)
        {
            // For system 3 the tested bit is 8; with queued systems 6 (bits 1 and 2) the result is
            // 0 and the type is skipped.
            if (m_Entries[type].ownsSystem == 0 || data[type] == nullptr || (queuedSystems & (1u << m_Entries[type].system)) == 0)
                continue;
            // The batch is a local, so the pointer passed on is valid only within this iteration.
            RendererUpdateBatch batch = { &m_Entries[type], data[type] };
            dispatch->GetAndClearChangedTransforms(m_Entries[type].system, &RunRendererUpdateBatch, &batch, nullptr);
        }
    }
    for (uint32_t type = 0; type < kEntryCount; ++type)
    {
        // Also reached by types whose collection was skipped: their data was created all the same
        // and still has to go through finish.
        if (m_Entries[type].ownsSystem != 0 && data[type] != nullptr)
            m_Entries[type].finish(data[type], kMemTempJobAlloc);
    }
    // Runs once per motion-vector frame. With last 4 and current 5 it stores for frame 4 and moves
    // last to 5, so another update in frame 5 skips it.
    if (m_LastProcessedMotionVectorFrame < m_MotionVectorFrame)
    {
        scene.StorePreviousFrameData(m_LastProcessedMotionVectorFrame);
        m_LastProcessedMotionVectorFrame = m_MotionVectorFrame;
    }
}

void RendererUpdateTable::UpdateRendererNow(BaseRenderer& renderer, Transform& transform, int32_t sceneHandle, RendererScene& scene)
{
    const uint32_t type = renderer.GetRendererType();
    if (!IsRendererTypeInTable(type))
        return;
    const RendererTypeUpdateEntry& entry = m_Entries[type];
    TransformHierarchy* hierarchy = transform.GetHierarchyInternal();
    if (hierarchy == nullptr)
        return;
    const TransformAccess access = transform.GetTransformAccess();
    // An interested node with a clear changed bit is already up to date. A node without interest
    // has no change tracking to trust, so it is recomputed on every call.
    if (entry.system != -1 && TransformChangeDispatch::IsSystemInterested(*hierarchy, access.index, entry.system)
        && (hierarchy->m_ChangedSystems[access.index] & (1u << entry.system)) == 0)
        return;
    // Unregistered types stop here as well, before their null job and finish could be called.
    if (entry.createSingle == nullptr)
        return;
    RendererUpdateJobData* data = entry.createSingle(scene, renderer, kMemTempAlloc);
    if (data == nullptr)
        return;
    data->frame = m_MotionVectorFrame;
    // Pointing the bounds at the scratch makes BoundsSlot return it for any handle, so no scene
    // node is written.
    if (sceneHandle == -1)
        data->sceneBounds = &data->scratch;
    entry.job(data, 0, &access, 1);
    entry.finish(data, kMemTempAlloc);
}

void RendererUpdateTable::MarkRendererMoved(Transform& transform)
{
    TransformHierarchy* hierarchy = transform.GetHierarchyInternal();
    TransformChangeDispatch* dispatch = GetTransformChangeDispatch();
    if (hierarchy == nullptr || dispatch == nullptr)
        return;
    const int32_t node = transform.GetTransformAccess().index;
    // Limits the mark to systems that are in the renderer mask and that this node is interested
    // in.
    const uint32_t bits = m_RendererInterestMask & hierarchy->m_InterestedSystems[node];
    hierarchy->m_ChangedSystems[node] |= bits;
    // The hierarchy-wide bits have to cover the node's bits, so both are set before the hierarchy
    // is queued.
    hierarchy->m_PendingSystems |= bits;
    dispatch->QueueHierarchy(*hierarchy);
}

void RendererUpdateTable::EnableRendererInterest(uint32_t type, Transform& transform)
{
    TransformHierarchy* hierarchy = transform.GetHierarchyInternal();
    TransformChangeDispatch* dispatch = GetTransformChangeDispatch();
    if (!IsRendererTypeInTable(type) || m_Entries[type].system == -1 || hierarchy == nullptr || dispatch == nullptr)
        return;
    // Interest comes first because MarkRendererMoved filters by it; in the other order the new
    // system's changed bit would be dropped. The mark makes the next update compute the renderer
    // even if it never moves.
    dispatch->SetSystemInterested(*hierarchy, transform.GetTransformAccess().index, m_Entries[type].system, true);
    MarkRendererMoved(transform);
}

// Afterwards UpdateRendererNow can no longer skip this renderer on a clear changed bit.
void RendererUpdateTable::DisableRendererInterest(uint32_t type, Transform& transform)
{
    TransformHierarchy* hierarchy = transform.GetHierarchyInternal();
    TransformChangeDispatch* dispatch = GetTransformChangeDispatch();
    if (!IsRendererTypeInTable(type) || m_Entries[type].system == -1 || hierarchy == nullptr || dispatch == nullptr)
        return;
    dispatch->SetSystemInterested(*hierarchy, transform.GetTransformAccess().index, m_Entries[type].system, false);
}

void UpdateAllRenderers()
{
    RendererUpdateTable* table = GetRendererUpdateTable();
    if (table == nullptr)
        return;
    RendererScene& scene = GetRendererScene();
    // Callbacks run before the batch so that they precede the creation of any job data.
    table->RunPerFrameCallbacks(scene);
    table->UpdateAll(scene);
    // The proxy volumes size themselves from the renderers just updated.
    if (ILightModule* lights = GetLightModule())
        lights->UpdateProxyVolumes();
}

Tarvo::Component* FindUpdatedComponent(const TransformAccess& access, const TypeRecord* type)
{
    // The access holds a hierarchy and a node index; the hierarchy's transform array maps that
    // index back to the object.
    Transform* transform = access.hierarchy->m_Transforms[access.index];
    GameObject* gameObject = transform != nullptr ? transform->GetGameObject() : nullptr;
    return gameObject != nullptr ? gameObject->FindComponentOfType(type) : nullptr;
}
