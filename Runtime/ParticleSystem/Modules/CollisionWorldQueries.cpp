// The collision module's world queries: each queried particle's motion of
// the step as a swept sphere, four particles a group, through the 3D
// raycast service or the 2D physics; with a cache, a window of particles
// within the frame's budget and the rest answered from the cache.
#include <algorithm>
#include <cmath>
#include "Runtime/Objects/Modules/RaycastModule.h"
#include "Runtime/ParticleSystem/Modules/CollisionModule.h"
#include "Runtime/ParticleSystem/Modules/ParticleCollisionCache.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemMainSettings.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Runtime/ParticleSystem/Storage/ParticleStorage.h"

namespace
{
    // One particle's segment of the step, in simulation space.
    struct ParticleSegment
    {
        Vector3f start;
        Vector3f end;
        float radius;
    };

    Vector3f StepStart(const ParticleStorage& p, size_t i, float step)
    {
        const Vector3f velocity(p.velocityX[i] + p.animatedVelocityX[i], p.velocityY[i] + p.animatedVelocityY[i], p.velocityZ[i] + p.animatedVelocityZ[i]);
        return Vector3f(p.positionX[i], p.positionY[i], p.positionZ[i]) - velocity * step;
    }

    // Without a cache the segment ends where the particle is; with one it
    // looks four cells ahead along its motion, so a surface is cached
    // before the particle reaches it.
    ParticleSegment SegmentOf(const ParticleStorage& p, size_t i, float step, float radiusFactor, bool lookAhead, float voxelSize)
    {
        ParticleSegment segment;
        segment.start = StepStart(p, i, step);
        segment.end = Vector3f(p.positionX[i], p.positionY[i], p.positionZ[i]);
        if (lookAhead)
        {
            const Vector3f travel = segment.end - segment.start;
            const float squared = SqrMagnitude(travel);
            segment.end = squared > 1e-5f ? segment.start + travel * (4.0f * voxelSize / std::sqrt(squared)) : segment.start;
        }
        const float size = p.has3DSize ? std::max(p.sizeX[i], std::max(p.sizeY[i], p.sizeZ[i])) : p.sizeX[i];
        segment.radius = size * radiusFactor;
        return segment;
    }

    // The rotation in the matrix: its first two columns made unit length
    // and orthogonal, the third their cross product.
    Vector3f RotateByMatrixRotation(const Matrix4x4f& m, const Vector3f& v)
    {
        const Vector3f x = Normalize(m.GetAxisX());
        const Vector3f y = Normalize(m.GetAxisY() - x * Dot(x, m.GetAxisY()));
        return x * v.x + y * v.y + Cross(x, y) * v.z;
    }

    // The segments of particles [a, b) in groups of four, each lane
    // indexed from a; the last group's spare lanes repeat its last particle
    // under the index b - a, which the queries ignore.
    void BuildSegments(const ParticleStorage& p, size_t a, size_t b, const float* steps, const CollisionParameters& parameters, bool toWorld,
        const Matrix4x4f& localToWorld, dynamic_array<ParticleSegment>& segments)
    {
        const size_t n = b - a;
        segments.resize_uninitialized((n + 3) / 4 * 4);
        for (size_t k = 0; k < n; ++k)
        {
            ParticleSegment segment =
                SegmentOf(p, a + k, steps[k & 3], parameters.radiusFactor, parameters.cache != nullptr, parameters.voxelSize);
            if (toWorld)
            {
                segment.start = localToWorld.MultiplyPoint3(segment.start);
                segment.end = localToWorld.MultiplyPoint3(segment.end);
            }
            segments[k] = segment;
        }
        for (size_t k = n; k < segments.size(); ++k)
            segments[k] = segments[n - 1];
    }

    void Query3D(const dynamic_array<ParticleSegment>& segments, int32_t count, uint32_t layerMask, bool includeDynamic, int32_t maxShapes,
        bool interiorCollisions, size_t a, ParticleCollisionRecords& records)
    {
        IRaycast* raycast = GetIRaycast();
        if (raycast == nullptr)
            return;
        dynamic_array<RayPacket> packets(kMemTempJobAlloc);
        packets.resize_uninitialized(segments.size() / 4);
        for (size_t g = 0; g < packets.size(); ++g)
        {
            RayPacket& packet = packets[g];
            for (int lane = 0; lane < 4; ++lane)
            {
                const size_t k = g * 4 + size_t(lane);
                const ParticleSegment& s = segments[k];
                packet.laneIndex[lane] = std::min(int32_t(k), count);
                packet.originX[lane] = s.start.x, packet.originY[lane] = s.start.y, packet.originZ[lane] = s.start.z;
                packet.endX[lane] = s.end.x, packet.endY[lane] = s.end.y, packet.endZ[lane] = s.end.z;
                packet.radius[lane] = s.radius;
            }
        }
        dynamic_array<BatchCastResult> hits(kMemTempJobAlloc);
        raycast->BatchSphereCast(packets.data(), count, hits, int32_t(layerMask), includeDynamic, maxShapes, kQueryTriggerUseGlobal, interiorCollisions);
        for (const BatchCastResult& hit : hits)
            records.push_back(ParticleCollisionRecord{ int32_t(a) + hit.laneIndex, hit.origin, hit.direction, hit.normal, hit.point, hit.colliderInstanceID,
                hit.bodyInstanceID });
    }

