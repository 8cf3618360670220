/*
 * Stands in for a base controller while swapping some of its clips. The constant, names and
 * behaviours are forwarded to the base on each call, while the clip lists and the animation set
 * are derived here and cached. A change of the base or of a linked clip drops the cached parts and
 * tells the users, and the next request derives them again. Every forwarded call first gets the
 * base from Base() and then holds an AskingBase, which ends the recursion when controllers form a
 * loop.
 */
#include "Runtime/Animation/Controller/AnimatorOverrideController.h"

#include <algorithm>
#include "Runtime/Animation/Clips/AnimationClip.h"
#include "Runtime/Animation/Motus/Avatar/AvatarRecords.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/ContainerSerialization.h"
#include "Runtime/Serialization/ValueTypes/PPtrSerialization.h"

// Has to be declared before the transfer of m_Clips below first uses these traits. The call order
// inside is the stored order, original before override.
template<>
struct SerializeTraits<AnimationClipOverride>
{
    static const char* GetTypeString(const AnimationClipOverride*) { return "AnimationClipOverride"; }
    template<class TransferFunction>
    static void Transfer(AnimationClipOverride& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.originalClip, "m_OriginalClip");
        transfer.Transfer(data.overrideClip, "m_OverrideClip");
    }

    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = true;
    static constexpr bool kAllowTypeMismatch = false;
    static constexpr uint32_t kMinimumByteSize = 8;
};

namespace
{
// Marks the controller as asking its base while a forwarded call runs.
class AskingBase
{
public:
    explicit AskingBase(bool& asking) : m_Asking(asking) { m_Asking = true; }
    // Resetting to false rather than to an earlier value is enough: a guard is made only after
    // Base() returned a controller, which it does not do while the flag is set, so guards on one
    // controller never nest.
    ~AskingBase() { m_Asking = false; }
    AskingBase(const AskingBase&) = delete;
    AskingBase& operator=(const AskingBase&) = delete;

private:
    bool& m_Asking;
};

// The base or a clip changed: what was derived goes, the users hear it.
void DropDerivedClips(Object* receiver, int32_t, const MessageData&)
{
    AnimatorOverrideController& controller = *static_cast<AnimatorOverrideController*>(receiver);
    // Cleared before the message goes out, so a user that asks for clips or the set while handling
    // it gets newly derived ones.
    controller.ClearAsset();
    controller.GetUsers().SendMessage(EngineMessages::OnDidModifyAnimatorController);
}

// The first match wins: with pairs 5 to 9 and 5 to 12, clip 5 gives 9 and the later pair has no
// effect.
const AnimationClipOverride* FirstPairFor(const dynamic_array<AnimationClipOverride>& pairs, const PPtr<AnimationClip>& clip)
{
    for (const AnimationClipOverride& pair : pairs)
        if (pair.originalClip == clip)
            return &pair;
    return nullptr;
}
}

AnimatorOverrideController::AnimatorOverrideController(MemoryLabel label, ObjectCreationMode mode)
    : RuntimeAnimatorController(label, mode)
    , m_Allocator(label)
    , m_BaseLink(this)
    , m_BaseClips(label)
    , m_ResolvedClips(label)
{
}

AnimatorOverrideController::~AnimatorOverrideController()
{
    // Runs while m_Allocator, which the set has to be returned to, is still alive; members are
    // destroyed after this body.
    ClearAsset();
}

const TypeRecord* AnimatorOverrideController::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* AnimatorOverrideController::GetStaticTypeRecord()
{
    return &TypeRecords::AnimatorOverrideController;
}

// Null means no base, a base that is this controller, or a call already under way. If A is based
// on B and B on A, A asks B, B asks A, and A's flag makes this return null, so the answer is "no
// base" instead of endless recursion. Callers must fetch the base before they raise the flag, or
// they would block themselves.
RuntimeAnimatorController* AnimatorOverrideController::Base() const
{
    if (m_Asking)
        return nullptr;
    RuntimeAnimatorController* base = m_Controller;
    return base != this ? base : nullptr;
}

