// The unused-asset collection over 100,000 run-time assets joined by a random
// reference graph (two references each; one asset in a hundred carries the
// keep flag and so is a root), beside a plain breadth-first walk over the
// same graph held as index arrays. After a first collection has deleted what
// the roots do not reach, every timed collection walks the same live set and
// deletes nothing; both report the live objects they visit per second.
#include <benchmark/benchmark.h>
#include <cstdarg>
#include <cstdio>
#include <random>
#include <vector>
#include "bench/Support/BenchmarkObjectModel.h"
#include "Runtime/Core/Logging/Console.h"
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Objects/Types/TypeRegistry.h"
#include "Runtime/Player/UnusedAssets/CollectUnusedAssets.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "bench/Support/BenchmarkProgram.h"

namespace
{
const int kAssetCount = 100000;
const int kRootEvery = 100;
const uint32_t kKeepWhenUnused = 32;

class BenchScanAsset : public Object
{
public:
    BenchScanAsset(MemoryLabel label, ObjectCreationMode) : Object(label) {}
    const TypeRecord* GetTypeRecord() const override { return &s_TypeRecord; }
    DECLARE_OBJECT_SERIALIZE()

    static inline TypeRecord s_TypeRecord = MakeUnregisteredTypeRecord();
    PPtr<Object> m_First;
    PPtr<Object> m_Second;
};

template<class TransferFunction>
void BenchScanAsset::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_First, "m_First");
    transfer.Transfer(m_Second, "m_Second");
}
IMPLEMENT_OBJECT_SERIALIZE(BenchScanAsset)

void RegisterBenchScanAssetClass()
{
    TypeRegistration registration = {};
    registration.record = TypeRecord{ &TypeRecords::Object, &ObjectFactoryOf<BenchScanAsset>, "BenchScanAsset", "", 30320,
        int32_t(sizeof(BenchScanAsset)), kUndefinedRuntimeTypeIndex, 0, false, false, false };
    registration.destination = &BenchScanAsset::s_TypeRecord;
    GetTypeRegistry().RegisterType(registration);
}

// The graph twice: as objects, and as index arrays for the reference walk.
struct Graph
{
    std::vector<int32_t> first;
    std::vector<int32_t> second;
    std::vector<int32_t> roots;
    size_t liveCount = 0;
};

Graph& GetGraph()
{
    static Graph graph;
    return graph;
}

bool SilenceConsole(int, const char*, va_list)
{
    return false;
}

void BuildGraph()
{
    Graph& graph = GetGraph();
    std::mt19937 random(12345);
    std::uniform_int_distribution<int32_t> pick(0, kAssetCount - 1);
    std::vector<BenchScanAsset*> assets;
    for (int i = 0; i < kAssetCount; ++i)
    {
        assets.push_back(static_cast<BenchScanAsset*>(Object::Produce(&BenchScanAsset::s_TypeRecord, 0, kMemBaseObject, kCreateObjectDefault)));
        graph.first.push_back(pick(random));
        graph.second.push_back(pick(random));
        if (i % kRootEvery == 0)
        {
            assets.back()->SetHideFlags(kKeepWhenUnused);
            graph.roots.push_back(i);
        }
    }
    for (int i = 0; i < kAssetCount; ++i)
    {
        assets[i]->m_First = PPtr<Object>(assets[graph.first[i]]->GetInstanceID());
        assets[i]->m_Second = PPtr<Object>(assets[graph.second[i]]->GetInstanceID());
    }
    // What the roots do not reach goes now; the timed runs find the rest.
    SetConsoleHook(&SilenceConsole);
    CollectUnusedAssets(true);
    graph.liveCount = GetInstanceIDMap()->size();
}

void BM_CollectUnusedAssets(benchmark::State& state)
{
    for (auto _ : state)
        CollectUnusedAssets(true);
    state.SetItemsProcessed(state.iterations() * int64_t(GetGraph().liveCount));
}

void BM_BreadthFirstWalk(benchmark::State& state)
{
    const Graph& graph = GetGraph();
    std::vector<uint8_t> marked(kAssetCount);
    std::vector<int32_t> queue;
    queue.reserve(kAssetCount);
    for (auto _ : state)
    {
        std::fill(marked.begin(), marked.end(), 0);
        queue.clear();
        for (int32_t root : graph.roots)
        {
            marked[root] = 1;
            queue.push_back(root);
        }
        for (size_t next = 0; next < queue.size(); ++next)
            for (int32_t target : { graph.first[queue[next]], graph.second[queue[next]] })
                if (!marked[target])
                {
                    marked[target] = 1;
                    queue.push_back(target);
                }
        benchmark::DoNotOptimize(queue.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(GetGraph().liveCount));
}
}

TARVO_BENCHMARK_PROGRAM(UnusedAssetBenchmarks)
{
    BENCHMARK(BM_CollectUnusedAssets)->UseRealTime()->Unit(benchmark::kMillisecond);
    BENCHMARK(BM_BreadthFirstWalk)->UseRealTime()->Unit(benchmark::kMillisecond);
    StartObjectModelBenchmark(argc, argv, &RegisterBenchScanAssetClass);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    BuildGraph();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double ratio = 0;
    if (reporter.Ratio("BM_CollectUnusedAssets/real_time", "BM_BreadthFirstWalk/real_time", ratio))
        printf("\nCollectUnusedAssets / breadth-first walk over the same graph: %.3f\n", ratio);
    benchmark::Shutdown();
    return 0;
}
