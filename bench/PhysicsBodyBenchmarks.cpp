// Rigid bodies and box colliders beside the physics library's own actors
// and shapes. Per call, over 500 one-box bodies: AddForce, SetVelocity and
// GetVelocity beside addForce, setLinearVelocity and getLinearVelocity on
// 500 raw one-box actors. Per shape: 1,000 box colliders on child
// GameObjects of one body, each enabled (its shape built on the body, the
// body's mass updated) and then each disabled (its shape released), beside
// 1,000 raw box shapes added to one actor, each followed by the library's
// mass update, then removed.
#include <vector>
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Physics/Colliders/BoxCollider.h"
#include "Runtime/Physics/Library/Actors.h"
#include "Runtime/Physics/Library/Physics.h"
#include "Runtime/Physics/Library/Scene.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/PhysicsWorld.h"
#include "Runtime/Physics/Rigidbody/Rigidbody.h"
#include "Runtime/Player/Registration/RegistrationListsHook.h"
#include "Runtime/Player/Time/TimeManager.h"
#include "bench/Support/BenchmarkPhysicsWorld.h"
#include "bench/Support/BenchmarkProgram.h"

namespace
{
// Both sides of each per-call pair loop over this many bodies, so one benchmark iteration is 500
// calls. SetItemsProcessed multiplies by the same constant, which makes the items rate a rate of
// single calls.
const int kBodies = 500;
const int kColliders = 1000;
const Vector3f kPush(0.0f, 1.0f, 0.0f);

// Lays the bodies out in rows of 25, two units apart, all at height 10. The division is done on
// integers before the cast, so index 26 gives column 1 and row 1, which is (2, 10, 2). Unit boxes
// placed this way keep a gap of one unit and do not touch.
Vector3f SpreadPosition(int i)
{
    return Vector3f(static_cast<float>(i % 25) * 2.0f, 10.0f, static_cast<float>(i / 25) * 2.0f);
}

// The engine side of the per-call pairs. The game objects are what gets destroyed; the Rigidbody
// pointers are only a flat list into their components, so that the timed loops do no component
// lookup. They must not be used once the game objects are gone.
struct EngineBodies
{
    EngineBodies()
    {
        for (int i = 0; i < kBodies; ++i)
        {
            GameObject* gameObject = CreateGameObject("body", { "Transform", "Rigidbody", "BoxCollider" });
            gameObject->FindTransform()->SetPosition(SpreadPosition(i));
            gameObjects.push_back(gameObject);
            // The cast relies on the creation list above naming "Rigidbody"; if that name is
            // dropped, the lookup has nothing to find and the timed loops would use a bad pointer.
            bodies.push_back(static_cast<Rigidbody*>(gameObject->FindComponentOfType(Rigidbody::GetStaticTypeRecord())));
        }
    }
    ~EngineBodies()
    {
        for (GameObject* gameObject : gameObjects)
            DestroyGameObject(*gameObject);
    }
    std::vector<GameObject*> gameObjects;
    std::vector<Rigidbody*> bodies;
};

// The library side: the same 500 positions, with one box of half extent 0.5 and mass 1 per actor.
// The destructor releases the actors directly, so an instance must not outlive the scene and SDK
// it was built from.
struct RawActors
{
    RawActors()
    {
        for (int i = 0; i < kBodies; ++i)
        {
            PhysicsLib::RigidDynamic* actor = GetPhysicsSDK()->createRigidDynamic(PhysicsLib::Pose{ Quaternionf(), SpreadPosition(i) });
            actor->createShape(PhysicsLib::Geometry::Box(Vector3f(0.5f, 0.5f, 0.5f)), *GetDefaultPhysicsMaterial());
            // Runs after createShape so that the box is already on the actor when mass and inertia
            // are set.
            PhysicsLib::RigidBodyExt::setMassAndUpdateInertia(*actor, 1.0f);
            GetPhysicsScene()->addActor(*actor);
            actors.push_back(actor);
        }
    }
    ~RawActors()
    {
        for (PhysicsLib::RigidDynamic* actor : actors)
            actor->release();
    }
    std::vector<PhysicsLib::RigidDynamic*> actors;
};

// Nothing steps the simulation between iterations, so the timing holds the calls alone and not the
// motion they would cause.
void BM_BodyAddForce(benchmark::State& state)
{
    EngineBodies world;
    // The force as a caller holds it, not a constant: the body's inline zero
    // test cannot be decided at compile time and runs on every call.
    Vector3f push = kPush;
    benchmark::DoNotOptimize(push);
    for (auto _ : state)
        for (Rigidbody* body : world.bodies)
            body->AddForce(push, kEngineForce);
    state.SetItemsProcessed(state.iterations() * kBodies);
}

void BM_LayerAddForce(benchmark::State& state)
{
    RawActors world;
    Vector3f push = kPush;
    // Hides the value from the optimiser just as the body benchmark does, so both loops pass a
    // force that is loaded at run time.
    benchmark::DoNotOptimize(push);
    for (auto _ : state)
        for (PhysicsLib::RigidDynamic* actor : world.actors)
            actor->addForce(push, PhysicsLib::kForceModeForce, true);
    state.SetItemsProcessed(state.iterations() * kBodies);
}

// Here kPush serves as a velocity. The same value is written on every pass, so later iterations do
// the same work on the same state.
void BM_BodySetVelocity(benchmark::State& state)
{
    EngineBodies world;
    for (auto _ : state)
        for (Rigidbody* body : world.bodies)
            body->SetVelocity(kPush);
    state.SetItemsProcessed(state.iterations() * kBodies);
}

void BM_LayerSetVelocity(benchmark::State& state)
{
    RawActors world;
    for (auto _ : state)
        for (PhysicsLib::RigidDynamic* actor : world.actors)
            actor->setLinearVelocity(kPush, true);
    state.SetItemsProcessed(state.iterations() * kBodies);
}

void BM_BodyGetVelocity(benchmark::State& state)
{
    EngineBodies world;
    // The result is handed to DoNotOptimize because an otherwise unused getter could be removed if
    // it is inlined, leaving an empty loop to be timed.
    for (auto _ : state)
        for (Rigidbody* body : world.bodies)
            benchmark::DoNotOptimize(body->GetVelocity());
    state.SetItemsProcessed(state.iterations() * kBodies);
}

void BM_LayerGetVelocity(benchmark::State& state)
{
    RawActors world;
    for (auto _ : state)
        for (PhysicsLib::RigidDynamic* actor : world.actors)
            benchmark::DoNotOptimize(actor->getLinearVelocity());
    state.SetItemsProcessed(state.iterations() * kBodies);
}

// Times the life of a shape through the component. Creating, parenting and placing the objects
// happens before the loop, so only the SetEnabled calls are measured. One item is one enable plus
// one disable.
void BM_BoxColliderCreateRelease(benchmark::State& state)
{
    GameObject* root = CreateGameObject("body", { "Transform", "Rigidbody" });
    std::vector<BoxCollider*> boxes;
    for (int i = 0; i < kColliders; ++i)
    {
        GameObject* child = CreateGameObject("box", { "Transform", "BoxCollider" });
        child->FindTransform()->SetParent(root->FindTransform(), kWorldPositionStays);
        // Ten boxes to a layer, with layers 0.1 apart: index 237 goes to x = 7, y = 2.3. The raw
        // benchmark uses the same formula for its local poses.
        child->FindTransform()->SetPosition(Vector3f(static_cast<float>(i % 10), static_cast<float>(i / 10) * 0.1f, 0.0f));
        BoxCollider* box = static_cast<BoxCollider*>(child->FindComponentOfType(BoxCollider::GetStaticTypeRecord()));
        // Boxes start disabled so that the first timed pass begins as all later ones do, with no
        // box enabled on the body.
        box->SetEnabled(false);
        boxes.push_back(box);
    }
    for (auto _ : state)
    {
        // All boxes are enabled before the first is disabled. The body therefore fills from 0 to
        // 1,000 boxes in each iteration, and any cost that grows with the number of shapes is part
        // of the result.
        for (BoxCollider* box : boxes)
            box->SetEnabled(true);
        for (BoxCollider* box : boxes)
            box->SetEnabled(false);
    }
    state.SetItemsProcessed(state.iterations() * kColliders);
    DestroyGameObject(*root);
}

void BM_LayerShapeAddRemove(benchmark::State& state)
{
    PhysicsLib::RigidDynamic* actor = GetPhysicsSDK()->createRigidDynamic(PhysicsLib::Pose());
    GetPhysicsScene()->addActor(*actor);
    // Sized once up front, so the timed loop only overwrites slots and never grows the vector.
    // Pointers left from the previous iteration are replaced before they are read again.
    std::vector<PhysicsLib::Shape*> shapes(kColliders);
    for (auto _ : state)
    {
        for (int i = 0; i < kColliders; ++i)
        {
            shapes[static_cast<size_t>(i)] = actor->createShape(PhysicsLib::Geometry::Box(Vector3f(0.5f, 0.5f, 0.5f)), *GetDefaultPhysicsMaterial());
            shapes[static_cast<size_t>(i)]->setLocalPose(PhysicsLib::Pose{ Quaternionf(), Vector3f(static_cast<float>(i % 10), static_cast<float>(i / 10) * 0.1f, 0.0f) });
            // Stays inside the loop, once per shape. A single update after all 1,000 shapes would
            // be much less work than the collider side does and would skew the ratio.
            PhysicsLib::RigidBodyExt::setMassAndUpdateInertia(*actor, 1.0f);
        }
        for (PhysicsLib::Shape* shape : shapes)
            actor->detachShape(*shape, true);
    }
    state.SetItemsProcessed(state.iterations() * kColliders);
    actor->release();
}

}

