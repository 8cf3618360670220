// The frame stages' job lists: one job per animator however many of its
// outputs the stage lists, the writes grouped by transform hierarchy, the
// stages over many animators on the job system giving what each animator's
// stages on their own give, and the job fence that a binding waits for.
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/Animator/AnimatorClipTestSupport.h"
#include "Runtime/Animation/Animator/AnimatorStageJobs.h"
#include "Runtime/Animation/Director/DirectorTestSupport.h"
#include "Runtime/Animation/Playables/AnimationClipPlayable.h"
#include "Runtime/Animation/Playables/AnimationPlayableOutput.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Objects/GameObject/GameObjectTestSupport.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Player/Time/TimeTestSupport.h"

namespace
{
// Scenes of heroes, each hero an animator whose clip moves its "Arm"; the
// heroes of one scene share its transform hierarchy.
class AnimatorStageJobsTest : public DirectorTest
{
protected:
    struct Hero
    {
        Animator* animator = nullptr;
        Transform* arm = nullptr;
        // The times its outputs play the clip at.
        std::vector<double> times;
    };

    // scenes × heroesPerScene heroes; hero 1 of each scene has a second
    // output at half weight. The outputs come scene after scene, and a
    // hero's second output after every first one, as a phase lists the
    // outputs of many graphs.
    std::vector<Hero> MakeScenes(int32_t scenes, int32_t heroesPerScene, dynamic_array<AnimationPlayableOutput*>& outputs)
    {
        std::vector<Hero> heroes;
        for (int32_t s = 0; s < scenes; ++s)
        {
            GameObject* scene = m_Objects.MakeGameObject("Scene");
            for (int32_t h = 0; h < heroesPerScene; ++h)
            {
                GameObject* hero = m_Objects.MakeGameObject("Hero");
                GameObject* arm = m_Objects.MakeGameObject("Arm");
                TestGameObjects::Link(*scene, *hero);
                TestGameObjects::Link(*hero, *arm);
                Hero made;
                made.animator = m_Objects.AddComponent<Animator>(*hero);
                made.arm = arm->FindTransform();
                made.times.push_back(0.05 + 0.9 * double(heroes.size()) / double(scenes * heroesPerScene));
                if (h == 1)
                    made.times.push_back(0.5);
                heroes.push_back(made);
            }
            TestGameObjects::BuildHierarchy(*scene);
            scene->Activate();
        }
        for (Hero& hero : heroes)
            hero.animator->GetGameObject()->Activate();
        for (size_t pass = 0; pass < 2; ++pass)
            for (Hero& hero : heroes)
                if (pass < hero.times.size())
                    outputs.push_back(Feed(*hero.animator, hero.times[pass], pass == 0 ? 1.0f : 0.5f));
        return heroes;
    }

    AnimationPlayableOutput* Feed(Animator& animator, double time, float weight)
    {
        PlayableGraph* graph = MakeGraph();
        AnimationClipPlayable* playable = CreateAnimationPlayable<AnimationClipPlayable>(*graph);
        playable->SetClip(m_Clip.clip);
        playable->SetTime(time);
        AnimationPlayableOutput* output = CreateAnimationPlayableOutput(*graph, "Feed");
        output->SetWeight(weight);
        output->SetTargetAnimator(&animator);
        output->SetSourcePlayable(playable);
        return output;
    }

