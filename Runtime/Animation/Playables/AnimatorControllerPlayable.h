#pragma once
// An animator controller run inside a playable graph. The node owns the
// controller's runtime data (its memory, workspace and one jump request
// per layer), builds beneath itself the graph that plays it (a layer mixer;
// per layer a state machine mixer over two state mixers of one clip
// playable per state and a pose playable each, and a pose playable for an
// interrupted blend), runs the state machines on each frame preparation and
// applies the layer weights. It answers the layer, state, transition and
// parameter queries of scripts and of the animator, and starts states on
// request. The graph traversal does not descend below it: the state
// machines set their clip playables' times themselves.
#include <cstdint>
#include "Runtime/Animation/Bindings/TransitionInfoMarshalling.h"
#include "Runtime/Animation/Controller/StateMachine/StateMachineRecords.h"
#include "Runtime/Animation/Playables/AnimationPlayable.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Objects/Animation/AnimatorInfoRecords.h"

class AnimationLayerMixerPlayable;
class AnimationMixerPlayable;
class AnimationStateMachineMixerPlayable;
class RuntimeAnimatorController;

namespace motus
{
struct ClipSet;
struct ControllerConstant;
struct ControllerMemory;
struct ControllerWorkspace;
struct LayerConstant;
struct StateMachineConstant;
struct StateMachineMemory;
struct StateMachineBehaviourVectorDescription;
struct ValueArray;
struct ValueArrayConstant;
struct ValueConstant;
}

// The status of a parameter operation: a set of bits, 1 alone is success.
enum AnimatorParameterStatus : uint32_t
{
    kParameterDone = 1,
    kParameterTypeMismatch = 2,
    kParameterNotFound = 4,
    kParameterNotInitialized = 8,
    kParameterControlledByCurve = 16
};

// Which state of a layer a state query names.
enum AnimatorStateKind : int32_t
{
    kStateCurrent = 0,
    kStateNext = 1,
    kStateExit = 2,
    kStateInterrupted = 3
};

// One parameter as scripts see it.
struct AnimatorParameterRecord
{
    const core::string* name = nullptr;
    int32_t type = 0;
    float floatDefault = 0.0f;
    int32_t intDefault = 0;
    bool boolDefault = false;
};

class AnimatorControllerPlayable : public AnimationPlayable
{
public:
    // The controller's runtime data; all null while the node has no valid
    // controller.
    class Memory
    {
    public:
        Memory() = default;
        virtual ~Memory() = default;
        Memory(const Memory&) = delete;
        Memory& operator=(const Memory&) = delete;

        const motus::ControllerConstant* constant = nullptr;
        motus::ControllerWorkspace* workspace = nullptr;
        motus::ControllerMemory* memory = nullptr;
        // One per layer.
        dynamic_array<motus::GotoStateRequest> gotoRequests{ kMemAnimation };
        // Per state machine its motion sets' timing weights, one row of the
        // largest motion set count each.
        dynamic_array<float> motionSetWeights{ kMemAnimation };
        uint32_t motionSetStride = 0;
        // 0 while the memory is the structured one made from the constant;
        // the byte size once it is one block.
        size_t memorySize = 0;
    };

    explicit AnimatorControllerPlayable(int32_t playableKind);
    ~AnimatorControllerPlayable() override;

    // Only when the controller allows multi-threaded state machines.
    bool CanEvaluateInParallel() const override { return m_MultiThreaded; }
    void PrepareFrame(const PlayableTraversal& traversal) override;
    const ScriptClass* GetScriptClass() const override;
    bool IsScriptClass(const ScriptClass* klass) const override;
    // The graph, the runtime data and the bindings go before the node.
    void OnDestroy() override;

