// One frame of 500 sprite actors, each an Animator running the game's
// actor controller (Idle, Walk and Shot on one layer, each state a compiled
// sprite clip on the actor's body; every other actor walking): each
// animator's graph steps its state machines, then the prepare stage over
// all 500 evaluates the poses on the job system and the process stage writes
// the sprites; beside a plain loop
// over the same 500 that steps each controller's state machines, samples
// the clip of the state each actor is in with the clip sampler and writes
// the sprite it names into the renderer (what the graph, the stages and the
// bindings add to the work itself).
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/Clips/AnimationClip.h"
#include "Runtime/Animation/Clips/Evaluation/ClipSampling.h"
#include "Runtime/Animation/Clips/Muscle/ClipMuscleConstant.h"
#include "Runtime/Animation/Controller/AnimatorController.h"
#include "Runtime/Animation/Director/PlayableGraph.h"
#include "Runtime/Animation/Motus/Memory/MotusAllocator.h"
#include "Runtime/Animation/Playables/AnimationPlayableOutput.h"
#include "Runtime/Animation/Playables/AnimatorControllerPlayable.h"
#include "Runtime/Core/Utilities/CRC32.h"
#include "Runtime/Objects/GameObject/ComponentAdding.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Registration/RegistrationLists.h"
#include "Runtime/Rendering/Sprites/Sprite.h"
#include "Runtime/Rendering/Sprites/SpriteRenderer.h"
#include "bench/Support/BenchmarkObjectModel.h"
#include "bench/Support/BenchmarkProgram.h"
#include "tools/DataBuilder/DataBuilderParts.h"
#include "tools/DataBuilder/GameLevelAnimators.h"
#include "tools/DataBuilder/GameLevelPrefabs.h"

namespace
{
const int32_t kAnimatorBenchActors = 500;
const float kAnimatorBenchDeltaTime = 1.0f / 60.0f;
const char kAnimatorBenchActorName[] = "BenchActor";
// The controller's clips in its order: idle, walk, shot.
const int32_t kAnimatorBenchIdleClip = 0;
const int32_t kAnimatorBenchWalkClip = 1;

struct AnimatorBenchActor
{
    Animator* animator = nullptr;
    PlayableGraph* graph = nullptr;
    AnimatorControllerPlayable* controller = nullptr;
    SpriteRenderer* renderer = nullptr;
    // The reference's own: the clip of the actor's state, its time and
    // its sampler's records.
    AnimationClip* clip = nullptr;
    float time = 0.0f;
    motus::ClipSamplingMemory* memory = nullptr;
    motus::ClipValueBuffer* buffer = nullptr;
};

struct AnimatorBenchData
{
    bool Make()
    {
        for (Sprite*& frame : frames)
            frame = ProduceResetObject<Sprite>();
        if (!MakeGameActorAnimator(objects, kAnimatorBenchActorName, frames, false, made))
            return false;
        const uint32_t moving = CRCDone(CRCFeed(CRCBegin(), "Moving", std::strlen("Moving")));
        for (int32_t i = 0; i < kAnimatorBenchActors; ++i)
        {
            GameObject* root = CreateGameObject(kAnimatorBenchActorName, { "Transform" });
            GameObject* body = CreateGameObject(GameActorBodyName(kAnimatorBenchActorName), { "Transform", "SpriteRenderer" });
            if (root == nullptr || body == nullptr)
                return false;
            body->FindTransform()->SetParent(root->FindTransform(), kLocalValuesStay);
            AnimatorBenchActor actor;
            actor.renderer = static_cast<SpriteRenderer*>(body->GetComponentAt(1));
            core::string error;
            actor.animator = static_cast<Animator*>(AddComponent(*root, &TypeRecords::Animator, nullptr, &error));
            if (actor.animator == nullptr)
                return false;
            actor.animator->m_Controller = PPtr<RuntimeAnimatorController>(made.controller->GetInstanceID());
            actor.animator->Rebind(false);
            actor.graph = PlayableGraph::FromHandle(actor.animator->GetGraph());
            if (!actor.animator->IsInitialized() || actor.graph == nullptr || actor.animator->GetBehaviourSenders().size() != 1)
                return false;
            actor.controller = actor.animator->GetBehaviourSenders()[0]->GetPlayable();
            for (PlayableOutput& output : actor.graph->GetOutputs())
                outputs.push_back(static_cast<AnimationPlayableOutput*>(&output));
            const bool walks = i % 2 == 1;
            actor.animator->SetBool(moving, walks);
            actor.clip = static_cast<AnimationClip*>(made.assets[size_t(walks ? kAnimatorBenchWalkClip : kAnimatorBenchIdleClip)]);
            const motus::Clip& clip = *actor.clip->GetMuscleClip()->m_Clip;
            actor.memory = motus::CreateStreamedClipMemory(clip, motus::ClipCurveCount(clip), allocator);
            actor.buffer = motus::CreateClipValueBuffer(clip, allocator);
            actors.push_back(actor);
        }
        // A first frame binds the clips and enters the states.
        RunStages();
        return true;
    }

