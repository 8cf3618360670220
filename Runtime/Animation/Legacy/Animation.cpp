/*
 * Plays legacy clips on a game object: the listed clips become AnimationState objects on first
 * use, and the enabled ones are advanced and blended onto the bound targets. Play and fade
 * requests change only state flags, weights and the queue; the result is written when
 * UpdateAnimation runs and ends in ApplyStates. m_States owns every state, including the clones
 * made for queued playback, while m_Queue merely points at some of them, so an entry has to leave
 * the queue before its state is deleted. Changes to clips or order are recorded in m_DirtyFlags
 * and carried out by the next ApplyStates. With renderer culling, visibility events decide whether
 * the component is in a manager list at all.
 */
#include "Runtime/Animation/Legacy/Animation.h"

#include <algorithm>
#include <limits>
#include "Runtime/Animation/Binding/LegacyFieldBinding.h"
#include "Runtime/Animation/Legacy/AnimationManager.h"
#include "Runtime/Animation/Legacy/AnimationStateBlending.h"
#include "Runtime/Animation/Legacy/AnimationStateNetworkProvider.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/TempAllocation.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Player/Time/TimeManager.h"
#include "Runtime/Rendering/Renderers/Renderer.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/ContainerSerialization.h"
#include "Runtime/Serialization/ValueTypes/PPtrSerialization.h"

namespace
{
// A fade counts only above this length.
constexpr float kFadeThreshold = 0.001f;

// Gives 0 when there is no time manager, so states can be built without one.
double CurrentTime()
{
    const TimeManager* time = GetTimeManager();
    return time != nullptr ? time->GetCurTime() : 0.0;
}

// With the kStopAllLayers bit set, every pair of states counts as sharing a layer; without it the
// layer numbers must match.
bool SharesLayer(const AnimationState& a, const AnimationState& b, int32_t playMode)
{
    return (playMode & kStopAllLayers) != 0 || a.GetLayer() == b.GetLayer();
}
}

Animation::Animation(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode)
    , m_WrapMode(kWrapDefault)
    , m_PlayAutomatically(true)
    , m_AnimatePhysics(false)
    , m_CullingType(kCullAlways)
    , m_Animations(label)
    , m_Visible(false)
    , m_DirtyFlags(0)
    , m_ManagerLink(this)
    , m_SyncedLayers(label)
    , m_ChannelMask(0)
{
}

// The renderers hold this object as callback data, so they have to be told to forget it before it
// goes. Releasing the states a second time after CleanupBeforeDestroy is harmless, as the list is
// then empty.
Animation::~Animation()
{
    StopListeningToRenderers();
    ReleaseAnimationStates();
}

const TypeRecord* Animation::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* Animation::GetStaticTypeRecord()
{
    return &TypeRecords::Animation;
}

template<class TransferFunction>
void Animation::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Animation, "m_Animation");
    transfer.Transfer(m_Animations, "m_Animations");
    transfer.Transfer(m_WrapMode, "m_WrapMode");
    if constexpr (TransferFunction::kIsReading)
    {
        // Older data stored one bool in place of the culling type: true becomes
        // kCullByRendererVisibility, false becomes kCullAlways.
        if (transfer.IsOldVersion(2))
        {
            bool onlyIfVisible = false;
            transfer.Transfer(onlyIfVisible, "m_AnimateOnlyIfVisible");
            m_CullingType = onlyIfVisible ? kCullByRendererVisibility : kCullAlways;
        }
    }
    transfer.Transfer(m_PlayAutomatically, "m_PlayAutomatically");
    transfer.Transfer(m_AnimatePhysics, "m_AnimatePhysics");
    // Pads the stream after the bools. The order of these calls is the order of the stored fields,
    // so moving one changes the format.
    transfer.Align();
    transfer.Transfer(m_CullingType, "m_CullingType");
    if constexpr (TransferFunction::kIsReading)
    {
        // Stored values 2 and 3 are folded into renderer visibility. A culling type that is
        // neither kCullAlways nor kCullByRendererVisibility would never get renderers to watch,
        // and RegisterWithManager would keep the component out of the lists.
        if (m_CullingType == 2 || m_CullingType == 3)
            m_CullingType = kCullByRendererVisibility;
    }
}

IMPLEMENT_OBJECT_SERIALIZE(Animation)

