/*
 * Runs an animator controller as one node of a playable graph. SetController loads the runtime
 * data, then builds a sub-graph of layer mixer, state machine mixers, state mixers and clips. Each
 * frame PrepareFrame steps the state machines, which set clip times and weights, and EvaluatePose
 * later blends that sub-graph into a pose while exchanging curve-driven parameters with it. The
 * controller memory is shared by all of this and can be swapped for a single block by
 * CompactMemory or RestoreMemory.
 */
#include "Runtime/Animation/Playables/AnimatorControllerPlayable.h"

#include <algorithm>
#include "Runtime/Animation/Binding/AnimationSetBindings.h"
#include <cstring>
#include "Runtime/Animation/Controller/Constant/ControllerConstant.h"
#include "Runtime/Animation/Controller/Memory/ControllerMemory.h"
#include "Runtime/Animation/Controller/Memory/ControllerWorkspace.h"
#include "Runtime/Animation/Controller/Memory/MemoryClone.h"
#include "Runtime/Animation/Controller/RuntimeAnimatorController.h"
#include "Runtime/Animation/Controller/StateMachine/StateEvaluation.h"
#include "Runtime/Animation/Controller/StateMachine/StateMachineStep.h"
#include "Runtime/Animation/Playables/AnimationClipPlayable.h"
#include "Runtime/Animation/Playables/AnimationLayerMixerPlayable.h"
#include "Runtime/Animation/Playables/AnimationPosePlayable.h"
#include "Runtime/Animation/Playables/AnimationStateMachineMixerPlayable.h"
#include "Runtime/Animation/Playables/ParameterCurves.h"
#include "Runtime/Animation/Motus/Avatar/AvatarRecords.h"
#include "Runtime/Animation/Motus/ValueArray/ValueArray.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Player/Utilities/UserLinkList.h"

using namespace motus;

AnimatorControllerPlayable::AnimatorControllerPlayable(int32_t playableKind) : AnimationPlayable(playableKind)
{
    // The traversal neither advances nor prepares the sub-graph: the state
    // machines set their clip playables' times.
    ClearFlag(kPlayableTraverseInputs);
}

AnimatorControllerPlayable::~AnimatorControllerPlayable()
{
    ReleaseRuntimeData();
}

const ScriptClass* AnimatorControllerPlayable::GetScriptClass() const
{
    return FindDirectorScriptClass("AnimatorControllerPlayable");
}

bool AnimatorControllerPlayable::IsScriptClass(const ScriptClass* klass) const
{
    return IsDirectorScriptClass(klass, "AnimatorControllerPlayable");
}

// The sub-graph goes before the runtime data because its clip playables can hold pointers into the
// state machine memory.
void AnimatorControllerPlayable::OnDestroy()
{
    DestroyControllerGraph();
    DestroyBehaviours();
    ReleaseRuntimeData();
    AnimationPlayable::OnDestroy();
}

void AnimatorControllerPlayable::SetController(RuntimeAnimatorController* controller)
{
    // Setting the same controller again does nothing, so the state machines keep their progress.
    if (controller == m_Controller)
        return;
    m_Controller = controller;
    // The graph is built from the constant, memory and workspace, so these are loaded first. With
    // a null controller, loading just releases the old data and the build just removes the old
    // graph.
    LoadRuntimeData();
    BuildControllerGraph();
    CreateBehaviours();
    // SetRootRequests turns this flag into a rebind request on the root at the next update.
    SetBindingDirty();
    m_MultiThreaded = controller != nullptr && controller->GetMultiThreadedStateMachine();
}

// Ends with either a complete set of runtime data or none at all, so other methods never meet a
// half-loaded state.
void AnimatorControllerPlayable::LoadRuntimeData()
{
    ReleaseRuntimeData();
    if (m_Controller == nullptr)
        return;
    const ControllerConstant* constant = m_Controller->GetAsset();
    if (constant == nullptr)
    {
        WarningString(FormatString("The Animator Controller (%s) you have used is not valid. Animations will not play", m_Controller->GetName()).c_str(),
            m_Controller->GetInstanceID());
        return;
    }
    memory::Allocator& allocator = GetAllocator();
    m_Runtime.constant = constant;
    m_Runtime.workspace = CreateControllerWorkspace(*constant, allocator);
    // Memory is created only if the workspace was, so the single null check below covers a failure
    // of either.
    m_Runtime.memory = m_Runtime.workspace != nullptr ? CreateControllerMemory(*constant, allocator) : nullptr;
    if (m_Runtime.memory == nullptr)
    {
        ReleaseRuntimeData();
        return;
    }
    // One request is kept for each layer, but a step receives only the request of the layer that
    // uses motion set 0 of its machine.
    m_Runtime.gotoRequests.resize_initialized(constant->m_LayerCount, GotoStateRequest());
    uint32_t largest = 0;
    for (uint32_t j = 0; j < constant->m_StateMachineCount; ++j)
        if (const StateMachineConstant* machine = ElementOf(constant->m_StateMachineArray, constant->m_StateMachineCount, j))
            largest = std::max(largest, machine->m_MotionSetCount);
    // Every machine gets the same number of slots, sized for the largest. Machines with 1 and 3
    // motion sets give a stride of 3 and 6 weights, and the second machine's weights start at 3.
    m_Runtime.motionSetStride = largest;
    m_Runtime.motionSetWeights.resize_initialized(size_t(largest) * constant->m_StateMachineCount, 0.0f);
}

