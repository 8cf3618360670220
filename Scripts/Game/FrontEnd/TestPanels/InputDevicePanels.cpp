/*
 * Two components poll the kit's active device each frame and share the helpers that turn and paint
 * an object. ControllerTest also watches the touch control hub, which may be absent, so its hub
 * calls are guarded by get_Exists. VirtualDeviceTest makes its own device when enabled, attaches
 * it when the kit's set-up event fires and detaches it when disabled.
 */
#include "Scripts/Game/FrontEnd/TestPanels/InputDevicePanels.h"

#include <string>
#include "Platform/ScriptRuntime/Corlib/Delegates/DelegateTypes.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/IMGUI/GUI.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Controls/TouchControlHub.h"
#include "Scripts/Kits/Input/InputManager.h"

namespace TarvoGame
{
    namespace TE = TarvoEngine;

    namespace
    {
        // Degrees a second at a full push.
        constexpr float kDeviceTurnSpeed = 500.0f;
        // Indexed by the touch's phase; the bound of 5 in OnGUI must match the number of names.
        const char* const kTouchPhaseNames[] = { "Began", "Moved", "Stationary", "Ended", "Canceled" };

        // About the world's down axis by x, then its right axis by y.
        void TurnWithStick(const Ref<TE::Transform>& transform, float x, float y)
        {
            // A full push in a 0.02 s frame turns 500 × 0.02 = 10 degrees.
            const float step = kDeviceTurnSpeed * TE::Time::get_deltaTime();
            transform->Rotate(TE::Vector3::get_down(), step * x, TE::Space::World);
            transform->Rotate(TE::Vector3::get_right(), step * y, TE::Space::World);
        }

        // An object without a renderer is left as it is; the device must not be null.
        void Paint(const Ref<TE::Renderer>& renderer, const Ref<InputKit::InputDevice>& device)
        {
            if (renderer)
                renderer->get_material()->set_color(DeviceButtonColour(device));
        }

        // Compares serials rather than references, so the match does not depend on both sides
        // holding the same script object.
        bool IsTouchDevice(const Ref<InputKit::InputDevice>& device)
        {
            if (!TouchControlHub::get_Exists())
                return false;
            const Ref<TouchScreenDevice> touch = TouchControlHub::get_Device();
            return touch && touch->get_Serial() == device->GetSerial();
        }
    }

    // The order of the tests is the priority: with actions 2 and 3 both held the result is red.
    TE::Color DeviceButtonColour(const Ref<InputKit::InputDevice>& device)
    {
        if (device->get_Action1()->get_IsPressed())
            return TE::Color::get_green();
        if (device->get_Action2()->get_IsPressed())
            return TE::Color::get_red();
        if (device->get_Action3()->get_IsPressed())
            return TE::Color::get_blue();
        if (device->get_Action4()->get_IsPressed())
            return TE::Color::get_yellow();
        return TE::Color::get_white();
    }

    // Looked up once, so a renderer added later is not painted.
    void ControllerTest::Start() { cachedRenderer = GetComponent<TE::Renderer>(); }

    void ControllerTest::Update()
    {
        const Ref<InputKit::InputDevice> device = InputKit::InputManager::get_ActiveDevice();
        // IsTouchDevice is also false when there is no hub, so the last test is still needed
        // before the hub is told anything.
        if (device != InputKit::InputDevice::get_Null() && !IsTouchDevice(device) && TouchControlHub::get_Exists())
            TouchControlHub::set_ControlsEnabled(false);
        Paint(cachedRenderer, device);
        const Ref<InputKit::TwoAxisControl> direction = device->get_LeftStick();
        TurnWithStick(get_transform(), direction->get_X(), direction->get_Y());
    }

    void ControllerTest::OnGUI()
    {
        if (!TouchControlHub::get_Exists())
            return;
        const std::string separator = GameTexts::kTouchListSeparator;
        float y = 10.0f;
        for (int32_t i = 0; i < TouchControlHub::get_TouchCount(); ++i)
        {
            const Ref<TouchPoint> touch = TouchControlHub::GetTouch(i);
            const int32_t phase = touch->phase;
            // A phase outside 0 to 4 prints as empty text instead of reading past the names.
            const std::string text = std::to_string(i) + separator + std::to_string(touch->fingerId) + separator +
                (phase >= 0 && phase < 5 ? kTouchPhaseNames[phase] : "") + separator + std::to_string(touch->updateTick);
            // The rectangle's height grows with its row, as laid out.
            TE::GUI::Label(TE::Rect(10.0f, y, 500.0f, y + 15.0f), String::NewFromUTF8(text.c_str()));
            // Rows start at y 10, 30, 50; the second one's rectangle is therefore 45 high.
            y += 20.0f;
        }
    }

    // Each enabling makes a fresh device, whose smoothed values start at 0. It exists before the
    // handler is added, so the handler finds it whenever it runs.
    void VirtualDeviceTest::OnEnable()
    {
        device = New<KeyboardMouseDevice>();
        InputKit::InputManager::add_OnSetup(Action<>::Bind<&VirtualDeviceTest::AttachDevice>(RefTo(this)));
    }

    void VirtualDeviceTest::AttachDevice()
    {
        if (device)
            device->Attach();
    }

    // Can come before the set-up event has attached the device; KeyboardMouseDevice::Detach allows
    // for its list not existing yet.
    void VirtualDeviceTest::OnDisable()
    {
        if (device)
            device->Detach();
    }

    void VirtualDeviceTest::Update()
    {
        // Whichever device is active moves the objects, not just the one made here.
        const Ref<InputKit::InputDevice> active = InputKit::InputManager::get_ActiveDevice();
        if (leftStickObject)
        {
            TurnWithStick(leftStickObject->get_transform(), active->get_LeftStick()->get_X(), active->get_LeftStick()->get_Y());
            Paint(leftStickObject->GetComponent<TE::Renderer>(), active);
        }
        if (rightStickObject)
            TurnWithStick(rightStickObject->get_transform(), active->get_RightStick()->get_X(), active->get_RightStick()->get_Y());
    }
}
