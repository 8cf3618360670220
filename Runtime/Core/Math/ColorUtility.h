#pragma once
// Colour services of the math layer: parsing colours from text, colour
// temperature, float-to-byte colours and the project's active colour space.
#include <cstdint>
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Strings/CoreString.h"

// "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" (hex digits of either case) or one
// of the named colours, compared without case. out is first set to all bytes
// 255 and keeps that when the text is no colour; alpha stays 255 when the
// text gives none. Returns whether the text was a colour.
bool ParseHtmlColor(const core::string& text, ColorRGBA32& out);

// Colour of a black body at the given temperature, clamped to [1000, 40000]
// kelvin; alpha 1.
ColorRGBAf CorrelatedColorTemperatureToRGB(float kelvin);

// Each component clamped to [0, 1] (NaN to 0), scaled to 255 and rounded.
void ConvertColorRGBAToRGBA32(const ColorRGBAf& color, ColorRGBA32& out);

enum ColorSpace : int32_t
{
    kUninitializedColorSpace = -1,
    kGammaColorSpace = 0,
    kLinearColorSpace = 1
};

// Answers the active colour space of the loaded player settings, or
// kUninitializedColorSpace while there are none. Installed by the
// player-settings module; null removes it.
typedef int32_t (*ActiveColorSpaceProvider)();
void SetActiveColorSpaceProvider(ActiveColorSpaceProvider provider);

// The provider's answer; kUninitializedColorSpace without a provider.
// Callers treat every value but kLinearColorSpace as gamma. Any thread.
int32_t GetActiveColorSpace();
