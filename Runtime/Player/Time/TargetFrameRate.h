#pragma once
// The frame rate scripts ask for (-1: the platform's default). A change is
// handed to the application shell, which paces its frame driver by it.
#include <cstdint>

int32_t GetTargetFrameRate();
void SetTargetFrameRate(int32_t framesPerSecond);

typedef void (*TargetFrameRateChangedHook)(int32_t framesPerSecond);
// Null: changes reach no one.
void SetTargetFrameRateChangedHook(TargetFrameRateChangedHook hook);
