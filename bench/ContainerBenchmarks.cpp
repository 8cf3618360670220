// dynamic_array::push_back beside std::vector::push_back, both starting empty
// so that growth is part of what is measured.
#include "Runtime/Core/Containers/DynamicArray.h"
#include "bench/Support/BenchmarkProgram.h"
#include <benchmark/benchmark.h>
#include <cstdint>
#include <vector>

namespace
{
// Times filling a fresh array with count integers, using one template for both containers so that
// the loops are identical. The array is created and destroyed inside the timed loop, so
// allocation, growth and freeing all count.
template<class Array>
void PushBack(benchmark::State& state)
{
    const int64_t count = state.range(0);
    for (auto _ : state)
    {
        Array array;
        for (int64_t i = 0; i < count; ++i)
            array.push_back(static_cast<int32_t>(i));
        benchmark::DoNotOptimize(array.data());
        benchmark::ClobberMemory();
    }
    // An item is one push: 10 iterations at Arg(1024) report 10240 items, which makes rates
    // comparable across sizes.
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_DynamicArrayPushBack(benchmark::State& state) { PushBack<dynamic_array<int32_t> >(state); }
void BM_StdVectorPushBack(benchmark::State& state) { PushBack<std::vector<int32_t> >(state); }
}

TARVO_BENCHMARK_PROGRAM(ContainerBenchmarks)
{
    BENCHMARK(BM_DynamicArrayPushBack)->Arg(16)->Arg(1024)->Arg(65536);
    BENCHMARK(BM_StdVectorPushBack)->Arg(16)->Arg(1024)->Arg(65536);
    return RunRegisteredBenchmarks(argc, argv);
}
