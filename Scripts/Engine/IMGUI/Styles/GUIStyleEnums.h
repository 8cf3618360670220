#pragma once
// The values a GUI style's settings take; native drawing reads them as
// these numbers.
#include <cstdint>

namespace TarvoEngine
{
    enum class TextAnchor : int32_t
    {
        UpperLeft = 0,
        UpperCenter = 1,
        UpperRight = 2,
        MiddleLeft = 3,
        MiddleCenter = 4,
        MiddleRight = 5,
        LowerLeft = 6,
        LowerCenter = 7,
        LowerRight = 8,
    };

    enum class ImagePosition : int32_t
    {
        ImageLeft = 0,
        ImageAbove = 1,
        ImageOnly = 2,
        TextOnly = 3,
    };

    enum class TextClipping : int32_t
    {
        Overflow = 0,
        Clip = 1,
    };

    enum class FontStyle : int32_t
    {
        Normal = 0,
        Bold = 1,
        Italic = 2,
        BoldAndItalic = 3,
    };
}
