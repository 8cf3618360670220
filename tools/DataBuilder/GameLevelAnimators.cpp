/*
 * Describes animation clips and animator controllers as plain data and compiles them into assets.
 * The animator makers list their clips and pass them, with a callback, to CompileAnimatorAssets,
 * which compiles the clips first and then asks the callback for a controller over them. States
 * refer to clips by position in that list: ActorController follows the PoseClip order, while
 * TriggeredController takes clip 0 for rest and clip i + 1 for trigger i. Reordering a list
 * therefore changes which pose a state plays. Results gather in the caller's GameActorAnimator,
 * and failure travels back as false.
 */
#include "tools/DataBuilder/GameLevelAnimators.h"

#include <string>
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/Controller/AnimatorController.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Mono/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Rendering/Sprites/Sprite.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"
#include "Scripts/Game/Actors/AnimatorParameterIds.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Game/Actors/Props/EffectComponents.h"
#include "Scripts/Game/GameTexts.h"
#include "tools/DataBuilder/AnimatorControllerAuthoring.h"
#include "tools/DataBuilder/ClipAuthoring.h"
#include "tools/DataBuilder/DataBuilderParts.h"
#include "tools/DataBuilder/GameLevelPrefabs.h"
#include "tools/DataBuilder/GameLevelScene.h"

// The order has to agree with the kGameActorFrame index constants, because MakeGameActorAnimator
// picks the idle, walk and shot frames by them. The colours below are paired with the names by the
// same index.
const char* const kGamePlayerFrameNames[kGameActorFrameCount] = { "PlayerIdleFrame", "PlayerWalkFrameA", "PlayerWalkFrameB", "PlayerShotFrame" };
// The idle frame keeps the player's sprite colour.
const uint8_t kGamePlayerFrameColors[kGameActorFrameCount][4] = { { 40, 200, 240, 255 }, { 60, 240, 120, 255 }, { 20, 120, 250, 255 },
    { 255, 220, 60, 255 } };
const char* const kGameEnemyFrameNames[kGameActorFrameCount] = { "EnemyIdleFrame", "EnemyWalkFrameA", "EnemyWalkFrameB", "EnemyShotFrame" };
const uint8_t kGameEnemyFrameColors[kGameActorFrameCount][4] = { { 214, 56, 40, 255 }, { 180, 40, 120, 255 }, { 240, 100, 40, 255 },
    { 255, 180, 200, 255 } };

namespace
{
const char kMovingParameter[] = "Moving";
const char kShootParameter[] = "Shoot";
const char kThrowParameter[] = "Throw";

// The values are indices into the controller's clip list, so they must follow the order in which
// MakeGameActorAnimator lists its descriptions.
enum PoseClip : uint32_t
{
    kIdleClip,
    kWalkClip,
    kShotClip,
    // The enemies' slower idle, the far end of their idle blend.
    kSecondIdleClip,
    kPoseClipCount
};
// Enemies use all four clips and the player the first three, so the slower idle has to stay last:
// the player's list simply ends before it.
static_assert(kPoseClipCount == kGameEnemyPoseClipCount && kShotClip + 1 == kGamePlayerPoseClipCount);

AuthoredClip ClipOf(const char* name, bool loop)
{
    AuthoredClip clip;
    clip.name = name;
    // 2 marks a looping clip and 0 one that does not loop.
    clip.wrapMode = loop ? 2 : 0;
    return clip;
}

AuthoredClip OneCurveClip(const char* name, AuthoredCurve curve, bool loop)
{
    AuthoredClip clip = ClipOf(name, loop);
    clip.curves = { std::move(curve) };
    return clip;
}
}

// A clip that shows the frames at their times on the body's renderer.
AuthoredClip FrameClip(const char* name, const char* bodyPath, std::vector<std::pair<float, Sprite*> > frames, bool loop)
{
    AuthoredCurve curve;
    curve.kind = AuthoredCurve::kSprite;
    curve.path = bodyPath;
    curve.attribute = "m_Sprite";
    curve.classID = &TypeRecords::SpriteRenderer;
    for (const auto& frame : frames)
        curve.sprites.emplace_back(frame.first, PPtr<Object>(frame.second->GetInstanceID()));
    return OneCurveClip(name, curve, loop);
}

