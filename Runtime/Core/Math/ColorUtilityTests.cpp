/*
 * Checks colour parsing, the temperature curves, byte rounding and the colour-space callback,
 * mostly through tables of inputs and expected results. Parsing and rounding are compared exactly,
 * the curves within a small tolerance. The last test changes process-wide state, so it installs
 * its callbacks through a scope object that removes them again.
 */
#include "Runtime/Core/Math/ColorUtility.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
    const ColorRGBA32 kUnset(255, 255, 255, 255);

    // Installs a colour-space provider for one scope.
    template<int32_t Answer>
    struct ScopedColorSpaceProvider
    {
        // The answer is a template argument because only a lambda without captures converts to the
        // plain function pointer the setter takes.
        ScopedColorSpaceProvider() { SetActiveColorSpaceProvider([] { return Answer; }); }
        ~ScopedColorSpaceProvider() { SetActiveColorSpaceProvider(nullptr); }
    };
}

TEST(ColorUtility, ParseHtmlColorReadsHexCodesAndNames)
{
    struct Case { const char* text; bool ok; ColorRGBA32 color; };
    const Case cases[] = {
        { "#F00", true, {255, 0, 0, 255} },
        { "#FF0000", true, {255, 0, 0, 255} },
        { "#F008", true, {255, 0, 0, 136} },
        { "#ff000080", true, {255, 0, 0, 128} },
        { "#1a2B3c", true, {0x1A, 0x2B, 0x3C, 255} },
        { "#0000", true, {0, 0, 0, 0} },
        { "RED", true, {255, 0, 0, 255} },
        { "Grey", true, {128, 128, 128, 255} },
        { "LightBlue", true, {173, 216, 230, 255} },
        { "magenta", true, {255, 0, 255, 255} },
        // Failures leave every byte 255.
        { "gray", false, kUnset },
        { "red ", false, kUnset },
        { "", false, kUnset },
        { "#GG0000", false, kUnset },
        { "#FF00 0", false, kUnset },
        { "#", false, kUnset },
        { "#F", false, kUnset },
        { "#FF", false, kUnset },
        { "#00000", false, kUnset },
        { "#0000000", false, kUnset },
        { "#000000000", false, kUnset },
        { "#FF00000000", false, kUnset },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // The odd start value shows that a failed parse really writes 255 to every byte instead of
        // leaving out alone.
        ColorRGBA32 out(1, 2, 3, 4);
        EXPECT_EQ(c.ok, ParseHtmlColor(core::string(c.text), out));
        EXPECT_EQ(c.color, out);
    }
}

TEST(ColorUtility, ColorTemperatureTakesTheBranchOfEachChannel)
{
    // Reference values of the fitted curves, evaluated in double precision.
    struct Case { float kelvin; ColorRGBAf expected; };
    const Case cases[] = {
        { 1000.0f, {1.0f, 0.0416116f, 0.0033367f} },
        { 2000.0f, {1.0f, 0.2538555f, 0.0133016f} },
        // t = 6.57: red and green from the high curves, blue from the low one.
        { 6570.0f, {1.0f, 0.9517204f, 0.9983156f} },
        { 10000.0f, {0.6028888f, 0.7100564f, 1.0f} },
        { 40000.0f, {0.3291131f, 0.5027520f, 1.0f} },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kelvin);
        const ColorRGBAf color = CorrelatedColorTemperatureToRGB(c.kelvin);
        // The tolerance absorbs the gap between the float arithmetic under test and the
        // double-precision references.
        EXPECT_NEAR(c.expected.r, color.r, 2e-5f);
        EXPECT_NEAR(c.expected.g, color.g, 2e-5f);
        EXPECT_NEAR(c.expected.b, color.b, 2e-5f);
        EXPECT_EQ(1.0f, color.a);
    }
    // Both calls clamp to the same t before any arithmetic, so exact equality holds here.
    EXPECT_EQ(CorrelatedColorTemperatureToRGB(1000.0f), CorrelatedColorTemperatureToRGB(500.0f));
    EXPECT_EQ(CorrelatedColorTemperatureToRGB(40000.0f), CorrelatedColorTemperatureToRGB(100000.0f));
}

TEST(ColorUtility, FloatColorsRoundToBytesWithNaNAsZero)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    struct Case { ColorRGBAf color; ColorRGBA32 expected; };
    // The values sit around the rounding step: 0.498 * 255 + 0.5 = 127.49 gives 127, 0.5 gives
    // exactly 128, and 0.002 * 255 + 0.5 = 1.01 gives 1. Infinities clamp to the ends, while NaN
    // of either sign gives 0.
    const Case cases[] = {
        { {1.2f, 0.5f, -0.3f, 1.0f}, {255, 128, 0, 255} },
        { {0.498f, 0.0f, 1.0f, 0.002f}, {127, 0, 255, 1} },
        { {nan, -nan, infinity, -infinity}, {0, 0, 255, 0} },
    };
    for (const Case& c : cases)
    {
        ColorRGBA32 out;
        ConvertColorRGBAToRGBA32(c.color, out);
        EXPECT_EQ(c.expected, out);
    }
}

TEST(ColorUtility, ActiveColorSpaceComesFromTheInstalledProvider)
{
    // Holds only if nothing else in the process has a provider installed when this test starts.
    EXPECT_EQ(-1, GetActiveColorSpace());
    {
        ScopedColorSpaceProvider<kGammaColorSpace> gamma;
        EXPECT_EQ(0, GetActiveColorSpace());
    }
    {
        ScopedColorSpaceProvider<kLinearColorSpace> linear;
        EXPECT_EQ(1, GetActiveColorSpace());
    }
    // Each scope's destructor put back null, so the answer returns to the uninitialized value
    // instead of keeping the last provider's.
    EXPECT_EQ(-1, GetActiveColorSpace());
}
