// An animation mixer over 8 clip playables of 100 dense float curves each,
// at weights 1/8, evaluated once into a pose buffer, beside a plain loop
// that samples the same clips at the same time with the same sampler and
// sums the samples by weight (the masks, weights and the finishing pass of
// the mixer on top of the same sampling).
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <vector>
#include "Runtime/Animation/Clips/AnimationClip.h"
#include "Runtime/Animation/Clips/Evaluation/ClipSampling.h"
#include "Runtime/Animation/Clips/Evaluation/ClipValues.h"
#include "Runtime/Animation/Clips/Muscle/ClipMuscleConstant.h"
#include "Runtime/Animation/Director/DirectorManager.h"
#include "Runtime/Animation/Playables/AnimationClipPlayable.h"
#include "Runtime/Animation/Playables/AnimationMixerPlayable.h"
#include "Runtime/Animation/Playables/PoseBuffer.h"
#include "bench/Support/BenchmarkObjectModel.h"
#include "bench/Support/BenchmarkProgram.h"

namespace
{
// Two measurements share one static data set: the mixer of a playable graph writing into a pose
// buffer, and a loop over per-clip sampling memories and buffers. The constructor fills vectors,
// hands their raw addresses to the layout, the table, the dense clips and the settings, and builds
// the pose and the graph from those settings last, so its steps depend on their order. Whichever
// benchmark runs first builds the data. The program entry starts the object model before that,
// since the constructor produces engine objects and asks for the director manager.
const uint32_t kMixerBenchClips = 8;
const uint32_t kMixerBenchCurves = 100;
const uint32_t kMixerBenchFrames = 31;
// At 30 samples a second this is frame 11.1, so the time falls between the stored frames 11 and 12
// rather than on one of them.
const float kMixerBenchTime = 0.37f;

struct MixerBenchData
{
    MixerBenchData()
    {
        // Sized once, before the layout takes its address; growing the vector later could move the
        // storage and leave the layout pointing at the old block.
        entries.resize(kMixerBenchCurves);
        for (uint32_t i = 0; i < kMixerBenchCurves; ++i)
        {
            entries[i] = motus::ValueConstant{ 1000 + i, motus::kFloatType, i };
            floatCurves.push_back(int16_t(i));
        }
        layout.m_Count = kMixerBenchCurves;
        layout.m_ValueArray.Reset(entries.data());
        table.m_FloatCurves = floatCurves.data();
        samples.resize(kMixerBenchClips);
        for (uint32_t c = 0; c < kMixerBenchClips; ++c)
        {
            AnimationClip* clip = ProduceResetObject<AnimationClip>();
            motus::ClipMuscleConstant* constant = clip->CreateMuscleClip(1024);
            // 31 frames at 30 a second span (31 - 1) / 30 = 1 second, which matches the stop time.
            // Change the frame count, the rate and this value together.
            constant->m_StopTime = 1.0f;
            // Samples go frame by frame, with the 100 curves of a frame side by side, so frame f
            // of curve i sits at f * 100 + i. Clip 2, frame 10, curve 50 holds 2 + 0.5 + 1 = 3.5
            // at index 1050.
            for (uint32_t f = 0; f < kMixerBenchFrames; ++f)
                for (uint32_t i = 0; i < kMixerBenchCurves; ++i)
                    samples[c].push_back(float(c) + 0.01f * float(i) + 0.1f * float(f));
            motus::DenseClip& dense = constant->m_Clip->m_DenseClip;
            dense.m_FrameCount = int32_t(kMixerBenchFrames);
            dense.m_CurveCount = kMixerBenchCurves;
            dense.m_SampleRate = 30.0f;
            dense.m_SampleArraySize = uint32_t(samples[c].size());
            // The clip is given only the address, so the vector must be full by now and stay alive
            // and unchanged as long as the clip is sampled.
            dense.m_SampleArray.Reset(samples[c].data());
            clips.push_back(clip);
            bindings.push_back(ClipBindingEntry{ clip, 0, &table });
            memories.push_back(motus::CreateStreamedClipMemory(*constant->m_Clip, kMixerBenchCurves, allocator));
            buffers.push_back(motus::CreateClipValueBuffer(*constant->m_Clip, allocator));
        }
        defaults = motus::CreateValueArray(&layout, allocator);
        settings.valueConstant = &layout;
        settings.defaultValues = defaults;
        // Taken after the loop has pushed its last entry, since an earlier address could be lost
        // when the vector grew.
        settings.clipBindings = bindings.data();
        settings.clipBindingCount = kMixerBenchClips;
        input.state = &evaluationState;
        // The pose is created from the settings, so the layout, defaults and bindings have to be
        // in place first.
        pose = CreatePoseBuffer(settings, allocator);

        graph = PlayableGraph::Create(GetDirectorManager());
        mixer = CreateAnimationPlayable<AnimationMixerPlayable>(*graph);
        for (uint32_t c = 0; c < kMixerBenchClips; ++c)
        {
            AnimationClipPlayable* playable = CreateAnimationPlayable<AnimationClipPlayable>(*graph);
            playable->SetClip(clips[c]);
            // By now the clip is set and the settings hold a binding entry for it.
            playable->AllocateBindings(settings);
            // Set once, and neither benchmark steps the graph, so each iteration evaluates the
            // same moment.
            playable->SetTime(kMixerBenchTime);
            Playable::Connect(playable, mixer, 0, -1);
            // The weight goes to input c, which relies on the connections above filling the inputs
            // in loop order. An eighth is exact in binary, so the eight weights sum to exactly 1.
            mixer->SetInputWeight(int32_t(c), 1.0f / float(kMixerBenchClips));
        }
        summed.resize(kMixerBenchCurves);
    }

