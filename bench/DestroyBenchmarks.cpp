// Main-thread time to destroy a tree of 10,000 objects (5,000 GameObjects
// with a Transform each, every GameObject the parent of up to 100 others)
// with DestroyObjectImmediate, which tears the tree down here and leaves the
// destructors and frees to the deletion thread, beside destroying the same
// objects one by one with DestroyOneObject (children before their parents,
// components before their GameObject). Building the tree is not timed.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>
#include "bench/Support/BenchmarkObjectModel.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Player/BatchDelete/BatchDelete.h"
#include "bench/Support/BenchmarkProgram.h"

namespace
{
const int kGameObjectCount = 5000;
const int kChildrenPerParent = 100;

// GameObject i is a child of GameObject (i - 1) / 100; linked as loading
// links them, then the root builds the hierarchy.
std::vector<GameObject*> BuildTree()
{
    std::vector<GameObject*> gameObjects;
    for (int i = 0; i < kGameObjectCount; ++i)
    {
        GameObject* gameObject = ProduceResetObject<GameObject>();
        Transform* transform = ProduceResetObject<Transform>();
        gameObject->AppendComponentPair(transform);
        if (i > 0)
        {
            Transform* parent = gameObjects[(i - 1) / kChildrenPerParent]->FindTransform();
            parent->GetChildrenInternal().push_back(transform);
            transform->SetParentInternal(parent);
        }
        gameObjects.push_back(gameObject);
    }
    gameObjects[0]->FindTransform()->AwakeAfterLoad(kDidLoadFromDisk);
    return gameObjects;
}

void BM_DestroyObjectImmediateTree(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        std::vector<GameObject*> gameObjects = BuildTree();
        state.ResumeTiming();
        DestroyObjectImmediate(gameObjects[0]);
    }
    state.SetItemsProcessed(state.iterations() * kGameObjectCount * 2);
}

void BM_DestroyOneObjectEach(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        std::vector<GameObject*> gameObjects = BuildTree();
        state.ResumeTiming();
        for (int i = kGameObjectCount - 1; i >= 0; --i)
        {
            DestroyOneObject(gameObjects[i]->FindTransform());
            DestroyOneObject(gameObjects[i]);
        }
    }
    state.SetItemsProcessed(state.iterations() * kGameObjectCount * 2);
}
}

TARVO_BENCHMARK_PROGRAM(DestroyBenchmarks)
{
    BENCHMARK(BM_DestroyObjectImmediateTree)->UseRealTime();
    BENCHMARK(BM_DestroyOneObjectEach)->UseRealTime();
    StartObjectModelBenchmark(argc, argv, nullptr);
    StartBatchDeleteThread();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double ratio = 0;
    if (reporter.Ratio("BM_DestroyObjectImmediateTree/real_time", "BM_DestroyOneObjectEach/real_time", ratio))
        printf("\nMain-thread time of DestroyObjectImmediate on the tree / DestroyOneObject one by one: %.3f\n", ratio);
    benchmark::Shutdown();
    StopBatchDeleteThread();
    return 0;
}
