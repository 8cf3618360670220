/*
 * Passes each time property straight to the engine through an internal call and registers the
 * class for script code. Nothing is cached here but the call objects, so two reads can differ if
 * the manager has moved on between them. The registration at the end ties each function to the
 * name script code uses.
 */
#include "Scripts/Engine/Time/Time.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"

namespace TarvoEngine
{
    float Time::get_time()
    {
        // Static, so the call object is built on the first use and kept for later ones. The string
        // names the native function and has to match its registered name exactly.
        static ICall<float()> s_Call{ "TarvoEngine.Time::get_time()" };
        return s_Call();
    }

    float Time::get_deltaTime()
    {
        static ICall<float()> s_Call{ "TarvoEngine.Time::get_deltaTime()" };
        return s_Call();
    }

    float Time::get_unscaledTime()
    {
        static ICall<float()> s_Call{ "TarvoEngine.Time::get_unscaledTime()" };
        return s_Call();
    }

    float Time::get_unscaledDeltaTime()
    {
        static ICall<float()> s_Call{ "TarvoEngine.Time::get_unscaledDeltaTime()" };
        return s_Call();
    }

    float Time::get_fixedDeltaTime()
    {
        static ICall<float()> s_Call{ "TarvoEngine.Time::get_fixedDeltaTime()" };
        return s_Call();
    }

    float Time::get_timeScale()
    {
        static ICall<float()> s_Call{ "TarvoEngine.Time::get_timeScale()" };
        return s_Call();
    }

    void Time::set_timeScale(float value)
    {
        // The parameter type is part of the name, in its script spelling: System.Single is the C++
        // float.
        static ICall<void(float)> s_Call{ "TarvoEngine.Time::set_timeScale(System.Single)" };
        s_Call(value);
    }

    int32_t Time::get_frameCount()
    {
        static ICall<int32_t()> s_Call{ "TarvoEngine.Time::get_frameCount()" };
        return s_Call();
    }

    float Time::get_realtimeSinceStartup()
    {
        static ICall<float()> s_Call{ "TarvoEngine.Time::get_realtimeSinceStartup()" };
        return s_Call();
    }
}

void RegisterTimeScriptClasses(ScriptRegistration& r)
{
    using TarvoEngine::Time;
    // Pointers to static member functions, so script code needs no instance.
    r.Class<Time>("TarvoEngine", "Time")
        .Sealed()
        .Method<&Time::get_time>("get_time")
        .Method<&Time::get_deltaTime>("get_deltaTime")
        .Method<&Time::get_unscaledTime>("get_unscaledTime")
        .Method<&Time::get_unscaledDeltaTime>("get_unscaledDeltaTime")
        .Method<&Time::get_fixedDeltaTime>("get_fixedDeltaTime")
        .Method<&Time::get_timeScale>("get_timeScale")
        .Method<&Time::set_timeScale>("set_timeScale")
        .Method<&Time::get_frameCount>("get_frameCount")
        .Method<&Time::get_realtimeSinceStartup>("get_realtimeSinceStartup");
}
