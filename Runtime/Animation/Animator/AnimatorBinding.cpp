// Binding and unbinding of the Animator: its avatar (its avatar asset's, or
// an empty generic one of its own) with a human's records, its graph with the output "AnimatorOuput"
// fed by the controller's playable, the clips of the playables that target
// it bound to its hierarchy, and the playables bound to those clips.
#include "Runtime/Animation/Animator/Animator.h"

#include <algorithm>
#include "Runtime/Animation/Binding/AnimationSetBindings.h"
#include "Runtime/Animation/Clips/AnimationClip.h"
#include "Runtime/Animation/Director/DirectorManager.h"
#include "Runtime/Animation/Director/PlayableGraph.h"
#include "Runtime/Animation/Motus/Avatar/AvatarRecords.h"
#include "Runtime/Animation/Playables/AnimationPlayable.h"
#include "Runtime/Animation/Playables/AnimationPlayableOutput.h"
#include "Runtime/Animation/Playables/AnimatorControllerPlayable.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"

namespace
{
// node and every animation node under it bind to the settings again; only
// dirty or unbound ones unless forced.
void BindPlayableTree(AnimationPlayable& node, const PlayableEvaluationSettings& settings, bool force)
{
    // A node's old bindings are released before new ones are allocated, so it holds one set at a
    // time. A clean, bound node is skipped unless forced, but the walk still goes on into its
    // inputs, so a dirty input under a clean parent is bound too.
    if (force || node.IsBindingDirty() || !node.IsBound())
    {
        node.DeallocateBindings();
        node.AllocateBindings(settings);
    }
    // Cleared even when the node was skipped above, so an answered request does not linger until
    // the next pass.
    node.SetRebindRequested(false);
    for (int32_t i = 0; i < node.GetInputCount(); ++i)
        if (AnimationPlayable* input = node.FindAnimationInput(i))
            BindPlayableTree(*input, settings, force);
}

void UnbindPlayableTree(AnimationPlayable& node)
{
    // Unlike binding, this looks at no dirty or bound state: every animation node reached gives up
    // its bindings.
    node.DeallocateBindings();
    for (int32_t i = 0; i < node.GetInputCount(); ++i)
        if (AnimationPlayable* input = node.FindAnimationInput(i))
            UnbindPlayableTree(*input);
}

Transform* RootTransformOf(const Animator& animator)
{
    // Null without a game object. BindAvatar and BindClips then fail, while WriteDefaultValues
    // only skips sending the changes.
    GameObject* gameObject = animator.GetGameObject();
    return gameObject != nullptr ? gameObject->FindTransform() : nullptr;
}
}

void Animator::Rebind(bool reset)
{
    if (reset)
    {
        // Must run before Initialize, which destroys the clip binding the defaults are read
        // through. Dropping the playable afterwards lets EnsureControllerPlayable build a new one;
        // without a reset the existing playable survives and is only bound again.
        WriteDefaultValues();
        DropControllerPlayable();
    }
    // While values are being written ClearBindings returns without releasing anything, so
    // initializing now would build new records over those still held.
    if ((m_StateFlags & kWritingValues) == 0)
    {
        Initialize();
        WatchRenderers();
    }
}

bool Animator::EnsureInitialized()
{
    if (!IsInitialized())
        Initialize();
    // Pushed on every call, not just after binding, so a changed m_Speed also reaches a playable
    // bound long ago.
    if (m_ControllerPlayable != nullptr)
        m_ControllerPlayable->SetSpeed(m_Speed);
    return IsInitialized();
}

bool Animator::Initialize()
{
    if (!IsActive())
        return false;
    // Also releases what a failed attempt left behind, since BindAvatar can return false with some
    // of its records already created.
    ClearBindings();
    if (!BindAvatar())
        return false;
    // The order matters: the playable is created inside the graph and fed to its output, and
    // BindClips then collects clips from the outputs' sources. Both calls do nothing when their
    // object already exists, so a rebind keeps the graph.
    EnsureGraph();
    EnsureControllerPlayable();
    m_FirstEval = true;
    return BindClips();
}

