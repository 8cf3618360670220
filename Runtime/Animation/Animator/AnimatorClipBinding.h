#pragma once
// What an animator's graph evaluates against: the animation set of its
// clips (the controller's, shared, or one built from the clips its outputs
// play), that set bound to the animator's hierarchy, per clip the map of
// the bound values to its curves, the evaluation settings every playable of
// the graph binds with, and the pose buffer the graph evaluates into.
#include <cstdint>
#include "Runtime/Animation/Binding/AnimatorBindings.h"
#include "Runtime/Animation/Clips/Evaluation/ClipValues.h"
#include "Runtime/Animation/Playables/AnimationEvaluation.h"
#include "Runtime/Core/Containers/DynamicArray.h"

class AnimationClip;
class Transform;
namespace motus
{
struct ClipSetEntry;
}

// A set entry's curve maps as the value writer reads them; an
// object-reference curve selects a row of the clip's object list.
motus::ClipBindingTable ClipBindingTableOf(const motus::ClipSetEntry& entry);

struct AnimatorClipBinding
{
    const AnimationSetBindings* set = nullptr;
    // The set when it was built for this animator, which frees it.
    AnimationSetBindings* ownedSet = nullptr;
    AnimatorBindings* bound = nullptr;
    dynamic_array<motus::ClipBindingTable> tables{ kMemAnimation };
    dynamic_array<ClipBindingEntry> entries{ kMemAnimation };
    PlayableEvaluationSettings settings;
    motus::PlayableEvalOutput* pose = nullptr;
    // Each output's pose before it is mixed in, when several feed it.
    motus::PlayableEvalOutput* outputPose = nullptr;

    bool IsBound() const { return bound != nullptr; }
};

// Binds sharedSet, or when it is null a set built from clips, to the
// transforms under root; with exposed (an animator without a transform
// hierarchy) the transform curves drive the avatar's nodes instead. False,
// with nothing kept, when memory fails.
bool CreateAnimatorClipBinding(AnimatorClipBinding& binding, const AnimationSetBindings* sharedSet, const dynamic_array<AnimationClip*>& clips,
    Transform& root, const motus::AvatarConstant& avatar, bool allowConstantOptimization, bool applyRootMotion,
    motus::memory::Allocator& allocator, const ExposedTransforms* exposed = nullptr);
// Frees what the binding holds (a shared set stays); an empty one is left.
void DestroyAnimatorClipBinding(AnimatorClipBinding& binding, motus::memory::Allocator& allocator);
