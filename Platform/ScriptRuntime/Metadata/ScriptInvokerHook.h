#pragma once
// The hook through which invocation supplies the invoker of a registered
// method. Registration asks GetScriptInvoker<&T::Method>() for every method it
// records; the invoker is generated from the member or function pointer (see
// Invocation/ScriptInvokers.h for the argument conventions).
#include "Platform/ScriptRuntime/Invocation/ScriptInvokers.h"
#include "Platform/ScriptRuntime/Metadata/ScriptMetadata.h"

template<auto Method>
ScriptInvoker GetScriptInvoker()
{
    return &GeneratedScriptInvoker<Method>;
}
