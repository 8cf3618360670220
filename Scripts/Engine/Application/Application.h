#pragma once
// "TarvoEngine.Application": asking about and controlling the running
// application, and the two callbacks through which the engine hands scripts
// its low-memory warnings and log messages. The handler fields start null
// and are read without a lock.
#include "Platform/ScriptRuntime/Corlib/Delegates/DelegateOf.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Engine/EngineObject.h"

namespace TarvoEngine
{
    class Application : public ScriptObject
    {
        TARVO_CLASS_NAMED(Application, ScriptObject, "Application", "TarvoEngine", kEngineImage)
    public:
        // "Application+LogMessageHandler": (message, stack trace, LogType).
        class LogMessageHandler : public DelegateOf<LogMessageHandler, void(Ref<String>, Ref<String>, int32_t)>
        {
            TARVO_CLASS_NAMED(LogMessageHandler, MulticastDelegate, "LogMessageHandler", "", kEngineImage)
        };

        // "Application+LowMemoryHandler".
        class LowMemoryHandler : public DelegateOf<LowMemoryHandler, void()>
        {
            TARVO_CLASS_NAMED(LowMemoryHandler, MulticastDelegate, "LowMemoryHandler", "", kEngineImage)
        };

        // Sets both quit flags; the run ends after the current frame.
        static void Quit();
        static bool get_isPlaying();
        static bool get_isEditor();
        static int32_t get_platform();
        static Ref<String> get_persistentDataPath();
        static Ref<String> get_tarvoVersion();
        // Only absolute http, https and mailto URLs are opened.
        static void OpenURL(const Ref<String>& url);
        static void set_targetFrameRate(int32_t framesPerSecond);

        // Called by the engine when the system warns of low memory.
        static void CallLowMemory();
        // Called by the engine for each log message it passes to scripts:
        // logHandler hears main-thread messages only, threadedLogHandler
        // every message, after logHandler.
        static void CallLogCallback(const Ref<String>& message, const Ref<String>& stackTrace, int32_t type, bool invokedOnMainThread);

        static inline StaticRef<LowMemoryHandler> lowMemoryHandler;
        static inline StaticRef<LogMessageHandler> logHandler;
        static inline StaticRef<LogMessageHandler> threadedLogHandler;
    };
}
