// The trail renderer's life: the ring of timed points, ageing and
// autodestruction, the stored form, the transform-change system that feeds
// it, its bounds job and the class's registrations.
#include "Runtime/Rendering/Lines/TrailRenderer.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Memory/TempAllocation.h"
#include "Runtime/Rendering/Lines/LineBounds.h"
#include "Runtime/Rendering/Lines/LineParameters.h"
#include "Runtime/Rendering/Lines/LineWidthBinding.h"
#include "Runtime/Rendering/Renderers/RenderNodeQueue.h"
#include "Runtime/Rendering/Renderers/RendererUpdateTable.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Transform/TransformChangeDispatch.h"
#include "Runtime/Objects/Transform/TransformHierarchy.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Player/DelayedCalls/DelayedCallManager.h"
#include "Runtime/Player/Time/TimeManager.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/MathSerialization.h"

namespace
{
// The bit position of the trails in the transform change masks, or -1 while no system is
// registered. It has to be checked as valid before it is used in a shift.
int32_t s_TrailTransformSystem = -1;

// Fewer live points than this are copied through the stack when the ring grows.
constexpr int32_t kTrailStackGrowPoints = 125;

float CurrentTrailTime()
{
    const TimeManager* time = GetTimeManager();
    return time != nullptr ? float(time->GetCurTime()) : 0.0f;
}

// The slot after one of a ring of capacity slots. A comparison, not a
// remainder: the division cost more than the rest of an append.
int32_t NextTrailSlot(int32_t slot, int32_t capacity)
{
    return slot + 1 >= capacity ? 0 : slot + 1;
}

// A full ring grows by one slot: the live points, oldest first, move to
// the front of the larger ring (the caller files the new point in the slot
// after them). False, the ring as it was, when the memory for the larger
// ring or the copy could not be had. Kept out of line: the append that
// never grows then saves and restores no registers for it.
[[gnu::noinline]] bool GrowFullTrailRing(dynamic_array<TrailRenderer::TrailPoint>& ring, int32_t oldest, int32_t live)
{
    // Taken before the push, because the live points wrap around at the old size.
    const size_t capacity = ring.size();
    ring.push_back(TrailRenderer::TrailPoint{});
    if (ring.size() == capacity)
        return false;
    ALLOC_TEMP(ordered, TrailRenderer::TrailPoint, live < kTrailStackGrowPoints ? live : 0);
    dynamic_array<TrailRenderer::TrailPoint> heap(kMemTempAlloc);
    TrailRenderer::TrailPoint* copies = ordered;
    if (live >= kTrailStackGrowPoints)
    {
        heap.resize_uninitialized(size_t(live));
        if (heap.size() != size_t(live))
        {
            ring.pop_back();
            return false;
        }
        copies = heap.data();
    }
    // All points are copied out before any is written back, since source and target slots overlap.
    // With capacity 4 and oldest 2, slots 2, 3, 0, 1 move to 0, 1, 2, 3 and slot 4 is left for the
    // new point.
    for (int32_t k = 0; k < live; ++k)
        copies[k] = ring[(size_t(oldest) + size_t(k)) % capacity];
    for (int32_t k = 0; k < live; ++k)
        ring[size_t(k)] = copies[k];
    return true;
}

// The five colours of the oldest trail data, "m_Color[0]" .. "m_Color[4]".
struct DeprecatedTrailColors
{
    ColorRGBA32 colors[5];

    static const char* GetTypeString() { return "DeprecatedColors"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        static const char* const kNames[5] = { "m_Color[0]", "m_Color[1]", "m_Color[2]", "m_Color[3]", "m_Color[4]" };
        for (int i = 0; i < 5; ++i)
            transfer.Transfer(colors[i], kNames[i]);
    }
};

// Whether the field just transferred was in the data: only the safe reader
// can miss one.
template<class TransferFunction>
bool TrailFieldWasRead(const TransferFunction& transfer)
{
    // Other transfers have no such query; for them a field counts as read whenever the transfer
    // reads at all.
    if constexpr (requires { transfer.DidReadLastProperty(); })
        return transfer.DidReadLastProperty();
    else
        return TransferFunction::kIsReading;
}
}