    void EvaluatePose(const PlayableEvaluationSettings& settings, const PlayableEvaluationInput& input, PlayableEvaluationOutput& output) override;
    void CollectClips(dynamic_array<AnimationClip*>& clips) override;
    void CapturePose(const PlayableEvaluationSettings& settings, const motus::PlayableEvalOutput* pose) override;
    void CollectEventWindows(dynamic_array<ClipEventWindow>& windows, float weight) override;
    void CollectControllerPlayables(dynamic_array<AnimatorControllerPlayable*>& playables) override;
    void LinkAssetUsers(UserLinkList& users) override;
    // Takes the settings' behaviour sender.
    void AllocateBindings(const PlayableEvaluationSettings& settings) override;
    // Forgets the behaviour sender: it belongs to the binding.
    void DeallocateBindings() override;
    Object* GetAsset() const override;

    // Once per playable: the runtime data of the controller's constant (a
    // warning names a controller without one), its graph, and a rebind.
    void SetController(RuntimeAnimatorController* controller);
    RuntimeAnimatorController* GetController() const { return m_Controller; }
    bool IsInitialized() const { return m_Runtime.memory != nullptr; }
    const Memory& GetRuntime() const { return m_Runtime; }

    // A copy of each listed behaviour (named "(Clone)", hidden) unless its
    // class is shared between animators; false when there is none. Once.
    bool CreateBehaviours();
    // The copies destroyed at once; the list emptied.
    void DestroyBehaviours();
    // The behaviours as the animator's messages reach them: their instance
    // IDs in the controller's order, and where each state's range lies.
    bool HasBehaviours() const;
    const dynamic_array<int32_t>& GetBehaviours() const { return m_Behaviours; }
    const motus::StateMachineBehaviourVectorDescription* GetBehaviourVectorDescription() const;
    // Where the state machine steps send their messages; null sends none
    // and takes no transition.
    motus::IStateMachineBehaviourSender* GetBehaviourSender() const { return m_BehaviourSender; }
    void SetBehaviourSender(motus::IStateMachineBehaviourSender* sender) { m_BehaviourSender = sender; }

    // Runs the state machines for the frame's delta time; an unforced call
    // does nothing while a recorded memory plays back.
    void UpdateStateMachines(double deltaTime, bool force);
    void EvaluateStateMachines(float deltaTime);
    void ApplyLayerWeights();

    // Layers. A bad index logs "Invalid Layer Index '%d'" once initialized.
    bool CheckLayerIndex(int32_t layer) const;
    int32_t GetLayerCount() const;
    const core::string& GetLayerName(int32_t layer) const;
    int32_t GetLayerIndex(const core::string& name) const;
    float GetLayerWeight(int32_t layer) const;
    void SetLayerWeight(int32_t layer, float weight);
    // The layer asks for an IK pass of its own (false for no such layer).
    bool LayerHasIKPass(int32_t layer) const;

    // States and transitions.
    bool GetAnimatorStateInfo(int32_t layer, int32_t kind, AnimatorStateInfoNative& info) const;
    bool GetAnimatorTransitionInfo(int32_t layer, AnimatorTransitionInfoNative& info) const;
    bool IsInTransition(int32_t layer) const;
    bool HasState(int32_t layer, uint32_t id) const;
    const core::string& ResolveHash(uint32_t hash) const;
    // Layer -1 looks the state up in the base layers; a time offset of
    // minus infinity restarts nothing already current.
    void GotoState(int32_t layer, uint32_t stateID, bool fixedTime, float timeOffset, float transitionDuration, float transitionTime);
    // The current or next state's clips with their weights.
    bool GetAnimatorClipInfo(int32_t layer, bool current, dynamic_array<AnimatorClipInfoNative>& out) const;
    int32_t GetAnimatorClipInfoCount(int32_t layer, bool current) const;

    // Parameters by id; the status bits above.
    uint32_t GetFloat(uint32_t id, float& value) const;
    uint32_t SetFloat(uint32_t id, const float& value);
    uint32_t GetInteger(uint32_t id, int32_t& value) const;
    uint32_t SetInteger(uint32_t id, const int32_t& value);
    uint32_t GetBool(uint32_t id, bool& value) const;
    uint32_t SetBool(uint32_t id, const bool& value);
    uint32_t ResetTrigger(uint32_t id);
    uint32_t SetTrigger(uint32_t id);
    uint32_t IsParameterControlledByCurve(uint32_t id) const;
    // The parameter's entry and 1, or the status that says why there is none.
    uint32_t FindParameter(uint32_t id, const motus::ValueConstant*& entry) const;
    dynamic_array<AnimatorParameterRecord> GetParameters() const;
    // The warnings of a failed parameter operation, one per status bit.
    void ReportParameterError(uint32_t status, const char* name) const;
    void ReportParameterErrorById(uint32_t status, uint32_t id) const;

