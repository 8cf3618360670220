/*
 * Turns keyboard and mouse state into a controller's sticks and buttons. The kit's update event
 * reaches OnUpdateDevices, which invokes Internal_Update, and that calls UpdateDevice on the
 * devices in the shared list s_Attached. Attach and Detach keep that list; the native handler is
 * installed by the first Attach and stays, finding no work while the list is missing or empty.
 */
#include "Scripts/Game/FrontEnd/TestPanels/KeyboardMouseDevice.h"

#include "Platform/InputKit/InputKitControlType.h"
#include "Platform/InputKit/InputKitManager.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Input/Input.h"
#include "Scripts/Engine/Input/KeyCode.h"
#include "Scripts/Engine/Math/Mathf.h"
#include "Scripts/Kits/Input/KitHandlerInvocation.h"

namespace TarvoGame
{
    namespace TE = TarvoEngine;

    namespace
    {
        // Left stick left, right, up, down; right stick the same; actions 1-4.
        const int32_t kDeviceControls[] = { kInputControlLeftStickLeft, kInputControlLeftStickRight, kInputControlLeftStickUp, kInputControlLeftStickDown,
            kInputControlRightStickLeft, kInputControlRightStickRight, kInputControlRightStickUp, kInputControlRightStickDown, kInputControlAction1,
            kInputControlAction2, kInputControlAction3, kInputControlAction4 };
        // Entry i drives control kInputControlAction1 + i, so the order matters and the four
        // action ids must be consecutive.
        const TE::KeyCode kActionKeys[4] = { TE::KeyCode::Space, TE::KeyCode::S, TE::KeyCode::D, TE::KeyCode::F };
        constexpr float kKeySensitivity = 0.1f;
        constexpr float kMouseScale = 0.05f;

        bool Held(TE::KeyCode key) { return InputKitManager::IsKeyHeld(int32_t(key)); }
        // Both keys held give -1 + 1 = 0.
        float KeyPair(TE::KeyCode negative, TE::KeyCode positive) { return (Held(negative) ? -1.0f : 0.0f) + (Held(positive) ? 1.0f : 0.0f); }

        // The method is found by its name as text and its arguments are passed by address, so the
        // name, count, order and types here must follow Internal_Update.
        void OnUpdateDevices(uint64_t tick, float dt, void*)
        {
            void* args[] = { &tick, &dt };
            InputKit::InvokeKitHandler(KeyboardMouseDevice::StaticClass(), "Internal_Update", 2, args);
        }

        // Once per process, whatever the runtime's restarts.
        bool s_UpdateHandlerInstalled = false;
    }

    // Registers each control that UpdateDevice writes; a new one written there must be added to
    // kDeviceControls.
    void KeyboardMouseDevice::Ctor()
    {
        Open(String::NewFromUTF8(GameTexts::kKeyboardMouseDeviceName), true);
        for (const int32_t id : kDeviceControls)
            RegisterControl(id, String::NewFromUTF8(GetInputKitControlTypeName(id)));
    }

    // The clamped step never overshoots: at sensitivity 0.1 a frame of 0.1 s or longer reaches the
    // target at once.
    float KeyboardMouseDevice::SmoothAxis(float from, float to, float dt, float sensitivity)
    {
        const float s = TE::Mathf::Clamp(sensitivity, 0.001f, 1.0f);
        if (TE::Mathf::Approximately(s, 1.0f))
            return to;
        return from + (to - from) * TE::Mathf::Clamp01(s * dt * 100.0f);
    }

    void KeyboardMouseDevice::Attach()
    {
        if (!s_UpdateHandlerInstalled)
        {
            s_UpdateHandlerInstalled = true;
            InputKitManager::AddUpdateDevicesHandler(&OnUpdateDevices, nullptr);
        }
        if (s_Attached.Get() == nullptr)
            s_Attached = New<List<Ref<KeyboardMouseDevice>>>();
        // A second entry would have the device updated twice per tick, smoothing it twice as fast.
        if (!s_Attached->Contains(RefTo(this)))
            s_Attached->Add(RefTo(this));
        ScriptedDevice::Attach();
    }

    void KeyboardMouseDevice::Detach()
    {
        if (s_Attached.Get() != nullptr)
            s_Attached->Remove(RefTo(this));
        ScriptedDevice::Detach();
    }

    void KeyboardMouseDevice::Internal_Update(uint64_t tick, float dt)
    {
        const Ref<List<Ref<KeyboardMouseDevice>>> attached = s_Attached.Get();
        if (attached == nullptr)
            return;
        // A device may detach itself or another one: walk a copy.
        const Ref<Array<Ref<KeyboardMouseDevice>>> devices = attached->ToArray();
        // The copy may still hold a device that an earlier one detached during this walk; it is
        // skipped.
        for (int32_t i = 0; i < devices->GetLength(); ++i)
            if ((*devices)[i]->get_IsAttached())
                (*devices)[i]->UpdateDevice(tick, dt);
    }

    // The smoothed values are kept in the fields from one update to the next. Everything is
    // written first and committed afterwards, all with the same tick.
    void KeyboardMouseDevice::UpdateDevice(uint64_t tick, float dt)
    {
        keyX = SmoothAxis(keyX, KeyPair(TE::KeyCode::LeftArrow, TE::KeyCode::RightArrow), dt, kKeySensitivity);
        keyY = SmoothAxis(keyY, KeyPair(TE::KeyCode::DownArrow, TE::KeyCode::UpArrow), dt, kKeySensitivity);
        SetLeftStick(TE::Vector2(keyX, keyY), tick);
        // The axis is scaled before smoothing: a raw movement of 10 gives a target of 0.5, and a
        // 0.02 s update goes a fifth of the way there.
        mouseX = SmoothAxis(mouseX, TE::Input::GetAxisRaw(String::NewFromUTF8(GameTexts::kMouseXAxisName)) * kMouseScale, dt, kKeySensitivity);
        mouseY = SmoothAxis(mouseY, TE::Input::GetAxisRaw(String::NewFromUTF8(GameTexts::kMouseYAxisName)) * kMouseScale, dt, kKeySensitivity);
        SetRightStick(TE::Vector2(mouseX, mouseY), tick);
        for (int32_t i = 0; i < 4; ++i)
            SetControlState(kInputControlAction1 + i, Held(kActionKeys[i]), tick);
        CommitLeftStick(tick);
        CommitRightStick(tick);
        for (int32_t id = kInputControlAction1; id <= kInputControlAction4; ++id)
            CommitControl(id, tick);
    }
}
