#pragma once
// "TarvoEngine.UnixEpochClock": the system clock's local time and the start
// of the Unix epoch, 1970-01-01 00:00:00 UTC.
#include "Platform/ScriptRuntime/Corlib/System/DateTime.h"
#include "Scripts/Engine/EngineObject.h"

namespace TarvoEngine
{
    class UnixEpochClock : public ScriptObject
    {
        TARVO_CLASS_NAMED(UnixEpochClock, ScriptObject, "UnixEpochClock", "TarvoEngine", kEngineImage)
    public:
        static void StaticCtor();
        static DateTime get_now();

        static inline DateTime epoch;
    };
}
