#include "Runtime/Animation/Playables/AnimationPlayableOutput.h"
#include "Runtime/Animation/Director/PlayableGraph.h"
#include "Runtime/Animation/Playables/AnimationPlayable.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Player/PlayerLoop/PlayerLoop.h"

namespace
{
// One call of each distinct target's pass, in output order.
template<int32_t Pass>
void RunTargetPass(const dynamic_array<PlayableOutput*>& outputs)
{
    for (size_t i = 0; i < outputs.size(); ++i)
    {
        IAnimationOutputTarget* target = static_cast<AnimationPlayableOutput*>(outputs[i])->GetTargetAnimator();
        bool seen = target == nullptr;
        for (size_t j = 0; j < i && !seen; ++j)
            seen = static_cast<AnimationPlayableOutput*>(outputs[j])->GetTargetAnimator() == target;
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
    const PassPhases phases = PhasesFor(m_Target);
    callbacks.push_back({&RunTargetPass<0>, phases.first});
    callbacks.push_back({&RunTargetPass<1>, phases.second});
}

bool AnimationPlayableOutput::SetSourcePlayable(Playable* source)
{
    Unregister();
    const bool result = PlayableOutput::SetSourcePlayable(source);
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
    if (m_Target != nullptr)
        m_Target->RemoveTargetOutput(*this);
}