namespace
{
// An empty condition list makes a transition that needs something else to release it, such as the
// exit time that ActorController sets on the way back from the shot.
AuthoredTransition TransitionTo(const char* state, std::vector<AuthoredCondition> conditions)
{
    AuthoredTransition transition;
    transition.name = state;
    transition.destination.state = state;
    transition.conditions = std::move(conditions);
    return transition;
}

// The mode says which way the parameter is tested: with "Moving", mode 1 takes Idle to Walk and
// mode 2 takes Walk back to Idle. Triggers are tested with mode 1.
AuthoredCondition When(uint32_t mode, const char* parameter)
{
    AuthoredCondition condition;
    condition.mode = mode;
    condition.parameter = parameter;
    return condition;
}

AuthoredParameter Parameter(const char* name, uint32_t type)
{
    AuthoredParameter parameter;
    parameter.name = name;
    parameter.type = type;
    return parameter;
}

// Idle is a blend of both idle clips over "RandomSpeed", which also
// scales it, with the behaviour that sets it on entering.
void MakeRandomIdle(AuthoredState& idle)
{
    AuthoredMotion blend;
    blend.kind = AuthoredMotion::kBlendTree;
    blend.blendType = motus::kBlendSimple1D;
    blend.parameter = GameTexts::kRandomFloatParameter;
    blend.leaves.resize(2);
    blend.leaves[0].clip = kIdleClip;
    blend.leaves[0].threshold = kGameEnemyIdleSpeedMin;
    blend.leaves[1].clip = kSecondIdleClip;
    blend.leaves[1].threshold = kGameEnemyIdleSpeedMax;
    // Assigning rather than appending leaves the blend as the state's sole motion.
    idle.motions = { blend };
    idle.speedParameter = GameTexts::kRandomFloatParameter;
    // This is an index into the controller's behaviours, where ActorController puts the random
    // idle as the sole entry.
    idle.behaviours = { 0 };
}

// Builds the Idle, Walk and Shot machine that player and enemies share. A null randomIdle gives
// the plain idle clip; otherwise the clip list must also hold the slower idle at kSecondIdleClip,
// because the blend refers to it.
AuthoredController ActorController(const char* name, const std::vector<AnimationClip*>& clips, MonoBehaviour* randomIdle)
{
    AuthoredController controller;
    controller.name = name;
    controller.parameters = { Parameter(kMovingParameter, motus::kBoolType), Parameter(kShootParameter, motus::kTriggerType),
        Parameter(kThrowParameter, motus::kTriggerType) };
    for (AnimationClip* clip : clips)
        controller.clips.push_back(PPtr<AnimationClip>(clip->GetInstanceID()));
    AuthoredLayer base;
    base.name = "Base";
    base.defaultWeight = 1.0f;
    controller.layers = { base };
    AuthoredState idle = AuthoredClipState(GameTexts::kIdleClipName, kIdleClip, true);
    idle.transitions = { TransitionTo("Walk", { When(1, kMovingParameter) }) };
    if (randomIdle != nullptr)
    {
        AuthoredParameter speed = Parameter(GameTexts::kRandomFloatParameter, motus::kFloatType);
        // The parameter also scales the idle's speed, so its default of 1 plays the state unscaled
        // until the behaviour writes a value.
        speed.floatValue = 1.0f;
        controller.parameters.push_back(speed);
        controller.behaviours = { PPtr<MonoBehaviour>(randomIdle->GetInstanceID()) };
        // This has to happen before idle is copied into machine.states below, or the machine would
        // keep the plain idle.
        MakeRandomIdle(idle);
    }
    AuthoredState walk = AuthoredClipState("Walk", kWalkClip, true);
    walk.transitions = { TransitionTo(GameTexts::kIdleClipName, { When(2, kMovingParameter) }) };
    // The shot pose plays once, then the actor stands again.
    AuthoredState shot = AuthoredClipState("Shot", kShotClip, false);
    AuthoredTransition back = TransitionTo(GameTexts::kIdleClipName, {});
    // With no conditions, the exit time alone releases the shot, at 1.0, the end of its clip. An
    // actor that is still moving then passes through Idle, where the set "Moving" parameter leads
    // on to Walk.
    back.hasExitTime = true;
    back.exitTime = 1.0f;
    shot.transitions = { back };
    AuthoredStateMachine machine;
    machine.name = "Base";
    machine.states = { idle, walk, shot };
    machine.defaultState = GameTexts::kIdleClipName;
    // Shooting and throwing share one pose. Transitions from any state let either trigger
    // interrupt Idle or Walk without a separate transition on each.
    machine.anyStateTransitions = { TransitionTo("Shot", { When(1, kShootParameter) }), TransitionTo("Shot", { When(1, kThrowParameter) }) };
    controller.stateMachines = { machine };
    return controller;
}

// A uniform scale.
AuthoredKey ScaleKey(float time, float scale)
{
    return AuthoredVectorKey(time, scale, scale, scale);
}


// Rests in the first clip's state; each trigger takes it to the state of
// the next clip, which plays once and holds its end.
AuthoredController TriggeredController(const char* name, const std::vector<AnimationClip*>& clips, const char* rest,
    const std::vector<std::pair<const char*, const char*> >& triggers)
{
    AuthoredController controller;
    controller.name = name;
    for (AnimationClip* clip : clips)
        controller.clips.push_back(PPtr<AnimationClip>(clip->GetInstanceID()));
    AuthoredLayer base;
    base.name = "Base";
    base.defaultWeight = 1.0f;
    controller.layers = { base };
    AuthoredStateMachine machine;
    machine.name = "Base";
    // PoseClip serves here only as the index type; its value names have no bearing on these clips.
    // The enum's fixed underlying type keeps the casts of other indices valid.
    machine.states = { AuthoredClipState(rest, PoseClip(0), true) };
    for (size_t i = 0; i < triggers.size(); ++i)
    {
        controller.parameters.push_back(Parameter(triggers[i].first, motus::kTriggerType));
        // Transitions are added to state 0 only, so once a trigger has fired the machine stays in
        // the state it reached, and a later trigger does not move it.
        machine.states[0].transitions.push_back(TransitionTo(triggers[i].second, { When(1, triggers[i].first) }));
        machine.states.push_back(AuthoredClipState(triggers[i].second, PoseClip(i + 1), false));
    }
    machine.defaultState = rest;
    controller.stateMachines = { machine };
    return controller;
}

// The clips compiled, then the controller over them; every asset joins
// made in that order, the behaviour (when any) after the clips.
bool CompileAnimatorAssets(SampleObjects& objects, const std::vector<AuthoredClip>& descriptions, const std::string& name, MonoBehaviour* behaviour,
    GameActorAnimator& made, const std::function<AuthoredController(const char*, const std::vector<AnimationClip*>&)>& describe)
{
    std::vector<AnimationClip*> clips;
    for (const AuthoredClip& description : descriptions)
    {
        AnimationClip* clip = objects.Make<AnimationClip>(TypeRecords::AnimationClip);
        if (clip == nullptr || !CompileClip(description, *clip))
            return false;
        clips.push_back(clip);
        made.assets.push_back(clip);
    }
    // The behaviour was created by the caller; here it only joins the asset list so that it is
    // stored along with the controller that points to it.
    if (behaviour != nullptr)
        made.assets.push_back(behaviour);
    made.controller = objects.Make<AnimatorController>(TypeRecords::AnimatorController);
    if (made.controller == nullptr || !CompileController(describe(name.c_str(), clips), made.controller->GetFields()))
    {
        ErrorString(("Sample data: the animator controller " + name + " could not be made.").c_str());
        return false;
    }
    made.controller->SetName(name.c_str());
    made.assets.push_back(made.controller);
    return true;
}

// The enemies' idle behaviour as an asset of its own.
MonoBehaviour* MakeRandomIdleBehaviour(SampleObjects& objects)
{
    ScriptFrameScope frame;
    Ref<TarvoGame::RandomAnimatorFloat> behaviour = TarvoEngine::ScriptableObject::CreateInstance<TarvoGame::RandomAnimatorFloat>();
    if (behaviour == nullptr)
        return nullptr;
    behaviour->set_name(String::NewFromUTF8("EnemyRandomIdle"));
    behaviour->minValue = kGameEnemyIdleSpeedMin;
    behaviour->maxValue = kGameEnemyIdleSpeedMax;
    return static_cast<MonoBehaviour*>(objects.Keep(Bindings::NativeOrNull<Object>(behaviour.GetObject())));
}
}

