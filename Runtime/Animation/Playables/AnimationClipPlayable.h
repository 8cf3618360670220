#pragma once
// One AnimationClip played inside a graph: its time, speed multiplier (whose
// sign is the direction), mirror and cycle offset, root motion, foot IK and
// the event windows of its time steps. Bound to the animator's clip set
// before it evaluates: the clip's muscle constant, the set's map of values
// to curves and a sampling memory of its own. The state machines of a
// controller write the public fields directly.
#include <cstdint>
#include "Runtime/Animation/Controller/StateMachine/StateMachinePlayables.h"
#include "Runtime/Animation/Playables/AnimationPlayable.h"

namespace motus
{
struct ClipBindingTable;
struct ClipMuscleConstant;
struct ClipSamplingMemory;
}

// Event flags of a time step.
enum AnimationClipEventFlags : uint32_t
{
    // The first frame: an event exactly at the start time fires.
    kClipEventFirstFrame = 0x1,
    // The window ends at the exit point of the state context's last
    // transition.
    kClipEventExitPoint = 0x2,
    kClipEventOrdinaryFrame = 0x80
};

class AnimationClipPlayable : public AnimationPlayable
{
public:
    // The bound data; all null while unbound.
    class Memory
    {
    public:
        Memory() = default;
        virtual ~Memory() = default;
        Memory(const Memory&) = delete;
        Memory& operator=(const Memory&) = delete;

        const motus::ClipMuscleConstant* constant = nullptr;
        const motus::ClipBindingTable* binding = nullptr;
        motus::ClipSamplingMemory* clipMemory = nullptr;
    };

    explicit AnimationClipPlayable(int32_t playableKind);
    ~AnimationClipPlayable() override;

    const ScriptClass* GetScriptClass() const override;
    bool IsScriptClass(const ScriptClass* klass) const override;
    // The previous time is the time before the set.
    void SetTime(double time) override;
    void AdvanceTime(double delta) override;

    void EvaluatePose(const PlayableEvaluationSettings& settings, const PlayableEvaluationInput& input, PlayableEvaluationOutput& output) override;
    void CollectClips(dynamic_array<AnimationClip*>& clips) override;
    void CollectEventWindows(dynamic_array<ClipEventWindow>& windows, float weight) override;
    void CollectClipPlayables(dynamic_array<AnimationClipPlayable*>& playables) override;
    // The first entry of the settings' clip list for this clip with a muscle
    // clip; without one the node is bound and evaluates as unbound.
    void AllocateBindings(const PlayableEvaluationSettings& settings) override;
    void DeallocateBindings() override;
    Object* GetAsset() const override;
    void SetEventFlags(uint32_t flags) override { m_EventFlags = flags; }

    // A different clip is stored and makes the binding dirty.
    void SetClip(AnimationClip* clip);
    AnimationClip* GetClip() const { return m_Clip; }
    const Memory& GetMemory() const { return m_Memory; }
    uint32_t GetEventFlags() const { return m_EventFlags; }
    // What a controller state's step wrote into m_StateFields becomes the
    // playable's time (the step's previous time kept), speed multiplier (the
    // state's signed speed at the clip), mirror, cycle offset, foot IK and
    // write-defaults flag, its play phase and event flags (the first frame
    // when its state was entered) and the state record its events carry;
    // the controller applies it after each step.
    void ApplyStateFields();

    float m_PreviousTime = 0.0f;
    float m_SpeedMultiplier = 1.0f;
    bool m_Mirror = false;
    float m_CycleOffset = 0.0f;
    bool m_WriteDefaults = true;
    // 0 never advanced, 1 first advance seen, 2 running.
    int32_t m_PlayPhase = 0;
    // The state machine memory of the controller state that plays the clip
    // (null outside a controller): where its transition started and how
    // long it ran close the window of a state left.
    const motus::StateMachineMemory* m_StateContext = nullptr;
    uint8_t m_AnimatorStateInfo[36] = {};
    bool m_ApplyFootIK = true;
    bool m_RemoveStartOffset = false;
    bool m_ClipWritesHuman = false;
    bool m_ClipWritesRoot = false;
    // Written by a controller state's step.
    motus::StateClipFields m_StateFields;

private:
    void EvaluateUnbound(const PlayableEvaluationSettings& settings, const PlayableEvaluationInput& input, PlayableEvaluationOutput& output) const;
    void EvaluateMotion(const PlayableEvaluationSettings& settings, const PlayableEvaluationInput& input, PlayableEvaluationOutput& output,
        const struct ClipSampleStep& step) const;

    Memory m_Memory;
    uint32_t m_EventFlags = kClipEventOrdinaryFrame;
    AnimationClip* m_Clip = nullptr;
};
