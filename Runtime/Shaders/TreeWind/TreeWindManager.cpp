/*
 * Gathers the wind of the zones once per step and hands it to the registered wind objects. Update
 * sums the directional zones into a global wind, adds the spherical zones in reach for each local
 * wind, and passes the result to ApplyWind, which changes direction and strength only for objects
 * whose pending flag is set. FillWindProperties separately turns a wind object into shader inputs.
 * Plain wind objects belong to the caller, while local winds live in the manager's pool.
 */
#include "Runtime/Shaders/TreeWind/TreeWindManager.h"
#include <algorithm>
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Memory/MemoryPool.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Shaders/TreeWind/TerrainShaderNames.h"
#include "Runtime/Shaders/TreeWind/WindZones.h"

namespace
{
using namespace TerrainShaderNames;

// Offsets inside the tree-wind group of names.
enum : int32_t
{
    // These offsets depend on the order of the texts in TerrainShaderNames.cpp; moving a text
    // there redirects the writes here.
    kWindVectorName = kTreeWindFirst,
    kWindGlobalName = kTreeWindFirst + 1,
    kWindBranchAdherencesName = kTreeWindFirst + 6,
    kWindFrondRippleName = kTreeWindFirst + 14,
    kWindEnabledName = kTreeWindFirst + 16
};
// One float plus 15 vectors, and one float plus 3 vectors.
enum : size_t { kFullWindPropertyCount = 16, kReducedWindPropertyCount = 4 };

// A wind no longer than this counts as calm, so ApplyWind does not divide by a length near zero.
const float kMinimumWindLength = 1e-6f;

Transform* ZoneTransform(const WindZone& zone)
{
    return zone.gameObject != nullptr ? zone.gameObject->FindTransform() : nullptr;
}

Vector3f SumDirectionalZones()
{
    Vector3f sum(0.0f, 0.0f, 0.0f);
    for (WindZone& zone : GetWindZones())
    {
        const Transform* transform = ZoneTransform(zone);
        if (zone.mode != WindZone::kDirectional || transform == nullptr)
            continue;
        const Vector3f forward = transform->TransformDirection(Vector3f(0.0f, 0.0f, 1.0f));
        const float length = Magnitude(forward);
        // Dividing by the length makes windMain alone set the strength, however long the
        // transformed axis is. Zones of 2 along z and 1.5 along x sum to (1.5, 0, 2).
        if (length > 0.0f)
            sum = sum + forward * (zone.windMain / length);
    }
    return sum;
}

// The spherical zones whose radius reaches the box, each blowing from its
// position towards the box centre raised by half the vertical half-extent.
Vector3f SumSphericalZones(const AABB& bounds)
{
    Vector3f sum(0.0f, 0.0f, 0.0f);
    const Vector3f low = bounds.GetMin();
    const Vector3f high = bounds.GetMax();
    const Vector3f target = bounds.m_Center + Vector3f(0.0f, bounds.m_Extent.y * 0.5f, 0.0f);
    for (WindZone& zone : GetWindZones())
    {
        const Transform* transform = ZoneTransform(zone);
        if (zone.mode != WindZone::kSpherical || transform == nullptr)
            continue;
        const Vector3f position = transform->GetPosition();
        // Clamping the position to the box yields the box's closest point, or the position itself
        // when the zone is inside. For a box with z from -1 to 1 and a zone at z = -3 straight in
        // front of it, the distance is 2: radius 3 reaches it (4 < 9), while radius 2 does not, as
        // equality is rejected.
        const Vector3f nearest(std::clamp(position.x, low.x, high.x), std::clamp(position.y, low.y, high.y), std::clamp(position.z, low.z, high.z));
        const Vector3f offset = position - nearest;
        if (Dot(offset, offset) >= zone.radius * zone.radius)
            continue;
        const Vector3f toTarget = target - position;
        const float length = Magnitude(toTarget);
        // A zone sitting on the target has no direction to blow in.
        if (length > 0.0f)
            sum = sum + toTarget * (zone.windMain / length);
    }
    return sum;
}

// Removes the first element the predicate accepts, keeping the order.
template<class T, class Predicate>
bool RemoveFirstWindElement(dynamic_array<T>& array, Predicate accepts)
{
    for (size_t i = 0; i < array.size(); ++i)
    {
        if (!accepts(array[i]))
            continue;
        for (size_t j = i + 1; j < array.size(); ++j)
            array[j - 1] = array[j];
        array.pop_back();
        return true;
    }
    return false;
}

// The pending flag is consumed here, so one mark buys one update of direction and strength.
void ApplyWind(TreeWind& wind, bool& updatePending, const Vector3f& windVector, float t)
{
    if (!updatePending)
    {
        wind.time = t;
        return;
    }
    const float length = Magnitude(windVector);
    if (length > kMinimumWindLength)
    {
        wind.direction = windVector / length;
        wind.strength = length;
    }
    else
    {
        // The direction keeps its last value, as a calm wind has none to offer.
        wind.strength = 0.0f;
    }
    wind.time = t;
    updatePending = false;
}
}

