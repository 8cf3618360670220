/*
 * Ties an animator's lifetime to its bindings, its graph and the outputs that target it. Loading
 * binds; deactivation, destruction and asset-change messages clear the bindings, and
 * InitializeClass connects those messages to the callbacks at the top. Outputs enter and leave
 * m_TargetOutputs, and parameter writes travel through that list to the controller playables
 * beneath. Teardown order matters: the graph outlives the animator's hold on it, so the outputs
 * must forget the animator first.
 */
#include "Runtime/Animation/Animator/Animator.h"

#include <algorithm>
#include "Runtime/Animation/Binding/AnimationBindingTable.h"
#include "Runtime/Animation/Director/PlayableGraph.h"
#include "Runtime/Animation/Playables/AnimationPlayable.h"
#include "Runtime/Animation/Playables/AnimationPlayableOutput.h"
#include "Runtime/Animation/Playables/AnimatorControllerPlayable.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/PPtrSerialization.h"

namespace
{
// A clip or the controller changed: the next stage binds again.
void ClearAnimatorBindings(Object* receiver, int32_t, const MessageData&)
{
    static_cast<Animator*>(receiver)->ClearBindings();
}

// A changed controller gets a playable of its own at the next bind.
void ClearAnimatorController(Object* receiver, int32_t, const MessageData&)
{
    Animator* animator = static_cast<Animator*>(receiver);
    animator->ClearBindings();
    // Clearing the bindings alone would leave the playable made for the controller before its
    // change as the output's source.
    animator->DropControllerPlayable();
}

void WatchAddedRenderer(Object* receiver, int32_t, const MessageData& data)
{
    // The message carries the added component as a raw pointer; only a renderer extends the watch
    // list.
    const Object* added = static_cast<const Object*>(data.value.pointerValue);
    if (added != nullptr && added->IsDerivedFrom(&TypeRecords::Renderer))
        static_cast<Animator*>(receiver)->WatchRenderers();
}
}

Animator::Animator(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode)
    , m_AvatarAllocator(label)
    , m_BindingAllocator(label)
    , m_AvatarLinks(this)
    , m_ClipLinks(this)
    , m_ControllerLinks(this)
    , m_Recorder(label)
{
}

// Clears again what CleanupBeforeDestroy clears, so an animator destroyed without that call still
// drops its bindings and senders.
Animator::~Animator()
{
    ClearBindings();
    DropBehaviourSenders();
}

const TypeRecord* Animator::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* Animator::GetStaticTypeRecord()
{
    return &TypeRecords::Animator;
}

void Animator::Reset()
{
    Behaviour::Reset();
    m_CullingMode = 0;
    m_UpdateMode = 0;
    m_ApplyRootMotion = false;
    m_HasTransformHierarchy = true;
}

void Animator::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Behaviour::AwakeAfterLoad(mode);
    Rebind(false);
}

void Animator::CleanupBeforeDestroy()
{
    ClearBindings();
    DropBehaviourSenders();
    UnwatchRenderers();
    // The graph goes later, with the director's commands; its output must
    // not reach this animator then.
    if (m_Graph.IsValid())
    {
        if (m_Output != nullptr)
        {
            m_Output->SetSourcePlayable(nullptr);
            m_Output->OnAnimatorDestroyed(static_cast<IAnimationOutputTarget*>(this));
        }
        PlayableGraph::Destroy(m_Graph);
    }
    // The handle and both pointers refer to the graph just given up, so they are reset with it.
    m_Graph = PlayableHandle();
    m_Output = nullptr;
    m_ControllerPlayable = nullptr;
    // Each output unlists itself as it forgets the animator.
    const dynamic_array<AnimationPlayableOutput*> outputs(m_TargetOutputs);
    // The loop walks a copy because each call takes an entry out of m_TargetOutputs; walking that
    // list itself would skip entries as they shift down.
    for (AnimationPlayableOutput* output : outputs)
        output->OnAnimatorDestroyed(static_cast<IAnimationOutputTarget*>(this));
    m_TargetOutputs.clear_dealloc();
    Behaviour::CleanupBeforeDestroy();
}

void Animator::Deactivate(DeactivateMode mode)
{
    Behaviour::Deactivate(mode);
    ClearBindings();
    UnwatchRenderers();
}

void Animator::RegisterWithManager()
{
    // The graph plays while the controller's playable feeds its output.
    PlayableGraph* graph = PlayableGraph::FromHandle(m_Graph);
    if (graph != nullptr && m_Output != nullptr && m_Output->GetSourcePlayable() != nullptr)
        graph->Play();
}

void Animator::UnregisterFromManager()
{
    if (PlayableGraph* graph = PlayableGraph::FromHandle(m_Graph))
        graph->Stop();
}

void Animator::ApplyUpdateMode()
{
    if (PlayableGraph* graph = PlayableGraph::FromHandle(m_Graph))
        graph->SetPhase(m_UpdateMode == kAnimationUpdatePhysics ? 0 : 3);
}

