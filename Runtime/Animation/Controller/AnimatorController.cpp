/*
 * Holds a loaded controller's stored fields and the animation set derived from its clip list.
 * Loading fills the fields through Transfer, then AwakeAfterLoad links the clips and builds the
 * set in the same allocator as the constant. Because they share that memory, ClearAsset drops both
 * together, and no pointer to either may be kept across it. Clip messages come in through the
 * callback set up in InitializeClass and go out to the controller's users.
 */
#include "Runtime/Animation/Controller/AnimatorController.h"

#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/Avatar/Avatar.h"
#include "Runtime/Animation/Binding/AnimationSetBindings.h"
#include "Runtime/Animation/Controller/AnimatorOverrideController.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

namespace
{
// A clip of the controller changed or went: every user binds again.
void ForwardMotionChange(Object* receiver, int32_t, const MessageData&)
{
    // Modified and deleted clips both end up here, so a user hears the same message for either.
    // The cast relies on the callback being registered for this type record.
    static_cast<AnimatorController*>(receiver)->GetUsers().SendMessage(EngineMessages::OnDidModifyAnimatorController);
}
}

AnimatorController::AnimatorController(MemoryLabel label, ObjectCreationMode mode)
    : RuntimeAnimatorController(label, mode)
{
}

const TypeRecord* AnimatorController::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* AnimatorController::GetStaticTypeRecord()
{
    return &TypeRecords::AnimatorController;
}

// Returns the fields to an empty state. The set and the constant both live in m_Allocator, so
// their pointers are dropped before the reset frees the blocks and nothing is destroyed one by
// one. A null m_AnimationSet also lets a later AwakeAfterLoad build again.
void AnimatorController::ClearAsset()
{
    m_AnimationSet = nullptr;
    m_Fields.m_Controller = nullptr;
    m_Fields.m_ControllerSize = 0;
    m_Fields.m_TOS.clear();
    m_Fields.m_Allocator.Reset();
    m_Fields.m_AnimationClips.clear_dealloc();
    m_Fields.m_StateMachineBehaviours.clear_dealloc();
    m_Fields.m_StateMachineBehaviourVectorDescription.m_StateMachineBehaviourRanges.clear_dealloc();
    m_Fields.m_StateMachineBehaviourVectorDescription.m_StateMachineBehaviourIndices.clear_dealloc();
    m_Fields.m_MultiThreadedStateMachine = true;
}

void AnimatorController::CleanupBeforeDestroy()
{
    // Must come before the base class step, which tells the users: one that asks for the asset in
    // its handler then gets null, not a constant about to be freed.
    ClearAsset();
    RuntimeAnimatorController::CleanupBeforeDestroy();
}

void AnimatorController::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    RuntimeAnimatorController::AwakeAfterLoad(mode);
    // An existing set is kept, so awaking twice neither links nor builds again.
    if (m_Fields.m_Controller == nullptr || m_AnimationSet != nullptr)
        return;
    RegisterAnimationClips();
    // In the asset's chain, so the reset that frees the constant frees it too.
    const dynamic_array<PPtr<AnimationClip> >& clips = m_Fields.m_AnimationClips;
    m_AnimationSet = AnimationSetBindings::Create(clips.data(), uint32_t(clips.size()), m_Fields.m_Allocator);
    // A failed build is only logged; the constant stays usable and the null set makes the next
    // awake try again.
    if (m_AnimationSet == nullptr)
        ErrorString(FormatString("Animator controller '%s' could not build the animation set of its clips", GetName()).c_str(), GetInstanceID());
}

template<class TransferFunction>
void AnimatorController::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    // The name is transferred first because GetName() is passed on here; on a read it is then the
    // name just loaded.
    TransferAnimatorControllerFields(m_Fields, GetName(), transfer);
}

IMPLEMENT_OBJECT_SERIALIZE(AnimatorController)

const motus::ControllerConstant* AnimatorController::GetAsset(bool)
{
    return m_Fields.m_Controller;
}

const dynamic_array<PPtr<AnimationClip> >& AnimatorController::GetAnimationClips()
{
    GetAsset();
    return m_Fields.m_AnimationClips;
}

const core::string& AnimatorController::StringFromID(uint32_t id) const
{
    return motus::StringFromID(m_Fields.m_TOS, id);
}

dynamic_array<int32_t> AnimatorController::GetAnimationClipsToRegister()
{
    dynamic_array<int32_t> clips(kMemAnimation);
    // Keeps the stored order with zeros and duplicates, as ids only, so no clip has to be resolved
    // here.
    for (const PPtr<AnimationClip>& clip : GetAnimationClips())
        clips.push_back(clip.GetInstanceID());
    return clips;
}

void AnimatorController::InitializeClass()
{
    MessageHandler& handler = GetMessageHandler();
    handler.RegisterMessageCallback(TypeRecords::AnimatorController, EngineMessages::OnDidModifyMotion, &ForwardMotionChange, nullptr);
    handler.RegisterMessageCallback(TypeRecords::AnimatorController, EngineMessages::OnDidDeleteMotion, &ForwardMotionChange, nullptr);
}

void RegisterAnimatorClasses()
{
    RegisterAnimatorClass();
    RegisterRuntimeAnimatorControllerClass();
    RegisterAnimatorOverrideControllerClass();
    // Avatar is registered here too, along with the controller classes.
    RegisterAvatarClass();
    SetClassFactory(TypeRecords::AnimatorController, &ObjectFactoryOf<AnimatorController>, sizeof(AnimatorController));
    SetClassHooks(TypeRecords::AnimatorController, nullptr, &AnimatorController::InitializeClass, nullptr);
}
