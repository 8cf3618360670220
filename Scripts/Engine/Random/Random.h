#pragma once
// "TarvoEngine.Random": random values for scripts, each drawn by an internal
// call from the one process-wide generator. There is no seeding call.
#include <cstdint>
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Vector2.h"
#include "Scripts/Engine/Math/Vector3.h"

class ScriptRegistration;

namespace TarvoEngine
{
    class Random : public ScriptObject
    {
        TARVO_CLASS_NAMED(Random, ScriptObject, "Random", "TarvoEngine", kEngineImage)
    public:
        // Either bound may come back; min above max is allowed.
        static float Range(float min, float max);
        // [min, max) for min < max, (max, min] for min > max, min for equal
        // bounds (without a draw).
        static int32_t Range(int32_t min, int32_t max);
        // 0 to 1, both included.
        static float get_value();
        static Vector3 get_insideUnitSphere();
        static Vector3 get_onUnitSphere();
        static Vector2 get_unitCirclePoint();
    };
}

// The class into "TarvoEngine.dll".
void RegisterRandomScriptClasses(ScriptRegistration& r);
