#pragma once
// Raising exceptions by name and the argument errors bindings raise. Bindings
// raise only through these and Raise, and keep their locks and buffers in
// RAII holders so that the raise releases them.
#include <source_location>
#include "Platform/ScriptRuntime/ScriptExceptions.h"

// A new exception of the named class with the message (no constructor run
// beyond phase 1). A name that is no exception class is logged and gives a
// System.Exception, so that the raise still happens.
Ref<Exception> NewExceptionByName(const char* nameSpace, const char* name, const char* message);

// Raises an exception whose class is known only at run time, thrown as a
// pointer to its class (catch handlers match the thrown pointer's type).
[[noreturn]] void RaiseException(const Ref<Exception>& exception, const std::source_location& site = std::source_location::current());

[[noreturn]] void RaiseExceptionByName(const char* nameSpace, const char* name, const char* message,
    const std::source_location& site = std::source_location::current());

// "Value cannot be null." naming the parameter.
[[noreturn]] void RaiseArgumentNullException(const char* paramName, const std::source_location& site = std::source_location::current());