// Stops at the first sprite that cannot be made. That slot is then null and later slots are left
// as they were, so the frames may be used only after a true result.
bool MakeGameActorFrames(const std::function<Sprite*(const char* name, const uint8_t (&colour)[4])>& makeSprite,
    const char* const (&names)[kGameActorFrameCount], const uint8_t (&colours)[kGameActorFrameCount][4], Sprite* (&frames)[kGameActorFrameCount])
{
    for (int32_t frame = 0; frame < kGameActorFrameCount; ++frame)
        if ((frames[frame] = makeSprite(names[frame], colours[frame])) == nullptr)
            return false;
    return true;
}

// Needs four non-null frames, as a successful MakeGameActorFrames leaves them. randomIdle adds the
// slower idle clip and the behaviour together, since ActorController's blend needs both.
bool MakeGameActorAnimator(SampleObjects& objects, const char* actor, Sprite* const (&frames)[kGameActorFrameCount], bool randomIdle,
    GameActorAnimator& made)
{
    const char* body = GameActorBodyName(actor);
    const std::string prefix = actor;
    const float walk = kGameActorWalkFrameSeconds;
    Sprite* idleFrame = frames[kGameActorFrameIdle];
    // The list follows PoseClip: idle, walk, shot, then the optional slower idle. The walk shows
    // frame A from 0 and B from one frame time on, and its closing A key at twice that time gives
    // B its full share before the loop. With a frame time of 0.2 the clip would last 0.4 seconds.
    std::vector<AuthoredClip> descriptions = {
        FrameClip((prefix + "IdlePose").c_str(), body, { { 0.0f, idleFrame }, { 0.5f, idleFrame } }, true),
        FrameClip((prefix + "WalkPose").c_str(), body,
            { { 0.0f, frames[kGameActorFrameWalkA] }, { walk, frames[kGameActorFrameWalkB] }, { 2 * walk, frames[kGameActorFrameWalkA] } }, true),
        FrameClip((prefix + "ShotPose").c_str(), body, { { 0.0f, frames[kGameActorFrameShot] }, { kGameActorShotSeconds, frames[kGameActorFrameShot] } }, false),
    };
    // The same still frame is held for 1.0 second instead of 0.5, so this clip is half as fast as
    // the normal idle.
    if (randomIdle)
        descriptions.push_back(FrameClip((prefix + "SlowIdlePose").c_str(), body, { { 0.0f, idleFrame }, { 1.0f, idleFrame } }, true));
    // A null behaviour is the expected value for an actor without a random idle, so only the
    // combination tested next counts as a failure.
    MonoBehaviour* behaviour = randomIdle ? MakeRandomIdleBehaviour(objects) : nullptr;
    if (randomIdle && behaviour == nullptr)
        return false;
    return CompileAnimatorAssets(objects, descriptions, prefix + "Animator", behaviour, made,
        [behaviour](const char* name, const std::vector<AnimationClip*>& clips) { return ActorController(name, clips, behaviour); });
}

