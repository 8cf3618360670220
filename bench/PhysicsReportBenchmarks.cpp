// The physics world's step with collision reports beside raw Bullet's step
// of the same scene: 500 awake boxes resting on a floor of 3000 static
// tiles, each body's GameObject handling OnCollisionEnter, OnCollisionStay
// and OnCollisionExit (one record and one OnCollisionStay per body and
// step), beside btDiscreteDynamicsWorld::stepSimulation(dt, 0). The same
// engine step without handlers shows what the reports themselves cost.
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Types/TypeRegistryTestSupport.h"
#include "bench/Support/BenchmarkColliderFloor.h"
#include "bench/Support/BenchmarkPhysicsWorld.h"
#include "bench/Support/BenchmarkProgram.h"

namespace
{
// One record ties the handler together: registration fills it, the component returns its address,
// and the callbacks are registered under it.
TypeRecord s_BenchCollisionHandlerRecord = MakeUnregisteredTypeRecord();
int64_t s_CollisionMessages = 0;

uint32_t BenchCollisionMessageMask()
{
    // Each message owns the bit at its index, so index 3 would give 8. The shift is defined for
    // indices below 32.
    return (1u << EngineMessages::OnCollisionEnter.messageIndex) | (1u << EngineMessages::OnCollisionStay.messageIndex) |
           (1u << EngineMessages::OnCollisionExit.messageIndex);
}

// Handles the three collision messages by counting them.
class BenchCollisionHandler : public Tarvo::Component
{
public:
    BenchCollisionHandler(MemoryLabel label, ObjectCreationMode mode) : Tarvo::Component(label, mode) {}
    const TypeRecord* GetTypeRecord() const override { return &s_BenchCollisionHandlerRecord; }
    uint32_t GetMessageMask() const override { return BenchCollisionMessageMask(); }
};

void CountBenchCollisionMessage(Object*, int32_t, const MessageData&)
{
    // One counter for all bodies, so it gives a total per run and not per object.
    ++s_CollisionMessages;
}

void RegisterBenchCollisionHandler()
{
    // The type has to be registered before a GameObject can be created with this component by
    // name.
    RegisterTestClass<BenchCollisionHandler>(s_BenchCollisionHandlerRecord, TypeRecords::Component, "BenchCollisionHandler", 99110, [] {
        for (const MessageIdentifier* message : { &EngineMessages::OnCollisionEnter, &EngineMessages::OnCollisionStay, &EngineMessages::OnCollisionExit })
            GetMessageHandler().RegisterMessageCallback(s_BenchCollisionHandlerRecord, *message, &CountBenchCollisionMessage, message->parameterType);
    });
}

// The floor's bodies woken before every step, as the raw scene does.
struct EngineReportWorld
{
    // Both variants build the same floor and bodies; the fourth component is the one difference,
    // so their gap in time comes from the handlers.
    explicit EngineReportWorld(bool handlers)
        : floor(handlers ? BenchmarkColliderFloor({ "Transform", "Rigidbody", "BoxCollider", "BenchCollisionHandler" })
                         : BenchmarkColliderFloor({ "Transform", "Rigidbody", "BoxCollider" }))
    {
        // Thirty steps before any timing let the boxes come to rest, so the first contacts and
        // their enter messages fall outside the measurement.
        for (int i = 0; i < 30; ++i)
            Step();
    }
    void Step()
    {
        // A body at rest would fall asleep and drop out of the solver's work, making later steps
        // cheaper than earlier ones.
        for (Rigidbody* body : floor.bodies)
            body->GetActor()->wakeUp();
        GetPhysicsManagerPtr()->StepSimulation();
    }

    BenchmarkColliderFloor floor;
};

void StepEngine(benchmark::State& state, bool handlers)
{
    EngineReportWorld world(handlers);
    // Reset after the world is built, since the settling steps have already sent messages.
    s_CollisionMessages = 0;
    for (auto _ : state)
        world.Step();
    // With one stay message for each of 500 resting bodies this reads about 500; without handlers
    // nothing raises the counter and it reads 0.
    state.counters["messages/step"] = static_cast<double>(s_CollisionMessages) / static_cast<double>(state.iterations());
}

void BM_WorldStepWithCollisionHandlers(benchmark::State& state) { StepEngine(state, true); }
void BM_WorldStepWithoutHandlers(benchmark::State& state) { StepEngine(state, false); }

void BM_RawBulletRestingStep(benchmark::State& state)
{
    // The argument puts the same number of bodies in the raw scene as the engine's floor is
    // compared with.
    RawBulletFloor::FloorScene scene(RawBulletFloor::kBodies);
    for (auto _ : state)
        scene.Step();
}

}

TARVO_BENCHMARK_PROGRAM(PhysicsReportBenchmarks)
{
    BENCHMARK(BM_WorldStepWithCollisionHandlers)->UseRealTime()->Unit(benchmark::kMicrosecond);
    BENCHMARK(BM_WorldStepWithoutHandlers)->UseRealTime()->Unit(benchmark::kMicrosecond);
    BENCHMARK(BM_RawBulletRestingStep)->UseRealTime()->Unit(benchmark::kMicrosecond);
    // The registration function is handed to the start-up, ahead of the benchmarks that build
    // their worlds with the handler.
    StartPhysicsWorldBenchmark(argc, argv, &RegisterBenchCollisionHandler);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The first two pairs set each engine step against raw Bullet. The last divides one engine
    // step by the other: 1.2 would mean that the reports add a fifth to the step.
    const char* const pairs[][2] = { { "BM_WorldStepWithCollisionHandlers/real_time", "BM_RawBulletRestingStep/real_time" },
        { "BM_WorldStepWithoutHandlers/real_time", "BM_RawBulletRestingStep/real_time" },
        { "BM_WorldStepWithCollisionHandlers/real_time", "BM_WorldStepWithoutHandlers/real_time" } };
    reporter.PrintPairs("world step / raw Bullet step", pairs);
    benchmark::Shutdown();
    return 0;
}
