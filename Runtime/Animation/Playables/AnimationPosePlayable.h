#pragma once
// A node that replays a pose: a capture pass copies the pose it is handed
// into the node's own buffer once a capture was requested (the state
// machine does when a layer is interrupted), and every evaluation copies
// that buffer out.
#include "Runtime/Animation/Playables/AnimationPlayable.h"

class AnimationPosePlayable : public AnimationPlayable
{
public:
    explicit AnimationPosePlayable(int32_t playableKind) : AnimationPlayable(playableKind) {}
    ~AnimationPosePlayable() override;

    void EvaluatePose(const PlayableEvaluationSettings& settings, const PlayableEvaluationInput& input, PlayableEvaluationOutput& output) override;
    void CapturePose(const PlayableEvaluationSettings& settings, const motus::PlayableEvalOutput* pose) override;
    void AllocateBindings(const PlayableEvaluationSettings& settings) override;
    void DeallocateBindings() override;

    const motus::PlayableEvalOutput* GetPose() const { return m_Pose; }

    bool m_CaptureRequested = false;
    bool m_FootIK = false;

private:
    motus::PlayableEvalOutput* m_Pose = nullptr;
};
