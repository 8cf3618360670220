#pragma once
// A float colour as the bytes text is stored in: each component clamped to
// [0, 1], × 255, + 0.5, truncated.
#include <algorithm>
#include <cstdint>
#include "Runtime/Core/Math/Color.h"

namespace TextRendering
{
    inline ColorRGBA32 ClampedColorBytes(const ColorRGBAf& color)
    {
        auto byte = [](float value) { return uint8_t(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f); };
        return ColorRGBA32(byte(color.r), byte(color.g), byte(color.b), byte(color.a));
    }
}