void Animation::CleanupBeforeDestroy()
{
    ReleaseAnimationStates();
    // Leaves the manager's list so that no further update reaches a component whose states are
    // gone.
    m_ManagerLink.RemoveFromList();
    Behaviour::CleanupBeforeDestroy();
}

// Renderer listening is rebuilt from scratch because the culling type may have changed with the
// load. If no states exist yet, this is left to BuildAnimationStates, which PlayDefault can
// trigger below.
void Animation::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Behaviour::AwakeAfterLoad(mode);
    StopListeningToRenderers();
    if (m_CullingType == kCullByRendererVisibility && !m_States.empty())
        SetupRendererCulling();
    GameObject* gameObject = GetGameObject();
    if ((mode & 0xD) != 0 && m_PlayAutomatically && gameObject != nullptr && gameObject->IsActive())
        PlayDefault(kStopAllLayers);
}

void Animation::Deactivate(DeactivateMode mode)
{
    StopAll();
    if (!m_BoundCurves.empty())
    {
        m_BoundCurves.clear();
        // Clearing the curves alone would silence the component for good, since ApplyStates
        // returns early on an empty set. The flag makes the next apply bind them again.
        m_DirtyFlags |= kDirtyRebind;
    }
    Behaviour::Deactivate(mode);
}

// Always unlinks first and then links again only if every condition holds. Calling it after any
// change to enabled state, visibility, physics mode or states therefore adds, moves or removes the
// component as needed.
void Animation::RegisterWithManager()
{
    m_ManagerLink.RemoveFromList();
    AnimationManager* manager = GetAnimationManager();
    GameObject* gameObject = GetGameObject();
    if (manager == nullptr || !GetEnabled() || (m_CullingType != kCullAlways && !m_Visible) || gameObject == nullptr || !gameObject->IsActive() ||
        m_States.empty())
        return;
    (m_AnimatePhysics ? manager->GetPhysicsList() : manager->GetNormalList()).push_front(m_ManagerLink);
}

void Animation::UnregisterFromManager()
{
    m_ManagerLink.RemoveFromList();
}

// Runs lazily from the state getters and does nothing once states exist. Null clips and clips not
// marked legacy are skipped, so m_States can be shorter than m_Animations and their indices need
// not match.
void Animation::BuildAnimationStates()
{
    if (!m_States.empty() || m_Animations.empty())
        return;
    m_States.reserve(m_Animations.size());
    const double now = CurrentTime();
    for (const PPtr<AnimationClip>& reference : m_Animations)
    {
        AnimationClip* clip = reference;
        if (clip == nullptr)
            continue;
        if (!clip->IsLegacy())
        {
            WarningString(FormatString("The AnimationClip '%s' used by the Animation component '%s' must be marked as Legacy.", clip->GetName(), GetName()).c_str(),
                clip->GetInstanceID());
            continue;
        }
        AnimationState* state = new AnimationState();
        // A clip's own wrap mode wins; the component's mode is used only where the clip has 0.
        state->Init(clip->GetName(), clip, clip->m_WrapMode != 0 ? clip->m_WrapMode : m_WrapMode, false, now);
        m_States.push_back(state);
    }
    // Has to follow the loop: both this and RegisterWithManager lead to a check that refuses a
    // component with no states.
    if (m_CullingType == kCullByRendererVisibility)
        SetupRendererCulling();
    m_DirtyFlags |= kDirtyRebind;
    RegisterWithManager();
}

void Animation::ReleaseAnimationStates()
{
    for (AnimationState* state : m_States)
        delete state;
    m_States.clear();
    m_Queue.clear();
    m_ActiveStateCount = 0;
}

// Returns the first match or null. Queued clones carry a suffixed name, so asking for the original
// name does not find them.
AnimationState* Animation::GetState(const core::string& name)
{
    BuildAnimationStates();
    for (AnimationState* state : m_States)
    {
        if (state->GetName() == name)
            return state;
    }
    return nullptr;
}

// Clones share the clip of their source, so several states can match; the first in the current
// order is returned.
AnimationState* Animation::GetState(const AnimationClip* clip)
{
    BuildAnimationStates();
    for (AnimationState* state : m_States)
    {
        if (state->GetClip() == clip)
            return state;
    }
    return nullptr;
}

int32_t Animation::GetStateCount()
{
    BuildAnimationStates();
    return int32_t(m_States.size());
}

// The index must lie between 0 and GetStateCount() - 1. Sorting in ApplyStates and the removal of
// finished clones shift the list, so do not keep an index across updates.
AnimationState* Animation::GetStateAtIndex(int32_t index)
{
    BuildAnimationStates();
    return m_States[size_t(index)];
}

