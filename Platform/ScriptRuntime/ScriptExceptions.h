#pragma once
// The script exception classes the runtime raises. Script exceptions are C++
// exceptions thrown as pointers to the script exception object (catch them as
// Exception*); while one is in flight it is a root of its thread.
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"

class Exception : public ScriptObject
{
    TARVO_CLASS_NAMED(Exception, ScriptObject, "Exception", "System", kCorlibImageName)
public:
    void Ctor() {}
    void Ctor(const Ref<String>& message) { m_Message = message; }

    Ref<String> GetMessage() const { return m_Message; }

private:
    Ref<String> m_Message;
};

#define TARVO_CORLIB_EXCEPTION(T, Base) \
    class T : public Base \
    { \
        TARVO_CLASS_NAMED(T, Base, #T, "System", kCorlibImageName) \
    };

TARVO_CORLIB_EXCEPTION(SystemException, Exception)
TARVO_CORLIB_EXCEPTION(NullReferenceException, SystemException)
TARVO_CORLIB_EXCEPTION(IndexOutOfRangeException, SystemException)
TARVO_CORLIB_EXCEPTION(InvalidCastException, SystemException)
TARVO_CORLIB_EXCEPTION(ArrayTypeMismatchException, SystemException)
TARVO_CORLIB_EXCEPTION(ArithmeticException, SystemException)
TARVO_CORLIB_EXCEPTION(OverflowException, ArithmeticException)
TARVO_CORLIB_EXCEPTION(OutOfMemoryException, SystemException)

#undef TARVO_CORLIB_EXCEPTION

// Sets the thread's exception in flight and throws it as a pointer.
template<class E>
[[noreturn]] void Raise(const Ref<E>& exception)
{
    E* thrown = exception.operator->();
    ScriptRuntime::SetExceptionInFlight(thrown);
    throw thrown;
}

[[noreturn]] void RaiseIndexOutOfRangeException();
[[noreturn]] void RaiseArrayTypeMismatchException();
[[noreturn]] void RaiseOverflowException();
// Raises the exception made at start-up: there may be no memory for a new one.
[[noreturn]] void RaiseOutOfMemoryException();
// Makes the preallocated out-of-memory exception; start-up calls it.
void PrepareOutOfMemoryException();

// "Name: message", as the runtime logs an exception nobody caught.
core::string DescribeScriptException(ScriptObject* exception);
