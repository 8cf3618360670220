/*
 * Turns a time and two delta times into five builtin shader vectors. SetShaderTimeValues picks its
 * inputs from the argument and the time manager, then WriteShaderTimeValues clamps the deltas,
 * computes the vectors and stores them by name in the device's values. Without a device nothing is
 * written.
 */
#include "Runtime/Shaders/ShaderTimeValues.h"
#include <cmath>
#include "Runtime/GfxDevice/BuiltinShaderParamValues.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/Player/Time/TimeManager.h"

namespace
{
const float kPi = 3.1415927f;

float ClampDelta(float delta)
{
    // The lower bound keeps the reciprocals in tarvo_DeltaTime finite: a delta of 0 becomes 0.005,
    // whose reciprocal is 200.
    if (delta < 0.005f)
        return 0.005f;
    return delta > 0.2f ? 0.2f : delta;
}

void SetVector(BuiltinShaderParamValues& values, const char* name, const Vector4f& value)
{
    int32_t index = 0;
    // A name that is not found among the builtin vectors is skipped silently.
    if (FindBuiltinVectorParam(name, &index))
        values.GetWritableVector(index) = value;
}
}

void WriteShaderTimeValues(BuiltinShaderParamValues& values, float t, float deltaTime, float smoothDeltaTime)
{
    const float dt = ClampDelta(deltaTime);
    const float sdt = ClampDelta(smoothDeltaTime);
    SetVector(values, "_Time", Vector4f(t * 0.05f, t, 2.0f * t, 3.0f * t));
    SetVector(values, "_SinTime", Vector4f(std::sin(t / 8.0f), std::sin(t / 4.0f), std::sin(t / 2.0f), std::sin(t)));
    SetVector(values, "_CosTime", Vector4f(std::cos(t / 8.0f), std::cos(t / 4.0f), std::cos(t / 2.0f), std::cos(t)));
    SetVector(values, "_PiTime", Vector4f(std::fmod(t, kPi), std::fmod(2.0f * t, kPi), std::fmod(3.0f * t, kPi), std::fmod(4.0f * t, kPi)));
    SetVector(values, "tarvo_DeltaTime", Vector4f(dt, 1.0f / dt, sdt, 1.0f / sdt));
}

void SetShaderTimeValues(float time)
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (device == nullptr)
        return;
    const TimeManager* timeManager = GetTimeManager();
    float t = time >= 0.0f ? time : 0.0f;
    // With a negative time and no time manager, t stays 0.
    if (time < 0.0f && timeManager != nullptr)
        t = static_cast<float>(timeManager->GetCurTime());
    const float dt = timeManager != nullptr ? timeManager->GetDeltaTime() : 0.0f;
    const float sdt = timeManager != nullptr ? timeManager->GetSmoothDeltaTime() : 0.0f;
    WriteShaderTimeValues(device->GetBuiltinParamValues(), t, dt, sdt);
}