void FillWindProperties(const TreeWind* wind, ShaderPropertySheet& sheet, bool fullSet)
{
    sheet.Clear(true);
    sheet.ReserveProperties(fullSet ? kFullWindPropertyCount : kReducedWindPropertyCount);
    const Vector4f zero(0.0f, 0.0f, 0.0f, 0.0f);
    const Vector4f windVector = wind != nullptr ? Vector4f(wind->direction, wind->strength) : zero;
    const Vector4f windGlobal = wind != nullptr ? Vector4f(wind->time, 0.0f, 0.0f, 0.0f) : zero;
    sheet.SetFloat(GetSlotID(kWindEnabledName), wind != nullptr ? 1.0f : 0.0f);
    sheet.SetVector(GetSlotID(kWindVectorName), windVector);
    sheet.SetVector(GetSlotID(kWindGlobalName), windGlobal);
    if (!fullSet)
    {
        sheet.SetVector(GetSlotID(kWindBranchAdherencesName), zero);
        return;
    }
    // Covers offsets 2 to 14, which are 13 vectors including the branch adherences; with the two
    // set above that makes 15. "_ST_WindAnimation" at offset 15 is left out.
    for (int32_t slot = kWindGlobalName + 1; slot <= kWindFrondRippleName; ++slot)
        sheet.SetVector(GetSlotID(slot), zero);
}

// m_GlobalWindTime starts at -1 and m_LastStepTime at 0, so the first Update finds them different
// and sums the zones. The sheets are keyed by slot ids, so the names need their ids before a
// manager is made.
TreeWindManager::TreeWindManager()
    : m_Winds(kMemTerrain)
    , m_LocalWinds(kMemTerrain)
    , m_LocalWindPool(NewWithLabel<MemoryPool>(kMemTerrain, kMemTerrain, 1, "SpeedTreeLocalWind", uint32_t(kLocalWindElementSize),
          uint32_t(kLocalWindBlockSize), 16u))
    , m_FullProperties(kMemTerrain)
    , m_ReducedProperties(kMemTerrain)
    , m_GlobalWind(0.0f, 0.0f, 0.0f)
    , m_GlobalWindTime(-1.0f)
    , m_LastStepTime(0.0f)
{
    static_assert(sizeof(LocalTreeWind) <= kLocalWindElementSize, "a local wind fits an element of its pool");
    FillWindProperties(nullptr, m_FullProperties, true);
    FillWindProperties(nullptr, m_ReducedProperties, false);
}

TreeWindManager::~TreeWindManager()
{
    // Local winds were built by placement new in pool memory, so their destructors are called by
    // hand before the pool goes.
    for (LocalTreeWind* localWind : m_LocalWinds)
        localWind->~LocalTreeWind();
    m_LocalWinds.clear_dealloc();
    m_Winds.clear_dealloc();
    DeleteWithLabel(m_LocalWindPool, kMemTerrain);
}

void TreeWindManager::Update(float t)
{
    // Compares with the time of the previous step, not with t. After a step at 4, three steps at 5
    // sum the zones on the first two and reuse the sum on the third.
    if (m_GlobalWindTime != m_LastStepTime)
    {
        m_GlobalWind = SumDirectionalZones();
        m_GlobalWindTime = m_LastStepTime;
    }
    for (WindEntry& entry : m_Winds)
        ApplyWind(*entry.wind, entry.updatePending, m_GlobalWind, t);
    for (LocalTreeWind* localWind : m_LocalWinds)
        ApplyWind(localWind->wind, localWind->updatePending, m_GlobalWind + SumSphericalZones(localWind->bounds), t);
    m_LastStepTime = t;
}

// Only the pointer is kept, so the object must outlive its entry. A new entry is not pending and
// takes just the time until it is marked.
void TreeWindManager::AddWind(TreeWind* wind)
{
    if (wind != nullptr)
        m_Winds.push_back(WindEntry{ wind, false });
}

void TreeWindManager::RemoveWind(TreeWind* wind)
{
    RemoveFirstWindElement(m_Winds, [wind](const WindEntry& entry) { return entry.wind == wind; });
}

// Marks every entry of the object, since AddWind does not reject a repeated pointer; RemoveWind
// drops only the first one.
void TreeWindManager::MarkForUpdate(TreeWind* wind)
{
    for (WindEntry& entry : m_Winds)
    {
        if (entry.wind == wind)
            entry.updatePending = true;
    }
}

LocalTreeWind* TreeWindManager::CreateLocalWind(const AABB& bounds)
{
    void* memory = m_LocalWindPool->AllocateOne();
    if (memory == nullptr)
        return nullptr;
    LocalTreeWind* localWind = new (memory) LocalTreeWind();
    localWind->bounds = bounds;
    m_LocalWinds.push_back(localWind);
    return localWind;
}

void TreeWindManager::DestroyLocalWind(LocalTreeWind* localWind)
{
    // Removal from the list comes first: a pointer that is not listed, null included, is neither
    // destroyed nor given back to the pool.
    if (!RemoveFirstWindElement(m_LocalWinds, [localWind](const LocalTreeWind* element) { return element == localWind; }))
        return;
    localWind->~LocalTreeWind();
    m_LocalWindPool->Deallocate(localWind);
}
