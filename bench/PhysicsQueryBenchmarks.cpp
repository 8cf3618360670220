// The engine's scene queries beside raw Bullet's on the same scene: 3000
// static tile boxes and 500 small bodies. The closest hit down 64 rays
// (btCollisionWorld::rayTest with the closest-hit callback), every hit along
// 8 rows of tiles (rayTest with the all-hits callback) and a sphere overlap
// at 64 places (contactTest with a sphere probe). The engine adds its cast
// filter and converts every hit into its own record; each engine run counts
// the Bullet blocks its queries allocate (all under 128 hits: goal 0).
// The batched sphere cast of 1,024 short casts over a patch of the tiles
// (as box colliders) runs beside a naive cast (every lane swept against
// every candidate the same box overlap finds) and beside its floor: only
// the sweeps of lanes whose box meets a candidate's bounds, chosen before
// the run.
#include <cfloat>
#include <cmath>
#include <vector>
#include "Runtime/Objects/Modules/RaycastModule.h"
#include "Runtime/Physics/Colliders/Collider.h"
#include "Runtime/Physics/Library/Actors.h"
#include "Runtime/Physics/Library/BulletBlockCounter.h"
#include "Runtime/Physics/Library/SceneQuery.h"
#include "Runtime/Physics/Queries/PhysicsQueries.h"
#include "bench/Support/BenchmarkColliderFloor.h"
#include "bench/Support/BenchmarkPhysicsWorld.h"
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkRatios.h"
#include "bench/Support/RawBulletFloorScene.h"

