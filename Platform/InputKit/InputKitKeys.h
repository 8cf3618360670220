#pragma once
// The kit's own key numbering, in which bindings name keys (1-12 the
// function keys, 13 Escape, 14-23 the digits, 24-49 editing keys, modifiers
// and punctuation (36 the left control key), 50-75 the letters, 76 Space,
// 83-86 the left, right, up and down arrows), each with the engine's key
// code it reads and its name; and the mouse codes of mouse bindings (1-3
// the left, right and middle buttons, 4-7 the mouse's left, right, down
// and up motion).
#include <cstdint>

enum : int32_t
{
    kInputKitKeyEscape = 13,
    kInputKitKeyCount = 86,
    kInputKitMouseLeftButton = 1,
    kInputKitMouseMiddleButton = 3,
    kInputKitMouseMoveLeft = 4,
    kInputKitMouseMoveUp = 7
};

// The engine key code of a kit key; 0 outside the table.
int32_t InputKitKeyToEngine(int32_t kitKey);
// The kit key of an engine key code; 0 for a key the table lacks.
int32_t InputKitKeyFromEngine(int32_t engineKey);
// The key's or mouse code's name; null outside the table.
const char* InputKitKeyName(int32_t kitKey);
const char* InputKitMouseName(int32_t mouseCode);
