#pragma once
// Animator (class ID 95): runs the playables that target it on its game
// object. It binds the clips those playables play to its transform
// hierarchy and its components, owns a graph with the output
// "AnimatorOuput" that its controller's playable feeds, and is evaluated by
// the director in the phases its update mode selects: a prepare stage that
// makes sure it is bound, evaluates the pose, fires the clips' animation
// events and applies the frame's root motion, and a process stage that
// writes the pose to the scene. A change of its clips or its controller clears
// the bindings; the next stage binds again.
#include <cstdint>
#include <memory>
#include <vector>
#include "Runtime/Animation/Animator/AnimatorClipBinding.h"
#include "Runtime/Animation/Animator/AnimatorHuman.h"
#include "Runtime/Animation/Animator/AvatarPlayback.h"
#include "Runtime/Animation/Avatar/Avatar.h"
#include "Runtime/Animation/Binding/ExposedTransforms.h"
#include "Runtime/Animation/Motus/Avatar/Skeleton.h"
#include "Runtime/Animation/Animator/StateMachineBehaviours.h"
#include "Runtime/Animation/Controller/RuntimeAnimatorController.h"
#include "Runtime/Animation/Motus/Math/Xform.h"
#include "Runtime/Animation/Motus/Memory/MotusAllocator.h"
#include "Runtime/Animation/Playables/AnimationOutputTarget.h"
#include "Runtime/Core/Jobs/JobFence.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Objects/Animation/PlayableHandle.h"
#include "Runtime/Objects/GameObject/Behaviour.h"
#include "Runtime/Player/Utilities/UserLinkList.h"

class AnimatorControllerPlayable;
class AnimatorStageJobList;
class PlayableGraph;
struct AnimatorStageJob;

class Animator : public Behaviour, public IAnimationOutputTarget
{
public:
    // The status bits of a parameter write.
    enum ParameterStatus : int32_t
    {
        kParameterWritten = 1,
        kParameterTypeMismatch = 2,
        kParameterMissing = 4,
        kControllerNotInitialized = 8,
        kParameterDrivenByCurve = 16,
        kNoTargetOutput = 64
    };

    enum CullingMode : int32_t
    {
        kCullingAlwaysAnimate = 0,
        kCullingUpdateTransforms = 1,
        kCullingCompletely = 2
    };

    // The state bits of what the animator is doing now.
    enum StateFlags : uint32_t
    {
        kApplyingRootMotion = 0x2,
        kRunningIK = 0x4,
        kSendingEvents = 0x8,
        kWritingValues = 0x10
    };

    Animator(MemoryLabel label, ObjectCreationMode mode);
    ~Animator() override;

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();

    // Culling and update modes 0, root motion off, a transform hierarchy.
    void Reset() override;
    // Binds without writing defaults back.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    // Clears the bindings, destroys the graph and makes every output that
    // still targets the animator forget it.
    void CleanupBeforeDestroy() override;
    void Deactivate(DeactivateMode mode) override;
    void RegisterWithManager() override;
    void UnregisterFromManager() override;

    // Version 3 after the Behaviour fields: m_Avatar, m_Controller,
    // m_CullingMode, m_UpdateMode, m_ApplyRootMotion,
    // m_LinearVelocityBlending, m_HasTransformHierarchy,
    // m_AllowConstantClipSamplingOptimization. Version 2 and older also
    // stored m_AnimatePhysics, read as update mode 1 when true.
    DECLARE_OBJECT_SERIALIZE()

    // The output side.
    int32_t GetUpdateMode() const override { return m_UpdateMode; }
    void AddTargetOutput(AnimationPlayableOutput& output) override;
    void RemoveTargetOutput(AnimationPlayableOutput& output) override;
    void OnOutputTopologyChanged(AnimationPlayableOutput& output, AnimationPlayable* root) override;
    // 0 the prepare stage, 1 the process stage, over the animator's own
    // outputs.
    void RunUpdatePass(int32_t pass) override;
    AnimationOutputStage GetUpdateStage(int32_t pass) const override;
    // The director's stages over every output of a phase that targets an
    // animator: the per-animator work runs as jobs, the messages, events
    // and root motion on the main thread once the jobs are done.
    static void FirstUpdatePass(const dynamic_array<AnimationPlayableOutput*>& outputs);
    static void SecondUpdatePass(const dynamic_array<AnimationPlayableOutput*>& outputs);

