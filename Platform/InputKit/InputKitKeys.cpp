/*
 * Translates between the kit's key codes and the engine's, and names keys and mouse codes, out of
 * two constant tables. A kit code is a table position plus one, so going from the kit to the
 * engine or to a name is a range check and an index, while the way back from an engine code is a
 * linear search.
 */
#include "Platform/InputKit/InputKitKeys.h"

namespace
{
struct KitKey
{
    int32_t engine;
    const char* name;
};

// Index = kit key code - 1; engine codes as the engine's key table has them.
const KitKey kKitKeys[kInputKitKeyCount] = {
    { 282, "F1" }, { 283, "F2" }, { 284, "F3" }, { 285, "F4" }, { 286, "F5" }, { 287, "F6" }, { 288, "F7" }, { 289, "F8" }, { 290, "F9" },
    { 291, "F10" }, { 292, "F11" }, { 293, "F12" }, { 27, "Escape" }, { 48, "0" }, { 49, "1" }, { 50, "2" }, { 51, "3" }, { 52, "4" },
    { 53, "5" }, { 54, "6" }, { 55, "7" }, { 56, "8" }, { 57, "9" }, { 13, "Return" }, { 9, "Tab" }, { 8, "Backspace" }, { 127, "Delete" },
    { 277, "Insert" }, { 278, "Home" }, { 279, "End" }, { 280, "Page Up" }, { 281, "Page Down" }, { 304, "Left Shift" }, { 303, "Right Shift" },
    { 301, "Caps Lock" }, { 306, "Left Control" }, { 305, "Right Control" }, { 308, "Left Alt" }, { 307, "Right Alt" }, { 310, "Left Command" },
    { 309, "Right Command" }, { 45, "Minus" }, { 61, "Equals" }, { 91, "Left Bracket" }, { 93, "Right Bracket" }, { 59, "Semicolon" },
    { 39, "Quote" }, { 44, "Comma" }, { 46, "Period" }, { 97, "A" }, { 98, "B" }, { 99, "C" }, { 100, "D" }, { 101, "E" }, { 102, "F" },
    { 103, "G" }, { 104, "H" }, { 105, "I" }, { 106, "J" }, { 107, "K" }, { 108, "L" }, { 109, "M" }, { 110, "N" }, { 111, "O" },
    { 112, "P" }, { 113, "Q" }, { 114, "R" }, { 115, "S" }, { 116, "T" }, { 117, "U" }, { 118, "V" }, { 119, "W" }, { 120, "X" },
    { 121, "Y" }, { 122, "Z" }, { 32, "Space" }, { 47, "Slash" }, { 92, "Backslash" }, { 96, "Back Quote" }, { 271, "Keypad Enter" },
    { 270, "Keypad Plus" }, { 269, "Keypad Minus" }, { 276, "Left Arrow" }, { 275, "Right Arrow" }, { 273, "Up Arrow" }, { 274, "Down Arrow" },
};

// The last mouse code, 7, doubles as the array's size because the codes run from 1 without a gap;
// code 4 is at index 3, "Move Left".
const char* const kMouseNames[kInputKitMouseMoveUp] = { "Left Button", "Right Button", "Middle Button", "Move Left", "Move Right", "Move Down",
    "Move Up" };
}

int32_t InputKitKeyToEngine(int32_t kitKey)
{
    // Code 36 reads entry 35, "Left Control", and gives 306.
    return kitKey >= 1 && kitKey <= kInputKitKeyCount ? kKitKeys[kitKey - 1].engine : 0;
}

int32_t InputKitKeyFromEngine(int32_t engineKey)
{
    // No engine code stands in two rows, so the first match is the one match and a kit code
    // survives the trip to the engine code and back.
    for (int32_t i = 0; i < kInputKitKeyCount; ++i)
        if (kKitKeys[i].engine == engineKey)
            return i + 1;
    // Kit codes start at 1, which leaves 0 free to mean no key.
    return 0;
}

const char* InputKitKeyName(int32_t kitKey) { return kitKey >= 1 && kitKey <= kInputKitKeyCount ? kKitKeys[kitKey - 1].name : nullptr; }

const char* InputKitMouseName(int32_t mouseCode)
{
    return mouseCode >= kInputKitMouseLeftButton && mouseCode <= kInputKitMouseMoveUp ? kMouseNames[mouseCode - 1] : nullptr;
}
