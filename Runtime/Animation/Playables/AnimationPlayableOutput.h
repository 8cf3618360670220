#pragma once
// The output that ties a playable graph to an animator: it accepts
// animation nodes (kind 0), is listed with its target while it has both a
// source and a target, and schedules the target's two update passes in the
// director's phases its update mode selects (3 and 4; 0 and 1 at the
// physics rate; 2 and 5 while the world is not playing). Main thread only.
#include "Runtime/Animation/Director/PlayableOutput.h"
#include "Runtime/Animation/Playables/AnimationOutputTarget.h"

class AnimationPlayableOutput : public PlayableOutput
{
public:
    AnimationPlayableOutput(uint32_t nameHash, PlayableGraph* graph) : PlayableOutput(nameHash, graph) {}
    ~AnimationPlayableOutput() override;

    // Made in "Director" memory (CreateAnimationPlayableOutput).
    static void operator delete(void* pointer);

    // Unlisted from the target first; the target is forgotten.
    void Release() override;
    int32_t GetPlayableKind() const override;
    void RegisterFrameCallbacks(PlayableOutputFrameCallbacks& callbacks) override;
    // Unlisted around the change, listed again after it.
    bool SetSourcePlayable(Playable* source) override;
    // object is the target as its IAnimationOutputTarget.
    void OnAnimatorDestroyed(void* object) override;
    void NotifyTopologyChanged() override;

    IAnimationOutputTarget* GetTargetAnimator() const { return m_Target; }
    void SetTargetAnimator(IAnimationOutputTarget* target);

    // The first animation node under the output: its source, then input 0
    // of every pass-through node; null when there is none.
    AnimationPlayable* FindRootAnimationPlayable() const;

private:
    void Register();
    void Unregister();

    IAnimationOutputTarget* m_Target = nullptr;
};

// A new animation output named name in graph ("Director" memory); null when
// the memory is not there.
AnimationPlayableOutput* CreateAnimationPlayableOutput(PlayableGraph& graph, const char* name);
