/*
 * Draws the marks of text editing: the caret, the selection and the underline beneath text being
 * composed. Character indices become points through MarkPosition, plain geometry functions turn
 * those points into rects, and DrawMarks fills the rects with a tinted white texture.
 * DrawWithTextSelection puts a whole field together in the order background, marks, content;
 * DrawCursor draws a caret alone.
 */
#include "Runtime/IMGUI/Measuring/GUITextMarks.h"

#include <algorithm>
#include <cmath>
#include "Runtime/Graphics/BuiltinTextures/BuiltinTextures.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/IMGUI/Drawing/GUIContentData.h"
#include "Runtime/IMGUI/Drawing/GUIStyleDrawing.h"
#include "Runtime/IMGUI/Drawing/GUIStyleText.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/Measuring/GUIStyleMeasuring.h"
#include "Runtime/IMGUI/Resources/GUIDrawing.h"
#include "Runtime/Serialization/ValueTypes/GUIStyle.h"

namespace
{
// More lines than any text field shows; bounds the underline's loop.
const int32_t kMaxMarkedLines = 65536;

// Multiplies channel by channel, alpha included, so white leaves the other colour as it is.
ColorRGBAf Tinted(const ColorRGBAf& a, const ColorRGBAf& b)
{
    return ColorRGBAf(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a);
}

// The position of the index as marks are drawn: the clip offset is the
// scroll of the text under them.
Vector2f MarkPosition(const GUIStyle& style, const DisplayGUIState& state, const Rectf& rect, const GUIContentData& content, int32_t index)
{
    const Vector2f at = GetCursorPixelPosition(style, state, rect, content, index);
    return Vector2f(at.x - style.clipOffset.x, at.y - style.clipOffset.y);
}

// Draws the rects in the colour, narrowed to the content for Clip styles.
void DrawMarks(const GUIStyle& style, const DisplayGUIState& state, const Rectf& rect, const std::vector<Rectf>& marks, const ColorRGBAf& color)
{
    const Rectf& visible = state.clip.visibleRect;
    const bool clipped = style.clipping == kTextClippingClip;
    if (clipped)
        SetGUIClipRect(StyleClipRect(style, StyleContentRect(style, rect), visible), Matrix4x4f::identity);
    Texture2D* white = GetWhiteTexture();
    // All borders are 0, so the white texture fills the whole mark evenly.
    for (const Rectf& mark : marks)
        DrawGUITextureWithBorder(mark, white, color, 0, 0, 0, 0);
    if (clipped)
        SetGUIClipRect(visible, Matrix4x4f::identity);
}
}

Rectf CaretRect(Vector2f at, float lineHeight, bool atTextEnd, const Rectf& rect)
{
    // A caret after the last character at or beyond the right edge moves one pixel left to stay
    // inside: in a rect from 0 to 100, x = 100 becomes 99. At other indices it stays where it is.
    const float x = atTextEnd && at.x >= rect.x + rect.width ? at.x - 1.0f : at.x;
    return Rectf(x, at.y, 1.0f, lineHeight);
}

// Expects from to be the earlier position. On one line the result is a single rect; the extra 1
// covers the column where a caret at the end would stand.
std::vector<Rectf> SelectionRects(Vector2f from, Vector2f to, float lineHeight, const Rectf& content)
{
    if (from.y == to.y)
        return { Rectf(from.x, from.y, to.x - from.x + 1.0f, lineHeight) };
    std::vector<Rectf> rects;
    // Over several lines: the rest of the first line, a block for the full lines between, then the
    // start of the last. For content 0 to 100 and lines of 20, (30, 0) to (40, 40) gives 70 x 20
    // at (30, 0), 100 x 20 at (0, 20) and 41 x 20 at (0, 40). For neighbouring lines the middle
    // block has height 0.
    rects.push_back(Rectf(from.x, from.y, content.x + content.width - from.x, lineHeight));
    rects.push_back(Rectf(content.x, from.y + lineHeight, content.width, to.y - from.y - lineHeight));
    // A selection that ends at the very start of a line marks nothing on that line.
    if (to.x != content.x)
        rects.push_back(Rectf(content.x, to.y, to.x - content.x + 1.0f, lineHeight));
    return rects;
}