namespace
{
using RawBulletFloor::BodyPosition;
using RawBulletFloor::TilePosition;
const int kQueryRays = 64;

// The rays start 3 above zero and spread diagonally over the floor, from (0.3, 0.2) for ray 0 to
// (57.0, 44.3) for ray 63 in x and z.
Vector3f QueryRayOrigin(int i) { return Vector3f(0.9f * i + 0.3f, 3.0f, 0.7f * i + 0.2f); }
// The start lies at x = -1, outside the row, so a ray along x enters the first tile from its side.
// The 0.1 keeps it off the tiles' centre line.
Vector3f QueryRowOrigin(int i) { return Vector3f(-1.0f, -0.5f, static_cast<float>(i % RawBulletFloor::kTilesZ) + 0.1f); }
Vector3f QuerySphereCentre(int i) { return Vector3f(QueryRayOrigin(i).x, 0.0f, QueryRayOrigin(i).z); }

// The same scene in the engine's physics world, made of library actors.
struct EngineQueryScene
{
    // Positions come from the same functions the raw scene's header provides, so a change there
    // reaches this scene too.
    EngineQueryScene()
    {
        for (int i = 0; i < RawBulletFloor::kTilesX * RawBulletFloor::kTilesZ; ++i)
            actors.push_back(AddBenchmarkBoxActor(TilePosition(i), 0.5f, false));
        for (int i = 0; i < RawBulletFloor::kBodies; ++i)
            actors.push_back(AddBenchmarkBoxActor(BodyPosition(i), 0.25f, true));
    }
    // The queries take no scene argument and look in the one engine world. Actors left behind
    // would therefore turn up in the benchmarks that follow.
    ~EngineQueryScene()
    {
        for (PhysicsLib::RigidActor* actor : actors)
            actor->release();
    }
    std::vector<PhysicsLib::RigidActor*> actors;
};

// Bullet blocks allocated per query over the run.
void SetBlocksPerQuery(benchmark::State& state, const PhysicsLib::BulletBlockCounter& blocks, int queriesPerIteration)
{
    // Call this after the timing loop, when iterations() is final. With 10 iterations of 64
    // queries, 640 blocks would show as 1 per query.
    state.counters["blocks/query"] = static_cast<double>(blocks.Blocks()) / static_cast<double>(state.iterations() * queriesPerIteration);
}

void BM_EngineRaycastClosest(benchmark::State& state)
{
    EngineQueryScene scene;
    // Made after the scene, so it brackets the queries and not the building of the floor.
    PhysicsLib::BulletBlockCounter blocks;
    for (auto _ : state)
        for (int i = 0; i < kQueryRays; ++i)
        {
            RaycastHit hit;
            // The length of 10 matches the raw ray, which ends 10 below the same origin.
            benchmark::DoNotOptimize(RaycastClosest(QueryRayOrigin(i), Vector3f(0, -1, 0), hit, -1, kQueryTriggerUseGlobal, 10.0f));
        }
    SetBlocksPerQuery(state, blocks, kQueryRays);
}

void BM_RawBulletRayTestClosest(benchmark::State& state)
{
    RawBulletFloor::FloorScene scene(0);
    for (auto _ : state)
        for (int i = 0; i < kQueryRays; ++i)
            benchmark::DoNotOptimize(RawRaycastClosest(scene, QueryRayOrigin(i), QueryRayOrigin(i) - Vector3f(0, 10.0f, 0)));
}

void BM_EngineRaycastAllInto(benchmark::State& state)
{
    EngineQueryScene scene;
    PhysicsLib::BulletBlockCounter blocks;
    for (auto _ : state)
        for (int i = 0; i < kQueryRays / 8; ++i)
            benchmark::DoNotOptimize(RaycastAllInto(QueryRowOrigin(i), Vector3f(1, 0, 0), -1, kQueryTriggerUseGlobal, 62.0f).size());
    // The divisor repeats the loop's bound: 64 / 8 = 8 rows per iteration. The two must change
    // together.
    SetBlocksPerQuery(state, blocks, kQueryRays / 8);
}

void BM_RawBulletRayTestAll(benchmark::State& state)
{
    RawBulletFloor::FloorScene scene(0);
    for (auto _ : state)
        for (int i = 0; i < kQueryRays / 8; ++i)
            benchmark::DoNotOptimize(RawRaycastAll(scene, QueryRowOrigin(i), QueryRowOrigin(i) + Vector3f(62.0f, 0, 0)));
}

void BM_EngineOverlapSphereInto(benchmark::State& state)
{
    EngineQueryScene scene;
    PhysicsLib::BulletBlockCounter blocks;
    for (auto _ : state)
        for (int i = 0; i < kQueryRays; ++i)
            benchmark::DoNotOptimize(OverlapSphereInto(QuerySphereCentre(i), 1.2f, -1, kQueryTriggerUseGlobal).size());
    SetBlocksPerQuery(state, blocks, kQueryRays);
}

void BM_RawBulletContactTestSphere(benchmark::State& state)
{
    RawBulletFloor::FloorScene scene(0);
    btSphereShape sphere(1.2f);
    // One probe serves for all places. It is never added to the world here, since contactTest
    // accepts an object from outside, and its radius equals that of the engine's overlap.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    for (auto _ : state)
        for (int i = 0; i < kQueryRays; ++i)
            benchmark::DoNotOptimize(RawContactTestSphere(scene, probe, QuerySphereCentre(i)));
}

// The batch: 32 x 32 casts on a 4 x 4 patch of tiles, each half a unit down
// and a little aside from 0.3 to 0.6 above the tiles' tops, radius 0.05:
// three in four reach below a top.
const int kBatchLanes = 1024;
const float kBatchRadius = 0.05f;

std::vector<RayPacket> BatchRayPackets()
{
    // Four lanes share a packet, so 1,024 lanes fill 256 packets with no slot left over. The lane
    // count has to stay a multiple of 4.
    std::vector<RayPacket> packets(kBatchLanes / 4);
    for (int k = 0; k < kBatchLanes; ++k)
    {
        // Columns and rows are 0.125 apart: lane 33 is column 1 of row 1 and starts at (10.175,
        // 0.4, 10.175). The height repeats every four lanes, so each packet holds one lane of each
        // height.
        const Vector3f origin(10.05f + 0.125f * static_cast<float>(k % 32), 0.3f + 0.1f * static_cast<float>(k % 4),
            10.05f + 0.125f * static_cast<float>(k / 32));
        // Lanes end at y = -0.2, -0.1, 0.0 or 0.1, and the sphere reaches 0.05 lower. With the
        // tops at 0, just the last height stays clear. The sideways parts reach 0.1 in x and 0.15
        // in z, either way.
        const Vector3f end = origin + Vector3f(0.05f * static_cast<float>(k % 5 - 2), -0.5f, 0.05f * static_cast<float>(k % 7 - 3));
        // Lane 6 goes to packet 1, slot 2. Its own number is stored with it, which lets a result
        // be matched to its cast.
        RayPacket& packet = packets[static_cast<size_t>(k / 4)];
        const int slot = k % 4;
        packet.laneIndex[slot] = k;
        packet.originX[slot] = origin.x, packet.originY[slot] = origin.y, packet.originZ[slot] = origin.z;
        packet.endX[slot] = end.x, packet.endY[slot] = end.y, packet.endZ[slot] = end.z;
        packet.radius[slot] = kBatchRadius;
    }
    return packets;
}

// The minimum is taken per axis, so the corner need not be either point: (1, 5, 0) and (3, 2, 0)
// give (1, 2, 0).
Vector3f LowerCorner(const Vector3f& a, const Vector3f& b) { return Vector3f(std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)); }
Vector3f UpperCorner(const Vector3f& a, const Vector3f& b) { return Vector3f(std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)); }

