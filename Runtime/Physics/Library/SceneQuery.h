#pragma once
// Query records, hit buffers and filters of the scene and single-shape
// queries.
#include <cstdint>
#include "Runtime/Physics/Library/PhysicsLibraryTypes.h"

namespace PhysicsLib
{

class RigidActor;
class Shape;

enum HitFlag : uint32_t
{
    kHitPosition = 1,
    kHitNormal = 2,
    kHitDistance = 4,
    kHitUV = 8,
    kHitMeshBothSides = 0x20,
    kHitMinimumTranslation = 0x200,
    kHitDefault = kHitPosition | kHitNormal | kHitDistance
};

enum QueryFlag : uint32_t
{
    kQueryStatic = 1,
    kQueryDynamic = 2,
    kQueryPreFilter = 4,
    kQueryPostFilter = 8,
    kQueryAnyHit = 16,
    kQueryNoBlock = 32
};

enum QueryHitType : uint32_t
{
    kQueryHitNone = 0,
    kQueryHitTouch = 1,
    kQueryHitBlock = 2
};

struct QueryHit
{
    RigidActor* actor = nullptr;
    Shape* shape = nullptr;
    uint32_t faceIndex = 0xFFFFFFFFu;
};

struct LocationHit : QueryHit
{
    uint32_t flags = 0;
    Vector3f position;
    Vector3f normal;
    float distance = 0.0f;
};

struct RaycastHit : LocationHit
{
    float u = 0.0f, v = 0.0f;
};

struct SweepHit : LocationHit
{
};

struct OverlapHit : QueryHit
{
};

struct QueryFilterData
{
    QueryFilterData() = default;
    QueryFilterData(const FilterData& inData, uint32_t inFlags) : data(inData), flags(inFlags) {}
    FilterData data;
    uint32_t flags = kQueryStatic | kQueryDynamic;
};

// Decides per candidate shape (pre-filter, before the exact test) and per
// exact hit (post-filter), each when the query's flags ask for it. A
// pre-filter may change the hit flags of that shape's test.
class QueryFilterCallback
{
public:
    virtual ~QueryFilterCallback() {}
    virtual QueryHitType preFilter(const FilterData& queryData, const Shape* shape, const RigidActor* actor, uint32_t& hitFlags) = 0;
    virtual QueryHitType postFilter(const FilterData& queryData, const QueryHit& hit) = 0;
};

// Receives a query's hits: the closest blocking hit and the touching hits
// nearer than it. When the touch buffer is full it is handed to
// processTouches (false stops the query) and reused; touches left at the
// end stay in the buffer, and finalizeQuery runs last.
template<class Hit>
struct HitCallback
{
    HitCallback(Hit* touchBuffer, uint32_t touchCapacity) : touches(touchBuffer), maxNbTouches(touchCapacity) {}
    virtual ~HitCallback() {}
    virtual bool processTouches(const Hit* buffer, uint32_t count) = 0;
    virtual void finalizeQuery() {}
    bool hasAnyHits() const { return hasBlock || nbTouches > 0; }

    Hit block;
    bool hasBlock = false;
    Hit* touches;
    uint32_t maxNbTouches;
    uint32_t nbTouches = 0;
};

// A callback whose buffer ends the query when full.
template<class Hit>
struct HitBuffer : HitCallback<Hit>
{
    HitBuffer(Hit* touchBuffer = nullptr, uint32_t touchCapacity = 0) : HitCallback<Hit>(touchBuffer, touchCapacity) {}
    bool processTouches(const Hit*, uint32_t) override { return false; }
};

typedef HitCallback<RaycastHit> RaycastCallback;
typedef HitCallback<SweepHit> SweepCallback;
typedef HitCallback<OverlapHit> OverlapCallback;
typedef HitBuffer<RaycastHit> RaycastBuffer;
typedef HitBuffer<SweepHit> SweepBuffer;
typedef HitBuffer<OverlapHit> OverlapBuffer;

namespace GeometryQuery
{
// One geometry at a pose. raycast returns the number of hits written (0 or 1).
uint32_t raycast(const Vector3f& origin, const Vector3f& unitDirection, const Geometry& geometry, const Pose& pose,
    float maxDistance, uint32_t hitFlags, uint32_t maxHits, RaycastHit* hits);
bool sweep(const Vector3f& unitDirection, float distance, const Geometry& geometry0, const Pose& pose0,
    const Geometry& geometry1, const Pose& pose1, SweepHit& hit, uint32_t hitFlags = kHitDefault);
bool overlap(const Geometry& geometry0, const Pose& pose0, const Geometry& geometry1, const Pose& pose1);
// Tight world bounds, grown about their centre by the inflation factor.
Bounds getWorldBounds(const Geometry& geometry, const Pose& pose, float inflation = 1.01f);
}

}
