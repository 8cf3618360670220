#pragma once
// The records an animator hands down its graph when it binds and evaluates
// the animation playables: the settings (one per animator), the input a node
// receives (copied and changed by blending nodes for their inputs) and the
// output it fills. The pose buffer itself is the runtime's
// PlayableEvalOutput: values, their written mask, the root motion frame with
// its written word, and the human poses with theirs.
#include <cstdint>

class AnimationClip;
struct GenericBinding;

namespace motus
{
struct AvatarConstant;
struct ClipBindingTable;
struct HumanPoseMask;
class IStateMachineBehaviourSender;
struct PlayableEvalOutput;
struct SkeletonValueBindings;
struct ValueArray;
struct ValueArrayConstant;
}

// One clip of the animator's set: its curve count to evaluate and the map
// from the layout's values to the clip's curves.
struct ClipBindingEntry
{
    AnimationClip* clip = nullptr;
    int32_t curveCount = 0;
    const motus::ClipBindingTable* binding = nullptr;
};

struct PlayableEvaluationSettings
{
    // The layout of every pose buffer.
    const motus::ValueArrayConstant* valueConstant = nullptr;
    // The bound properties at rest.
    const motus::ValueArray* defaultValues = nullptr;
    // The layout again, with the bound transform's path hash or the
    // attribute's id in each entry; the layer masks are made from it.
    const motus::ValueArrayConstant* bindingValueConstant = nullptr;
    const motus::AvatarConstant* avatar = nullptr;
    // The value entries of the avatar's root-motion chain, one per chain
    // node; null leaves a generic avatar's pose as the clip wrote it.
    const motus::SkeletonValueBindings* rootMotionBindings = nullptr;
    const ClipBindingEntry* clipBindings = nullptr;
    uint32_t clipBindingCount = 0;
    // The generic binding of each float slot of the layout; a controller
    // finds the parameters its clips animate among them.
    const GenericBinding* floatBindings = nullptr;
    uint32_t floatBindingCount = 0;
    // Where the controllers' state machine messages go; null sends none.
    motus::IStateMachineBehaviourSender* behaviourSender = nullptr;
    // The float value that carries a gravity weight, -1 when none.
    int32_t gravityWeightIndex = -1;
    // Row stride of the clips' int tables, passed to the value writer.
    uint32_t intTableStride = 0;
    bool entriesCarryCurveCounts = false;
    bool rootMotion = false;
    bool humanoid = false;
    bool noSecondHumanPose = false;
    bool layersAlwaysBlendRoot = false;
};

// What a target match moves to its target besides the root (0): a human's
// body, or one of its goals in their pose order (left foot, right foot,
// left hand, right hand).
const int32_t kMatchBodyTarget = 1;
const int32_t kMatchFirstGoalTarget = 2;

// The animator's per-update state, as the playables read it.
struct PlayableEvaluationState
{
    float deltaTime = 0.0f;
    // Target matching: -1 none, 0 the root, 1 the body, 2-5 a human goal.
    int32_t targetIndex = -1;
    float targetNormalizedTime = 0.0f;
    bool keepRootMotionUnscaled = false;
};

struct PlayableEvaluationInput
{
    const PlayableEvaluationState* state = nullptr;
    bool additive = false;
    // Copied into the clip's sample parameters (cycles accumulated).
    bool accumulateCycles = false;
    const motus::HumanPoseMask* humanMask = nullptr;
    // Null: the settings' default values.
    const motus::ValueArray* defaultValues = nullptr;
    // What the layers below this one produced, or null.
    const motus::ValueArray* writeDefaultsSource = nullptr;
};

struct PlayableEvaluationOutput
{
    motus::PlayableEvalOutput* pose = nullptr;
    bool footIK = false;
};

// The input's defaults, else the settings'.
const motus::ValueArray* EffectiveDefaultValues(const PlayableEvaluationSettings& settings, const PlayableEvaluationInput& input);
// Root motion or a humanoid: a pose buffer carries a root motion frame.
inline bool HasMotion(const PlayableEvaluationSettings& settings)
{
    return settings.rootMotion || settings.humanoid;
}
