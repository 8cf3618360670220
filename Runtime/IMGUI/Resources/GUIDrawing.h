#pragma once
// The two drawing primitives every GUI style draw goes through: a texture
// with pixel borders through the clip material, and a laid-out text through
// the clip-text material, placed in its rect by the layout's anchor.
#include <cstdint>
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2.h"

class Texture;
namespace TextRendering
{
    class Font;
    class TextMeshGenerator;
}

// The colour as bytes (clamped, × 255, + 0.5, truncated); every pass of the
// clip material. Nothing without the material.
void DrawGUITextureWithBorder(const Rectf& rect, Texture* texture, const ColorRGBAf& color, int32_t left, int32_t right, int32_t top, int32_t bottom);
// The layout's mesh translated to its origin in textRect, every pass of the
// clip-text material with "_Color" white (the colour is in the vertices)
// and "_MainTex" the font's texture when there is a font. The device's world
// and view matrices are put back afterwards.
void DrawTextLayout(TextRendering::Font* font, const Rectf& textRect, const TextRendering::TextMeshGenerator& layout);
// Where the layout's origin goes in rect: the layout's own rule.
Vector2f TextLayoutOrigin(const TextRendering::TextMeshGenerator& layout, const Rectf& rect);
