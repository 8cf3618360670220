#pragma once
// A script string as UTF-8 for a test's expectations; a null reference reads
// "<null>", so that a failure shows it apart from the empty string.
#include <string>
#include "Platform/ScriptRuntime/ScriptString.h"

namespace TarvoTestStrings
{
    inline Ref<String> S(const char* text) { return String::NewFromUTF8(text); }
}

inline std::string ScriptText(const Ref<String>& text)
{
    return text.IsNull() ? "<null>" : ScriptStringToUTF8(text).c_str();
}
