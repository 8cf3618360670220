#pragma once
// The font and the text layout a style asks the text-rendering module for,
// shared by drawing and measuring. Without the module there is no layout.
#include <cstdint>
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2.h"

class Texture;
class UTF16String;
struct GUIContentData;
struct GUIStyle;
namespace TextRendering
{
    class Font;
    class TextMeshGenerator;
}

// The style's font when it resolves, else the font the script set for
// styles without one, else the built-in default font (null when missing).
TextRendering::Font* GetStyleFont(const GUIStyle& style);
// The text laid out for contentRect in the colour: the style's font,
// alignment, rich-text flag, size (at most 500) and font style, the anchor's
// column as alignment, pixel-rounded. Wrapped at the content width when the
// style wraps, less the scaled image width (imageSize) beside the text for
// ImageLeft; a wrapping ImageOnly style lays out nothing. Null without the
// module or a font.
TextRendering::TextMeshGenerator* GetStyleTextLayout(const GUIStyle& style, const Rectf& contentRect, const UTF16String& text, Vector2f imageSize,
    const ColorRGBAf& color, float pixelsPerPoint);
// The texture of the instance id, or null.
Texture* ResolveGUITexture(int32_t instanceID);
// The content's image size, (0, 0) without one or for TextOnly styles.
Vector2f StyleImageSize(const GUIStyle& style, const GUIContentData& content);
// rect less the style's padding.
Rectf StyleContentRect(const GUIStyle& style, const Rectf& rect);
