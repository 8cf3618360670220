#include "tools/DataBuilder/InputTestScene.h"

#include <memory>
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Physics/Rigidbody/Rigidbody.h"
#include "Scripts/Game/FrontEnd/Debug/FrameRateDisplays.h"
#include "Scripts/Game/GameTexts.h"
#include "tools/DataBuilder/DemoSceneParts.h"
#include "tools/DataBuilder/GameLevelContents.h"
#include "tools/DataBuilder/GameLevelVisuals.h"

const char kInputTestCameraName[] = "InputCamera";
const char kInputTestPointName[] = "FocusBox";
const char kInputTestMotorName[] = "MotorBox";
const char kInputTestDeviceName[] = "DeviceBox";
const char kInputTestBindingsName[] = "BindingsBox";
// The camera stands 12 in front of the plane; the point's box 5.5 to the
// right, its marker 1 above it at the camera's depth.
const Vector3f kInputTestPointView(5.5f, 1.0f, -12.0f);
const Vector3f kInputTestStartView(0.0f, 0.5f, -12.0f);

// The scene's own names, in a namespace of their own: the builder's
// sources are compiled in batches.
namespace InputTestParts
{
const char kSenderName[] = "TouchSender";
const char kStartPointName[] = "StartPoint";
const char kPrefsPanelName[] = "PrefsPanel";
const char kRateWindowName[] = "RateWindow";
const char kRateLabelName[] = "RateLabel";

const Vector3f kOrigin(0.0f, 0.0f, 0.0f);

void AddInputTestObjects(ScriptedLevel& scene, const GameLevelVisuals& visuals)
{
    scene.objects.push_back({ kInputTestCameraName, nullptr, true, Vector3f(0.0f, 0.0f, kInputTestPointView.z) });
    scene.components.push_back(DemoCamera(kInputTestCameraName));
    scene.behaviours.push_back({ kInputTestCameraName, "TarvoGame.CameraMover", true });
    scene.objects.push_back({ kSenderName, nullptr, true, kOrigin });
    scene.behaviours.push_back({ kSenderName, "TarvoGame.TouchMessageSender", true });
    // The clicked point: a box with its marker, hidden at start.
    scene.objects.push_back({ kInputTestPointName, nullptr, true, Vector3f(kInputTestPointView.x, 0.0f, 0.0f) });
    scene.components.push_back(DemoSolidBox(kInputTestPointName, Vector3f(2.0f, 2.0f, 2.0f)));
    scene.components.push_back({ kInputTestPointName, &TypeRecords::SpriteRenderer, visuals.SpriteRendererSetUp(kGameSpriteItemPickup) });
    // Both markers have the points' name for them; the first, listed first,
    // is the one the sprite goes to.
    scene.objects.push_back({ GameTexts::kPointMarkerName, kInputTestPointName, true, Vector3f(0.0f, kInputTestPointView.y, kInputTestPointView.z) });
    scene.components.push_back({ GameTexts::kPointMarkerName, &TypeRecords::SpriteRenderer, visuals.SpriteRendererSetUp(kGameSpritePlayerBullet) });
    scene.behaviours.push_back({ kInputTestPointName, "TarvoGame.CameraPointOnClick", true });
    // The point focused at start: its marker goes to the camera's depth.
    scene.objects.push_back({ kStartPointName, nullptr, true, Vector3f(0.0f, kInputTestStartView.y, 0.0f) });
    scene.objects.push_back({ GameTexts::kPointMarkerName, kStartPointName, true, kOrigin });
    scene.behaviours.push_back({ kStartPointName, "TarvoGame.CameraPointOnStart", true });
    // The motor tester on a floating, motor-driven box at the lower left.
    scene.objects.push_back({ kInputTestMotorName, nullptr, true, Vector3f(-4.0f, -3.0f, 0.0f) });
    scene.components.push_back({ kInputTestMotorName, &TypeRecords::Rigidbody, [](Object& component) {
                                    static_cast<Rigidbody&>(component).SetUseGravity(false);
                                    return true;
                                } });
    scene.components.push_back(DemoSolidBox(kInputTestMotorName, Vector3f(1.0f, 1.0f, 1.0f)));
    scene.components.push_back({ kInputTestMotorName, &TypeRecords::SpriteRenderer, visuals.SpriteRendererSetUp(kGameSpritePlayer) });
    scene.behaviours.push_back({ kInputTestMotorName, "TarvoGame.MovementMotor", true });
    scene.behaviours.push_back({ kInputTestMotorName, "TarvoGame.MovementMotorTester", true });
    // The active device's box above the motor's.
    scene.objects.push_back({ kInputTestDeviceName, nullptr, true, Vector3f(-4.0f, 2.0f, 0.0f) });
    scene.components.push_back({ kInputTestDeviceName, &TypeRecords::SpriteRenderer, visuals.SpriteRendererSetUp(kGameSpriteWeaponPowerUp) });
    scene.behaviours.push_back({ kInputTestDeviceName, "TarvoGame.InputDeviceDemo", true });
    // The rebindable actions' box beside it.
    scene.objects.push_back({ kInputTestBindingsName, nullptr, true, Vector3f(4.0f, 2.0f, 0.0f) });
    scene.components.push_back({ kInputTestBindingsName, &TypeRecords::SpriteRenderer, visuals.SpriteRendererSetUp(kGameSpriteWeaponPowerUp) });
    scene.behaviours.push_back({ kInputTestBindingsName, "TarvoGame.BindingsDemo", true });
    scene.objects.push_back({ kPrefsPanelName, nullptr, true, kOrigin });
    scene.behaviours.push_back({ kPrefsPanelName, "TarvoGame.PrefsTestPanel", true });
    // The two frame-rate read-outs: the window at the upper right, the
    // label's text in the lower right of the camera's GUI layer.
    scene.objects.push_back({ kRateWindowName, nullptr, true, kOrigin });
    scene.behaviours.push_back({ kRateWindowName, "TarvoGame.HUDFPS2", true });
    scene.components.push_back({ kInputTestCameraName, &TypeRecords::GUILayer, nullptr });
    scene.objects.push_back({ kRateLabelName, nullptr, true, Vector3f(0.9f, 0.05f, 0.0f) });
    scene.components.push_back({ kRateLabelName, &TypeRecords::GUIText, nullptr });
    scene.behaviours.push_back({ kRateLabelName, "TarvoGame.FrameRateLabel", true });
}

bool FillInputTest(const ScriptedLevelContents& contents)
{
    ScriptFrameScope frame;
    Ref<TarvoGame::HUDFPS2> window = BehaviourOf<TarvoGame::HUDFPS2>(contents, kRateWindowName, "TarvoGame.HUDFPS2");
    if (window == nullptr)
        return false;
    window->windowRect = TarvoEngine::Rect(1050.0f, 10.0f, 75.0f, 50.0f);
    return SetGameTag(contents, kInputTestCameraName, GameTexts::kMainCameraTag);
}
}

ScriptedLevel InputTestScene()
{
    using namespace InputTestParts;
    ScriptedLevel scene;
    std::shared_ptr<GameLevelVisuals> visuals = AddDemoSceneVisuals(scene);
    if (visuals)
        AddInputTestObjects(scene, *visuals);
    scene.fill = [visuals](const ScriptedLevelContents& contents) { return visuals && FillInputTest(contents); };
    return scene;
}
