#pragma once
// Rich-text markup: the tags of a UTF-16 text (<b>, <i>, <color=…>,
// <size=…>, <material=…>, <quad …>) as an ordered list of format changes.
// The tags stay in the text: each keeps its characters, which layout treats
// as invisible. Layout and the glyph atlas apply the changes, in text order,
// to a stack of formats whose top is the format of each character.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Math/Color.h"

namespace TextRendering
{
    enum FormatChangeFlags : int32_t
    {
        kFormatBold = 0x1,
        kFormatItalic = 0x2,
        kFormatColor = 0x4,
        kFormatSize = 0x8,
        kFormatMaterial = 0x10,
        kFormatImage = 0x20,
        kFormatPop = 0x8000
    };

    struct FormatChange
    {
        int32_t start = 0;        // index of the tag's '<'
        int32_t length = 0;       // characters the tag covers; 0 for a quad's closing record
        ColorRGBA32 color = ColorRGBA32(255, 255, 255, 255);
        int32_t size = 0;
        int32_t material = 0;
        float quadX = 0.0f;
        float quadY = 0.0f;
        float quadWidth = 1.0f;
        float quadHeight = 1.0f;
        int32_t flags = kFormatPop;
    };

    struct TextFormat
    {
        int32_t style = 0;        // 1 bold, 2 italic
        ColorRGBA32 color;
        int32_t size = 0;
        int32_t material = 0;
    };

    // The changes of the text's markup; empty (the text is plain) when the
    // tags do not nest: a closing tag without its opening one, crossed or
    // unclosed tags. Sizes and material numbers saturate; a negative size
    // counts as 0, the base size. One pass over the text.
    void ParseRichText(const uint16_t* text, int32_t count, dynamic_array<FormatChange>& changes);

    // A pop record removes the top format (never the bottom one); any other
    // pushes a copy of the top with the record's changes.
    void ApplyFormatChange(dynamic_array<TextFormat>& stack, const FormatChange& change);
}
