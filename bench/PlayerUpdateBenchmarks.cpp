// The frame's per-behaviour and delayed-call passes beside plain references:
// a behaviour-manager pass over 10,000 behaviours in 5 execution-order
// buckets beside a std::vector<Behaviour*> loop of the same virtual calls,
// and a delayed-call pass over 10,000 due calls (scheduled, then run) beside
// a std::priority_queue scheduler doing the same work. Ratios only.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <queue>
#include <vector>
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkRatios.h"
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Objects/GameObject/Behaviour.h"
#include "Runtime/Player/Behaviours/BehaviourManager.h"
#include "Runtime/Player/DelayedCalls/DelayedCallManager.h"

namespace
{
// Used by all four benchmarks for their item counts, so the rates they report are comparable.
const int kCount = 10000;
// Kept in ascending order, because inCallOrder takes the index here as the calling order. The
// literal 5s below must match its length; each order gets 10000 / 5 = 2000 behaviours.
const int32_t kPlayerUpdateOrders[] = { -200, -100, 0, 100, 200 };

// Raised by Update and by CountCall and never reset, so it gives the calls a visible effect but is
// no count for a single benchmark.
int64_t s_PlayerUpdateCalls = 0;

class PlayerUpdateBenchBehaviour : public Behaviour
{
public:
    PlayerUpdateBenchBehaviour(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode), node(this) {}
    void Update() override { ++s_PlayerUpdateCalls; }
    // Registration and removal do nothing here, which leaves the explicit AddBehaviour call in
    // Behaviours to place each node in the benchmark's own manager.
    void RegisterWithManager() override {}
    void UnregisterFromManager() override {}

    BehaviourListNode node;
};

// Registered with the manager bucket by bucket; the vector holds them in the
// order the manager calls them.
struct Behaviours
{
    BehaviourManager manager;
    std::vector<Behaviour*> inCallOrder;