    // With reset the bound properties take their defaults first.
    void Rebind(bool reset);
    // Binds the avatar, the graph and the clips of the target outputs, then
    // binds every playable under them again; false when the game object is
    // inactive or nothing could bind.
    bool Initialize();
    bool IsInitialized() const { return m_AvatarBound && m_ClipBinding.IsBound(); }
    // Binds when unbound, and hands the speed to the controller's playable.
    bool EnsureInitialized();
    // The playback speed of the controller's playable (1 at first).
    float GetSpeed() const { return m_Speed; }
    // While recording, a negative speed replays the recorded frames
    // backwards and a speed of 0 or more records again from the live state.
    void SetSpeed(float speed);
    // Some controller playable under the outputs has state machine
    // behaviours; each such playable has a sender of this animator.
    bool HasBehaviours() const { return m_HasBehaviours; }
    const std::vector<std::unique_ptr<AnimatorBehaviourSender> >& GetBehaviourSenders() const { return m_BehaviourSenders; }
    void ClearBindings();
    // The controller playable leaves the own output and the graph.
    void DropControllerPlayable();
    // The graph's update phase: 0 when animating physics, else 3.
    void ApplyUpdateMode();

    // Always in culling mode 0; otherwise while a watched renderer is.
    bool IsVisible() const { return m_CullingMode == kCullingAlwaysAnimate || m_Visible; }
    // Watches every renderer of the hierarchy not watched yet (none in
    // culling mode 0).
    void WatchRenderers();
    void UnwatchRenderers();
    // Set when bound or seen again: the next stages evaluate even where the
    // culling would skip them; cleared by an evaluation with time.
    bool NeedsFirstEvaluation() const { return m_FirstEval; }

    // The frame's root motion in world space, derived from the evaluated
    // pose in the prepare stage; zero while the pose carries none.
    struct RootMotionValues
    {
        Vector3f deltaPosition;
        Quaternionf deltaRotation;
        Vector3f velocity;
        Vector3f angularVelocity;
        float gravityWeight = 0.0f;
    };
    const RootMotionValues& GetRootMotion() const { return m_RootMotion; }
    // The root's position and rotation with the frame's root motion applied.
    Vector3f GetTargetPosition() const;
    Quaternionf GetTargetRotation() const;

    // A match of the root to a target while the current state of layer 0
    // (stateID: its name, path or full path id) runs from normalized time
    // start to end: each frame's root motion is corrected so the root
    // reaches position (each axis at its positionWeight) and rotation (at
    // rotationWeight) by end. The match ends once reached, when layer 0 is
    // in transition or in another state (that frame takes the whole
    // correction), and start goes back to -1.
    struct MatchTarget
    {
        Vector3f position;
        Quaternionf rotation;
        Vector3f positionWeight = Vector3f(1.0f, 1.0f, 1.0f);
        float rotationWeight = 1.0f;
        float start = -1.0f;
        float end = 1.0f;
        int32_t stateID = -1;
    };
    // A start below 0 or an end before it is refused with an error.
    void StartTargetMatching(const MatchTarget& target);
    const MatchTarget& GetMatchTarget() const { return m_MatchTarget; }

    enum RecorderMode : int32_t
    {
        kRecorderOff = 0,
        kRecorderPlayback = 1,
        kRecorderRecord = 2
    };
    // Every process stage that writes the pose records a frame of the root
    // placement and the controller's state (frameCount: 0 as many as come,
    // more a ring of that many, below 0 no room: each frame only warns);
    // earlier frames go.
    void StartRecording(int32_t frameCount);
    // The frames stay for playback; the live state takes over again.
    void StopRecording();
    // Plays the recorded frames from the first; SetPlaybackTime moves
    // through them.
    void StartPlayback();
    void SetPlaybackTime(float time);
    int32_t GetRecorderMode() const { return m_RecorderMode; }
    // The recorder time of the frame last restored.
    float GetPlaybackTime() const { return m_PlaybackTime; }
    const AvatarPlayback& GetRecorder() const { return m_Recorder; }
    // In playback, or recording at a negative speed.
    bool IsReplaying() const { return m_RecorderMode == kRecorderPlayback || (m_RecorderMode == kRecorderRecord && m_Speed < 0.0f); }

    // During an IK pass of a human avatar: where a goal (0 left foot, 1
    // right foot, 2 left hand, 3 right hand) should be, and how far (0-1)
    // the limb reaches for it. Outside a pass they warn and do nothing.
    void SetIKPosition(int32_t goal, const Vector3f& position);
    void SetIKPositionWeight(int32_t goal, float weight);

    // Whether a playable output targets the animator.
    bool HasBoundPlayables() const { return !m_TargetOutputs.empty(); }
    int32_t SetFloat(uint32_t id, float value);
    int32_t SetBool(uint32_t id, bool value);
    int32_t SetTrigger(uint32_t id);
    int32_t ResetTrigger(uint32_t id);

