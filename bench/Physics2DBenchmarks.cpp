// The 2D physics manager beside the bare library.
//
// Fixed step: 500 dynamic boxes (never sleeping) stacked in 25 columns on a
// floor; IPhysics2D::FixedUpdate (step with the contact listener recording,
// the write-back of every body to its Transform, then the contact report
// with a stay report per touching pair) beside b2World::Step on an identical
// world that has no components and an empty listener. Both worlds evolve
// alike, so the runs step the same contacts.
//
// Post-step: 500 interpolated bodies; InterpolatePoses halfway through a
// step (lerp, slerp and one Transform write per body) beside a plain loop of
// the same lerp and QuaternionSlerp into an array.
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>
#include <box2d/b2_body.h>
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
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DModule.h"
#include "Runtime/Physics2D/Physics2DWorldState.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

namespace
{
const int kBoxCount = 500;
const int kColumns = 25;
const float kStep = 0.02f;

Vector2f BoxPosition(int index)
{
    return Vector2f(float(index % kColumns) * 1.5f, 0.6f + float(index / kColumns) * 1.05f);
}

void AddFloor(b2Body& ground)
{
    b2PolygonShape floor;
    floor.SetAsBox(100.0f, 0.5f, b2Vec2(0.0f, -0.5f), 0.0f);
    ground.CreateFixture(&floor, 0.0f);
}

void AddUnitBox(b2Body& body)
{
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    body.CreateFixture(&box, 0.0f)->SetDensity(1.0f);
}

// Rigid bodies on their own game objects in the engine's world, destroyed
// with the scene.
class BodyScene
{
public:
    ~BodyScene()
    {
        for (int32_t id : m_GameObjects)
            if (Object* object = InstanceIDToObject(id))
                DestroyObjectImmediate(object);
        if (m_Floor != nullptr)
            GetPhysics2DGroundBody()->DestroyFixture(m_Floor);
    }

    void AddFloorToGround()
    {
        AddFloor(*GetPhysics2DGroundBody());
        m_Floor = GetPhysics2DGroundBody()->GetFixtureList();
    }

    Rigidbody2D& Add(const Vector2f& position, int32_t interpolate, float gravityScale)
    {
        GameObject* gameObject = CreateGameObject("Box", { "Transform" });
        m_GameObjects.push_back(gameObject->GetInstanceID());
        gameObject->FindTransform()->SetPosition(Vector3f(position.x, position.y, 0.0f));
        Rigidbody2D* body = ProduceResetObject<Rigidbody2D>();
        body->m_SleepingMode = kNeverSleep2D;
        body->m_Interpolate = interpolate;
        body->m_GravityScale = gravityScale;
        gameObject->AddComponentInternal(body);
        return *body;
    }

private:
    std::vector<int32_t> m_GameObjects;
    b2Fixture* m_Floor = nullptr;
};

void BM_ManagerFixedUpdate(benchmark::State& state)
{
    BodyScene scene;
    scene.AddFloorToGround();
    for (int i = 0; i < kBoxCount; ++i)
    {
        Rigidbody2D& body = scene.Add(BoxPosition(i), kInterpolateNone2D, 1.0f);
        AddUnitBox(*body.GetBody());
        body.ResetMassData();
    }
    Physics2DManager& manager = *GetPhysics2DManager();
    for (auto _ : state)
        manager.FixedUpdate();
    state.SetItemsProcessed(state.iterations() * kBoxCount);
}

void BM_BareWorldStep(benchmark::State& state)
{
    b2World world(b2Vec2(0.0f, -9.81f));
    b2ContactListener emptyListener;
    world.SetContactListener(&emptyListener);
    b2BodyDef groundDefinition;
    AddFloor(*world.CreateBody(&groundDefinition));
    for (int i = 0; i < kBoxCount; ++i)
    {
        b2BodyDef definition;
        definition.type = b2_dynamicBody;
        definition.allowSleep = false;
        definition.angularDamping = 0.05f;
        definition.position.Set(BoxPosition(i).x, BoxPosition(i).y);
        b2Body* body = world.CreateBody(&definition);
        AddUnitBox(*body);
        body->ResetMassData();
    }
    for (auto _ : state)
        world.Step(kStep, 8, 3);
    state.SetItemsProcessed(state.iterations() * kBoxCount);
}

void BM_ManagerPostStep(benchmark::State& state)
{
    BodyScene scene;
    for (int i = 0; i < kBoxCount; ++i)
    {
        Rigidbody2D& body = scene.Add(BoxPosition(i), kInterpolate2D, 0.0f);
        body.SetVelocity(Vector2f(1.0f, 0.5f));
        body.GetBody()->SetAngularVelocity(1.0f);
    }
    Physics2DManager& manager = *GetPhysics2DManager();
    manager.FixedUpdate();
    manager.FixedUpdate();
    for (auto _ : state)
        manager.InterpolatePoses(0.5 * kStep);
    state.SetItemsProcessed(state.iterations() * kBoxCount);
}

void BM_PlainLerpAndSlerp(benchmark::State& state)
{
    std::vector<Pose2D> previous(kBoxCount), written(kBoxCount), result(kBoxCount);
    for (int i = 0; i < kBoxCount; ++i)
    {
        const Vector2f at = BoxPosition(i);
        previous[i].position = Vector3f(at.x, at.y, 0.0f);
        previous[i].rotation = Quaternionf(0.0f, 0.0f, std::sin(0.1f * float(i)), std::cos(0.1f * float(i)));
        written[i].position = previous[i].position + Vector3f(0.02f, 0.01f, 0.0f);
        written[i].rotation = Quaternionf(0.0f, 0.0f, std::sin(0.1f * float(i) + 0.01f), std::cos(0.1f * float(i) + 0.01f));
    }
    const float t = 0.5f;
    for (auto _ : state)
    {
        for (int i = 0; i < kBoxCount; ++i)
        {
            result[i].position = t * written[i].position + (1.0f - t) * previous[i].position;
            result[i].rotation = QuaternionSlerp(previous[i].rotation, written[i].rotation, t);
        }
        benchmark::DoNotOptimize(result.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBoxCount);
}
}

TARVO_BENCHMARK_PROGRAM(Physics2DBenchmarks)
{
    BENCHMARK(BM_ManagerFixedUpdate);
    BENCHMARK(BM_BareWorldStep);
    BENCHMARK(BM_ManagerPostStep);
    BENCHMARK(BM_PlainLerpAndSlerp);
    const char* const pairs[][2] = { { "BM_ManagerFixedUpdate", "BM_BareWorldStep" }, { "BM_ManagerPostStep", "BM_PlainLerpAndSlerp" } };
    return RunPhysics2DBenchmarks(argc, argv, "2D physics manager / reference", pairs);
}
