/*
 * Describes a demo scene for character controllers, a swaying platform, a text bar and touch
 * controls as a ScriptedLevel. The work has two stages: the scene function first makes the visuals
 * and the walker's clips and lists objects, components and behaviours by name, then leaves a fill
 * callback that looks the same names up in the built contents and sets script fields, tags and
 * transforms. The name constants are therefore the link between both stages. The callback shares
 * ownership of the clips and visuals, and reports false if making them or any lookup failed.
 */
#include "tools/DataBuilder/ControlsDemoScene.h"

#include <memory>
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Animation/Clips/AnimationClip.h"
#include "Runtime/Animation/Legacy/Animation.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Physics/Rigidbody/Rigidbody.h"
#include "Scripts/Engine/Animation/AnimationClip.h"
#include "Scripts/Engine/Camera/Camera.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Actors/Props/Movers.h"
#include "Scripts/Game/Controls/Character/TextSelectionBar.h"
#include "Scripts/Game/Controls/Character/ThirdPersonWalker.h"
#include "Scripts/Game/Controls/ScreenTrackArea.h"
#include "Scripts/Game/Controls/TouchControlHub.h"
#include "Scripts/Game/FrontEnd/Utilities/UtilityComponents.h"
#include "Scripts/Game/GameTexts.h"
#include "tools/DataBuilder/ClipAuthoring.h"
#include "tools/DataBuilder/DataBuilderParts.h"
#include "tools/DataBuilder/DemoSceneParts.h"
#include "tools/DataBuilder/GameLevelClips.h"
#include "tools/DataBuilder/GameLevelContents.h"
#include "tools/DataBuilder/GameLevelTouchRig.h"
#include "tools/DataBuilder/GameLevelVisuals.h"

// FillDemo copies exactly four of these into the bar, so the two counts change together.
const char* const kDemoSelectionTexts[4] = { "Motor", "Walker", "Platform", "Slope" };
// The order is shared: WalkerClipDescriptions lists its curves and FillWalker its fields in this
// same order, and entry 0 also names the clip whose speed is varied. Moving one entry alone would
// put a clip under the wrong name.
const char* const kDemoWalkerClipNames[4] = { "idle", "walk", "run", "jump pose" };
// Handed to Rect in this order as x, y, width and height, so the area spans 50 to 100 across and
// 30 to 80 along y.
const float kDemoTrackArea[4] = { 50.0f, 30.0f, 50.0f, 50.0f };

