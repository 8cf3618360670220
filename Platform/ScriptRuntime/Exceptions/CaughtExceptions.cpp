/*
 * Sorts whatever a catch handler holds by rethrowing it and matching its type. ToScriptException
 * relies on Translate for this, then clears the in-flight mark.
 */
#include "Platform/ScriptRuntime/Exceptions/CaughtExceptions.h"

#include <exception>
#include <new>

namespace
{
    Exception* NewWrapping(const char* text) noexcept
    {
        // Creating the string or the exception can itself raise; that exception then stands in for
        // the wrapper.
        try
        {
            return New<Exception>(String::NewFromUTF8(text)).operator->();
        }
        catch (Exception* outOfMemory)
        {
            return outOfMemory;
        }
    }

    Exception* Translate() noexcept
    {
        try
        {
            // Outside a catch handler this rethrow would call std::terminate.
            throw;
        }
        catch (Exception* exception)
        {
            return exception;
        }
        catch (const std::bad_alloc&)
        {
            return static_cast<Exception*>(GetPreparedOutOfMemoryException().GetObject());
        }
        catch (const std::exception& exception)
        {
            return NewWrapping(exception.what());
        }
        catch (...)
        {
            return NewWrapping("A native exception that is not a script exception was thrown.");
        }
    }
}

Exception* ToScriptException() noexcept
{
    Exception* exception = Translate();
    // Comes after Translate, whose allocations may raise too.
    ScriptRuntime::SetExceptionInFlight(nullptr);
    return exception;
}
