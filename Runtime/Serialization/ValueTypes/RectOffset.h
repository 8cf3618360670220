#pragma once
// The native record behind a script RectOffset: four offsets, zero when new.
#include <cstdint>

struct RectOffset
{
    int32_t left = 0;
    int32_t right = 0;
    int32_t top = 0;
    int32_t bottom = 0;
};
static_assert(sizeof(RectOffset) == 16, "four 32-bit offsets");
