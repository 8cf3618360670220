#pragma once
// The reference of the callback benchmarks: every std::function of a vector
// called in order with one rising int32 argument per iteration.
#include <benchmark/benchmark.h>
#include <cstdint>
#include <functional>
#include <vector>

inline void RunStdFunctionLoop(benchmark::State& state, const std::vector<std::function<void(int32_t)>>& functions)
{
    int32_t value = 0;
    for (auto _ : state)
    {
        ++value;
        for (const std::function<void(int32_t)>& function : functions)
            function(value);
        benchmark::ClobberMemory();
    }
}
