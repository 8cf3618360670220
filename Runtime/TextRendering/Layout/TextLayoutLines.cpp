// Line work of a layout pass: finishing, wrapping, aligning and the extents.
#include <algorithm>
#include <cmath>
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/Layout/TextLayout.h"

namespace TextRendering
{
    // Both ends are included, so a range with last below first moves nothing. Character i owns
    // vertices 4i to 4i + 3, and its cursor moves with them.
    void TextLayout::MoveCharacters(int32_t first, int32_t last, float dx, float dy)
    {
        for (int32_t i = first; i <= last; ++i)
        {
            UI::UIVertex* quad = m_Vertices.data() + 4 * size_t(i);
            for (int32_t k = 0; k < 4; ++k)
            {
                quad[k].position.x += dx;
                quad[k].position.y += dy;
            }
            m_Cursors[i].x += dx;
            m_Cursors[i].y += dy;
        }
    }

    bool TextLayout::FinishLine(int32_t first, int32_t end, float& dy)
    {
        // The largest character size sets the metrics of the whole line; an empty range leaves it
        // at 0.
        float size = 0.0f;
        for (int32_t i = first; i < end; ++i)
            size = std::max(size, m_Sizes[i]);
        const float ascent = Round(Scaled(m_Ascent, size));
        const float descent = Round(Scaled(m_Descent, size));
        const float height = Round(Scaled(m_FontLineSpacing, size));
        const float leading = height - (ascent - descent);
        // The first line moves down by its ascent alone, so its top lands on 0. With ascent 16,
        // descent -4 and height 24, leading is 4 and a later line moves by 4 + 16 + 4 = 24 times
        // lineSpacing.
        dy = m_Lines.empty() ? Round(ascent) : Round(m_Settings.lineSpacing * (leading + ascent - m_PreviousDescent));
        MoveCharacters(first, end - 1, 0.0f, dy);
        m_PenY += dy;

        const float bottom = m_PenY - descent;
        if (bottom > m_Settings.maxHeight)
        {
            m_Fits = false;
            if ((m_Settings.flags & kLayoutGenerateOutOfBounds) == 0)
            {
                m_Write -= 4 * (m_Index - first);
                // Shortening to first also discards a word that WrapLine was about to carry over,
                // so the caller must stop on false instead of moving it.
                m_Cursors.resize_uninitialized(size_t(first));
                m_Advances.resize_uninitialized(size_t(first));
                m_Sizes.resize_uninitialized(size_t(first));
                return false;
            }
        }

        if ((m_Settings.flags & kLayoutAlignByGeometry) == 0)
        {
            float top = m_PenY - ascent;
            if (m_Font != nullptr && m_Font->GetImpl().m_UseLegacyBoundsCalculation)
                top -= leading;
            m_MinY = std::min(m_MinY, top);
            m_MaxY = std::max(m_MaxY, bottom);
        }
        else
        {
            // Relies on the move above: the vertices already hold the line's y.
            for (size_t v = 4 * size_t(first); v < 4 * size_t(end); ++v)
            {
                m_MinY = std::min(m_MinY, m_Vertices[v].position.y);
                m_MaxY = std::max(m_MaxY, m_Vertices[v].position.y);
            }
        }

        m_PreviousDescent = descent;
        UILineInfo line;
        line.startCharIdx = first;
        // Truncated from the unrounded metric, so 27.6 is stored as 27.
        line.height = int32_t(Scaled(m_FontLineSpacing, size));
        line.topY = m_PenY - ascent;
        line.leading = leading;
        m_Lines.push_back(line);
        return true;
    }

    bool TextLayout::WrapLine()
    {
        // One word has filled the line, so the break goes before the current character and the
        // text counts as not fitting, even if no line is dropped.
        if (m_WordStart == m_LineStart)
        {
            m_WordStart = m_Index;
            m_WordWidth = 0.0f;
            m_WordStartX = m_PenX;
            m_LineEnd = m_Index - 1;
            m_Fits = false;
        }
        // Stops short of the carried word: shifting it here would spoil its move by -m_WordStartX
        // below.
        AlignLine(m_LineStart, m_LineEnd, m_WordStart - 1);
        m_Widest = std::max(m_Widest, m_WordStartX);
        float dy = 0.0f;
        if (!FinishLine(m_LineStart, m_WordStart, dy))
            return false;
        // m_Index is included, so the current character's quad and cursor must already exist.
        // Adding dy puts the word on the pen's new baseline, from which its own line will advance.
        MoveCharacters(m_WordStart, m_Index, -m_WordStartX, dy);
        m_PenX -= m_WordStartX;
        m_LineWidth = m_WordWidth;
        m_LineStart = m_WordStart;
        m_WordStartX = 0.0f;
        m_LineEnd = m_WordStart;
        return true;
    }

    void TextLayout::AlignLine(int32_t first, int32_t edge, int32_t last)
    {
        if (first > edge)
            return;
        const bool geometry = (m_Settings.flags & kLayoutAlignByGeometry) != 0;
        const float left = geometry ? m_Vertices[4 * size_t(first)].position.x : m_Cursors[first].x;
        // Characters after edge move with the line but don't count in its width. A centred line
        // from 0 to 20 moves by -10.
        const float right = geometry ? m_Vertices[4 * size_t(edge) + 1].position.x : m_Cursors[edge].x + m_Advances[edge];
        float dx;
        switch (m_Settings.alignment)
        {
            case 0: dx = -Round(left); break;
            case 1: dx = -Round((left + right) / 2.0f); break;
            case 2: dx = -Round(right); break;
            default: return;
        }
        MoveCharacters(first, last, dx, 0.0f);
    }

    Rectf TextLayout::GetExtents() const
    {
        Rectf extents;
        extents.y = Round(m_MinY);
        extents.height = Round(m_MaxY) - extents.y;
        switch (m_Settings.alignment)
        {
            case 0:
                extents.width = Round(m_Widest);
                break;
            case 1:
                extents.x = -Round(m_Widest / 2.0f);
                extents.width = Round(m_Widest);
                break;
            case 2:
                extents.x = -Round(m_Widest);
                // Taken from the rounded x, so the right side stays exactly at 0.
                extents.width = std::fabs(extents.x);
                break;
            default:
                break;
        }
        return extents;
    }
}
