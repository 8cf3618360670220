#pragma once
// What an animation output needs of the animator it feeds: its update mode,
// the list of outputs that target it, the notice that the graph under an
// output changed, and the animator's two update passes, which the output
// schedules in the director's phases: one call per target, or one call of a
// stage for all the targets that hand out the same stage.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"

class AnimationPlayable;
class AnimationPlayableOutput;

// A pass over the outputs of a phase whose targets share it, in the
// phase's order.
typedef void (*AnimationOutputStage)(const dynamic_array<AnimationPlayableOutput*>& outputs);

enum AnimationOutputUpdateMode : int32_t
{
    kAnimationUpdateNormal = 0,
    kAnimationUpdatePhysics = 1,
    kAnimationUpdateUnscaledTime = 2
};

class IAnimationOutputTarget
{
public:
    virtual int32_t GetUpdateMode() const = 0;
    // An output that now has both a source and this target; ignored when
    // listed already.
    virtual void AddTargetOutput(AnimationPlayableOutput& output) = 0;
    virtual void RemoveTargetOutput(AnimationPlayableOutput& output) = 0;
    // The graph under the output changed; root is its first animation node
    // (null for none). The animator rebinds when root reports changed inputs
    // and then refreshes its playable state.
    virtual void OnOutputTopologyChanged(AnimationPlayableOutput& output, AnimationPlayable* root) = 0;
    // The first pass (state machines, root motion) and the second (the pose
    // evaluated and written to the scene).
    virtual void RunUpdatePass(int32_t pass) = 0;
    // The stage that runs pass for every target handing it out, in place
    // of RunUpdatePass; null for none.
    virtual AnimationOutputStage GetUpdateStage(int32_t) const { return nullptr; }

protected:
    ~IAnimationOutputTarget() = default;
};
