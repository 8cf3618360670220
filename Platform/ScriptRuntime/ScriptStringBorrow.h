#pragma once
// Lending a script string's units to engine code that takes UTF16String,
// without copying them.
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Runtime/Core/Strings/UTF16String.h"

// Frees target's owned text; for a non-null, non-empty string target then
// points at its units with its length and owns nothing (the string must stay
// alive, e.g. in a handle or pin, while target is used); else target is
// empty.
void BorrowScriptString(UTF16String& target, const Ref<String>& string);