    void Query2D(const dynamic_array<ParticleSegment>& segments, int32_t count, uint32_t layerMask, int32_t maxShapes, size_t a,
        ParticleCollisionRecords& records)
    {
        IPhysics2D* physics = GetIPhysics2D();
        if (physics == nullptr)
            return;
        dynamic_array<ParticleQueryGroup> groups(kMemTempJobAlloc);
        groups.resize_uninitialized(segments.size() / 4);
        for (size_t g = 0; g < groups.size(); ++g)
        {
            ParticleQueryGroup& group = groups[g];
            for (int lane = 0; lane < 4; ++lane)
            {
                const size_t k = g * 4 + size_t(lane);
                const ParticleSegment& s = segments[k];
                group.index[lane] = std::min(int32_t(k), count);
                group.previousX[lane] = s.start.x, group.previousY[lane] = s.start.y, group.z[lane] = s.start.z;
                group.currentX[lane] = s.end.x, group.currentY[lane] = s.end.y;
                group.radius[lane] = s.radius;
            }
        }
        const size_t before = records.size();
        physics->ParticleCollisionQuery(groups.data(), count, int32_t(layerMask), maxShapes, records);
        for (size_t r = before; r < records.size(); ++r)
            records[r].particleIndex += int32_t(a);
    }
}

void CollisionModule::QueryWorldCollisions(ParticleCollisionRecords& records, int32_t collisionMode, const ParticleSystemMainSettings& settings,
    PlaybackState& state, const ParticleStorage& p, const CollisionParameters& parameters, size_t first, uint32_t layerMask, bool includeDynamic,
    int32_t maxShapes, bool interiorCollisions, const float* steps)
{
    const size_t count = p.Count();
    const uint64_t budget = state.raycastBudget;
    size_t a = first, b = count;
    if (parameters.cache != nullptr)
    {
        // A budget that covers every particle queries every particle. The
        // window goes on from where the last frame's stopped only while it
        // must walk the particles: otherwise a stream whose count grows
        // would query just its newest particles every other frame, and the
        // rest would meet a wall only through hits the cache holds.
        if (state.collisionQueryStart < count && budget < count - first)
            a = std::max(first, size_t(state.collisionQueryStart));
        b = size_t(std::min<uint64_t>(count, a + budget));
    }
    // What this step leaves of the budget goes to the frame's next steps.
    state.collisionQueryStart = a + budget;
    const uint64_t queried = b - a;
    state.raycastBudget = queried < budget ? (budget - queried + 3) & ~uint64_t(3) : 0;

    const bool toWorld = settings.moveWithTransform != kParticleSimulationWorld;
    const size_t before = records.size();
    if (a < b)
    {
        dynamic_array<ParticleSegment> segments(kMemTempJobAlloc);
        BuildSegments(p, a, b, steps, parameters, toWorld, state.localToWorld, segments);
        const int32_t lanes = int32_t(b - a);
        if (collisionMode == kParticleCollision3D)
            Query3D(segments, lanes, layerMask, includeDynamic, maxShapes, interiorCollisions, a, records);
        else if (collisionMode == kParticleCollision2D)
            Query2D(segments, lanes, layerMask, maxShapes, a, records);
    }
    for (size_t r = before; r < records.size(); ++r)
    {
        ParticleCollisionRecord& record = records[r];
        if (toWorld)
        {
            record.hitPoint = state.worldToLocal.MultiplyPoint3(record.hitPoint);
            record.normal = RotateByMatrixRotation(state.worldToLocal, record.normal);
        }
        if (parameters.cache != nullptr)
            parameters.cache->Insert(record.start, record.travel, record.normal, record.hitPoint, record.colliderInstanceID, record.bodyInstanceID,
                parameters.voxelSize);
    }
    if (parameters.cache == nullptr)
        return;
    LookupCachedCollisions(records, settings, state, p, parameters, first, a, steps);
    LookupCachedCollisions(records, settings, state, p, parameters, b, count, steps);
}

void CollisionModule::LookupCachedCollisions(ParticleCollisionRecords& records, const ParticleSystemMainSettings& settings, const PlaybackState& state,
    const ParticleStorage& p, const CollisionParameters& parameters, size_t begin, size_t end, const float* steps)
{
    const bool toWorld = settings.moveWithTransform != kParticleSimulationWorld;
    for (size_t i = begin; i < end; ++i)
    {
        Vector3f start = StepStart(p, i, steps[i & 3]);
        Vector3f position(p.positionX[i], p.positionY[i], p.positionZ[i]);
        if (toWorld)
        {
            start = state.localToWorld.MultiplyPoint3(start);
            position = state.localToWorld.MultiplyPoint3(position);
        }
        ParticleCollisionRecord record{ int32_t(i), start, position - start, Vector3f(), Vector3f(), 0, 0 };
        if (parameters.cache->Find(start, record.travel, record.normal, record.hitPoint, record.colliderInstanceID, record.bodyInstanceID,
                parameters.voxelSize))
            records.push_back(record);
    }
}