TARVO_BENCHMARK_PROGRAM(PhysicsBodyBenchmarks)
{
    // UseRealTime makes the library append "/real_time" to the reported name. The name pairs
    // further down must carry that suffix to match, so changing one means changing the other.
    BENCHMARK(BM_BodyAddForce)->UseRealTime();
    BENCHMARK(BM_LayerAddForce)->UseRealTime();
    BENCHMARK(BM_BodySetVelocity)->UseRealTime();
    BENCHMARK(BM_LayerSetVelocity)->UseRealTime();
    BENCHMARK(BM_BodyGetVelocity)->UseRealTime();
    BENCHMARK(BM_LayerGetVelocity)->UseRealTime();
    BENCHMARK(BM_BoxColliderCreateRelease)->UseRealTime()->Unit(benchmark::kMillisecond);
    BENCHMARK(BM_LayerShapeAddRemove)->UseRealTime()->Unit(benchmark::kMillisecond);
    StartPhysicsWorldBenchmark(argc, argv);
    // Initialize removes the flags it knows from argv; whatever remains is reported as
    // unrecognised and ends the program with 1 before anything is timed.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const char* const calls[][2] = { { "BM_BodyAddForce/real_time", "BM_LayerAddForce/real_time" },
        { "BM_BodySetVelocity/real_time", "BM_LayerSetVelocity/real_time" }, { "BM_BodyGetVelocity/real_time", "BM_LayerGetVelocity/real_time" } };
    // Ratios can be printed only after the run, since the reporter gathers the timings while the
    // benchmarks execute. In each pair the engine's entry comes first and the library's second.
    reporter.PrintPairs("body / library actor, per call", calls);
    const char* const shapes[][2] = { { "BM_BoxColliderCreateRelease/real_time", "BM_LayerShapeAddRemove/real_time" } };
    reporter.PrintPairs("box collider / library shape, create and release", shapes);
    benchmark::Shutdown();
    return 0;
}
