/*
 * Turns text, temperatures and float colours into colour values, and answers the active colour
 * space through an installed callback. Text takes one of two parsers, chosen by its first
 * character; both write the result only on success, so the white set beforehand survives every
 * failure. The float paths share one clamp that brings channels into range before they are used.
 * The callback pointer is the only mutable state here, held in an atomic so that it can be
 * replaced while other threads ask.
 */
#include "Runtime/Core/Math/ColorUtility.h"

#include <atomic>
#include "Runtime/Core/Strings/HexDigits.h"
#include "Runtime/Core/Strings/StringUtilities.h"

namespace
{
    struct NamedColor
    {
        const char* name;
        ColorRGBA32 color;
    };

    // Looked up in this order.
    const NamedColor kNamedColors[] = {
        { "red", ColorRGBA32(255, 0, 0, 255) },
        { "cyan", ColorRGBA32(0, 255, 255, 255) },
        { "blue", ColorRGBA32(0, 0, 255, 255) },
        { "darkblue", ColorRGBA32(0, 0, 160, 255) },
        { "lightblue", ColorRGBA32(173, 216, 230, 255) },
        { "purple", ColorRGBA32(128, 0, 128, 255) },
        { "yellow", ColorRGBA32(255, 255, 0, 255) },
        { "lime", ColorRGBA32(0, 255, 0, 255) },
        { "fuchsia", ColorRGBA32(255, 0, 255, 255) },
        { "white", ColorRGBA32(255, 255, 255, 255) },
        { "silver", ColorRGBA32(192, 192, 192, 255) },
        { "grey", ColorRGBA32(128, 128, 128, 255) },
        { "black", ColorRGBA32(0, 0, 0, 255) },
        { "orange", ColorRGBA32(255, 165, 0, 255) },
        { "brown", ColorRGBA32(165, 42, 42, 255) },
        { "maroon", ColorRGBA32(128, 0, 0, 255) },
        { "green", ColorRGBA32(0, 128, 0, 255) },
        { "olive", ColorRGBA32(128, 128, 0, 255) },
        { "navy", ColorRGBA32(0, 0, 128, 255) },
        { "teal", ColorRGBA32(0, 128, 128, 255) },
        { "aqua", ColorRGBA32(0, 255, 255, 255) },
        { "magenta", ColorRGBA32(255, 0, 255, 255) }
    };

    // '#' and at most eight digits.
    const size_t kMaxHexColorLength = 9;

    bool ParseNamedColor(const core::string& text, ColorRGBA32& out)
    {
        for (const NamedColor& named : kNamedColors)
        {
            if (StrICmp(text.c_str(), named.name) == 0)
            {
                out = named.color;
                return true;
            }
        }
        return false;
    }

    // Needs text that starts with '#': that makes the length at least 1, so the subtraction below
    // cannot wrap.
    bool ParseHexColor(const core::string& text, ColorRGBA32& out)
    {
        const size_t length = text.size();
        if (length > kMaxHexColorLength)
            return false;
        const char* digits = text.c_str() + 1;
        const size_t digitCount = length - 1;
        // All digits are checked before anything is written, so a bad last digit cannot leave half
        // a colour in out.
        for (size_t i = 0; i < digitCount; ++i)
            if (!IsHexDigit(digits[i]))
                return false;
        switch (digitCount)
        {
            case 3:
            case 4:
            {
                // Shorthand: every digit stands for a pair of equal digits.
                char pairs[8];
                for (size_t i = 0; i < digitCount; ++i)
                    pairs[2 * i] = pairs[2 * i + 1] = digits[i];
                // The digit count is also the byte count after doubling: "#F008" becomes FF 00 00
                // 88, four bytes with alpha 136. With three digits only r, g and b are written and
                // alpha keeps the caller's 255.
                HexStringToBytes(pairs, digitCount, &out);
                return true;
            }
            case 6:
            case 8:
                HexStringToBytes(digits, digitCount / 2, &out);
                return true;
            default:
                return false;
        }
    }

    // To [0, 1]; NaN fails both comparisons and becomes 0 (converting NaN
    // to an integer is undefined).
    float ClampColorChannel(float value)
    {
        return value > 0.0f ? (value < 1.0f ? value : 1.0f) : 0.0f;
    }

    uint8_t FloatToByte(float value)
    {
        // Adding 0.5 before the truncating cast rounds to nearest: 0.5 gives 127.5 + 0.5 = 128,
        // and 1 gives 255.5, which still truncates to 255.
        return uint8_t(ClampColorChannel(value) * 255.0f + 0.5f);
    }

    std::atomic<ActiveColorSpaceProvider> s_ActiveColorSpaceProvider{nullptr};
}

bool ParseHtmlColor(const core::string& text, ColorRGBA32& out)
{
    out = ColorRGBA32(255, 255, 255, 255);
    if (text.size() == 0 || text.c_str()[0] != '#')
        return ParseNamedColor(text, out);
    return ParseHexColor(text, out);
}

ColorRGBAf CorrelatedColorTemperatureToRGB(float kelvin)
{
    // The curves take thousands of kelvin, so t runs from 1 to 40. A NaN fails both comparisons
    // and ends at 40.
    const float t = kelvin < 1000.0f ? 1.0f : (kelvin < 40000.0f ? kelvin : 40000.0f) / 1000.0f;
    const float tt = t * t;
    float red, green, blue;
    if (t < 6.57f)
    {
        red = 1.0f;
        green = (414.271f * t + 111.543f * tt - 399.809f) / (164.143f * t + 84.7356f * tt + 2779.24f);
    }
    else
    {
        // These denominators reach zero near t = 3.53 and t = 2.72, so the two fits are usable
        // only on the high side of the split.
        red = (0.216422f * t + 1.35651f + 0.000633715f * tt) / (0.918711f * t - 3.24223f);
        green = (734.616f * t + 1370.38f + 0.689955f * tt) / (1699.87f * t - 4625.69f);
    }
    if (t > 6.57f)
        blue = 1.0f;
    else
        blue = (348.963f - 523.53f * t + 183.62f * tt) / (2848.82f - 214.52f * t + 78.8614f * tt);
    // The clamp is needed inside the valid range too: the low blue curve dips below zero between
    // roughly 1060 and 1790 kelvin.
    return ColorRGBAf(ClampColorChannel(red), ClampColorChannel(green), ClampColorChannel(blue), 1.0f);
}

void ConvertColorRGBAToRGBA32(const ColorRGBAf& color, ColorRGBA32& out)
{
    out = ColorRGBA32(FloatToByte(color.r), FloatToByte(color.g), FloatToByte(color.b), FloatToByte(color.a));
}

void SetActiveColorSpaceProvider(ActiveColorSpaceProvider provider)
{
    s_ActiveColorSpaceProvider.store(provider, std::memory_order_release);
}

int32_t GetActiveColorSpace()
{
    // Loaded once into a local, so the null test and the call see the same pointer even if another
    // thread removes the provider in between.
    const ActiveColorSpaceProvider provider = s_ActiveColorSpaceProvider.load(std::memory_order_acquire);
    return provider != nullptr ? provider() : kUninitializedColorSpace;
}
