#pragma once
// "TarvoEngine.Color32": the script twin of ColorRGBA32, four bytes r, g, b, a
// in memory order, with its conversions to and from Color.
#include <cstddef>
#include <cstdint>
#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Runtime/Core/Math/Color.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Color.h"

class String;

namespace TarvoEngine
{
    struct Color32
    {
        TARVO_STRUCT_NAMED(Color32, "Color32", "TarvoEngine", kEngineImage)
        uint8_t r = 0, g = 0, b = 0, a = 0;

        Color32() = default;
        Color32(uint8_t inR, uint8_t inG, uint8_t inB, uint8_t inA) : r(inR), g(inG), b(inB), a(inA) {}

        void Ctor(uint8_t inR, uint8_t inG, uint8_t inB, uint8_t inA) { *this = Color32(inR, inG, inB, inA); }

        // Each channel clamped to 0..1, times 255, truncated (NaN gives 0).
        static Color32 op_Implicit(Color c);
        // Each byte divided by 255.
        static Color op_Implicit(Color32 c);

        Ref<String> ToString() const;
    };
    static_assert(sizeof(Color32) == sizeof(ColorRGBA32) && offsetof(Color32, r) == offsetof(ColorRGBA32, r) &&
        offsetof(Color32, g) == offsetof(ColorRGBA32, g) && offsetof(Color32, b) == offsetof(ColorRGBA32, b) &&
        offsetof(Color32, a) == offsetof(ColorRGBA32, a), "Color32 has the layout of ColorRGBA32");
}
