/*
 * Maps control ids to names and holds the list of controls a standard controller registers.
 * Generic button ids index an array directly; other ids are searched for in a table, and an id in
 * neither gives null. A device walks the registration list and asks the lookup for each name, so
 * an id added to the list needs a table entry as well.
 */
#include "Platform/InputKit/InputKitControlType.h"

namespace
{
    struct NamedControl
    {
        int32_t id;
        const char* name;
    };

    constexpr NamedControl kNamedControls[] = {
        { kInputControlLeftStickUp, "LeftStickUp" },
        { kInputControlLeftStickDown, "LeftStickDown" },
        { kInputControlLeftStickLeft, "LeftStickLeft" },
        { kInputControlLeftStickRight, "LeftStickRight" },
        { kInputControlRightStickUp, "RightStickUp" },
        { kInputControlRightStickDown, "RightStickDown" },
        { kInputControlRightStickLeft, "RightStickLeft" },
        { kInputControlRightStickRight, "RightStickRight" },
        { kInputControlDPadUp, "DPadUp" },
        { kInputControlDPadDown, "DPadDown" },
        { kInputControlDPadLeft, "DPadLeft" },
        { kInputControlDPadRight, "DPadRight" },
        { kInputControlLeftTrigger, "LeftTrigger" },
        { kInputControlRightTrigger, "RightTrigger" },
        { kInputControlLeftBumper, "LeftBumper" },
        { kInputControlRightBumper, "RightBumper" },
        { kInputControlAction1, "Action1" },
        { kInputControlAction2, "Action2" },
        { kInputControlAction3, "Action3" },
        { kInputControlAction4, "Action4" },
        { kInputControlBack, "Back" },
        { kInputControlCommand, "Command" },
    };

    constexpr const char* kButtonNames[] = {
        "Button0", "Button1", "Button2", "Button3", "Button4", "Button5", "Button6", "Button7", "Button8", "Button9",
        "Button10", "Button11", "Button12", "Button13", "Button14", "Button15", "Button16", "Button17", "Button18", "Button19",
    };
    // 519 - 500 + 1 is 20: the build stops if the id range and the names differ in number.
    static_assert(sizeof(kButtonNames) / sizeof(kButtonNames[0]) == kInputControlButton19 - kInputControlButton0 + 1);
}

const char* GetInputKitControlTypeName(int32_t id)
{
    // The id's distance from 500 is the index, so 507 gives Button7 and the array must stay in id
    // order.
    if (id >= kInputControlButton0 && id <= kInputControlButton19)
        return kButtonNames[id - kInputControlButton0];
    for (const NamedControl& control : kNamedControls)
        if (control.id == id)
            return control.name;
    return nullptr;
}

// kInputControlBack has a name above but is not listed, so registering the standard controls
// creates none for it.
const int32_t kInputKitStandardControls[] = {
    kInputControlLeftStickUp, kInputControlLeftStickDown, kInputControlLeftStickLeft, kInputControlLeftStickRight,
    kInputControlRightStickUp, kInputControlRightStickDown, kInputControlRightStickLeft, kInputControlRightStickRight,
    kInputControlDPadUp, kInputControlDPadDown, kInputControlDPadLeft, kInputControlDPadRight,
    kInputControlLeftTrigger, kInputControlRightTrigger, kInputControlLeftBumper, kInputControlRightBumper,
    kInputControlAction1, kInputControlAction2, kInputControlAction3, kInputControlAction4,
    kInputControlCommand,
};
// Counted here because the header declares the array without a size, so other files cannot.
const int32_t kInputKitStandardControlCount = sizeof(kInputKitStandardControls) / sizeof(kInputKitStandardControls[0]);
