// The director's phase 3 over 200 graphs of 10 native playables each (a root
// with nine inputs) on the main-thread list, beside a plain loop over the
// same playables calling the same virtual advance and prepare; and the
// playable handle node pool's take and return beside a mutex-guarded vector
// used as a stack, one thread.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <mutex>
#include <vector>
#include "Runtime/Animation/Director/DirectorManager.h"
#include "Runtime/Animation/Director/Playable.h"
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkRatios.h"

namespace
{
// Sets up 200 playing graphs once and times a director frame over them against a direct loop over
// the same playables. Both benchmarks share one lazily built data set, so they touch identical
// objects. A second, independent pair times taking and returning one handle node from the
// director's pool against popping and pushing on a vector under a mutex. The entry point starts
// the engine first, because the data and the pool come from the director manager.
const int kDirectorGraphs = 200;
const int kDirectorInputs = 9;

// Refusing parallel evaluation keeps these playables on the main thread, as in the plain loop.
// PrepareFrame does one small addition, so the timing is mostly traversal and virtual calls.
class MainThreadPlayable : public Playable
{
public:
    MainThreadPlayable() : Playable(0) {}
    bool CanEvaluateInParallel() const override { return false; }
    void PrepareFrame(const PlayableTraversal& traversal) override { weight += traversal.data->effectiveWeight; }
    float weight = 0.0f;
};

// Gives each graph an output to drive its root from, with empty overrides so that the output adds
// almost no work of its own.
class SilentOutput : public PlayableOutput
{
public:
    explicit SilentOutput(PlayableGraph* graph) : PlayableOutput(0, graph) {}
    int32_t GetPlayableKind() const override { return 0; }
    void RegisterFrameCallbacks(PlayableOutputFrameCallbacks&) override {}
    void NotifyTopologyChanged() override {}
};

struct DirectorBenchData
{
    // Each graph contributes a root and nine inputs, so the list ends up with 200 * 10 = 2000
    // playables, each root followed directly by its inputs.
    DirectorBenchData()
    {
        DirectorManager& director = GetDirectorManager();
        for (int g = 0; g < kDirectorGraphs; ++g)
        {
            PlayableGraph* graph = PlayableGraph::Create(director);
            // Must match the phase that DirectorPhase3 passes to RunPhase.
            graph->SetPhase(3);
            MainThreadPlayable* root = new MainThreadPlayable();
            graph->AddPlayable(*root);
            playables.push_back(root);
            for (int i = 0; i < kDirectorInputs; ++i)
            {
                MainThreadPlayable* input = new MainThreadPlayable();
                graph->AddPlayable(*input);
                Playable::Connect(input, root, 0, -1);
                playables.push_back(input);
            }
            SilentOutput* output = new SilentOutput(graph);
            graph->AddOutput(*output);
            output->SetSourcePlayable(root);
            graph->Play();
        }
        // Runs once after all graphs have been set playing, so this work falls in setup and not in
        // the timed frames.
        director.ProcessGraphCommands();
    }

    std::vector<Playable*> playables;
};

// The static is constructed on the first call, so whichever benchmark runs first builds the graphs
// and later calls reuse them.
DirectorBenchData& BenchData()
{
    static DirectorBenchData data;
    return data;
}

void DirectorPhase3(benchmark::State& state)
{
    // Called only for its side effect: the graphs must exist before the timed loop starts.
    BenchData();
    DirectorManager& director = GetDirectorManager();
    for (auto _ : state)
    {
        director.PrepareFrame(1.0f, 0.016f, 0.016f);
        director.RunPhase(3);
        benchmark::ClobberMemory();
    }
}

void PlainPlayableLoop(benchmark::State& state)
{
    DirectorBenchData& data = BenchData();
    // One frame record serves every playable, so the loop leaves out the per-graph frame setup and
    // measures just the calls themselves.
    FrameData frame;
    for (auto _ : state)
    {
        for (Playable* playable : data.playables)
        {
            playable->AdvanceTime(0.016);
            playable->PrepareFrame(PlayableTraversal{&frame, playable, nullptr});
        }
        benchmark::ClobberMemory();
    }
}

// Returns each node before taking the next, so at most one node is out at a time.
void PlayableNodePoolTakeReturn(benchmark::State& state)
{
    HandleNodePool& pool = GetDirectorManager().GetPlayableNodes();
    for (auto _ : state)
    {
        PlayableHandleNode* node = pool.Take(nullptr);
        benchmark::DoNotOptimize(node);
        pool.Return(node);
    }
}

void MutexVectorStackPushPop(benchmark::State& state)
{
    std::mutex mutex;
    // Starts with 128 entries so back and pop_back never meet an empty vector. The size moves
    // between 128 and 127, so push_back has no need to reallocate.
    std::vector<PlayableHandleNode*> stack(128, nullptr);
    for (auto _ : state)
    {
        PlayableHandleNode* node = nullptr;
        {
            // The inner scope releases the mutex before the second lock; std::mutex is not
            // recursive, so holding it across both would deadlock. Two lock cycles per iteration
            // mirror the separate Take and Return calls.
            std::lock_guard<std::mutex> lock(mutex);
            node = stack.back();
            stack.pop_back();
        }
        benchmark::DoNotOptimize(node);
        std::lock_guard<std::mutex> lock(mutex);
        stack.push_back(node);
    }
}
}

TARVO_BENCHMARK_PROGRAM(DirectorBenchmarks)
{
    StartBenchmarkEngine(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("DirectorPhase3", DirectorPhase3);
    benchmark::RegisterBenchmark("PlainPlayableLoop", PlainPlayableLoop);
    benchmark::RegisterBenchmark("PlayableNodePoolTakeReturn", PlayableNodePoolTakeReturn);
    benchmark::RegisterBenchmark("MutexVectorStackPushPop", MutexVectorStackPushPop);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printf("\nRatio of time to the reference (same playables, same calls):\n");
    // The names must equal the registered ones, since results are looked up by name.
    PrintTimeRatio(reporter, "DirectorPhase3", "PlainPlayableLoop");
    printf("\nRatio of time to the reference (a locked vector stack):\n");
    PrintTimeRatio(reporter, "PlayableNodePoolTakeReturn", "MutexVectorStackPushPop");
    benchmark::Shutdown();
    return 0;
}
