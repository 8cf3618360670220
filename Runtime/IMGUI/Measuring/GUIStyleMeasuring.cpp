/*
 * Works out sizes and character positions for a style by laying out its text and combining the
 * result with the image, the padding and any fixed size. Most functions go through MeasureLayout,
 * which asks for a text layout inside the rect less padding; TextSize then reads its extent. The
 * cursor functions hand the same layout back to the text module to turn an index into a point or a
 * point into an index. Nothing is stored here: results depend on the style, the content, the
 * display state and the installed text module.
 */
#include "Runtime/IMGUI/Measuring/GUIStyleMeasuring.h"

#include <algorithm>
#include "Runtime/IMGUI/Drawing/GUIContentData.h"
#include "Runtime/IMGUI/Drawing/GUIStyleText.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Objects/Modules/TextRenderingModule.h"
#include "Runtime/Serialization/ValueTypes/GUIStyle.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/Generators/TextMeshGenerator.h"

namespace
{
const int32_t kMaxMeasuredFontSize = 500;
const float kWrappedMinWidth = 32.0f;
const float kMeasuredHeight = 1000.0f;

// A null layout counts as 0 x 0, so callers need no check of their own when text can't be laid
// out.
Vector2f TextSize(const TextRendering::TextMeshGenerator* layout)
{
    return layout != nullptr ? Vector2f(layout->GetTextRect().width, layout->GetTextRect().height) : Vector2f(0.0f, 0.0f);
}

bool HasMeasuredText(const GUIStyle& style, const GUIContentData& content)
{
    return content.text.GetLength() > 0 && style.imagePosition != kImageOnly;
}

// The product of the display's colour, its content colour and the style's normal text colour,
// channel by channel; a disabled GUI halves the alpha. Hover, active and focus colours play no
// part in measuring.
ColorRGBAf MeasureColor(const GUIStyle& style, const DisplayGUIState& state)
{
    const ColorRGBAf& text = style.states[kGUIStyleNormal].textColor;
    ColorRGBAf color(state.color.r * state.contentColor.r * text.r, state.color.g * state.contentColor.g * text.g,
        state.color.b * state.contentColor.b * text.b, state.color.a * state.contentColor.a * text.a);
    if (!state.enabled)
        color.a *= 0.5f;
    return color;
}

// The image sized to the limits, beside (ImageLeft) or above the text.
Vector2f ConstrainedImage(const GUIStyle& style, Vector2f image, Vector2f text, Vector2f limit)
{
    float iw = image.x, ih = image.y;
    const float tw = text.x, th = text.y, mw = limit.x, mh = limit.y;
    // A limit of 0 fails the "> 0" tests and so never shrinks anything. Requiring a positive image
    // side here and below keeps the ratios from dividing by zero.
    if (style.imagePosition == kImageLeft && iw > 0.0f)
    {
        const bool tooHigh = mh > 0.0f && ih > mh;
        const bool tooWide = mw > 0.0f && tw + iw > mw;
        // When both limits are exceeded, the smaller ratio of limit to image side wins, and a tie
        // goes to the width. Image 40 x 20 with text 20 wide and limit 40 x 10: the ratios are 1
        // and 0.5, so the height decides and the image becomes 20 x 10.
        const bool byWidth = tooWide && (!tooHigh || mw / iw <= mh / ih);
        if (byWidth)
        {
            // The text keeps its width and the image gets the rest. With limit 30 x 15 in the same
            // example both ratios are 0.75, so the image becomes 10 wide and 20 * 10 / 40 = 5
            // high.
            const float width = mw - tw;
            ih *= width / iw;
            iw = width;
        }
        else if (tooHigh)
        {
            iw *= mh / ih;
            ih = mh;
        }
    }
    else if (style.imagePosition == kImageAbove && ih > 0.0f)
    {
        const bool tooHigh = mh > 0.0f && th + ih > mh;
        // Here the heights add up, so the text's height counts against the limit. Image 40 x 20
        // over text 20 high, limited to a height of 30 only: 10 is left for the image, which
        // becomes 20 x 10.
        const bool byHeight = tooHigh && (!(mw > 0.0f && iw > mw) || mh / ih < mw / iw);
        if (byHeight)
        {
            iw *= (mh - th) / ih;
            ih = mh - th;
        }
        else if ((tooHigh || (mw > 0.0f && tw > mw)) && iw > 0.0f && mw > 0.0f)
        {
            ih *= mw / iw;
            iw = mw;
        }
    }
    return Vector2f(iw, ih);
}
}

