#pragma once
// Hands a script exception that nothing caught to the crash report.
#include "Platform/ScriptRuntime/ScriptString.h"

namespace Scripting
{
    // Off the main thread: nothing. On the main thread: copies the three
    // texts (null stays null) into the crash report record, sets its flag and
    // ends the process at once with a trap instruction (SIGILL), so that the
    // crash capture runs.
    void NativeUnhandledExceptionHandler(const Ref<String>& typeName, const Ref<String>& message, const Ref<String>& stackTrace);
}