    TestGameObjects m_Objects;
    ArmClip m_Clip;
};

TEST_F(AnimatorStageJobsTest, AnAnimatorHasOneJobForAllItsOutputsAndTheJobsOfAHierarchyFormOneGroupInTheirOrder)
{
    dynamic_array<AnimationPlayableOutput*> outputs(kMemTempAlloc);
    const std::vector<Hero> heroes = MakeScenes(2, 3, outputs);
    const TransformHierarchy* first = heroes[0].arm->GetHierarchyInternal();
    const TransformHierarchy* second = heroes[3].arm->GetHierarchyInternal();
    ASSERT_NE(first, second);
    // Interleaved: scene 2, scene 1, scene 2, scene 1 again with a second
    // pair, scene 1.
    const struct
    {
        size_t hero;
        bool severalOutputs;
    } adds[] = { { 3, false }, { 1, true }, { 4, false }, { 1, true }, { 0, false } };
    AnimatorStageJobList list;
    for (const auto& add : adds)
        ASSERT_TRUE(list.Add(*heroes[add.hero].animator, heroes[add.hero].arm->GetHierarchyInternal(), add.severalOutputs, AnimatorOutputPair{ 1.0f, nullptr }, true));
    ASSERT_EQ(4u, list.jobs.size()) << "the second pair joins hero 1's job";
    EXPECT_EQ(2u, list.jobs[1].pairs->size());

    list.SortByHierarchy();
    dynamic_array<uint32_t> groups(kMemTempAlloc);
    list.FindGroups(groups);
    ASSERT_EQ(3u, groups.size()) << "two hierarchies";
    EXPECT_EQ(0u, groups[0]);
    EXPECT_EQ(2u, groups[1]);
    EXPECT_EQ(4u, groups[2]);
    const bool firstLow = std::less<const TransformHierarchy*>()(first, second);
    const std::vector<Animator*> expected = firstLow ? std::vector<Animator*>{ heroes[1].animator, heroes[0].animator, heroes[3].animator, heroes[4].animator }
                                                     : std::vector<Animator*>{ heroes[3].animator, heroes[4].animator, heroes[1].animator, heroes[0].animator };
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(expected[i], list.jobs[i].animator) << i << ": a group keeps the order its jobs came in";

    AnimatorStageJobList single;
    ASSERT_TRUE(single.Add(*heroes[0].animator, first, false, AnimatorOutputPair{ 1.0f, nullptr }, true));
    ASSERT_TRUE(single.Add(*heroes[0].animator, first, false, AnimatorOutputPair{ 1.0f, nullptr }, true));
    EXPECT_EQ(2u, single.jobs.size()) << "one target output: every pair is a job";
}

TEST_F(AnimatorStageJobsTest, TheStagesOverManyAnimatorsOnTheJobSystemWriteWhatEachAnimatorsOwnStagesWrite)
{
    ASSERT_NE(nullptr, GetJobQueue());
    ASSERT_GT(GetWorkerThreadCount(), 0) << "the jobs run on workers";
    dynamic_array<AnimationPlayableOutput*> staged(kMemTempAlloc);
    dynamic_array<AnimationPlayableOutput*> alone(kMemTempAlloc);
    const std::vector<Hero> together = MakeScenes(4, 4, staged);
    const std::vector<Hero> serial = MakeScenes(4, 4, alone);

    for (int32_t frame = 0; frame < 2; ++frame)
    {
        Animator::FirstUpdatePass(staged);
        Animator::SecondUpdatePass(staged);
        for (const Hero& hero : serial)
        {
            hero.animator->RunUpdatePass(0);
            hero.animator->RunUpdatePass(1);
        }
        for (size_t i = 0; i < together.size(); ++i)
        {
            const Vector3f written = together[i].arm->GetLocalPosition();
            EXPECT_EQ(serial[i].arm->GetLocalPosition(), written) << "hero " << i;
            if (together[i].times.size() == 1)
            {
                const float t = float(together[i].times[0]);
                EXPECT_NEAR(4.0f * t, written.y, 1e-4f) << "hero " << i;
            }
            else
                EXPECT_NEAR(2.0f * float(together[i].times[0]) + 1.0f, written.y, 1e-4f) << "hero " << i << ": both outputs, the second at half weight";
        }
    }
}

struct FenceProbe
{
    Animator* animator;
    std::atomic<int32_t> sawBinding{ -1 };
};

// A job of the animator's fence, as a skinned mesh chains one: it is still
// reading the binding a while after it started.
void ReadBindingLater(void* data)
{
    FenceProbe& probe = *static_cast<FenceProbe*>(data);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    probe.sawBinding = probe.animator->GetClipBinding().bound != nullptr ? 1 : 0;
}

TEST_F(AnimatorStageJobsTest, ABindingFreedOrRebuiltWhileAJobOfTheAnimatorsFenceRunsWaitsForTheJob)
{
    dynamic_array<AnimationPlayableOutput*> outputs(kMemTempAlloc);
    const std::vector<Hero> heroes = MakeScenes(1, 1, outputs);
    Animator& animator = *heroes[0].animator;
    for (const bool rebuild : { false, true })
    {
        animator.RunUpdatePass(0);
        ASSERT_TRUE(animator.IsInitialized());
        FenceProbe probe{ &animator };
        JobFence& fence = animator.GetJobFence();
        ScheduleJobDepends(fence, &ReadBindingLater, &probe, fence);
        if (rebuild)
            animator.Rebind(false);
        else
            animator.ClearBindings();
        EXPECT_EQ(1, probe.sawBinding.load()) << (rebuild ? "rebuilt" : "freed") << ": the job ended before the binding went";
        EXPECT_TRUE(IsJobFenceDone(fence));
    }
}

TEST_F(AnimatorStageJobsTest, UnscaledTimeModeTakesTheFramesUnscaledDeltaAndTheOtherModesTheGraphs)
{
    ManualClock clock;
    ScopedTimeManager scopedTime;
    TimeManager& time = *GetTimeManager();
    StartClockAndFixedSteps(clock, time);
    // Time stands still for the scaled clock and the graph (never
    // evaluated here), not for the unscaled one.
    time.SetTimeScale(0.0f);
    clock.Advance(0.25);
    time.Update();
    ASSERT_EQ(0.0f, time.GetDeltaTime());
    ASSERT_GT(time.GetUnscaledDeltaTime(), 0.0f);
    const struct
    {
        int32_t updateMode;
        bool firstEvaluationOwed;
    } cases[] = { { kAnimationUpdateNormal, true }, { kAnimationUpdateUnscaledTime, false } };
    for (const auto& c : cases)
    {
        dynamic_array<AnimationPlayableOutput*> outputs(kMemTempAlloc);
        Animator& animator = *MakeScenes(1, 1, outputs)[0].animator;
        // Unseen: a frame with time pays the first evaluation off.
        animator.m_CullingMode = Animator::kCullingUpdateTransforms;
        animator.m_UpdateMode = c.updateMode;
        animator.Rebind(false);
        ASSERT_TRUE(animator.IsInitialized());
        ASSERT_FALSE(animator.IsVisible());
        Animator::FirstUpdatePass(outputs);
        EXPECT_EQ(c.firstEvaluationOwed, animator.NeedsFirstEvaluation()) << "update mode " << c.updateMode;
    }
}
}
