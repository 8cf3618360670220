// Scene raycasts, sweeps and overlaps. The broadphase trees are walked with
// stacks of the query's own, so queries from several threads between steps
// share nothing they write.
#include "Runtime/Physics/Library/BroadphaseWalk.h"
#include "Runtime/Physics/Library/ConvexQueries.h"
#include "Runtime/Physics/Library/ShapeBinding.h"

namespace PhysicsLib
{
namespace
{
// A query whose four words are all zero passes every shape. Otherwise one shared bit in one word
// is enough: query word0 6 against shape word0 4 leaves 4 and passes, while 6 against 1, with the
// other words zero, fails.
bool PassesFilterData(const FilterData& query, const FilterData& shape)
{
    if (query.word0 == 0 && query.word1 == 0 && query.word2 == 0 && query.word3 == 0)
        return true;
    return ((query.word0 & shape.word0) | (query.word1 & shape.word1) | (query.word2 & shape.word2) | (query.word3 & shape.word3)) != 0;
}

float DistanceOf(const LocationHit& hit) { return hit.distance; }
// Overlap hits have no distance, so they all compare as 0. Raycast and sweep hits derive from
// LocationHit, which is the closer base, and so pick the overload above.
float DistanceOf(const QueryHit&) { return 0.0f; }

// Collects a query's hits and hands them to the caller's callback: the
// closest blocking hit, and the touches not beyond it.
template<class Hit>
struct HitGatherer
{
    HitGatherer(HitCallback<Hit>& inOut, const QueryFilterData& inFilterData, QueryFilterCallback* inFilter, float inDistance)
        : out(inOut), filterData(inFilterData), filter(inFilter), maxDistance(inDistance)
    {
        // Touches gather in the caller's touch buffer while they fit (Finish
        // only ever moves one to a lower index), so a query allocates nothing
        // until the caller's buffer is full.
        if (out.touches != nullptr && out.maxNbTouches > 0)
            touches.initializeFromBuffer(out.touches, 0, static_cast<int>(out.maxNbTouches));
    }

    // The pre-filter's answer for a candidate shape; none skips it.
    QueryHitType Prefilter(const ShapeImpl& shape, uint32_t& hitFlags) const
    {
        // Once done is set every further candidate is turned away here. The tree walk itself may
        // go on, but no exact test or filter call follows.
        if (done || (shape.flags & kShapeSceneQuery) == 0)
            return kQueryHitNone;
        const uint32_t kindFlag = shape.actor->dynamic ? kQueryDynamic : kQueryStatic;
        if ((filterData.flags & kindFlag) == 0)
            return kQueryHitNone;
        // Without a pre-filter the filter words decide, and a passing shape blocks. With one, the
        // words are not compared here: the callback gets them and its answer stands alone.
        if (filter == nullptr || (filterData.flags & kQueryPreFilter) == 0)
            return PassesFilterData(filterData.data, shape.queryData) ? kQueryHitBlock : kQueryHitNone;
        return filter->preFilter(filterData.data, &shape, shape.actor->api, hitFlags);
    }

    void Add(Hit& hit, const ShapeImpl& shape, QueryHitType type)
    {
        hit.shape = const_cast<ShapeImpl*>(&shape);
        hit.actor = shape.actor->api;
        // The post-filter's answer replaces the type from the pre-filter. It must come before the
        // no-block test below, so that a block it returns is turned into a touch as well.
        if (filter != nullptr && (filterData.flags & kQueryPostFilter) != 0)
            type = filter->postFilter(filterData.data, hit);
        if (type == kQueryHitBlock && (filterData.flags & kQueryNoBlock) != 0)
            type = kQueryHitTouch;
        if (type == kQueryHitTouch)
        {
            // This touch may still lie beyond a block found later, since shapes arrive in no order
            // of distance that is relied on here. Finish drops such touches.
            touches.push_back(hit);
        }
        else if (type == kQueryHitBlock && (!hasBlock || DistanceOf(hit) < DistanceOf(block)))
        {
            block = hit;
            hasBlock = true;
            // Later exact tests reach only as far as this block. With blocks at 8, then 3, the
            // limit goes from 8 to 3. At equal distance the block found first stays.
            maxDistance = DistanceOf(hit);
            done = (filterData.flags & kQueryAnyHit) != 0;
        }
    }

    // Moves the gathered touches into the caller's buffer and closes the query. The array may be
    // that same buffer, which works because the write index never passes the read index. Once the
    // array has outgrown the buffer it holds memory of its own, so refilling the buffer cannot
    // overwrite unread touches.
    bool Finish()
    {
        out.hasBlock = hasBlock;
        if (hasBlock)
            out.block = block;
        out.nbTouches = 0;
        for (int i = 0; i < touches.size(); ++i)
        {
            // With a block at 4 and touches at 1, 5 and 3, those at 1 and 3 end up in slots 0 and
            // 1. A touch at exactly the block's distance is kept.
            if (hasBlock && DistanceOf(touches[i]) > DistanceOf(block))
                continue;
            if (out.nbTouches == out.maxNbTouches)
            {
                // A capacity of 0 must be caught first, because the touch buffer may then be null.
                // When processTouches returns false the full batch stays in the buffer with its
                // count, and finalizeQuery still runs.
                if (out.maxNbTouches == 0 || !out.processTouches(out.touches, out.nbTouches))
                    break;
                out.nbTouches = 0;
            }
            out.touches[out.nbTouches++] = touches[i];
        }
        out.finalizeQuery();
        return out.hasAnyHits();
    }

