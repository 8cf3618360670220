/*
 * Checks line breaking, cursors, line metrics and limits with numbers that follow from one test
 * font: at size 20 a glyph advances by 10, a space by 5, and a line has ascent 16, descent -4 and
 * spacing 24. The layout cases go through Lay, which runs one pass and copies its results out; the
 * generator cases call Populate, which adds the size search and the placement around a pivot. A
 * closing line feed is laid out after the text, so n characters yield n + 1 cursors and 4n + 4
 * vertices unless something is cut.
 */
#include <gtest/gtest.h>
#include <cfloat>
#include <limits>
#include "Runtime/TextRendering/Layout/LayoutTestSupport.h"
#include "Runtime/TextRendering/Layout/NativeTextGenerator.h"
#include "Tests/Support/LogSink.h"

using namespace TextRendering;

namespace
{
    // Holds copies, because the layout and the vertex array it refers to both end with Lay.
    struct LaidOut
    {
        bool fits = false;
        int32_t vertexCount = 0;
        std::vector<UI::UIVertex> vertices;
        std::vector<Vector2f> cursors;
        std::vector<UILineInfo> lines;
        Rectf extents;
        int32_t subMeshes = 0;
        size_t firstListSize = 0;
    };

    // Takes the settings by value, so a test can reuse one object and change only a flag or limit
    // between calls.
    LaidOut Lay(Font* font, const std::string& text, TextLayoutSettings settings = TextLayoutSettings())
    {
        // Has to outlive the layout, which borrows this pointer for the pass.
        const std::vector<uint16_t> units = Utf16(text);
        settings.text = units.data();
        settings.length = int32_t(units.size());
        settings.font = font;
        settings.flags |= kLayoutPixelRounding;
        dynamic_array<UI::UIVertex> vertices(kMemTempAlloc);
        // One quad per UTF-16 unit plus one for the closing line feed; the pass writes straight
        // into this array.
        vertices.resize_uninitialized(4 * units.size() + 4);
        TextLayout layout(settings, vertices);
        LaidOut out;
        // A fatal ASSERT_ can't be used here, because it returns without a value.
        EXPECT_TRUE(layout.Prepare());
        int32_t errors = 0;
        out.fits = layout.Run(errors);
        out.vertexCount = layout.GetVertexCount();
        out.vertices.assign(vertices.begin(), vertices.begin() + out.vertexCount);
        out.cursors.assign(layout.GetCursorPositions().begin(), layout.GetCursorPositions().end());
        out.lines.assign(layout.GetLines().begin(), layout.GetLines().end());
        out.extents = layout.GetExtents();
        out.subMeshes = layout.GetSubMeshCount();
        out.firstListSize = layout.GetIndices(0).size();
        return out;
    }
}

TEST(TextLayout, EmptyTextLaysOutTheClosingLineFeed)
{
    LayoutTestFont font;
    const LaidOut out = Lay(font.get(), "");
    EXPECT_EQ(out.vertexCount, 4);
    ASSERT_EQ(out.cursors.size(), 1u);
    ASSERT_EQ(out.lines.size(), 1u);
    EXPECT_EQ(out.lines[0].topY, 0.0f);
    EXPECT_EQ(out.lines[0].height, 24);
    // Ascent 16 minus descent -4 gives 20, which leaves 4 of the 24 as leading. The extents below
    // cover the 20 without it.
    EXPECT_EQ(out.lines[0].leading, 4.0f);
    EXPECT_EQ(out.extents.height, 20.0f);
    EXPECT_TRUE(out.fits);
}