// memorySize tells the two forms of memory apart: zero means separately allocated parts, non-zero
// means one block of that many bytes. The two fields must therefore always change together.
void AnimatorControllerPlayable::FreeMemory()
{
    // A block goes in one deallocation.
    if (m_Runtime.memorySize != 0)
        GetAllocator().Deallocate(m_Runtime.memory);
    else
        DestroyControllerMemory(m_Runtime.memory, GetAllocator());
    m_Runtime.memory = nullptr;
    m_Runtime.memorySize = 0;
}

// Takes ownership of the block, which must come from this node's allocator and have a non-zero
// size, or FreeMemory would later release it the wrong way.
void AnimatorControllerPlayable::ReplaceMemory(ControllerMemory* block, size_t byteSize)
{
    FreeMemory();
    m_Runtime.memory = block;
    m_Runtime.memorySize = byteSize;
    // The clips keep their state machine's memory until the next step
    // gives them the new one; none may read the freed one meanwhile.
    dynamic_array<AnimationClipPlayable*> clips(kMemTempAlloc);
    CollectClipPlayables(clips);
    for (AnimationClipPlayable* clip : clips)
        clip->m_StateContext = clip->m_StateFields.m_Memory = nullptr;
}

// The constant belongs to the controller asset, so its pointer is only dropped. Pointers and sizes
// are reset because OnDestroy and the destructor both come through here.
void AnimatorControllerPlayable::ReleaseRuntimeData()
{
    memory::Allocator& allocator = GetAllocator();
    FreeMemory();
    DestroyControllerWorkspace(m_Runtime.workspace, allocator);
    m_Runtime.workspace = nullptr;
    m_Runtime.constant = nullptr;
    m_Runtime.gotoRequests.clear_dealloc();
    m_Runtime.motionSetWeights.clear_dealloc();
    m_Runtime.motionSetStride = 0;
}

// Connects two nodes without leaving either marked as having changed inputs, so building the
// sub-graph does not look like a topology change. Port -1 appends, and the weight then goes to the
// last input. A null node is ignored, which lets callers pass the result of a creation directly.
void AnimatorControllerPlayable::ConnectCleanly(AnimationPlayable* source, AnimationPlayable* destination, int32_t port, float weight)
{
    if (source == nullptr || destination == nullptr)
        return;
    if (Playable::Connect(source, destination, 0, port))
        destination->SetInputWeight(port >= 0 ? port : destination->GetInputCount() - 1, weight);
    source->ClearInputsChanged();
    destination->ClearInputsChanged();
}

// Gives the step the mixer it drives for one motion set, or takes it away with null. Indices
// outside the workspace are ignored.
void AnimatorControllerPlayable::SetStepMixer(uint32_t stateMachine, uint32_t motionSet, IMotionSetMixer* mixer)
{
    ControllerWorkspace* workspace = m_Runtime.workspace;
    if (workspace == nullptr || stateMachine >= workspace->m_StateMachineCount)
        return;
    StateMachineOutput& output = *workspace->m_StateMachineOutputs[stateMachine];
    if (motionSet < output.m_MotionSetCount)
        output.m_StateMixers[motionSet] = mixer;
}

void AnimatorControllerPlayable::DestroyControllerGraph()
{
    if (m_LayerMixer != nullptr && GetGraph() != nullptr)
        GetGraph()->DestroySubgraph(m_LayerMixer->GetHandle());
    m_LayerMixer = nullptr;
    // The step must not reach the mixers that went with the graph.
    for (size_t slot = 0; m_MotionSetStride != 0 && slot < m_StateMachineMixers.size(); ++slot)
        SetStepMixer(uint32_t(slot / m_MotionSetStride), uint32_t(slot % m_MotionSetStride), nullptr);
    m_StateMachineMixers.clear_dealloc();
    m_MotionSetStride = 0;
}