// The scene's own names and steps, in a namespace of their own: the
// builder's sources are compiled in batches.
namespace ControlsDemoParts
{
// Parents, components, behaviours and the fill steps all refer to an object by its name, so each
// name must stay unique within the scene.
const char kCameraName[] = "Main Camera";
const char kTouchCameraName[] = "DemoTouchCamera";
const char kFloorName[] = "DemoFloor";
const char kSlopeName[] = "SteepSlope";
const char kSlopeLookName[] = "SteepSlopeLook";
const char kPlatformLookName[] = "SwayingPlatformLook";
const char kMotorBodyName[] = "MotorCharacterBody";
const char kWalkerBodyName[] = "WalkerBody";

// Each string is paired with a C++ type where BehaviourOf looks the behaviour up; the two must
// name the same class.
const char kMotorClass[] = "TarvoGame.CharacterMotor";
const char kPlatformControllerClass[] = "TarvoGame.PlatformInputController";
const char kWalkerClass[] = "TarvoGame.ThirdPersonWalker";
const char kRandomSpeedClass[] = "TarvoGame.RandomAnimationSpeed";
const char kFollowCameraClass[] = "TarvoGame.ThirdPersonFollowCamera";
const char kSwayClass[] = "TarvoGame.SwayX";
const char kSpinnerClass[] = "TarvoGame.YawSpinner";
const char kBarClass[] = "TarvoGame.TextSelectionBar";
const char kHubClass[] = "TarvoGame.TouchControlHub";
const char kTrackAreaClass[] = "TarvoGame.ScreenTrackArea";
const char kFollowTagClass[] = "TarvoGame.FollowTaggedObject";

const Vector3f kOrigin(0.0f, 0.0f, 0.0f);
const Vector3f kCameraPosition(0.0f, 3.0f, -8.0f);
const Vector3f kFloorPosition(0.0f, -0.5f, 0.0f);
// One unit thick around y = -0.5, so the top surface lies at y = 0, the level the other heights
// are measured from.
const Vector3f kFloorSize(200.0f, 1.0f, 200.0f);
// 60° about z, steeper than the controllers' slope limit of 45°: it meets
// the floor 14 units right of the middle and rises to the right.
const Vector3f kSlopePosition(14.0f, 0.0f, 0.0f);
// Centred at floor height and tilted by 60°, the 10 unit length reaches 5 * sin 60°, about 4.3,
// above the floor and as far below it, so no gap opens at the foot.
const Vector3f kSlopeSize(10.0f, 0.5f, 8.0f);
const TarvoEngine::Vector3 kSlopeAngles(0.0f, 0.0f, 60.0f);
// A kinematic platform a step high, swaying 3 units either way at one
// radian a second.
const Vector3f kPlatformPosition(-10.0f, 0.25f, 8.0f);
// Half a unit high around y = 0.25: the underside is level with the floor and the top is at 0.5.
const Vector3f kPlatformSize(4.0f, 0.5f, 4.0f);
// Around x = -10 this moves the centre between -13 and -7; at one radian a second a full swing
// takes about 6.3 s.
const float kPlatformSway = 3.0f;
const float kPlatformSwaySpeed = 1.0f;
// The looks lie flat on their surfaces.
const TarvoEngine::Vector3 kFlatAngles(90.0f, 0.0f, 0.0f);
const float kLookScale = 2.0f;
// The characters stand on the floor (their controllers are 2 high).
const Vector3f kMotorCharacterPosition(3.0f, 1.05f, 0.0f);
// Half of the height of 2 below 1.05 leaves the feet 0.05 above the floor, so the character does
// not start inside it.
const Vector3f kWalkerPosition(-3.0f, 1.05f, 0.0f);
const Vector3f kSpinnerPosition(0.0f, 3.0f, 8.0f);
const float kTrackScale = 1.0f;

// The walker's body moves, so that the controller's own transform stays
// the controller's.
AuthoredCurve BodyCurve(AuthoredCurve::Kind kind, std::vector<AuthoredKey> keys)
{
    AuthoredCurve curve;
    curve.kind = kind;
    // The path is relative to the object that carries the Animation component. The body is a
    // direct child of the walker, so its bare name is the whole path. AddCharacter gets the same
    // constant, which keeps curve and object matched.
    curve.path = kWalkerBodyName;
    curve.keys = std::move(keys);
    return curve;
}

// The zero slopes ease the motion in and out at every key, and halfway between two keys the value
// is their mean: the run bob is at 0.1 at 0.075 s, between 0 and 0.2. The fourth component is
// unused by the three-valued kinds.
AuthoredKey Key3(float time, float x, float y, float z) { return AuthoredKey{ time, { x, y, z, 0.0f }, {}, {} }; }

// Idle breathes, walk and run bob (run higher and faster), the jump pose
// leans forward.
std::vector<AuthoredClip> WalkerClipDescriptions()
{
    // One entry per clip name. The idle, walk and run curves end on the values they start with, so
    // they loop without a jump; changing just one end key would make the body snap at each repeat.
    const std::vector<AuthoredCurve> curves[4] = {
        { BodyCurve(AuthoredCurve::kScale, { Key3(0.0f, 1, 1, 1), Key3(0.5f, 1.0f, 1.05f, 1.0f), Key3(1.0f, 1, 1, 1) }) },
        { BodyCurve(AuthoredCurve::kPosition, { Key3(0.0f, 0, 0, 0), Key3(0.25f, 0.0f, 0.1f, 0.0f), Key3(0.5f, 0, 0, 0) }) },
        { BodyCurve(AuthoredCurve::kPosition, { Key3(0.0f, 0, 0, 0), Key3(0.15f, 0.0f, 0.2f, 0.0f), Key3(0.3f, 0, 0, 0) }) },
        { BodyCurve(AuthoredCurve::kEuler, { Key3(0.0f, 0, 0, 0), Key3(0.3f, 20.0f, 0.0f, 0.0f) }) },
    };
    std::vector<AuthoredClip> clips;
    for (int32_t i = 0; i < 4; ++i)
    {
        AuthoredClip clip;
        clip.name = kDemoWalkerClipNames[i];
        // All four clips get the loop mode, the jump pose included. Rate and compression keep the
        // description's defaults, 60 samples a second and uncompressed.
        clip.wrapMode = kGameLoopWrapMode;
        clip.curves = curves[i];
        clips.push_back(clip);
    }
    return clips;
}

// The scene's own assets: the walker's clips.
struct DemoAssets
{
    // The clips are made through this member, while the list below holds plain pointers to them,
    // so the whole struct has to stay alive as long as the pointers are used.
    SampleObjects objects;
    std::vector<AnimationClip*> clips;

