/*
 * Forwards the application calls of scripts to the engine's internal calls, and hands low-memory
 * and log messages to the handlers scripts have set. Each forwarder keeps its ICall in a
 * function-local static, built from a signature string on the first call and reused afterwards.
 * The two Call methods work the other way: they read a handler, skip it when null, and invoke it.
 */
#include "Scripts/Engine/Application/Application.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"

namespace TarvoEngine
{
    void Application::Quit()
    {
        static ICall<void()> s_Call{ "TarvoEngine.Application::Quit()" };
        s_Call();
    }

    bool Application::get_isPlaying()
    {
        static ICall<bool()> s_Call{ "TarvoEngine.Application::get_isPlaying()" };
        return s_Call();
    }

    bool Application::get_isEditor()
    {
        static ICall<bool()> s_Call{ "TarvoEngine.Application::get_isEditor()" };
        return s_Call();
    }

    int32_t Application::get_platform()
    {
        static ICall<int32_t()> s_Call{ "TarvoEngine.Application::get_platform()" };
        return s_Call();
    }

    Ref<String> Application::get_persistentDataPath()
    {
        static ICall<Ref<String>()> s_Call{ "TarvoEngine.Application::get_persistentDataPath()" };
        return s_Call();
    }

    Ref<String> Application::get_tarvoVersion()
    {
        static ICall<Ref<String>()> s_Call{ "TarvoEngine.Application::get_tarvoVersion()" };
        return s_Call();
    }

    void Application::OpenURL(const Ref<String>& url)
    {
        // The string spells the parameter as System.String while the template uses Ref<String>;
        // change both together.
        static ICall<void(Ref<String>)> s_Call{ "TarvoEngine.Application::OpenURL(System.String)" };
        s_Call(url);
    }

    void Application::set_targetFrameRate(int32_t framesPerSecond)
    {
        static ICall<void(int32_t)> s_Call{ "TarvoEngine.Application::set_targetFrameRate(System.Int32)" };
        s_Call(framesPerSecond);
    }

    void Application::CallLowMemory()
    {
        // Held in a local so that the null test and the call use the same handler.
        const Ref<LowMemoryHandler> handler = lowMemoryHandler.Get();
        if (!handler.IsNull())
            handler->Invoke();
    }

    void Application::CallLogCallback(const Ref<String>& message, const Ref<String>& stackTrace, int32_t type, bool invokedOnMainThread)
    {
        // A main-thread message reaches logHandler first and then the threaded handler below; one
        // from another thread reaches only the latter.
        if (invokedOnMainThread)
        {
            const Ref<LogMessageHandler> handler = logHandler.Get();
            if (!handler.IsNull())
                handler->Invoke(message, stackTrace, type);
        }
        const Ref<LogMessageHandler> threaded = threadedLogHandler.Get();
        if (!threaded.IsNull())
            threaded->Invoke(message, stackTrace, type);
    }
}