void AnimatorControllerPlayable::BuildControllerGraph()
{
    // The old graph is removed before the check, so a controller that failed to load leaves no
    // stale nodes behind.
    DestroyControllerGraph();
    if (!IsInitialized() || GetGraph() == nullptr)
        return;
    const ControllerConstant& constant = *m_Runtime.constant;
    m_LayerMixer = CreateAnimationPlayable<AnimationLayerMixerPlayable>(*GetGraph());
    if (m_LayerMixer == nullptr)
        return;
    // The layer mixer takes a new input the first time and reuses input 0 on later builds.
    ConnectCleanly(m_LayerMixer, this, GetInputCount() == 0 ? -1 : 0, 1.0f);
    m_MotionSetStride = m_Runtime.motionSetStride;
    const size_t slots = size_t(m_MotionSetStride) * constant.m_StateMachineCount;
    m_StateMachineMixers.resize_initialized(slots, nullptr);
    // Stops at the first layer whose mixer cannot be created, so the layers already built keep
    // matching their input numbers.
    for (uint32_t layer = 0; layer < constant.m_LayerCount; ++layer)
        if (!BuildLayerGraph(layer))
            break;
    // The first step comes after the mixers are registered, since it works through them, and
    // before the layer weights, which read the motion set weights from the machine memory.
    StartStateMachines();
    ApplyLayerWeights();
}

// Builds one layer: a state machine mixer with a current mixer, a next mixer and a pose node as
// its inputs. The current and next mixers each get one clip playable per state plus a final pose
// node, so three states give four inputs. Code that walks the clips relies on that last input
// being a pose.
bool AnimatorControllerPlayable::BuildLayerGraph(uint32_t layer)
{
    const LayerConstant* layerConstant = Layer(int32_t(layer));
    const StateMachineConstant* machine = LayerStateMachine(int32_t(layer));
    StateMachineMemory* machineMemory = GetLayerStateMachineMemory(int32_t(layer));
    PlayableGraph& graph = *GetGraph();
    AnimationStateMachineMixerPlayable* mixer = CreateAnimationPlayable<AnimationStateMachineMixerPlayable>(graph);
    if (mixer == nullptr)
        return false;
    ConnectCleanly(mixer, m_LayerMixer, -1, layer == 0 ? 1.0f : m_Runtime.memory->m_LayerWeights.Get()[layer]);
    // The bare mixer stays connected, so that layer i is still input i of the layer mixer. A
    // missing layer constant also ends here, because LayerStateMachine returns null for it, so the
    // later dereferences are valid.
    if (machine == nullptr || machineMemory == nullptr)
        return true;
    // A new mixer starts in the uninterrupted layout, so the memory has to say the same.
    machineMemory->m_InInterruptedTransition = false;
    AnimationMixerPlayable* current = CreateAnimationPlayable<AnimationMixerPlayable>(graph);
    AnimationMixerPlayable* next = CreateAnimationPlayable<AnimationMixerPlayable>(graph);
    AnimationPosePlayable* interrupted = CreateAnimationPlayable<AnimationPosePlayable>(graph);
    ConnectCleanly(current, mixer, -1, 1.0f);
    ConnectCleanly(next, mixer, -1, 0.0f);
    ConnectCleanly(interrupted, mixer, -1, 0.0f);
    for (uint32_t state = 0; state < machine->m_StateCount; ++state)
    {
        ConnectCleanly(CreateAnimationPlayable<AnimationClipPlayable>(graph), current, -1, 0.0f);
        ConnectCleanly(CreateAnimationPlayable<AnimationClipPlayable>(graph), next, -1, 0.0f);
    }
    ConnectCleanly(CreateAnimationPlayable<AnimationPosePlayable>(graph), current, -1, 0.0f);
    ConnectCleanly(CreateAnimationPlayable<AnimationPosePlayable>(graph), next, -1, 0.0f);
    const size_t slot = size_t(layerConstant->m_StateMachineIndex) * m_MotionSetStride + layerConstant->m_StateMachineMotionSetIndex;
    // The motion set is checked on its own as well, because one past the stride would land in the
    // next machine's slots.
    if (layerConstant->m_StateMachineMotionSetIndex < m_MotionSetStride && slot < m_StateMachineMixers.size())
    {
        m_StateMachineMixers[slot] = mixer;
        SetStepMixer(layerConstant->m_StateMachineIndex, layerConstant->m_StateMachineMotionSetIndex, &mixer->GetMotionSetMixer());
    }
    return true;
}