bool Animator::BindAvatar()
{
    // An animator without a sound avatar binds generically to its
    // hierarchy. Without a transform hierarchy the bones live only in the
    // avatar: it needs an avatar with a skeleton, whose nodes the children
    // standing for them expose; a human's solved skeleton reaches them the
    // same way.
    Transform* root = RootTransformOf(*this);
    if (root == nullptr)
        return false;
    m_AvatarX = RootTransformX(*root);
    Avatar* avatar = m_Avatar;
    if (!m_HasTransformHierarchy)
    {
        const motus::AvatarConstant* constant = avatar != nullptr ? avatar->GetConstant() : nullptr;
        const motus::Skeleton* skeleton = constant != nullptr ? constant->m_AvatarSkeleton.Get() : nullptr;
        // Node count, skeleton and default pose are all tested before anything is linked or
        // allocated, so this failure leaves no records to release.
        if (skeleton == nullptr || skeleton->m_NodeCount == 0 || constant->m_AvatarSkeletonPose.IsNull())
            return false;
        m_AvatarLinks.AddUser(avatar->GetUsers());
        m_AvatarConstant = constant;
        m_Exposed = CreateExposedTransforms(*root, *constant, m_AvatarAllocator);
        m_ExposedLocalPose = motus::CreateSkeletonPose(*skeleton, m_AvatarAllocator);
        m_ExposedGlobalPose = motus::CreateSkeletonPose(*skeleton, m_AvatarAllocator);
        // The first failure stops the chain, and whatever was created by then stays in the members
        // for ClearBindings to destroy. The human's records get no root transform here, unlike in
        // the hierarchy case below.
        m_AvatarBound = m_Exposed != nullptr && m_ExposedLocalPose != nullptr && m_ExposedGlobalPose != nullptr &&
            CreateAnimatorHumanRecords(m_Human, *constant, nullptr, m_AvatarAllocator);
        return m_AvatarBound;
    }
    if (avatar != nullptr)
        m_AvatarLinks.AddUser(avatar->GetUsers());
    // Ownership differs between the two cases. An avatar's constant is borrowed, while an empty
    // one belongs to the animator and is also kept in m_OwnAvatarConstant, the only pointer
    // ClearBindings destroys.
    if (avatar != nullptr && avatar->GetConstant() != nullptr)
        m_AvatarConstant = avatar->GetConstant();
    else
        m_AvatarConstant = m_OwnAvatarConstant = motus::CreateEmptyAvatarConstant(m_AvatarAllocator);
    m_AvatarBound = m_AvatarConstant != nullptr && CreateAnimatorHumanRecords(m_Human, *m_AvatarConstant, root, m_AvatarAllocator);
    return m_AvatarBound;
}

void Animator::EnsureGraph()
{
    // The graph is made once and kept across rebinds, because ClearBindings does not touch it.
    if (m_Graph.IsValid())
        return;
    PlayableGraph* graph = PlayableGraph::Create(GetDirectorManager());
    if (graph == nullptr)
        return;
    m_Graph = graph->GetHandle();
    m_Output = CreateAnimationPlayableOutput(*graph, "AnimatorOuput");
    if (m_Output != nullptr)
        m_Output->SetTargetAnimator(this);
    // Only the unscaled mode selects unscaled time; every other update mode runs the graph on
    // scaled time.
    graph->SetTimeUpdateMode(m_UpdateMode == kAnimationUpdateUnscaledTime ? kGraphTimeUnscaled : kGraphTimeScaled);
    ApplyUpdateMode();
}

void Animator::EnsureControllerPlayable()
{
    RuntimeAnimatorController* controller = m_Controller;
    PlayableGraph* graph = PlayableGraph::FromHandle(m_Graph);
    // An existing playable is kept as it is, even if m_Controller has changed since;
    // DropControllerPlayable has to run before another can be made.
    if (controller == nullptr || m_ControllerPlayable != nullptr || graph == nullptr || m_Output == nullptr)
        return;
    m_ControllerPlayable = CreateAnimationPlayable<AnimatorControllerPlayable>(*graph);
    if (m_ControllerPlayable == nullptr)
        return;
    m_ControllerPlayable->SetController(controller);
    m_Output->SetSourcePlayable(m_ControllerPlayable);
    // An animator outside the manager gets its playable connected, but the graph is not started
    // here.
    if (IsAddedToManager())
        graph->Play();
}

