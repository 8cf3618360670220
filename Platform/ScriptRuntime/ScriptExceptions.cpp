/*
 * Raises the runtime's own script exceptions and describes an exception as text. The ordinary ones
 * are made on the spot and go through Raise, which ends in ThrowScriptException. Running out of
 * memory cannot rely on a new object, so PrepareOutOfMemoryException makes a shared one in advance
 * and RaiseOutOfMemoryException throws that.
 */
#include "Platform/ScriptRuntime/ScriptExceptions.h"

#include "Platform/ScriptRuntime/ScriptRoots.h"
#include <cstdlib>
#include "Runtime/Core/Logging/LogAssert.h"

namespace
{
    template<class E>
    [[noreturn]] void RaiseNew(const char* message)
    {
        Raise(New<E>(String::NewFromUTF8(message)));
    }

    // A function-local static is constructed on first use, whatever the order in which other
    // statics are initialised.
    StaticRef<OutOfMemoryException>& PreparedOutOfMemory()
    {
        static StaticRef<OutOfMemoryException> s_Exception;
        return s_Exception;
    }
}

void RaiseNullReferenceException() { RaiseNew<NullReferenceException>("Object reference not set to an instance of an object."); }
void RaiseInvalidCastException() { RaiseNew<InvalidCastException>("Specified cast is not valid."); }
void RaiseIndexOutOfRangeException() { RaiseNew<IndexOutOfRangeException>("Index was outside the bounds of the array."); }
void RaiseArrayTypeMismatchException() { RaiseNew<ArrayTypeMismatchException>("Attempted to access an element as a type incompatible with the array."); }
void RaiseOverflowException() { RaiseNew<OverflowException>("Arithmetic operation resulted in an overflow."); }

void ThrowScriptException(Exception* exception)
{
    const ScriptClass* klass = exception->GetClass();
    // NewScriptClass does not copy raise, so a class without its own is thrown as its nearest base
    // that has one. Some ancestor must have it, or the walk runs off the root.
    while (klass->raise == nullptr)
        klass = klass->parent;
    klass->raise(exception);
    __builtin_unreachable();
}

void PrepareOutOfMemoryException()
{
    // A repeated call keeps the first object.
    if (PreparedOutOfMemory().Get().IsNull())
        PreparedOutOfMemory() = New<OutOfMemoryException>(String::NewFromUTF8("Insufficient memory to continue the execution of the program."));
}

Ref<OutOfMemoryException> GetPreparedOutOfMemoryException()
{
    return PreparedOutOfMemory().Get();
}

void RaiseOutOfMemoryException()
{
    Ref<OutOfMemoryException> exception = PreparedOutOfMemory().Get();
    if (exception.IsNull())
    {
        // Only before start-up: nothing to raise with.
        LogMessage("The script heap is exhausted", 0, "", 0, kLogModeFatalError, 0, 0, nullptr);
        abort();
    }
    // Shared and made in advance: it records no frames.
    OutOfMemoryException* thrown = exception.operator->();
    ScriptRuntime::SetExceptionInFlight(thrown);
    // The pointer already has the object's C++ type, so no raise hook is needed.
    throw thrown;
}

core::string DescribeScriptException(ScriptObject* exception)
{
    if (exception == nullptr)
        return core::string();
    core::string text = exception->GetClass()->name;
    // Anything that is not an Exception, or has an empty message, yields the bare class name.
    if (IsInstanceOf(exception, Exception::StaticClass()))
    {
        const core::string message = ScriptStringToUTF8(static_cast<Exception*>(exception)->GetMessage());
        if (!message.empty())
        {
            text += ": ";
            text += message;
        }
    }
    return text;
}