// Null when the copy cannot be allocated. The indices into the ring live in the renderer, not
// here, so they fit the copy as well.
TrailRenderer::TrailPoints* TrailRenderer::TrailPoints::Clone() const
{
    TrailPoints* copy = NewWithLabel<TrailPoints>(m_Label, m_Label);
    if (copy != nullptr)
        copy->m_Points = m_Points;
    return copy;
}

// The ring starts with no slots, so the first point goes through the growth path. The age limit
// and minimum distance stay 0 until Reset or stored data sets them.
TrailRenderer::TrailRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Renderer(kRendererTypeTrail, label, mode)
    , m_Time(0.0f)
    , m_Parameters(NewWithLabel<LineParameters>(label, label))
    , m_MinVertexDistance(0.0f)
    , m_Autodestruct(false)
    , m_Points(NewWithLabel<TrailPoints>(label, label))
    , m_NewestIndex(0)
    , m_OldestIndex(0)
    , m_LiveCount(0)
    , m_PointBounds()
    , m_BoundsDirty(true)
    , m_HasHadPoints(false)
    , m_Geometry{ DynamicVBOChunkHandle(), 0, 0 }
{
    m_Data.SetFlagField(kRendererLightProbeUsageShift, kRendererLightProbeUsageMask, 0);
    m_Data.SetFlagField(kRendererReflectionProbeUsageShift, kRendererReflectionProbeUsageMask, 0);
}

TrailRenderer::~TrailRenderer()
{
    // Releases instead of deleting: a job with its own reference can go on reading after the
    // renderer is gone.
    m_Parameters->Release();
    m_Points->Release();
}

const TypeRecord* TrailRenderer::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* TrailRenderer::GetStaticTypeRecord()
{
    return &TypeRecords::TrailRenderer;
}

int32_t TrailRenderer::GetTransformSystem()
{
    return s_TrailTransformSystem;
}

// For writes; reads go through GetParameters. A record that a job also holds is replaced by a
// copy, so references fetched earlier may point at the old one.
LineParameters& TrailRenderer::GetWritableParameters()
{
    MakeThreadSharedPrivate(m_Parameters);
    return *m_Parameters;
}

void TrailRenderer::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Renderer::AwakeAfterLoad(mode);
    // A trail instantiated or made from code starts with a point at its current place; other load
    // modes add none here.
    if ((mode & kInstantiateOrCreateFromCodeAwakeFromLoad) != 0)
        if (Transform* transform = GetGameObject() != nullptr ? GetGameObject()->FindTransform() : nullptr)
            AddPoint(transform->GetPosition());
}

void TrailRenderer::CheckConsistency()
{
    Renderer::CheckConsistency();
    GetWritableParameters().Clamp();
}

void TrailRenderer::Reset()
{
    Renderer::Reset();
    m_Time = 5.0f;
    m_MinVertexDistance = 0.1f;
    GetWritableParameters().ResetToDefaults();
    // Jobs may still read the old ring: a fresh one replaces it.
    TrailPoints* empty = NewWithLabel<TrailPoints>(GetMemoryLabel(), GetMemoryLabel());
    if (empty != nullptr)
    {
        m_Points->Release();
        m_Points = empty;
    }
    else
        m_Points->Get().clear_dealloc();
    // The indices and count describe the ring, so they go back to 0 together with it, and the box
    // drops the old points.
    m_NewestIndex = 0;
    m_OldestIndex = 0;
    m_LiveCount = 0;
    m_PointBounds = MinMaxAABB();
}

