#pragma once
// The base of every animation node of a playable graph. It adds to Playable
// the node's allocator ("Animation") for what it keeps between evaluations,
// five flag bytes (inputs changed, pose capture requested, binding dirty,
// rebind requested, bound) and the operations an animator runs on its
// graph: binding, evaluation into a pose buffer, pose capture and the
// collection queries. The defaults recurse over the animation inputs, each
// reached through pass-through nodes (kinds other than 0) along their
// input 0. Main thread, or the job evaluating the node's graph.
#include <cstdint>
#include "Runtime/Animation/Clips/AnimationEventDelivery.h"
#include "Runtime/Animation/Director/Playable.h"
#include "Runtime/Animation/Director/PlayableGraph.h"
#include "Runtime/Animation/Motus/Memory/MotusAllocator.h"
#include "Runtime/Animation/Playables/AnimationEvaluation.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Memory/Memory.h"

class AnimationClip;
class AnimationClipPlayable;
class AnimatorControllerPlayable;
class Object;
class UserLinkList;

// The kind of every animation node, the one the animation output accepts.
enum { kAnimationPlayableKind = 0 };

class AnimationPlayable : public Playable
{
public:
    explicit AnimationPlayable(int32_t playableKind);
    ~AnimationPlayable() override = default;

    // Every animation node lives in "Director" memory (see
    // CreateAnimationPlayable), so every deletion gives it back there.
    static void operator delete(void* pointer);

    const ScriptClass* GetScriptClass() const override;
    bool IsScriptClass(const ScriptClass* klass) const override;
    void OnDestroy() override;
    // Marks the inputs changed whether or not the connection was made.
    bool SetInputConnection(Playable* source, int32_t port) override;

    virtual void BindForEvaluation(const PlayableEvaluationSettings& settings) { AllocateBindings(settings); }
    virtual void EvaluatePose(const PlayableEvaluationSettings& settings, const PlayableEvaluationInput& input, PlayableEvaluationOutput& output);
    virtual void CollectClips(dynamic_array<AnimationClip*>& clips);
    // Clears inputs-changed, then recurses with the pose.
    virtual void CapturePose(const PlayableEvaluationSettings& settings, const motus::PlayableEvalOutput* pose);
    virtual void CollectEventWindows(dynamic_array<ClipEventWindow>& windows, float weight);
    virtual void CollectControllerPlayables(dynamic_array<AnimatorControllerPlayable*>& playables);
    virtual void CollectClipPlayables(dynamic_array<AnimationClipPlayable*>& playables);
    virtual void LinkAssetUsers(UserLinkList& users);
    // Sets bound and clears binding-dirty.
    virtual void AllocateBindings(const PlayableEvaluationSettings& settings);
    virtual void DeallocateBindings() { m_Bound = 0; }
    virtual bool HasInputsChanged() const;
    virtual bool HasDescendantRequest() const;
    virtual Object* GetAsset() const { return nullptr; }
    virtual void SetEventFlags(uint32_t flags) { (void)flags; }

    // Input index's animation node: the connected node, followed along
    // input 0 of pass-through nodes; null when the walk finds none.
    AnimationPlayable* FindAnimationInput(int32_t index) const;

    motus::memory::MotusAllocator& GetAllocator() { return m_Allocator; }
    bool HasInputsChangedFlag() const { return m_InputsChanged != 0; }
    void ClearInputsChanged() { m_InputsChanged = 0; }
    bool IsPoseCaptureRequested() const { return m_PoseCaptureRequested != 0; }
    void SetPoseCaptureRequested(bool requested) { m_PoseCaptureRequested = requested ? 1 : 0; }
    bool IsBindingDirty() const { return m_BindingDirty != 0; }
    void SetBindingDirty() { m_BindingDirty = 1; }
    bool IsRebindRequested() const { return m_RebindRequested != 0; }
    void SetRebindRequested(bool requested) { m_RebindRequested = requested ? 1 : 0; }
    bool IsBound() const { return m_Bound != 0; }

protected:
    // visit(node, input index) for every input with an animation node.
    template<class Visit>
    void ForEachAnimationInput(Visit&& visit) const
    {
        for (int32_t i = 0; i < GetInputCount(); ++i)
            if (AnimationPlayable* node = FindAnimationInput(i))
                visit(*node, i);
    }
    // The script class of that name in the director's script namespace.
    static const ScriptClass* FindDirectorScriptClass(const char* name);
    // klass is the director's script class of that name.
    static bool IsDirectorScriptClass(const ScriptClass* klass, const char* name);
    void MarkBound()
    {
        m_Bound = 1;
        m_BindingDirty = 0;
    }

private:
    motus::memory::MotusAllocator m_Allocator;
    uint8_t m_InputsChanged = 0;
    uint8_t m_PoseCaptureRequested = 0;
    uint8_t m_BindingDirty = 0;
    uint8_t m_RebindRequested = 0;
    uint8_t m_Bound = 0;
};

// node, or the first animation node along input 0 of pass-through nodes;
// null when the walk ends without one.
AnimationPlayable* FollowToAnimationPlayable(Playable* node);

// A new node of class T in graph, constructed with the kind (0 throughout
// this system) in "Director" memory aligned to 16 and added to the graph;
// null when the memory is not there.
template<class T>
T* CreateAnimationPlayable(PlayableGraph& graph, int32_t playableKind = kAnimationPlayableKind)
{
    void* memory = MallocWithLabel(sizeof(T), 16, kMemDirector, kAllocateOptionMayFail);
    if (memory == nullptr)
        return nullptr;
    T* playable = new (memory) T(playableKind);
    graph.AddPlayable(*playable);
    return playable;
}