    int32_t GetCullingMode() const { return m_CullingMode; }
    bool GetApplyRootMotion() const { return m_ApplyRootMotion; }
    bool GetHasTransformHierarchy() const { return m_HasTransformHierarchy; }
    const PPtr<RuntimeAnimatorController>& GetController() const { return m_Controller; }
    const AnimatorClipBinding& GetClipBinding() const { return m_ClipBinding; }
    const PlayableHandle& GetGraph() const { return m_Graph; }
    uint32_t GetStateFlags() const { return m_StateFlags; }
    // Null while unbound.
    const motus::AvatarConstant* GetAvatarConstant() const { return m_AvatarConstant; }
    // Waited for before any binding is freed; a skinned mesh may replace it
    // with a fence of its own that depends on it.
    JobFence& GetJobFence() { return m_JobFence; }
    // Without a transform hierarchy: the global skeleton pose written to the
    // exposed transforms since the last prepare stage; else null.
    const motus::SkeletonPose* GetWrittenSkeletonPose() const { return m_SkeletonPoseOutputReady ? m_ExposedGlobalPose : nullptr; }
    const motus::xform& GetAvatarX() const { return m_AvatarX; }

    static void InitializeClass();

    // Stored fields, for the data builder and tests.
    PPtr<Avatar> m_Avatar;
    PPtr<RuntimeAnimatorController> m_Controller;
    int32_t m_CullingMode = 0;
    int32_t m_UpdateMode = 0;
    bool m_ApplyRootMotion = false;
    bool m_LinearVelocityBlending = false;
    bool m_HasTransformHierarchy = true;
    bool m_AllowConstantClipSamplingOptimization = true;

private:
    struct WatchedRenderer
    {
        int32_t instanceID;
        bool visible;
    };

    static void OnWatchedRendererEvent(void* userData, Object* renderer, int32_t eventType);
    void UpdateVisibility();
    // Seen again in the running world with a controller's playable: one
    // prepare stage (when culled completely, or when owed was set) and one
    // process stage at once.
    void CatchUpOnceSeen(bool owed);
    // 64 untargeted; else the OR of write over every controller playable
    // under the target outputs, in output order (0 when there are none).
    template<class Write>
    int32_t WriteParameter(Write write) const;
    bool BindAvatar();
    void EnsureControllerPlayable();
    void EnsureGraph();
    bool BindClips();
    // Every playable under the target outputs binds again (dirty or unbound
    // ones only unless forced).
    void RebindPlayables(bool force);
    // The binding half, which touches only the animator's own playables
    // (the prepare jobs run it); the senders need the main thread.
    void BindPlayableTrees(bool force);
    // One sender per controller playable under the outputs, kept for those
    // already served; the playables of dropped senders forget them.
    void AttachBehaviourSenders();
    void DropBehaviourSenders();
    void ClearControllerSide();
    void WriteDefaultValues();
    // The stages' job lists: each output with a source whose animator
    // takes part (enabled, bound, and not culled: for the process stage,
    // seen with a pose evaluated).
    static void BuildStageJobs(const dynamic_array<AnimationPlayableOutput*>& outputs, bool process, AnimatorStageJobList& list);
    bool TakesPartInStage(bool process);
    // The prepare stage per animator: the frame's delta time, a replay step
    // and a rebind before the job; the job evaluates the pairs into the
    // pose buffer, derives the root motion and collects the passed events;
    // then the events and state messages, then the root motion.
    void BeginPrepareJob(float deltaTime, float unscaledDeltaTime);
    static void PrepareJob(void* list, uint32_t index);
    void EvaluatePrepareJob(const AnimatorStageJob& job);
    void SendPrepareMessages(const AnimatorStageJob& job);
    void FinishPrepare();
    // The root motion values derived from the pose's root motion frame
    // against the root transform.
    void DeriveRootMotion();
    // The process stage per animator: the human pose onto the skeleton and
    // its solve (jobs), the IK passes (main thread), the transform writes
    // (one job per hierarchy), then the property writes, the change
    // notifications and the recorder (main thread).
    bool HasHumanPose() const;
    static void PoseHumanJob(void* list, uint32_t index);
    static void SolveHumanJob(void* list, uint32_t index);
    static void WriteGroupJob(void* write, uint32_t group);
    void PoseHuman();
    void SolveHuman();
    void WriteTransforms();
    void FinishProcess();
    // After the frame's messages: "OnAnimatorMove" to the scripts, the
    // behaviours' "OnStateMove"; when neither handles the move and root
    // motion is applied, "OnAnimatorMoveBuiltin", else the root transform
    // takes the target itself.
    void ApplyRootMotion();
    void ApplyBuiltinRootMotion();
    // The curves that drive the root transform itself write it (the
    // process stage leaves it to the root motion step), the change sent.
    void WriteRootCurves(Transform& root);
    // Moves the frame's target toward the match target, remaining the
    // motion the clips still make up to the match's end; whether it did.
    bool ApplyTargetMatch(float deltaTime, const motus::xform& remaining);
    // The recorded frame at time becomes the root placement and the
    // controller playable's state.
    void RestoreRecordedFrame(float time);
    // The prepare stage's side of a replay: at a negative recording speed
    // the frame deltaTime further back is restored; the controller playable
    // steps through the restored state. The delta the evaluation takes.
    float StepReplay(float deltaTime);
    // The process stage's: a frame at the live speed.
    void RecordFrame(float deltaTime);
    // A replayed frame's root motion: the root takes the recorded placement
    // when root motion is applied, then its curves' values; no message goes
    // out.
    void ApplyReplayedRoot();
    void LeavePlayback();
    // The job's (weight, source) pairs into the pose buffer.
    void EvaluatePairs(const AnimatorStageJob& job, const PlayableEvaluationSettings& settings, const PlayableEvaluationInput& input,
        PlayableEvaluationOutput& output);
    // The largest layer count of the controller playables: how many IK
    // passes there may be.
    int32_t IKPassCount() const;
    // IK pass pass when a controller's layer asks for it; the skeleton is
    // then solved and written again, else not.
    void StepIKPass(int32_t pass);
    // Without a transform hierarchy: the values onto the avatar's skeleton
    // pose (the root at m_AvatarX), then each exposed transform takes its
    // node's placement relative to the root, its scale where a scale curve
    // drives its chain. With solvedHuman a human's bones keep the placement
    // its solved skeleton gave them (its root among them); without, the
    // avatar's default pose stands under the values.
    void WriteExposedTransforms(const motus::ValueArray& values, bool solvedHuman = true);
    // "OnAnimatorIK" with the layer to the scripts, then the behaviours'
    // IK messages, with the IK bit held.
    void RunIKPass(int32_t layer);
    // The goal a setter names, while an IK pass runs on a human; else null
    // with a message naming the operation.
    motus::HumanGoal* GoalForIK(int32_t goal, const char* operation);

