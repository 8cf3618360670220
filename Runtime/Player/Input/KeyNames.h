#pragma once
// Key codes and their names. Codes run from 0 (no key) to 569; mouse button
// b is code 323 + b, joystick buttons follow from 330. The names are the
// vocabulary of the serialized input axes and of key-by-name queries.
#include <cstdint>
#include "Runtime/Core/Strings/CoreString.h"

enum : int32_t
{
    kKeyCodeCount = 570,
    kFirstMouseButtonKey = 323,
    kMouseButtonKeyCount = 7
};

// The name of a code; "" for an unnamed code and outside 0-569.
const char* KeyToString(int32_t code);
// The code of a name; 0 for "", an unknown name, or before the map exists.
int32_t StringToKey(const core::string& name);

// The name-to-code map lives from the input manager class's initialisation
// to its clean-up.
void CreateKeyNameMap();
void DestroyKeyNameMap();