// A cast split into a unit direction and a length, the form the sweep call takes. The index is the
// lane number from the packet.
struct NaiveLane
{
    int32_t index;
    Vector3f origin, direction;
    float length;
};

// Geometry, world pose and bounds are read once when the batch is built, so the casts spend no
// time fetching them. They hold as long as the collider does not move.
struct NaiveCandidate
{
    Collider* collider;
    PhysicsLib::Geometry geometry;
    PhysicsLib::Pose pose;
    PhysicsLib::Bounds bounds;
};

// Callback of the box overlap, run for each collider found; context is the vector of candidates
// handed to the query.
void CollectNaiveCandidate(Tarvo::Component& collider, void* context)
{
    const PhysicsLib::Shape& shape = *static_cast<Collider&>(collider).GetShape();
    static_cast<std::vector<NaiveCandidate>*>(context)->push_back(NaiveCandidate{ &static_cast<Collider&>(collider), shape.getGeometry(),
        shape.getActor()->getGlobalPose() * shape.getLocalPose(), PhysicsLib::GetShapeWorldBounds(shape, 1.0f) });
}

// Tests the box around the whole path of the sphere, not the path itself. It may accept a slanted
// lane that passes by a tile, but it does not reject one that hits; boxes that merely touch count
// as meeting.
bool LaneBoxMeets(const NaiveLane& lane, const PhysicsLib::Bounds& bounds)
{
    const Vector3f end = lane.origin + lane.direction * lane.length;
    const Vector3f low = LowerCorner(lane.origin, end) - Vector3f(kBatchRadius, kBatchRadius, kBatchRadius);
    const Vector3f high = UpperCorner(lane.origin, end) + Vector3f(kBatchRadius, kBatchRadius, kBatchRadius);
    return low.x <= bounds.maximum.x && high.x >= bounds.minimum.x && low.y <= bounds.maximum.y && high.y >= bounds.minimum.y &&
           low.z <= bounds.maximum.z && high.z >= bounds.minimum.z;
}

