/*
 * Builds the quads of one flare from its record. The flare is projected onto the plane at the
 * record's depth, and each element's square is centred on the line from that point through the
 * screen centre. An element's colour is tinted, scaled by the fogged brightness and packed once,
 * then shared by its four vertices. The output must have room for four vertices per element, since
 * nothing here checks its size.
 */
#include "Runtime/Rendering/Effects/FlareGeometry.h"

#include <algorithm>
#include <cmath>
#include "Runtime/Core/Math/ColorUtility.h"

namespace
{
// A rotating element is stretched this much along the flare's direction.
const float kRotatedStretch = 1.4f;

ColorRGBA32 GetElementColor(const FlareDrawRecord& record, const FlareElement& element, float brightness)
{
    ColorRGBAf color = element.color;
    if (element.useLightColor)
        color = ColorRGBAf(color.r * record.color.r, color.g * record.color.g, color.b * record.color.b, color.a * record.color.a);
    // The colour is scaled in encoded form, so 8 bits are spent evenly on dark tones: brightness
    // 0.5 packs a white channel near 0.735. In linear mode the decoding below brings it back to
    // about 0.5.
    const float encoded = EncodeFlareBrightness(brightness);
    color.r *= encoded;
    color.g *= encoded;
    color.b *= encoded;
    ColorRGBA32 packed;
    ConvertColorRGBAToRGBA32(color, packed);
    // Alpha is left as packed; adding 0.5 rounds to the nearest byte and the cap keeps the value
    // within it.
    if (record.linear)
    {
        for (uint8_t* channel : { &packed.r, &packed.g, &packed.b })
            *channel = uint8_t(std::min(255.0f, DecodeFlareBrightness(*channel / 255.0f) * 255.0f + 0.5f));
    }
    return packed;
}
}

void WriteFlareVertices(const FlareDrawRecord& record, FlareVertex* out)
{
    // A directional flare lies as far along its direction as its visibility
    // ray reaches.
    const Vector3f view = record.directional ? record.view.MultiplyVector3(record.position) * kDirectionalFlareDistance
                                             : record.view.MultiplyPoint3(record.position);
    const float depth = record.depth;
    // View space looks down negative z, so -view.z is the distance ahead. The floor prevents a
    // division by zero.
    const float w = std::max(-view.z, 1e-6f);
    const float flareX = view.x * depth / w;
    const float flareY = view.y * depth / w;
    const float length = std::sqrt(flareX * flareX + flareY * flareY);
    // A flare at the screen centre has no direction, so the x axis stands in.
    const float dirX = length >= 1e-5f ? flareX / length : 1.0f;
    const float dirY = length >= 1e-5f ? flareY / length : 0.0f;

    float brightness = record.brightness;
    if (record.useFog && record.fogDensity > 0.0f)
        brightness *= std::exp(-Magnitude(view) * record.fogDensity);

    for (int32_t e = 0; e < record.elementCount; ++e)
    {
        const FlareElement& element = record.elements[e];
        const ColorRGBA32 color = GetElementColor(record, element, brightness);
        const float t = element.position;
        // Position 0 lies on the flare, 1 on the screen centre and 2 mirrored on the far side.
        const float centreX = flareX * (1.0f - t);
        const float centreY = flareY * (1.0f - t);
        // This is half the side, as the corners go out by it both ways: size 10 at depth 0.6 gives
        // 0.06.
        const float size = depth * element.size * 0.01f * (element.zoom ? brightness : 1.0f);
        float axisX[2] = { size, 0.0f };
        float axisY[2] = { 0.0f, size };
        if (element.rotate)
        {
            // The first axis follows the flare's direction and is stretched; the second is that
            // direction turned by 90 degrees, unstretched.
            axisX[0] = dirX * size * kRotatedStretch;
            axisX[1] = dirY * size * kRotatedStretch;
            axisY[0] = -dirY * size;
            axisY[1] = dirX * size;
        }
        const Rectf uv = GetFlareImageRect(record.textureLayout, element.imageIndex, record.halfTexelX, record.halfTexelY);
        const float signs[4][2] = { { -1, -1 }, { -1, 1 }, { 1, 1 }, { 1, -1 } };
        for (int32_t c = 0; c < kFlareVerticesPerElement; ++c)
        {
            const float sx = signs[c][0];
            const float sy = signs[c][1];
            Vector3f corner(centreX + sx * axisX[0] + sy * axisY[0], centreY + sx * axisX[1] + sy * axisY[1], -depth);
            if (record.stereo)
                corner = record.inverseView.MultiplyPoint3(corner);
            FlareVertex& vertex = out[e * kFlareVerticesPerElement + c];
            vertex.position = corner;
            vertex.color = color;
            vertex.uv[0] = sx < 0.0f ? uv.x : uv.x + uv.width;
            vertex.uv[1] = sy < 0.0f ? uv.y : uv.y + uv.height;
        }
    }
}
