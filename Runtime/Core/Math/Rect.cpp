/*
 * Rounds a float rectangle to whole pixels by rounding both corners, halves upward, and
 * subtracting them.
 */
#include "Runtime/Core/Math/Rect.h"

#include <cmath>

RectInt RoundRectfToRectInt(const Rectf& rect)
{
    const int32_t x = int32_t(std::floor(rect.x + 0.5f));
    const int32_t y = int32_t(std::floor(rect.y + 0.5f));
    return RectInt{ x, y, int32_t(std::floor(rect.x + rect.width + 0.5f)) - x, int32_t(std::floor(rect.y + rect.height + 0.5f)) - y };
}