bool Animation::IsListed(const AnimationState& state) const
{
    return std::find(m_States.begin(), m_States.end(), &state) != m_States.end();
}

void Animation::ReportNotAttached(const AnimationState& state) const
{
    ErrorString(FormatString("The animation state %s could not be played because it is not attached to the animation component!\n"
                             "You have to provide an animation state that is attached to the same animation component.",
                    state.GetName().c_str())
                    .c_str(),
        GetInstanceID());
}

void Animation::CrossFade(const core::string& name, float fadeLength, int32_t playMode)
{
    if (AnimationState* state = GetState(name))
    {
        CrossFade(*state, playMode, true, fadeLength);
        return;
    }
    ErrorString(FormatString("The animation state %s could not be played because it couldn't be found!\n"
                             "Please attach an animation clip with the name '%s' or call this function only for existing animations.",
                    name.c_str(), name.c_str())
                    .c_str(),
        GetInstanceID());
}

// Brings one state to full weight and takes down the others on its layer, or on all layers with
// kStopAllLayers. A length of 0.3 fades both ways; a length of 0.001 or less switches at once.
// Returns false, after logging, when the played state is not in m_States.
bool Animation::CrossFade(AnimationState& played, int32_t playMode, bool stopQueued, float fadeLength)
{
    const bool fades = fadeLength > kFadeThreshold;
    bool found = false;
    for (AnimationState* state : m_States)
    {
        if (!SharesLayer(*state, played, playMode))
            continue;
        if (state == &played)
        {
            state->SetEnabled(true);
            if (fades)
                state->SetupFade(false, 1.0f, fadeLength);
            else
            {
                state->SetWeight(1.0f);
                // Drops what an earlier fade may have left behind; a pending fade-out could
                // otherwise lower the weight again and stop the state.
                state->SetFlag(AnimationState::kStateFading | AnimationState::kStateStopWhenFaded | AnimationState::kStateAutoFadeStarted, false);
            }
            state->SetFadeLength(fadeLength);
            found = true;
        }
        else if (fades)
            state->SetupFade(true, 0.0f, fadeLength);
        else
        {
            state->Stop();
            state->SetWeight(0.0f);
        }
    }
    // Waiting entries on the affected layers are cancelled. ProcessQueue passes false here because
    // it is walking m_Queue itself and the remaining entries must keep their turn.
    if (stopQueued)
    {
        for (size_t i = 0; i < m_Queue.size();)
        {
            AnimationState& queued = *m_Queue[i].state;
            if (!SharesLayer(queued, played, playMode))
            {
                ++i;
                continue;
            }
            queued.Stop();
            // The clone is only marked, not deleted, since m_States still holds it.
            // UpdateAnimation frees it and removes it from the list in one step.
            queued.SetFlag(AnimationState::kStateDestroyWhenStopped | AnimationState::kStateDeletePending, true);
            m_Queue.erase(m_Queue.begin() + ptrdiff_t(i));
        }
    }
    if (!found)
        ReportNotAttached(played);
    return found;
}

void Animation::Play(AnimationState& state, int32_t playMode)
{
    // Queued play works on a clone with fade length 0, so it starts when the layer has run out.
    // The other modes switch immediately.
    if (playMode == kQueueSameLayer)
        QueueCrossFade(state, false, kStopSameLayer, 0.0f);
    else
        CrossFade(state, playMode, true, 0.0f);
}

// Without a default clip this returns false silently. A clip that is set but has no state, for
// example because it is not marked legacy, is logged.
bool Animation::PlayDefault(int32_t playMode)
{
    const AnimationClip* clip = m_Animation;
    if (clip == nullptr)
        return false;
    if (AnimationState* state = GetState(clip))
    {
        Play(*state, playMode);
        return true;
    }
    LogString("Default clip could not be found in attached animations list.", GetInstanceID());
    return false;
}

