// One frame of the player loop over an empty world: every player step
// registered (every module they reach absent) beside the same loop with no
// slot filled. Ratio of time per frame.
#include <benchmark/benchmark.h>
#include "bench/Support/BenchmarkObjectModel.h"
#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"
#include "Runtime/PlayerRuntime/LoopSteps/PlayerLoopSteps.h"
#include "Runtime/Player/PlayerLoop/PlayerLoop.h"
#include "bench/Support/BenchmarkProgram.h"

namespace
{
void PlayerLoopWithPlayerSteps(benchmark::State& state)
{
    GetPlayerLoopCallbacks() = PlayerLoopCallbacks{};
    RegisterPlayerLoopCallbacks();
    for (auto _ : state)
        PlayerLoopFrame(false);
    state.SetItemsProcessed(state.iterations());
}

void PlayerLoopWithNoSlotFilled(benchmark::State& state)
{
    GetPlayerLoopCallbacks() = PlayerLoopCallbacks{};
    for (auto _ : state)
        PlayerLoopFrame(false);
    state.SetItemsProcessed(state.iterations());
}
}

TARVO_BENCHMARK_PROGRAM(PlayerLoopBenchmarks)
{
    StartObjectModelBenchmark(argc, argv, nullptr);
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("PlayerLoopWithPlayerSteps", PlayerLoopWithPlayerSteps);
    benchmark::RegisterBenchmark("PlayerLoopWithNoSlotFilled", PlayerLoopWithNoSlotFilled);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const char* const pairs[][2] = {
        { "PlayerLoopWithPlayerSteps", "PlayerLoopWithNoSlotFilled" },
    };
    reporter.PrintPairs("Ratio of time per frame to the empty loop:", pairs);
    benchmark::Shutdown();
    return 0;
}
