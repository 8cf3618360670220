#pragma once
// "InputKit.InputControlType" (the kit's control ids) and
// "InputKit.InputControl": one control as scripts read it. A device's
// control reads its device's committed state each time; a free-standing
// control (a direction of a TwoAxisControl) holds its own, fed by
// UpdateWithValue.
#include <cstdint>
#include "Platform/InputKit/InputKitControlState.h"
#include "Platform/InputKit/InputKitControlType.h"
#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Scripts/Kits/KitTexts.h"

class InputKitControl;

namespace InputKit
{
    enum class InputControlType : int32_t
    {
        None = kInputControlNone,
        LeftStickUp = kInputControlLeftStickUp,
        LeftStickDown = kInputControlLeftStickDown,
        LeftStickLeft = kInputControlLeftStickLeft,
        LeftStickRight = kInputControlLeftStickRight,
        RightStickUp = kInputControlRightStickUp,
        RightStickDown = kInputControlRightStickDown,
        RightStickLeft = kInputControlRightStickLeft,
        RightStickRight = kInputControlRightStickRight,
        DPadUp = kInputControlDPadUp,
        DPadDown = kInputControlDPadDown,
        DPadLeft = kInputControlDPadLeft,
        DPadRight = kInputControlDPadRight,
        LeftTrigger = kInputControlLeftTrigger,
        RightTrigger = kInputControlRightTrigger,
        LeftBumper = kInputControlLeftBumper,
        RightBumper = kInputControlRightBumper,
        Action1 = kInputControlAction1,
        Action2 = kInputControlAction2,
        Action3 = kInputControlAction3,
        Action4 = kInputControlAction4,
        Back = kInputControlBack,
        Command = kInputControlCommand,
        Button0 = kInputControlButton0,
        Button19 = kInputControlButton19
    };

    class InputControl : public ScriptObject
    {
        TARVO_CLASS_NAMED(InputControl, ScriptObject, "InputControl", "InputKit", KitTexts::kGameImage)
    public:
        // A device's control; serial 0 and an empty slot read as the kit's
        // null control.
        static Ref<InputControl> ForDevice(int32_t deviceSerial, int32_t controlId);

        float get_Value() const { return State().value; }
        bool get_IsPressed() const { return State().pressed; }
        // Pressed in the last update and not in the one before.
        bool get_WasPressed() const { return State().WasPressed(); }
        bool get_WasReleased() const { return State().WasReleased(); }
        float get_Threshold() const { return State().threshold; }
        void set_Threshold(float threshold);

        // Free-standing controls only: the value of this update. A device's
        // control raises InvalidOperationException.
        void UpdateWithValue(float value);

    private:
        const InputKitControlState& State() const;
        InputKitControl& DeviceControl() const;

        // -1: free-standing.
        int32_t m_DeviceSerial = -1;
        int32_t m_ControlId = 0;
        InputKitControlState m_State;
    };
}
