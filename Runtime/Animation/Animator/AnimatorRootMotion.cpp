// The Animator's root motion: the evaluated pose's root motion frame turned
// into world-space values against the root transform, and their
// application once the frame's messages are out. A script's
// "OnAnimatorMove" or a behaviour's "OnStateMove" takes the move over; else,
// with root motion applied, a physics body may take it through
// "OnAnimatorMoveBuiltin", and when none does the root transform moves to
// the target itself. Then the curves on the root transform write it.
#include "Runtime/Animation/Animator/Animator.h"

#include "Runtime/Animation/Motus/Avatar/AvatarRecords.h"
#include "Runtime/Animation/Motus/Math/CoreMathConversions.h"
#include "Runtime/Animation/Motus/RootMotion/RootMotionFrame.h"
#include "Runtime/Objects/Animation/RootMotionData.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageData.h"
#include "Runtime/Objects/Transform/Transform.h"

namespace
{
using motus::ToFloat4;
using motus::ToQuaternion;
using motus::ToVector3;

bool IsZero(const Vector3f& v)
{
    return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f;
}
}

motus::xform RootTransformX(const Transform& root)
{
    motus::xform x;
    x.t = ToFloat4(root.GetPosition());
    x.q = ToFloat4(root.GetRotation());
    x.s = ToFloat4(root.GetWorldScaleLossy());
    x.s[3] = 1.0f;
    return x;
}

Vector3f Animator::GetTargetPosition() const
{
    return ToVector3(m_AvatarX.t);
}

Quaternionf Animator::GetTargetRotation() const
{
    return ToQuaternion(motus::QuatNormalize(m_AvatarX.q));
}

void Animator::DeriveRootMotion()
{
    Transform* rootTransform = GetGameObject()->FindTransform();
    if (rootTransform == nullptr)
        return;
    const motus::xform root = RootTransformX(*rootTransform);
    m_AvatarX = root;
    const motus::RootMotionFrame* frame = m_ClipBinding.pose->m_RootMotion;
    if (frame == nullptr)
        return;
    // The frame moves the root in its own space: scaled by the root's scale
    // (a human's motion also by the human's), then turned by its rotation.
    const motus::float4 q = m_AvatarX.q;
    const motus::float4 scale = m_AvatarX.s * (motus::AvatarHasHuman(*m_AvatarConstant) ? m_AvatarConstant->m_Human->m_Scale : 1.0f);
    const motus::float4 displacement = motus::QuatRotate(q, motus::RootMotionDisplacement(*frame) * scale);
    const motus::float4 turn = motus::QuatNormalize(motus::RootMotionRotation(*frame));
    m_RootMotion.deltaPosition = ToVector3(displacement);
    m_RootMotion.deltaRotation = ToQuaternion(turn);
    m_RootMotion.velocity = ToVector3(motus::QuatRotate(q, frame->m_LinearVelocity * scale));
    m_RootMotion.angularVelocity = ToVector3(motus::QuatRotate(q, frame->m_AngularVelocity));
    m_RootMotion.gravityWeight = frame->m_GravityWeight;
    m_AvatarX.t = m_AvatarX.t + displacement;
    m_AvatarX.q = motus::QuatNormalize(motus::QuatMul(q, turn));
    if (!ApplyTargetMatch(frame->m_DeltaTime, frame->m_TargetX))
        return;
    // The matched target is where the frame moves the root.
    motus::RootMotionFrame matched;
    motus::InitRootMotionFrame(matched);
    matched.m_DeltaTime = frame->m_DeltaTime;
    motus::SetVelocitiesFromTransform(matched, motus::xform{ m_AvatarX.t - root.t, motus::QuatMul(motus::QuatConjugate(root.q), m_AvatarX.q) });
    m_RootMotion.deltaPosition = ToVector3(m_AvatarX.t - root.t);
    m_RootMotion.deltaRotation = ToQuaternion(motus::QuatMul(motus::QuatConjugate(root.q), m_AvatarX.q));
    m_RootMotion.velocity = ToVector3(matched.m_LinearVelocity);
    m_RootMotion.angularVelocity = ToVector3(motus::QuatRotate(root.q, matched.m_AngularVelocity));
}

void Animator::ApplyRootMotion()
{
    if (!m_PoseEvaluated)
        return;
    m_StateFlags |= kApplyingRootMotion;
    if (IsReplaying())
    {
        ApplyReplayedRoot();
        m_StateFlags &= ~uint32_t(kApplyingRootMotion);
        return;
    }
    GameObject& gameObject = *GetGameObject();
    bool handled = false;
    if (gameObject.WillHandleMessage(EngineMessages::OnAnimatorMove))
    {
        gameObject.SendComponentMessage(EngineMessages::OnAnimatorMove, MessageData{});
        handled = true;
    }
    // The caller's scope refuses immediate destruction around both.
    handled = SendStateMessages(*this, kOnStateMoveBit) || handled;
    if (!handled && m_ApplyRootMotion && IsInitialized())
        ApplyBuiltinRootMotion();
    if (Transform* root = gameObject.FindTransform(); root != nullptr && IsInitialized())
    {
        WriteRootCurves(*root);
        const motus::xform x = RootTransformX(*root);
        m_AvatarX.t = x.t;
        m_AvatarX.q = x.q;
    }
    m_StateFlags &= ~uint32_t(kApplyingRootMotion);
}

void Animator::WriteRootCurves(Transform& root)
{
    if (HasRootBindings(*m_ClipBinding.bound, false))
        WriteRootTransform(*m_ClipBinding.bound, *m_ClipBinding.pose->m_Values, root, false, m_UpdateMode == kAnimationUpdatePhysics);
}

void Animator::ApplyBuiltinRootMotion()
{
    RootMotionData motion;
    motion.deltaPosition = m_RootMotion.deltaPosition;
    motion.targetRotation = GetTargetRotation();
    motion.gravityWeight = m_RootMotion.gravityWeight;
    MessageData data{};
    data.type = &TypeRecords::RootMotionData;
    data.value.pointerValue = &motion;
    GameObject& gameObject = *GetGameObject();
    gameObject.SendComponentMessage(EngineMessages::OnAnimatorMoveBuiltin, data);
    if (motion.didApply || (IsZero(m_RootMotion.velocity) && IsZero(m_RootMotion.angularVelocity)))
        return;
    if (Transform* root = gameObject.FindTransform())
        root->SetPositionAndRotation(GetTargetPosition(), GetTargetRotation());
}
