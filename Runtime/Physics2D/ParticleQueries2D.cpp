// The particle system's two 2D queries: particles colliding with the
// colliders' shapes, and particles entering trigger colliders.
#include <algorithm>
#include <cmath>
#include <limits>
#include <box2d/b2_broad_phase.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_contact_manager.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_time_of_impact.h>
#include <box2d/b2_world.h>
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DQueries.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DWorldState.h"

namespace
{
const float kParticleBoxMargin2D = 1e-5f;
// Particles with a radius at or below this are skipped by the collision query.
const float kSmallestCollidingRadius2D = 1e-4f;
const float kParticleContactSeparation2D = 1.1920929e-6f;
const float kParticleLinearSlop2D = 0.005f;
const float kParticleStillDistance2D = 1e-5f;
// This and the next value stand in when the physics settings are absent.
const float kDefaultBaumgarte2D = 0.2f;
const float kDefaultMaxCorrection2D = 0.2f;

// A broad phase hit, copied during the query. The fixture is borrowed, so the list must not
// outlive the query or a change to the world.
struct ParticleCandidate2D
{
    b2AABB box;
    b2Fixture* fixture;
    int32_t childIndex;
};

typedef dynamic_array<ParticleCandidate2D> ParticleCandidateList2D;

// Tells a real particle from the padding of a partly filled group, by the lane's stored index
// rather than its position.
bool ParticleLaneLive(const ParticleQueryGroup& group, int lane, int32_t particleCount)
{
    return group.index[lane] < particleCount;
}

// Encloses the centre's path from previous to current position, in either direction. A move from x
// = 3 to x = 1 with widen 0.5 spans 0.5 to 3.5.
b2AABB ParticleSweptBox2D(const ParticleQueryGroup& group, int lane, float widen)
{
    b2AABB box;
    box.lowerBound.Set(std::min(group.previousX[lane], group.currentX[lane]) - widen, std::min(group.previousY[lane], group.currentY[lane]) - widen);
    box.upperBound.Set(std::max(group.previousX[lane], group.currentX[lane]) + widen, std::max(group.previousY[lane], group.currentY[lane]) + widen);
    return box;
}

// The broad phase's fixture proxies overlapping the particles' box, up to
// the candidate limit.
class ParticleIntersectQuery2D
{
public:
    ParticleIntersectQuery2D(const b2BroadPhase& broadPhase, int32_t layerMask, int32_t maxCandidates, ParticleCandidateList2D& candidates)
        : m_BroadPhase(broadPhase), m_LayerMask(layerMask), m_MaxCandidates(maxCandidates), m_Candidates(candidates)
    {
        const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
        // Without settings, triggers are not hit.
        m_HitTriggers = settings != nullptr && settings->m_QueriesHitTriggers;
    }
    virtual ~ParticleIntersectQuery2D() = default;

    // The broad phase's callback: false stops the query.
    bool QueryCallback(int32 proxyId) { return ReportProxy(*static_cast<b2FixtureProxy*>(m_BroadPhase.GetUserData(proxyId))); }

