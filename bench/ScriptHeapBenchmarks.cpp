// The script heap and collector beside plain native references in the same
// run: small-object allocation (amortised over the collections it causes),
// within the heap's cache of emptied pages and past it, beside malloc and
// free; a full collection (the pause) and the liveness walk
// at 10k, 100k and 1M live objects beside a plain breadth-first walk over an equal native
// graph, and the collection also beside libgc's full collection (GC_gcollect)
// on an equal graph. Ratios are printed at the end.
#include <benchmark/benchmark.h>
#include <gc.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkRatios.h"
#include "Platform/ScriptRuntime/LivenessWalk.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Platform/ScriptRuntime/ScriptRuntime.h"

namespace
{
class BenchNode : public ScriptObject
{
    TARVO_CLASS(BenchNode, ScriptObject)
public:
    Ref<BenchNode> m_Next;
    Ref<BenchNode> m_Other;
    int64_t m_Value = 0;
};

struct NativeNode
{
    NativeNode* next;
    NativeNode* other;
    int64_t value;
    bool marked;
};

constexpr int kRingSize = 4096;

void ScriptNewSmallObject(benchmark::State& state)
{
    int count = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(New<BenchNode>().GetObject());
        if (++count == kRingSize)
        {
            count = 0;
            ScriptRuntime::EndOfFrameSafepoint();
        }
    }
}

// The same allocation in rounds of 48 MB between safepoints, three times the
// 16 MB of emptied pages the heap keeps: each collection gives the pages
// past those back to the system and the next round takes as many fresh.
void ScriptNewSmallObjectPastPageCache(benchmark::State& state)
{
    constexpr int kRoundObjects = 1 << 20;
    int count = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(New<BenchNode>().GetObject());
        if (++count == kRoundObjects)
        {
            count = 0;
            ScriptRuntime::EndOfFrameSafepoint();
        }
    }
}

void MallocSmallObject(benchmark::State& state)
{
    std::vector<void*> ring(kRingSize, nullptr);
    int slot = 0;
    for (auto _ : state)
    {
        free(ring[slot]);
        ring[slot] = calloc(1, sizeof(BenchNode));
        benchmark::DoNotOptimize(ring[slot]);
        slot = (slot + 1) % kRingSize;
    }
    for (void* p : ring)
        free(p);
}

StaticRef<Array<Ref<BenchNode>>> s_Graph;

// Node i links to i + 1 and to (7 i + 3) mod n, in both graphs.
void BuildScriptGraph(int64_t n)
{
    Ref<Array<Ref<BenchNode>>> nodes = Array<Ref<BenchNode>>::New(n);
    for (int64_t i = 0; i < n; ++i)
        nodes->Set(i, New<BenchNode>());
    for (int64_t i = 0; i < n; ++i)
    {
        nodes->Get(i)->m_Next = nodes->Get((i + 1) % n);
        nodes->Get(i)->m_Other = nodes->Get((7 * i + 3) % n);
    }
    s_Graph = nodes;
}

std::vector<NativeNode> BuildNativeGraph(int64_t n)
{
    std::vector<NativeNode> nodes(n);
    for (int64_t i = 0; i < n; ++i)
        nodes[i] = NativeNode{ &nodes[(i + 1) % n], &nodes[(7 * i + 3) % n], 0, false };
    return nodes;
}

void FullCollection(benchmark::State& state)
{
    BuildScriptGraph(state.range(0));
    for (auto _ : state)
        ScriptRuntime::FullGarbageCollect();
    s_Graph = nullptr;
    ScriptRuntime::FullGarbageCollect();
}

// libgc finds its roots in the data segment: the graph hangs off this.
NativeNode** g_LibgcGraph = nullptr;

void LibgcFullCollection(benchmark::State& state)
{
    const int64_t n = state.range(0);
    g_LibgcGraph = static_cast<NativeNode**>(GC_MALLOC(n * sizeof(NativeNode*)));
    for (int64_t i = 0; i < n; ++i)
        g_LibgcGraph[i] = static_cast<NativeNode*>(GC_MALLOC(sizeof(BenchNode)));
    for (int64_t i = 0; i < n; ++i)
    {
        g_LibgcGraph[i]->next = g_LibgcGraph[(i + 1) % n];
        g_LibgcGraph[i]->other = g_LibgcGraph[(7 * i + 3) % n];
    }
    for (auto _ : state)
        GC_gcollect();
    g_LibgcGraph = nullptr;
    GC_gcollect();
}

void LivenessWalk(benchmark::State& state)
{
    BuildScriptGraph(state.range(0));
    size_t reported = 0;
    for (auto _ : state)
        ScriptRuntime::LivenessWalk(BenchNode::StaticClass(), [](ScriptObject* const*, size_t count, void* total) { *static_cast<size_t*>(total) += count; }, &reported);
    benchmark::DoNotOptimize(reported);
    s_Graph = nullptr;
    ScriptRuntime::FullGarbageCollect();
}

void NativeBreadthFirstWalk(benchmark::State& state)
{
    std::vector<NativeNode> nodes = BuildNativeGraph(state.range(0));
    std::vector<NativeNode*> queue;
    queue.reserve(nodes.size());
    for (auto _ : state)
    {
        queue.clear();
        nodes[0].marked = true;
        queue.push_back(&nodes[0]);
        for (size_t head = 0; head < queue.size(); ++head)
        {
            NativeNode* links[] = { queue[head]->next, queue[head]->other };
            for (NativeNode* link : links)
                if (!link->marked)
                {
                    link->marked = true;
                    queue.push_back(link);
                }
        }
        for (NativeNode* node : queue)
            node->marked = false;
        benchmark::DoNotOptimize(queue.size());
    }
}

}

TARVO_BENCHMARK_PROGRAM(ScriptHeapBenchmarks)
{
    StartBenchmarkEngine(argc, argv);
    GC_INIT();
    ScriptRuntime::Initialize("Benchmarks");
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("ScriptNewSmallObject", ScriptNewSmallObject);
    benchmark::RegisterBenchmark("ScriptNewSmallObjectPastPageCache", ScriptNewSmallObjectPastPageCache);
    benchmark::RegisterBenchmark("MallocSmallObject", MallocSmallObject);
    const int64_t sizes[] = { 10000, 100000, 1000000 };
    for (int64_t size : sizes)
    {
        benchmark::RegisterBenchmark("FullCollection", FullCollection)->Arg(size)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("LibgcFullCollection", LibgcFullCollection)->Arg(size)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("LivenessWalk", LivenessWalk)->Arg(size)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("NativeBreadthFirstWalk", NativeBreadthFirstWalk)->Arg(size)->Unit(benchmark::kMicrosecond);
    }
    RatioReporter reporter(RatioReporter::Clock::kCpu);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printf("Ratios (lower is faster):\n");
    PrintTimeRatio(reporter, "ScriptNewSmallObject", "MallocSmallObject");
    PrintTimeRatio(reporter, "ScriptNewSmallObjectPastPageCache", "MallocSmallObject");
    for (const char* size : { "10000", "100000", "1000000" })
    {
        PrintTimeRatio(reporter, std::string("FullCollection/") + size, std::string("LibgcFullCollection/") + size);
        PrintTimeRatio(reporter, std::string("FullCollection/") + size, std::string("NativeBreadthFirstWalk/") + size);
        PrintTimeRatio(reporter, std::string("LivenessWalk/") + size, std::string("NativeBreadthFirstWalk/") + size);
    }
    benchmark::Shutdown();
    return 0;
}
