/*
 * Converts between float and byte colours and formats the byte form as text.
 */
#include "Scripts/Engine/Math/Color32.h"

#include "Platform/ScriptRuntime/Corlib/Boxing/AsObject.h"
#include "Platform/ScriptRuntime/Corlib/System/ScriptArithmetic.h"
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Scripts/Engine/Math/Mathf.h"

namespace TarvoEngine
{
    namespace
    {
        uint8_t ToByte(float channel)
        {
            // The clamp keeps the product within 0..255, so the narrowing cast loses nothing.
            // Truncation turns 0.5 (127.5) into 127, and 0.999 (about 254.7) into 254.
            return static_cast<uint8_t>(ScriptArithmetic::FloatToInteger<int32_t>(Mathf::Clamp01(channel) * 255.0f));
        }
    }

    Color32 Color32::op_Implicit(Color c) { return Color32(ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)); }

    // The float divisor avoids integer division; 255 gives exactly 1 and 51 gives about 0.2.
    Color Color32::op_Implicit(Color32 c) { return Color(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f); }

    Ref<String> Color32::ToString() const
    {
        const uint8_t channels[] = { r, g, b, a };
        // Format takes its arguments as objects, so each byte is boxed, in the order of the
        // placeholders.
        Ref<Array<Ref<ScriptObject>>> boxed = Array<Ref<ScriptObject>>::New(4);
        for (int32_t i = 0; i < 4; ++i)
            boxed->Set(i, AsObject(channels[i]));
        return Strings::Format(String::NewFromUTF8("(r {0}, g {1}, b {2}, a {3})"), boxed);
    }
}
