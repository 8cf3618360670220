/*
 * Ties a graph's output to an animator and turns the director's phase callbacks into the
 * animator's two passes. A change of source or target first takes the output off the current
 * target's list and lists it again only if both ends are set. When a phase runs, RunTargetPass
 * works through the outputs it is given, shared stages first, then the targets without a stage,
 * each called once however many outputs feed it.
 */
#include "Runtime/Animation/Playables/AnimationPlayableOutput.h"

#include <algorithm>
#include "Runtime/Animation/Director/PlayableGraph.h"
#include "Runtime/Animation/Playables/AnimationPlayable.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Player/PlayerLoop/PlayerLoop.h"

namespace
{
// The cast is unchecked, so the lists handed to the callbacks must hold animation outputs only. An
// output without a target gives null, which the callers skip.
IAnimationOutputTarget* TargetOf(const PlayableOutput* output)
{
    return static_cast<const AnimationPlayableOutput*>(output)->GetTargetAnimator();
}

// Each stage once with the outputs whose targets hand it out, then one call
// of each other distinct target's pass, in output order.
template<int32_t Pass>
void RunTargetPass(const dynamic_array<PlayableOutput*>& outputs)
{
    dynamic_array<AnimationOutputStage> stages(kMemTempAlloc);
    for (const PlayableOutput* output : outputs)
        if (IAnimationOutputTarget* target = TargetOf(output))
            if (AnimationOutputStage stage = target->GetUpdateStage(Pass); stage != nullptr && std::find(stages.begin(), stages.end(), stage) == stages.end())
                stages.push_back(stage);
    for (AnimationOutputStage stage : stages)
    {
        dynamic_array<AnimationPlayableOutput*> staged(kMemTempAlloc);
        for (PlayableOutput* output : outputs)
            if (IAnimationOutputTarget* target = TargetOf(output); target != nullptr && target->GetUpdateStage(Pass) == stage)
                staged.push_back(static_cast<AnimationPlayableOutput*>(output));
        stage(staged);
    }
    for (size_t i = 0; i < outputs.size(); ++i)
    {
        IAnimationOutputTarget* target = TargetOf(outputs[i]);
        // A target with a stage was served above and counts as seen. With targets A, B, A and no
        // stages, the third output finds A at index 0 and makes no second call.
        bool seen = target == nullptr || target->GetUpdateStage(Pass) != nullptr;
        for (size_t j = 0; j < i && !seen; ++j)
            seen = TargetOf(outputs[j]) == target;
        if (!seen)
            target->RunUpdatePass(Pass);
    }
}

struct PassPhases
{
    int32_t first;
    int32_t second;
};

PassPhases PhasesFor(const IAnimationOutputTarget* target)
{
    // Tested before the update mode, so a physics-rate animator also moves to 2 and 5 while the
    // world is stopped. Past this point a missing target is treated like the normal mode.
    if (!IsGameWorldRunningThisFrame())
        return {2, 5};
    if (target != nullptr && target->GetUpdateMode() == kAnimationUpdatePhysics)
        return {0, 1};
    return {3, 4};
}
}

AnimationPlayableOutput* CreateAnimationPlayableOutput(PlayableGraph& graph, const char* name)
{
    void* memory = MallocWithLabel(sizeof(AnimationPlayableOutput), 16, kMemDirector, kAllocateOptionMayFail);
    if (memory == nullptr)
        return nullptr;
    AnimationPlayableOutput* output = new (memory) AnimationPlayableOutput(ComputePlayableOutputNameHash(name), &graph);
    graph.AddOutput(*output);
    return output;
}

AnimationPlayableOutput::~AnimationPlayableOutput()
{
    // Keeps the target from holding a pointer to a deleted output. After Release the target is
    // already null and this does nothing.
    Unregister();
}

void AnimationPlayableOutput::operator delete(void* pointer)
{
    FreeWithLabel(pointer, kMemDirector);
}

void AnimationPlayableOutput::Release()
{
    Unregister();
    m_Target = nullptr;
    PlayableOutput::Release();
}

int32_t AnimationPlayableOutput::GetPlayableKind() const
{
    return kAnimationPlayableKind;
}

void AnimationPlayableOutput::RegisterFrameCallbacks(PlayableOutputFrameCallbacks& callbacks)
{
    // The phases are read at this moment, so a later change of update mode or target shows only in
    // the next registration.
    const PassPhases phases = PhasesFor(m_Target);
    callbacks.push_back({&RunTargetPass<0>, phases.first});
    callbacks.push_back({&RunTargetPass<1>, phases.second});
}

bool AnimationPlayableOutput::SetSourcePlayable(Playable* source)
{
    Unregister();
    const bool result = PlayableOutput::SetSourcePlayable(source);
    // Looks at whatever source is in place after the base call, so the listing is right for a
    // refused source as well.
    Register();
    return result;
}

void AnimationPlayableOutput::SetTargetAnimator(IAnimationOutputTarget* target)
{
    Unregister();
    m_Target = target;
    Register();
}

void AnimationPlayableOutput::OnAnimatorDestroyed(void* object)
{
    // Compares raw addresses, so the caller must pass the interface pointer: in a class with
    // several bases the object's own address can differ, and the call would be ignored.
    if (object == nullptr || object != static_cast<void*>(m_Target))
        return;
    Unregister();
    m_Target = nullptr;
}

AnimationPlayable* AnimationPlayableOutput::FindRootAnimationPlayable() const
{
    return FollowToAnimationPlayable(GetSourcePlayable());
}

void AnimationPlayableOutput::NotifyTopologyChanged()
{
    if (m_Target != nullptr)
        m_Target->OnOutputTopologyChanged(*this, FindRootAnimationPlayable());
}

void AnimationPlayableOutput::Register()
{
    if (m_Target != nullptr && GetSourcePlayable() != nullptr)
        m_Target->AddTargetOutput(*this);
}

void AnimationPlayableOutput::Unregister()
{
    // Also sent for an output that was never listed, for instance when the first source is set
    // after the target, so a target has to accept removing an unknown output.
    if (m_Target != nullptr)
        m_Target->RemoveTargetOutput(*this);
}