// Runs a step with no elapsed time on each machine's current state only, so the new graph has its
// clips set up before the first frame.
void AnimatorControllerPlayable::StartStateMachines()
{
    const ControllerConstant& constant = *m_Runtime.constant;
    for (uint32_t j = 0; j < constant.m_StateMachineCount && j < m_Runtime.workspace->m_StateMachineCount; ++j)
    {
        const StateMachineConstant* machine = ElementOf(constant.m_StateMachineArray, constant.m_StateMachineCount, j);
        StateMachineMemory* machineMemory = GetStateMachineMemory(*m_Runtime.memory, j);
        if (machine == nullptr || machineMemory == nullptr)
            continue;
        const StateMachineInput input = StateMachineInputFor(j, 0.0f);
        StepCurrentStateOnly(*machine, input, *m_Runtime.workspace->m_StateMachineOutputs[j], *machineMemory,
            *m_Runtime.workspace->m_StateMachineWorkspaces[j]);
    }
}

// Gathers what one machine's step needs. The result points into m_Runtime instead of copying, so
// it must not outlive a reload or a memory swap.
StateMachineInput AnimatorControllerPlayable::StateMachineInputFor(uint32_t stateMachine, float deltaTime)
{
    const ControllerConstant& constant = *m_Runtime.constant;
    float* weights = m_Runtime.motionSetWeights.data() + size_t(stateMachine) * m_Runtime.motionSetStride;
    StateMachineInput input;
    for (uint32_t layer = 0; layer < constant.m_LayerCount; ++layer)
    {
        const LayerConstant* layerConstant = Layer(int32_t(layer));
        // Several layers can share one machine, each with its own motion set, so all layers are
        // scanned for those that belong to it.
        if (layerConstant == nullptr || layerConstant->m_StateMachineIndex != stateMachine)
            continue;
        const uint32_t set = layerConstant->m_StateMachineMotionSetIndex;
        if (set >= m_Runtime.motionSetStride)
            continue;
        // Motion set 0 belongs to the layer that drives the machine, so it has full weight and
        // provides the goto request. Other layers count only if they affect timing: a synced layer
        // at 0.5 gives weights 1 and 0.5, or 1 and 0 when it does not.
        if (set == 0)
        {
            weights[set] = 1.0f;
            input.m_GotoRequest = &m_Runtime.gotoRequests[layer];
            input.m_LayerIndex = int32_t(layer);
        }
        else
            weights[set] = layerConstant->m_SyncedLayerAffectsTiming ? m_Runtime.memory->m_LayerWeights.Get()[layer] : 0.0f;
    }
    input.m_DeltaTime = deltaTime;
    const AnimationSetBindings* set = m_Controller->GetAnimationSetBindings();
    input.m_ClipSet = set != nullptr ? set->clipSet : nullptr;
    input.m_Values = m_Runtime.memory->m_Values.Get();
    input.m_MotionSetWeights = weights;
    input.m_FirstEval = m_Runtime.memory->m_FirstEval;
    input.m_BehaviourSender = m_BehaviourSender;
    return input;
}

// Without frame data the step gets a delta of zero. It is not forced, so nothing advances during
// playback.
void AnimatorControllerPlayable::PrepareFrame(const PlayableTraversal& traversal)
{
    UpdateStateMachines(traversal.data != nullptr ? traversal.data->deltaTime : 0.0, false);
}

// With force set, the machines are stepped even in playback, where the memory otherwise comes from
// RestoreMemory.
void AnimatorControllerPlayable::UpdateStateMachines(double deltaTime, bool force)
{
    if (!IsInitialized() || FindAnimationInput(0) == nullptr || (!force && m_Runtime.memory->m_InPlayback))
        return;
    const float dt = float(deltaTime);
    // m_FirstEval goes from 0 to 1 on the first update with a non-zero delta, and
    // MarkFirstEvalSeen later moves it to 2. Updates with no elapsed time leave it at 0.
    if (dt != 0.0f && m_Runtime.memory->m_FirstEval == 0)
        m_Runtime.memory->m_FirstEval = 1;
    EvaluateStateMachines(dt);
    // Comes after the step because the step decides whether a rebind or a pose capture is wanted.
    SetRootRequests();
}

// Follows the outputs up to the last node and passes this node's requests to it. It gives up
// without passing anything if a node has several outputs or feeds something that is not an
// animation playable.
void AnimatorControllerPlayable::SetRootRequests()
{
    Playable* node = this;
    for (;;)
    {
        if (node->GetOutputCount() > 1)
            return;
        Playable* next = node->GetOutputCount() == 1 ? node->GetOutput(0).playable : nullptr;
        if (next == nullptr || next == kReservedPlayablePort)
            break;
        if (next->GetPlayableKind() != kAnimationPlayableKind || dynamic_cast<AnimationPlayable*>(next) == nullptr)
            return;
        node = next;
    }
    // The cast holds because the node is either this one or has passed the dynamic_cast in the
    // loop.
    AnimationPlayable& root = static_cast<AnimationPlayable&>(*node);
    if (IsBindingDirty() || !IsBound() || IsRebindRequested())
        root.SetRebindRequested(true);
    if (IsPoseCaptureRequested())
        root.SetPoseCaptureRequested(true);
}

