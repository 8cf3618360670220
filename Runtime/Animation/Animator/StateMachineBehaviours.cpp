/*
 * Delivers state machine messages from an animator's controller playables to the script behaviours
 * attached to their states. SendStateMessages reads the message words that the last steps left in
 * each playable's workspace and hands them, layer by layer, to that playable's sender; entering
 * and leaving sub-state machines arrives at the sender directly. Both ways meet in Dispatch, which
 * looks up the behaviours for a path and layer and invokes the method in each one's cache slot.
 * Any call may unbind the animator or end the playable, so validity is tested again between calls.
 */
#include "Runtime/Animation/Animator/StateMachineBehaviours.h"

#include <cstdio>
#include <vector>
#include "Platform/ScriptRuntime/ScriptClass.h"
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/Controller/Constant/ControllerConstant.h"
#include "Runtime/Animation/Controller/Constant/ControllerTables.h"
#include "Runtime/Animation/Controller/Memory/ControllerWorkspace.h"
#include "Runtime/Animation/Module/AnimationScriptClasses.h"
#include "Runtime/Animation/Playables/AnimatorControllerPlayable.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Mono/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript/MonoScriptCache.h"
#include "Runtime/Mono/ScriptExceptionLogging.h"
#include "Runtime/Mono/ScriptInvocation.h"
#include "Runtime/Mono/ScriptingMetadataOperations.h"
#include "Runtime/Mono/ScriptingThinOperations.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/BaseClasses/DisallowImmediateDestroyScope.h"

namespace
{
// The method slot of a message bit; -1 for a value outside the table.
int32_t MessageSlot(uint32_t mask)
{
    // The mask must equal one single bit. The update bit, 4, is bit 2 and gives kFirstAnimatorSlot
    // + 2, while 3, enter and exit together, matches nothing and gives -1.
    for (int32_t bit = 0; bit < kFixedMessageSlotCount - kFirstAnimatorSlot; ++bit)
        if (mask == (1u << bit))
            return kFirstAnimatorSlot + bit;
    return -1;
}

// A script AnimatorControllerPlayable standing for the node; null when its
// class is missing or too small to hold the handle.
ScriptingObjectPtr ScriptPlayableOf(AnimatorControllerPlayable& playable)
{
    const ScriptClass* klass = GetAnimationScriptClasses().animatorControllerPlayable;
    if (klass == nullptr || size_t(klass->instanceSize) < sizeof(ScriptObject) + sizeof(PlayableHandle))
        return nullptr;
    ScriptingObjectPtr object = Scripting::NewObject(klass);
    // The handle is written straight into the new object's first field, which is why the instance
    // size was tested above.
    if (object != nullptr)
        *ScriptObjectFirstField<PlayableHandle>(object) = playable.GetHandle();
    return object;
}
}

// The playable is kept as a handle, not as a pointer, so that its end can be noticed later. Since
// only an AnimatorControllerPlayable can be passed in, the cast in GetPlayable holds.
AnimatorBehaviourSender::AnimatorBehaviourSender(Animator& animator, AnimatorControllerPlayable& playable)
    : m_Animator(animator)
    , m_Playable(playable.GetHandle())
{
}

AnimatorControllerPlayable* AnimatorBehaviourSender::GetPlayable() const
{
    return m_Playable.IsValid() ? static_cast<AnimatorControllerPlayable*>(m_Playable.m_Handle->target) : nullptr;
}

bool AnimatorBehaviourSender::IsValid() const
{
    AnimatorControllerPlayable* playable = GetPlayable();
    return playable != nullptr && playable->IsInitialized() && m_Animator.IsInitialized();
}

bool AnimatorBehaviourSender::IsActive() const
{
    AnimatorControllerPlayable* playable = GetPlayable();
    // Unlike IsValid, this asks whether messages are wanted at all: a disabled animator can still
    // be bound and valid, yet has nothing sent by SendStateMessages.
    return playable != nullptr && playable->HasBehaviours() && m_Animator.GetEnabled() && m_Animator.IsActive();
}

void AnimatorBehaviourSender::SendStateMachineEnter(uint32_t fullPathID, int32_t layerIndex)
{
    SendStateMachineMessage(fullPathID, layerIndex, kOnStateMachineEnterBit);
}

void AnimatorBehaviourSender::SendStateMachineExit(uint32_t fullPathID, int32_t layerIndex)
{
    SendStateMachineMessage(fullPathID, layerIndex, kOnStateMachineExitBit);
}

bool AnimatorBehaviourSender::SendStateMessage(const AnimatorStateInfoNative& info, int32_t layerIndex, uint32_t mask)
{
    return Dispatch(mask, uint32_t(info.fullPathHash), layerIndex, &info);
}

bool AnimatorBehaviourSender::SendStateMachineMessage(uint32_t fullPathID, int32_t layerIndex, uint32_t mask)
{
    return Dispatch(mask, fullPathID, layerIndex, nullptr);
}