template<class TransferFunction>
void Animator::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    // The field order and the Align calls form the stored layout for reading and writing alike, so
    // moving or inserting a field changes how existing data is read.
    transfer.SetVersion(3);
    // No avatar class exists in this engine: the reference keeps its stored type.
    transfer.TransferWithTypeName(m_Avatar, "m_Avatar", "PPtr<Avatar>");
    transfer.Transfer(m_Controller, "m_Controller");
    transfer.Transfer(m_CullingMode, "m_CullingMode");
    transfer.Transfer(m_UpdateMode, "m_UpdateMode");
    transfer.Transfer(m_ApplyRootMotion, "m_ApplyRootMotion", kMetaNotAnimatable);
    transfer.Transfer(m_LinearVelocityBlending, "m_LinearVelocityBlending", kMetaNotAnimatable);
    if constexpr (TransferFunction::kIsReading)
    {
        // Data of version 2 or older holds a bool for the update mode, read before the Align
        // below: true gives m_UpdateMode 1 and false 0, replacing whatever the transfer above
        // left.
        if (transfer.IsVersionSmallerOrEqual(2))
        {
            bool animatePhysics = false;
            transfer.Transfer(animatePhysics, "m_AnimatePhysics", kMetaNotAnimatable);
            m_UpdateMode = animatePhysics ? 1 : 0;
        }
    }
    transfer.Align();
    transfer.Transfer(m_HasTransformHierarchy, "m_HasTransformHierarchy", kMetaNotAnimatable);
    transfer.Transfer(m_AllowConstantClipSamplingOptimization, "m_AllowConstantClipSamplingOptimization", kMetaNotAnimatable);
    transfer.Align();
}

IMPLEMENT_OBJECT_SERIALIZE(Animator)

void Animator::AddTargetOutput(AnimationPlayableOutput& output)
{
    // A repeated add must not list the output twice, or WriteParameter would collect its playables
    // twice; it also leaves the controller side uncleared.
    if (std::find(m_TargetOutputs.begin(), m_TargetOutputs.end(), &output) != m_TargetOutputs.end())
        return;
    m_TargetOutputs.push_back(&output);
    ClearControllerSide();
}

void Animator::RemoveTargetOutput(AnimationPlayableOutput& output)
{
    auto found = std::find(m_TargetOutputs.begin(), m_TargetOutputs.end(), &output);
    if (found == m_TargetOutputs.end())
        return;
    // Closes the gap and keeps the order in which WriteParameter visits the outputs: removing A
    // from A, B, C copies to B, C, C, and pop_back leaves B, C. For the last entry the copy moves
    // nothing.
    std::copy(found + 1, m_TargetOutputs.end(), found);
    m_TargetOutputs.pop_back();
    ClearControllerSide();
}

void Animator::OnOutputTopologyChanged(AnimationPlayableOutput&, AnimationPlayable* root)
{
    if (!IsActive())
        return;
    // A source that gained or lost clips needs the clips bound again.
    if (root != nullptr && root->IsRebindRequested() && IsInitialized())
    {
        // The defaults are written first, while the binding that knows the properties still
        // stands; the IsInitialized check above ensures there is one.
        WriteDefaultValues();
        ClearControllerSide();
    }
}

template<class Write>
int32_t Animator::WriteParameter(Write write) const
{
    if (!HasBoundPlayables())
        return kNoTargetOutput;
    // The parameters live in the controller playables under the outputs;
    // each answers for itself and the animator reports the union.
    dynamic_array<AnimatorControllerPlayable*> playables(kMemTempAlloc);
    for (AnimationPlayableOutput* output : m_TargetOutputs)
        if (AnimationPlayable* source = output->FindRootAnimationPlayable())
            source->CollectControllerPlayables(playables);
    // With two controllers, one that wrote the value (1) and one without the parameter (4), the
    // result is 1 | 4 = 5, so a caller has to test bits rather than compare with 1.
    int32_t status = 0;
    for (AnimatorControllerPlayable* playable : playables)
        status |= int32_t(write(*playable));
    return status;
}

int32_t Animator::SetFloat(uint32_t id, float value)
{
    // WriteParameter calls the lambda once per collected playable, and the bits it returns join
    // the union.
    return WriteParameter([id, value](AnimatorControllerPlayable& playable) { return playable.SetFloat(id, value); });
}

int32_t Animator::SetBool(uint32_t id, bool value)
{
    return WriteParameter([id, value](AnimatorControllerPlayable& playable) { return playable.SetBool(id, value); });
}

int32_t Animator::SetTrigger(uint32_t id)
{
    return WriteParameter([id](AnimatorControllerPlayable& playable) { return playable.SetTrigger(id); });
}

int32_t Animator::ResetTrigger(uint32_t id)
{
    return WriteParameter([id](AnimatorControllerPlayable& playable) { return playable.ResetTrigger(id); });
}

void Animator::InitializeClass()
{
    MessageHandler& handler = GetMessageHandler();
    // These three changes need only a new binding, so they share one callback; the controller
    // message below has its own because its playable must go too.
    for (const MessageIdentifier* message : { &EngineMessages::OnDidModifyMotion, &EngineMessages::OnDidDeleteMotion,
             &EngineMessages::OnDidModifyAvatar })
        handler.RegisterMessageCallback(TypeRecords::Animator, *message, &ClearAnimatorBindings, nullptr);
    handler.RegisterMessageCallback(TypeRecords::Animator, EngineMessages::OnDidModifyAnimatorController, &ClearAnimatorController, nullptr);
    handler.RegisterMessageCallback(TypeRecords::Animator, EngineMessages::OnDidAddComponent, &WatchAddedRenderer, &TypeRecords::Component);
}

void RegisterAnimatorClass()
{
    SetClassFactory(TypeRecords::Animator, &ObjectFactoryOf<Animator>, sizeof(Animator));
    // InitializeClass is handed over as a class hook rather than called here.
    SetClassHooks(TypeRecords::Animator, nullptr, &Animator::InitializeClass, nullptr);
}