void AnimatorControllerPlayable::EvaluateStateMachines(float deltaTime)
{
    // Last frame's request is dropped first, and the loop raises it again for any machine that
    // still needs it.
    SetPoseCaptureRequested(false);
    if (!IsInitialized())
        return;
    ControllerWorkspace& workspace = *m_Runtime.workspace;
    // The flags are cleared once for all machines, and the values are reset only after the loop. A
    // trigger consumed by one machine can therefore still be seen by the next in the same frame.
    if (workspace.m_TriggerFlags != nullptr)
        std::fill(workspace.m_TriggerFlags, workspace.m_TriggerFlags + workspace.m_TriggerFlagCount, uint8_t(0));
    const ControllerConstant& constant = *m_Runtime.constant;
    for (uint32_t j = 0; j < constant.m_StateMachineCount && j < workspace.m_StateMachineCount; ++j)
    {
        const StateMachineConstant* machine = ElementOf(constant.m_StateMachineArray, constant.m_StateMachineCount, j);
        StateMachineMemory* machineMemory = GetStateMachineMemory(*m_Runtime.memory, j);
        if (machine == nullptr || machineMemory == nullptr)
            continue;
        const StateMachineInput input = StateMachineInputFor(j, deltaTime);
        StateMachineOutput& output = *workspace.m_StateMachineOutputs[j];
        StepStateMachine(*machine, input, output, *machineMemory, *workspace.m_StateMachineWorkspaces[j]);
        // A capture is wanted both while a layer blends out of an interruption and in the step
        // that reports one.
        if (machineMemory->m_InInterruptedTransition || output.m_Interrupted)
            SetPoseCaptureRequested(true);
        if (output.m_GraphChanged)
            SetRebindRequested(true);
        // The step has had its chance to act on the reset, so it must not repeat next frame.
        machineMemory->m_ResetPlayableGraph = false;
        // A behaviour removed or replaced the controller: nothing more of
        // this frame.
        if (!IsInitialized() || (m_BehaviourSender != nullptr && !m_BehaviourSender->IsValid()))
            return;
    }
    // The steps wrote the times and settings of their states' clips; the
    // clip playables take them, as the graph does not advance them below
    // this node.
    dynamic_array<AnimationClipPlayable*> clips(kMemTempAlloc);
    CollectClipPlayables(clips);
    for (AnimationClipPlayable* clip : clips)
        clip->ApplyStateFields();
    // Consumed triggers go back to false; the others stay set.
    ValueArray& values = *m_Runtime.memory->m_Values.Get();
    // Flags and bool values share their index: flag 2 set means that bool value 2 goes back to
    // false.
    for (uint32_t b = 0; b < workspace.m_TriggerFlagCount && b < values.m_BoolCount; ++b)
        if (workspace.m_TriggerFlags[b] != 0)
            values.m_BoolValues.Get()[b] = false;
    ApplyLayerWeights();
}

// Copies the layer weights into the layer mixer after a build or a step. Layer 0 is held at 1
// whatever its stored weight.
void AnimatorControllerPlayable::ApplyLayerWeights()
{
    if (m_LayerMixer == nullptr || !IsInitialized())
        return;
    const ControllerConstant& constant = *m_Runtime.constant;
    for (uint32_t i = 0; i < constant.m_LayerCount && int32_t(i) < m_LayerMixer->GetInputCount(); ++i)
    {
        const LayerConstant* layer = Layer(int32_t(i));
        const StateMachineMemory* machineMemory = GetLayerStateMachineMemory(int32_t(i));
        if (layer == nullptr)
            continue;
        const float w = m_Runtime.memory->m_LayerWeights.Get()[i];
        float autoWeight = 1.0f;
        if (machineMemory != nullptr && layer->m_StateMachineMotionSetIndex < machineMemory->m_MotionSetCount)
            autoWeight = machineMemory->m_MotionSetAutoWeightArray.Get()[layer->m_StateMachineMotionSetIndex];
        // The input weight includes the motion set's automatic weight, while the layer record
        // keeps the plain one. A layer at 0.5 with an automatic weight of 0.4 gets an input weight
        // of 0.2 and a record weight of 0.5.
        m_LayerMixer->SetInputWeight(int32_t(i), i == 0 ? 1.0f : w * autoWeight);
        if (LayerMixerLayer* record = m_LayerMixer->GetLayer(int32_t(i)))
        {
            record->weight = i == 0 ? 1.0f : w;
            record->additive = layer->m_LayerBlendingMode == 1;
        }
    }
}

