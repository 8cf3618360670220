/*
 * Keeps a colour as four floats and works on them channel by channel, with alpha treated like the
 * rest. The operators do not clamp, so results can leave 0..1; Lerp limits only its t. The Ctor
 * methods overwrite an existing value, while the operators and named colours return new ones.
 * ToNative reinterprets the bytes as the engine's colour and depends on the layout assert above
 * it.
 */
#pragma once
// "TarvoEngine.Color": the script twin of ColorRGBAf, field for field, with
// the script API's operations. Comparison with == goes through Vector4 and
// is tolerant; Equals (object) is exact.
#include <bit>
#include <cstddef>
#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Runtime/Core/Math/Color.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Vector4.h"

class String;

namespace TarvoEngine
{
    struct Color
    {
        TARVO_STRUCT_NAMED(Color, "Color", "TarvoEngine", kEngineImage)
        float r = 0, g = 0, b = 0, a = 0;

        // Starts as transparent black, the same value as get_clear.
        Color() = default;
        Color(float inR, float inG, float inB, float inA) : r(inR), g(inG), b(inB), a(inA) {}

        void Ctor(float inR, float inG, float inB, float inA) { *this = Color(inR, inG, inB, inA); }
        // Without an alpha the colour is opaque.
        void Ctor(float inR, float inG, float inB) { *this = Color(inR, inG, inB, 1); }

        // Alpha is added too: two opaque colours give an alpha of 2.
        static Color op_Addition(Color x, Color y) { return Color(x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a); }
        // The difference of two opaque colours has an alpha of 0.
        static Color op_Subtraction(Color x, Color y) { return Color(x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a); }
        static Color op_Multiply(Color c, float f) { return Color(c.r * f, c.g * f, c.b * f, c.a * f); }
        // Alpha counts as well: colours alike in r, g and b still differ when their alphas are far
        // enough apart.
        static bool op_Equality(Color x, Color y) { return Vector4::op_Equality(op_Implicit(x), op_Implicit(y)); }
        static bool op_Inequality(Color x, Color y) { return !op_Equality(x, y); }
        // t clamped to 0..1.
        static Color Lerp(Color from, Color to, float t);
        static Vector4 op_Implicit(Color c) { return Vector4(c.r, c.g, c.b, c.a); }

        bool Equals(const Ref<ScriptObject>& other) const;
        int32_t GetHashCode() const;
        Ref<String> ToString() const;

        static Color get_red() { return Color(1, 0, 0, 1); }
        static Color get_green() { return Color(0, 1, 0, 1); }
        static Color get_blue() { return Color(0, 0, 1, 1); }
        static Color get_white() { return Color(1, 1, 1, 1); }
        static Color get_black() { return Color(0, 0, 0, 1); }
        // The floats nearest to 235/255 and 4/255.
        static Color get_yellow() { return Color(1, 0.921568632f, 0.0156862754f, 1); }
        static Color get_cyan() { return Color(0, 1, 1, 1); }
        // Differs from get_black only in alpha.
        static Color get_clear() { return Color(0, 0, 0, 0); }
        static Color get_gray() { return Color(0.5f, 0.5f, 0.5f, 1); }
        static Color get_grey() { return get_gray(); }
    };
    // Checks each offset and not just the size, since two swapped floats would leave the size
    // unchanged.
    static_assert(sizeof(Color) == sizeof(ColorRGBAf) && offsetof(Color, r) == offsetof(ColorRGBAf, r) && offsetof(Color, g) == offsetof(ColorRGBAf, g) &&
        offsetof(Color, b) == offsetof(ColorRGBAf, b) && offsetof(Color, a) == offsetof(ColorRGBAf, a), "Color has the layout of ColorRGBAf");

    // bit_cast itself requires equal sizes only; the assert above is what makes the channels line
    // up.
    inline ColorRGBAf ToNative(const Color& c) { return std::bit_cast<ColorRGBAf>(c); }
}
