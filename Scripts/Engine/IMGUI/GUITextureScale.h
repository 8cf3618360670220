#pragma once
// How the script GUI fits a texture of some aspect into a screen rectangle.
#include <cstdint>
#include "Scripts/Engine/Math/Rect.h"

namespace TarvoEngine
{
    enum class TextureScaleMode : int32_t
    {
        // The whole texture fills the rectangle.
        Stretch = 0,
        // The aspect kept, the rectangle filled, the texture cropped.
        Crop = 1,
        // The aspect kept, the whole texture inside the rectangle.
        Fit = 2
    };

    // The screen and source rectangles of a texture of that aspect drawn
    // into position; false, with both left alone, for an unknown mode.
    bool CalculateScaledTextureRects(Rect position, TextureScaleMode mode, float imageAspect, Rect& screenRect, Rect& sourceRect);
}