void AnimatorOverrideController::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    RuntimeAnimatorController::AwakeAfterLoad(mode);
    // Joining the base's users is what brings its change messages to DropDerivedClips.
    if (RuntimeAnimatorController* base = Base())
        base->GetUsers().AddUserNode(m_BaseLink);
    m_Users.SendMessage(EngineMessages::OnDidModifyAnimatorController);
    // A user may already have asked for the set while handling the message above, which builds it;
    // the check avoids doing so twice.
    if (m_AnimationSet == nullptr)
        BuildAsset();
}

void AnimatorOverrideController::CleanupBeforeDestroy()
{
    // Leaves the base's user list first, so this controller no longer hears the base while it is
    // being taken down.
    m_BaseLink.Clear();
    RuntimeAnimatorController::CleanupBeforeDestroy();
}

template<class TransferFunction>
void AnimatorOverrideController::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    transfer.Transfer(m_Controller, "m_Controller");
    transfer.Transfer(m_Clips, "m_Clips");
}

IMPLEMENT_OBJECT_SERIALIZE(AnimatorOverrideController)

const motus::ControllerConstant* AnimatorOverrideController::GetAsset(bool forceBuild)
{
    RuntimeAnimatorController* base = Base();
    if (base == nullptr)
        return nullptr;
    AskingBase asking(m_Asking);
    // The constant remains the base's own and is not copied. The guard lasts until the call has
    // returned.
    return base->GetAsset(forceBuild);
}

const AnimationSetBindings* AnimatorOverrideController::GetAnimationSetBindings()
{
    // Built on first request after a clear. While the base has no constant the set stays null, and
    // each call tries again.
    if (m_AnimationSet == nullptr)
        BuildAsset();
    return m_AnimationSet;
}

// Keeps the base's order, length and duplicates, so an index means the same slot in both lists.
// Base clips 5, 7, 5 with the pairs 5 to 9 and 7 to 0 resolve to 9, 7, 9.
const dynamic_array<PPtr<AnimationClip> >& AnimatorOverrideController::GetAnimationClips()
{
    RuntimeAnimatorController* base = Base();
    // An empty list stands for "not derived yet", so a base without clips is simply asked again
    // each time.
    if (!m_ResolvedClips.empty() || base == nullptr)
        return m_ResolvedClips;
    AskingBase asking(m_Asking);
    for (const PPtr<AnimationClip>& clip : base->GetAnimationClips())
    {
        const AnimationClipOverride* pair = FirstPairFor(m_Clips, clip);
        // The override is resolved to an object, not just compared with 0: one whose clip no
        // longer exists also falls back to the original.
        const AnimationClip* replacement = pair != nullptr ? static_cast<AnimationClip*>(pair->overrideClip) : nullptr;
        m_ResolvedClips.push_back(replacement != nullptr ? pair->overrideClip : clip);
    }
    return m_ResolvedClips;
}

// The distinct clips of the base in id order, so its positions do not match those of
// GetAnimationClips: 7, 5, 7 becomes 5, 7.
const dynamic_array<PPtr<AnimationClip> >& AnimatorOverrideController::GetBaseClips()
{
    RuntimeAnimatorController* base = Base();
    if (!m_BaseClips.empty() || base == nullptr)
        return m_BaseClips;
    AskingBase asking(m_Asking);
    const dynamic_array<PPtr<AnimationClip> >& clips = base->GetAnimationClips();
    for (const PPtr<AnimationClip>& clip : clips)
        m_BaseClips.push_back(clip);
    // std::unique removes only neighbouring repeats, so equal ids must be brought together first.
    // For 5, 7, 7 it leaves two entries, and the resize cuts off the rest.
    std::sort(m_BaseClips.begin(), m_BaseClips.end(),
        [](const PPtr<AnimationClip>& a, const PPtr<AnimationClip>& b) { return a.GetInstanceID() < b.GetInstanceID(); });
    m_BaseClips.resize_uninitialized(size_t(std::unique(m_BaseClips.begin(), m_BaseClips.end()) - m_BaseClips.begin()));
    return m_BaseClips;
}