// Prepares the exchange between parameters and animated values. It runs once per binding;
// DeallocateBindings must come before it can run again.
void AnimatorControllerPlayable::AllocateBindings(const PlayableEvaluationSettings& settings)
{
    if (IsBound() || m_Controller == nullptr)
        return;
    m_BehaviourSender = settings.behaviourSender;
    if (m_LayerMixer != nullptr)
        m_LayerMixer->SetControllerConstant(m_Runtime.constant);
    const ValueArrayConstant* parameters = IsInitialized() ? m_Runtime.constant->m_Values.Get() : nullptr;
    if (parameters != nullptr && settings.valueConstant != nullptr && settings.defaultValues != nullptr)
    {
        // The layout is borrowed from the settings and has to stay alive until DeallocateBindings.
        m_CurveLayout = settings.valueConstant;
        m_CurveMap = CreateParameterCurveMap(*parameters, *m_CurveLayout, settings.floatBindings, settings.floatBindingCount, GetAllocator());
        m_CurveValues = CreateValueArray(m_CurveLayout, GetAllocator());
        if (m_CurveValues != nullptr)
        {
            // The defaults are copied first and the parameters written over them, so values
            // without a parameter keep their normal default.
            CopyValueArray(*settings.defaultValues, *m_CurveValues);
            WriteParametersToValues(*parameters, *m_Runtime.memory->m_Values.Get(), *m_CurveLayout, *m_CurveValues, m_CurveMap);
        }
    }
    MarkBound();
}

// The map and the values were created by this node and are destroyed here, whereas the layout is
// borrowed and only forgotten.
void AnimatorControllerPlayable::DeallocateBindings()
{
    m_BehaviourSender = nullptr;
    DestroyParameterCurveMap(m_CurveMap, GetAllocator());
    DestroyValueArray(m_CurveValues, GetAllocator());
    m_CurveValues = nullptr;
    m_CurveLayout = nullptr;
    AnimationPlayable::DeallocateBindings();
}

void AnimatorControllerPlayable::EvaluatePose(const PlayableEvaluationSettings& settings, const PlayableEvaluationInput& input,
    PlayableEvaluationOutput& output)
{
    // The parameters the clips animate go into the pose first and come back
    // from it once the layers have written it.
    const ValueArrayConstant* parameters = IsInitialized() ? m_Runtime.constant->m_Values.Get() : nullptr;
    ValueArray* pose = output.pose != nullptr ? output.pose->m_Values : nullptr;
    const bool exchange = m_CurveMap != nullptr && parameters != nullptr && pose != nullptr;
    if (exchange)
        WriteParametersToValues(*parameters, *m_Runtime.memory->m_Values.Get(), *m_CurveLayout, *pose, m_CurveMap);
    // The input is const, so a copy carries the replaced defaults down to the layers and the
    // caller's input stays as it was.
    PlayableEvaluationInput withCurveValues = input;
    if (m_CurveValues != nullptr)
        withCurveValues.defaultValues = m_CurveValues;
    AnimationPlayable::EvaluatePose(settings, withCurveValues, output);
    if (!IsInitialized() || input.state == nullptr)
        return;
    const StateMachineMemory* first = GetStateMachineMemory(*m_Runtime.memory, 0);
    // The input offers its state as const, hence the cast. The target index is reset once state
    // machine 0 reports the end of a transition that needs cleaning up.
    if (first != nullptr && first->m_CleanAfterTransition)
        const_cast<PlayableEvaluationState*>(input.state)->targetIndex = -1;
    if (exchange)
        ReadParametersFromValues(*m_CurveLayout, *pose, *parameters, *m_Runtime.memory->m_Values.Get(), m_CurveMap);
}

// Ignores the pose it is given: each layer must capture its own result, which the layer mixer
// keeps per input. The request is cleared only after all layers had their turn.
void AnimatorControllerPlayable::CapturePose(const PlayableEvaluationSettings& settings, const PlayableEvalOutput*)
{
    if (!IsInitialized() || m_LayerMixer == nullptr)
        return;
    for (int32_t i = 0; i < m_LayerMixer->GetInputCount(); ++i)
        if (AnimationPlayable* layer = m_LayerMixer->FindAnimationInput(i))
            layer->CapturePose(settings, m_LayerMixer->GetLayerPose(i));
    SetPoseCaptureRequested(false);
}

void AnimatorControllerPlayable::CollectClips(dynamic_array<AnimationClip*>& clips)
{
    if (!IsInitialized())
        return;
    // Entries that do not resolve to a clip are skipped, and a clip listed twice is added twice.
    for (const PPtr<AnimationClip>& clip : m_Controller->GetAnimationClips())
        if (AnimationClip* resolved = clip)
            clips.push_back(resolved);
}

