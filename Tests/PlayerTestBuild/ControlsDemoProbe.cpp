/*
 * At the listed frames, the demo's objects are looked up by name and their positions, angles or
 * script values are logged. It only reads, so it does not disturb the demo. Each part stands
 * alone: when an object is missing, its line is left out and the others are still written. The
 * frame number in the common prefix ties the lines of one frame together.
 */
#include "Tests/PlayerTestBuild/ControlsDemoProbe.h"

#include <string>
#include "Platform/InputKit/InputKitControlType.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Camera/Camera.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Controls/Character/TextSelectionBar.h"
#include "Scripts/Game/Controls/Character/ThirdPersonWalker.h"
#include "Scripts/Game/Controls/TouchControlHub.h"
#include "tools/DataBuilder/ControlsDemoScene.h"

namespace PlayerTests
{
namespace
{
    // Searches by name on every call and keeps nothing, so an object destroyed between two frames
    // is simply not found.
    Ref<TarvoEngine::GameObject> DemoObject(const char* name) { return TarvoEngine::GameObject::Find(String::NewFromUTF8(name)); }

    // Three position values, then only the turn about the vertical axis. Tilt and roll are left
    // out.
    std::string Pose(const Ref<TarvoEngine::Transform>& transform)
    {
        const TarvoEngine::Vector3 at = transform->get_position();
        return Number(at.x) + " " + Number(at.y) + " " + Number(at.z) + " " + Number(transform->get_eulerAngles().y);
    }
}

void ControlsDemoProbe::LateUpdate()
{
    using namespace TarvoGame;
    const int32_t frame = ListedFrameNow(frames);
    if (frame < 0)
        return;
    const std::string prefix = "demo " + std::to_string(frame) + " ";
    // The line is written only if the lookup gives an object, and the same pattern guards the
    // parts below.
    if (Ref<TarvoEngine::GameObject> motor = DemoObject(kDemoMotorCharacterName))
        LogLine(prefix + "motor " + Pose(motor->get_transform()));
    if (Ref<TarvoEngine::GameObject> walker = DemoObject(kDemoWalkerName))
    {
        Ref<ThirdPersonWalker> script = walker->GetComponent<ThirdPersonWalker>();
        Ref<TarvoEngine::Transform> transform = walker->get_transform();
        // The body is taken to be the first child, so the order of the walker's children matters.
        // A walker without children gives 0.
        const float body = transform->get_childCount() > 0 ? transform->GetChild(0)->get_localPosition().y : 0.0f;
        // A state of -1 means that the object was found but has no ThirdPersonWalker on it.
        LogLine(prefix + "walker " + Pose(transform) + " " + std::to_string(script ? int32_t(script->characterState) : -1) + " " + Number(body));
    }
    if (Ref<TarvoEngine::Camera> camera = TarvoEngine::Camera::get_main())
    {
        const TarvoEngine::Vector3 at = camera->get_transform()->get_position();
        LogLine(prefix + "camera " + Number(at.x) + " " + Number(at.y) + " " + Number(at.z));
    }
    if (Ref<TarvoEngine::GameObject> ring = DemoObject(kDemoWalkerRingName))
    {
        const TarvoEngine::Vector3 at = ring->get_transform()->get_position();
        LogLine(prefix + "ring " + Number(at.x) + " " + Number(at.y) + " " + Number(at.z));
    }
    if (Ref<TarvoEngine::GameObject> platform = DemoObject(kDemoPlatformName))
        LogLine(prefix + "platform " + Number(platform->get_transform()->get_position().x));
    if (Ref<TarvoEngine::GameObject> spinner = DemoObject(kDemoSpinnerName))
        LogLine(prefix + "spinner " + Number(spinner->get_transform()->get_eulerAngles().y));
    if (Ref<TarvoEngine::GameObject> bar = DemoObject(kDemoSelectionBarName))
        if (Ref<TextSelectionBar> script = bar->GetComponent<TextSelectionBar>())
            LogLine(prefix + "bar " + std::to_string(script->selectedIndex));
    // The device is asked for only once the hub exists, and it may still be null.
    if (TouchControlHub::get_Exists())
        if (Ref<TouchScreenDevice> device = TouchControlHub::get_Device())
        {
            // Each direction of the stick is a control of its own, so the difference gives a
            // signed axis: right 0 and left 0.25 give -0.25.
            const float x = device->ControlValue(kInputControlRightStickRight) - device->ControlValue(kInputControlRightStickLeft);
            const float y = device->ControlValue(kInputControlRightStickUp) - device->ControlValue(kInputControlRightStickDown);
            LogLine(prefix + "track " + Number(x) + " " + Number(y) + " " + Number(device->ControlValue(kDemoTrackTapControl)));
        }
}

void RegisterControlsDemoProbe(ScriptRegistration& r)
{
    // The frames field is registered as public under its own name, so renaming the member also
    // renames the field.
    r.Class<ControlsDemoProbe>(kNamespace, "ControlsDemoProbe").MessageMethods().TARVO_FIELD(ControlsDemoProbe, frames, kFieldPublic);
}
}