    motus::memory::MotusAllocator m_AvatarAllocator;
    motus::memory::MotusAllocator m_BindingAllocator;
    // The avatar asset's constant, or the empty one the animator owns.
    const motus::AvatarConstant* m_AvatarConstant = nullptr;
    motus::AvatarConstant* m_OwnAvatarConstant = nullptr;
    UserLinkList m_AvatarLinks;
    bool m_AvatarBound = false;
    // A human avatar's steps and bones; empty for a generic one.
    AnimatorHumanRecords m_Human;
    // Without a transform hierarchy: the children standing for avatar
    // nodes, and the skeleton pose (local, then global) written to them.
    ExposedTransforms* m_Exposed = nullptr;
    motus::SkeletonPose* m_ExposedLocalPose = nullptr;
    motus::SkeletonPose* m_ExposedGlobalPose = nullptr;
    bool m_SkeletonPoseOutputReady = false;
    AnimatorClipBinding m_ClipBinding;
    PlayableEvaluationState m_EvaluationState;
    // The pose buffer holds this binding's evaluation of a frame; whether
    // one of its playables asked for foot IK.
    bool m_PoseEvaluated = false;
    bool m_FootIK = false;
    // The process stage's grouped write still owes the pose.
    bool m_TransformsNeedWriting = false;
    // The root transform's position, rotation and scale, then the target the
    // frame's root motion moves it to.
    motus::xform m_AvatarX;
    RootMotionValues m_RootMotion;
    MatchTarget m_MatchTarget;
    dynamic_array<AnimationPlayableOutput*> m_TargetOutputs{ kMemDynamicArray };
    UserLinkList m_ClipLinks;
    UserLinkList m_ControllerLinks;
    uint32_t m_StateFlags = 0;
    bool m_Visible = false;
    bool m_FirstEval = false;
    dynamic_array<WatchedRenderer> m_WatchedRenderers{ kMemDynamicArray };
    JobFence m_JobFence;
    PlayableHandle m_Graph;
    AnimationPlayableOutput* m_Output = nullptr;
    // The playable made for m_Controller, the source of m_Output.
    AnimatorControllerPlayable* m_ControllerPlayable = nullptr;
    float m_Speed = 1.0f;
    AvatarPlayback m_Recorder;
    int32_t m_RecorderMode = kRecorderOff;
    // The delta a replayed frame evaluates with, then 0.
    float m_RecorderDeltaTime = 0.0f;
    float m_PlaybackTime = 0.0f;
    bool m_HasBehaviours = false;
    std::vector<std::unique_ptr<AnimatorBehaviourSender> > m_BehaviourSenders;
};

// A transform's world position, rotation and lossy scale, as m_AvatarX
// holds the root's.
motus::xform RootTransformX(const Transform& root);

void RegisterAnimatorClass();