    HitCallback<Hit>& out;
    // Held by reference, so the filter data must outlive the gatherer.
    const QueryFilterData& filterData;
    QueryFilterCallback* filter;
    // Starts as the query's length and shrinks to the distance of the closest block so far. The
    // raycast and sweep visitors read it anew for each shape.
    float maxDistance;
    btAlignedObjectArray<Hit> touches;
    Hit block;
    bool hasBlock = false;
    bool done = false;
};

// Queries read the scene between steps only.
bool RefuseQuery(const SceneImpl& scene, bool valid, const char* operation)
{
    // Returns true when the query must stop. The running step is checked first, so invalid
    // arguments are reported only between steps.
    if (scene.simulating.load(std::memory_order_relaxed))
    {
        ReportError(kErrorInvalidOperation, __FILE__, __LINE__, "%s: not allowed while the scene simulates.", operation);
        return true;
    }
    if (!valid)
        ReportError(kErrorInvalidParameter, __FILE__, __LINE__, "%s: invalid arguments.", operation);
    return !valid;
}

btTransform ShapeWorldTransform(const ShapeImpl& shape)
{
    return ToBullet(shape.WorldPose());
}
}

bool Scene::raycast(const Vector3f& origin, const Vector3f& unitDirection, float distance, RaycastCallback& hits,
    uint32_t hitFlags, const QueryFilterData& filterData, QueryFilterCallback* filterCallback) const
{
    const SceneImpl& self = Impl(*this);
    // Cleared before the checks, so a refused query leaves no hits from an earlier use of the
    // callback. A refused query does not call finalizeQuery.
    hits.hasBlock = false;
    hits.nbTouches = 0;
    if (RefuseQuery(self, IsFinite(origin) && IsFinite(unitDirection) && distance >= 0.0f, "Scene::raycast"))
        return false;
    HitGatherer<RaycastHit> gatherer(hits, filterData, filterCallback, distance);
    const btVector3 from = ToBullet(origin);
    const btVector3 direction = ToBullet(unitDirection);
    auto visit = [&](const ShapeImpl& shape) {
        // Each shape gets a fresh copy of the hit flags, so a pre-filter's change does not carry
        // over to the next shape.
        uint32_t flags = hitFlags;
        const QueryHitType type = gatherer.Prefilter(shape, flags);
        if (type == kQueryHitNone)
            return;
        RaycastHit hit;
        if (RaycastShape(*shape.bulletShape, ShapeWorldTransform(shape), from, direction, gatherer.maxDistance, hit))
        {
            // Only result flags are passed on. Asking for 0x27 yields 7, as the both-sides bit
            // 0x20 describes the test and not the hit.
            hit.flags = flags & (kHitPosition | kHitNormal | kHitDistance | kHitUV);
            gatherer.Add(hit, shape, type);
        }
    };
    // An infinite distance is accepted, and the cap keeps the ray's end finite: infinity times a
    // zero direction component would give NaN.
    VisitAlongRay(self, from, from + direction * btMin(distance, 1e18f), visit);
    return gatherer.Finish();
}

bool Scene::sweep(const Geometry& geometry, const Pose& pose, const Vector3f& unitDirection, float distance, SweepCallback& hits,
    uint32_t hitFlags, const QueryFilterData& filterData, QueryFilterCallback* filterCallback) const
{
    const SceneImpl& self = Impl(*this);
    hits.hasBlock = false;
    hits.nbTouches = 0;
    // Unlike a raycast, a sweep refuses distances above 1e18 instead of capping them. The travel
    // computed below therefore needs no cap.
    if (RefuseQuery(self, IsValidGeometry(geometry) && IsFinite(pose) && IsFinite(unitDirection) && distance >= 0.0f && distance <= 1e18f,
            "Scene::sweep"))
        return false;
    const LocalBulletShape swept(geometry);
    const btTransform start = ToBullet(pose);
    const btVector3 direction = ToBullet(unitDirection);
    HitGatherer<SweepHit> gatherer(hits, filterData, filterCallback, distance);
    auto visit = [&](const ShapeImpl& shape) {
        uint32_t flags = hitFlags;
        const QueryHitType type = gatherer.Prefilter(shape, flags);
        if (type == kQueryHitNone)
            return;
        SweepHit hit;
        if (SweepShape(swept.Get(), start, direction, gatherer.maxDistance, *shape.bulletShape, ShapeWorldTransform(shape), flags, hit))
        {
            hit.flags = flags & (kHitPosition | kHitNormal | kHitDistance | kHitMinimumTranslation);
            gatherer.Add(hit, shape, type);
        }
    };
    const Bounds startBounds = ComputeWorldBounds(geometry, pose, 1.0f);
    const Vector3f travel = unitDirection * distance;
    btVector3 minimum = ToBullet(startBounds.minimum), maximum = ToBullet(startBounds.maximum);
    // Stretches the start box over the whole path. A box from 0 to 1 on an axis becomes 0 to 4 for
    // a travel of 3, and -3 to 1 for a travel of -3. On a diagonal path this takes in shapes that
    // the exact test then rejects.
    minimum.setMin(minimum + ToBullet(travel));
    maximum.setMax(maximum + ToBullet(travel));
    VisitInBounds(self, minimum, maximum, visit);
    return gatherer.Finish();
}

bool Scene::overlap(const Geometry& geometry, const Pose& pose, OverlapCallback& hits, const QueryFilterData& filterData,
    QueryFilterCallback* filterCallback) const
{
    const SceneImpl& self = Impl(*this);
    hits.hasBlock = false;
    hits.nbTouches = 0;
    if (RefuseQuery(self, IsValidGeometry(geometry) && IsFinite(pose), "Scene::overlap"))
        return false;
    const LocalBulletShape query(geometry);
    const btTransform transform = ToBullet(pose);
    // An overlap has no distance: every hit is a touch, a block only ends an any-hit query.
    QueryFilterData touchData = filterData;
    // The gatherer keeps a reference to this copy, so it has to live until Finish returns. The
    // caller's own filter data stays as it was.
    touchData.flags |= kQueryNoBlock;
    HitGatherer<OverlapHit> gatherer(hits, touchData, filterCallback, 0.0f);
    auto visit = [&](const ShapeImpl& shape) {
        uint32_t flags = 0;
        const QueryHitType type = gatherer.Prefilter(shape, flags);
        // The filter runs before the exact overlap test, so skipped shapes cost no geometry work.
        if (type == kQueryHitNone || !OverlapShapes(query.Get(), transform, *shape.bulletShape, ShapeWorldTransform(shape)))
            return;
        OverlapHit hit;
        gatherer.Add(hit, shape, type);
        gatherer.done = (filterData.flags & kQueryAnyHit) != 0;
    };
    const Bounds bounds = ComputeWorldBounds(geometry, pose, 1.0f);
    VisitInBounds(self, ToBullet(bounds.minimum), ToBullet(bounds.maximum), visit);
    return gatherer.Finish();
}

// Single-shape queries.

uint32_t GeometryQuery::raycast(const Vector3f& origin, const Vector3f& unitDirection, const Geometry& geometry, const Pose& pose,
    float maxDistance, uint32_t hitFlags, uint32_t maxHits, RaycastHit* hits)
{
    // Written as a negated comparison so that a NaN distance is refused too.
    if (maxHits == 0 || hits == nullptr || !IsValidGeometry(geometry) || !IsFinite(pose) || !IsFinite(origin) || !IsFinite(unitDirection)
        || !(maxDistance >= 0.0f))
        return 0;
    const LocalBulletShape shape(geometry);
    RaycastHit hit;
    const bool found = RaycastShape(shape.Get(), ToBullet(pose), ToBullet(origin), ToBullet(unitDirection), btMin(maxDistance, 1e18f), hit);
    if (!found)
        return 0;
    hit.flags = hitFlags & (kHitPosition | kHitNormal | kHitDistance | kHitUV);
    // At most one hit is written, however large maxHits is.
    hits[0] = hit;
    return 1;
}

bool GeometryQuery::sweep(const Vector3f& unitDirection, float distance, const Geometry& geometry0, const Pose& pose0,
    const Geometry& geometry1, const Pose& pose1, SweepHit& hit, uint32_t hitFlags)
{
    // Refused input returns false without writing to hit and, unlike the scene queries, without
    // reporting an error from here.
    if (!IsValidGeometry(geometry0) || !IsValidGeometry(geometry1) || !IsFinite(pose0) || !IsFinite(pose1) || !IsFinite(unitDirection)
        || !(distance >= 0.0f) || distance > 1e18f)
        return false;
    const LocalBulletShape swept(geometry0);
    const LocalBulletShape target(geometry1);
    return SweepShape(swept.Get(), ToBullet(pose0), ToBullet(unitDirection), distance, target.Get(), ToBullet(pose1), hitFlags, hit);
}

bool GeometryQuery::overlap(const Geometry& geometry0, const Pose& pose0, const Geometry& geometry1, const Pose& pose1)
{
    if (!IsValidGeometry(geometry0) || !IsValidGeometry(geometry1) || !IsFinite(pose0) || !IsFinite(pose1))
        return false;
    const LocalBulletShape a(geometry0);
    const LocalBulletShape b(geometry1);
    return OverlapShapes(a.Get(), ToBullet(pose0), b.Get(), ToBullet(pose1));
}

Bounds GeometryQuery::getWorldBounds(const Geometry& geometry, const Pose& pose, float inflation)
{
    // A factor of 1 keeps the tight bounds. With the default of 1.01, a box 2 wide becomes 2.02
    // wide about the same centre.
    return ComputeWorldBounds(geometry, pose, inflation);
}

}
