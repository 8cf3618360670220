/*
 * Gives scripts the real time since startup, read from the time manager at each call;
 * RegisterTimeBindings must run before a script call can find it.
 */
#include "Runtime/Mono/TimeBindings.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Player/Time/TimeManager.h"

namespace
{
    // Real seconds since the time manager started; 0 without one.
    float GetRealtimeSinceStartup()
    {
        const TimeManager* time = GetTimeManager();
        return time != nullptr ? static_cast<float>(time->GetRealtimeSinceStartup()) : 0.0f;
    }
}

void RegisterTimeBindings()
{
    RegisterInternalCall("TarvoEngine.Time::get_realtimeSinceStartup()", &GetRealtimeSinceStartup);
}
