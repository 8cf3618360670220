#pragma once
// The marks a text field draws under its text: the caret, the selection and
// the composition underline of text being composed, as rects of the builtin
// white texture through the clip material.
#include <cstdint>
#include <vector>
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2.h"

struct DisplayGUIState;
struct GUIContentData;
struct GUIStyle;

// The caret at (x, y) of a line lineHeight high, one pixel left of the
// rect's right edge when it is at the text's end and reaches that edge.
Rectf CaretRect(Vector2f at, float lineHeight, bool atTextEnd, const Rectf& rect);
// One rect on one line; else the first line to the content's right, the
// block of whole lines and the last line unless it ends at the left.
std::vector<Rectf> SelectionRects(Vector2f from, Vector2f to, float lineHeight, const Rectf& contentRect);
// max(0.03 x line height, 1) thick near each line's bottom, from `from` to
// `to`, whole lines reaching one pixel past the content's right.
std::vector<Rectf> CompositionRects(Vector2f from, Vector2f to, float lineHeight, const Rectf& contentRect);

void DrawCursor(const GUIStyle& style, const DisplayGUIState& state, const Rectf& rect, const GUIContentData& content, int32_t index,
    const ColorRGBAf& cursorColor);

struct GUITextSelectionDraw
{
    Rectf rect;
    bool isHover = false;
    bool isActive = false;
    bool on = false;
    bool hasKeyboardFocus = false;
    int32_t first = 0;
    int32_t last = 0;
    ColorRGBAf cursorColor;
    ColorRGBAf selectionColor;
    bool composing = false;
};
// Background, then (with keyboard focus) the composition underline and the
// caret or selection, then the content over them.
void DrawWithTextSelection(const GUIStyle& style, const DisplayGUIState& state, const GUIContentData& content, const GUITextSelectionDraw& draw);
