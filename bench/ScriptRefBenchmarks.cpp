// What the script runtime's safety nets cost, beside plain native code in the
// same run: walking a linked list through Ref copies (each step constructs
// a Ref, checks where it lives and checks the access) beside the same walk
// through raw pointers; and small-object allocation with a live set larger
// than the heap's page cache (so pages come from the memory manager) beside
// malloc and free. The collection pauses are in ScriptHeapBenchmarks.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkRatios.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Platform/ScriptRuntime/ScriptRuntime.h"

namespace
{
class ChainNode : public ScriptObject
{
    TARVO_CLASS(ChainNode, ScriptObject)
public:
    Ref<ChainNode> m_Next;
    int64_t m_Value = 0;
    int64_t m_Padding = 0;
};

struct NativeChainNode
{
    NativeChainNode* next;
    int64_t value;
};

constexpr int64_t kChainLength = 1000;

StaticRef<ChainNode> s_Chain;

void RefCopyChainWalk(benchmark::State& state)
{
    Ref<ChainNode> head = New<ChainNode>();
    for (int64_t i = 1; i < kChainLength; ++i)
    {
        Ref<ChainNode> node = New<ChainNode>();
        node->m_Value = i;
        node->m_Next = head;
        head = node;
    }
    s_Chain = head;
    for (auto _ : state)
    {
        int64_t sum = 0;
        for (Ref<ChainNode> node = s_Chain.Get(); !node.IsNull();)
        {
            sum += node->m_Value;
            Ref<ChainNode> next = node->m_Next;
            node = next;
        }
        benchmark::DoNotOptimize(sum);
    }
    s_Chain = nullptr;
    ScriptRuntime::FullGarbageCollect();
}

void RawPointerChainWalk(benchmark::State& state)
{
    std::vector<NativeChainNode> nodes(kChainLength);
    for (int64_t i = 0; i < kChainLength; ++i)
        nodes[i] = NativeChainNode{ i + 1 < kChainLength ? &nodes[i + 1] : nullptr, i };
    NativeChainNode* volatile head = &nodes[0];
    for (auto _ : state)
    {
        int64_t sum = 0;
        for (NativeChainNode* node = head; node != nullptr;)
        {
            sum += node->value;
            NativeChainNode* next = node->next;
            node = next;
        }
        benchmark::DoNotOptimize(sum);
    }
}

// 512k live objects of 48 bytes: 24 MB, past the heap's 16 MB page cache.
constexpr int64_t kLiveObjects = 512 * 1024;

StaticRef<Array<Ref<ChainNode>>> s_Live;

void ScriptNewPastPageCache(benchmark::State& state)
{
    s_Live = Array<Ref<ChainNode>>::New(kLiveObjects);
    int64_t slot = 0;
    for (auto _ : state)
    {
        s_Live.Get()->Set(slot, New<ChainNode>());
        if (++slot == kLiveObjects)
        {
            // Everything but the array becomes garbage: most pages go back.
            slot = 0;
            s_Live = Array<Ref<ChainNode>>::New(kLiveObjects);
            ScriptRuntime::FullGarbageCollect();
        }
    }
    s_Live = nullptr;
    ScriptRuntime::FullGarbageCollect();
}

void MallocPastPageCache(benchmark::State& state)
{
    std::vector<void*> live(kLiveObjects, nullptr);
    int64_t slot = 0;
    for (auto _ : state)
    {
        live[slot] = calloc(1, sizeof(ChainNode));
        benchmark::DoNotOptimize(live[slot]);
        if (++slot == kLiveObjects)
        {
            slot = 0;
            for (void*& p : live)
            {
                free(p);
                p = nullptr;
            }
        }
    }
    for (void* p : live)
        free(p);
}

void PrintScriptRefRatio(const RatioReporter& reporter, const std::string& measured, const std::string& reference, const char* goal)
{
    double ratio;
    if (reporter.Ratio(measured, reference, ratio))
        printf("  %-30s / %-30s %8.2f  (goal %s)\n", measured.c_str(), reference.c_str(), ratio, goal);
}
}

TARVO_BENCHMARK_PROGRAM(ScriptRefBenchmarks)
{
    StartBenchmarkEngine(argc, argv);
    ScriptRuntime::Initialize("Benchmarks");
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("RefCopyChainWalk", RefCopyChainWalk);
    benchmark::RegisterBenchmark("RawPointerChainWalk", RawPointerChainWalk);
    benchmark::RegisterBenchmark("ScriptNewPastPageCache", ScriptNewPastPageCache);
    benchmark::RegisterBenchmark("MallocPastPageCache", MallocPastPageCache);
    RatioReporter reporter(RatioReporter::Clock::kReal);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printf("Ratios (lower is faster):\n");
    PrintScriptRefRatio(reporter, "RefCopyChainWalk", "RawPointerChainWalk", "<= 2");
    PrintScriptRefRatio(reporter, "ScriptNewPastPageCache", "MallocPastPageCache", "<= 1.5");
    benchmark::Shutdown();
    return 0;
}