// Appends the point unless it lies within the minimum distance of the newest live one. The test
// comes before the ring is made private, so a rejected point costs no copy.
void TrailRenderer::AddPoint(const Vector3f& position)
{
    if (m_LiveCount > 0)
    {
        const Vector3f delta = position - m_Points->Get()[size_t(m_NewestIndex)].position;
        // Squared lengths spare a square root. At a minimum of 0.1, a step of 0.05 gives 0.0025
        // against 0.01 and is dropped. Equality drops too, so even at a minimum of 0 an unmoved
        // point is not added.
        if (Dot(delta, delta) <= m_MinVertexDistance * m_MinVertexDistance)
            return;
    }
    MakeThreadSharedPrivate(m_Points);
    dynamic_array<TrailPoint>& ring = m_Points->Get();
    // The ring is full when the live count equals its size, which includes the empty ring at 0.
    // Otherwise the slot after the newest is free, and once all points have expired the oldest
    // index stands on that very slot, so the new point becomes the oldest too.
    if (m_LiveCount != int32_t(ring.size()))
        m_NewestIndex = NextTrailSlot(m_NewestIndex, int32_t(ring.size()));
    else
    {
        // Without the memory to grow, the point is dropped: the ring has
        // no slot for it.
        if (!GrowFullTrailRing(ring, m_OldestIndex, m_LiveCount))
            return;
        // Growth moved the live points to the front, so with 4 live the new one goes to slot 4 of
        // 5.
        m_OldestIndex = 0;
        m_NewestIndex = m_LiveCount;
    }
    ++m_LiveCount;
    ring[size_t(m_NewestIndex)] = TrailPoint{ position, CurrentTrailTime() };
}

// Retires old points by moving the oldest index; the ring is read and not written, so it needs no
// private copy. Points are filed in time order, so the walk stops at the first one still young
// enough. With m_Time 5, a point stamped 10 lives through 15 and goes after that.
void TrailRenderer::RemoveExpired(bool fromTransformChange)
{
    const float now = CurrentTrailTime();
    const dynamic_array<TrailPoint>& ring = m_Points->Get();
    // The walk keeps its indices in locals: the flag stores between its
    // steps would otherwise make the members load again every point.
    const int32_t capacity = int32_t(ring.size());
    int32_t oldest = m_OldestIndex, live = m_LiveCount;
    while (live > 0 && now > ring[size_t(oldest)].time + m_Time)
    {
        oldest = NextTrailSlot(oldest, capacity);
        --live;
    }
    if (live != m_LiveCount)
        m_BoundsDirty = true;
    m_OldestIndex = oldest;
    m_LiveCount = live;
    if (live > 0)
    {
        // Remembered for autodestruction: a trail that has not yet had a live point must not be
        // destroyed for being empty.
        m_HasHadPoints = true;
        return;
    }
    // Calls made from a transform change do not destroy, so the game object outlives the component
    // walk in OnTransformsMoved.
    if (!fromTransformChange && m_Autodestruct && m_HasHadPoints && IsGameWorldRunning())
        DestroyObjectDelayed(GetGameObject(), -100.0f);
}

// After an expiry the box may have to shrink, so it is rebuilt from all live points. Otherwise it
// can only have grown, and adding the newest point is enough; that needs a call after each added
// point, as OnTransformsMoved makes.
void TrailRenderer::UpdatePointBox()
{
    if (m_BoundsDirty)
    {
        m_PointBounds = MinMaxAABB();
        for (int32_t k = 0; k < m_LiveCount; ++k)
            m_PointBounds.Encapsulate(GetLivePoint(k).position);
        m_BoundsDirty = false;
    }
    else if (m_LiveCount > 0)
        m_PointBounds.Encapsulate(m_Points->Get()[size_t(m_NewestIndex)].position);
}

