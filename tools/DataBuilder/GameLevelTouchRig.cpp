/*
 * Builds the level's on-screen controls in stages. AddGameTouchRig only queues descriptions of the
 * objects, the camera and the script behaviours in a ScriptedLevel; FillGameTouchRig then finds
 * the made behaviours by object and class name and sets their fields. FillGameTouchRigLooks looks
 * up the same sticks and button to give them sprites, so it too needs contents that hold the rig.
 * The stages meet through the name constants below, which is why they all have to use the same
 * ones.
 */
#include "tools/DataBuilder/GameLevelTouchRig.h"

#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Scripts/Engine/Camera/Camera.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Game/Controls/ScreenButton.h"
#include "Scripts/Game/Controls/ScreenStick.h"
#include "Scripts/Game/Controls/ScreenSwipeArea.h"
#include "Scripts/Game/Controls/TouchControlHub.h"
#include "tools/DataBuilder/GameLevelContents.h"

namespace
{
const char kTouchCameraName[] = "TouchCamera";
const char kLeftStickName[] = "MoveStick";
const char kRightStickName[] = "AimStick";
const char kFireButtonName[] = "FireButton";
const char kSwipeAreaName[] = "PauseSwipeArea";
const char kHubClass[] = "TarvoGame.TouchControlHub";
const char kStickClass[] = "TarvoGame.ScreenStick";
const char kButtonClass[] = "TarvoGame.ScreenButton";
const char kSwipeAreaClass[] = "TarvoGame.ScreenSwipeArea";
// Cameras draw in order of depth, so this has to stay above the main camera's for the controls to
// end up on top.
constexpr float kTouchCameraDepth = 1.0f;
}

void AddGameTouchCamera(ScriptedLevel& level, const char* object)
{
    level.objects.push_back({ object, nullptr, true, Vector3f(0.0f, 0.0f, -10.0f), false, kGameTouchLayer });
    // The lambda captures nothing, so it can run long after this call has returned.
    level.components.push_back({ object, &TypeRecords::Camera, [](Object& component) {
                                    Camera& camera = static_cast<Camera&>(component);
                                    camera.SetOrthographic(true);
                                    camera.SetOrthographicSize(kGameTouchCameraSize);
                                    camera.SetDepth(kTouchCameraDepth);
                                    // Clearing depth alone keeps the picture already drawn, while
                                    // the level's depth values can no longer hide the controls.
                                    camera.SetClearFlags(kCameraClearDepthOnly);
                                    // The mask has one bit per layer: 1u << 5 is 32, so objects on
                                    // other layers are left out.
                                    camera.SetCullingMask(1u << kGameTouchLayer);
                                    return true;
                                } });
}

void AddGameTouchRig(ScriptedLevel& level)
{
    AddGameTouchCamera(level, kTouchCameraName);
    // The controls share the camera's layer; on another one its culling mask would leave them
    // undrawn.
    for (const char* name : { kLeftStickName, kRightStickName, kFireButtonName, kSwipeAreaName })
        level.objects.push_back({ name, kTouchCameraName, true, Vector3f(0.0f, 0.0f, 0.0f), false, kGameTouchLayer });
    level.behaviours.push_back({ kLeftStickName, kStickClass, true });
    level.behaviours.push_back({ kRightStickName, kStickClass, true });
    level.behaviours.push_back({ kFireButtonName, kButtonClass, true });
    level.behaviours.push_back({ kSwipeAreaName, kSwipeAreaClass, true });
    // The hub comes after its controls, so that it finds them all.
    level.behaviours.push_back({ kTouchCameraName, kHubClass, true });
}

