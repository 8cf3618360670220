#pragma once
// The native half of a script TextGenerator: the vertices, characters and
// lines of its last generation, placed in a y-up rectangle whose pivot is
// the origin.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/TextRendering/Layout/TextLayout.h"

namespace TextRendering
{
    class Font;

    // 12 bytes: a character's cursor (x of its pen, y of its line's top)
    // and its advance.
    struct UICharInfo
    {
        Vector2f cursorPos;
        float charWidth = 0.0f;
    };
    static_assert(sizeof(UICharInfo) == 12, "UICharInfo is 12 bytes");

    // Error bits of a generation.
    enum TextGenerationError : int32_t
    {
        kTextErrorSizeIgnored = 1,
        kTextErrorStyleIgnored = 2,
        kTextErrorNoFont = 4
    };

    struct TextPopulateSettings
    {
        Font* font = nullptr;
        ColorRGBAf color = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
        int32_t fontSize = 0;
        float scaleFactor = 1.0f;
        float lineSpacing = 1.0f;
        int32_t fontStyle = 0;
        bool richText = false;
        bool bestFit = false;
        int32_t minSize = 0;
        int32_t maxSize = 0;
        int32_t verticalOverflow = 0;    // 1: unlimited height
        int32_t horizontalOverflow = 0;  // 1: unlimited width
        bool updateBounds = false;
        int32_t anchor = 0;              // TextAnchor 0–8
        Vector2f extents;
        Vector2f pivot;
        bool generateOutOfBounds = false;
        bool alignByGeometry = false;
    };

    struct NativeTextGenerator
    {
        NativeTextGenerator();

        // Lays the text out (searching the largest fitting size with best
        // fit) and places it; returns the valid flag.
        bool Populate(const uint16_t* text, int32_t length, const TextPopulateSettings& settings, int32_t& error);

        dynamic_array<UI::UIVertex> vertices;
        dynamic_array<UICharInfo> characters;
        dynamic_array<UILineInfo> lines;
        bool valid = false;
        float extentsWidth = 0.0f;
        float extentsHeight = 0.0f;
    };

    // Where the layout origin goes inside a width × height rectangle for
    // the anchor and pivot, rounded to whole units.
    Vector2f ComputeTextAnchorOffset(const Rectf& rect, int32_t anchor, float width, float height, const Vector2f& pivot);
}
