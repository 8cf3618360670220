/*
 * Draws a control's style in steps: the mouse, hot control and keyboard focus become flags, the
 * flags choose a visual state, and that state's background is drawn before the text and image.
 * DrawStyleForControl works out the flags and passes them to DrawStyle, which rounds the rect and
 * skips controls above or below the visible rect. The background step sets the clip rect that the
 * content step relies on, so their order matters. The choice of state and the placement of content
 * are free of drawing and can be used on their own.
 */
#include "Runtime/IMGUI/Drawing/GUIStyleDrawing.h"

#include <algorithm>
#include <cmath>
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/IMGUI/Drawing/GUIContentData.h"
#include "Runtime/IMGUI/Drawing/GUIStyleText.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/Resources/GUIDrawing.h"
#include "Runtime/Player/GUIEvents/InputEventRecord.h"
#include "Runtime/Serialization/ValueTypes/GUIStyle.h"
#include "Runtime/TextRendering/Generators/TextMeshGenerator.h"

namespace
{
// A state counts only if its background resolves to a texture. One that sets nothing but a text
// colour is passed over when a state is chosen.
bool IsUsable(const GUIStyleState& state)
{
    return ResolveGUITexture(state.background) != nullptr;
}

ColorRGBAf Multiply(const ColorRGBAf& a, const ColorRGBAf& b)
{
    return ColorRGBAf(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a);
}

// Halves the alpha alone, so a colour with alpha 0.8 is drawn at 0.4 while the GUI is disabled.
// The colour is taken by value and the caller's stays as it was.
ColorRGBAf DimmedWhenDisabled(ColorRGBAf color, const DisplayGUIState& state)
{
    if (!state.enabled)
        color.a *= 0.5f;
    return color;
}

// Alignments run in rows of three: left, centre, right. For 5 the remainder is 2, giving 1.0 or
// right. Adding 3 keeps negative values in range, as % can be negative in C++: -1 also gives 1.0.
float HorizontalFactor(int32_t alignment)
{
    return float(((alignment % 3) + 3) % 3) * 0.5f;
}

// The row picks the height: 0 to 2 is the top, 3 to 5 the middle, 6 and up the bottom. Alignment 5
// is therefore middle right.
float VerticalFactor(int32_t alignment)
{
    return alignment < 3 ? 0.0f : alignment < 6 ? 0.5f : 1.0f;
}

// Halves go up for either sign: 2.5 becomes 3 and -2.5 becomes -2. std::round would give -3 there,
// so positions would not round alike on both sides of zero.
float Round(float value)
{
    return std::floor(value + 0.5f);
}

// Rects that do not meet give a zero size, never a negative one, so callers can test for nothing
// left with <= 0.
Rectf Intersect(const Rectf& a, const Rectf& b)
{
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return Rectf(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

}

void DrawStyleBackground(const GUIStyle& style, const DisplayGUIState& state, const GUIStyleState& chosen, const Rectf& rect)
{
    // The clip rect is the visible rect from here on, with a background or
    // without.
    SetGUIClipRect(state.clip.visibleRect, Matrix4x4f::identity);
    Texture* background = ResolveGUITexture(chosen.background);
    if (background == nullptr)
        return;
    const ColorRGBAf color = DimmedWhenDisabled(Multiply(state.color, state.backgroundColor), state);
    const RectOffset& overflow = style.Overflow();
    // The overflow moves the left and top edges outwards and widens by both sides: x 10 and width
    // 100 with left 2 and right 3 give x 8 and width 105. The content is still placed in the rect
    // without it.
    const Rectf grown(rect.x - float(overflow.left), rect.y - float(overflow.top), rect.width + float(overflow.left + overflow.right),
        rect.height + float(overflow.top + overflow.bottom));
    const RectOffset& border = style.Border();
    DrawGUITextureWithBorder(grown, background, color, border.left, border.right, border.top, border.bottom);
}

void DrawStyleContent(const GUIStyle& style, const DisplayGUIState& state, const GUIStyleState& chosen, const Rectf& rect, const GUIContentData& content)
{
    const ColorRGBAf contentTint = Multiply(state.color, state.contentColor);
    const ColorRGBAf textColor = DimmedWhenDisabled(Multiply(chosen.textColor, contentTint), state);
    const ColorRGBAf imageColor = DimmedWhenDisabled(contentTint, state);
    // The content rect is the basis for wrapping the text, for alignment and for clipping alike.
    const Rectf contentRect = StyleContentRect(style, rect);
    Texture* image = style.imagePosition != kTextOnly ? ResolveGUITexture(content.image) : nullptr;
    const Vector2f imageSize = StyleImageSize(style, content);
    TextRendering::TextMeshGenerator* layout = nullptr;
    // The layout stays null without text or for image-only styles. The text size is then (0, 0),
    // and the placement below reports no text.
    if (style.imagePosition != kImageOnly && content.text.GetLength() > 0)
        layout = GetStyleTextLayout(style, contentRect, content.text, imageSize, textColor, state.pixelsPerPoint);
    const Vector2f textSize = layout != nullptr ? Vector2f(layout->GetTextRect().width, layout->GetTextRect().height) : Vector2f(0.0f, 0.0f);
    const GUIStyleContentLayout placed = LayoutStyleContent(contentRect, imageSize, textSize, style.imagePosition, style.alignment, style.contentOffset);

    const Rectf& visible = state.clip.visibleRect;
    // Clipping takes both a Clip style and content larger than its rect in some direction, so
    // content that fits leaves the clip rect alone.
    const bool clipped = style.clipping == kTextClippingClip
        && (placed.contentSize.x > contentRect.width || placed.contentSize.y > contentRect.height);
    if (clipped)
    {
        const Rectf clip = StyleClipRect(style, contentRect, visible);
        // Nothing would be visible. Leaving here is fine for the clip rect, which has not been
        // changed yet and needs no restoring.
        if (clip.width <= 0.0f || clip.height <= 0.0f)
            return;
        SetGUIClipRect(clip, Matrix4x4f::identity);
    }
    // The text goes first, so the image lies on top where the two overlap.
    if (placed.hasText && layout != nullptr)
        DrawTextLayout(GetStyleFont(style), placed.textRect, *layout);
    if (placed.hasImage)
        DrawGUITextureWithBorder(placed.imageRect, image, imageColor, 0, 0, 0, 0);
    // Puts back what DrawStyleBackground had set, so that this style's narrower clip does not cut
    // whatever is drawn next.
    if (clipped)
        SetGUIClipRect(visible, Matrix4x4f::identity);
}

Rectf StyleClipRect(const GUIStyle& style, const Rectf& contentRect, const Rectf& visible)
{
    // The content offset moves the clip along with the text and image it moves; the clip offset
    // moves the clip alone.
    const Vector2f shift(style.contentOffset.x + style.clipOffset.x, style.contentOffset.y + style.clipOffset.y);
    return Intersect(Rectf(contentRect.x + shift.x, contentRect.y + shift.y, contentRect.width, contentRect.height), visible);
}

bool GUIRectContains(const Rectf& rect, Vector2f point)
{
    // With x 0 and width 10, 9.9 is inside and 10 is not. Two rects sharing an edge therefore
    // never both claim a point on it.
    return point.x >= rect.x && point.x < rect.x + rect.width && point.y >= rect.y && point.y < rect.y + rect.height;
}

// Candidates are tried from weakest to strongest, each usable one replacing the last: hover, then
// keyboard focus, then active. The result is a reference into the style and lives no longer than
// it does.
const GUIStyleState& ChooseStyleState(const GUIStyle& style, const DisplayGUIState& state, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
{
    const int32_t base = on ? kGUIStyleOnNormal : kGUIStyleNormal;
    const GUIStyleState& normal = style.states[base];
    const GUIStyleState& hover = style.states[base + kGUIStyleHover];
    const GUIStyleState& active = style.states[base + kGUIStyleActive];
    const GUIStyleState& focused = style.states[base + kGUIStyleFocused];
    const GUIStyleState* candidate = nullptr;
    if (isHover && IsUsable(hover))
        candidate = &hover;
    // A focused control without a focused background borrows the hover look, even when the mouse
    // is elsewhere.
    if (hasKeyboardFocus)
        candidate = IsUsable(focused) ? &focused : IsUsable(hover) ? &hover : candidate;
    // Active needs hover as well. Without a usable active background the focus or hover choice
    // made above stands.
    if (isHover && isActive && IsUsable(active))
        candidate = &active;
    if (state.enabled && candidate != nullptr && IsUsable(*candidate))
        return *candidate;
    // An "on" control whose onNormal has no background is drawn as normal. That state is returned
    // even if it has no background either, so callers must cope with none.
    if (on && !IsUsable(normal))
        return style.states[kGUIStyleNormal];
    return normal;
}

// Works in three steps: shrink the image into the room the text leaves, measure both together,
// then align that block and place the parts within it. The text is never scaled.
GUIStyleContentLayout LayoutStyleContent(const Rectf& r, Vector2f imageSize, Vector2f textSize, int32_t imagePosition, int32_t alignment,
    Vector2f contentOffset)
{
    GUIStyleContentLayout result;
    float iw = imageSize.x, ih = imageSize.y;
    const float tw = textSize.x, th = textSize.y;
    // Scaling needs both sides: an absent image keeps its (0, 0).
    const bool scalable = iw > 0.0f && ih > 0.0f;
    auto scale = [&](float k) {
        iw = Round(iw * k);
        ih = Round(ih * k);
    };
    Vector2f size;
    switch (imagePosition)
    {
        case kImageLeft:
            // In a 100 by 20 rect with a 40 by 40 image and text 30 wide, the factor is min(20/40,
            // 70/40) = 0.5, so the image becomes 20 by 20 and the content 50 wide. Text wider than
            // the rect makes the factor negative; the clamp turns it into 0 and the image
            // disappears.
            if (scalable)
                scale(std::clamp(std::min(r.height / ih, (r.width - tw) / iw), 0.0f, 1.0f));
            size = Vector2f(iw + tw, std::max(ih, th));
            break;
        case kImageAbove:
            // The same with the axes swapped: the text takes its height away from the image, and
            // the full width is available.
            if (scalable)
                scale(std::clamp(std::min(r.width / iw, (r.height - th) / ih), 0.0f, 1.0f));
            size = Vector2f(std::max(iw, tw), ih + th);
            break;
        case kImageOnly:
            // No text takes room here. The upper limit of 1 means that an image is only ever
            // shrunk, not enlarged to fill the rect.
            if (scalable)
                scale(std::min(std::min(r.height / ih, r.width / iw), 1.0f));
            size = Vector2f(iw, ih);
            break;
        default:
            iw = ih = 0.0f;
            size = textSize;
            break;
    }
    result.contentSize = size;
    // The factor shares out the spare room: 50 wide content centred in 100 starts at 25. Content
    // larger than the rect makes the spare room negative, so when centred it sticks out equally on
    // both sides.
    const float left = Round(r.x + HorizontalFactor(alignment) * (r.width - size.x) + contentOffset.x);
    const float top = Round(r.y + VerticalFactor(alignment) * (r.height - size.y) + contentOffset.y);
    Rectf image, text;
    switch (imagePosition)
    {
        case kImageLeft:
            image = Rectf(left, top + (size.y - ih) * 0.5f, iw, ih);
            // One unit of space separates image and text: with left at 25 and an image 20 wide,
            // the text starts at 46. Without an image it starts at left itself. The content size
            // does not count this unit.
            text = Rectf(iw > 0.0f ? left + iw + 1.0f : left, top + (size.y - th) * 0.5f, tw, th);
            break;
        case kImageAbove:
            // Image and text are centred separately in the wider one's width. Halving can give a
            // fraction, so each is rounded again.
            image = Rectf(Round(left + (size.x - iw) * 0.5f), top, iw, ih);
            text = Rectf(Round(left + (size.x - tw) * 0.5f), top + ih, tw, th);
            break;
        case kImageOnly:
            image = Rectf(Round(left + (size.x - iw) * 0.5f), top, iw, ih);
            break;
        default:
            text = Rectf(left, top, tw, th);
            break;
    }
    // The width decides, so an image scaled down to 0 counts as absent and is not drawn.
    result.hasImage = image.width > 0.0f;
    result.imageRect = image;
    result.hasText = text.width > 0.0f;
    result.textRect = text;
    return result;
}

Rectf RoundStyleRect(const GUIStyle& style, const Rectf& rect)
{
    // A fixed size of 0 means not fixed, and the rect's own size is used.
    const float width = style.fixedWidth != 0.0f ? style.fixedWidth : rect.width;
    const float height = style.fixedHeight != 0.0f ? style.fixedHeight : rect.height;
    const float x = Round(rect.x), y = Round(rect.y);
    // Rounds the far edge instead of the size, so that neighbours still meet. x 10.4 with width
    // 20.3 ends at 30.7, rounded to 31: the result is x 10, width 21, and a rect starting at 30.7
    // begins at 31 too.
    return Rectf(x, y, Round(rect.x + width) - x, Round(rect.y + height) - y);
}

void DrawStyle(const GUIStyle& style, DisplayGUIState& state, const Rectf& rect, const GUIContentData& content, bool isHover, bool isActive, bool on,
    bool hasKeyboardFocus)
{
    const Rectf rounded = RoundStyleRect(style, rect);
    const Rectf& visible = state.clip.visibleRect;
    // Only the vertical range is tested. Leaving here also skips setting the clip rect, which
    // DrawStyleBackground would otherwise do.
    if (rounded.y + rounded.height < visible.y || rounded.y > visible.y + visible.height)
        return;
    // The caller's hover flag counts only while the shared state allows hovering. As active needs
    // hover, this holds back the pressed look too.
    const bool hover = isHover && state.shared != nullptr && state.shared->hoverAllowed;
    const GUIStyleState& chosen = ChooseStyleState(style, state, hover, isActive, on, hasKeyboardFocus);
    DrawStyleBackground(style, state, chosen, rounded);
    DrawStyleContent(style, state, chosen, rounded, content);
}

void DrawStyleForControl(const GUIStyle& style, DisplayGUIState& state, const Rectf& rect, const GUIContentData& content, int32_t id, bool on)
{
    const uint32_t hot = state.shared != nullptr ? state.shared->hotControl : 0;
    // The mouse is tested against the rect as given, before DrawStyle rounds it or applies fixed
    // sizes.
    const bool inside = state.currentEvent != nullptr && GUIRectContains(rect, state.currentEvent->mousePosition);
    bool isHover = false;
    if (inside && state.clip.mouseInside)
    {
        state.mouseUsed = 1;
        // While another control holds the mouse this one does not light up, so dragging out of a
        // pressed button leaves its neighbours unchanged.
        isHover = hot == uint32_t(id) || hot == 0;
    }
    // Dragging off a pressed control drops the pressed look though it stays hot, which matches a
    // release there not being a click. Moving back inside shows it again.
    const bool isActive = hot == uint32_t(id) && inside && state.enabled;
    const bool hasKeyboardFocus = state.keyboardControl == id && state.enabled && state.keyboardFocusActive;
    DrawStyle(style, state, rect, content, isHover, isActive, on, hasKeyboardFocus);
}
