#pragma once
// Drawing with a style: the visual state a control shows, the placement of
// its image and text inside the content rect, and the background, text and
// image drawn through the GUI materials against the clip stack's visible
// rect.
#include <cstdint>
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2.h"

struct DisplayGUIState;
struct GUIContentData;
struct GUIStyle;
struct GUIStyleState;

// The state whose background resolves to a texture among the candidates of
// hover, keyboard focus and active (their "on" forms when on), normal (or
// onNormal) when none is, or while the GUI is disabled.
const GUIStyleState& ChooseStyleState(const GUIStyle& style, const DisplayGUIState& state, bool isHover, bool isActive, bool on, bool hasKeyboardFocus);

struct GUIStyleContentLayout
{
    Vector2f contentSize;
    // A part with no width has no rect.
    bool hasImage = false;
    Rectf imageRect;
    bool hasText = false;
    Rectf textRect;
};
// The image (scaled down to fit) and the text placed in contentRect by the
// image position and the alignment, moved by contentOffset.
GUIStyleContentLayout LayoutStyleContent(const Rectf& contentRect, Vector2f imageSize, Vector2f textSize, int32_t imagePosition, int32_t alignment,
    Vector2f contentOffset);

// The rect rounded to whole pixels, fixed sizes replacing its own.
Rectf RoundStyleRect(const GUIStyle& style, const Rectf& rect);
void DrawStyle(const GUIStyle& style, DisplayGUIState& state, const Rectf& rect, const GUIContentData& content, bool isHover, bool isActive, bool on,
    bool hasKeyboardFocus);
// Sets the GUI clip rect to the visible rect, then draws the chosen state's
// background over rect grown by the overflow, border unstretched, tinted by
// the GUI colours; nothing without a background.
void DrawStyleBackground(const GUIStyle& style, const DisplayGUIState& state, const GUIStyleState& chosen, const Rectf& rect);
// Text and image placed in rect less padding, clipped for Clip styles
// whose content does not fit.
void DrawStyleContent(const GUIStyle& style, const DisplayGUIState& state, const GUIStyleState& chosen, const Rectf& rect, const GUIContentData& content);
// The flags from the mouse, the hot and the keyboard control for the id.
void DrawStyleForControl(const GUIStyle& style, DisplayGUIState& state, const Rectf& rect, const GUIContentData& content, int32_t id, bool on);
// The content rect moved by the content and clip offsets, within visible.
Rectf StyleClipRect(const GUIStyle& style, const Rectf& contentRect, const Rectf& visible);
// Inside on the left and top edges, outside on the right and bottom.
bool GUIRectContains(const Rectf& rect, Vector2f point);