    // For the animator.
    void MarkFirstEvalSeen();
    // The memory made one block of the node's allocator, which frees it
    // with the node (once).
    void CompactMemory();
    // A recorded block of byteSize bytes copied over the memory (which is
    // made a block of that size when it is not one already); then the
    // state machines play back and the mixers take the recorded layouts.
    void RestoreMemory(const motus::ControllerMemory& block, size_t byteSize);
    // The state machines step again from the restored state.
    void EndPlayback();
    motus::StateMachineMemory* GetLayerStateMachineMemory(int32_t layer) const;
    // The clips of the set, one per leaf of each state's blend tree, bound
    // to the next states' clip playables, and to the current states' unless
    // the layer blends out of an interrupted transition.
    void AssignStateClips(const motus::ClipSet& clips);
    AnimationLayerMixerPlayable* GetLayerMixer() const { return m_LayerMixer; }
    AnimationStateMachineMixerPlayable* GetStateMachineMixer(uint32_t stateMachine, uint32_t motionSet) const;

private:
    void LoadRuntimeData();
    void ReleaseRuntimeData();
    void FreeMemory();
    // The memory becomes the block (of byteSize bytes; 0 for a structured
    // one) and the old one is freed.
    void ReplaceMemory(motus::ControllerMemory* block, size_t byteSize);
    void BuildControllerGraph();
    void DestroyControllerGraph();
    bool BuildLayerGraph(uint32_t layer);
    void StartStateMachines();
    // The step's input for state machine j.
    motus::StateMachineInput StateMachineInputFor(uint32_t stateMachine, float deltaTime);
    // The state mixer the clip queries read: input 0 of the layer's state
    // machine mixer for the current state while not swapped, else input 1,
    // with the share of the layer it has.
    AnimationMixerPlayable* ClipInfoMixer(int32_t layer, bool current, float& share) const;
    const motus::LayerConstant* Layer(int32_t layer) const;
    const motus::StateMachineConstant* LayerStateMachine(int32_t layer) const;
    bool ResolveGotoState(int32_t& layer, uint32_t stateID) const;
    // Whether id names a parameter and the setter may write it.
    void SetRootRequests();
    // Where the step of state machine j finds motion set m's mixer.
    void SetStepMixer(uint32_t stateMachine, uint32_t motionSet, motus::IMotionSetMixer* mixer);
    // Connects source to destination's port (-1 appends) at weight, leaving
    // both inputs-changed flags clear.
    static void ConnectCleanly(AnimationPlayable* source, AnimationPlayable* destination, int32_t port, float weight);

    RuntimeAnimatorController* m_Controller = nullptr;
    Memory m_Runtime;
    dynamic_array<int32_t> m_Behaviours{ kMemDynamicArray };
    // Per state machine its motion set mixers.
    // Per state machine its motion sets' mixers, a row of the largest motion
    // set count each; the step reaches them through its output records.
    dynamic_array<AnimationStateMachineMixerPlayable*> m_StateMachineMixers{ kMemAnimation };
    uint32_t m_MotionSetStride = 0;
    AnimationLayerMixerPlayable* m_LayerMixer = nullptr;
    motus::IStateMachineBehaviourSender* m_BehaviourSender = nullptr;
    bool m_MultiThreaded = true;
    // While bound: per parameter value the pose entry a clip curve drives it
    // through (-1 for none), and the defaults its evaluation starts from,
    // with the parameters written in.
    int32_t* m_CurveMap = nullptr;
    motus::ValueArray* m_CurveValues = nullptr;
    const motus::ValueArrayConstant* m_CurveLayout = nullptr;
};
