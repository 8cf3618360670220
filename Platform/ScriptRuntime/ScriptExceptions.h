#pragma once
// The script exception classes the runtime raises. Script exceptions are C++
// exceptions thrown as pointers to the script exception object (catch them as
// Exception*); while one is in flight it is a root of its thread. Raise
// records the thread's script frames and the throw site.
#include <source_location>
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"

struct ScriptMethodInfo;

// One frame of a recorded stack trace.
struct ScriptStackFrameData
{
    TARVO_STRUCT_NAMED(ScriptStackFrameData, "StackFrameData", "System.Diagnostics", kCorlibImageName)
    const ScriptMethodInfo* method = nullptr;
    const char* function = nullptr;
    const char* file = nullptr;
    int32_t line = 0;
};

class Exception : public ScriptObject
{
    TARVO_CLASS_NAMED(Exception, ScriptObject, "Exception", "System", kCorlibImageName)
public:
    void Ctor() {}
    void Ctor(const Ref<String>& message) { m_Message = message; }
    void Ctor(const Ref<String>& message, const Ref<Exception>& innerException)
    {
        m_Message = message;
        m_InnerException = innerException;
    }

    Ref<String> GetMessage() const { return m_Message; }
    void SetMessage(const Ref<String>& message) { m_Message = message; }
    Ref<Exception> GetInnerException() const { return m_InnerException; }
    void SetInnerException(const Ref<Exception>& innerException) { m_InnerException = innerException; }
    int32_t GetHResult() const { return m_HResult; }
    void SetHResult(int32_t result) { m_HResult = result; }
    // The frames recorded when it was raised, innermost first; null before.
    Ref<Array<ScriptStackFrameData>> GetStackFrames() const { return m_StackFrames; }
    void SetStackFrames(const Ref<Array<ScriptStackFrameData>>& frames) { m_StackFrames = frames; }

private:
    Ref<String> m_Message;
    Ref<Exception> m_InnerException;
    Ref<Array<ScriptStackFrameData>> m_StackFrames;
    int32_t m_HResult = static_cast<int32_t>(0x80131500u);
};

// A corlib exception class with its result code (set in phase 1).
#define TARVO_CORLIB_EXCEPTION(T, Base, hresult) \
    class T : public Base \
    { \
        TARVO_CLASS_NAMED(T, Base, #T, "System", kCorlibImageName) \
    public: \
        T() { SetHResult(static_cast<int32_t>(hresult)); } \
    };

TARVO_CORLIB_EXCEPTION(SystemException, Exception, 0x80131501u)
TARVO_CORLIB_EXCEPTION(NullReferenceException, SystemException, 0x80004003u)
TARVO_CORLIB_EXCEPTION(IndexOutOfRangeException, SystemException, 0x80131508u)
TARVO_CORLIB_EXCEPTION(InvalidCastException, SystemException, 0x80004002u)
TARVO_CORLIB_EXCEPTION(ArrayTypeMismatchException, SystemException, 0x80131503u)
TARVO_CORLIB_EXCEPTION(ArithmeticException, SystemException, 0x80070216u)
TARVO_CORLIB_EXCEPTION(OverflowException, ArithmeticException, 0x80131516u)
TARVO_CORLIB_EXCEPTION(OutOfMemoryException, SystemException, 0x8007000Eu)
TARVO_CORLIB_EXCEPTION(InvalidOperationException, SystemException, 0x80131509u)
TARVO_CORLIB_EXCEPTION(MissingMethodException, SystemException, 0x80131513u)
TARVO_CORLIB_EXCEPTION(TypeInitializationException, SystemException, 0x80131534u)
TARVO_CORLIB_EXCEPTION(TargetParameterCountException, Exception, 0x8002000Eu)

// Argument errors also name the parameter.
class ArgumentException : public SystemException
{
    TARVO_CLASS_NAMED(ArgumentException, SystemException, "ArgumentException", "System", kCorlibImageName)
public:
    ArgumentException() { SetHResult(static_cast<int32_t>(0x80070057u)); }
    using SystemException::Ctor;
    void Ctor(const Ref<String>& message, const Ref<String>& paramName)
    {
        SetMessage(message);
        m_ParamName = paramName;
    }
    Ref<String> GetParamName() const { return m_ParamName; }

private:
    Ref<String> m_ParamName;
};

TARVO_CORLIB_EXCEPTION(ArgumentNullException, ArgumentException, 0x80004003u)
TARVO_CORLIB_EXCEPTION(ArgumentOutOfRangeException, ArgumentException, 0x80131502u)

#undef TARVO_CORLIB_EXCEPTION

// What a method invoked through reflection threw, as its inner exception.
// The runtime's MethodInfo.Invoke raises the method's own exception again,
// so only script code makes these.
class TargetInvocationException : public Exception
{
    TARVO_CLASS_NAMED(TargetInvocationException, Exception, "TargetInvocationException", "System.Reflection", kCorlibImageName)
public:
    TargetInvocationException() { SetHResult(static_cast<int32_t>(0x80131604u)); }
};

// Records the shadow stack and the throw site into the exception.
void RecordStackFrames(Exception* exception, const std::source_location& site);

// Throws the exception as a pointer to its own class (or its nearest base
// with a C++ class), whatever the type of the Ref that held it.
[[noreturn]] void ThrowScriptException(Exception* exception);

// Sets the thread's exception in flight and throws it as a pointer to the
// object's class: a catch of ArgumentException* catches an
// ArgumentException raised through a Ref<Exception>.
template<class E>
[[noreturn]] void Raise(const Ref<E>& exception, const std::source_location& site = std::source_location::current())
{
    E* thrown = exception.operator->();
    RecordStackFrames(thrown, site);
    ScriptRuntime::SetExceptionInFlight(thrown);
    ThrowScriptException(thrown);
}

// The first statement of a catch block that handles a script exception:
// when the block ends, however it ends, the thread's exception in flight is
// cleared, so the collector no longer keeps it.
//   catch (ArgumentException* e) { HandledScriptException handled; ... }
class HandledScriptException
{
public:
    HandledScriptException() = default;
    ~HandledScriptException() { ScriptRuntime::SetExceptionInFlight(nullptr); }
    HandledScriptException(const HandledScriptException&) = delete;
    HandledScriptException& operator=(const HandledScriptException&) = delete;
};

[[noreturn]] void RaiseIndexOutOfRangeException();
[[noreturn]] void RaiseArrayTypeMismatchException();
[[noreturn]] void RaiseOverflowException();
// Raises the exception made at start-up: there may be no memory for a new one.
[[noreturn]] void RaiseOutOfMemoryException();
// Makes the preallocated out-of-memory exception; start-up calls it.
void PrepareOutOfMemoryException();
// Null before start-up prepared it.
Ref<OutOfMemoryException> GetPreparedOutOfMemoryException();

// "Name: message", as the runtime logs an exception nobody caught.
core::string DescribeScriptException(ScriptObject* exception);
