#pragma once
// Script strings for engine code.
#include <cstddef>
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Mono/ScriptingObjects.h"

namespace Scripting
{
    // From NUL-terminated UTF-8 (null: the empty string).
    ScriptingObjectPtr NewString(const char* utf8);
    // From byteCount bytes of UTF-8, embedded NULs kept.
    ScriptingObjectPtr NewStringWithLength(const char* utf8, size_t byteCount);
    // The text with the String label; null gives the empty text. Below 500
    // units the conversion buffer is on the stack.
    core::string StringToUTF8(ScriptingObjectPtr string);
}