// The lanes and the candidates in the box around all casts (grown by the
// radius and a margin, as the batch cast gathers them). Each lane sweeps
// every candidate, or (`meetingOnly`) just those whose bounds its box
// meets: the sweeps no cast can skip, chosen before the run.
struct NaiveBatch
{
    NaiveBatch(const std::vector<RayPacket>& packets, bool meetingOnly)
    {
        // The box starts inside out, with its low corner at the largest float and its high corner
        // at the smallest, so the first point replaces both.
        Vector3f minimum(FLT_MAX, FLT_MAX, FLT_MAX), maximum = -minimum;
        for (const RayPacket& packet : packets)
            for (int slot = 0; slot < 4; ++slot)
            {
                const Vector3f origin(packet.originX[slot], packet.originY[slot], packet.originZ[slot]);
                const Vector3f end(packet.endX[slot], packet.endY[slot], packet.endZ[slot]);
                const Vector3f travel = end - origin;
                lanes.push_back(NaiveLane{ packet.laneIndex[slot], origin, Normalize(travel), Magnitude(travel) });
                // Both ends of the cast are taken in; the origins alone would leave out tiles
                // reached further along.
                minimum = LowerCorner(LowerCorner(minimum, origin), end);
                maximum = UpperCorner(UpperCorner(maximum, origin), end);
            }
        const Vector3f grow(kBatchRadius + 1e-5f, kBatchRadius + 1e-5f, kBatchRadius + 1e-5f);
        minimum -= grow;
        maximum += grow;
        // The query wants a centre and half extents, hence the half sum and half difference of the
        // corners. It fills the candidates before the loop below refers to them by index.
        OverlapBoxWithCollector((minimum + maximum) * 0.5f, (maximum - minimum) * 0.5f, Quaternionf(), -1, kQueryTriggerUseGlobal,
            &CollectNaiveCandidate, &candidates);
        laneCandidates.resize(lanes.size());
        for (size_t lane = 0; lane < lanes.size(); ++lane)
            for (size_t i = 0; i < candidates.size(); ++i)
                if (!meetingOnly || LaneBoxMeets(lanes[lane], candidates[i].bounds))
                    laneCandidates[lane].push_back(i);
    }

    // Each entry in the lists costs Cast one sweep, so this sum is the number of sweeps per
    // iteration.
    size_t Sweeps() const
    {
        size_t count = 0;
        for (const std::vector<size_t>& each : laneCandidates)
            count += each.size();
        return count;
    }

    // The nearest hit of each lane by squared distance.
    void Cast(dynamic_array<BatchCastResult>& out) const
    {
        // Results are appended without clearing out, so the caller empties it first. A lane that
        // hits nothing adds no entry, and the results can be fewer than the lanes.
        const PhysicsLib::Geometry sphere = PhysicsLib::Geometry::Sphere(kBatchRadius);
        for (size_t laneIndex = 0; laneIndex < lanes.size(); ++laneIndex)
        {
            const NaiveLane& lane = lanes[laneIndex];
            // Serves as the running minimum and as the mark for no hit: if it is unchanged after
            // the candidates, the lane is dropped.
            float best = FLT_MAX;
            BatchCastResult result = {};
            for (size_t i : laneCandidates[laneIndex])
            {
                const NaiveCandidate& candidate = candidates[i];
                PhysicsLib::SweepHit hit;
                if (!PhysicsLib::GeometryQuery::sweep(lane.direction, lane.length, sphere, PhysicsLib::Pose{ Quaternionf(), lane.origin },
                        candidate.geometry, candidate.pose, hit, PhysicsLib::kHitPosition | PhysicsLib::kHitNormal | PhysicsLib::kHitDistance))
                    continue;
                // Measured from the lane's origin to the contact point, not along the path. A
                // sphere travelling 0.3 straight down touches at 0.35, giving 0.1225.
                const float squared = SqrMagnitude(hit.position - lane.origin);
                // A hit at distance 0, where the sphere already touches at its start, is passed
                // over. Of equally near hits the first candidate wins, and the negated tests also
                // turn away NaN.
                if (!(hit.distance > 0.0f) || !(squared < best))
                    continue;
                best = squared;
                result.normal = hit.normal;
                // Moves the contact point out to the sphere's centre, plus a hair. On a top at y =
                // 0 with the normal up, the point is at y = 0.050001.
                result.point = hit.position + hit.normal * (kBatchRadius + 1e-6f);
                result.colliderInstanceID = candidate.collider->GetInstanceID();
            }
            if (best == FLT_MAX)
                continue;
            result.laneIndex = lane.index;
            result.origin = lane.origin;
            result.direction = lane.direction;
            out.push_back(result);
        }
    }

