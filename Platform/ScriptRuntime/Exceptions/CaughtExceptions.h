#pragma once
// Where script code meets engine code (invocation, class initialisation,
// thread entries), whatever was thrown becomes a script exception.
#include "Platform/ScriptRuntime/ScriptExceptions.h"

// Only inside a catch handler: the exception being handled as a script
// exception. A script exception is itself; std::bad_alloc the preallocated
// OutOfMemoryException; another std::exception a System.Exception with its
// text; anything else a System.Exception saying so. Clears the thread's
// exception in flight.
Exception* ToScriptException() noexcept;