bool AnimatorBehaviourSender::Dispatch(uint32_t mask, uint32_t fullPathID, int32_t layerIndex, const AnimatorStateInfoNative* info)
{
    AnimatorControllerPlayable* playable = GetPlayable();
    const motus::StateMachineBehaviourVectorDescription* description = playable != nullptr ? playable->GetBehaviourVectorDescription() : nullptr;
    if (description == nullptr)
        return false;
    // The behaviour list may change under a script: the range is read first.
    std::vector<int32_t> behaviours;
    // Instance IDs are collected rather than pointers, so a behaviour that an earlier one
    // destroyed is looked up anew and found missing instead of being reached through a stale
    // pointer.
    const dynamic_array<int32_t>& all = playable->GetBehaviours();
    motus::ForEachStateBehaviour(*description, fullPathID, layerIndex, uint32_t(all.size()),
        [&](uint32_t index) { behaviours.push_back(all[index]); });
    // Destruction asked for by a behaviour waits for the end of the sends.
    DisallowImmediateDestroyScope keepObjects;
    const int32_t slot = MessageSlot(mask);
    bool ran = false;
    for (int32_t instanceID : behaviours)
    {
        // The previous behaviour may have unbound the animator; the rest of the list is then
        // dropped.
        if (!IsValid())
            break;
        MonoBehaviour* behaviour = PPtr<MonoBehaviour>(instanceID);
        if (behaviour == nullptr || behaviour->GetInstance() == nullptr || !behaviour->GetEnabled())
            continue;
        if (slot < 0)
        {
            char message[64];
            std::snprintf(message, sizeof(message), "Unknow Message ID: %x", mask);
            WarningString(message, m_Animator.GetInstanceID());
            continue;
        }
        const MonoScriptCache* cache = behaviour->GetScriptCache();
        const ScriptingMethod method = cache != nullptr ? cache->GetMethod(slot) : ScriptingMethod();
        // The slot is empty when the class doesn't declare the message or its signature was
        // refused.
        if (method.IsNull())
            continue;
        ScriptInvocation invocation(behaviour->GetInstance(), method.method);
        invocation.contextInstanceID = instanceID;
        invocation.AddObject(Scripting::GetScriptingWrapper(&m_Animator));
        // The record is local to this pass of the loop, so the address given to AddStruct stays
        // good until Invoke has returned, and each behaviour starts from the unchanged info.
        AnimatorStateInfoNative record = info != nullptr ? *info : AnimatorStateInfoNative();
        if (info != nullptr)
        {
            invocation.AddStruct(&record);
            invocation.AddInt(layerIndex);
        }
        else
            invocation.AddInt(int32_t(fullPathID));
        // The longer form ends with the playable.
        if (Scripting::GetMethodParamCount(method.method) > invocation.count)
            invocation.AddObject(ScriptPlayableOf(*playable));
        ScriptingObjectPtr exception = nullptr;
        invocation.Invoke(&exception);
        // An exception is logged against this behaviour and doesn't keep the following ones from
        // being called.
        if (exception != nullptr)
            Scripting::LogException(exception, instanceID);
        else
            ran = true;
        // The script may have ended the playable, so the pointer from before the call can't be
        // used for the next behaviour.
        playable = GetPlayable();
        if (playable == nullptr)
            break;
    }
    return ran;
}

bool SendStateMessages(Animator& animator, uint32_t mask)
{
    if (!animator.HasBehaviours() || !animator.IsInitialized())
        return false;
    // A script may rebind the animator: the senders are taken first.
    std::vector<AnimatorBehaviourSender*> senders;
    for (const std::unique_ptr<AnimatorBehaviourSender>& sender : animator.GetBehaviourSenders())
        senders.push_back(sender.get());
    bool ran = false;
    for (AnimatorBehaviourSender* sender : senders)
    {
        AnimatorControllerPlayable* playable = sender->GetPlayable();
        if (playable == nullptr || !playable->IsInitialized() || !sender->IsActive())
            continue;
        const motus::ControllerConstant& constant = *playable->GetRuntime().constant;
        const motus::ControllerWorkspace& workspace = *playable->GetRuntime().workspace;
        for (uint32_t machine = 0; machine < workspace.m_StateMachineCount; ++machine)
        {
            const motus::StateMachineOutput& step = *workspace.m_StateMachineOutputs[machine];
            // The words are copied out before the first send, so all layers of this machine get
            // the same messages whatever a script does to the workspace meanwhile.
            const uint32_t current = uint32_t(step.m_CurrentStateMessages) & mask;
            const uint32_t next = uint32_t(step.m_NextStateMessages) & mask;
            const uint32_t interrupted = uint32_t(step.m_InterruptedStateMessages) & mask;
            const bool wasInterrupted = step.m_Interrupted;
            for (uint32_t layer = 0; layer < constant.m_LayerCount; ++layer)
            {
                const motus::LayerConstant* layerConstant = motus::ElementOf(constant.m_LayerArray, constant.m_LayerCount, layer);
                // Several layers can run one machine. Each of them gets its own sends, with its
                // own layer index and state info.
                if (layerConstant == nullptr || layerConstant->m_StateMachineIndex != machine)
                    continue;
                // The order is current, interrupted, next. With mask 7, a current word of 2 and a
                // next word of 1 and no interruption, the layer first sends exit for the current
                // state, skips the empty interrupted word, then sends enter for the next state.
                // With mask 8 both words become 0 and nothing is sent.
                const struct
                {
                    uint32_t word;
                    int32_t kind;
                } sends[] = { { current, wasInterrupted ? kStateExit : kStateCurrent }, { interrupted, kStateInterrupted },
                    { next, wasInterrupted ? kStateCurrent : kStateNext } };
                for (const auto& send : sends)
                {
                    // An earlier send may have unbound the animator, so this leaves all the loops
                    // at once and still reports what ran before.
                    if (!animator.IsInitialized() || !sender->IsValid())
                        return ran;
                    AnimatorStateInfoNative info;
                    // The send stands before "|| ran" on purpose: the other way round, the first
                    // success would suppress all later sends.
                    if (send.word != 0 && playable->GetAnimatorStateInfo(int32_t(layer), send.kind, info))
                        ran = sender->SendStateMessage(info, int32_t(layer), send.word) || ran;
                }
            }
        }
    }
    return ran;
}