AnimationState* Animation::CloneAnimationState(AnimationState& state)
{
    BuildAnimationStates();
    if (!IsListed(state))
        return nullptr;
    AnimationState* clone = new AnimationState();
    clone->Init(state.GetName() + " - Queued Clone", state.GetClip(), state.GetWrapMode(), true, CurrentTime());
    clone->SetParentName(state.GetName());
    clone->SetLayer(state.GetLayer());
    // The clone borrows the curve table of its source. Ownership is switched off before the table
    // is assigned, so that deleting the clone leaves the table to the original.
    clone->SetFlag(AnimationState::kStateOwnsCurves, false);
    clone->SetCurveTable(state.GetCurveTable());
    // UpdateAnimation merges each state's mask into m_DirtyFlags. The clone uses curves that its
    // source already has, so it should not cause a rebind.
    clone->SetDirtyMask(0);
    m_States.push_back(clone);
    m_DirtyFlags |= kDirtyResort;
    m_ActiveStateCount = 0;
    return clone;
}

// Plays a copy, so the same clip can run again while the original is still playing. The returned
// clone belongs to m_States: the caller must not delete it, nor keep the pointer once it has
// stopped.
AnimationState* Animation::QueueCrossFade(AnimationState& state, bool playNow, int32_t playMode, float fadeLength)
{
    AnimationState* clone = CloneAnimationState(state);
    if (clone == nullptr)
    {
        ReportNotAttached(state);
        return nullptr;
    }
    clone->SetFlag(AnimationState::kStateDestroyWhenStopped, true);
    if (playNow)
        CrossFade(*clone, playMode, true, fadeLength);
    else
        m_Queue.push_back(QueuedAnimation{ playMode, fadeLength, clone });
    return clone;
}

// Overrides the mode of every existing state, even where the clip brought its own. States built
// later prefer the clip's mode again.
void Animation::SetWrapMode(int32_t mode)
{
    m_WrapMode = mode;
    for (AnimationState* state : m_States)
        state->SetWrapMode(mode);
}

void Animation::StopAll()
{
    for (AnimationState* state : m_States)
        state->Stop();
    // Entries left here would be started by a later ProcessQueue as soon as the stopped layers
    // count as finished.
    m_Queue.clear();
}

void Animation::SyncLayerTime(int32_t layer)
{
    float speedSum = 0.0f;
    float timeSum = 0.0f;
    float weightSum = 0.0f;
    for (const AnimationState* state : m_States)
    {
        if (state->GetLayer() != layer || !state->IsEnabled())
            continue;
        const float weight = std::max(state->GetWeight(), 0.0f);
        speedSum += weight * (state->GetSpeed() / state->GetStopTime());
        timeSum += weight * float(state->GetTime() / state->GetStopTime());
        weightSum += weight;
    }
    // With practically no weight there is no average to divide out, and the states keep their own
    // time.
    if (weightSum <= 0.0001f)
        return;
    for (AnimationState* state : m_States)
    {
        // A clip that stops at 0 has no time to share.
        if (state->GetLayer() != layer || !state->IsEnabled() || state->GetStopTime() == 0.0f)
            continue;
        state->SetEffectiveSpeed(speedSum / weightSum * state->GetStopTime());
        state->SetTime(double(timeSum / weightSum * state->GetStopTime()));
    }
}

// Starts each queued entry once the longest remaining time on its layer, or on all layers, is no
// more than its fade length. With 0.2 seconds left, a fade of 0.3 starts now and one of 0.1 waits.
// Returns whether anything started.
bool Animation::ProcessQueue()
{
    bool started = false;
    float allLayers = -1.0f;
    float oneLayer = -1.0f;
    int32_t cachedLayer = -1;
    for (size_t i = 0; i < m_Queue.size();)
    {
        // A copy, because the entry is erased from the queue before its fields are used.
        const QueuedAnimation entry = m_Queue[i];
        const int32_t layer = entry.state->GetLayer();
        const bool all = (entry.playMode & kStopAllLayers) != 0;
        // A negative value means not yet measured. The figure for all layers does not depend on
        // the entry, while the one for a single layer is reused only for the layer it was measured
        // on.
        if (all ? allLayers < 0.0f : (layer != cachedLayer || oneLayer < 0.0f))
        {
            allLayers = 0.0f;
            oneLayer = 0.0f;
            for (const AnimationState* state : m_States)
            {
                if (!state->IsEnabled())
                    continue;
                const bool onLayer = state->GetLayer() == layer;
                // Looping modes never run out, so the infinite remainder holds back whatever waits
                // for them.
                if (state->GetWrapMode() >= kWrapLoop)
                {
                    allLayers = std::numeric_limits<float>::infinity();
                    if (onLayer)
                        oneLayer = std::numeric_limits<float>::infinity();
                    continue;
                }
                const float left = state->GetStopTime() - float(state->GetTime());
                // The maximum starts from 0, so a state past its stop time counts as finished, and
                // a layer with nothing enabled lets even a fade length of 0 start.
                allLayers = std::max(allLayers, left);
                if (onLayer)
                    oneLayer = std::max(oneLayer, left);
            }
            cachedLayer = layer;
        }
        if (entry.fadeLength >= (all ? allLayers : oneLayer))
        {
            m_Queue.erase(m_Queue.begin() + ptrdiff_t(i));
            CrossFade(*entry.state, entry.playMode, false, entry.fadeLength);
            started = true;
            // The fade just changed which states are enabled. Measuring again makes the next entry
            // wait for the one that has now started, instead of starting alongside it.
            allLayers = -1.0f;
            oneLayer = -1.0f;
        }
        else
            ++i;
    }
    return started;
}

