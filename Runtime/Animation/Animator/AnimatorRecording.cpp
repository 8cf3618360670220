// The Animator's recorder side. Recording, each process stage that writes
// the pose stores the root placement and a copy of the controller
// playable's state at the time the speed moved it to; replaying (playback,
// or recording at a negative speed) the prepare stage restores a recorded
// frame instead of stepping the live state, and the root takes the recorded
// placement when root motion is applied.
#include "Runtime/Animation/Animator/Animator.h"

#include "Runtime/Animation/Motus/Avatar/AvatarRecords.h"
#include "Runtime/Animation/Playables/AnimatorControllerPlayable.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"

void Animator::SetSpeed(float speed)
{
    const bool wasReplaying = IsReplaying();
    m_Speed = speed;
    if (wasReplaying && !IsReplaying())
        LeavePlayback();
}

void Animator::StartRecording(int32_t frameCount)
{
    LeavePlayback();
    m_Recorder.SetFrameCapacity(frameCount);
    m_RecorderMode = kRecorderRecord;
    m_RecorderDeltaTime = 0.0f;
    m_PlaybackTime = 0.0f;
}

void Animator::StopRecording()
{
    m_RecorderMode = kRecorderOff;
    LeavePlayback();
}

void Animator::StartPlayback()
{
    m_RecorderMode = kRecorderPlayback;
    RestoreRecordedFrame(0.0f);
}

void Animator::SetPlaybackTime(float time)
{
    if (m_RecorderMode == kRecorderPlayback)
        RestoreRecordedFrame(time);
}

void Animator::LeavePlayback()
{
    if (m_ControllerPlayable != nullptr)
        m_ControllerPlayable->EndPlayback();
    m_RecorderDeltaTime = 0.0f;
}

void Animator::RestoreRecordedFrame(float time)
{
    motus::AvatarMemory* avatar = nullptr;
    motus::ControllerMemory* controller = nullptr;
    m_PlaybackTime = m_Recorder.Seek(time, avatar, controller);
    if (avatar != nullptr)
        m_AvatarX = avatar->m_AvatarX;
    if (controller != nullptr && m_ControllerPlayable != nullptr)
        m_ControllerPlayable->RestoreMemory(*controller, m_Recorder.GetCurrentControllerSize());
    // The restored state is the frame's; it evaluates without advancing.
    m_RecorderDeltaTime = 0.0f;
}

float Animator::StepReplay(float deltaTime)
{
    if (m_RecorderMode == kRecorderRecord)
        RestoreRecordedFrame(m_Recorder.GetCurrentFrameTime() + m_Speed * deltaTime);
    if (m_ControllerPlayable != nullptr)
        m_ControllerPlayable->UpdateStateMachines(m_RecorderDeltaTime, true);
    const float replayed = m_RecorderDeltaTime;
    m_RecorderDeltaTime = 0.0f;
    return replayed;
}

void Animator::RecordFrame(float deltaTime)
{
    motus::AvatarMemory avatar;
    avatar.m_AvatarX = m_AvatarX;
    motus::ControllerMemory* controller = m_ControllerPlayable != nullptr ? m_ControllerPlayable->GetRuntime().memory : nullptr;
    m_Recorder.RecordFrame(m_Speed * deltaTime, &avatar, controller);
}

void Animator::ApplyReplayedRoot()
{
    Transform* root = GetGameObject()->FindTransform();
    if (root == nullptr)
        return;
    if (m_ApplyRootMotion)
        root->SetPositionAndRotation(GetTargetPosition(), GetTargetRotation());
    WriteRootCurves(*root);
}
