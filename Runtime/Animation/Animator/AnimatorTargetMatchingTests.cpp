// Target matching on an Animator applying root motion, whose controller's
// Idle plays a clip moving the root along x: from start 0.5 of Idle's
// normalized time the root closes the gap to the match target by the end
// and the match resets; a transition on layer 0 ends it in its frame.
#include <gtest/gtest.h>
#include <cmath>
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/Animator/AnimatorClipTestSupport.h"
#include "Runtime/Animation/Playables/AnimatorControllerPlayableTestSupport.h"
#include "Runtime/Objects/Animation/AnimatorInfoRecords.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObjectTestSupport.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Tests/Support/LogSink.h"

namespace AnimatorTargetMatchingTests
{
using namespace AnimatorControllerPlayableTestSupport::Parameters;
using AnimatorControllerPlayableTestSupport::AnimatorControllerPlayableTest;
using AnimatorControllerPlayableTestSupport::Hash;

TEST_F(AnimatorControllerPlayableTest, ATargetMatchClosesTheGapByItsEndAndATransitionEndsItAtOnce)
{
    MotionClip motion;
    PlayMotionClip(*controller, motion);
    const Vector3f target(10.0f, 4.0f, 0.0f);
    for (bool transition : { false, true })
    {
        SCOPED_TRACE(transition ? "a transition on layer 0" : "Idle runs on");
        TestGameObjects objects;
        Animator* animator = MakeControlledAnimator(objects, *controller, true);
        ASSERT_TRUE(animator->IsInitialized());
        {
            LogCapture log;
            Animator::MatchTarget refused;
            refused.start = 0.5f;
            refused.end = 0.25f;
            animator->StartTargetMatching(refused);
            EXPECT_TRUE(log.ExpectMessage("Target matching needs a start time of 0 or more and an end time not before it.", kLogTypeError));
        }
        Animator::MatchTarget match;
        match.position = target;
        match.start = 0.5f;
        match.end = 1.0f;
        match.stateID = int32_t(Hash("Idle"));
        animator->StartTargetMatching(match);
        ASSERT_EQ(0.5f, animator->GetMatchTarget().start);

        PlayableGraph& graph = *PlayableGraph::FromHandle(animator->GetGraph());
        AnimatorControllerPlayable& own = *animator->GetBehaviourSenders()[0]->GetPlayable();
        Transform& root = *animator->GetGameObject()->FindTransform();
        bool matched = false;
        float previousY = 0.0f;
        for (int32_t frame = 0; frame < 20 && !matched; ++frame)
        {
            SCOPED_TRACE(frame);
            if (transition && frame == 2)
                own.SetTrigger(kJump);
            graph.Evaluate(kEvaluatePhase, 0.1);
            graph.NextFrame();
            animator->RunUpdatePass(0);
            AnimatorStateInfoNative state;
            ASSERT_TRUE(own.GetAnimatorStateInfo(0, kStateCurrent, state));
            matched = animator->GetMatchTarget().start < 0.0f;
            if (!matched)
            {
                // Before the start nothing pulls; after it the gap closes
                // a share a frame.
                const float y = root.GetPosition().y;
                if (state.normalizedTime < match.start)
                {
                    EXPECT_EQ(0.0f, y);
                }
                else
                {
                    EXPECT_TRUE(y > previousY && y < target.y) << y;
                }
                previousY = y;
                continue;
            }
            EXPECT_NEAR(target.x, root.GetPosition().x, 1e-4f);
            EXPECT_NEAR(target.y, root.GetPosition().y, 1e-4f);
            EXPECT_EQ(-1, animator->GetMatchTarget().stateID);
            if (transition)
            {
                EXPECT_EQ(2, frame) << "the frame the transition starts, before the start time";
            }
            else
            {
                EXPECT_GE(state.normalizedTime + 1e-4f, match.end) << "not before the end";
            }
        }
        EXPECT_TRUE(matched);
        // Ended, the match pulls no more.
        root.SetPosition(Vector3f(0.0f, 0.0f, 0.0f));
        graph.Evaluate(kEvaluatePhase, 0.1);
        graph.NextFrame();
        animator->RunUpdatePass(0);
        EXPECT_EQ(0.0f, root.GetPosition().y);
    }
}

// The clip's own motion counts: a match target where the clip carries the
// root by the end anyway needs no pull, so each frame the root is where the
// clip alone puts it; a target beyond it is closed on top of that.
TEST_F(AnimatorControllerPlayableTest, ATargetMatchClosesOnlyTheGapTheClipsMotionLeaves)
{
    MotionClip motion;
    PlayMotionClip(*controller, motion);
    for (float targetX : { 2.0f, 3.0f })
    {
        SCOPED_TRACE(targetX);
        TestGameObjects objects;
        Animator* animator = MakeControlledAnimator(objects, *controller, true);
        ASSERT_TRUE(animator->IsInitialized());
        Animator::MatchTarget match;
        match.position = Vector3f(targetX, 0.0f, 0.0f);
        match.start = 0.0f;
        match.end = 1.0f;
        match.stateID = int32_t(Hash("Idle"));
        animator->StartTargetMatching(match);
        PlayableGraph& graph = *PlayableGraph::FromHandle(animator->GetGraph());
        Transform& root = *animator->GetGameObject()->FindTransform();
        // Idle plays the clip at 1.5: the clip alone moves the root 0.3 a
        // frame of 0.1 s and reaches 2 by the state's end.
        bool matched = false;
        for (int32_t frame = 1; frame <= 20 && !matched; ++frame)
        {
            SCOPED_TRACE(frame);
            graph.Evaluate(kEvaluatePhase, 0.1);
            graph.NextFrame();
            animator->RunUpdatePass(0);
            matched = animator->GetMatchTarget().start < 0.0f;
            if (matched)
                break;
            const float clipX = 0.3f * float(frame);
            if (targetX == 2.0f)
                EXPECT_NEAR(clipX, root.GetPosition().x, 1e-4f) << "no pull where the clip arrives anyway";
            else
                EXPECT_GT(root.GetPosition().x, clipX + 1e-3f);
        }
        EXPECT_TRUE(matched);
        EXPECT_NEAR(targetX, root.GetPosition().x, 1e-3f);
    }
}
}
