#pragma once
// Animation (class 111): the legacy animation component. It lists legacy
// clips, keeps one AnimationState per entry (built on first use), plays,
// cross-fades and queues them, and advances them from the animation
// manager's steps while it is enabled, active, has states and, when it
// culls by renderer visibility, is visible.
#include <cstdint>
#include <vector>
#include "Runtime/Animation/Clips/AnimationClip.h"
#include "Runtime/Animation/Legacy/AnimationState.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Objects/GameObject/Behaviour.h"
#include "Runtime/Serialization/Transfer/SerializeMacros.h"

enum PlayMode : int32_t
{
    kStopSameLayer = 0,
    kQueueSameLayer = 1,
    kStopAllLayers = 4
};

enum AnimationCullingType : int32_t
{
    kCullAlways = 0,
    kCullByRendererVisibility = 1
};

class Renderer;
class Transform;

// One animated property of the component's hierarchy.
struct LegacyBoundCurve
{
    enum Kind : int32_t
    {
        kBindNone = 0,
        kBindTransformPosition = 1,
        kBindTransformRotation = 2,
        kBindTransformScale = 3,
        kBindTransformEuler = 4,
        kBindGameObjectActive = 7
    };
    void* targetPointer = nullptr;
    int32_t kind = kBindNone;
    Object* targetObject = nullptr;
    int32_t targetInstanceID = 0;
    // Bit k: cached active state k has a curve for this property.
    uint32_t stateMask = 0;
};

class Animation : public Behaviour
{
public:
    enum DirtyFlags
    {
        kDirtyRebind = 1,
        kDirtyResort = 2
    };
    typedef std::vector<AnimationState*> States;

    Animation(MemoryLabel label, ObjectCreationMode mode);
    ~Animation() override;

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();

    // Releases the states and leaves the manager.
    void CleanupBeforeDestroy() override;
    // A load, an instantiation or an activation (mask 0xD) of an active
    // object plays the default clip when asked to.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    // Stops everything, then the behaviour's own deactivation.
    void Deactivate(DeactivateMode mode) override;
    void RegisterWithManager() override;
    void UnregisterFromManager() override;

    // Version 3: m_Animation, m_Animations, m_WrapMode, m_PlayAutomatically,
    // m_AnimatePhysics, an alignment, m_CullingType (2 and 3 read as 1);
    // version 2 stored m_AnimateOnlyIfVisible as the culling type.
    DECLARE_OBJECT_SERIALIZE()

    // The lookups build the states first; names compare whole.
    AnimationState* GetState(const core::string& name);
    AnimationState* GetState(const AnimationClip* clip);
    int32_t GetStateCount();
    AnimationState* GetStateAtIndex(int32_t index);

    // By name, stopping queued states; an unknown name is reported.
    void CrossFade(const core::string& name, float fadeLength, int32_t playMode);
    // Fades (above 0.001 s) or switches the state in and the others of its
    // layer (every layer with bit 2 of the mode) out; false, reported, for
    // a state that is not in the list.
    bool CrossFade(AnimationState& state, int32_t playMode, bool stopQueued, float fadeLength);
    // Mode 1 queues a clone; other modes cross-fade without a fade.
    void Play(AnimationState& state, int32_t playMode);
    // False when the default clip is unset or has no state (logged).
    bool PlayDefault(int32_t playMode);
    // A clone of the state, played now or queued behind the running ones.
    AnimationState* QueueCrossFade(AnimationState& state, bool playNow, int32_t playMode, float fadeLength);
    // A disabled clone " - Queued Clone" on the state's layer; null for a
    // state that is not in the list.
    AnimationState* CloneAnimationState(AnimationState& state);
    void SetWrapMode(int32_t mode);
    // Stops every state and empties the queue; clones stay in the list.
    void StopAll();
    // Syncs the synced layers, advances the enabled states, deletes those
    // pending, starts queued states, and applies when something plays.
    void UpdateAnimation(double time);
    // A component that came into view updates at once.
    void SetVisible(bool visible);
    void BuildAnimationStates();
    void ReleaseAnimationStates();
    // The time-weighted mean of a layer's enabled states, in units of each
    // state's stop time.
    void SyncLayerTime(int32_t layer);