const core::string& AnimatorOverrideController::StringFromID(uint32_t id) const
{
    // The result is a reference, so the empty answer needs an object that outlives the call; the
    // two getters below do likewise.
    static const core::string s_None;
    RuntimeAnimatorController* base = Base();
    if (base == nullptr)
        return s_None;
    AskingBase asking(m_Asking);
    return base->StringFromID(id);
}

const dynamic_array<PPtr<MonoBehaviour> >& AnimatorOverrideController::GetBehaviours() const
{
    static const dynamic_array<PPtr<MonoBehaviour> > s_None;
    RuntimeAnimatorController* base = Base();
    if (base == nullptr)
        return s_None;
    AskingBase asking(m_Asking);
    return base->GetBehaviours();
}

const motus::StateMachineBehaviourVectorDescription& AnimatorOverrideController::GetBehaviourVectorDescription() const
{
    static const motus::StateMachineBehaviourVectorDescription s_None;
    RuntimeAnimatorController* base = Base();
    if (base == nullptr)
        return s_None;
    AskingBase asking(m_Asking);
    return base->GetBehaviourVectorDescription();
}

bool AnimatorOverrideController::GetMultiThreadedStateMachine() const
{
    RuntimeAnimatorController* base = Base();
    if (base == nullptr)
        return false;
    AskingBase asking(m_Asking);
    return base->GetMultiThreadedStateMachine();
}

// One id per distinct base clip, 0 where no pair names it: base clips 5 and 7 with the pair 7 to 9
// give 0, 9. The override's id is taken without resolving it, and the originals themselves are not
// listed.
dynamic_array<int32_t> AnimatorOverrideController::GetAnimationClipsToRegister()
{
    dynamic_array<int32_t> clips(kMemAnimation);
    for (const PPtr<AnimationClip>& clip : GetBaseClips())
    {
        const AnimationClipOverride* pair = FirstPairFor(m_Clips, clip);
        clips.push_back(pair != nullptr ? pair->overrideClip.GetInstanceID() : 0);
    }
    return clips;
}

void AnimatorOverrideController::BuildAsset()
{
    // Cached lists are returned as they are, so they must be emptied before anything is derived
    // from the current base and pairs.
    ClearAsset();
    if (GetAsset(true) == nullptr)
    {
        // Without a constant from the base the pairs are emptied as well, not only the derived
        // lists.
        m_Clips.clear_dealloc();
        return;
    }
    RegisterAnimationClips();
    // The set is built from the resolved list, so it has one entry for each slot of the base's
    // list, with overrides in place.
    const dynamic_array<PPtr<AnimationClip> >& clips = GetAnimationClips();
    m_AnimationSet = AnimationSetBindings::Create(clips.data(), uint32_t(clips.size()), m_Allocator);
}

// Frees only what was derived; m_Controller and m_Clips stay. The emptied lists and the null set
// are also the marks that make the getters derive again.
void AnimatorOverrideController::ClearAsset()
{
    m_BaseClips.clear_dealloc();
    m_ResolvedClips.clear_dealloc();
    AnimationSetBindings::Destroy(m_AnimationSet, m_Allocator);
    m_AnimationSet = nullptr;
}

void AnimatorOverrideController::InitializeClass()
{
    MessageHandler& handler = GetMessageHandler();
    // The first message comes from the base, the other two from clips. Since DropDerivedClips
    // sends that first message on, a change also travels through overrides that are based on other
    // overrides.
    for (const MessageIdentifier* message :
         { &EngineMessages::OnDidModifyAnimatorController, &EngineMessages::OnDidModifyMotion, &EngineMessages::OnDidDeleteMotion })
        handler.RegisterMessageCallback(TypeRecords::AnimatorOverrideController, *message, &DropDerivedClips, nullptr);
}

void RegisterAnimatorOverrideControllerClass()
{
    SetClassFactory(TypeRecords::AnimatorOverrideController, &ObjectFactoryOf<AnimatorOverrideController>, sizeof(AnimatorOverrideController));
    SetClassHooks(TypeRecords::AnimatorOverrideController, nullptr, &AnimatorOverrideController::InitializeClass, nullptr);
}
