// Push-pop pairs on the lock-free AtomicStack and AtomicQueue beside a
// mutex-guarded std::vector and std::deque, on 1, 2, 4 and 8 threads sharing
// one container. Compare each lock-free run with its locked reference at the
// same thread count.
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Threads/AtomicQueue.h"
#include "Runtime/Core/Threads/AtomicStack.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "bench/Support/BenchmarkProgram.h"
#include <benchmark/benchmark.h>
#include <deque>
#include <vector>

namespace
{
// Shared by all threads of a run; never destroyed.
AtomicStack* SharedStack()
{
    static AtomicStack* stack = CreateAtomicStack();
    return stack;
}

AtomicQueue* SharedQueue()
{
    static AtomicQueue* queue = CreateAtomicQueue();
    return queue;
}

void BM_AtomicStackPushPop(benchmark::State& state)
{
    AtomicStack* stack = SharedStack();
    AtomicNode* node = NewWithLabel<AtomicNode>(kMemThread);
    for (auto _ : state)
    {
        stack->Push(node);
        // Another thread may have taken ours; any node will do.
        while ((node = stack->Pop()) == nullptr)
        {
        }
        benchmark::DoNotOptimize(node);
    }
    DeleteWithLabel(node, kMemThread);
}

void BM_AtomicQueuePushPop(benchmark::State& state)
{
    AtomicQueue* queue = SharedQueue();
    AtomicNode* node = NewWithLabel<AtomicNode>(kMemThread);
    for (auto _ : state)
    {
        queue->Enqueue(node);
        // A producer between its two steps can hide finished entries briefly.
        while ((node = queue->Dequeue()) == nullptr)
        {
        }
        benchmark::DoNotOptimize(node);
    }
    DeleteWithLabel(node, kMemThread);
}

template<class Container>
struct Locked
{
    Mutex mutex;
    Container items;
};

void BM_MutexVectorPushPop(benchmark::State& state)
{
    static Locked<std::vector<void*> > shared;
    void* item = &state;
    for (auto _ : state)
    {
        {
            ScopedMutexLock lock(shared.mutex);
            shared.items.push_back(item);
        }
        ScopedMutexLock lock(shared.mutex);
        item = shared.items.back();
        shared.items.pop_back();
        benchmark::DoNotOptimize(item);
    }
}

void BM_MutexDequePushPop(benchmark::State& state)
{
    static Locked<std::deque<void*> > shared;
    void* item = &state;
    for (auto _ : state)
    {
        {
            ScopedMutexLock lock(shared.mutex);
            shared.items.push_back(item);
        }
        ScopedMutexLock lock(shared.mutex);
        item = shared.items.front();
        shared.items.pop_front();
        benchmark::DoNotOptimize(item);
    }
}
}

TARVO_BENCHMARK_PROGRAM(AtomicBenchmarks)
{
    BENCHMARK(BM_AtomicStackPushPop)->ThreadRange(1, 8)->UseRealTime();
    BENCHMARK(BM_MutexVectorPushPop)->ThreadRange(1, 8)->UseRealTime();
    BENCHMARK(BM_AtomicQueuePushPop)->ThreadRange(1, 8)->UseRealTime();
    BENCHMARK(BM_MutexDequePushPop)->ThreadRange(1, 8)->UseRealTime();
    return RunRegisteredBenchmarks(argc, argv);
}
