#pragma once
// "TarvoEngine.Color32": the script twin of ColorRGBA32, four bytes r, g, b, a
// in memory order.
#include <cstddef>
#include <cstdint>
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Runtime/Core/Math/Color.h"
#include "Scripts/Engine/EngineObject.h"

namespace TarvoEngine
{
    struct Color32
    {
        TARVO_STRUCT_NAMED(Color32, "Color32", "TarvoEngine", kEngineImage)
        uint8_t r = 0, g = 0, b = 0, a = 0;
    };
    static_assert(sizeof(Color32) == sizeof(ColorRGBA32) && offsetof(Color32, r) == offsetof(ColorRGBA32, r) &&
        offsetof(Color32, g) == offsetof(ColorRGBA32, g) && offsetof(Color32, b) == offsetof(ColorRGBA32, b) &&
        offsetof(Color32, a) == offsetof(ColorRGBA32, a), "Color32 has the layout of ColorRGBA32");
}
