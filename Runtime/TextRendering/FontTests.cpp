/*
 * Tests character lookup, font serialization and the waking of upgraded grid fonts. The lookup
 * tests wake a font over handmade entries or insert into its lookup directly. The serialization
 * tests either write one font and read the bytes into another, or pair a handmade type tree with
 * raw bytes to imitate data of an older version, which the read then has to upgrade.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <vector>
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/Objects/GameObject/GameObjectTestClasses.h"
#include "Runtime/Serialization/SafeReader/SafeReaderTestSupport.h"
#include "Runtime/Serialization/Transfer/StreamedReader.h"
#include "Runtime/Serialization/Transfer/StreamedWriter.h"
#include "Runtime/Serialization/TypeTree/TypeTreeTestSupport.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/TextRendering/FontTestSupport.h"
#include "Tests/Support/LogSink.h"

using namespace TextRendering;

namespace
{
    // The scale keeps its default, which has to equal the 1.0 that queries use when none is given,
    // or the entries would not be found.
    CharacterInfo Entry(uint32_t index, int32_t size, int32_t style, float advance)
    {
        CharacterInfo info;
        info.index = index;
        info.size = size;
        info.style = style;
        info.advance = advance;
        info.vert = Rectf(0, 0, advance, -1);
        return info;
    }

    // The font read with a stored tree of version and the rows after the
    // root, from bytes.
    void SafeReadFont(Font& font, int16_t version, const std::vector<TypeTreeTestNode>& fields, const StreamBytes& bytes)
    {
        // The root row sits at depth 0 and carries the version that selects the upgrades; the
        // callers' fields start at depth 1 to become its children. The bytes must hold the values
        // in the order of the rows.
        std::vector<TypeTreeTestNode> rows = { { 0, "Font", "Base", -1, 0, false, version } };
        rows.insert(rows.end(), fields.begin(), fields.end());
        TypeTree tree;
        BuildTestTypeTree(tree, rows);
        SafeReadWith(tree, bytes.bytes, [&](SafeReader& reader) { font.SerializeSafeRead(reader); });
    }
}

// In the first case 'a' (97) becomes 65, and the offset of 32 leaves 33. Code 0x141 shows the
// difference between the modes: with conversion only its low byte 0x41, an 'A', survives and
// becomes 'a', while mode 0 keeps the whole code, 321 - 32 = 289. Code 200 comes out as 200 - 256
// = -56.
TEST(FontLookup, CharacterCodesMapToEntryIndicesByCaseAndOffset)
{
    struct Case
    {
        int32_t convertCase;
        int32_t offset;
        uint32_t code;
        int32_t index;
    } const cases[] = {
        { 1, 32, 'a', 'A' - 32 },
        { 1, 32, 'A', 'A' - 32 },
        { 2, 0, 0x141, 'a' },
        { 2, 10, 'Z', 'z' - 10 },
        { 0, 32, 0x141, 0x141 - 32 },
        // Case conversion takes the low byte as a signed byte.
        { 1, 0, 200, int8_t(200) },
    };
    for (const Case& c : cases)
    {
        ScopedFont font;
        font.Impl().m_ConvertCase = c.convertCase;
        font.Impl().m_AsciiStartOffset = c.offset;
        EXPECT_EQ(c.index, font.Impl().CharacterToIndex(c.code)) << c.convertCase << " " << c.code;
    }
}

TEST(FontLookup, RequestsMatchEntriesBySizeStyleAndScale)
{
    ScopedFont fixed;
    fixed->m_FontSize = 16;
    fixed.Impl().m_Tracking = 2.0f;
    // The entry's size of 0 becomes the font's 16 when the font is woken, which is what the
    // requests below match.
    fixed.Impl().m_CharacterRects.push_back(Entry('A', 0, 0, 7.0f));
    fixed->AwakeAfterLoad(kDefaultAwakeFromLoad);
    // Another size and a style: the font's own entry, both overrides reported.
    int32_t flags = 0;
    // The stored advance of 7 times the tracking of 2 gives 14. Size 20 instead of 16 adds flag 1
    // and style 2 adds flag 2, together 3.
    EXPECT_FLOAT_EQ(14.0f, fixed.Impl().GetCharacterAdvance('A', 20, 2, &flags));
    EXPECT_EQ(3, flags);
    flags = 0;
    // Size 0 resolves to 16 before it is compared, so no override is reported.
    EXPECT_TRUE(fixed.Impl().HasCharacterInSize('A', 0, 0, &flags));
    EXPECT_EQ(0, flags);
    EXPECT_FALSE(fixed.Impl().HasCharacter('B', 0, 0));
    Rectf vert, uv;
    // Starts as true, so the false expected below shows that a miss writes the output too.
    bool flipped = true;
    // Scale is part of the key: the entry exists at 1.0, and asking at 2.0 misses although size
    // and style agree.
    EXPECT_FALSE(fixed.Impl().GetCharacterRenderInfo('A', 16, 0, vert, uv, flipped, nullptr, 2.0f));
    EXPECT_EQ(0.0f, vert.width);
    EXPECT_FALSE(flipped);

    ScopedFont dynamic;
    dynamic.Impl().m_ConvertCase = kDynamicFontCase;
    dynamic->m_FontSize = 16;
    // Inserted straight into the lookup; the font is never woken, so the test needs no font file
    // or atlas.
    dynamic.Impl().InsertCharacterLookup(Entry('A', 500, 0, 3.0f));
    dynamic.Impl().InsertCharacterLookup(Entry('A', 500, 1, 4.0f));
    dynamic.Impl().InsertCharacterLookup(Entry('A', 500, 2, 5.0f));
    // Size 800 is capped to 500 and finds the entries there, with the style kept because the font
    // is dynamic. Size 499 is under the cap, stays as it is and misses.
    EXPECT_FLOAT_EQ(3.0f, dynamic.Impl().GetCharacterAdvance('A', 800, 0));
    EXPECT_FLOAT_EQ(4.0f, dynamic.Impl().GetCharacterAdvance('A', 800, 1));
    EXPECT_EQ(0.0f, dynamic.Impl().GetCharacterAdvance('A', 499, 0));
    // Equal but for the style: the larger style first.
    const dynamic_array<CharacterInfo>& lookup = dynamic.Impl().GetCharacterLookup();
    ASSERT_EQ(3u, lookup.size());
    EXPECT_EQ(2, lookup[0].style);
    EXPECT_EQ(0, lookup[2].style);
    // A dynamic font answers from 32 up without its entries.
    EXPECT_TRUE(dynamic.Impl().HasCharacter(32, 0, 0));
    EXPECT_TRUE(dynamic.Impl().HasCharacter(0x10FFFF, 0, 0));
    EXPECT_FALSE(dynamic.Impl().HasCharacter(31, 0, 0));
}

TEST(FontLookup, TextureIsTheFontsOwnOrNoneWithoutOne)
{
    ScopedFont font;
    EXPECT_EQ(0, font->GetTexture());
    Material* material = ProduceForTest<Material>();
    font->m_DefaultMaterial = PPtr<Material>(material);
    // A material alone does not supply a texture.
    EXPECT_EQ(0, font->GetTexture());
    Texture2D* own = ProduceForTest<Texture2D>();
    font->m_Texture = PPtr<Texture>(own);
    EXPECT_EQ(own->GetInstanceID(), font->GetTexture());
    EXPECT_EQ(material->GetInstanceID(), font->GetDefaultMaterial());
    // The holder destroys just the font, so the objects it refers to are destroyed by hand.
    DestroySingleObject(own);
    DestroySingleObject(material);
}

TEST(FontSerialization, DynamicFontsStoreNoEntriesAndKeepTheRest)
{
    ScopedFont stored;
    stored->SetName("stored");
    stored->m_FontSize = 24;
    FontImpl& impl = stored.Impl();
    impl.m_ConvertCase = kDynamicFontCase;
    impl.m_CharacterRects.push_back(Entry('A', 24, 0, 5.0f));
    impl.m_KerningValues[KerningPair{ 'A', 'V' }] = -1.5f;
    impl.m_FontData.push_back('x');
    impl.m_FontNames.push_back(core::string("Liberation Sans"));
    // Only the instance ID is compared, so no font has to exist under it.
    impl.m_FallbackFonts.push_back(PPtr<Font>(42));
    impl.m_Ascent = 11.0f;
    impl.m_Descent = -3.0f;
    impl.m_DefaultStyle = 1;
    impl.m_FontRenderingMode = 2;
    // The case mode is the dynamic one at this point, so the 'A' entry is left out of these bytes.
    const Bytes bytes = WriteWith([&](StreamedWriter& writer) { stored->SerializeStreamedWrite(writer); });

    ScopedFont copy;
    // Put in before the read to show whether the read replaces the array.
    copy.Impl().m_CharacterRects.push_back(Entry('B', 0, 0, 1.0f));
    ReadWith<StreamedReader>(bytes, [&](StreamedReader& reader) { copy->SerializeStreamedRead(reader); });
    const FontImpl& read = copy.Impl();
    EXPECT_EQ(kDynamicFontCase, read.m_ConvertCase);
    // The reader's stored (empty) array is dropped: the copy's own entry stays.
    ASSERT_EQ(1u, read.m_CharacterRects.size());
    EXPECT_EQ(uint32_t('B'), read.m_CharacterRects[0].index);
    EXPECT_EQ(24, copy->m_FontSize);
    EXPECT_FLOAT_EQ(-1.5f, read.m_KerningValues.at(KerningPair{ 'A', 'V' }));
    ASSERT_EQ(1u, read.m_FontData.size());
    ASSERT_EQ(1u, read.m_FontNames.size());
    EXPECT_STREQ("Liberation Sans", read.m_FontNames[0].c_str());
    ASSERT_EQ(1u, read.m_FallbackFonts.size());
    EXPECT_EQ(42, read.m_FallbackFonts[0].GetInstanceID());
    EXPECT_FLOAT_EQ(-3.0f, read.m_Descent);
    EXPECT_EQ(1u, read.m_DefaultStyle);
    EXPECT_EQ(2, read.m_FontRenderingMode);

    // A fixed font keeps its entries through a write and a read.
    impl.m_ConvertCase = 0;
    const Bytes fixedBytes = WriteWith([&](StreamedWriter& writer) { stored->SerializeStreamedWrite(writer); });
    ScopedFont fixedCopy;
    ReadWith<StreamedReader>(fixedBytes, [&](StreamedReader& reader) { fixedCopy->SerializeStreamedRead(reader); });
    ASSERT_EQ(1u, fixedCopy.Impl().m_CharacterRects.size());
    EXPECT_FLOAT_EQ(5.0f, fixedCopy.Impl().m_CharacterRects[0].advance);
}

TEST(FontSerialization, OlderVersionsAreUpgradedOnRead)
{
    {
        // Version 4 derives the descent, whatever is stored.
        ScopedFont font;
        StreamBytes bytes;
        // Line spacing, ascent and descent in the order of the rows. The expected descent is 0.9 -
        // 1.2 = -0.3, and the stored 5.0 has no effect.
        bytes.Float(1.2f).Float(0.9f).Float(5.0f);
        SafeReadFont(*font, 4, { { 1, "float", "m_LineSpacing", 4 }, { 1, "float", "m_Ascent", 4 }, { 1, "float", "m_Descent", 4 } }, bytes);
        EXPECT_FLOAT_EQ(-0.3f, font.Impl().m_Descent);
    }
    {
        ScopedFont font;
        StreamBytes bytes;
        bytes.Float(0.25f);
        SafeReadFont(*font, 1, { { 1, "float", "m_LineSpacing", 4 } }, bytes);
        // A version 1 line spacing comes back larger by one: 0.25 is read as 1.25.
        EXPECT_FLOAT_EQ(1.25f, font->m_LineSpacing);
    }
    // Sizes stored as floats are cut towards zero, held at the integer limits and read as 0 for
    // NaN. A plain cast would be undefined in C++ for the last three values.
    struct SizeCase
    {
        float stored;
        int32_t size;
    } const sizes[] = {
        { 12.9f, 12 }, { -3.7f, -3 }, { 1e20f, std::numeric_limits<int32_t>::max() }, { -1e20f, std::numeric_limits<int32_t>::min() },
        { std::nanf(""), 0 },
    };
    for (const SizeCase& c : sizes)
    {
        ScopedFont font;
        StreamBytes bytes;
        bytes.Float(c.stored);
        SafeReadFont(*font, 5, { { 1, "float", "m_FontSize", 4 } }, bytes);
        EXPECT_EQ(c.size, font->m_FontSize) << c.stored;
    }
}

TEST(FontSerialization, GridFontsBecomeEntriesInTexturePixels)
{
    // The first number of each row is its depth: the kerning vector holds an array, which holds
    // its size and then pairs of a character code and a float.
    const std::vector<TypeTreeTestNode> rows = {
        { 1, "int", "m_AsciiStartOffset", 4 },
        { 1, "int", "m_FontCountX", 4 },
        { 1, "int", "m_FontCountY", 4 },
        { 1, "vector", "m_PerCharacterKerning", -1 },
        { 2, "Array", "Array", -1, 0, true },
        { 3, "int", "size", 4 },
        { 3, "pair", "data", 8 },
        { 4, "int", "first", 4 },
        { 4, "float", "second", 4 },
        { 1, "bool", "m_GridFont", 1 },
    };
    auto gridBytes = [](int32_t countX, int32_t countY) {
        StreamBytes bytes;
        // Offset, both counts, one kerning pair, then its code and value. The code 49 less the
        // offset of 32 names entry 17.
        bytes.Int(32).Int(countX).Int(countY).Int(1).Int(32 + 17).Float(0.5f);
        // The bool takes a single byte, unlike the four-byte fields before it.
        bytes.bytes.push_back(1);
        return bytes;
    };
    ScopedFont font;
    SafeReadFont(*font, 3, rows, gridBytes(16, 16));
    const FontImpl& impl = font.Impl();
    ASSERT_EQ(256u, impl.m_CharacterRects.size());
    // Negative until the font is woken, which is how AwakeAfterLoad recognises cell units.
    EXPECT_FLOAT_EQ(-16.0f, impl.m_PixelScale);
    const CharacterInfo& entry = impl.m_CharacterRects[17];
    EXPECT_EQ(17u, entry.index);
    // Entry 17 of a 16 by 16 grid lies in column 1, row 1. Its x is 1/16 = 0.0625; y is measured
    // from the other end to the lower edge of the cell, 1 - 2/16 = 0.875.
    EXPECT_FLOAT_EQ(0.0625f, entry.uv.x);
    EXPECT_FLOAT_EQ(0.875f, entry.uv.y);
    EXPECT_FLOAT_EQ(0.0625f, entry.uv.width);
    EXPECT_FLOAT_EQ(0.0625f, entry.uv.height);
    EXPECT_FLOAT_EQ(0.5f, entry.advance);
    // Entry 18 has no kerning pair and so gets the advance of a full cell.
    EXPECT_FLOAT_EQ(1.0f, impl.m_CharacterRects[18].advance);

    // Awake: cell units become texture pixels of the 256-wide texture.
    Texture2D* texture = ProduceForTest<Texture2D>();
    texture->InitTexture(256, 256, 1, 0, 1, 1, nullptr);
    font->m_Texture = PPtr<Texture>(texture);
    font->m_LineSpacing = 1.0f;
    font->AwakeAfterLoad(kDefaultAwakeFromLoad);
    // 16 columns over 256 pixels give 0.0625, so lengths in cells are multiplied by 16: the
    // advance of 0.5 becomes 8 and the line spacing of 1 becomes 16.
    EXPECT_FLOAT_EQ(0.0625f, impl.m_PixelScale);
    const Rectf vert = impl.m_CharacterRects[17].vert;
    EXPECT_FLOAT_EQ(0.0f, vert.x);
    EXPECT_FLOAT_EQ(16.0f, vert.width);
    EXPECT_FLOAT_EQ(-16.0f, vert.height);
    EXPECT_FLOAT_EQ(8.0f, impl.m_CharacterRects[17].advance);
    EXPECT_FLOAT_EQ(16.0f, font->m_LineSpacing);
    DestroySingleObject(texture);

    // A side outside 1 to 256 is a corrupt file, not billions of entries.
    for (const auto& counts : { std::pair<int32_t, int32_t>(0, 16), std::pair<int32_t, int32_t>(16, 100000), std::pair<int32_t, int32_t>(-1, -1) })
    {
        // A new font for each pair, so entries from an earlier read cannot hide a failure.
        ScopedFont corrupt;
        // The name is part of the expected message.
        corrupt->SetName("grid");
        LogCapture log;
        // Each side has to be checked by itself: -1 times -1 is 1, which a check of the product
        // alone would accept.
        SafeReadFont(*corrupt, 3, rows, gridBytes(counts.first, counts.second));
        EXPECT_TRUE(corrupt.Impl().m_CharacterRects.empty());
        EXPECT_TRUE(log.ExpectMessage("The file 'grid' is corrupted! Remove it and launch tarvo again!\n[Position out of bounds!]", kLogTypeError));
    }
}