float GetLineHeight(const GUIStyle& style)
{
    const TextRendering::Font* font = GetStyleFont(style);
    if (font == nullptr)
        return 0.0f;
    // A style size of 0 means the font's own size, so its spacing is used unscaled. Testing the
    // font's size as well avoids a division by zero. Spacing 24 at font size 20 gives 12 for style
    // size 10.
    if (style.fontSize != 0 && font->m_FontSize != 0)
        return font->m_LineSpacing * float(std::min(style.fontSize, kMaxMeasuredFontSize)) / float(font->m_FontSize);
    return font->m_LineSpacing;
}

TextRendering::TextMeshGenerator* MeasureLayout(const GUIStyle& style, const DisplayGUIState& state, const Rectf& rect, const GUIContentData& content)
{
    return GetStyleTextLayout(style, StyleContentRect(style, rect), content.text, StyleImageSize(style, content), MeasureColor(style, state), state.pixelsPerPoint);
}

Vector2f CalcSize(const GUIStyle& style, const DisplayGUIState& state, const GUIContentData& content)
{
    return CalcSizeWithConstraints(style, state, content, Vector2f(0.0f, 0.0f));
}

Vector2f CalcSizeWithConstraints(const GUIStyle& style, const DisplayGUIState& state, const GUIContentData& content, Vector2f maxSize)
{
    // With both sides fixed the content has no say, so no text is laid out.
    if (style.fixedWidth != 0.0f && style.fixedHeight != 0.0f)
        return Vector2f(style.fixedWidth, style.fixedHeight);
    const Vector2f text = HasMeasuredText(style, content) ? TextSize(MeasureLayout(style, state, Rectf(), content)) : Vector2f(0.0f, 0.0f);
    const Vector2f image = ConstrainedImage(style, StyleImageSize(style, content), text, maxSize);
    Vector2f size;
    switch (style.imagePosition)
    {
        case kImageLeft: size = Vector2f(text.x + image.x, std::max(image.y, text.y)); break;
        case kImageAbove: size = Vector2f(std::max(image.x, text.x), text.y + image.y); break;
        case kImageOnly: size = image; break;
        default: size = text; break;
    }
    // Empty content still takes one line, so an empty field doesn't collapse to its padding.
    // Image-only styles are left out of this.
    if (style.imagePosition != kImageOnly && image.x <= 0.0f && image.y <= 0.0f && text.x <= 0.0f && text.y <= 0.0f)
        size.y = GetLineHeight(style);
    const RectOffset& padding = style.Padding();
    // A fixed side is the whole outer size, so padding is added just to measured sides. Text 20 x
    // 20 with padding 3, 4, 1, 2 (left, right, top, bottom) gives 27 x 23.
    return Vector2f(style.fixedWidth != 0.0f ? style.fixedWidth : size.x + float(padding.left + padding.right),
        style.fixedHeight != 0.0f ? style.fixedHeight : size.y + float(padding.top + padding.bottom));
}

float CalcHeight(const GUIStyle& style, const DisplayGUIState& state, const GUIContentData& content, float width)
{
    if (style.fixedHeight != 0.0f)
        return style.fixedHeight;
    const float image = StyleImageSize(style, content).y;
    // The width is the outer one; MeasureLayout takes the padding off before the text is laid out.
    // Unlike CalcSizeWithConstraints, this function applies no one-line minimum.
    const float text = HasMeasuredText(style, content) ? TextSize(MeasureLayout(style, state, Rectf(0.0f, 0.0f, width, kMeasuredHeight), content)).y : 0.0f;
    float height;
    switch (style.imagePosition)
    {
        case kImageLeft: height = std::max(image, text); break;
        case kImageAbove: height = image + text; break;
        case kImageOnly: height = image; break;
        default: height = text; break;
    }
    return height + float(style.Padding().top + style.Padding().bottom);
}

