#pragma once
// "TarvoEngine.UnhandledExceptionHandler": logs an exception that escaped a
// script thread, with its inner exceptions, and hands it to the crash report.
#include "Platform/ScriptRuntime/Corlib/System/AppDomain.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Engine/EngineObject.h"

namespace TarvoEngine
{
    class UnhandledExceptionHandler : public ScriptObject
    {
        TARVO_CLASS_NAMED(UnhandledExceptionHandler, ScriptObject, "UnhandledExceptionHandler", "TarvoEngine", kEngineImage)
    public:
        // Subscribes OnUnhandledException to the domain's event; the first
        // call makes the one delegate and subscribes it, later calls find it.
        static void RegisterUECatcher();
        static void OnUnhandledException(const Ref<ScriptObject>& sender, const Ref<UnhandledExceptionEventArgs>& args);
        // Logs the exception and then each inner one; the title is not used.
        static void LogExceptionChain(const Ref<String>& title, const Ref<::Exception>& exception);
        static void NativeUnhandledExceptionHandler(const Ref<String>& typeName, const Ref<String>& message, const Ref<String>& stackTrace);

    private:
        static inline StaticRef<UnhandledExceptionEventHandler> s_Catcher;
    };
}