// An index equal to the text length reads the closing line feed's cursor, which is where the pen
// stopped. A tab that starts on a stop goes on to the next, from 20 to 40, and one that starts at
// 35 also ends at 40.
TEST(TextLayout, CursorsAdvanceByGlyphsSpacesAndTabStops)
{
    LayoutTestFont font;
    struct Case
    {
        const char* text;
        size_t index;
        float x;
    } const cases[] = {
        { "ab", 0, 0.0f }, { "ab", 1, 10.0f }, { "ab", 2, 20.0f },
        // Space 5 and tab size 4: stops every 20.
        { "\t", 1, 20.0f }, { "aa\t", 3, 40.0f }, { "aaa \t", 5, 40.0f },
    };
    for (const Case& c : cases)
    {
        const LaidOut out = Lay(font.get(), c.text);
        ASSERT_GT(out.cursors.size(), c.index) << c.text;
        EXPECT_EQ(out.cursors[c.index].x, c.x) << c.text << " at " << c.index;
        // Cursors carry the top of their line.
        EXPECT_EQ(out.cursors[c.index].y, 0.0f) << c.text;
    }
    EXPECT_EQ(Lay(font.get(), "ab").extents.width, 20.0f);
}

TEST(TextLayout, WrappingBreaksAtTheOverflowingWordOrInsideAnOverlongOne)
{
    LayoutTestFont font;
    TextLayoutSettings settings;
    settings.wrapWidth = 100.0f;
    // "aaaa aaaa " ends at 90; the third word's second glyph would pass 100.
    const LaidOut words = Lay(font.get(), "aaaa aaaa aaaa", settings);
    // The third word's first glyph ends at exactly 100 and still fits; the second would end at
    // 110, so the whole word moves down.
    ASSERT_EQ(words.lines.size(), 2u);
    EXPECT_EQ(words.lines[1].startCharIdx, 10);
    EXPECT_EQ(words.cursors[10].x, 0.0f);
    EXPECT_EQ(words.cursors[10].y, 24.0f);
    EXPECT_EQ(words.vertices[4 * 10].position.x, 0.0f);
    EXPECT_TRUE(words.fits);

    // Twelve glyphs need 120. Ten end at exactly 100, so the break falls before index 10, inside
    // the word, and that alone clears fits although no line is lost.
    const LaidOut single = Lay(font.get(), "aaaaaaaaaaaa", settings);
    ASSERT_EQ(single.lines.size(), 2u);
    EXPECT_EQ(single.lines[1].startCharIdx, 10);
    EXPECT_EQ(single.cursors[10].x, 0.0f);
    EXPECT_EQ(single.extents.width, 100.0f);
    EXPECT_FALSE(single.fits);
}

// Baselines are 4 + 16 + 4 = 24 apart, times lineSpacing. The first line ignores the factor, so
// its top stays at 0 in both cases.
TEST(TextLayout, LinesAdvanceByTheirSpacingAndStopAtTheHeightLimit)
{
    LayoutTestFont font;
    struct Case
    {
        float lineSpacing;
        float secondTop;
        float thirdTop;
    } const cases[] = { { 1.0f, 24.0f, 48.0f }, { 2.0f, 48.0f, 96.0f } };
    for (const Case& c : cases)
    {
        TextLayoutSettings settings;
        settings.lineSpacing = c.lineSpacing;
        const LaidOut out = Lay(font.get(), "a\na\na", settings);
        ASSERT_EQ(out.lines.size(), 3u);
        EXPECT_EQ(out.lines[0].topY, 0.0f);
        EXPECT_EQ(out.lines[1].topY, c.secondTop);
        EXPECT_EQ(out.lines[2].topY, c.thirdTop);
    }

    TextLayoutSettings limited;
    // The line bottoms are at 20 and 44, so only the first stays within 30.
    limited.maxHeight = 30.0f;
    const LaidOut cut = Lay(font.get(), "a\nbb", limited);
    EXPECT_FALSE(cut.fits);
    ASSERT_EQ(cut.lines.size(), 1u);
    EXPECT_EQ(cut.cursors.size(), 2u);
    // The kept characters plus the first dropped one's quad.
    EXPECT_EQ(cut.vertexCount, 12);

    limited.flags = kLayoutGenerateOutOfBounds;
    const LaidOut kept = Lay(font.get(), "a\nbb", limited);
    // Keeping the line doesn't restore the flag: the text still exceeds the height.
    EXPECT_FALSE(kept.fits);
    EXPECT_EQ(kept.lines.size(), 2u);
}