void Animator::DropControllerPlayable()
{
    if (m_ControllerPlayable == nullptr)
        return;
    // Disconnected before the playable is destroyed, so the output does not keep a dead source. A
    // different source set on the output in the meantime is left alone.
    if (m_Output != nullptr && m_Output->GetSourcePlayable() == m_ControllerPlayable)
        m_Output->SetSourcePlayable(nullptr);
    // The playable takes the graph it built beneath itself along.
    if (PlayableGraph* graph = PlayableGraph::FromHandle(m_Graph))
        graph->DestroyPlayable(m_ControllerPlayable->GetHandle());
    m_ControllerPlayable = nullptr;
    // Recorded states are of that playable's controller.
    m_Recorder.Clear();
}

bool Animator::BindClips()
{
    Transform* root = RootTransformOf(*this);
    if (root == nullptr)
        return false;
    // Clips are gathered from every output targeting this animator; an output without an animation
    // playable at its root adds none.
    dynamic_array<AnimationClip*> clips(kMemTempAlloc);
    for (AnimationPlayableOutput* output : m_TargetOutputs)
        if (AnimationPlayable* source = output->FindRootAnimationPlayable())
            source->CollectClips(clips);
    // One output fed by the controller plays only the controller's clips,
    // whose set the controller already built.
    RuntimeAnimatorController* controller = m_Controller;
    // With a controller and one output the controller's set is used. With two outputs, say the
    // controller's and a separate clip's, this is null and the set has to come from the collected
    // clips.
    const AnimationSetBindings* shared = controller != nullptr && m_TargetOutputs.size() == 1 ? controller->GetAnimationSetBindings() : nullptr;
    if (!CreateAnimatorClipBinding(m_ClipBinding, shared, clips, *root, *m_AvatarConstant, m_AllowConstantClipSamplingOptimization,
            m_ApplyRootMotion, m_BindingAllocator, m_HasTransformHierarchy ? nullptr : m_Exposed))
        return false;
    // The links cover the clips of the final set, which may be the controller's shared one, rather
    // than the collected list. Entries without a clip are skipped.
    for (uint32_t c = 0; c < m_ClipBinding.set->clipSet->m_ClipCount; ++c)
        if (AnimationClip* clip = m_ClipBinding.set->clipSet->m_Entries[c].m_Clip)
            m_ClipLinks.AddUser(clip->GetUserList());
    if (controller != nullptr)
        m_ControllerLinks.AddUser(controller->GetUsers());
    // Forced, because the clip binding was just created: even playables that look bound must
    // allocate again from its new settings.
    RebindPlayables(true);
    return true;
}

void Animator::RebindPlayables(bool force)
{
    // Without force only dirty or unbound nodes are bound again, while the senders are matched to
    // the playables anew either way.
    BindPlayableTrees(force);
    AttachBehaviourSenders();
}

void Animator::BindPlayableTrees(bool force)
{
    for (AnimationPlayableOutput* output : m_TargetOutputs)
        if (AnimationPlayable* source = output->FindRootAnimationPlayable())
            BindPlayableTree(*source, m_ClipBinding.settings, force);
}

