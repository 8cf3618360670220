/*
 * Drives three target matches on one actor through a small state machine that moves at most one
 * step per call. Each call looks up the animator and its controller playable afresh, prints the
 * state and the root's pose, and then lets Advance start the next match or set the trigger. The
 * step is kept in s_MatchStep for the whole process, and a failed lookup ends the probe for good.
 */
#include "Tests/PlayerTestBuild/TargetMatchingProbe.h"

#include <cstdio>
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/Director/PlayableGraph.h"
#include "Runtime/Animation/Playables/AnimatorControllerPlayable.h"
#include "Runtime/Objects/Animation/AnimatorInfoRecords.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "tools/DataBuilder/AnimatorControllerAuthoring.h"

namespace
{
enum MatchProbeStep
{
    kMatchProbeStartA,
    kMatchProbeRunA,
    kMatchProbeRunB,
    kMatchProbeLeaving,
    kMatchProbeStartC,
    kMatchProbeDone,
    kMatchProbeFailed
};
MatchProbeStep s_MatchStep = kMatchProbeStartA;

Animator* MatchAnimator()
{
    GameObject* actor = GameObject::Find(kMatchActorName);
    return actor != nullptr ? static_cast<Animator*>(actor->FindComponentOfType(&TypeRecords::Animator)) : nullptr;
}

// The source of the animator's own output.
AnimatorControllerPlayable* MatchControllerPlayable(const Animator& animator)
{
    PlayableGraph* graph = PlayableGraph::FromHandle(animator.GetGraph());
    if (graph == nullptr || graph->GetOutputs().empty())
        return nullptr;
    // A source of another kind gives null, which the caller treats like a missing actor.
    return dynamic_cast<AnimatorControllerPlayable*>(graph->GetOutputs().front()->GetSourcePlayable());
}

void StartMatch(Animator& animator, const MatchProbeTarget& target, const char* label, int frame)
{
    Animator::MatchTarget match;
    match.position = target.position;
    match.rotation = target.rotation;
    match.positionWeight = target.positionWeight;
    match.rotationWeight = target.rotationWeight;
    match.start = target.start;
    match.end = target.end;
    // The name's hash is cast to signed because stateID is compared and stored as int32_t, as
    // nameHash is below.
    match.stateID = int32_t(AuthoredNameID(kMatchWalkState));
    animator.StartTargetMatching(match);
    printf("match start %s frame %d\n", label, frame);
}

// The next match or trigger once the run reached its point.
void Advance(Animator& animator, const AnimatorStateInfoNative& state, bool inTransition, int frame)
{
    // A start time of 0 or more is taken as a match in force, a negative one as none.
    const bool matching = animator.GetMatchTarget().start >= 0.0f;
    switch (s_MatchStep)
    {
    case kMatchProbeStartA:
        StartMatch(animator, kMatchA, "A", frame);
        s_MatchStep = kMatchProbeRunA;
        break;
    case kMatchProbeRunA:
        // Match A was started in an earlier call, so a negative start here means that it has
        // ended.
        if (!matching)
        {
            StartMatch(animator, kMatchB, "B", frame);
            s_MatchStep = kMatchProbeRunB;
        }
        break;
    case kMatchProbeRunB:
        // Normalized time goes on counting over the loops: 1.45 is 45% into the second one. Match
        // B's window runs from 1.25 to 1.7, so the trigger falls inside it.
        if (state.normalizedTime >= kMatchLeaveAt)
        {
            animator.SetTrigger(AuthoredNameID(kMatchLeaveTrigger));
            printf("match leave frame %d\n", frame);
            s_MatchStep = kMatchProbeLeaving;
        }
        break;
    case kMatchProbeLeaving:
        // Both conditions are needed so that Rest is the only state playing. C then starts in the
        // next call, not in this one.
        if (!inTransition && state.nameHash == int32_t(AuthoredNameID(kMatchRestState)))
            s_MatchStep = kMatchProbeStartC;
        break;
    case kMatchProbeStartC:
        StartMatch(animator, kMatchC, "C", frame);
        s_MatchStep = kMatchProbeDone;
        break;
    // Once C has started no step is left, but the caller goes on printing each frame.
    default:
        break;
    }
}
}

void StepTargetMatchingProbe(int frame)
{
    if (s_MatchStep == kMatchProbeFailed)
        return;
    Animator* animator = MatchAnimator();
    AnimatorControllerPlayable* playable = animator != nullptr ? MatchControllerPlayable(*animator) : nullptr;
    AnimatorStateInfoNative state;
    // The checks run in order, so the state is read only from a playable that exists. Losing the
    // actor late in the run fails the probe just as a missing one does at the start.
    if (playable == nullptr || !playable->GetAnimatorStateInfo(0, kStateCurrent, state))
    {
        printf("match probe found no actor\n");
        fflush(stdout);
        s_MatchStep = kMatchProbeFailed;
        return;
    }
    const bool inTransition = playable->IsInTransition(0);
    const Transform& root = *animator->GetGameObject()->FindTransform();
    const Vector3f p = root.GetPosition();
    const Quaternionf q = root.GetRotation();
    printf("match frame %d state %s time %.6f transition %d position %.6f %.6f %.6f rotation %.6f %.6f %.6f %.6f start %.3f\n", frame,
        playable->ResolveHash(uint32_t(state.nameHash)).c_str(), state.normalizedTime, inTransition ? 1 : 0, p.x, p.y, p.z, q.x, q.y, q.z, q.w,
        animator->GetMatchTarget().start);
    // Comes after the print, so a frame's line shows the start time from before this step: the
    // line of the frame that starts B still shows A as ended, and "match start B" follows it.
    Advance(*animator, state, inTransition, frame);
    fflush(stdout);
}
