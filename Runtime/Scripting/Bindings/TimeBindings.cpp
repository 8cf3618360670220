/*
 * Serves the script's time properties by asking the time manager at each call, so nothing is
 * cached here. One template instantiated per getter handles the float properties, while the frame
 * count and the time scale setter have functions of their own. Without a manager, reads give 0 and
 * a new scale is dropped silently.
 */
#include "Runtime/Scripting/Bindings/TimeBindings.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Player/Time/TimeManager.h"

namespace
{
    // The time manager's value narrowed to float; 0 without a manager.
    template<auto Getter>
    float Read()
    {
        const TimeManager* time = GetTimeManager();
        return time != nullptr ? static_cast<float>((time->*Getter)()) : 0.0f;
    }

    // Kept apart from Read so that the count stays an integer: a float holds every whole number
    // exactly only up to 16777216.
    int32_t GetFrameCount()
    {
        const TimeManager* time = GetTimeManager();
        return time != nullptr ? time->GetFrameCount() : 0;
    }

    // The manager refuses values outside 0..100 and NaN with its own error.
    void SetTimeScale(float scale)
    {
        if (TimeManager* time = GetTimeManager())
            time->SetTimeScale(scale);
    }
}

void RegisterTimeBindings()
{
    RegisterInternalCall("TarvoEngine.Time::get_time()", &Read<&TimeManager::GetCurTime>);
    RegisterInternalCall("TarvoEngine.Time::get_deltaTime()", &Read<&TimeManager::GetDeltaTime>);
    RegisterInternalCall("TarvoEngine.Time::get_unscaledTime()", &Read<&TimeManager::GetUnscaledTime>);
    RegisterInternalCall("TarvoEngine.Time::get_unscaledDeltaTime()", &Read<&TimeManager::GetUnscaledDeltaTime>);
    RegisterInternalCall("TarvoEngine.Time::get_fixedDeltaTime()", &Read<&TimeManager::GetFixedDeltaTime>);
    RegisterInternalCall("TarvoEngine.Time::get_timeScale()", &Read<&TimeManager::GetTimeScale>);
    RegisterInternalCall("TarvoEngine.Time::set_timeScale(System.Single)", &SetTimeScale);
    RegisterInternalCall("TarvoEngine.Time::get_frameCount()", &GetFrameCount);
    RegisterInternalCall("TarvoEngine.Time::get_realtimeSinceStartup()", &Read<&TimeManager::GetRealtimeSinceStartup>);
}