template<class TransferFunction>
void TrailRenderer::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    Renderer::Transfer(transfer);
    transfer.Transfer(m_Time, "m_Time");
    // Reading writes into the record, so it is split from any job's reference first; writing
    // leaves it shared.
    if constexpr (TransferFunction::kIsReading)
        MakeThreadSharedPrivate(m_Parameters);
    transfer.Transfer(*m_Parameters, "m_Parameters");
    transfer.Transfer(m_MinVertexDistance, "m_MinVertexDistance");
    transfer.Transfer(m_Autodestruct, "m_Autodestruct");
    if constexpr (TransferFunction::kIsReading)
    {
        if (!m_Autodestruct)
            m_HasHadPoints = false;
        // Version 1 kept widths and colours as fields of the renderer itself; they are turned into
        // the curve and gradient of the parameters.
        if (transfer.IsVersionSmallerOrEqual(1))
        {
            float startWidth = 1.0f;
            float endWidth = 1.0f;
            transfer.Transfer(startWidth, "m_StartWidth");
            transfer.Transfer(endWidth, "m_EndWidth");
            const float widest = startWidth > endWidth ? startWidth : endWidth;
            // The multiplier is the larger width but at least 1, so the divisions below cannot be
            // by zero. Widths 3 and 1.5 give multiplier 3 with keys 1 and 0.5; widths 0.5 and 0.2
            // give multiplier 1 and stay as they are.
            m_Parameters->widthMultiplier = widest > 1.0f ? widest : 1.0f;
            SetTwoKeyWidthCurve(m_Parameters->widthCurve, startWidth / m_Parameters->widthMultiplier, endWidth / m_Parameters->widthMultiplier);
            DeprecatedTrailColors colors;
            transfer.Transfer(colors, "m_Colors");
            // Data without the colours leaves the gradient alone; otherwise an array that was not
            // read would be converted.
            if (TrailFieldWasRead(transfer))
            {
                Gradient::ColorKey colorKeys[5];
                Gradient::AlphaKey alphaKeys[5];
                for (int i = 0; i < 5; ++i)
                {
                    const ColorRGBA32& c = colors.colors[i];
                    const float time = float(i) * 0.25f;
                    colorKeys[i] = Gradient::ColorKey{ ColorRGBAf(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f), time };
                    alphaKeys[i] = Gradient::AlphaKey{ c.a / 255.0f, time };
                }
                m_Parameters->colorGradient.SetColorKeys(colorKeys, 5);
                m_Parameters->colorGradient.SetAlphaKeys(alphaKeys, 5);
            }
        }
    }
}

IMPLEMENT_OBJECT_SERIALIZE(TrailRenderer)

void TrailRenderer::SetTransformInterest(bool interested)
{
    // Does nothing without a dispatch, transform or hierarchy. Interest is kept per transform, so
    // the index is looked up anew on each call.
    TransformChangeDispatch* dispatch = GetTransformChangeDispatch();
    Transform* transform = GetDrawTransform();
    TransformHierarchy* hierarchy = transform != nullptr ? transform->GetHierarchyInternal() : nullptr;
    if (dispatch != nullptr && hierarchy != nullptr)
        dispatch->SetSystemInterested(*hierarchy, transform->GetTransformAccess().index, s_TrailTransformSystem, interested);
}

void TrailRenderer::OnAddedToScene()
{
    SetTransformInterest(true);
}

void TrailRenderer::OnRemovedFromScene()
{
    SetTransformInterest(false);
}

// Feeds each moved transform's world position to the trails on its game object. Both bounds paths
// end up here: the batch path through the change dispatch, the single path by a direct call.
void TrailRenderer::OnTransformsMoved(void*, uint32_t, const TransformAccess* nodes, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        const TransformHierarchy& hierarchy = *nodes[i].hierarchy;
        Transform* transform = hierarchy.m_Transforms[nodes[i].index];
        GameObject* gameObject = transform != nullptr ? transform->GetGameObject() : nullptr;
        if (gameObject == nullptr)
            continue;
        const Vector3f position = TransformMath::GetWorldPosition(hierarchy, nodes[i].index);
        for (int32_t c = 0; c < gameObject->GetComponentCount(); ++c)
        {
            Tarvo::Component* component = gameObject->GetComponentAt(c);
            if (component == nullptr || component->GetTypeRecord() != GetStaticTypeRecord())
                continue;
            TrailRenderer& trail = *static_cast<TrailRenderer*>(component);
            // The order matters: the expiry check sees the new point, and the box update needs
            // both the newest index and the dirty flag that the expiry may set.
            trail.AddPoint(position);
            trail.RemoveExpired(true);
            trail.UpdatePointBox();
        }
    }
}