// Walks layers, state mixers and clips, multiplying the weights on the way. An incoming weight of
// 1, a layer at 0.5, a state mixer at 0.4 and a clip at 0.5 give 0.1. It reads the weights left by
// the last step, so it belongs after the update.
void AnimatorControllerPlayable::CollectEventWindows(dynamic_array<ClipEventWindow>& windows, float weight)
{
    if (!IsInitialized() || m_LayerMixer == nullptr)
        return;
    for (uint32_t i = 0; i < m_Runtime.constant->m_LayerCount; ++i)
    {
        const LayerMixerLayer* record = m_LayerMixer->GetLayer(int32_t(i));
        const LayerConstant* layer = Layer(int32_t(i));
        if (record == nullptr || record->weight == 0.0f || layer == nullptr)
            continue;
        AnimationStateMachineMixerPlayable* mixer = GetStateMachineMixer(layer->m_StateMachineIndex, layer->m_StateMachineMotionSetIndex);
        if (mixer == nullptr)
            continue;
        // The step's message words for the current and the next state's
        // mixers: an entered or exited state passes its clips' events even
        // at no weight.
        const StateMachineOutput* step = layer->m_StateMachineIndex < m_Runtime.workspace->m_StateMachineCount
                                             ? m_Runtime.workspace->m_StateMachineOutputs[layer->m_StateMachineIndex]
                                             : nullptr;
        const int32_t words[2] = { step != nullptr ? step->m_CurrentStateMessages : kStateMessagesNone,
            step != nullptr ? step->m_NextStateMessages : kStateMessagesNone };
        const float layerWeight = record->weight * weight;
        // Port 0 is skipped while the pose node sits there, since a captured pose has no clips to
        // collect from. Ports 0 and 1 also select the matching message word.
        for (int32_t port = mixer->GetPoseInputIndex() == 0 ? 1 : 0; port < 2 && port < mixer->GetInputCount(); ++port)
        {
            Playable* states = mixer->GetInput(port).playable;
            if (states == nullptr || states == kReservedPlayablePort)
                continue;
            const float d = mixer->GetInputWeight(port);
            const bool passesEvents = (uint32_t(words[port]) & (kClipEventFirstFrame | kClipEventExitPoint)) != 0;
            for (int32_t k = 0; k + 1 < states->GetInputCount(); ++k)
            {
                AnimationClipPlayable* clip = dynamic_cast<AnimationClipPlayable*>(states->GetInput(k).playable);
                const float e = states->GetInputWeight(k);
                // A clip with no weight inside its state is dropped even if the state passes
                // events; only the layer and transition weights may bring the product to zero.
                if (clip == nullptr || e == 0.0f)
                    continue;
                const float t = layerWeight * d * e;
                if (t != 0.0f || passesEvents)
                    clip->CollectEventWindows(windows, t);
            }
        }
    }
}

void AnimatorControllerPlayable::CollectControllerPlayables(dynamic_array<AnimatorControllerPlayable*>& playables)
{
    playables.push_back(this);
}

void AnimatorControllerPlayable::LinkAssetUsers(UserLinkList& users)
{
    if (m_Controller != nullptr)
        m_Controller->GetUsers().AddUser(users);
    AnimationPlayable::LinkAssetUsers(users);
}

Object* AnimatorControllerPlayable::GetAsset() const
{
    return m_Controller;
}

// Points the states' clips at another clip set without stepping any machine, so the input carries
// nothing but that set.
void AnimatorControllerPlayable::AssignStateClips(const ClipSet& clips)
{
    if (!IsInitialized())
        return;
    const ControllerConstant& constant = *m_Runtime.constant;
    for (uint32_t j = 0; j < constant.m_StateMachineCount && j < m_Runtime.workspace->m_StateMachineCount; ++j)
    {
        const StateMachineConstant* machine = ElementOf(constant.m_StateMachineArray, constant.m_StateMachineCount, j);
        StateMachineMemory* machineMemory = GetStateMachineMemory(*m_Runtime.memory, j);
        if (machine == nullptr || machineMemory == nullptr || machine->m_MotionSetCount == 0)
            continue;
        StateMachineInput input;
        input.m_ClipSet = &clips;
        StateMachineStepContext context(*machine, input, *m_Runtime.workspace->m_StateMachineOutputs[j], *machineMemory,
            *m_Runtime.workspace->m_StateMachineWorkspaces[j]);
        BindStateClips(context, kNextStateSlot);
        const AnimationStateMachineMixerPlayable* mixer = GetStateMachineMixer(j, 0);
        // While interrupted, input 0 holds the captured pose instead of the current state's mixer,
        // so there are no current clips to bind.
        if (mixer != nullptr && mixer->GetPoseInputIndex() != 0)
            BindStateClips(context, kCurrentStateSlot);
    }
}