    motus::memory::MotusAllocator allocator{ kMemAnimation };
    std::vector<motus::ValueConstant> entries;
    motus::ValueArrayConstant layout;
    std::vector<int16_t> floatCurves;
    motus::ClipBindingTable table;
    std::vector<std::vector<float> > samples;
    std::vector<AnimationClip*> clips;
    std::vector<ClipBindingEntry> bindings;
    std::vector<motus::ClipSamplingMemory*> memories;
    std::vector<motus::ClipValueBuffer*> buffers;
    motus::ValueArray* defaults = nullptr;
    PlayableEvaluationSettings settings;
    PlayableEvaluationState evaluationState;
    PlayableEvaluationInput input;
    motus::PlayableEvalOutput* pose = nullptr;
    PlayableGraph* graph = nullptr;
    AnimationMixerPlayable* mixer = nullptr;
    std::vector<float> summed;
};

MixerBenchData& MixerBench()
{
    // Built on the first call, which both benchmarks make ahead of their timed loop, so the setup
    // is not measured.
    static MixerBenchData data;
    return data;
}

void MixerOverClipPlayables(benchmark::State& state)
{
    MixerBenchData& data = MixerBench();
    for (auto _ : state)
    {
        PlayableEvaluationOutput output{ data.pose, false };
        // The pose is reused between iterations, so it is prepared again before each evaluation,
        // and that cost is part of the measured time.
        PreparePoseBuffer(data.settings, data.input, output);
        data.mixer->EvaluatePose(data.settings, data.input, output);
        // Reading one result and then clobbering memory keeps the optimizer from dropping the
        // writes to the pose.
        benchmark::DoNotOptimize(data.pose->m_Values->m_FloatValues.Get()[kMixerBenchCurves - 1]);
        benchmark::ClobberMemory();
    }
}

void PlainWeightedSampling(benchmark::State& state)
{
    MixerBenchData& data = MixerBench();
    const float w = 1.0f / float(kMixerBenchClips);
    for (auto _ : state)
    {
        // The loop below adds to what is there, so without this the sums would grow from one
        // iteration to the next.
        std::fill(data.summed.begin(), data.summed.end(), 0.0f);
        for (uint32_t c = 0; c < kMixerBenchClips; ++c)
        {
            const motus::Clip& clip = *data.clips[c]->GetMuscleClip()->m_Clip;
            motus::SampleClipValues(clip, kMixerBenchTime, *data.memories[c], *data.buffers[c]);
            // The clips differ only by the constant c, so each sum comes to clip 0's value plus
            // the mean of 0 to 7, which is 3.5, up to rounding.
            for (uint32_t i = 0; i < kMixerBenchCurves; ++i)
                data.summed[i] += w * data.buffers[c]->m_Values[i];
        }
        benchmark::DoNotOptimize(data.summed[kMixerBenchCurves - 1]);
        benchmark::ClobberMemory();
    }
}
}

TARVO_BENCHMARK_PROGRAM(AnimationPlayableBenchmarks)
{
    StartObjectModelBenchmark(argc, argv, nullptr, &RegisterAnimationClipClasses);
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("MixerOverClipPlayables", MixerOverClipPlayables);
    benchmark::RegisterBenchmark("PlainWeightedSampling", PlainWeightedSampling);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printf("\nRatio of time to the reference (same clips and sampler):\n");
    // Results are looked up by name, so these strings must match the registered ones.
    PrintTimeRatio(reporter, "MixerOverClipPlayables", "PlainWeightedSampling");
    benchmark::Shutdown();
    return 0;
}
