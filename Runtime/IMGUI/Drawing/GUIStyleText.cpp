/*
 * Turns a style and its content into a request for laid-out text. GetStyleTextLayout picks the
 * font, works out the wrap width and passes both to the text-rendering module with the style's
 * other settings. The padded rect and the image size are inputs that callers can get from
 * StyleContentRect and StyleImageSize, so that wrapping leaves room for the image. Nothing is kept
 * here between calls.
 */
#include "Runtime/IMGUI/Drawing/GUIStyleText.h"

#include <algorithm>
#include <cmath>
#include "Runtime/Core/Strings/UTF16String.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/IMGUI/Drawing/GUIContentData.h"
#include "Runtime/IMGUI/Resources/GUIResources.h"
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/Modules/TextRenderingModule.h"
#include "Runtime/Serialization/ValueTypes/GUIStyle.h"
#include "Runtime/TextRendering/ColorBytes.h"

namespace
{
const int32_t kMaxStyleFontSize = 500;
const int32_t kAlignmentByAnchor = 3;
const float kStyleTabSize = 16.0f;
const float kStyleLineSpacing = 1.0f;

float WrapWidth(const GUIStyle& style, const Rectf& contentRect, Vector2f imageSize)
{
    // Zero stands for no wrapping.
    if (!style.wordWrap)
        return 0.0f;
    float width = contentRect.width;
    // The size checks also keep the divisions below from dividing by zero.
    if (style.imagePosition == kImageLeft && imageSize.x > 0.0f && imageSize.y > 0.0f)
    {
        // The image shrinks to fit but never grows. A 100 x 100 image in a 200 x 50 rect has k =
        // min(0.5, 2) = 0.5, takes 50 pixels and leaves 150 for the text.
        const float k = std::clamp(std::min(contentRect.height / imageSize.y, contentRect.width / imageSize.x), 0.0f, 1.0f);
        width -= std::floor(imageSize.x * k + 0.5f);
    }
    return width;
}
}

TextRendering::Font* GetStyleFont(const GUIStyle& style)
{
    if (TextRendering::Font* font = ResolveFont(style.font))
        return font;
    if (TextRendering::Font* font = GetStyleDefaultFont())
        return font;
    return GetDefaultFont();
}

TextRendering::TextMeshGenerator* GetStyleTextLayout(const GUIStyle& style, const Rectf& contentRect, const UTF16String& text, Vector2f imageSize,
    const ColorRGBAf& color, float pixelsPerPoint)
{
    TextRendering::ITextRendering* module = GetITextRendering();
    if (module == nullptr || (style.wordWrap && style.imagePosition == kImageOnly))
        return nullptr;
    TextRendering::Font* font = GetStyleFont(style);
    if (font == nullptr)
        return nullptr;
    // Only the upper end of the font size is limited; smaller values pass through as they are.
    return module->GetTextMeshGenerator(text, font, style.alignment, kAlignmentByAnchor, style.richText != 0, true, TextRendering::ClampedColorBytes(color),
        std::min(style.fontSize, kMaxStyleFontSize), WrapWidth(style, contentRect, imageSize), kStyleTabSize, kStyleLineSpacing, pixelsPerPoint,
        style.fontStyle);
}

Rectf StyleContentRect(const GUIStyle& style, const Rectf& rect)
{
    const RectOffset& padding = style.Padding();
    // The size is not clamped: a rect 10 wide with 6 of padding on each side gives a width of -2.
    return Rectf(rect.x + float(padding.left), rect.y + float(padding.top), rect.width - float(padding.left + padding.right),
        rect.height - float(padding.top + padding.bottom));
}

Texture* ResolveGUITexture(int32_t instanceID)
{
    Object* object = InstanceIDToObject(instanceID);
    // An instance ID can name any kind of object, so the type is checked before the cast.
    return object != nullptr && object->IsDerivedFrom(Texture::GetStaticTypeRecord()) ? static_cast<Texture*>(object) : nullptr;
}

Vector2f StyleImageSize(const GUIStyle& style, const GUIContentData& content)
{
    const Texture* image = style.imagePosition != kTextOnly ? ResolveGUITexture(content.image) : nullptr;
    return image != nullptr ? Vector2f(float(image->GetDataWidth()), float(image->GetDataHeight())) : Vector2f(0.0f, 0.0f);
}
