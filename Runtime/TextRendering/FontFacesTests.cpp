/*
 * Checks glyph rendering, face lookup and loading against real font files. Render draws through
 * the font under test, RenderReferenceGlyph supplies the expected glyph for the same file, and
 * ExpectSameGlyph compares bitmap, placement and advance. The other tests look up faces by name,
 * count the system lookups, and load damaged or replaced font data.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "Runtime/Serialization/Transfer/StreamedReader.h"
#include "Runtime/Serialization/Transfer/StreamedWriter.h"
#include "Runtime/Serialization/Transfer/TransferTestSupport.h"
#include "Runtime/TextRendering/FontTestSupport.h"
#include "Runtime/TextRendering/FreeTypeReferenceTestSupport.h"
#include "Tests/Support/LogSink.h"

using namespace TextRendering;

namespace
{
    // A copy of one RenderGlyph result, with the rows packed tightly so that they compare directly
    // with the reference.
    struct RenderedGlyph
    {
        std::vector<uint8_t> rows;
        uint32_t width = 0;
        uint32_t height = 0;
        Rectf placement;
        float advance = 0.0f;
        bool hasBitmap = false;
    };

    RenderedGlyph Render(Font& font, uint32_t code, int32_t size, float scale, int32_t style)
    {
        RenderedGlyph glyph;
        int32_t pitch = 0;
        const uint8_t* pixels = font.GetImpl().RenderGlyph(glyph.width, glyph.height, pitch, glyph.placement, glyph.advance, code, size, scale, style);
        glyph.hasBitmap = pixels != nullptr;
        // Rows lie pitch bytes apart, which can be more than width; only width bytes of each are
        // copied, leaving the padding out of the comparison. Without a bitmap, rows stays empty.
        for (uint32_t y = 0; pixels != nullptr && y < glyph.height; ++y)
            glyph.rows.insert(glyph.rows.end(), pixels + y * pitch, pixels + y * pitch + glyph.width);
        return glyph;
    }

    void ExpectSameGlyph(const ReferenceGlyph& expected, const RenderedGlyph& actual, float scale = 1.0f)
    {
        // Ends only this helper when it fails; the calling test goes on to its next case.
        ASSERT_TRUE(actual.hasBitmap);
        EXPECT_EQ(expected.width, actual.width);
        EXPECT_EQ(expected.height, actual.height);
        EXPECT_EQ(expected.rows, actual.rows);
        EXPECT_FLOAT_EQ(float(expected.left) / scale, actual.placement.x);
        EXPECT_FLOAT_EQ(float(expected.top) / scale, actual.placement.y);
        // The advance is in 64ths of a pixel and is rounded to whole layout units after the scale
        // is divided out: 850 at scale 1 is 13.28 and gives 13, and 1152 at scale 1.5 is 18 / 1.5
        // = 12.
        EXPECT_FLOAT_EQ(std::floor(float(expected.advance) / 64.0f / scale + 0.5f), actual.advance);
    }
}

TEST(FontFaces, GlyphsEqualFreeTypesOwnRenderingInEveryMode)
{
    ScopedTextRenderingFonts fonts;
    const std::string regular = LiberationSansFile("Regular");
    ScopedFont font;
    MakeDynamicFont(*font, ReadFileBytes(regular), { "Liberation Sans" });
    // The name in the list equals the family in the data, so LoadFacesFromMemory adds no second
    // entry in front.
    EXPECT_STREQ("Liberation Sans", font.Impl().m_FontNames[0].c_str());
    EXPECT_GT(font->GetAscent(), 0.0f);
    struct Case
    {
        // Modes 0 and 3 expect the same result; mode 1 is the one with default hinting, and mode 2
        // the one in monochrome.
        int32_t mode;
        FT_Int32 loadFlags;
        FT_Render_Mode renderMode;
    } const cases[] = {
        { 0, FT_LOAD_NO_HINTING, FT_RENDER_MODE_NORMAL },
        { 1, FT_LOAD_DEFAULT, FT_RENDER_MODE_NORMAL },
        { 3, FT_LOAD_NO_HINTING, FT_RENDER_MODE_NORMAL },
        { 2, FT_LOAD_TARGET_MONO, FT_RENDER_MODE_MONO },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        font.Impl().m_FontRenderingMode = c.mode;
        // The size is passed as 24 * 64 because the reference takes it in 64ths. 0xE9 adds an
        // accented letter outside ASCII.
        for (uint32_t code : { uint32_t('g'), uint32_t('W'), uint32_t(0xE9) })
            ExpectSameGlyph(RenderReferenceGlyph(regular, code, 24 * 64, c.loadFlags, c.renderMode), Render(*font, code, 24, 1.0f, 0));
    }
    // Monochrome glyphs widen to 0 and 255 only.
    font.Impl().m_FontRenderingMode = 2;
    const RenderedGlyph mono = Render(*font, 'g', 24, 1.0f, 0);
    for (uint8_t value : mono.rows)
        ASSERT_TRUE(value == 0 || value == 255);
    // An unknown mode reports and renders as mode 0.
    font.Impl().m_FontRenderingMode = 9;
    // Must exist before the render below, whose error message it is to catch.
    LogCapture log;
    ExpectSameGlyph(RenderReferenceGlyph(regular, 'g', 24 * 64, FT_LOAD_NO_HINTING, FT_RENDER_MODE_NORMAL), Render(*font, 'g', 24, 1.0f, 0));
    EXPECT_TRUE(log.ExpectMessage("Unknown font rendering mode.", kLogTypeError));
}

TEST(FontFaces, SyntheticStylesScaleAndEmptyGlyphs)
{
    ScopedTextRenderingFonts fonts;
    // The folder has no bold or italic DejaVu Sans: styles are synthetic.
    const std::string regular = kDejaVuSansFile;
    const std::string bold = LiberationSansFile("Bold");
    ScopedFont font;
    MakeDynamicFont(*font, ReadFileBytes(regular), { "DejaVu Sans" });
    const FT_Int32 flags = FT_LOAD_NO_HINTING;
    // Styles 1 and 2 each change one of the last two arguments and style 3 changes both, so the
    // two synthetic effects have to combine without disturbing each other.
    ExpectSameGlyph(RenderReferenceGlyph(regular, 'k', 20 * 64, flags, FT_RENDER_MODE_NORMAL, 0x14000, 0), Render(*font, 'k', 20, 1.0f, 1));
    ExpectSameGlyph(RenderReferenceGlyph(regular, 'k', 20 * 64, flags, FT_RENDER_MODE_NORMAL, 0x10000, 0x4000), Render(*font, 'k', 20, 1.0f, 2));
    ExpectSameGlyph(RenderReferenceGlyph(regular, 'k', 20 * 64, flags, FT_RENDER_MODE_NORMAL, 0x14000, 0x4000), Render(*font, 'k', 20, 1.0f, 3));
    // Size 12 at scale 1.5: a character height of 1152, outputs in layout units.
    ExpectSameGlyph(RenderReferenceGlyph(regular, 'k', 1152, flags, FT_RENDER_MODE_NORMAL), Render(*font, 'k', 12, 1.5f, 0), 1.5f);
    // A space has no bitmap but its advance.
    const RenderedGlyph space = Render(*font, ' ', 20, 1.0f, 0);
    EXPECT_FALSE(space.hasBitmap);
    EXPECT_EQ(0u, space.width * space.height);
    EXPECT_GT(space.advance, 0.0f);

    // A face that has the style gets no transform: the bold file as such.
    ScopedFont boldFont;
    MakeDynamicFont(*boldFont, ReadFileBytes(bold), { "Liberation Sans" });
    // The reference call passes no transform arguments, so bold added on top of the bold file
    // would show up as a difference.
    ExpectSameGlyph(RenderReferenceGlyph(bold, 'k', 20 * 64, flags, FT_RENDER_MODE_NORMAL), Render(*boldFont, 'k', 20, 1.0f, 1));
    // Its own face is also found for plain requests.
    ExpectSameGlyph(RenderReferenceGlyph(bold, 'k', 20 * 64, flags, FT_RENDER_MODE_NORMAL), Render(*boldFont, 'k', 20, 1.0f, 0));
}

TEST(FontFaces, NamesFindInstalledFacesAndFallBack)
{
    ScopedTextRenderingFonts fonts;
    FontFaceCache cache;
    const FallbackFontList none;
    // "Family Italic Bold" retries as the family with style 3.
    FT_Face face = FindFaceForCharacter(cache, { core::string("Liberation Sans Italic Bold") }, none, 0, 'A');
    ASSERT_NE(nullptr, face);
    EXPECT_STREQ("Liberation Sans", face->family_name);
    EXPECT_EQ(FT_STYLE_FLAG_BOLD | FT_STYLE_FLAG_ITALIC, face->style_flags & (FT_STYLE_FLAG_BOLD | FT_STYLE_FLAG_ITALIC));
    // A character the face lacks comes from another name's face.
    face = FindFaceForCharacter(cache, { core::string("Liberation Sans"), core::string("DejaVu Sans") }, none, 0, 0x2603);
    ASSERT_NE(nullptr, face);
    EXPECT_STREQ("DejaVu Sans", face->family_name);

    // An unknown family is asked of the installed fonts once.
    const int32_t asked = GetSystemFontLookupCount();
    EXPECT_EQ(nullptr, FindFontFace(cache, FontFaceKey{ core::string("No Such Family"), 0 }, none));
    EXPECT_EQ(nullptr, FindFontFace(cache, FontFaceKey{ core::string("No Such Family"), 0 }, none));
    // The first call records a miss for the key; the second finds that record, so the count grows
    // by one, not two.
    EXPECT_EQ(asked + 1, GetSystemFontLookupCount());

    // The fallback list: 28 names, filled once.
    const FontNameList& names = GetFallbackFontNames();
    // Nine common names and "LastResort" make 10, which leaves 18 for the platform's list. The
    // second call below must not append them again.
    EXPECT_EQ(28u, names.size());
    EXPECT_STREQ("Arial", names.front().c_str());
    EXPECT_STREQ("LastResort", names.back().c_str());
    EXPECT_EQ(28u, GetFallbackFontNames().size());
}

TEST(FontFaces, BadFontDataFallsBackToTheBuiltinFont)
{
    ScopedTextRenderingFonts fonts;
    const std::vector<char> regular = ReadFileBytes(LiberationSansFile("Regular"));
    ScopedFont builtin;
    MakeDynamicFont(*builtin, regular, { "Arial" });
    // Declared after the font it refers to, so it is destroyed before that font.
    ScopedBuiltinFont resources(builtin.font);

    const std::vector<char> notAFont(2000, 'x');
    // Begins like a real font file but stops after 1000 bytes, whereas notAFont is wrong from the
    // first byte.
    const std::vector<char> truncated(regular.begin(), regular.begin() + 1000);
    for (const std::vector<char>* bytes : { &notAFont, &truncated })
    {
        ScopedFont font;
        // Has to be in place before MakeDynamicFont, since the error is reported while the data is
        // loaded.
        LogCapture log;
        MakeDynamicFont(*font, *bytes, { "No Such Family" });
        EXPECT_TRUE(log.ExpectMessage("Failed to load font from memory", kLogTypeError));
        // The metrics of the built-in font.
        EXPECT_FLOAT_EQ(builtin->GetAscent(), font->GetAscent());
        // Having no usable data of its own, the font must still render, with a face found
        // elsewhere.
        const RenderedGlyph glyph = Render(*font, 'A', 16, 1.0f, 0);
        EXPECT_TRUE(glyph.hasBitmap);
        EXPECT_GT(glyph.advance, 0.0f);
    }
    // No face anywhere, not even the built-in font's: nothing.
    ScopedFont font;
    MakeDynamicFont(*font, regular, { "Liberation Sans" });
    // 0x10FFFD is a private use code point, so no glyph is expected from any face that is
    // searched.
    EXPECT_FALSE(Render(*font, 0x10FFFD, 16, 1.0f, 0).hasBitmap);

    // Reading data into a font with open faces closes them before its bytes
    // are replaced; woken again, it opens the new ones.
    ASSERT_FALSE(font.Impl().m_FaceCache.Empty());
    // The built-in font's state serves as the new data: it is written to bytes, then read over a
    // font that still has open faces.
    const Bytes stored = WriteWith([&](StreamedWriter& writer) { builtin->SerializeStreamedWrite(writer); });
    ReadWith<StreamedReader>(stored, [&](StreamedReader& reader) { font->SerializeStreamedRead(reader); });
    // Open faces still refer to the old bytes, so they must be gone by now. The empty cache is
    // also what lets LoadFacesFromMemory open the new data.
    EXPECT_TRUE(font.Impl().m_FaceCache.Empty());
    font->AwakeAfterLoad(kDefaultAwakeFromLoad);
    EXPECT_TRUE(Render(*font, 'A', 16, 1.0f, 0).hasBitmap);
}