    // The director's order: the graphs step, then both stages run over
    // every output of the phase.
    void RunStages()
    {
        for (AnimatorBenchActor& actor : actors)
        {
            actor.graph->Evaluate(kEvaluatePhase, kAnimatorBenchDeltaTime);
            actor.graph->NextFrame();
        }
        Animator::FirstUpdatePass(outputs);
        Animator::SecondUpdatePass(outputs);
    }

    void RunPlainLoop()
    {
        for (AnimatorBenchActor& actor : actors)
        {
            actor.controller->UpdateStateMachines(kAnimatorBenchDeltaTime, false);
            const float length = float(actor.clip->GetLength());
            actor.time = std::fmod(actor.time + kAnimatorBenchDeltaTime, length > 0.0f ? length : 1.0f);
            motus::SampleClipValues(*actor.clip->GetMuscleClip()->m_Clip, actor.time, *actor.memory, *actor.buffer);
            const dynamic_array<PPtr<Object> >& sprites = actor.clip->m_ClipBindingConstant.pptrCurveMapping;
            const size_t index = size_t(actor.buffer->m_Values[0]);
            if (index < sprites.size())
                actor.renderer->SetSprite(PPtr<Sprite>(sprites[index].GetInstanceID()));
        }
    }

    motus::memory::MotusAllocator allocator{ kMemAnimation };
    SampleObjects objects;
    Sprite* frames[kGameActorFrameCount] = {};
    GameActorAnimator made;
    std::vector<AnimatorBenchActor> actors;
    dynamic_array<AnimationPlayableOutput*> outputs{ kMemDynamicArray };
};

AnimatorBenchData& AnimatorBench()
{
    static AnimatorBenchData data;
    return data;
}

void AnimatorStagesOfSpriteActors(benchmark::State& state)
{
    AnimatorBenchData& data = AnimatorBench();
    for (auto _ : state)
    {
        data.RunStages();
        benchmark::ClobberMemory();
    }
}

void PlainStateStepsAndSprites(benchmark::State& state)
{
    AnimatorBenchData& data = AnimatorBench();
    for (auto _ : state)
    {
        data.RunPlainLoop();
        benchmark::ClobberMemory();
    }
}
}

TARVO_BENCHMARK_PROGRAM(AnimatorBenchmarks)
{
    StartObjectModelBenchmark(argc, argv, nullptr, &InstallRegistrationLists);
    const bool made = AnimatorBench().Make();
    if (!made)
        printf("The actors or their animators could not be made; nothing is measured.\n");
    benchmark::Initialize(&argc, argv);
    if (made)
    {
        benchmark::RegisterBenchmark("AnimatorStagesOfSpriteActors/500", AnimatorStagesOfSpriteActors);
        benchmark::RegisterBenchmark("PlainStateStepsAndSprites/500", PlainStateStepsAndSprites);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (made)
    {
        printf("\nRatio of time to the reference (the same state steps, clips and sprite writes):\n");
        PrintTimeRatio(reporter, "AnimatorStagesOfSpriteActors/500", "PlainStateStepsAndSprites/500");
    }
    benchmark::Shutdown();
    return 0;
}
