/*
 * Builds, copies, clamps and serialises the shape settings of a line ribbon. A new record starts
 * from the defaults, and a clone takes over each setting and the memory label. One transfer
 * function serves reading and writing; on reading version 1 data it also turns the old pair of
 * widths and pair of colours into the multiplier, curve and gradient.
 */
#include "Runtime/Rendering/Lines/LineParameters.h"
#include <algorithm>
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/AnimationCurveSerialization.h"
#include "Runtime/Serialization/ValueTypes/GradientSerialization.h"
#include "Runtime/Serialization/ValueTypes/MathSerialization.h"

LineParameters::LineParameters(MemoryLabel label)
    : m_Label(label)
{
    ResetToDefaults();
}

// The base is default-constructed, not copied, so the copy does not inherit the source's reference
// count. Settings are listed by hand: a field added to the class must be added here too, or clones
// lose it.
LineParameters::LineParameters(const LineParameters& other)
    : ThreadSharedObject()
    , widthMultiplier(other.widthMultiplier)
    , widthCurve(other.widthCurve)
    , colorGradient(other.colorGradient)
    , numCornerVertices(other.numCornerVertices)
    , numCapVertices(other.numCapVertices)
    , alignment(other.alignment)
    , textureMode(other.textureMode)
    , m_Label(other.m_Label)
{
}

LineParameters* LineParameters::Clone() const
{
    // The copy constructor is private: only Clone makes copies.
    return new (m_Label, alignof(LineParameters), "", 0) LineParameters(*this);
}

void LineParameters::ResetToDefaults()
{
    widthMultiplier = 1.0f;
    const Keyframe key(0.0f, 1.0f);
    widthCurve.Assign(&key, &key + 1);
    colorGradient = Gradient();
    numCornerVertices = 0;
    numCapVertices = 0;
    alignment = kLineAlignmentView;
    textureMode = kLineTextureStretch;
}

void LineParameters::Clamp()
{
    // Testing for above zero also turns NaN into 0, since NaN fails the comparison.
    widthMultiplier = widthMultiplier > 0.0f ? widthMultiplier : 0.0f;
    numCornerVertices = std::clamp<int32_t>(numCornerVertices, 0, kMaxLineExtraVertices);
    numCapVertices = std::clamp<int32_t>(numCapVertices, 0, kMaxLineExtraVertices);
}

void SetTwoKeyWidthCurve(AnimationCurve& curve, float start, float end)
{
    const Keyframe keys[2] = { Keyframe(0.0f, start), Keyframe(1.0f, end) };
    curve.Assign(keys, keys + 2);
}

namespace
{
ColorRGBAf LineColorFromBytes(const ColorRGBA32& c)
{
    // Bytes 0 to 255 map to 0 to 1, so 51 becomes 0.2.
    return ColorRGBAf(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
}
}

template<class TransferFunction>
void LineParameters::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(widthMultiplier, "widthMultiplier");
    transfer.Transfer(widthCurve, "widthCurve");
    transfer.Transfer(colorGradient, "colorGradient");
    transfer.Transfer(numCornerVertices, "numCornerVertices");
    transfer.Transfer(numCapVertices, "numCapVertices");
    transfer.Transfer(alignment, "alignment");
    transfer.Transfer(textureMode, "textureMode");
    if constexpr (TransferFunction::kIsReading)
    {
        if (transfer.IsVersionSmallerOrEqual(1))
        {
            float startWidth = 1.0f;
            float endWidth = 1.0f;
            ColorRGBA32 startColor(255, 255, 255, 255);
            ColorRGBA32 endColor(255, 255, 255, 255);
            transfer.Transfer(startWidth, "startWidth");
            transfer.Transfer(endWidth, "endWidth");
            transfer.Transfer(startColor, "m_StartColor");
            transfer.Transfer(endColor, "m_EndColor");
            const float widest = std::max(startWidth, endWidth);
            // The multiplier is at least 1, so the divisions below never divide by zero. Widths 4
            // and 2 give multiplier 4 and keys 1 and 0.5; widths 0.5 and 0.2 give multiplier 1 and
            // keep 0.5 and 0.2 as keys.
            widthMultiplier = widest > 1.0f ? widest : 1.0f;
            SetTwoKeyWidthCurve(widthCurve, startWidth / widthMultiplier, endWidth / widthMultiplier);
            const ColorRGBAf start = LineColorFromBytes(startColor);
            const ColorRGBAf end = LineColorFromBytes(endColor);
            const Gradient::ColorKey colorKeys[2] = { { start, 0.0f }, { end, 1.0f } };
            const Gradient::AlphaKey alphaKeys[2] = { { start.a, 0.0f }, { end.a, 1.0f } };
            colorGradient.SetColorKeys(colorKeys, 2);
            colorGradient.SetAlphaKeys(alphaKeys, 2);
        }
        // Runs after a read of either version, so keys taken directly from the data are validated
        // like the converted ones.
        colorGradient.ValidateColorKeys();
        colorGradient.ValidateAlphaKeys();
    }
}

INSTANTIATE_TEMPLATE_TRANSFER(LineParameters)
