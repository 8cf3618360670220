/*
 * Stores the requested rate first and then calls the hook, if one is set, on every set, even with
 * an unchanged value.
 */
#include "Runtime/Player/Time/TargetFrameRate.h"

static int32_t s_TargetFrameRate = -1;
static TargetFrameRateChangedHook s_Hook = nullptr;

int32_t GetTargetFrameRate()
{
    return s_TargetFrameRate;
}

void SetTargetFrameRate(int32_t framesPerSecond)
{
    s_TargetFrameRate = framesPerSecond;
    if (s_Hook != nullptr)
        s_Hook(framesPerSecond);
}

void SetTargetFrameRateChangedHook(TargetFrameRateChangedHook hook)
{
    s_Hook = hook;
}
