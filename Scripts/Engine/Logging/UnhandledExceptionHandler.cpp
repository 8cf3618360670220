/*
 * Turns an exception that no script code caught into log entries and a crash record.
 * RegisterUECatcher hooks a delegate to the AppDomain event, the event leads to
 * OnUnhandledException, and that walks the exception chain through Debug before it hands three
 * strings to the engine by an internal call. The log has to come first, because on the main thread
 * the internal call ends the process.
 */
#include "Scripts/Engine/Logging/UnhandledExceptionHandler.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/Metadata/ScriptReflection.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Logging/StackTraceUtility.h"

namespace TarvoEngine
{
    void UnhandledExceptionHandler::RegisterUECatcher()
    {
        // The runtime keeps the subscription for the rest of the run: one is
        // enough however often the images are loaded.
        if (!s_Catcher.Get().IsNull())
            return;
        Ref<UnhandledExceptionEventHandler> catcher = UnhandledExceptionEventHandler::FromFunction(
            [](Ref<ScriptObject> sender, Ref<UnhandledExceptionEventArgs> args) { OnUnhandledException(sender, args); });
        // The stored reference is also what the guard above tests, so it has to be set for a
        // second call to return early.
        s_Catcher = catcher;
        AppDomain::add_UnhandledException(catcher);
    }

    void UnhandledExceptionHandler::OnUnhandledException(const Ref<ScriptObject>& sender, const Ref<UnhandledExceptionEventArgs>& args)
    {
        (void)sender;
        // The event carries a plain object. The cast gives null when what was thrown is not an
        // exception.
        const Ref<::Exception> exception = As<::Exception>(args->get_ExceptionObject());
        if (exception.IsNull())
        {
            // Nothing can be logged here, but the engine is still told, so the crash record is
            // flagged with null texts.
            NativeUnhandledExceptionHandler(Ref<String>(), Ref<String>(), Ref<String>());
            return;
        }
        LogExceptionChain(String::NewFromUTF8("Unhandled Exception: "), exception);
        NativeUnhandledExceptionHandler(Type::Of(exception->GetClass())->get_FullName(), exception->GetMessage(),
            StackTraceUtility::FormatStackTrace(New<StackTrace>(exception)));
    }

    void UnhandledExceptionHandler::LogExceptionChain(const Ref<String>& title, const Ref<::Exception>& exception)
    {
        (void)title;
        // Outermost first: an exception with two inner ones gives three log entries.
        for (Ref<::Exception> current = exception; !current.IsNull(); current = current->GetInnerException())
            Debug::LogException(current);
    }

    void UnhandledExceptionHandler::NativeUnhandledExceptionHandler(const Ref<String>& typeName, const Ref<String>& message, const Ref<String>& stackTrace)
    {
        // Built on the first call and reused. The parameter list in the name mirrors the three
        // String arguments.
        static ICall<void(Ref<String>, Ref<String>, Ref<String>)> s_Call{
            "TarvoEngine.UnhandledExceptionHandler::NativeUnhandledExceptionHandler(System.String,System.String,System.String)"};
        s_Call(typeName, message, stackTrace);
    }
}