TEST(TextLayout, MarkupSizesTheLineAndRefusesMaterialsPastEight)
{
    LayoutTestFont font;
    TextLayoutSettings settings;
    settings.richText = true;
    const LaidOut sized = Lay(font.get(), "<size=40>A</size>b", settings);
    ASSERT_EQ(sized.lines.size(), 1u);
    // The largest size on the line decides: 24 * 40 / 20 = 48, although b follows at the base
    // size.
    EXPECT_EQ(sized.lines[0].height, 48);
    EXPECT_EQ(sized.extents.height, 40.0f);
    // Tag characters sit on the baseline; the glyph's cursor at its top.
    EXPECT_EQ(sized.cursors[0].y, 32.0f);
    EXPECT_EQ(sized.cursors[9].y, 0.0f);

    LogCapture log;
    const LaidOut material = Lay(font.get(), "<material=9>a</material>", settings);
    EXPECT_TRUE(log.ExpectMessage("Only 8 materials are allowed per TextMesh.", kLogTypeWarning));
    // A refused material adds no list, and the glyph's two triangles, six indices, land in list 0.
    EXPECT_EQ(material.subMeshes, 1);
    EXPECT_EQ(material.firstListSize, 6u);
    // Index 2 needs lists 0 to 2, hence three.
    EXPECT_EQ(Lay(font.get(), "<material=2>a</material>", settings).subMeshes, 3);
}

TEST(TextLayout, TextsPastTheVertexLimitAreCut)
{
    LayoutTestFont font;
    LogCapture log;
    const LaidOut out = Lay(font.get(), std::string(16383, 'a'));
    EXPECT_TRUE(log.ExpectMessage("String too long for TextMeshGenerator. Cutting off characters.", kLogTypeError));
    // 16382 characters are kept and the closing line feed makes 16383. That is 65532 vertices, so
    // the highest index, 65531, fits in 16 bits.
    EXPECT_EQ(out.cursors.size(), 16383u);
    EXPECT_EQ(out.vertexCount, 4 * 16383);

    // A million characters go through one array of the cut's size.
    const std::vector<uint16_t> huge(1000000, uint16_t('a'));
    NativeTextGenerator generator;
    TextPopulateSettings populate;
    populate.font = font.get();
    populate.horizontalOverflow = populate.verticalOverflow = 1;
    int32_t error = 0;
    EXPECT_TRUE(generator.Populate(huge.data(), int32_t(huge.size()), populate, error));
    EXPECT_TRUE(log.ExpectMessage("String too long for TextMeshGenerator. Cutting off characters.", kLogTypeError));
    EXPECT_EQ(generator.characters.size(), 16383u);
    // Bounded by the cut length; the full text would ask for four million vertices.
    EXPECT_LE(generator.vertices.capacity(), size_t(4 * 16382 + 4));
}

TEST(NativeTextGenerator, BestFitFindsTheLargestFittingSize)
{
    LayoutTestFont font;
    const std::vector<uint16_t> text = Utf16("ab");
    TextPopulateSettings settings;
    settings.font = font.get();
    settings.fontSize = 40;
    settings.bestFit = true;
    settings.minSize = 10;
    settings.maxSize = 40;
    settings.extents = Vector2f(1000.0f, 23.5f);
    settings.updateBounds = true;
    settings.verticalOverflow = 1;
    settings.anchor = 0;
    settings.pivot = Vector2f(0.0f, 1.0f);
    NativeTextGenerator generator;
    int32_t error = 0;
    // Vertical overflow alone still searches; the height is unlimited, so
    // nothing shrinks.
    ASSERT_TRUE(generator.Populate(text.data(), 2, settings, error));
    EXPECT_EQ(generator.lines[0].height, 48);

    // A line of size s is s tall here, so 23 fits under 23.5 and 24 not.
    settings.verticalOverflow = 0;
    ASSERT_TRUE(generator.Populate(text.data(), 2, settings, error));
    // 27.6 becomes 27, the same truncation FinishLine applies.
    EXPECT_EQ(generator.lines[0].height, int32_t(24.0f * 23.0f / 20.0f));
    // The size override on a fixed font is reported.
    EXPECT_EQ(error & kTextErrorSizeIgnored, kTextErrorSizeIgnored);
}