    // Binds every curve of the states' clips below the game object's
    // transform: one bound curve per property, each state's table of the
    // curves it samples; transform channels, the active flag, material
    // properties and other fields of the transform or the game object bind,
    // properties of other classes stay unbound.
    void RebuildBoundCurves();

    const States& GetStates() const { return m_States; }
    const std::vector<LegacyBoundCurve>& GetBoundCurves() const { return m_BoundCurves; }
    const std::vector<Transform*>& GetAnimatedTransforms() const { return m_AnimatedTransforms; }
    int32_t GetChannelMask() const { return m_ChannelMask; }
    int32_t GetDirtyFlags() const { return m_DirtyFlags; }
    size_t GetQueueLength() const { return m_Queue.size(); }
    bool IsInManagerList() const { return m_ManagerLink.IsInList(); }
    bool IsVisible() const { return m_Visible; }
    const std::vector<Renderer*>& GetCullingRenderers() const { return m_CullingRenderers; }

    int32_t m_WrapMode;
    bool m_PlayAutomatically;
    bool m_AnimatePhysics;
    int32_t m_CullingType;
    PPtr<AnimationClip> m_Animation;
    dynamic_array<PPtr<AnimationClip> > m_Animations;

    static void InitializeClass();
    static void CleanupClass();

private:
    struct QueuedAnimation
    {
        int32_t playMode;
        float fadeLength;
        AnimationState* state;
    };

    bool IsListed(const AnimationState& state) const;
    void ReportNotAttached(const AnimationState& state) const;
    // Starts the queue entries whose fade covers the time left of the
    // states they wait for; true when one started.
    bool ProcessQueue();
    void ApplyStates();
    // False when a bound target was destroyed or replaced.
    bool BoundTargetsAlive() const;
    // Refreshes the up to 32 contributing states and the bound curves'
    // masks; false when more states contribute.
    bool UpdateActiveStateCache();
    // Through the cache: the layer weights once per run of equal masks.
    void BlendCached();
    // Each bound curve from the states that drive it, by layer weight.
    void BlendGeneric();
    // Writes the weighted samples of the used states to the bound curve.
    void WriteBlended(const LegacyBoundCurve& bound, size_t index, AnimationState* const* states, const bool* used, const float* weights, size_t count);
    // Additive states on top of the transform channels.
    void BlendAdditive();
    void SetBoundFloat(const LegacyBoundCurve& bound, float value);
    // Listens to every renderer of the hierarchy (depth first), then
    // checks visibility; stopping removes the listener from each.
    void SetupRendererCulling();
    void StopListeningToRenderers();
    void CheckRendererVisibility();
    static void HandleRendererEvent(void* userData, Object* renderer, int32_t eventType);

    bool m_Visible;
    States m_States;
    int32_t m_DirtyFlags;
    IntrusiveListOwnedNode<Animation> m_ManagerLink;
    dynamic_array<int32_t> m_SyncedLayers;
    std::vector<QueuedAnimation> m_Queue;
    static constexpr size_t kActiveStateCacheSize = 32;
    AnimationState* m_ActiveStates[kActiveStateCacheSize] = {};
    size_t m_ActiveStateCount = 0;
    std::vector<Renderer*> m_CullingRenderers;
    std::vector<LegacyBoundCurve> m_BoundCurves;
    std::vector<Transform*> m_AnimatedTransforms;
    int32_t m_ChannelMask;
};

// The component's factory and class hooks (the clip-change hook, the
// manager with its loop steps, the network provider), registered with the
// clip classes.
void RegisterAnimationClass();