    std::vector<NaiveLane> lanes;
    std::vector<NaiveCandidate> candidates;
    // Runs parallel to lanes, and each inner list holds indices into candidates. Reordering either
    // vector would break the link.
    std::vector<std::vector<size_t> > laneCandidates;
};

void BM_EngineBatchSphereCast(benchmark::State& state)
{
    BenchmarkColliderFloor floor;
    const std::vector<RayPacket> packets = BatchRayPackets();
    dynamic_array<BatchCastResult> results(kMemPhysics);
    for (auto _ : state)
    {
        // Without this, results of earlier iterations would stay in the array, and the hit counter
        // below would grow with the run.
        results.clear();
        // The count given is that of lanes, 1,024, although the array holds 256 packets.
        GetIRaycast()->BatchSphereCast(packets.data(), kBatchLanes, results, -1, false, kBatchLanes, kQueryTriggerUseGlobal, false);
    }
    // Holds the hits of the last iteration. The other batch benchmarks report the same counter, so
    // a difference shows that the sides did not find the same.
    state.counters["hits"] = static_cast<double>(results.size());
}

void CastNaiveBatch(benchmark::State& state, bool meetingOnly)
{
    BenchmarkColliderFloor floor;
    // The constructor queries the world, so the floor must exist first. Gathering candidates
    // happens here, outside the timed loop.
    const NaiveBatch batch(BatchRayPackets(), meetingOnly);
    dynamic_array<BatchCastResult> results(kMemPhysics);
    for (auto _ : state)
    {
        results.clear();
        batch.Cast(results);
    }
    state.counters["hits"] = static_cast<double>(results.size());
    state.counters["sweeps"] = static_cast<double>(batch.Sweeps());
}

void BM_NaiveBatchSphereCast(benchmark::State& state) { CastNaiveBatch(state, false); }
void BM_UnskippableBatchSweeps(benchmark::State& state) { CastNaiveBatch(state, true); }

}

TARVO_BENCHMARK_PROGRAM(PhysicsQueryBenchmarks)
{
    BENCHMARK(BM_EngineRaycastClosest)->UseRealTime();
    BENCHMARK(BM_RawBulletRayTestClosest)->UseRealTime();
    BENCHMARK(BM_EngineRaycastAllInto)->UseRealTime();
    BENCHMARK(BM_RawBulletRayTestAll)->UseRealTime();
    BENCHMARK(BM_EngineOverlapSphereInto)->UseRealTime();
    BENCHMARK(BM_RawBulletContactTestSphere)->UseRealTime();
    // The batch benchmarks share one time unit, so the times in a pair stay comparable.
    BENCHMARK(BM_EngineBatchSphereCast)->UseRealTime()->Unit(benchmark::kMicrosecond);
    BENCHMARK(BM_NaiveBatchSphereCast)->UseRealTime()->Unit(benchmark::kMicrosecond);
    BENCHMARK(BM_UnskippableBatchSweeps)->UseRealTime()->Unit(benchmark::kMicrosecond);
    StartPhysicsWorldBenchmark(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The batch cast stands in two pairs: below 1 against the naive cast means it gains from
    // skipping sweeps, while the other ratio shows what it costs above the sweeps it cannot skip.
    const char* const pairs[][2] = { { "BM_EngineRaycastClosest/real_time", "BM_RawBulletRayTestClosest/real_time" },
        { "BM_EngineRaycastAllInto/real_time", "BM_RawBulletRayTestAll/real_time" },
        { "BM_EngineOverlapSphereInto/real_time", "BM_RawBulletContactTestSphere/real_time" },
        { "BM_EngineBatchSphereCast/real_time", "BM_NaiveBatchSphereCast/real_time" },
        { "BM_EngineBatchSphereCast/real_time", "BM_UnskippableBatchSweeps/real_time" } };
    reporter.PrintPairs("engine queries / raw Bullet", pairs);
    benchmark::Shutdown();
    return 0;
}