    // Meant to run once: a second call would append four more clips, and FillWalker accepts
    // exactly four. On a failure the clips made so far stay in the list, and the caller must not
    // use the assets.
    bool Make()
    {
        for (const AuthoredClip& description : WalkerClipDescriptions())
        {
            AnimationClip* clip = objects.Make<AnimationClip>(TypeRecords::AnimationClip);
            if (clip == nullptr)
                return false;
            WriteLegacyClip(description, *clip);
            clips.push_back(clip);
        }
        return true;
    }

    // Ids in clip order. They are gathered at the time of the call, so Make has to have succeeded
    // first.
    std::vector<int32_t> ClipIDs() const
    {
        std::vector<int32_t> ids;
        for (const AnimationClip* clip : clips)
            ids.push_back(clip->GetInstanceID());
        return ids;
    }
};

// A flat look on a surface object, as its child.
void AddLook(ScriptedLevel& level, const GameLevelVisuals& visuals, const char* name, const char* parent, GameSprite sprite)
{
    // The callers add the parent first. Rotation and scale are not part of this entry; FillDemo
    // sets them later, for each look it lists by name, so a new look needs adding there too.
    level.objects.push_back({ name, parent, true, kOrigin });
    level.components.push_back({ name, &TypeRecords::SpriteRenderer, visuals.SpriteRendererSetUp(sprite) });
}

// A character of the controllers' size with its body's look as a child.
void AddCharacter(ScriptedLevel& level, const GameLevelVisuals& visuals, const char* name, const char* body, Vector3f position, GameSprite sprite)
{
    // The sprite sits on the child, not on the object with the controller, so clips can bob, scale
    // or lean the body without disturbing the collision shape. The controller has no set-up
    // function.
    level.objects.push_back({ name, nullptr, true, position });
    level.components.push_back({ name, &TypeRecords::CharacterController, nullptr });
    level.objects.push_back({ body, name, true, kOrigin });
    level.components.push_back({ body, &TypeRecords::SpriteRenderer, visuals.SpriteRendererSetUp(sprite) });
}

// Lists the whole scene, with each object ahead of the components and behaviours that name it and
// each parent ahead of its children. Only structure is settled here; fields that belong to scripts
// wait for the fill step.
void AddDemoObjects(ScriptedLevel& level, const GameLevelVisuals& visuals, const DemoAssets& assets)
{
    level.objects.push_back({ kCameraName, nullptr, true, kCameraPosition });
    level.components.push_back(DemoCamera(kCameraName));
    level.objects.push_back({ kFloorName, nullptr, true, kFloorPosition });
    level.components.push_back(DemoSolidBox(kFloorName, kFloorSize));
    level.objects.push_back({ kSlopeName, nullptr, true, kSlopePosition });
    level.components.push_back(DemoSolidBox(kSlopeName, kSlopeSize));
    AddLook(level, visuals, kSlopeLookName, kSlopeName, kGameSpriteFireButton);
    level.objects.push_back({ kDemoPlatformName, nullptr, true, kPlatformPosition });
    level.components.push_back(DemoSolidBox(kDemoPlatformName, kPlatformSize));
    // Kinematic, so gravity and collisions do not push the platform and the sway script alone
    // decides where it is. The returned true reports the set-up as successful.
    level.components.push_back({ kDemoPlatformName, &TypeRecords::Rigidbody, [](Object& body) {
                                    static_cast<Rigidbody&>(body).SetIsKinematic(true);
                                    return true;
                                } });
    level.behaviours.push_back({ kDemoPlatformName, kSwayClass, true });
    AddLook(level, visuals, kPlatformLookName, kDemoPlatformName, kGameSpriteStickRing);

    AddCharacter(level, visuals, kDemoMotorCharacterName, kMotorBodyName, kMotorCharacterPosition, kGameSpritePlayer);
    level.behaviours.push_back({ kDemoMotorCharacterName, kMotorClass, true });
    level.behaviours.push_back({ kDemoMotorCharacterName, kPlatformControllerClass, true });
    AddCharacter(level, visuals, kDemoWalkerName, kWalkerBodyName, kWalkerPosition, kGameSpriteArmedEnemy);
    // The ids are taken now, which is why this function may run only after the clips were made.
    // The component goes on the walker itself, making the body's name a valid curve path.
    level.components.push_back({ kDemoWalkerName, &TypeRecords::Animation, LegacyAnimationSetUp(assets.ClipIDs(), kCullAlways) });
    level.behaviours.push_back({ kDemoWalkerName, kWalkerClass, true });
    level.behaviours.push_back({ kDemoWalkerName, kRandomSpeedClass, true });
    level.behaviours.push_back({ kDemoWalkerName, kFollowCameraClass, true });
    // A root object, not a child of the walker: it merely starts at the same position, and its own
    // behaviour has to move it from there.
    level.objects.push_back({ kDemoWalkerRingName, nullptr, true, kWalkerPosition });
    level.components.push_back({ kDemoWalkerRingName, &TypeRecords::SpriteRenderer, visuals.SpriteRendererSetUp(kGameSpriteStickRing) });
    level.behaviours.push_back({ kDemoWalkerRingName, kFollowTagClass, true });

    level.objects.push_back({ kDemoSpinnerName, nullptr, true, kSpinnerPosition });
    level.components.push_back({ kDemoSpinnerName, &TypeRecords::SpriteRenderer, visuals.SpriteRendererSetUp(kGameSpriteWeaponPowerUp) });
    level.behaviours.push_back({ kDemoSpinnerName, kSpinnerClass, true });
    level.objects.push_back({ kDemoSelectionBarName, nullptr, true, kOrigin });
    level.behaviours.push_back({ kDemoSelectionBarName, kBarClass, true });

    // The camera comes first because the track area below names it as its parent.
    AddGameTouchCamera(level, kTouchCameraName);
    level.objects.push_back({ kDemoTrackAreaName, kTouchCameraName, true, kOrigin, false, kGameTouchLayer });
    level.behaviours.push_back({ kDemoTrackAreaName, kTrackAreaClass, true });
    // The hub comes after its control, so that it finds it.
    level.behaviours.push_back({ kTouchCameraName, kHubClass, true });
}

bool FillWalker(const ScriptedLevelContents& contents, const DemoAssets& assets)
{
    Ref<TarvoGame::ThirdPersonWalker> walker = BehaviourOf<TarvoGame::ThirdPersonWalker>(contents, kDemoWalkerName, kWalkerClass);
    // The count is checked before the loop below indexes four clips. The tag is set last, only
    // once the walker and its clips are known to be there.
    if (walker == nullptr || assets.clips.size() != 4 || !SetGameTag(contents, kDemoWalkerName, GameTexts::kWalkerTag))
        return false;
    // Pointers to the walker's own fields, so the loop writes straight into the component. The
    // order must match the clip names: index 2 is "run" and lands in runAnimation.
    Ref<TarvoEngine::AnimationClip>* const fields[4] = { &walker->idleAnimation, &walker->walkAnimation, &walker->runAnimation, &walker->jumpPoseAnimation };
    for (size_t i = 0; i < 4; ++i)
    {
        *fields[i] = ScriptOf<TarvoEngine::AnimationClip>(Scripting::GetScriptingWrapper(assets.clips[i]));
        if (*fields[i] == nullptr)
            return false;
    }
    // The walker sets its moving clips' speeds itself; its idle plays at a
    // speed of its own.
    Ref<TarvoGame::RandomAnimationSpeed> idleSpeed = BehaviourOf<TarvoGame::RandomAnimationSpeed>(contents, kDemoWalkerName, kRandomSpeedClass);
    if (idleSpeed == nullptr)
        return false;
    idleSpeed->minimumSpeed = 0.8f;
    idleSpeed->maximumSpeed = 1.2f;
    // Taken from the same table entry that named the clip, so the lookup by name cannot drift from
    // it.
    idleSpeed->clipName = String::NewFromUTF8(kDemoWalkerClipNames[0]);
    return true;
}

bool FillTouchRig(const ScriptedLevelContents& contents)
{
    Ref<TarvoGame::TouchControlHub> hub = BehaviourOf<TarvoGame::TouchControlHub>(contents, kTouchCameraName, kHubClass);
    Ref<TarvoGame::ScreenTrackArea> track = BehaviourOf<TarvoGame::ScreenTrackArea>(contents, kDemoTrackAreaName, kTrackAreaClass);
    Ref<TarvoEngine::GameObject> camera = GameObjectOf(contents, kTouchCameraName);
    if (hub == nullptr || track == nullptr || camera == nullptr)
        return false;
    // The result is not tested here but in the return value, after the other fields are set; a
    // touch camera object without a Camera component makes the whole fill fail.
    hub->touchCamera = camera->GetComponent<TarvoEngine::Camera>();
    hub->activateOnTouch = true;
    track->touchArea = TarvoEngine::Rect(kDemoTrackArea[0], kDemoTrackArea[1], kDemoTrackArea[2], kDemoTrackArea[3]);
    track->stickTarget = TarvoGame::StickTarget::RightStick;
    track->tapControl = kDemoTrackTapControl;
    track->scale = kTrackScale;
    return hub->touchCamera != nullptr;
}

bool FillDemo(const ScriptedLevelContents& contents, const DemoAssets& assets)
{
    // Opened before the first script reference is taken and kept until the function returns, so it
    // also spans the work of FillWalker and FillTouchRig.
    ScriptFrameScope frame;
    Ref<TarvoGame::SwayX> sway = BehaviourOf<TarvoGame::SwayX>(contents, kDemoPlatformName, kSwayClass);
    Ref<TarvoGame::TextSelectionBar> bar = BehaviourOf<TarvoGame::TextSelectionBar>(contents, kDemoSelectionBarName, kBarClass);
    Ref<TarvoEngine::Transform> slope = TransformOf(contents, kSlopeName);
    // Evaluated left to right and stopped at the first failure: the tag and the two helpers run
    // only when all three lookups succeeded. Nothing is undone on a failure, so after false the
    // contents may be partly filled.
    if (sway == nullptr || bar == nullptr || slope == nullptr || !SetGameTag(contents, kCameraName, GameTexts::kMainCameraTag) ||
        !FillWalker(contents, assets) || !FillTouchRig(contents))
        return false;
    // Equal limits leave a single value to choose, so the platform moves the same way in every
    // run. The amplitude below is pinned likewise.
    sway->minSpeed = sway->maxSpeed = kPlatformSwaySpeed;
    sway->minAmplitude = sway->maxAmplitude = kPlatformSway;
    slope->set_localEulerAngles(kSlopeAngles);
    // Both looks turn by 90° about x to lie flat, relative to their parents, so the slope's look
    // tilts along with the slope. Scale grows in x and y only, as a sprite has no depth.
    for (const char* look : { kSlopeLookName, kPlatformLookName })
    {
        Ref<TarvoEngine::Transform> transform = TransformOf(contents, look);
        if (transform == nullptr)
            return false;
        transform->set_localEulerAngles(kFlatAngles);
        transform->set_localScale(TarvoEngine::Vector3(kLookScale, kLookScale, 1.0f));
    }
    // The array has to exist before its elements are set; its length matches the loop and the text
    // table.
    bar->texts = Array<Ref<String>>::New(4);
    for (int32_t i = 0; i < 4; ++i)
        bar->texts->Set(i, String::NewFromUTF8(kDemoSelectionTexts[i]));
    return true;
}
}


ScriptedLevel ControlsDemoScene()
{
    using namespace ControlsDemoParts;
    ScriptedLevel scene;
    std::shared_ptr<GameLevelVisuals> visuals = AddDemoSceneVisuals(scene);
    std::shared_ptr<DemoAssets> assets = std::make_shared<DemoAssets>();
    // Without visuals the clips are not even attempted, as && stops at the first false.
    const bool made = visuals && assets->Make();
    if (made)
    {
        AddDemoObjects(scene, *visuals, *assets);
        // Appended, so assets already listed by the visuals stay. Without this step the scene's
        // asset list would lack the clips that the walker's Animation component refers to by id.
        scene.assets.insert(scene.assets.end(), assets->clips.begin(), assets->clips.end());
    }
    // Runs after this function has returned, so it captures the shared pointers by value;
    // references to these locals would dangle. If making the assets failed, the scene is still
    // returned, and this callback reports the failure by giving false.
    scene.fill = [visuals, assets, made](const ScriptedLevelContents& contents) { return made && FillDemo(contents, *assets); };
    return scene;
}
