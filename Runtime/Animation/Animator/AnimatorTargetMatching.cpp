// Target matching: while the current state of layer 0 runs from the
// match's start to its end, each frame's target is moved by the share of
// the remaining time the frame covers of the gap between the match target
// and where the clips' motion would carry the root by the end, so that the
// root arrives by the end; the frame's root motion values follow.
#include "Runtime/Animation/Animator/Animator.h"

#include <algorithm>
#include "Runtime/Animation/Motus/Math/CoreMathConversions.h"
#include "Runtime/Animation/Playables/AnimatorControllerPlayable.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Objects/Animation/AnimatorInfoRecords.h"

void Animator::StartTargetMatching(const MatchTarget& target)
{
    if (!(target.start >= 0.0f) || !(target.end >= target.start))
    {
        ErrorString("Target matching needs a start time of 0 or more and an end time not before it.", GetInstanceID());
        return;
    }
    m_MatchTarget = target;
    m_EvaluationState.targetIndex = 0;
    m_EvaluationState.targetNormalizedTime = target.end;
}

bool Animator::ApplyTargetMatch(float deltaTime, const motus::xform& remaining)
{
    if (m_MatchTarget.start < 0.0f)
        return false;
    AnimatorStateInfoNative state;
    const bool known = m_ControllerPlayable != nullptr && m_ControllerPlayable->GetAnimatorStateInfo(0, kStateCurrent, state);
    const int32_t id = m_MatchTarget.stateID;
    const bool completes =
        !known || (id != state.nameHash && id != state.pathHash && id != state.fullPathHash) || m_ControllerPlayable->IsInTransition(0);
    if (!completes && state.normalizedTime < m_MatchTarget.start)
        return false;
    // The share of the time left to the end that this frame covers.
    float share = 1.0f;
    if (!completes)
    {
        const float step = state.length > 0.0f ? deltaTime / state.length : 0.0f;
        const float left = std::max(m_MatchTarget.end - (state.normalizedTime - step), 0.0f);
        share = left > 0.0f ? std::clamp(step / left, 0.0f, 1.0f) : 1.0f;
    }
    // Where the clips would carry the root by the end: the gap left from
    // there is what the match closes; a match ending early arrives now.
    const motus::xform end = completes ? m_AvatarX : motus::XformMul(m_AvatarX, remaining);
    const motus::float4 weights = motus::ToFloat4(m_MatchTarget.positionWeight) * share;
    m_AvatarX.t = m_AvatarX.t + (motus::ToFloat4(m_MatchTarget.position) - end.t) * weights;
    const motus::float4 turn = motus::QuatMul(motus::QuatConjugate(motus::QuatNormalize(end.q)), motus::QuatNormalize(motus::ToFloat4(m_MatchTarget.rotation)));
    m_AvatarX.q = motus::QuatNormalize(motus::QuatMul(m_AvatarX.q, motus::QuatWeight(motus::QuatAlign(motus::QuatIdentity(), turn), m_MatchTarget.rotationWeight * share)));
    if (share >= 1.0f)
    {
        m_MatchTarget.start = -1.0f;
        m_MatchTarget.stateID = -1;
        m_EvaluationState.targetIndex = -1;
    }
    return true;
}
