// The 2D physics library additions beside the library's own routines on the
// same inputs: the rounded polygon collision beside the polygon collision,
// a rounded polygon's ray cast beside the polygon ray cast, and a step of
// 500 boxes with our polygon contact beside the library's contact entry.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>
#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include "Runtime/Physics2D/Library/RoundedPolygonCollision.h"
#include "Runtime/Physics2D/Library/TarvoPolygonContact.h"
#include "Runtime/Physics2D/Library/TarvoPolygonShape.h"
#include "bench/Support/BenchmarkProgram.h"

namespace
{
constexpr int kBoxPairCount = 64;
constexpr int kSteppedBoxCount = 500;

TarvoPolygonShape BenchBox(float radius)
{
    TarvoPolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    box.m_radius = radius;
    return box;
}

// Pairs of boxes touching at assorted offsets and angles.
std::vector<std::pair<b2Transform, b2Transform>> BoxPairs()
{
    std::vector<std::pair<b2Transform, b2Transform>> pairs;
    for (int i = 0; i < kBoxPairCount; ++i)
    {
        const float t = static_cast<float>(i) / kBoxPairCount;
        pairs.emplace_back(b2Transform(b2Vec2(0.0f, 0.0f), b2Rot(0.0f)), b2Transform(b2Vec2(0.95f, 0.8f * t - 0.4f), b2Rot(0.6f * t)));
    }
    return pairs;
}

void CollidePairs(benchmark::State& state, bool rounded)
{
    // The same vertices; only the radius decides the path.
    const TarvoPolygonShape box = BenchBox(rounded ? 0.11f : 0.01f);
    const auto pairs = BoxPairs();
    for (auto _ : state)
        for (const auto& pair : pairs)
        {
            b2Manifold manifold;
            if (rounded)
                CollideRoundedPolygons2D(&manifold, &box, pair.first, &box, pair.second);
            else
                b2CollidePolygons(&manifold, &box, pair.first, &box, pair.second);
            benchmark::DoNotOptimize(manifold);
        }
    state.SetItemsProcessed(state.iterations() * kBoxPairCount);
}

void RayCasts(benchmark::State& state, bool rounded)
{
    const TarvoPolygonShape ours = BenchBox(0.11f);
    b2PolygonShape stock;
    stock.SetAsBox(0.5f, 0.5f);
    const b2Transform xf(b2Vec2(0.0f, 0.0f), b2Rot(0.3f));
    std::vector<b2RayCastInput> rays(kBoxPairCount);
    for (int i = 0; i < kBoxPairCount; ++i)
    {
        const float t = static_cast<float>(i) / kBoxPairCount;
        rays[i].p1.Set(-3.0f, 2.0f * t - 1.0f);
        rays[i].p2.Set(3.0f, 1.0f - 2.0f * t);
        rays[i].maxFraction = 1.0f;
    }
    for (auto _ : state)
        for (const b2RayCastInput& ray : rays)
        {
            b2RayCastOutput output;
            const bool hit = rounded ? ours.RayCast(&output, ray, xf, 0) : stock.RayCast(&output, ray, xf, 0);
            benchmark::DoNotOptimize(hit);
            benchmark::DoNotOptimize(output);
        }
    state.SetItemsProcessed(state.iterations() * kBoxPairCount);
}

// 500 boxes falling onto a floor, stepped; the world is made afresh per
// run because the contact table switch needs no live polygon contacts.
void StepBoxes(benchmark::State& state, bool ours)
{
    TarvoPolygonContact::UseForPolygonPairs(ours);
    {
        b2World world(b2Vec2(0.0f, -9.81f));
        b2BodyDef floorDefinition;
        TarvoPolygonShape floor;
        floor.SetAsBox(60.0f, 0.5f);
        world.CreateBody(&floorDefinition)->CreateFixture(&floor, 0.0f);
        const TarvoPolygonShape box = BenchBox(0.01f);
        for (int i = 0; i < kSteppedBoxCount; ++i)
        {
            b2BodyDef definition;
            definition.type = b2_dynamicBody;
            // Awake bodies, so every run steps the same contacts.
            definition.allowSleep = false;
            definition.position.Set(static_cast<float>(i % 50) * 1.1f - 27.0f, 1.0f + static_cast<float>(i / 50) * 1.05f);
            world.CreateBody(&definition)->CreateFixture(&box, 1.0f);
        }
        for (int i = 0; i < 60; ++i)
            world.Step(0.02f, 8, 3);
        for (auto _ : state)
            world.Step(0.02f, 8, 3);
    }
    TarvoPolygonContact::UseForPolygonPairs(true);
}

void BM_RoundedCollision(benchmark::State& state) { CollidePairs(state, true); }
void BM_LibraryPolygonCollision(benchmark::State& state) { CollidePairs(state, false); }
void BM_RoundedRayCast(benchmark::State& state) { RayCasts(state, true); }
void BM_LibraryPolygonRayCast(benchmark::State& state) { RayCasts(state, false); }
void BM_StepWithOurContact(benchmark::State& state) { StepBoxes(state, true); }
void BM_StepWithLibraryContact(benchmark::State& state) { StepBoxes(state, false); }
}

TARVO_BENCHMARK_PROGRAM(Physics2DLibraryBenchmarks)
{
    BENCHMARK(BM_RoundedCollision);
    BENCHMARK(BM_LibraryPolygonCollision);
    BENCHMARK(BM_RoundedRayCast);
    BENCHMARK(BM_LibraryPolygonRayCast);
    BENCHMARK(BM_StepWithOurContact)->Unit(benchmark::kMicrosecond);
    BENCHMARK(BM_StepWithLibraryContact)->Unit(benchmark::kMicrosecond);
    return RunRegisteredBenchmarks(argc, argv);
}
