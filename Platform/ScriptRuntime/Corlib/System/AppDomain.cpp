/*
 * Connects script handlers to the runtime's unhandled-exception callbacks. Subscribing wraps the
 * delegate in a strong handle and passes that handle as the callback's user data; when an
 * exception is reported, the callback turns it back into the delegate and invokes it with the
 * exception object and the terminating flag.
 */
#include "Platform/ScriptRuntime/Corlib/System/AppDomain.h"

#include <cstdint>
#include "Platform/ScriptRuntime/Exceptions/ScriptRaise.h"
#include "Platform/ScriptRuntime/Exceptions/UnhandledExceptions.h"
#include "Platform/ScriptRuntime/ScriptHandles.h"
#include "Runtime/Core/Logging/LogAssert.h"

namespace
{
    // userData is the strong handle that keeps the handler alive.
    void InvokeSubscribedHandler(ScriptObject* exception, bool isTerminating, void* userData) noexcept
    {
        const ScriptHandle handle = static_cast<ScriptHandle>(reinterpret_cast<uintptr_t>(userData));
        // The function is noexcept, so anything leaving it would end the process through
        // std::terminate. Script exceptions are logged with their description, all others with a
        // fixed text.
        try
        {
            Ref<UnhandledExceptionEventHandler> handler = Ref<UnhandledExceptionEventHandler>::FromObject(ScriptRuntime::GetHandleTarget(handle));
            if (!handler.IsNull())
                handler->Invoke(Ref<ScriptObject>(), New<UnhandledExceptionEventArgs>(RefTo(exception), isTerminating));
        }
        catch (Exception* thrown)
        {
            HandledScriptException handled;
            ErrorString(DescribeScriptException(thrown).c_str());
        }
        catch (...)
        {
            ErrorString("An unhandled-exception handler failed");
        }
    }
}

void AppDomain::add_UnhandledException(const Ref<UnhandledExceptionEventHandler>& handler)
{
    // Checked before a handle is made, so a rejected call leaves nothing behind.
    if (handler.IsNull())
        RaiseArgumentNullException("value");
    const ScriptHandle handle = ScriptRuntime::NewStrongHandle(handler.GetObject());
    // Without a handle the callback would have no delegate to find, so this raises before
    // subscribing.
    if (handle == kNoScriptHandle)
        RaiseOutOfMemoryException();
    ScriptRuntime::AddUnhandledExceptionHandler(&InvokeSubscribedHandler, reinterpret_cast<void*>(static_cast<uintptr_t>(handle)));
}

void RegisterAppDomainScriptClasses(ScriptRegistration& r)
{
    r.Class<UnhandledExceptionEventArgs>("System", "UnhandledExceptionEventArgs")
        .Method<&UnhandledExceptionEventArgs::get_ExceptionObject>("get_ExceptionObject")
        .Method<&UnhandledExceptionEventArgs::get_IsTerminating>("get_IsTerminating");
    // Kept in a variable because the parent class and the delegate's own members are added to the
    // same builder in separate steps.
    ScriptClassBuilder<UnhandledExceptionEventHandler> handler = r.Class<UnhandledExceptionEventHandler>("System", "UnhandledExceptionEventHandler");
    handler.Parent<MulticastDelegate>();
    UnhandledExceptionEventHandler::RegisterScriptMembers(handler);
    r.Class<AppDomain>("System", "AppDomain").Sealed().Method<&AppDomain::add_UnhandledException>("add_UnhandledException");
}