    // Returning true without adding anything skips the proxy and lets the query go on. False is
    // returned only once the list is full, so which colliders make it under the limit depends on
    // the tree's order.
    virtual bool ReportProxy(const b2FixtureProxy& proxy)
    {
        const Collider2D* collider = reinterpret_cast<const Collider2D*>(proxy.fixture->GetUserData().pointer);
        const GameObject* gameObject = collider != nullptr ? collider->GetGameObject() : nullptr;
        if (gameObject == nullptr || (proxy.fixture->IsSensor() && !m_HitTriggers))
            return true;
        const uint32_t layer = gameObject->GetLayer();
        // The range test comes first because shifting a 32-bit value by 32 or more is undefined.
        if (layer >= 32 || (static_cast<uint32_t>(m_LayerMask) & (1u << layer)) == 0)
            return true;
        // This is the proxy's own box, tighter than the fattened one in the tree, so the later
        // overlap test for each lane can still reject it.
        m_Candidates.push_back(ParticleCandidate2D{ proxy.aabb, proxy.fixture, proxy.childIndex });
        return static_cast<int32_t>(m_Candidates.size()) < m_MaxCandidates;
    }

private:
    const b2BroadPhase& m_BroadPhase;
    int32_t m_LayerMask;
    int32_t m_MaxCandidates;
    ParticleCandidateList2D& m_Candidates;
    bool m_HitTriggers;
};

// Equal start and end values keep the shape at its present pose for the whole sweep. With a zero
// local centre, c is the body's origin rather than its centre of mass.
b2Sweep StillSweep2D(const b2Transform& transform)
{
    b2Sweep sweep;
    sweep.localCenter.SetZero();
    sweep.c0 = sweep.c = transform.p;
    sweep.a0 = sweep.a = transform.q.GetAngle();
    sweep.alpha0 = 0.0f;
    return sweep;
}

// The earliest touching candidate of the particle's sweep (ties to the
// later one); -1 without one.
int32_t FindFirstParticleContact(const ParticleQueryGroup& group, int lane, const ParticleCandidateList2D& candidates, const bool* overlaps, float& bestTime)
{
    // The particle is a circle moving in a straight line without turning. The input is set up
    // once, and only the B side changes with each candidate.
    b2CircleShape circle;
    circle.m_radius = group.radius[lane];
    b2TOIInput input;
    input.proxyA.Set(&circle, 0);
    input.sweepA.localCenter.SetZero();
    input.sweepA.c0.Set(group.previousX[lane], group.previousY[lane]);
    input.sweepA.c.Set(group.currentX[lane], group.currentY[lane]);
    input.sweepA.a0 = input.sweepA.a = 0.0f;
    input.sweepA.alpha0 = 0.0f;
    input.tMax = 1.0f;
    int32_t best = -1;
    // Starts above any real time, so the first touching candidate is taken; it keeps this value
    // when the result is -1.
    bestTime = std::numeric_limits<float>::max();
    for (size_t c = 0; c < candidates.size(); ++c)
    {
        if (!overlaps[c])
            continue;
        const b2Fixture& fixture = *candidates[c].fixture;
        input.proxyB.Set(fixture.GetShape(), candidates[c].childIndex);
        input.sweepB = StillSweep2D(fixture.GetBody()->GetTransform());
        b2TOIOutput output;
        b2TimeOfImpact(&output, &input);
        // An overlapped state means the particle already began inside the shape, and its time is
        // 0. Separated and failed results are ignored. Negating the greater-than test lets an
        // equal time replace the best, so of two touches at 0.25 the later candidate wins.
        if ((output.state == b2TOIOutput::e_overlapped || output.state == b2TOIOutput::e_touching) && !(output.t > bestTime))
        {
            bestTime = output.t;
            best = static_cast<int32_t>(c);
        }
    }
    return best;
}

// The contact at the particle's first touch: pushed out of the shape along
// the normal from the shape to the particle, then recorded.
void RecordParticleContact(const ParticleQueryGroup& group, int lane, const ParticleCandidate2D& candidate, float time,
    dynamic_array<ParticleCollisionRecord>& output)
{
    const b2Fixture& fixture = *candidate.fixture;
    // The manifold routine below takes a polygon, so a first touch on any other shape type ends
    // here without a record.
    if (fixture.GetShape()->GetType() != b2Shape::e_polygon)
        return;
    const b2Vec2 previous(group.previousX[lane], group.previousY[lane]);
    const b2Vec2 current(group.currentX[lane], group.currentY[lane]);
    // Time is a fraction of the move: going from x = 0 to x = 4 with time 0.25 puts the centre at
    // x = 1.
    b2Vec2 position = previous + time * (current - previous);
    b2CircleShape circle;
    circle.m_radius = group.radius[lane];
    b2Transform particleTransform;
    particleTransform.Set(position, 0.0f);
    const b2PolygonShape& polygon = *static_cast<const b2PolygonShape*>(fixture.GetShape());
    const b2Transform& shapeTransform = fixture.GetBody()->GetTransform();
    b2Manifold manifold;
    // The polygon goes in as A and the circle as B, which makes the world normal point from the
    // shape to the particle.
    b2CollidePolygonAndCircle(&manifold, &polygon, shapeTransform, &circle, particleTransform);
    if (manifold.pointCount < 1)
        return;
    b2WorldManifold world;
    world.Initialize(&manifold, shapeTransform, polygon.m_radius, particleTransform, circle.m_radius);
    const b2Vec2 normal = world.normal;
    if (world.separations[0] < kParticleContactSeparation2D)
    {
        const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
        const float baumgarte = settings != nullptr ? settings->m_BaumgarteScale : kDefaultBaumgarte2D;
        const float maxCorrection = settings != nullptr ? settings->m_MaxLinearCorrection : kDefaultMaxCorrection2D;
        // One step of the usual position correction: penetration beyond the slop is scaled and
        // limited, and the result is never positive. With the default values a separation of
        // -0.055 gives (-0.055 + 0.005) * 0.2 = -0.01, so the particle moves 0.01 out along the
        // normal. Penetration under 0.005 gives 0 and no move.
        const float correction = std::max(std::min((world.separations[0] + kParticleLinearSlop2D) * baumgarte, 0.0f), -maxCorrection);
        position -= correction * normal;
    }
    // Not null here, because ReportProxy admits only fixtures whose collider has a game object.
    const Collider2D& collider = *reinterpret_cast<const Collider2D*>(candidate.fixture->GetUserData().pointer);
    const Rigidbody2D* rigidbody = collider.GetAttachedRigidbody(false);
    const b2Vec2 travel = current - previous;
    const float travelLength = travel.Length();
    ParticleCollisionRecord record;
    record.particleIndex = group.index[lane];
    record.start = Vector3f(previous.x, previous.y, group.z[lane]);
    // A unit direction, or zero for a particle that hardly moved, which avoids dividing by a
    // length near zero.
    record.travel = travelLength > kParticleStillDistance2D ? Vector3f(travel.x / travelLength, travel.y / travelLength, 0.0f) : Vector3f(0.0f, 0.0f, 0.0f);
    record.normal = Vector3f(normal.x, normal.y, 0.0f);
    record.hitPoint = Vector3f(position.x, position.y, group.z[lane]);
    record.colliderInstanceID = collider.GetInstanceID();
    // A collider without a rigidbody reports its own id as the body's, so the field is always
    // filled.
    record.bodyInstanceID = rigidbody != nullptr ? rigidbody->GetInstanceID() : collider.GetInstanceID();
    output.push_back(record);
}
}