namespace
{
// An animator that waits at scale 1 until the trigger, then swells the
// object at path to scale over seconds and holds.
bool MakeSwellAnimator(SampleObjects& objects, const std::string& prefix, const char* path, const char* trigger, float scale, float seconds,
    GameActorAnimator& made)
{
    // The waiting pose runs from 1 to 1, a flat curve that still has the full length and writes
    // the scale, while the completed pose runs from 1 to the target. Both start at 1, so the
    // trigger causes no jump.
    const auto swell = [path, seconds](const std::string& name, float to, bool loop) {
        return OneCurveClip(name.c_str(), AuthoredKeyedCurve(AuthoredCurve::kScale, { ScaleKey(0.0f, 1.0f), ScaleKey(seconds, to) }, path), loop);
    };
    const std::vector<AuthoredClip> descriptions = { swell(prefix + "WaitingPose", 1.0f, true), swell(prefix + "CompletedPose", scale, false) };
    return CompileAnimatorAssets(objects, descriptions, prefix + "Animator", nullptr, made, [trigger](const char* name, const std::vector<AnimationClip*>& clips) {
        return TriggeredController(name, clips, "Waiting", { { trigger, "Completed" } });
    });
}
}

// Only the first description is played, because no triggers are passed and so no further states
// are made. Whether it really loops depends on the description's own loop flag.
bool MakeLoopingAnimator(SampleObjects& objects, const std::vector<AuthoredClip>& descriptions, const std::string& name, const char* state,
    GameActorAnimator& made)
{
    return CompileAnimatorAssets(objects, descriptions, name, nullptr, made,
        [state](const char* controller, const std::vector<AnimationClip*>& clips) { return TriggeredController(controller, clips, state, {}); });
}

