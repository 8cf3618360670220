#pragma once
// The seam to the text-rendering module. Null until the module's initialise
// callback installs it and again after its cleanup callback; callers skip
// the step.
#include <cstdint>
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2.h"

class UTF16String;

namespace TextRendering
{
    class Font;
    class TextMeshGenerator;

    class ITextRendering
    {
    public:
        // The cached layout of the text in the font (null: the default
        // font); alignment 3 takes the anchor's column, anchor 9 matches any.
        virtual TextMeshGenerator* GetTextMeshGenerator(const UTF16String& text, Font* font, int32_t anchor, int32_t alignment, bool richText, bool pixelCorrect,
            ColorRGBA32 color, int32_t fontSize, float wrapWidth, float tabSize, float lineSpacing, float pixelScale, int32_t fontStyle) = 0;
        virtual Vector2f GetCursorPosition(const TextMeshGenerator& generator, const Rectf& rect, int32_t index) = 0;
        virtual int32_t GetCursorIndex(const TextMeshGenerator& generator, const Rectf& rect, const Vector2f& point) = 0;
        // Destroys every cached layout.
        virtual void FlushTextGenerators() = 0;
        // The index of the character at which the text's advances pass
        // width; the count when they never do.
        virtual int32_t GetCharacterIndexAtOffset(Font& font, const UTF16String& text, int32_t size, int32_t style, float width) = 0;

    protected:
        ~ITextRendering() = default;
    };
}

TextRendering::ITextRendering* GetITextRendering();
// Installs (or, with null, removes) the module; main thread.
void SetITextRendering(TextRendering::ITextRendering* textRendering);
