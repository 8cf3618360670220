// A recording Animator keeps its controller's state with each written
// frame: replayed backwards, the controller is back in the state and at the
// time of the frames it restores, though its live state had moved on.
#include <gtest/gtest.h>
#include <algorithm>
#include <vector>
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/Animator/AnimatorClipTestSupport.h"
#include "Runtime/Animation/Playables/AnimatorControllerPlayableTestSupport.h"
#include "Runtime/Objects/Animation/AnimatorInfoRecords.h"
#include "Runtime/Objects/GameObject/GameObjectTestSupport.h"

namespace AnimatorRecordingTests
{
using namespace AnimatorControllerPlayableTestSupport::Parameters;
using AnimatorControllerPlayableTestSupport::AnimatorControllerPlayableTest;
using AnimatorControllerPlayableTestSupport::Hash;

TEST_F(AnimatorControllerPlayableTest, ARecordingReplayedBackwardsRestoresTheControllersStateFrameByFrame)
{
    MotionClip motion;
    PlayMotionClip(*controller, motion);
    TestGameObjects objects;
    Animator* animator = MakeControlledAnimator(objects, *controller, false);
    ASSERT_TRUE(animator->IsInitialized());
    PlayableGraph& graph = *PlayableGraph::FromHandle(animator->GetGraph());
    AnimatorControllerPlayable& own = *animator->GetBehaviourSenders()[0]->GetPlayable();
    const auto frame = [&] {
        graph.Evaluate(kEvaluatePhase, 0.1);
        graph.NextFrame();
        animator->RunUpdatePass(0);
        animator->RunUpdatePass(1);
        AnimatorStateInfoNative state;
        EXPECT_TRUE(own.GetAnimatorStateInfo(0, kStateCurrent, state));
        return state;
    };

    // Two frames in Idle, then the jump's half-second transition into Run
    // and two frames there.
    animator->StartRecording(0);
    std::vector<AnimatorStateInfoNative> recorded;
    for (int32_t i = 0; i < 10; ++i)
    {
        if (i == 2)
            own.SetTrigger(kJump);
        recorded.push_back(frame());
    }
    ASSERT_EQ(int32_t(Hash("Run")), recorded.back().nameHash);
    ASSERT_EQ(int32_t(Hash("Idle")), recorded.front().nameHash);

    // Each replayed frame restores the one a frame earlier, down to the
    // first, where it holds.
    animator->SetSpeed(-1.0f);
    for (int32_t i = 8; i >= -2; --i)
    {
        SCOPED_TRACE(i);
        const AnimatorStateInfoNative& expected = recorded[size_t(std::max(i, 0))];
        const AnimatorStateInfoNative state = frame();
        EXPECT_EQ(expected.nameHash, state.nameHash);
        EXPECT_NEAR(expected.normalizedTime, state.normalizedTime, 1e-4f);
    }
    EXPECT_EQ(9, animator->GetRecorder().GetStop()) << "replayed frames are not recorded";

    // Stopped, the live state steps on from the restored one.
    animator->StopRecording();
    const AnimatorStateInfoNative resumed = frame();
    EXPECT_EQ(int32_t(Hash("Idle")), resumed.nameHash);
    EXPECT_GT(resumed.normalizedTime, recorded.front().normalizedTime);
}
}
