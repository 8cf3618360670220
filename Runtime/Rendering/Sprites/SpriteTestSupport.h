#pragma once
// Test support for sprites: alpha images drawn from shapes, and a small
// software rasteriser that tells which pixel centres a triangle list covers.
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Vector2.h"

struct TarvoSpriteImage
{
    int32_t width = 0, height = 0;
    std::vector<ColorRGBA32> pixels;

    bool IsOpaque(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width && y < height && pixels[size_t(y) * width + x].a > 0; }
};

// Opaque (alpha 255) where opaque(x, y) holds for the pixel centre.
inline TarvoSpriteImage MakeTarvoSpriteImage(int32_t width, int32_t height, const std::function<bool(float, float)>& opaque)
{
    TarvoSpriteImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(size_t(width) * height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            if (opaque(float(x) + 0.5f, float(y) + 0.5f))
                image.pixels[size_t(y) * width + x] = ColorRGBA32(200, 100, 50, 255);
    return image;
}

inline float TarvoTriangleArea(const Vector2f& a, const Vector2f& b, const Vector2f& c)
{
    return ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
}

// Pixel centres inside (or on an edge of) any triangle, as a width x height
// mask.
inline std::vector<uint8_t> RasteriseTarvoTriangles(const std::vector<Vector2f>& vertices, const std::vector<uint16_t>& indices, int32_t width, int32_t height)
{
    std::vector<uint8_t> covered(size_t(width) * height, 0);
    for (size_t t = 0; t + 2 < indices.size(); t += 3)
    {
        const Vector2f& a = vertices[indices[t]];
        const Vector2f& b = vertices[indices[t + 1]];
        const Vector2f& c = vertices[indices[t + 2]];
        const float area = TarvoTriangleArea(a, b, c);
        if (area == 0.0f)
            continue;
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
            {
                const Vector2f p(float(x) + 0.5f, float(y) + 0.5f);
                const float w0 = TarvoTriangleArea(b, c, p) / area, w1 = TarvoTriangleArea(c, a, p) / area, w2 = TarvoTriangleArea(a, b, p) / area;
                if (w0 >= 0.0f && w1 >= 0.0f && w2 >= 0.0f)
                    covered[size_t(y) * width + x] = 1;
            }
    }
    return covered;
}
