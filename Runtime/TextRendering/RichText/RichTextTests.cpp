/*
 * Checks the markup parser and the format stack through their two public functions. Table-driven
 * cases go through the Parse helpers, which widen a narrow string and copy the result into a
 * std::vector. The first test compares positions, lengths and flags, the second the values the
 * records carry, and the third parses very deep nesting and then applies a small list to a stack.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/TextRendering/RichText/RichText.h"

using namespace TextRendering;

namespace
{
    std::u16string Utf16(const std::string& text)
    {
        // Each byte becomes one UTF-16 unit, which is right for ASCII input only.
        return std::u16string(text.begin(), text.end());
    }

    std::vector<FormatChange> Parse(const std::u16string& text)
    {
        dynamic_array<FormatChange> changes;
        // Both unit types are 16 bits wide, so the characters are passed on without conversion.
        ParseRichText(reinterpret_cast<const uint16_t*>(text.data()), int32_t(text.size()), changes);
        return std::vector<FormatChange>(changes.begin(), changes.end());
    }

    // String literals arrive here, since a std::u16string cannot be built from a narrow literal.
    std::vector<FormatChange> Parse(const std::string& text) { return Parse(Utf16(text)); }

    // The fields that show where a record lies and what it does. In flags, 0x8000 marks a pop, so
    // 0x8001 closes bold.
    struct Expected
    {
        int32_t start;
        int32_t length;
        int32_t flags;
    };
}

TEST(RichText, TagsBecomeRecordsOfTheirPositionsAndFlags)
{
    struct Case
    {
        const char* text;
        // An empty list means the text is expected to count as plain. In the quad case, 0x38 is
        // image 0x20, material 0x10 and size 0x8; its position and extent add no bits.
        std::vector<Expected> records;
    } const cases[] = {
        { "<b>bold</b>", { { 0, 3, 0x1 }, { 7, 4, 0x8001 } } },
        { "<i>a</i>", { { 0, 3, 0x2 }, { 4, 4, 0x8002 } } },
        { "<COLOR=red>x</color>", { { 0, 11, 0x4 }, { 12, 8, 0x8004 } } },
        { "< b>x</b>", {} },
        { "<b=1>x</b>", { { 0, 3, 0x1 }, { 6, 4, 0x8001 } } },
        { "<quad material=1 size=32 x=0.5 y=0 width=0.5 height=0.5>",
            { { 0, 56, 0x38 }, { 0, 0, 0x8038 } } },
        { "<b><i>x</i></b>", { { 0, 3, 0x1 }, { 3, 3, 0x2 }, { 7, 4, 0x8002 }, { 11, 4, 0x8001 } } },
        // Markup that does not nest leaves the whole text plain.
        { "</quad>", {} },
        { "<b>x", {} },
        { "x</i>", {} },
        { "<b><i></b></i>", {} },
        { "<x=1>", {} },
        { "<b>x</b><", { { 0, 3, 0x1 }, { 4, 4, 0x8001 } } },
        { "<", {} },
        // A quad cut off by the end covers the text up to its end.
        { "ab<quad x=1", { { 2, 9, 0x20 }, { 2, 0, 0x8020 } } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const std::vector<FormatChange> records = Parse(c.text);
        // Stops this test on a mismatch, because the loop below indexes both lists with the same
        // i.
        ASSERT_EQ(c.records.size(), records.size());
        for (size_t i = 0; i < records.size(); ++i)
        {
            EXPECT_EQ(c.records[i].start, records[i].start) << i;
            EXPECT_EQ(c.records[i].length, records[i].length) << i;
            EXPECT_EQ(c.records[i].flags, records[i].flags) << i;
        }
    }
}

TEST(RichText, ValuesOfColoursSizesMaterialsAndQuads)
{
    // Fields a tag does not set are expected at the record's defaults: white, size 0 and material
    // 0. In the short colour form each digit is doubled, so "f008" gives 255, 0, 0 and 0x88 = 136.
    // The lowest 32-bit value is written as a subtraction because its positive digits alone do not
    // fit in an int.
    struct Case
    {
        const char* text;
        ColorRGBA32 color;
        int32_t size;
        int32_t material;
    } const cases[] = {
        { "<color='#00FF00'>x</color>", ColorRGBA32(0, 255, 0, 255), 0, 0 },
        { "<color=\"#f008\">x</color>", ColorRGBA32(255, 0, 0, 136), 0, 0 },
        { "<color=nonsense>x</color>", ColorRGBA32(255, 255, 255, 255), 0, 0 },
        { "<color>x</color>", ColorRGBA32(255, 255, 255, 255), 0, 0 },
        { "<size=20>a</size>", ColorRGBA32(255, 255, 255, 255), 20, 0 },
        { "<size=abc>a</size>", ColorRGBA32(255, 255, 255, 255), 0, 0 },
        { "<size=99999999999>a</size>", ColorRGBA32(255, 255, 255, 255), 2147483647, 0 },
        { "<size=-5>a</size>", ColorRGBA32(255, 255, 255, 255), 0, 0 },
        { "<material=3>a</material>", ColorRGBA32(255, 255, 255, 255), 0, 3 },
        { "<material=-99999999999>a</material>", ColorRGBA32(255, 255, 255, 255), 0, -2147483647 - 1 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const std::vector<FormatChange> records = Parse(c.text);
        // One opening and one closing record; the values are read from the opening one.
        ASSERT_EQ(2u, records.size());
        EXPECT_EQ(c.color, records[0].color);
        EXPECT_EQ(c.size, records[0].size);
        EXPECT_EQ(c.material, records[0].material);
    }
    // Covers several attributes in one tag, including one that is not a number. The flags add up
    // as 0x4 + 0x8 + 0x10 + 0x20 = 0x3C, and the unreadable height keeps its default of 1.
    const std::vector<FormatChange> quad = Parse("<quad material=1 size=32 x=0.5 y=0 width=0.25 height=bad color=blue>");
    ASSERT_EQ(2u, quad.size());
    EXPECT_EQ(0x3C, quad[0].flags);
    EXPECT_EQ(32, quad[0].size);
    EXPECT_EQ(1, quad[0].material);
    EXPECT_EQ(ColorRGBA32(0, 0, 255, 255), quad[0].color);
    EXPECT_FLOAT_EQ(0.5f, quad[0].quadX);
    EXPECT_FLOAT_EQ(0.0f, quad[0].quadY);
    EXPECT_FLOAT_EQ(0.25f, quad[0].quadWidth);
    EXPECT_FLOAT_EQ(1.0f, quad[0].quadHeight);
}

TEST(RichText, DeepNestingParsesInOnePassAndAppliesAsAStack)
{
    // Deep enough that work growing with the square of the depth would be noticeable.
    const int depth = 10000;
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<b>";
    text += "x";
    std::string closed = text;
    for (int i = 0; i < depth; ++i)
        closed += "</b>";
    const std::vector<FormatChange> records = Parse(closed);
    ASSERT_EQ(size_t(2 * depth), records.size());
    // The first closing tag comes after 10000 opening tags of 3 characters and the "x", at index
    // 30001.
    EXPECT_EQ(3 * depth + 1, records[depth].start);
    // The same text without its closing tags must give no records at all.
    EXPECT_TRUE(Parse(text).empty());

    // Applying the records: the top format changes and pops back.
    const std::vector<FormatChange> markup = Parse("<i><size=30><color=red>x</color></size></i>");
    // The base format lies at the bottom with values of its own, to show that they come back after
    // the pops.
    dynamic_array<TextFormat> stack;
    TextFormat base;
    base.size = 12;
    base.color = ColorRGBA32(1, 2, 3, 4);
    stack.push_back(base);
    // The first three records are the opening ones, so the stack grows from 1 to 4. Italic is
    // still set on top because each push copies the format below it.
    for (size_t i = 0; i < 3; ++i)
        ApplyFormatChange(stack, markup[i]);
    ASSERT_EQ(4u, stack.size());
    EXPECT_EQ(2, stack.back().style);
    EXPECT_EQ(30, stack.back().size);
    EXPECT_EQ(ColorRGBA32(255, 0, 0, 255), stack.back().color);
    // The three pops bring the stack back to the base format and its size of 12.
    for (size_t i = 3; i < markup.size(); ++i)
        ApplyFormatChange(stack, markup[i]);
    ASSERT_EQ(1u, stack.size());
    EXPECT_EQ(12, stack.back().size);
    // The bottom format is never popped.
    ApplyFormatChange(stack, markup.back());
    // An extra pop on a stack of one must change nothing.
    EXPECT_EQ(1u, stack.size());
}