// Works from coarse to fine: one broad phase query for all particles together, then a box test per
// lane and candidate, then the exact time of impact. Each particle adds at most one record, for
// its earliest touch. Records are appended, so whatever the output already holds stays.
void Physics2DManager::ParticleCollisionQuery(const ParticleQueryGroup* groups, int32_t particleCount, int32_t layerMask, int32_t maxCandidates,
    dynamic_array<ParticleCollisionRecord>& output)
{
    b2World* world = GetPhysics2DWorld();
    if (world == nullptr || groups == nullptr || maxCandidates < 1 || particleCount <= 0)
        return;
    // Rounds up to whole groups of four, so 5 particles need 2 groups. The 64-bit sum keeps the
    // added 3 from overflowing near the top of the int32 range.
    const int64_t groupCount = (int64_t(particleCount) + 3) / 4;
    b2AABB all;
    // An inside-out box, so the first Combine simply takes over that particle's box.
    all.lowerBound.Set(std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
    all.upperBound = -all.lowerBound;
    float largestRadius = 0.0f;
    for (int64_t g = 0; g < groupCount; ++g)
        for (int lane = 0; lane < 4; ++lane)
        {
            // Lanes without a particle may hold anything.
            if (!ParticleLaneLive(groups[g], lane, particleCount))
                continue;
            all.Combine(all, ParticleSweptBox2D(groups[g], lane, 0.0f));
            largestRadius = std::max(largestRadius, groups[g].radius[lane]);
        }
    // The boxes above were joined without widening, so the largest radius is added once, to the
    // whole.
    const float widen = largestRadius + kParticleBoxMargin2D;
    all.lowerBound -= b2Vec2(widen, widen);
    all.upperBound += b2Vec2(widen, widen);

    ParticleCandidateList2D candidates(kMemTempAlloc);
    const b2BroadPhase& broadPhase = world->GetContactManager().m_broadPhase;
    ParticleIntersectQuery2D query(broadPhase, layerMask, maxCandidates, candidates);
    broadPhase.Query(&query, all);
    if (candidates.empty())
        return;

    dynamic_array<bool> overlaps(kMemTempAlloc);
    // Four rows, one per lane, each as long as the candidate list: with 3 candidates, lane 2 and
    // candidate 1 share index 7. The array is reused, and may start uninitialized because each
    // group fills all of it before reading.
    overlaps.resize_uninitialized(candidates.size() * 4);
    for (int64_t g = 0; g < groupCount; ++g)
    {
        const ParticleQueryGroup& group = groups[g];
        // One radius for the four lanes can be more than a lane needs. That only lets extra
        // candidates through, which the time of impact then rejects.
        const float groupRadius = std::max(std::max(group.radius[0], group.radius[1]), std::max(group.radius[2], group.radius[3]));
        bool any = false;
        for (int lane = 0; lane < 4; ++lane)
        {
            const b2AABB box = ParticleSweptBox2D(group, lane, groupRadius);
            for (size_t c = 0; c < candidates.size(); ++c)
            {
                const bool overlap = b2TestOverlap(box, candidates[c].box);
                overlaps[size_t(lane) * candidates.size() + c] = overlap;
                any = any || overlap;
            }
        }
        // Most of the cost lies in the exact test, so a group that touches no candidate box is
        // dropped whole.
        if (!any)
            continue;
        for (int lane = 0; lane < 4; ++lane)
        {
            const bool* laneOverlaps = &overlaps[size_t(lane) * candidates.size()];
            // Written as a negated greater-than so that a NaN radius is skipped too. The search
            // rejects lanes that have no overlapping candidate of their own, even though another
            // lane in the group does.
            if (!ParticleLaneLive(group, lane, particleCount) || !(group.radius[lane] > kSmallestCollidingRadius2D) ||
                std::find(laneOverlaps, laneOverlaps + candidates.size(), true) == laneOverlaps + candidates.size())
                continue;
            float time = 0.0f;
            const int32_t best = FindFirstParticleContact(group, lane, candidates, laneOverlaps, time);
            if (best >= 0)
                RecordParticleContact(group, lane, candidates[size_t(best)], time, output);
        }
    }
}

// Treats particles as points: their radius plays no part. The flag does not say which collider was
// entered, and it is only ever set, so the caller must clear it before the query.
void Physics2DManager::ParticleTriggerQuery(ParticleTriggerQueryGroup* groups, int32_t particleCount, Collider2D* const* colliders, int32_t colliderCount)
{
    if (groups == nullptr || colliders == nullptr || particleCount <= 0 || colliderCount <= 0)
        return;
    const int64_t groupCount = (int64_t(particleCount) + 3) / 4;
    for (int64_t g = 0; g < groupCount; ++g)
    {
        ParticleTriggerQueryGroup& group = groups[g];
        // Liveness comes from the position here, not from a stored index: with 5 particles, the
        // second group runs lane 0 only.
        for (int lane = 0; lane < 4 && g * 4 + lane < particleCount; ++lane)
        {
            const b2Vec2 previous(group.previousX[lane], group.previousY[lane]);
            const b2Vec2 current(group.currentX[lane], group.currentY[lane]);
            b2RayCastInput ray;
            ray.p1 = previous;
            ray.p2 = current;
            ray.maxFraction = 1.0f;
            // A ray of almost no length has no usable direction, so a particle at rest gets the
            // point test alone.
            const bool moved = b2DistanceSquared(previous, current) > kMinRaycastLengthSquared2D;
            for (int32_t c = 0; c < colliderCount; ++c)
            {
                if (colliders[c] == nullptr)
                    continue;
                for (const b2Fixture* fixture : colliders[c]->GetFixtures())
                {
                    b2RayCastOutput hit;
                    // The start point is tested as well because a ray that begins inside a solid
                    // shape can report no hit. The ray then catches particles that entered, or
                    // passed right through, during the move.
                    if (fixture->TestPoint(previous) || (moved && fixture->RayCast(&hit, ray, 0)))
                    {
                        group.inside[lane] = 1;
                        break;
                    }
                }
            }
        }
    }
}