// Turns separately allocated memory into a single block. The clone is finished before the old
// memory is freed, so a failed allocation leaves the node as it was; memory that is already a
// block is left alone.
void AnimatorControllerPlayable::CompactMemory()
{
    if (m_Runtime.memory == nullptr || m_Runtime.memorySize != 0)
        return;
    size_t byteSize = 0;
    ControllerMemory* block = CloneControllerMemory(*m_Runtime.memory, GetAllocator(), byteSize);
    if (block == nullptr)
        return;
    ReplaceMemory(block, byteSize);
}

// Loads a recorded memory block and enters playback. The block is copied byte for byte, so it must
// come from the same controller layout and its inner references must not depend on its address.
void AnimatorControllerPlayable::RestoreMemory(const ControllerMemory& block, size_t byteSize)
{
    if (!IsInitialized() || byteSize < sizeof(ControllerMemory))
        return;
    // A block of equal size is overwritten in place, which avoids an allocation and keeps the
    // clips' pointers valid. Separately allocated memory has size 0 and so is always replaced.
    if (m_Runtime.memorySize != byteSize)
    {
        void* fresh = GetAllocator().Allocate(byteSize, 16);
        if (fresh == nullptr)
            return;
        ReplaceMemory(static_cast<ControllerMemory*>(fresh), byteSize);
    }
    std::memcpy(static_cast<void*>(m_Runtime.memory), &block, byteSize);
    // Set after the copy, which would otherwise overwrite it with the recorded value.
    m_Runtime.memory->m_InPlayback = true;
    // The k-th mixer of state machine 0 takes state machine k's layout.
    const StateMachineConstant* first = ElementOf(m_Runtime.constant->m_StateMachineArray, m_Runtime.constant->m_StateMachineCount, 0);
    for (uint32_t k = 0; first != nullptr && k < first->m_MotionSetCount; ++k)
    {
        AnimationStateMachineMixerPlayable* mixer = GetStateMachineMixer(0, k);
        const StateMachineMemory* machineMemory = GetStateMachineMemory(*m_Runtime.memory, k);
        if (mixer != nullptr && machineMemory != nullptr && k < m_Runtime.workspace->m_StateMachineCount)
            mixer->SyncTransitionLayout(machineMemory->m_InInterruptedTransition, m_Runtime.workspace->m_StateMachineOutputs[k]->m_IKOnFeet);
    }
}

// Lets ordinary updates step the machines again, going on from the last restored state.
void AnimatorControllerPlayable::EndPlayback()
{
    if (IsInitialized())
        m_Runtime.memory->m_InPlayback = false;
}

void AnimatorControllerPlayable::MarkFirstEvalSeen()
{
    // Moves only from 1 to 2, so a call before any time has passed does not skip the first
    // evaluation.
    if (IsInitialized() && m_Runtime.memory->m_FirstEval == 1)
        m_Runtime.memory->m_FirstEval = 2;
}

const LayerConstant* AnimatorControllerPlayable::Layer(int32_t layer) const
{
    // The sign is tested before the cast, which would turn -1 into 4294967295.
    if (!IsInitialized() || layer < 0)
        return nullptr;
    return ElementOf(m_Runtime.constant->m_LayerArray, m_Runtime.constant->m_LayerCount, uint32_t(layer));
}

const StateMachineConstant* AnimatorControllerPlayable::LayerStateMachine(int32_t layer) const
{
    const LayerConstant* layerConstant = Layer(layer);
    if (layerConstant == nullptr)
        return nullptr;
    return ElementOf(m_Runtime.constant->m_StateMachineArray, m_Runtime.constant->m_StateMachineCount, layerConstant->m_StateMachineIndex);
}

StateMachineMemory* AnimatorControllerPlayable::GetLayerStateMachineMemory(int32_t layer) const
{
    const LayerConstant* layerConstant = Layer(layer);
    return layerConstant != nullptr ? GetStateMachineMemory(*m_Runtime.memory, layerConstant->m_StateMachineIndex) : nullptr;
}

// Uses the same slot formula as BuildLayerGraph. With a stride of 3, asking machine 0 for set 3
// would reach machine 1's first mixer, so the set is checked separately. After the graph is
// destroyed the stride is 0 and the answer is null.
AnimationStateMachineMixerPlayable* AnimatorControllerPlayable::GetStateMachineMixer(uint32_t stateMachine, uint32_t motionSet) const
{
    const size_t slot = size_t(stateMachine) * m_MotionSetStride + motionSet;
    return motionSet < m_MotionSetStride && slot < m_StateMachineMixers.size() ? m_StateMachineMixers[slot] : nullptr;
}
