// Controller parameters the clips animate: the Idle state's clip drives
// "run" (a float) and "speed" (an int) through float curves on the
// Animator. Once an animator binds the controller's playable, their setters
// refuse with 16 and their getters read what the last evaluation left; the
// other parameters stay writable, and an unbound playable maps nothing.
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/Animator/AnimatorClipTestSupport.h"
#include "Runtime/Animation/Playables/AnimatorControllerPlayableTestSupport.h"
#include "Runtime/Objects/GameObject/GameObjectTestSupport.h"
#include "Runtime/Objects/Animation/AnimatorInfoRecords.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Animation/Playables/AnimationPlayableOutput.h"

namespace AnimatorCurveParametersTests
{
using namespace AnimatorControllerPlayableTestSupport::Parameters;
using AnimatorControllerPlayableTestSupport::AnimatorControllerPlayableTest;

TEST_F(AnimatorControllerPlayableTest, ParametersTheClipsAnimateRefuseTheirSettersAndReadBackTheEvaluatedValue)
{
    // Curve 0 "run" from 0 to 2, curve 1 "speed" from 1 to 5, over a
    // second; the third curve is unused.
    std::vector<float> samples{ 0, 1, 0, 2, 5, 0 };
    AnimationClip* clip = ProduceForTest<AnimationClip>();
    MakeTwoFrameDenseClip(*clip, samples);
    for (uint32_t id : { kRun, kSpeed, 0u })
    {
        GenericBinding binding;
        binding.attribute = id;
        binding.typeID = TypeRecords::Animator.classID;
        clip->m_ClipBindingConstant.genericBindings.push_back(binding);
    }
    // Idle plays clip 0, Run clip 1.
    for (int32_t i = 0; i < 2; ++i)
        controller->GetFields().m_AnimationClips.push_back(PPtr<AnimationClip>(clip->GetInstanceID()));
    controller->AwakeAfterLoad(kDidLoadFromDisk);
    playable->SetController(controller);
    EXPECT_EQ(uint32_t(kParameterDone), playable->IsParameterControlledByCurve(kRun)) << "unbound: no curve map";
    EXPECT_EQ(uint32_t(kParameterDone), playable->SetFloat(kRun, 0.75f));

    TestGameObjects objects;
    GameObject* hero = objects.MakeGameObject("Hero");
    Animator* animator = objects.AddComponent<Animator>(*hero);
    TestGameObjects::BuildHierarchy(*hero);
    hero->Activate();
    AnimationPlayableOutput* output = CreateAnimationPlayableOutput(*graph, "Feed");
    output->SetTargetAnimator(animator);
    output->SetSourcePlayable(playable);
    animator->RunUpdatePass(0);
    ASSERT_TRUE(animator->IsInitialized());

    const struct
    {
        const char* name;
        uint32_t status;
        uint32_t expected;
    } cases[] = {
        { "run is driven", playable->IsParameterControlledByCurve(kRun), kParameterControlledByCurve },
        { "speed is driven", playable->IsParameterControlledByCurve(kSpeed), kParameterControlledByCurve },
        { "grounded is not", playable->IsParameterControlledByCurve(kGrounded), kParameterDone },
        { "float setter", playable->SetFloat(kRun, 9.0f), kParameterControlledByCurve },
        { "int setter", playable->SetInteger(kSpeed, 9), kParameterControlledByCurve },
        { "bool setter", playable->SetBool(kGrounded, false), kParameterDone },
        { "through the animator", uint32_t(animator->SetFloat(kRun, 9.0f)), kParameterControlledByCurve },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, c.status) << c.name;

    for (double step : { 0.2, 0.3 })
    {
        graph->Evaluate(kEvaluatePhase, step);
        graph->NextFrame();
        animator->RunUpdatePass(0);
        AnimatorStateInfoNative info;
        ASSERT_TRUE(playable->GetAnimatorStateInfo(0, kStateCurrent, info));
        const float t = info.normalizedTime - std::floor(info.normalizedTime);
        SCOPED_TRACE(t);
        ASSERT_GT(t, 0.0f);
        float run = -1.0f;
        int32_t speed = -1;
        EXPECT_EQ(uint32_t(kParameterDone), playable->GetFloat(kRun, run));
        EXPECT_EQ(uint32_t(kParameterDone), playable->GetInteger(kSpeed, speed));
        EXPECT_NEAR(2.0f * t, run, 1e-4f);
        EXPECT_EQ(int32_t(std::lround(1.0f + 4.0f * t)), speed);
    }
    DestroyObjectImmediate(hero);
    DestroySingleObject(clip);
}
}