// With anchor 0 and the pivot at the top left, layout y is simply negated: the second line's top
// at 24 becomes -24.
TEST(NativeTextGenerator, PlacementFlipsToYUpAroundThePivot)
{
    LayoutTestFont font;
    const std::vector<uint16_t> text = Utf16("ab\ncd");
    TextPopulateSettings settings;
    settings.font = font.get();
    settings.extents = Vector2f(200.0f, 100.0f);
    settings.anchor = 0;
    settings.pivot = Vector2f(0.0f, 1.0f);
    NativeTextGenerator generator;
    int32_t error = 0;
    ASSERT_TRUE(generator.Populate(text.data(), int32_t(text.size()), settings, error));
    EXPECT_EQ(error, 0);
    ASSERT_EQ(generator.lines.size(), 2u);
    EXPECT_EQ(generator.lines[0].topY, 0.0f);
    EXPECT_EQ(generator.lines[1].topY, -24.0f);
    // The first glyph's top at 0, its bottom below.
    EXPECT_EQ(generator.vertices[0].position.y, 0.0f);
    EXPECT_EQ(generator.vertices[3].position.y, -20.0f);
    EXPECT_NEAR(generator.extentsWidth, 200.0f, 0.001f);

    // Middle center with a centred pivot: the text block centred on 0.
    settings.anchor = 4;
    settings.pivot = Vector2f(0.5f, 0.5f);
    ASSERT_TRUE(generator.Populate(text.data(), int32_t(text.size()), settings, error));
    // Each line is 20 wide, so centring starts it at -10. The block is 24 + 20 = 44 tall, which
    // puts its top 22 above the pivot.
    EXPECT_EQ(generator.characters[0].cursorPos.x, -10.0f);
    EXPECT_EQ(generator.lines[0].topY, 22.0f);

    settings.font = nullptr;
    // Runs on a generator that has just succeeded, so the failure must also clear valid.
    EXPECT_FALSE(generator.Populate(text.data(), int32_t(text.size()), settings, error));
    EXPECT_EQ(error, kTextErrorNoFont);
    EXPECT_FALSE(generator.valid);
}

TEST(NativeTextGenerator, BadSizesAndScalesLayOutAtTheFontsOwnSize)
{
    LayoutTestFont font;
    const std::vector<uint16_t> text = Utf16("ab");
    struct Case
    {
        int32_t fontSize;
        float scaleFactor;
    } const cases[] = { { -5, 1.0f }, { 16, -1.0f }, { 16, std::numeric_limits<float>::quiet_NaN() }, { 100000, std::numeric_limits<float>::infinity() } };
    for (const Case& c : cases)
    {
        TextPopulateSettings settings;
        settings.font = font.get();
        settings.fontSize = c.fontSize;
        settings.scaleFactor = c.scaleFactor;
        settings.richText = true;
        settings.horizontalOverflow = settings.verticalOverflow = 1;
        NativeTextGenerator generator;
        int32_t error = 0;
        ASSERT_TRUE(generator.Populate(text.data(), int32_t(text.size()), settings, error)) << c.fontSize << " " << c.scaleFactor;
        ASSERT_EQ(generator.lines.size(), 1u);
        EXPECT_GE(generator.lines[0].height, 0) << c.fontSize << " " << c.scaleFactor;
        // A range, not an exact height: the upper bound is the line height at size 500, 24 * 500 /
        // 20 = 600.
        EXPECT_LE(generator.lines[0].height, int32_t(24.0f * 500.0f / 20.0f));
    }

    // A pixel scale of 0 would divide every rounding by 0.
    TextLayoutSettings zeroScale;
    zeroScale.pixelScale = 0.0f;
    const LaidOut out = Lay(font.get(), "ab", zeroScale);
    // A division by 0 would give a NaN or infinite position, and neither equals 20.
    EXPECT_EQ(out.cursors[2].x, 20.0f);
}