void TrailRenderer::UpdateBounds(RendererUpdateJobData* data, uint32_t, const TransformAccess* transforms, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        const TransformHierarchy& hierarchy = *transforms[i].hierarchy;
        Tarvo::Component* component = FindUpdatedComponent(transforms[i], GetStaticTypeRecord());
        if (component == nullptr)
            continue;
        TrailRenderer& trail = *static_cast<TrailRenderer*>(component);
        Matrix4x4f matrix;
        TransformMath::CalculateLocalToWorldMatrix(hierarchy, transforms[i].index, matrix);
        const Vector3f position = matrix.GetPosition();
        // An empty point box leaves the position alone.
        MinMaxAABB box = trail.m_PointBounds;
        // The point box is copied first, so the current position widens these bounds without
        // staying in the trail's own box. This covers a last step that was too short to become a
        // point.
        box.Encapsulate(position);
        AABB bounds = box.ToAABB();
        // Half the multiplier on each side: a multiplier of 3 grows each extent by 1.5.
        const float grow = trail.m_Parameters->widthMultiplier * 0.5f;
        bounds.m_Extent += Vector3f(grow, grow, grow);
        const int32_t type = int32_t(TransformHierarchy::ComputeGlobalTransformType(hierarchy, transforms[i].index));
        StoreLineRendererBounds(trail, *data, bounds, true, matrix, type);
    }
}

RendererUpdateJobData* TrailRenderer::CreateBatchBoundsData(RendererScene& scene, MemoryLabel label)
{
    // New points first, so the bounds cover them. A trail bit no queued
    // hierarchy holds would be collected behind a job fence to find nothing
    // and change no queue entry, so that collection is skipped.
    TransformChangeDispatch* dispatch = GetTransformChangeDispatch();
    if (dispatch != nullptr && TransformChangeDispatch::IsValidSystem(s_TrailTransformSystem)
        && (dispatch->GetSystemsWithQueuedChanges() & (1u << s_TrailTransformSystem)) != 0)
        dispatch->GetAndClearChangedTransforms(s_TrailTransformSystem, &OnTransformsMoved, nullptr, nullptr);
    return CreateLineBoundsJobData(scene, label);
}

RendererUpdateJobData* TrailRenderer::CreateSingleBoundsData(RendererScene& scene, BaseRenderer& renderer, MemoryLabel label)
{
    Transform* transform = static_cast<TrailRenderer&>(renderer).GetDrawTransform();
    TransformHierarchy* hierarchy = transform != nullptr ? transform->GetHierarchyInternal() : nullptr;
    if (hierarchy != nullptr && TransformChangeDispatch::IsValidSystem(s_TrailTransformSystem))
    {
        const TransformAccess access = transform->GetTransformAccess();
        // The bit is read and not cleared, so the batch path can deliver the same move again;
        // AddPoint then drops it, being at distance 0 from the newest live point.
        if ((hierarchy->m_ChangedSystems[access.index] & (1u << s_TrailTransformSystem)) != 0)
            OnTransformsMoved(nullptr, 0, &access, 1);
    }
    return CreateLineBoundsJobData(scene, label);
}

void RegisterTrailRendererClass()
{
    SetClassFactory(TypeRecords::TrailRenderer, &ObjectFactoryOf<TrailRenderer>, sizeof(TrailRenderer));
    SetClassHooks(TypeRecords::TrailRenderer, &TrailRenderer::InitializeClass, nullptr, &TrailRenderer::CleanupClass);
}

// Without a change dispatch the trail system stays at -1, and the bounds paths then skip the
// collection of moves.
void TrailRenderer::InitializeClass()
{
    if (TransformChangeDispatch* dispatch = GetTransformChangeDispatch())
        s_TrailTransformSystem = dispatch->RegisterSystem(kChangeKindPosition);
    RegisterRenderNodePrepareCallbacks(kRendererTypeTrail, &PrepareRenderNodesMainThread, &PrepareRenderNodesJob, nullptr, nullptr);
    if (RendererUpdateTable* table = GetRendererUpdateTable())
        table->RegisterRendererType(kRendererTypeTrail, &UpdateBounds, &CreateBatchBoundsData, &CreateSingleBoundsData, &FinishLineBoundsJobData);
    GetGlobalCallbacks().rendererKindCulling[kRendererTypeTrail].Register(&ScheduleGeometryJobs);
    RegisterTrailRendererWidthBinding();
}

void TrailRenderer::CleanupClass()
{
    // Undoes the culling callback and the binding, and puts the system back to its unregistered
    // value.
    GetGlobalCallbacks().rendererKindCulling[kRendererTypeTrail].Unregister(&ScheduleGeometryJobs);
    CleanupTrailRendererWidthBinding();
    s_TrailTransformSystem = -1;
}