void Animation::UpdateAnimation(double time)
{
    for (int32_t layer : m_SyncedLayers)
        SyncLayerTime(layer);
    ALLOC_TEMP(finished, AnimationState*, m_States.size());
    size_t finishedCount = 0;
    bool needsApply = false;
    for (size_t i = 0; i < m_States.size();)
    {
        AnimationState* state = m_States[i];
        // A true result marks a state that stopped in this update. One that is about to be deleted
        // is left out, as its pointer would dangle in the loops below.
        if (state->IsEnabled() && state->UpdateAnimation(*this, time) && !state->HasFlag(AnimationState::kStateDeletePending))
            finished[finishedCount++] = state;
        if (state->GetClip() != nullptr && state->IsEnabled() && state->GetWeight() > 0.0001f)
            needsApply = true;
        // Collects what the states report as changed and clears it there, so each change is
        // handled once, by ApplyStates.
        m_DirtyFlags |= state->GetDirtyMask();
        state->SetDirtyMask(0);
        if (state->HasFlag(AnimationState::kStateDeletePending))
        {
            std::replace(finished, finished + finishedCount, state, static_cast<AnimationState*>(nullptr));
            delete state;
            m_States.erase(m_States.begin() + ptrdiff_t(i));
            m_DirtyFlags |= kDirtyResort;
            m_ActiveStateCount = 0;
        }
        else
            ++i;
    }
    // ProcessQueue stands on the left so that it runs even when needsApply is already true; the
    // other way round, || would skip it.
    needsApply = ProcessQueue() || needsApply;
    // A state that stopped in this update shows its final sample once.
    struct SavedSample
    {
        float weight;
        float wrappedTime;
    };
    ALLOC_TEMP(saved, SavedSample, finishedCount);
    for (size_t i = 0; i < finishedCount; ++i)
    {
        if (finished[i] == nullptr)
            continue;
        // Saved after ProcessQueue, so a weight that a newly started fade has just set is what
        // gets restored.
        saved[i] = SavedSample{ finished[i]->GetWeight(), finished[i]->GetWrappedTime() };
        // Just above the 0.0001 that counts as contributing in the loop above, so the state takes
        // part with almost no pull against states of normal weight.
        finished[i]->SetWeight(0.0001001f);
        finished[i]->SetWrappedTime(finished[i]->GetWrappedTimeAtStop());
        finished[i]->SetFlag(AnimationState::kStateEnabled, true);
        needsApply = true;
    }
    if (needsApply)
        ApplyStates();
    for (size_t i = 0; i < finishedCount; ++i)
    {
        if (finished[i] == nullptr)
            continue;
        finished[i]->SetWeight(saved[i].weight);
        finished[i]->SetWrappedTime(saved[i].wrappedTime);
        finished[i]->SetFlag(AnimationState::kStateEnabled, false);
    }
}

// The order matters: dead targets force a rebind, then the states are sorted, and only then is the
// active state cache refreshed, since it must match the final order.
void Animation::ApplyStates()
{
    if (!BoundTargetsAlive())
    {
        m_BoundCurves.clear();
        m_DirtyFlags |= kDirtyRebind;
    }
    if ((m_DirtyFlags & kDirtyRebind) != 0)
        RebuildBoundCurves();
    if ((m_DirtyFlags & kDirtyResort) != 0)
    {
        // A stable sort keeps states that compare equal in their present order, so their blending
        // does not change from one sort to the next.
        std::stable_sort(m_States.begin(), m_States.end(), [](const AnimationState* a, const AnimationState* b) { return AnimationStateSortsBefore(*a, *b); });
        m_DirtyFlags &= ~kDirtyResort;
        m_ActiveStateCount = 0;
    }
    if (m_BoundCurves.empty())
        return;
    // A false result selects the generic blend. A true result with no active states skips the base
    // blend, yet the additive pass still runs.
    if (!UpdateActiveStateCache())
        BlendGeneric();
    else if (m_ActiveStateCount != 0)
        BlendCached();
    BlendAdditive();
    const uint32_t bits = uint32_t(m_ChannelMask) | (m_AnimatePhysics ? 0x40u : 0u);
    // Sent after both passes, so listeners see the finished pose rather than a partial one.
    for (Transform* transform : m_AnimatedTransforms)
        transform->SendTransformChanged(bits);
}