bool MakeGameGoalAnimator(SampleObjects& objects, GameActorAnimator& made)
{
    return MakeSwellAnimator(objects, "Goal", kGameGoalPivotName, GameTexts::kGoalCompleteTrigger, kGameGoalCompleteScale, kGameGoalCompleteSeconds, made);
}

bool MakeGameBannerAnimator(SampleObjects& objects, GameActorAnimator& made)
{
    return MakeSwellAnimator(objects, "Banner", "", GameTexts::kLevelCompleteTriggerName, kGameBannerCompleteScale, kGameBannerCompleteSeconds, made);
}

// Playing holds the hearts at scale 1, Lost lowers them by kGameHudLostDrop, and Won scales the
// items object instead. The list order has to match the triggers below: Lost is clip 1 and Won is
// clip 2.
bool MakeGameHudAnimator(SampleObjects& objects, GameActorAnimator& made)
{
    const char* hearts = kGameHeartsName;
    const float t = kGameHudAnimationSeconds;
    const std::vector<AuthoredClip> descriptions = {
        OneCurveClip("HudPlayingPose", AuthoredKeyedCurve(AuthoredCurve::kScale, { ScaleKey(0.0f, 1.0f), ScaleKey(t, 1.0f) }, hearts), true),
        OneCurveClip("HudLostPose",
            AuthoredKeyedCurve(AuthoredCurve::kPosition, { AuthoredVectorKey(0.0f, 0, 0, 0), AuthoredVectorKey(t, 0.0f, -kGameHudLostDrop, 0.0f) }, hearts), false),
        OneCurveClip("HudWonPose", AuthoredKeyedCurve(AuthoredCurve::kScale, { ScaleKey(0.0f, 1.0f), ScaleKey(t, kGameHudWonScale) }, kGameItemsName), false),
    };
    return CompileAnimatorAssets(objects, descriptions, "HudAnimator", nullptr, made, [](const char* name, const std::vector<AnimationClip*>& clips) {
        // The game over trigger's name comes from the shared parameter table, so the controller
        // and code that uses that table's entry agree on the spelling.
        return TriggeredController(name, clips, "Playing",
            { { GameTexts::kAnimatorParameterNames[TarvoGame::AnimatorParameterIds::kGameOver], "Lost" }, { GameTexts::kWinTriggerName, "Won" } });
    });
}

// Returns a callback that sets up an animator component. It must be given an Animator, because the
// cast is unchecked.
std::function<bool(Object& component)> GameAnimatorSetUp(const AnimatorController* controller, int32_t cullingMode)
{
    // Capturing the ID rather than the pointer means the callback does not touch the controller
    // object when it runs later. A null controller becomes ID 0; the callback then still writes
    // both fields but reports false.
    const int32_t controllerID = controller != nullptr ? controller->GetInstanceID() : 0;
    return [controllerID, cullingMode](Object& component) {
        Animator& animator = static_cast<Animator&>(component);
        animator.m_Controller = PPtr<RuntimeAnimatorController>(controllerID);
        animator.m_CullingMode = cullingMode;
        return controllerID != 0;
    };
}
