#pragma once
// Exceptions of "mscorlib.dll" that the arithmetic helpers and unfinished
// members raise.
#include "Platform/ScriptRuntime/ScriptExceptions.h"

class NotImplementedException : public SystemException
{
    TARVO_CLASS_NAMED(NotImplementedException, SystemException, "NotImplementedException", "System", kCorlibImageName)
public:
    NotImplementedException() { SetHResult(static_cast<int32_t>(0x80004001u)); }
};

class DivideByZeroException : public ArithmeticException
{
    TARVO_CLASS_NAMED(DivideByZeroException, ArithmeticException, "DivideByZeroException", "System", kCorlibImageName)
public:
    DivideByZeroException() { SetHResult(static_cast<int32_t>(0x80020012u)); }
};

// "Attempted to divide by zero."
[[noreturn]] void RaiseDivideByZeroException();
// "The method or operation is not implemented."
[[noreturn]] void RaiseNotImplementedException();
