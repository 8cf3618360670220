/*
 * Declares the controls of a virtual controller by registering ids and names with its scripted
 * device base. Ctor opens the device, and RegisterTouchControls, a separate call, adds the
 * controls from a name table and two id ranges.
 */
#include "Scripts/Game/Controls/TouchScreenDevice.h"

#include "Platform/InputKit/InputKitControlType.h"
#include "Platform/ScriptRuntime/ScriptString.h"

namespace TarvoGame
{
    namespace
    {
        // Pairs a control id with the UTF-8 literal that becomes its script string at
        // registration.
        struct NamedControl
        {
            int32_t id;
            const char* name;
        };

        // The sticks' and pad's controls go by these names; the action
        // buttons, the command button and the numbered buttons by the kit's.
        const NamedControl kNamedControls[] = { { kInputControlLeftStickLeft, "Left Stick Left" }, { kInputControlLeftStickRight, "Left Stick Right" },
            { kInputControlLeftStickUp, "Left Stick Up" }, { kInputControlLeftStickDown, "Left Stick Down" },
            { kInputControlRightStickLeft, "Right Stick Left" }, { kInputControlRightStickRight, "Right Stick Right" },
            { kInputControlRightStickUp, "Right Stick Up" }, { kInputControlRightStickDown, "Right Stick Down" }, { kInputControlDPadUp, "DPad Up" },
            { kInputControlDPadDown, "DPad Down" }, { kInputControlDPadLeft, "DPad Left" }, { kInputControlDPadRight, "DPad Right" },
            { kInputControlLeftTrigger, "Left Trigger" }, { kInputControlRightTrigger, "Right Trigger" }, { kInputControlLeftBumper, "Left Bumper" },
            { kInputControlRightBumper, "Right Bumper" } };

        const char* kCommandName = "Pause";
    }

    // Registers no controls in its own body; RegisterTouchControls has to be called for that.
    void TouchScreenDevice::Ctor(const Ref<String>& name)
    {
        Open(name, true);
    }

    // The order is the 16 table entries, 4 action buttons, the command button, then 20 numbered
    // buttons: 41 in all. Reordering the table changes the registration order too.
    void TouchScreenDevice::RegisterTouchControls()
    {
        for (const NamedControl& control : kNamedControls)
            RegisterControl(control.id, String::NewFromUTF8(control.name));
        // Both ends are included, and the loop relies on the action ids being consecutive, as the
        // later one does for the numbered buttons.
        for (int32_t id = kInputControlAction1; id <= kInputControlAction4; ++id)
            RegisterControl(id, String::NewFromUTF8(GetInputKitControlTypeName(id)));
        RegisterControl(kInputControlCommand, String::NewFromUTF8(kCommandName));
        for (int32_t id = kInputControlButton0; id <= kInputControlButton19; ++id)
            RegisterControl(id, String::NewFromUTF8(GetInputKitControlTypeName(id)));
    }
}
