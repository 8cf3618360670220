#pragma once
// "TarvoEngine.Time": the frame and clock values of the time manager, each
// read by an internal call (0 while there is no time manager).
#include <cstdint>
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Scripts/Engine/EngineObject.h"

class ScriptRegistration;

namespace TarvoEngine
{
    class Time : public ScriptObject
    {
        TARVO_CLASS_NAMED(Time, ScriptObject, "Time", "TarvoEngine", kEngineImage)
    public:
        static float get_time();
        static float get_deltaTime();
        static float get_unscaledTime();
        static float get_unscaledDeltaTime();
        static float get_fixedDeltaTime();
        static float get_timeScale();
        // Outside 0 to 100 the manager logs its error and keeps the scale.
        static void set_timeScale(float value);
        static int32_t get_frameCount();
        static float get_realtimeSinceStartup();
    };
}

// The class into "TarvoEngine.dll".
void RegisterTimeScriptClasses(ScriptRegistration& r);
