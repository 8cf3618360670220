#pragma once
// "TarvoEngine.Color": the script twin of ColorRGBAf, field for field.
#include <bit>
#include <cstddef>
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Runtime/Core/Math/Color.h"
#include "Scripts/Engine/EngineObject.h"

namespace TarvoEngine
{
    struct Color
    {
        TARVO_STRUCT_NAMED(Color, "Color", "TarvoEngine", kEngineImage)
        float r = 0, g = 0, b = 0, a = 0;
    };
    static_assert(sizeof(Color) == sizeof(ColorRGBAf) && offsetof(Color, r) == offsetof(ColorRGBAf, r) && offsetof(Color, g) == offsetof(ColorRGBAf, g) &&
        offsetof(Color, b) == offsetof(ColorRGBAf, b) && offsetof(Color, a) == offsetof(ColorRGBAf, a), "Color has the layout of ColorRGBAf");

    inline ColorRGBAf ToNative(const Color& c) { return std::bit_cast<ColorRGBAf>(c); }
}