    Behaviours()
    {
        std::vector<PlayerUpdateBenchBehaviour*> made;
        for (int i = 0; i < kCount; ++i)
        {
            made.push_back(static_cast<PlayerUpdateBenchBehaviour*>(ObjectFactoryOf<PlayerUpdateBenchBehaviour>(kMemBaseObject, kCreateObjectDefault)));
            // Registration goes round the orders in turn: behaviour 7 has 7 % 5 = 2 and gets order
            // 0.
            manager.AddBehaviour(made.back()->node, kPlayerUpdateOrders[i % 5]);
        }
        // Gathers each bucket by stepping 5 at a time: bucket 0 gives 0, 5, 10 and so on, then
        // bucket 1 gives 1, 6, 11. Both passes thus visit the same objects in the same sequence,
        // so memory order does not favour either.
        for (int bucket = 0; bucket < 5; ++bucket)
            for (int i = bucket; i < kCount; i += 5)
                inCallOrder.push_back(made[i]);
    }
};

// Built on the first call and then shared by both behaviour benchmarks. Each calls it before its
// timed loop, so the construction is not measured.
Behaviours& GetBehaviours()
{
    static Behaviours behaviours;
    return behaviours;
}

void BehaviourPass(benchmark::State& state)
{
    BehaviourManager& manager = GetBehaviours().manager;
    for (auto _ : state)
        manager.Update();
    benchmark::DoNotOptimize(s_PlayerUpdateCalls);
    state.SetItemsProcessed(state.iterations() * kCount);
}

void VectorVirtualLoop(benchmark::State& state)
{
    const std::vector<Behaviour*>& behaviours = GetBehaviours().inCallOrder;
    for (auto _ : state)
        for (Behaviour* behaviour : behaviours)
            behaviour->Update();
    benchmark::DoNotOptimize(s_PlayerUpdateCalls);
    state.SetItemsProcessed(state.iterations() * kCount);
}

// The smallest object a delayed call can target. The constructor takes a creation mode it does not
// use, to fit the arguments the factory is given.
class UpdateBenchObject : public Object
{
public:
    UpdateBenchObject(MemoryLabel label, ObjectCreationMode) : Object(label) {}
};

// The calls' objects, in the instance-ID map.
const std::vector<int32_t>& GetObjectIDs()
{
    // Runs once, on the first call. The map is created before any object is assigned an ID, and
    // both schedulers then share the same IDs.
    static std::vector<int32_t> ids = [] {
        CreateInstanceIDMap();
        std::vector<int32_t> made;
        for (int i = 0; i < kCount; ++i)
            made.push_back(Object::AllocateAndAssignInstanceID(ObjectFactoryOf<UpdateBenchObject>(kMemBaseObject, kCreateObjectDefault))->GetInstanceID());
        return made;
    }();
    return ids;
}

// Due times spread over 0.1 s before now (no time manager: now is 0).
float DelayOf(int i)
{
    // Runs from -0.001 at i = 0 to -0.1 at i = 99, then repeats, so each time is shared by 100 of
    // the 10,000 calls and ties are common.
    return -0.001f * static_cast<float>(i % 100 + 1);
}

int CountCall(Object* object, void*)
{
    benchmark::DoNotOptimize(object);
    ++s_PlayerUpdateCalls;
    return 0;
}

// The lock covers one lookup and is released on return, before the callback runs. The reference
// scheduler therefore pays for a lock and a search on each call.
Object* FindObject(int32_t instanceID)
{
    InstanceIDMapLock lock;
    return GetInstanceIDMap()->Find(instanceID);
}

// The manager is made once outside the timed loop; each iteration covers both scheduling the calls
// and the update that runs them.
void DelayedCallPass(benchmark::State& state)
{
    const std::vector<int32_t>& ids = GetObjectIDs();
    DelayedCallManager& manager = *static_cast<DelayedCallManager*>(ObjectFactoryOf<DelayedCallManager>(kMemBaseObject, kCreateObjectDefault));
    for (auto _ : state)
    {
        for (int i = 0; i < kCount; ++i)
            manager.CallDelayed(&CountCall, ids[i], nullptr, nullptr, kDelayedCallFrame, DelayOf(i), 0);
        manager.Update(kDelayedCallFrame);
    }
    // Uses the same memory label the manager was created with.
    DeleteWithLabel(&manager, kMemBaseObject);
    state.SetItemsProcessed(state.iterations() * kCount);
}

// Earliest time first, then scheduling order.
struct QueuedCall
{
    double time;
    int64_t sequence;
    DelayedCallFunction callback;
    int32_t objectID;
    // std::priority_queue puts the greatest element on top, so the comparison is reversed: a call
    // at -0.001 ranks below one at -0.1, which is popped first. With equal times the smaller
    // sequence wins, so call 0 runs before call 100.
    bool operator<(const QueuedCall& other) const
    {
        return time != other.time ? time > other.time : sequence > other.sequence;
    }
};

void PriorityQueueScheduler(benchmark::State& state)
{
    const std::vector<int32_t>& ids = GetObjectIDs();
    std::priority_queue<QueuedCall> queue;
    // Never reset between iterations, so sequence numbers stay unique for the whole run.
    int64_t sequence = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < kCount; ++i)
            queue.push(QueuedCall{ static_cast<double>(DelayOf(i)), sequence++, &CountCall, ids[i] });
        // Now is taken as 0 and all the delays are negative, so the queue is drained in every
        // iteration and none carry over.
        while (!queue.empty() && queue.top().time <= 0.0)
        {
            // Copied before the pop, because top returns a reference to the element that pop
            // removes.
            const QueuedCall call = queue.top();
            queue.pop();
            // An ID that finds no object is skipped without a call.
            if (Object* object = FindObject(call.objectID))
                call.callback(object, nullptr);
        }
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
}

TARVO_BENCHMARK_PROGRAM(PlayerUpdateBenchmarks)
{
    // Comes before the runs because the benchmarks create engine objects on first use.
    StartBenchmarkEngine(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("BehaviourPass", BehaviourPass);
    benchmark::RegisterBenchmark("VectorVirtualLoop", VectorVirtualLoop);
    benchmark::RegisterBenchmark("DelayedCallPass", DelayedCallPass);
    benchmark::RegisterBenchmark("PriorityQueueScheduler", PriorityQueueScheduler);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Each pair names the measured pass first and its reference second, spelled exactly as
    // registered above.
    const char* const pairs[][2] = {
        { "BehaviourPass", "VectorVirtualLoop" },
        { "DelayedCallPass", "PriorityQueueScheduler" },
    };
    reporter.PrintPairs("Ratio of time per pass to the reference:", pairs);
    benchmark::Shutdown();
    return 0;
}