void Animation::SetVisible(bool visible)
{
    m_Visible = visible;
    // Has to be read before RegisterWithManager, which unlinks first. A component that has just
    // entered a list is updated at once, so it does not appear in the pose it had when it was
    // hidden.
    const bool wasListed = m_ManagerLink.IsInList();
    RegisterWithManager();
    if (!wasListed && m_ManagerLink.IsInList())
        UpdateAnimation(CurrentTime());
}

void Animation::StopListeningToRenderers()
{
    for (Renderer* renderer : m_CullingRenderers)
        renderer->RemoveEvent(&Animation::HandleRendererEvent, this);
    m_CullingRenderers.clear();
}

// Walks the whole hierarchy below this object with an explicit stack and subscribes to the
// renderers found. Old subscriptions are dropped first so that none is doubled. If no renderer is
// found, the component counts as invisible.
void Animation::SetupRendererCulling()
{
    StopListeningToRenderers();
    GameObject* gameObject = GetGameObject();
    Transform* root = gameObject != nullptr ? gameObject->FindTransform() : nullptr;
    std::vector<Transform*> pending;
    if (root != nullptr)
        pending.push_back(root);
    while (!pending.empty())
    {
        Transform* node = pending.back();
        pending.pop_back();
        GameObject* owner = node->GetGameObject();
        if (Renderer* renderer = owner != nullptr ? static_cast<Renderer*>(owner->FindComponentOfType(&TypeRecords::Renderer)) : nullptr)
        {
            m_CullingRenderers.push_back(renderer);
            renderer->AddEvent(&Animation::HandleRendererEvent, this);
        }
        // Children in order: the last pushed is visited first.
        for (int32_t i = node->GetChildrenCount() - 1; i >= 0; --i)
            pending.push_back(node->GetChild(i));
    }
    CheckRendererVisibility();
}

void Animation::CheckRendererVisibility()
{
    bool visible = false;
    for (const Renderer* renderer : m_CullingRenderers)
        visible = visible || renderer->IsVisibleInScene();
    SetVisible(visible);
}

// One renderer becoming visible is enough, so that case needs no scan. When one disappears,
// another may still be in view, so all are asked again.
void Animation::HandleRendererEvent(void* userData, Object* object, int32_t eventType)
{
    Animation& animation = *static_cast<Animation*>(userData);
    if (eventType == kRendererBecameVisibleEvent)
        animation.SetVisible(true);
    else if (eventType == kRendererBecameInvisibleEvent)
        animation.CheckRendererVisibility();
    else if (eventType == kObjectWillBeDestroyed)
    {
        std::vector<Renderer*>& renderers = animation.m_CullingRenderers;
        const std::vector<Renderer*>::iterator found = std::find(renderers.begin(), renderers.end(), static_cast<Renderer*>(object));
        if (found != renderers.end())
        {
            *found = renderers.back();
            renderers.pop_back();
        }
        animation.CheckRendererVisibility();
    }
}

void Animation::InitializeClass()
{
    AnimationClip::SetNotifyStatesFunction(&AnimationState::NotifyStates);
    CreateAnimationManager();
    InstallAnimationStateNetworkProvider();
}

// Undoes InitializeClass. The clip callback is cleared first, so clips no longer call into the
// states while the manager is taken down.
void Animation::CleanupClass()
{
    AnimationClip::SetNotifyStatesFunction(nullptr);
    DestroyAnimationManager();
    RemoveAnimationStateNetworkProvider();
}

void RegisterAnimationClass()
{
    SetClassFactory(TypeRecords::Animation, &ObjectFactoryOf<Animation>, sizeof(Animation));
    SetClassHooks(TypeRecords::Animation, nullptr, &Animation::InitializeClass, &Animation::CleanupClass);
    RegisterLegacyFieldTypeTreeCache();
}
