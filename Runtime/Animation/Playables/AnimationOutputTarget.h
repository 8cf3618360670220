#pragma once
// What an animation output needs of the animator it feeds: its update mode,
// the list of outputs that target it, the notice that the graph under an
// output changed, and the animator's two update passes, which the output
// schedules in the director's phases.
#include <cstdint>

class AnimationPlayable;
class AnimationPlayableOutput;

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

protected:
    ~IAnimationOutputTarget() = default;
};