std::vector<Rectf> CompositionRects(Vector2f from, Vector2f to, float lineHeight, const Rectf& content)
{
    // The strip is 3% of the line height but at least 1 thick: 1 for a line of 20, 3 for a line of
    // 100.
    const float thickness = std::max(0.03f * lineHeight, 1.0f);
    const float step = std::ceil(lineHeight);
    std::vector<Rectf> rects;
    // Written as a negated test so that a NaN line height returns here too, as well as zero and
    // negative ones; the division below needs a positive step.
    if (!(step > 0.0f))
        return rects;
    const float lines = std::min(std::floor((to.y - from.y) / step), float(kMaxMarkedLines));
    for (int32_t line = 0; line <= int32_t(std::max(lines, 0.0f)); ++line)
    {
        const float top = from.y + float(line) * step;
        const bool last = float(line) >= lines;
        const float left = line == 0 ? from.x : content.x;
        const float right = last ? to.x : content.x + content.width + 1.0f;
        // The strip's lower edge lies at 95% of the line height, so for a line of 20 and thickness
        // 1 it runs from 18 to 19.
        rects.push_back(Rectf(left, top + 0.95f * lineHeight - thickness, right - left, thickness));
    }
    return rects;
}

void DrawCursor(const GUIStyle& style, const DisplayGUIState& state, const Rectf& rect, const GUIContentData& content, int32_t index,
    const ColorRGBAf& cursorColor)
{
    if (!state.enabled)
        return;
    const Vector2f at = MarkPosition(style, state, rect, content, index);
    // Uses the rect as given and the plain position, without the rounding and the shift at the
    // right edge that DrawWithTextSelection applies.
    DrawMarks(style, state, rect, { Rectf(at.x, at.y, 1.0f, GetLineHeight(style)) }, Tinted(cursorColor, state.color));
}

void DrawWithTextSelection(const GUIStyle& style, const DisplayGUIState& state, const GUIContentData& content, const GUITextSelectionDraw& draw)
{
    const float width = style.fixedWidth != 0.0f ? style.fixedWidth : draw.rect.width;
    const float height = style.fixedHeight != 0.0f ? style.fixedHeight : draw.rect.height;
    // Rounds to whole pixels, halves upwards: 10.5 becomes 11. Background, marks and content all
    // use this one rect, so they stay aligned.
    const Rectf rect(std::floor(draw.rect.x + 0.5f), std::floor(draw.rect.y + 0.5f), std::floor(width + 0.5f), std::floor(height + 0.5f));
    const GUIStyleState& chosen = ChooseStyleState(style, state, draw.isHover, draw.isActive, draw.on, draw.hasKeyboardFocus);
    DrawStyleBackground(style, state, chosen, rect);
    // Without keyboard focus, or in a disabled GUI, just the background and the content are drawn.
    if (draw.hasKeyboardFocus && state.enabled)
    {
        const float lineHeight = GetLineHeight(style);
        const Rectf contentRect = StyleContentRect(style, rect);
        int32_t first = draw.first;
        const int32_t last = draw.last;
        if (draw.composing)
        {
            // Either end may be the larger index, as in a selection made backwards, and the rect
            // functions need the earlier one first.
            const Vector2f from = MarkPosition(style, state, rect, content, std::min(first, last));
            const Vector2f to = MarkPosition(style, state, rect, content, std::max(first, last));
            DrawMarks(style, state, rect, CompositionRects(from, to, lineHeight, contentRect),
                Tinted(chosen.textColor, Tinted(state.color, state.contentColor)));
            // Collapses the range, so the code below draws a caret at the composition's end
            // instead of a selection over it.
            first = last;
        }
        if (first == last)
        {
            const Vector2f at = MarkPosition(style, state, rect, content, first);
            DrawMarks(style, state, rect, { CaretRect(at, lineHeight, first == content.text.GetLength(), rect) }, Tinted(draw.cursorColor, state.color));
        }
        else
        {
            const Vector2f from = MarkPosition(style, state, rect, content, std::min(first, last));
            const Vector2f to = MarkPosition(style, state, rect, content, std::max(first, last));
            DrawMarks(style, state, rect, SelectionRects(from, to, lineHeight, contentRect), Tinted(draw.selectionColor, state.color));
        }
    }
    // Drawn last so that the text lies over the selection.
    DrawStyleContent(style, state, chosen, rect, content);
}
