// The process stage's human side: a human avatar's evaluated pose goes onto
// its skeleton and the skeleton is solved (on the job system), then each IK
// pass a layer asks for lets the scripts ("OnAnimatorIK" with the layer)
// and the behaviours (mask 16) set goals on the main thread, which are
// solved and written again. Goals may be set only while a pass runs.
#include "Runtime/Animation/Animator/Animator.h"

#include <algorithm>
#include "Runtime/Animation/Motus/Math/CoreMathConversions.h"
#include "Runtime/Animation/Playables/AnimatorControllerPlayable.h"
#include "Runtime/Animation/Playables/PoseBuffer.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Objects/BaseClasses/DisallowImmediateDestroyScope.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageData.h"

bool Animator::HasHumanPose() const
{
    return m_Human.IsBound() && m_ClipBinding.pose != nullptr && m_ClipBinding.pose->m_HumanPose != nullptr;
}

int32_t Animator::IKPassCount() const
{
    int32_t passes = 0;
    for (const std::unique_ptr<AnimatorBehaviourSender>& sender : m_BehaviourSenders)
        if (const AnimatorControllerPlayable* playable = sender->GetPlayable())
            passes = std::max(passes, playable->GetLayerCount());
    return passes;
}

void Animator::PoseHuman()
{
    if (!HasHumanPose())
        return;
    // The feet get goals when a playable asked for foot IK; with at most
    // one layer per controller the placement pose is the muscle pose
    // itself.
    m_Human.input->m_AnimatorFlagB = m_LinearVelocityBlending;
    m_Human.input->m_FootGoals = m_FootIK;
    PoseHumanSkeleton(*m_AvatarConstant, m_Human, *m_ClipBinding.pose->m_HumanPose, m_AvatarX, m_EvaluationState.deltaTime, m_FirstEval, IKPassCount() <= 1);
}

void Animator::SolveHuman()
{
    if (IsInitialized() && HasHumanPose())
        SolveHumanSkeleton(*m_AvatarConstant, m_Human);
}

void Animator::StepIKPass(int32_t pass)
{
    const bool asked = IsInitialized() && std::any_of(m_BehaviourSenders.begin(), m_BehaviourSenders.end(), [pass](const std::unique_ptr<AnimatorBehaviourSender>& sender) {
        return sender->GetPlayable() != nullptr && sender->GetPlayable()->LayerHasIKPass(pass);
    });
    if (asked)
        RunIKPass(pass);
    // A script may have unbound the animator meanwhile.
    const bool again = asked && IsInitialized() && HasHumanPose();
    if (HasHumanPose())
        m_Human.workspace->m_IKEnabled = again;
    m_TransformsNeedWriting = again;
}

void Animator::RunIKPass(int32_t layer)
{
    // A script or a behaviour may unbind or destroy the animator: it stays
    // until the scope ends.
    DisallowImmediateDestroyScope keepObjects;
    m_StateFlags |= kRunningIK;
    GameObject& gameObject = *GetGameObject();
    if (gameObject.WillHandleMessage(EngineMessages::OnAnimatorIK))
    {
        MessageData data{};
        data.type = &TypeRecords::Int;
        data.value.intValue = layer;
        gameObject.SendComponentMessage(EngineMessages::OnAnimatorIK, data);
    }
    if (IsInitialized())
        SendStateMessages(*this, kOnStateIKBit);
    m_StateFlags &= ~uint32_t(kRunningIK);
}

motus::HumanGoal* Animator::GoalForIK(int32_t goal, const char* operation)
{
    if (goal < 0 || goal >= motus::kHumanGoalCount)
    {
        ErrorString(FormatString("%s: there is no IK goal %d.", operation, goal).c_str(), GetInstanceID());
        return nullptr;
    }
    if ((m_StateFlags & kRunningIK) == 0 || !m_Human.IsBound() || m_Human.output->m_HumanPose == nullptr)
    {
        WarningString(FormatString("%s: IK goals can be set only on a human avatar during an IK pass.", operation).c_str(), GetInstanceID());
        return nullptr;
    }
    return &m_Human.output->m_HumanPose->m_GoalArray[goal];
}

void Animator::SetIKPosition(int32_t goal, const Vector3f& position)
{
    if (motus::HumanGoal* target = GoalForIK(goal, "SetIKPosition"))
        target->m_X.t = motus::ToFloat4(position);
}

void Animator::SetIKPositionWeight(int32_t goal, float weight)
{
    if (motus::HumanGoal* target = GoalForIK(goal, "SetIKPositionWeight"))
        target->m_WeightT = std::clamp(weight, 0.0f, 1.0f);
}
