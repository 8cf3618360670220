/*
 * Names are looked up by index, codes through a sorted map, and both draw on the same text. The
 * table of fixed-size name buffers is filled whole the first time a code in range is asked for.
 * CreateKeyNameMap then runs each code through KeyToString to fill the map. StringToKey finds
 * names only between that call and DestroyKeyNameMap, and answers 0 at other times.
 */
#include "Runtime/Player/Input/KeyNames.h"

#include <cstdio>
#include <functional>
#include <map>
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Memory/Memory.h"

namespace
{
typedef std::map<core::string, int32_t, std::less<core::string>, stl_allocator<std::pair<const core::string, int32_t>, kMemInput> >
    KeyNameMap;

KeyNameMap* s_KeyNameMap = nullptr;

// A run of consecutive codes in which names[i] belongs to code first + i: { 12, kClear, 2 } makes
// 12 "clear" and 13 "return".
struct NamedRange
{
    int32_t first;
    const char* const* names;
    // Must match the length of the array behind names, as the table's loop reads exactly this many
    // entries.
    int32_t count;
};

const char* const kControlKeys[] = { "backspace", "tab" };
const char* const kClear[] = { "clear", "return" };
const char* const kPause[] = { "pause" };
const char* const kEscape[] = { "escape" };
const char* const kSpace[] = { "space", "!", "\"", "#", "$" };
const char* const kPunctuation[] = { "&", "'", "(", ")", "*", "+", ",", "-", ".", "/", "0", "1", "2", "3", "4", "5", "6",
    "7", "8", "9", ":", ";", "<", "=", ">", "?", "@" };
const char* const kBrackets[] = { "[", "\\", "]", "^", "_", "`", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l",
    "m", "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z" };
const char* const kDelete[] = { "delete" };
const char* const kKeypadAndNavigation[] = { "[0]", "[1]", "[2]", "[3]", "[4]", "[5]", "[6]", "[7]", "[8]", "[9]", "[.]",
    "[/]", "[*]", "[-]", "[+]", "enter", "equals", "up", "down", "right", "left", "insert", "home", "end", "page up",
    "page down", "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12", "f13", "f14", "f15" };
const char* const kModifiers[] = { "numlock", "caps lock", "scroll lock", "right shift", "left shift", "right ctrl",
    "left ctrl", "right alt", "left alt", "right cmd", "left cmd", "left super", "right super", "alt gr", "compose",
    "help", "print screen", "sys req", "break", "menu", "power", "euro", "undo", "mouse 0", "mouse 1", "mouse 2",
    "mouse 3", "mouse 4", "mouse 5", "mouse 6" };

// A name added to an array above needs its count raised here, and the run must not grow into the
// next one. Codes between runs stay unnamed, such as 37 between "$" (36) and "&" (38).
const NamedRange kNamedRanges[] = {
    { 8, kControlKeys, 2 }, { 12, kClear, 2 }, { 19, kPause, 1 }, { 27, kEscape, 1 }, { 32, kSpace, 5 },
    { 38, kPunctuation, 27 }, { 91, kBrackets, 32 }, { 127, kDelete, 1 }, { 256, kKeypadAndNavigation, 41 },
    { 300, kModifiers, 30 },
};

const int32_t kFirstWorldKey = 160;
const int32_t kWorldKeyCount = 96;
const int32_t kFirstJoystickButtonKey = 330;
const int32_t kJoystickButtonCount = 20;
const int32_t kFirstNumberedJoystickKey = 350;

// Every name in one table, built on first use (the formatted ones need a
// buffer of their own).
struct KeyNameTable
{
    // The longest name, "joystick 11 button 19", takes 22 bytes with its terminator; snprintf
    // would cut a longer one silently.
    static const size_t kMaxNameLength = 24;
    char names[kKeyCodeCount][kMaxNameLength];

    KeyNameTable()
    {
        // Codes that no loop below reaches keep this empty name.
        for (auto& name : names)
            name[0] = '\0';
        for (const NamedRange& range : kNamedRanges)
            for (int32_t i = 0; i < range.count; ++i)
                snprintf(names[range.first + i], kMaxNameLength, "%s", range.names[i]);
        for (int32_t i = 0; i < kWorldKeyCount; ++i)
            snprintf(names[kFirstWorldKey + i], kMaxNameLength, "world %d", int(i));
        for (int32_t i = 0; i < kJoystickButtonCount; ++i)
            snprintf(names[kFirstJoystickButtonKey + i], kMaxNameLength, "joystick button %d", int(i));
        for (int32_t code = kFirstNumberedJoystickKey; code < kKeyCodeCount; ++code)
        {
            // Joysticks count from 1 and buttons from 0: code 569 has offset 219, which gives
            // joystick 219 / 20 + 1 = 11 and button 219 % 20 = 19.
            const int32_t offset = code - kFirstNumberedJoystickKey;
            snprintf(names[code], kMaxNameLength, "joystick %d button %d", int(offset / kJoystickButtonCount + 1),
                int(offset % kJoystickButtonCount));
        }
    }
};

const KeyNameTable& GetKeyNameTable()
{
    static const KeyNameTable s_Table;
    return s_Table;
}
}

const char* KeyToString(int32_t code)
{
    if (code < 0 || code >= kKeyCodeCount)
        return "";
    return GetKeyNameTable().names[code];
}

int32_t StringToKey(const core::string& name)
{
    // The empty name needs its own test because the map does hold "", under the last unnamed code,
    // 299.
    if (name.empty() || s_KeyNameMap == nullptr)
        return 0;
    KeyNameMap::const_iterator found = s_KeyNameMap->find(name);
    return found != s_KeyNameMap->end() ? found->second : 0;
}

void CreateKeyNameMap()
{
    if (s_KeyNameMap != nullptr)
        return;
    s_KeyNameMap = NewWithLabel<KeyNameMap>(kMemInput);
    // In code order, empty names too: a later code takes over a name.
    for (int32_t code = 0; code < kKeyCodeCount; ++code)
        (*s_KeyNameMap)[core::string(KeyToString(code), kMemInput)] = code;
}

void DestroyKeyNameMap()
{
    DeleteWithLabel(s_KeyNameMap, kMemInput);
    // Back to null, so that later lookups answer 0 and the map can be created again.
    s_KeyNameMap = nullptr;
}