bool FillGameTouchRig(const ScriptedLevelContents& contents)
{
    using namespace TarvoGame;
    Ref<TouchControlHub> hub = BehaviourOf<TouchControlHub>(contents, kTouchCameraName, kHubClass);
    Ref<ScreenStick> move = BehaviourOf<ScreenStick>(contents, kLeftStickName, kStickClass);
    Ref<ScreenStick> aim = BehaviourOf<ScreenStick>(contents, kRightStickName, kStickClass);
    Ref<ScreenButton> fire = BehaviourOf<ScreenButton>(contents, kFireButtonName, kButtonClass);
    Ref<ScreenSwipeArea> swipe = BehaviourOf<ScreenSwipeArea>(contents, kSwipeAreaName, kSwipeAreaClass);
    Ref<TarvoEngine::GameObject> camera = GameObjectOf(contents, kTouchCameraName);
    // All parts are checked before a field is written, so a missing one fails the fill with the
    // rig untouched.
    if (hub == nullptr || move == nullptr || aim == nullptr || fire == nullptr || swipe == nullptr || camera == nullptr)
        return false;
    hub->touchCamera = camera->GetComponent<TarvoEngine::Camera>();
    hub->activateOnTouch = true;
    // The moving stick is given no target, anchor or touch area, so it keeps its script's own
    // defaults for them.
    move->offset = TarvoEngine::Vector2(kGameMoveStickOffset.x, kGameMoveStickOffset.y);
    move->knobTravel = kGameStickKnobTravel;
    aim->knobTravel = kGameStickKnobTravel;
    aim->stickTarget = StickTarget::RightStick;
    aim->anchor = ScreenAnchor::BottomRight;
    aim->offset = TarvoEngine::Vector2(kGameAimStickOffset.x, kGameAimStickOffset.y);
    // The right half below the fire button (its lower edge is at 42.5 % of
    // the height): a tap on the button must not also take hold of the
    // aiming stick.
    aim->touchArea = TarvoEngine::Rect(50, 0, 50, 40);
    // Anchored at the right edge, the button needs a negative x to move inwards: -10 is 10 % of
    // the view height.
    fire->anchor = ScreenAnchor::MiddleRight;
    fire->offset = TarvoEngine::Vector2(kGameFireButtonOffset.x, kGameFireButtonOffset.y);
    fire->targetControl = 19;
    // A swipe down along the top edge presses the command button, which
    // pauses the game as a controller's would.
    swipe->touchArea = TarvoEngine::Rect(kGamePauseSwipeArea.x, kGamePauseSwipeArea.y, kGamePauseSwipeArea.z, kGamePauseSwipeArea.w);
    swipe->downControl = kGameCommandControl;
    // Null here means that the camera object carries no Camera component.
    return hub->touchCamera != nullptr;
}

namespace
{
void SetLook(const Ref<TarvoGame::ControlSprite>& look, const Ref<TarvoEngine::Sprite>& sprite)
{
    // Both states share one sprite, so only the colours tell them apart: a shade of 0.75 released,
    // 1 pressed.
    look->SetSprites(sprite, sprite);
    look->set_ReleasedColour(TarvoEngine::Color(kGameTouchReleasedShade, kGameTouchReleasedShade, kGameTouchReleasedShade, 1));
    look->set_PressedColour(TarvoEngine::Color(1, 1, 1, 1));
}
}

bool FillGameTouchRigLooks(const ScriptedLevelContents& contents, const Ref<TarvoEngine::Sprite>& ring, const Ref<TarvoEngine::Sprite>& knob,
    const Ref<TarvoEngine::Sprite>& button)
{
    using namespace TarvoGame;
    if (ring == nullptr || knob == nullptr || button == nullptr)
        return false;
    for (const char* name : { kLeftStickName, kRightStickName })
    {
        // The sticks are dressed one after the other, so a failure at the second or at the button
        // leaves the earlier looks set.
        Ref<ScreenStick> stick = BehaviourOf<ScreenStick>(contents, name, kStickClass);
        if (stick == nullptr)
            return false;
        SetLook(stick->ring, ring);
        SetLook(stick->knob, knob);
    }
    Ref<ScreenButton> fire = BehaviourOf<ScreenButton>(contents, kFireButtonName, kButtonClass);
    if (fire == nullptr)
        return false;
    SetLook(fire->button, button);
    return true;
}
