#pragma once
// "InputKit.InputDevice": a device of the input kit as scripts see it. One
// wrapper per device (so devices compare by identity), reading the device's
// committed state each time; a device that is gone reads as the empty
// device. InputDevice.Null is the kit's empty device.
#include <cstdint>
#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Scripts/Kits/Input/InputControl.h"
#include "Scripts/Kits/Input/TwoAxisControl.h"
#include "Scripts/Kits/KitTexts.h"

class String;

namespace InputKit
{
    class InputDevice : public ScriptObject
    {
        TARVO_CLASS_NAMED(InputDevice, ScriptObject, "InputDevice", "InputKit", KitTexts::kGameImage)
    public:
        void Ctor(int32_t serial);

        static Ref<InputDevice> get_Null();
        // The one wrapper of the kit device with this serial.
        static Ref<InputDevice> ForSerial(int32_t serial);
        int32_t GetSerial() const { return m_Serial; }

        Ref<String> get_Name() const;
        bool get_IsAttached() const;
        // The kit tick of the device's last change (0: never used).
        uint64_t get_LastChangeTick() const;

        Ref<TwoAxisControl> get_LeftStick() const { return m_LeftStick; }
        Ref<TwoAxisControl> get_RightStick() const { return m_RightStick; }
        // Whichever of the two sticks changed last.
        Ref<TwoAxisControl> get_LastChangedStick() const;

        // An id the device has no slot for gives the null control.
        Ref<InputControl> GetControl(InputControlType type);
        Ref<InputControl> get_Action1() { return GetControl(InputControlType::Action1); }
        Ref<InputControl> get_Action2() { return GetControl(InputControlType::Action2); }
        Ref<InputControl> get_Action3() { return GetControl(InputControlType::Action3); }
        Ref<InputControl> get_Action4() { return GetControl(InputControlType::Action4); }
        Ref<InputControl> get_LeftTrigger() { return GetControl(InputControlType::LeftTrigger); }
        Ref<InputControl> get_RightTrigger() { return GetControl(InputControlType::RightTrigger); }
        Ref<InputControl> get_Command() { return GetControl(InputControlType::Command); }
        bool get_CommandIsPressed() { return get_Command()->get_IsPressed(); }
        bool get_CommandWasPressed() { return get_Command()->get_WasPressed(); }

    private:
        int32_t m_Serial = 0;
        // One wrapper per slot, made at first use.
        Ref<Array<Ref<InputControl>>> m_Controls;
        Ref<TwoAxisControl> m_LeftStick;
        Ref<TwoAxisControl> m_RightStick;
    };
}
