/*
 * Supplies the default behaviour of an animation node, which for most operations is to hand the
 * call on to its animation inputs. ForEachAnimationInput reaches those through
 * FollowToAnimationPlayable. Connecting an input raises the inputs-changed flag, HasInputsChanged
 * gathers it from the nodes below, and CapturePose clears it on the way down.
 */
#include "Runtime/Animation/Playables/AnimationPlayable.h"
#include "Runtime/Animation/Clips/AnimationEventDelivery.h"
#include "Runtime/Mono/ScriptClassLookup.h"

AnimationPlayable::AnimationPlayable(int32_t playableKind) : Playable(playableKind), m_Allocator(kMemAnimation)
{
}

void AnimationPlayable::operator delete(void* pointer)
{
    // The label has to match the one CreateAnimationPlayable allocates with; the node's own
    // allocator member uses a different one.
    FreeWithLabel(pointer, kMemDirector);
}

const ScriptClass* AnimationPlayable::FindDirectorScriptClass(const char* name)
{
    return Scripting::FindClass("TarvoEngine.dll", "TarvoEngine.Experimental.Director", name);
}

bool AnimationPlayable::IsDirectorScriptClass(const ScriptClass* klass, const char* name)
{
    const ScriptClass* own = FindDirectorScriptClass(name);
    // The null test keeps a null klass from matching a class that was not found.
    return own != nullptr && klass == own;
}

const ScriptClass* AnimationPlayable::GetScriptClass() const
{
    return FindDirectorScriptClass("AnimationPlayable");
}

bool AnimationPlayable::IsScriptClass(const ScriptClass* klass) const
{
    return IsDirectorScriptClass(klass, "AnimationPlayable") || Playable::IsScriptClass(klass);
}

void AnimationPlayable::OnDestroy()
{
    // The call is virtual, so a derived node's release runs too, before the base class tears the
    // node down.
    DeallocateBindings();
    Playable::OnDestroy();
}

bool AnimationPlayable::SetInputConnection(Playable* source, int32_t port)
{
    const bool connected = Playable::SetInputConnection(source, port);
    m_InputsChanged = 1;
    return connected;
}

AnimationPlayable* FollowToAnimationPlayable(Playable* node)
{
    // The reserved port value is no real node, so it is tested before any member is called on it.
    // A node of another kind whose input 0 is a mixer yields the mixer; one without inputs yields
    // null.
    while (node != nullptr && node != kReservedPlayablePort && node->GetPlayableKind() != kAnimationPlayableKind)
        node = node->GetInputCount() > 0 ? node->GetInput(0).playable : nullptr;
    // A node of the animation kind made outside this library is no animation
    // node either.
    return node == kReservedPlayablePort ? nullptr : dynamic_cast<AnimationPlayable*>(node);
}

AnimationPlayable* AnimationPlayable::FindAnimationInput(int32_t index) const
{
    if (index < 0 || index >= GetInputCount())
        return nullptr;
    return FollowToAnimationPlayable(GetInput(index).playable);
}

void AnimationPlayable::EvaluatePose(const PlayableEvaluationSettings& settings, const PlayableEvaluationInput& input, PlayableEvaluationOutput& output)
{
    // Input weights play no part here: the inputs get the same output one after another, in index
    // order.
    ForEachAnimationInput([&](AnimationPlayable& node, int32_t) { node.EvaluatePose(settings, input, output); });
}

void AnimationPlayable::CollectClips(dynamic_array<AnimationClip*>& clips)
{
    // Nothing filters duplicates at this level: if two inputs lead to the same node, it is asked
    // twice.
    ForEachAnimationInput([&](AnimationPlayable& node, int32_t) { node.CollectClips(clips); });
}

void AnimationPlayable::CapturePose(const PlayableEvaluationSettings& settings, const motus::PlayableEvalOutput* pose)
{
    m_InputsChanged = 0;
    ForEachAnimationInput([&](AnimationPlayable& node, int32_t) { node.CapturePose(settings, pose); });
}

void AnimationPlayable::CollectEventWindows(dynamic_array<ClipEventWindow>& windows, float weight)
{
    // Weights multiply along the path: called with 0.5, an input weighted 0.4 receives 0.2. An
    // input at 0 is still visited.
    ForEachAnimationInput([&](AnimationPlayable& node, int32_t i) { node.CollectEventWindows(windows, weight * GetInputWeight(i)); });
}

void AnimationPlayable::CollectControllerPlayables(dynamic_array<AnimatorControllerPlayable*>& playables)
{
    ForEachAnimationInput([&](AnimationPlayable& node, int32_t) { node.CollectControllerPlayables(playables); });
}

void AnimationPlayable::CollectClipPlayables(dynamic_array<AnimationClipPlayable*>& playables)
{
    ForEachAnimationInput([&](AnimationPlayable& node, int32_t) { node.CollectClipPlayables(playables); });
}

void AnimationPlayable::LinkAssetUsers(UserLinkList& users)
{
    ForEachAnimationInput([&](AnimationPlayable& node, int32_t) { node.LinkAssetUsers(users); });
}

void AnimationPlayable::AllocateBindings(const PlayableEvaluationSettings&)
{
    MarkBound();
}

bool AnimationPlayable::HasInputsChanged() const
{
    bool changed = m_InputsChanged != 0;
    // The call stands left of the ||, so later inputs are asked even when an earlier one has
    // already answered true.
    ForEachAnimationInput([&](AnimationPlayable& node, int32_t) { changed = node.HasInputsChanged() || changed; });
    return changed;
}

bool AnimationPlayable::HasDescendantRequest() const
{
    bool request = false;
    ForEachAnimationInput([&](AnimationPlayable& node, int32_t) { request = node.HasDescendantRequest() || request; });
    return request;
}
