#pragma once
// The pose operations the animator and the layer mixer share on pose
// buffers: making one for the settings, preparing it before the root is
// evaluated, finishing it afterwards (defaults into what no node wrote, root
// motion per second of the update), and blending one layer's buffer into
// another.
#include "Runtime/Animation/Motus/Avatar/AvatarRecords.h"
#include "Runtime/Animation/Playables/AnimationEvaluation.h"

// With the settings' root-motion, humanoid and no-second-pose switches; null
// when the allocator fails.
motus::PlayableEvalOutput* CreatePoseBuffer(const PlayableEvaluationSettings& settings, motus::memory::Allocator& allocator);

// Nothing written: the mask all 0 and, with root motion or a humanoid, the
// motion and human poses reset with both written words cleared.
void ClearPoseBuffer(const PlayableEvaluationSettings& settings, motus::PlayableEvalOutput& pose);

void PreparePoseBuffer(const PlayableEvaluationSettings& settings, const PlayableEvaluationInput& input, PlayableEvaluationOutput& output);
// The mask inverted and left so (1 marks an entry filled from the defaults);
// with root motion the frame takes the update's delta time and, unless kept
// unscaled, its motion is divided by it (zero for a delta time of 0).
void FinalizePoseBuffer(const PlayableEvaluationSettings& settings, const PlayableEvaluationInput& input, PlayableEvaluationOutput& output);

// source blended into destination at weight w over what source wrote; an
// entry no layer wrote yet (destination mask 1) starts from the defaults,
// and is marked written (0). Root motion (when not additive; the root part
// only with blendRootMotion) and the human poses follow under the mask
// (null: the input's).
void BlendLayerPose(const PlayableEvaluationSettings& settings, const PlayableEvaluationInput& input, PlayableEvaluationOutput& destination,
    const PlayableEvaluationOutput& source, bool additive, bool blendRootMotion, const motus::HumanPoseMask* mask, float w);