void CalcMinMaxWidth(const GUIStyle& style, const DisplayGUIState& state, const GUIContentData& content, float& minWidth, float& maxWidth)
{
    // Answered before the module is looked up, so a fixed width is given even without text
    // rendering. It already includes the padding.
    if (style.fixedWidth != 0.0f)
    {
        minWidth = maxWidth = style.fixedWidth;
        return;
    }
    if (GetITextRendering() == nullptr)
        return;
    // A copy with wrapping off gives the text's width without wrapping, and the caller's style
    // stays unchanged.
    GUIStyle unwrapped(style);
    unwrapped.wordWrap = 0;
    float most = 0.0f;
    if (HasMeasuredText(style, content))
        most = TextSize(GetStyleTextLayout(unwrapped, Rectf(), content.text, Vector2f(0.0f, 0.0f), ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f),
                            state.pixelsPerPoint))
                   .x;
    // Taking the smaller value keeps the minimum from exceeding the maximum: a wrapped text 200
    // wide gives 32 and 200, one 20 wide gives 20 and 20.
    float least = style.wordWrap ? std::min(most, kWrappedMinWidth) : most;
    const float image = StyleImageSize(style, content).x;
    if (image > 0.0f)
    {
        // The text was measured without the image, so the image is added here: beside the text it
        // widens both bounds, above it each bound is at least the image's width.
        switch (style.imagePosition)
        {
            case kImageOnly: least = most = image; break;
            case kImageAbove:
                least = std::max(image, least);
                most = std::max(image, most);
                break;
            case kImageLeft:
                least += image;
                most += image;
                break;
            default: break;
        }
    }
    const float padding = float(style.Padding().left + style.Padding().right);
    minWidth = least + padding;
    maxWidth = most + padding;
}

int32_t GetNumCharactersThatFitWithinWidth(const GUIStyle& style, const UTF16String& text, float width)
{
    TextRendering::ITextRendering* module = GetITextRendering();
    TextRendering::Font* font = module != nullptr ? GetStyleFont(style) : nullptr;
    if (font == nullptr)
        return 0;
    // The width is the outer one, so the padding comes off first: 30 with 5 of padding leaves 25,
    // which holds two letters of 10.
    return module->GetCharacterIndexAtOffset(*font, text, style.fontSize, style.fontStyle,
        width - float(style.Padding().left + style.Padding().right));
}

Vector2f GetCursorPixelPosition(const GUIStyle& style, const DisplayGUIState& state, const Rectf& rect, const GUIContentData& content, int32_t index)
{
    TextRendering::ITextRendering* module = GetITextRendering();
    TextRendering::TextMeshGenerator* layout = module != nullptr ? MeasureLayout(style, state, rect, content) : nullptr;
    if (layout == nullptr)
        return Vector2f(0.0f, 0.0f);
    const Vector2f at = module->GetCursorPosition(*layout, StyleContentRect(style, rect), index);
    // The module's answer knows nothing of the style's offsets, so both are added here.
    // GetCursorStringIndex subtracts the same two; change them together, or clicks and carets no
    // longer agree.
    return Vector2f(at.x + style.contentOffset.x + style.clipOffset.x, at.y + style.contentOffset.y + style.clipOffset.y);
}

int32_t GetCursorStringIndex(const GUIStyle& style, const DisplayGUIState& state, const Rectf& rect, const GUIContentData& content, Vector2f point)
{
    TextRendering::ITextRendering* module = GetITextRendering();
    TextRendering::TextMeshGenerator* layout = module != nullptr ? MeasureLayout(style, state, rect, content) : nullptr;
    if (layout == nullptr)
        return 0;
    // Moves the point back to where the text was laid out: with a content offset of 5, x = 26 is
    // looked up at 21.
    const Vector2f shifted(point.x - style.contentOffset.x - style.clipOffset.x, point.y - style.contentOffset.y - style.clipOffset.y);
    return module->GetCursorIndex(*layout, StyleContentRect(style, rect), shifted);
}
