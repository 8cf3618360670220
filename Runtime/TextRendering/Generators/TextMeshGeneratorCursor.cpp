// Placing a generator's text in a rectangle and the cursor queries over it.
#include <algorithm>
#include <cmath>
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/Generators/TextMeshGenerator.h"
#include "Runtime/TextRendering/Layout/TextLayout.h"

namespace TextRendering
{
    // Returns where layout point (0, 0) lands. For x this is the rectangle's left edge, middle or
    // right edge, with no text width taken off, because lines are already aligned about x 0. For y
    // the text height matters: a 20 high text with anchor 4 in (100, 50, 300, 200) starts at (50 +
    // 250 - 20) / 2 = 140.
    Vector2f TextMeshGenerator::GetTextOffset(const Rectf& rect) const
    {
        if (m_Anchor < 0 || m_Anchor > 8)
            return Vector2f(0.0f, 0.0f);
        const int32_t column = m_Anchor % 3;
        const int32_t row = m_Anchor / 3;
        const float textHeight = m_TextRect.height;
        float x = column == 0 ? rect.x : column == 1 ? rect.x + rect.width / 2.0f : rect.x + rect.width;
        float y = row == 0 ? rect.y : row == 1 ? (rect.y + (rect.y + rect.height) - textHeight) / 2.0f : rect.y + rect.height - textHeight;
        if (m_PixelCorrect)
        {
            x = std::floor(x + 0.5f);
            y = std::floor(y + 0.5f);
        }
        return Vector2f(x, y);
    }

    Vector2f TextMeshGenerator::GetCursorPosition(const Rectf& rect, int32_t index) const
    {
        int32_t i = index < 0 ? 0 : std::min(index, m_Text.GetLength());
        // From index 16383 on, the character's four vertices no longer fit below 65535, so the
        // index is replaced by the layout's own limit. The 64-bit product cannot overflow.
        if (4 * int64_t(i) + 4 > 65535)
            i = kMaxLayoutCharacters;
        if (m_Cursors.empty())
            return GetTextOffset(rect);
        // The layout may hold fewer cursors than the text has units, so the list size has the last
        // word.
        i = std::min(i, int32_t(m_Cursors.size()) - 1);
        const Vector2f offset = GetTextOffset(rect);
        return Vector2f(m_Cursors[i].x + offset.x, m_Cursors[i].y + offset.y);
    }

    // A binary search that relies on the cursors being sorted by line and, within a line, by x.
    int32_t TextMeshGenerator::GetCursorIndex(const Rectf& rect, const Vector2f& point) const
    {
        if (m_Cursors.empty())
            return 0;
        const Vector2f offset = GetTextOffset(rect);
        const float px = point.x - offset.x;
        const float py = point.y - offset.y;
        const int32_t last = int32_t(m_Cursors.size()) - 1;

        // The font's own line height while it lives; the one recorded at
        // generation once it is gone.
        float height = m_LineHeight;
        if (const Font* font = static_cast<Font*>(PPtr<Font>(m_Font)))
        {
            height = font->m_LineSpacing;
            if (m_FontSize != 0 && font->m_FontSize != 0)
                height = height * float(std::min(m_FontSize, kMaxFontSize)) / float(font->m_FontSize);
            if (m_PixelCorrect)
                height = std::floor(height + 0.5f);
        }

        int32_t lo = 0;
        int32_t hi = last;
        while (lo <= hi)
        {
            const int32_t mid = (lo + hi) / 2;
            const Vector2f& cursor = m_Cursors[mid];
            bool right = false;
            // The point lies below this cursor's line, so the answer comes later whatever its x.
            if (py - height >= cursor.y)
                right = true;
            else if (cursor.y <= py)
            {
                const int32_t nextIndex = std::min(mid + 1, last);
                const int32_t previousIndex = std::max(mid - 1, 0);
                // A neighbour on another line counts as 10000 units away, so the first and last
                // cursors of a line also catch points beyond its ends. Otherwise cells meet
                // halfway: with cursors at 0, 10 and 20, x 8 lies between 5 and 15 and yields the
                // middle one.
                const float next = m_Cursors[nextIndex].y == cursor.y ? m_Cursors[nextIndex].x : 10000.0f;
                const float previous = m_Cursors[previousIndex].y == cursor.y ? m_Cursors[previousIndex].x : -10000.0f;
                if (px > (cursor.x + next) / 2.0f)
                    right = true;
                else if (px >= (cursor.x + previous) / 2.0f)
                    return mid;
            }
            if (right)
            {
                lo = mid + 1;
                if (hi <= mid)
                    break;
            }
            else
            {
                hi = mid - 1;
                if (lo >= mid)
                    break;
            }
        }
        // Without an exact cell, hi is the last cursor before the point. It is -1 for a point
        // ahead of all cursors, hence the clamp to 0.
        return std::max(hi, 0);
    }
}
