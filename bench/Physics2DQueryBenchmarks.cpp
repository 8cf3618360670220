// The 2D queries beside the bare library.
//
// Ray cast: 3,000 unit boxes (engine box colliders on the ground body) in a
// grid of 60 columns and 50 rows; Physics2DQueries::Raycast along a row,
// room for 64 hits (filter, one hit per collider, sort by fraction, copy)
// beside b2World::RayCast on an identical bare world with a callback that
// keeps every hit.
//
// Circle overlap: Physics2DQueries::OverlapCircle of radius 3 over the same
// grid (filter, shape test, sort by depth) beside b2World::QueryAABB with
// b2TestOverlap on every reported fixture into a list.
#include <benchmark/benchmark.h>
#include <vector>
#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>
#include "bench/Support/BenchmarkObjectModel.h"
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/Physics2DBenchmarkMain.h"
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Physics2D/Physics2DModule.h"
#include "Runtime/Physics2D/Physics2DQueries.h"

namespace
{
const int kGridColumns = 60;
const int kGridRows = 50;
const float kGridSpacing = 2.0f;
const int kRayCapacity = 64;
const float kCircleRadius = 3.0f;

Vector2f GridPosition(int index)
{
    return Vector2f(float(index % kGridColumns) * kGridSpacing, float(index / kGridColumns) * kGridSpacing);
}

// The row a ray runs along, cycling so that every run casts alike.
float RayRow(int64_t iteration)
{
    return float(iteration % kGridRows) * kGridSpacing;
}

Vector2f CircleCentre(int64_t iteration)
{
    return Vector2f(float(iteration % kGridColumns) * kGridSpacing + 1.0f, float((iteration / kGridColumns) % kGridRows) * kGridSpacing + 1.0f);
}

// The grid as engine box colliders, destroyed with the scene.
class ColliderGrid
{
public:
    ColliderGrid()
    {
        for (int i = 0; i < kGridColumns * kGridRows; ++i)
        {
            GameObject* gameObject = CreateGameObject("Box", { "Transform", "BoxCollider2D" });
            gameObject->FindTransform()->SetPosition(Vector3f(GridPosition(i).x, GridPosition(i).y, 0.0f));
            m_GameObjects.push_back(gameObject->GetInstanceID());
        }
    }
    ~ColliderGrid()
    {
        for (int32_t id : m_GameObjects)
            if (Object* object = InstanceIDToObject(id))
                DestroyObjectImmediate(object);
    }

private:
    std::vector<int32_t> m_GameObjects;
};

// The same grid in a bare world.
class BareGrid
{
public:
    BareGrid() : world(b2Vec2(0.0f, 0.0f))
    {
        b2BodyDef definition;
        b2Body* ground = world.CreateBody(&definition);
        for (int i = 0; i < kGridColumns * kGridRows; ++i)
        {
            b2PolygonShape box;
            box.SetAsBox(0.5f, 0.5f, b2Vec2(GridPosition(i).x, GridPosition(i).y), 0.0f);
            ground->CreateFixture(&box, 0.0f);
        }
    }

    b2World world;
};

class KeepEveryHit : public b2RayCastCallback
{
public:
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override
    {
        hits.push_back(Hit{ fixture, point, normal, fraction });
        return 1.0f;
    }

    struct Hit
    {
        b2Fixture* fixture;
        b2Vec2 point;
        b2Vec2 normal;
        float fraction;
    };
    std::vector<Hit> hits;
};

class KeepOverlaps : public b2QueryCallback
{
public:
    bool ReportFixture(b2Fixture* fixture) override
    {
        if (b2TestOverlap(&circle, 0, fixture->GetShape(), 0, identity, fixture->GetBody()->GetTransform()))
            fixtures.push_back(fixture);
        return true;
    }

    b2CircleShape circle;
    b2Transform identity;
    std::vector<b2Fixture*> fixtures;
};

ContactFilter2D OpenFilter()
{
    ContactFilter2D filter = {};
    filter.m_MaxNormalAngle = 359.9999f;
    return filter;
}

void BM_EngineRaycast(benchmark::State& state)
{
    ColliderGrid grid;
    const ContactFilter2D filter = OpenFilter();
    std::vector<RaycastHit2D> hits(kRayCapacity);
    int64_t iteration = 0;
    for (auto _ : state)
    {
        const Vector2f origin(-5.0f, RayRow(iteration++));
        benchmark::DoNotOptimize(Physics2DQueries::Raycast(origin, Vector2f(1.0f, 0.0f), 200.0f, filter, hits.data(), kRayCapacity));
    }
}

void BM_LibraryRayCastAll(benchmark::State& state)
{
    BareGrid grid;
    KeepEveryHit callback;
    int64_t iteration = 0;
    for (auto _ : state)
    {
        callback.hits.clear();
        const float row = RayRow(iteration++);
        grid.world.RayCast(&callback, b2Vec2(-5.0f, row), b2Vec2(195.0f, row));
        benchmark::DoNotOptimize(callback.hits.data());
    }
}

void BM_EngineOverlapCircle(benchmark::State& state)
{
    ColliderGrid grid;
    const ContactFilter2D filter = OpenFilter();
    int64_t iteration = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(Physics2DQueries::OverlapCircle(CircleCentre(iteration++), kCircleRadius, filter));
}

void BM_LibraryQueryAndTestOverlap(benchmark::State& state)
{
    BareGrid grid;
    KeepOverlaps callback;
    callback.circle.m_radius = kCircleRadius;
    callback.identity.SetIdentity();
    int64_t iteration = 0;
    for (auto _ : state)
    {
        callback.fixtures.clear();
        const Vector2f centre = CircleCentre(iteration++);
        callback.circle.m_p.Set(centre.x, centre.y);
        b2AABB box;
        callback.circle.ComputeAABB(&box, callback.identity, 0);
        grid.world.QueryAABB(&callback, box);
        benchmark::DoNotOptimize(callback.fixtures.data());
    }
}
}

TARVO_BENCHMARK_PROGRAM(Physics2DQueryBenchmarks)
{
    BENCHMARK(BM_EngineRaycast);
    BENCHMARK(BM_LibraryRayCastAll);
    BENCHMARK(BM_EngineOverlapCircle);
    BENCHMARK(BM_LibraryQueryAndTestOverlap);
    const char* const pairs[][2] = { { "BM_EngineRaycast", "BM_LibraryRayCastAll" }, { "BM_EngineOverlapCircle", "BM_LibraryQueryAndTestOverlap" } };
    return RunPhysics2DBenchmarks(argc, argv, "2D queries / library", pairs);
}
