#pragma once
// Control ids of the input kit. A device keeps one slot per id; a screen
// control or a binding names its target by id (0 = none). Ids 500-519 are
// the generic buttons of controllers without a standard layout.
#include <cstdint>

enum InputKitControlType : int32_t
{
    kInputControlNone = 0,
    kInputControlLeftStickUp = 1,
    kInputControlLeftStickDown = 2,
    kInputControlLeftStickLeft = 3,
    kInputControlLeftStickRight = 4,
    kInputControlRightStickUp = 6,
    kInputControlRightStickDown = 7,
    kInputControlRightStickLeft = 8,
    kInputControlRightStickRight = 9,
    kInputControlDPadUp = 11,
    kInputControlDPadDown = 12,
    kInputControlDPadLeft = 13,
    kInputControlDPadRight = 14,
    kInputControlLeftTrigger = 15,
    kInputControlRightTrigger = 16,
    kInputControlLeftBumper = 17,
    kInputControlRightBumper = 18,
    kInputControlAction1 = 19,
    kInputControlAction2 = 20,
    kInputControlAction3 = 21,
    kInputControlAction4 = 22,
    kInputControlBack = 100,
    kInputControlCommand = 106,
    kInputControlButton0 = 500,
    kInputControlButton19 = 519,
    // One slot per id from 0 to 520.
    kInputControlSlotCount = 521
};

// The enumeration's text of an id ("Action1", "Button7"); null for an id the
// enumeration does not name.
const char* GetInputKitControlTypeName(int32_t id);

// The controls of a standard controller, in registration order: both
// sticks' four directions, the direction pad, triggers, bumpers, the four
// action buttons and the command button.
extern const int32_t kInputKitStandardControls[];
extern const int32_t kInputKitStandardControlCount;