void Animator::AttachBehaviourSenders()
{
    dynamic_array<AnimatorControllerPlayable*> playables(kMemTempAlloc);
    for (AnimationPlayableOutput* output : m_TargetOutputs)
        if (AnimationPlayable* source = output->FindRootAnimationPlayable())
            source->CollectControllerPlayables(playables);
    std::vector<std::unique_ptr<AnimatorBehaviourSender> > senders;
    bool hasBehaviours = false;
    for (AnimatorControllerPlayable* playable : playables)
    {
        // The same playable can be collected through more than one output, and it must end up with
        // a single sender.
        if (std::any_of(senders.begin(), senders.end(),
                [playable](const std::unique_ptr<AnimatorBehaviourSender>& sender) { return sender->GetPlayable() == playable; }))
            continue;
        // A sender that already serves this playable is moved over instead of rebuilt, which
        // leaves a null in the old list. That is why the old list is tested for null here and in
        // DropBehaviourSenders.
        auto kept = std::find_if(m_BehaviourSenders.begin(), m_BehaviourSenders.end(),
            [playable](const std::unique_ptr<AnimatorBehaviourSender>& sender) { return sender != nullptr && sender->GetPlayable() == playable; });
        senders.push_back(kept != m_BehaviourSenders.end() ? std::move(*kept) : std::make_unique<AnimatorBehaviourSender>(*this, *playable));
        playable->SetBehaviourSender(senders.back().get());
        hasBehaviours = hasBehaviours || playable->HasBehaviours();
    }
    // Only senders that were not reused are left to drop. With old senders for A and B and
    // playables B and C now, B's sender moves, C gets a new one and A's is detached and destroyed.
    // The call also resets m_HasBehaviours, so the flag is gathered in a local and stored
    // afterwards.
    DropBehaviourSenders();
    m_BehaviourSenders = std::move(senders);
    m_HasBehaviours = hasBehaviours;
}

void Animator::DropBehaviourSenders()
{
    for (const std::unique_ptr<AnimatorBehaviourSender>& sender : m_BehaviourSenders)
    {
        AnimatorControllerPlayable* playable = sender != nullptr ? sender->GetPlayable() : nullptr;
        // Cleared only if the playable still points at this sender, so one attached by someone
        // else stays.
        if (playable != nullptr && playable->GetBehaviourSender() == sender.get())
            playable->SetBehaviourSender(nullptr);
    }
    m_BehaviourSenders.clear();
    m_HasBehaviours = false;
}

void Animator::ClearControllerSide()
{
    // The playables' bindings were allocated from the clip binding's settings, so they go before
    // the binding itself is destroyed. The avatar's side is untouched.
    for (AnimationPlayableOutput* output : m_TargetOutputs)
        if (AnimationPlayable* source = output->FindRootAnimationPlayable())
            UnbindPlayableTree(*source);
    DestroyAnimatorClipBinding(m_ClipBinding, m_BindingAllocator);
    m_ClipLinks.Clear();
    m_ControllerLinks.Clear();
}

void Animator::ClearBindings()
{
    if ((m_StateFlags & kWritingValues) != 0)
        return;
    // Pending jobs must finish before the poses, records and bindings below are freed.
    if (!m_JobFence.IsEmpty())
        WaitForJobFence(m_JobFence);
    ClearControllerSide();
    m_PoseEvaluated = false;
    DestroyAnimatorHumanRecords(m_Human, m_AvatarAllocator);
    DestroyExposedTransforms(m_Exposed, m_AvatarAllocator);
    motus::DestroySkeletonPose(m_ExposedLocalPose, m_AvatarAllocator);
    motus::DestroySkeletonPose(m_ExposedGlobalPose, m_AvatarAllocator);
    m_Exposed = nullptr;
    m_ExposedLocalPose = nullptr;
    m_ExposedGlobalPose = nullptr;
    m_SkeletonPoseOutputReady = false;
    motus::DestroyAvatarConstant(m_OwnAvatarConstant, m_AvatarAllocator);
    m_OwnAvatarConstant = nullptr;
    // Possibly borrowed from the avatar, so it is only forgotten here, never destroyed.
    m_AvatarConstant = nullptr;
    m_AvatarLinks.Clear();
    m_AvatarBound = false;
}

void Animator::WriteDefaultValues()
{
    // The clip binding is dereferenced without further tests below, so an unbound animator must
    // leave here.
    if (!IsInitialized())
        return;
    const motus::ValueArray& defaults = *m_ClipBinding.bound->valueBinding->defaultValues;
    if (m_HasTransformHierarchy)
        WriteTransformBindings(*m_ClipBinding.bound, defaults, nullptr);
    else
        WriteExposedTransforms(defaults, false);
    // Sent after the transform values are written, so that the changes they caused go out together
    // before the curves are written.
    if (Transform* root = RootTransformOf(*this))
        root->SendPendingChanges(0);
    WriteFloatCurves(*m_ClipBinding.bound, defaults);
    WritePPtrCurves(*m_ClipBinding.bound, defaults);
}
