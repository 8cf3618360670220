/*
 * Exercises the dynamic atlas through a real font and a device that keeps the uploaded pixels, so
 * tests can compare texture contents as well as numbers. The fixture installs that device, gives
 * the font a texture and leaves it with an empty 256 x 256 atlas at font size 16. The tests go
 * from packing single rectangles, through storing glyphs and requesting text, to rebuilds, the
 * size limit and script notification. Those that depend on which frame a glyph was used in bring
 * their own time manager.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/Graphics/RenderTexture/RenderTexture.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Player/Time/TimeManager.h"
#include "Runtime/Objects/GameObject/GameObjectTestClasses.h"
#include "Runtime/TextRendering/FontTestSupport.h"
#include "Runtime/TextRendering/Generators/TextMeshGenerator.h"
#include "Runtime/TextRendering/TextMesh/TextMesh.h"
#include "Scripts/Engine/Text/Font.h"
#include "Tests/Support/LogSink.h"

using namespace TextRendering;

namespace
{
    // Widens each char to one unit without decoding, so plain ASCII text keeps its values and its
    // length.
    std::u16string AtlasUtf16(const std::string& text)
    {
        return std::u16string(text.begin(), text.end());
    }

    const uint16_t* AtlasChars(const std::u16string& text)
    {
        return reinterpret_cast<const uint16_t*>(text.data());
    }

    // Keeps the alpha bytes uploaded to each texture.
    class AtlasUploadDevice : public RecordingGfxDevice
    {
    public:
        struct Image
        {
            int32_t width = 0;
            int32_t height = 0;
            std::vector<uint8_t> pixels;
        };

        void UploadTextureSubData2D(TextureID texture, const uint8_t* data, size_t dataSize, int32_t, int32_t x, int32_t y, int32_t width, int32_t height,
            int32_t format, int32_t) override
        {
            ASSERT_EQ(1, format);
            ASSERT_EQ(size_t(width) * height, dataSize);
            Image& image = images[texture];
            // An upload at (0, 0) is the clear of the whole texture made by a reset, so it sets
            // the image's size. With padding 1, glyphs start at (1, 1) or beyond and must lie
            // inside that size.
            if (x == 0 && y == 0)
            {
                image.width = std::max(image.width, width);
                image.height = std::max(image.height, height);
                image.pixels.resize(size_t(image.width) * image.height);
            }
            ASSERT_LE(x + width, image.width);
            ASSERT_LE(y + height, image.height);
            for (int32_t row = 0; row < height; ++row)
                std::copy(data + size_t(row) * width, data + size_t(row + 1) * width, image.pixels.begin() + ptrdiff_t(size_t(y + row) * image.width + x));
        }

        std::map<uint32_t, Image> images;
    };

    // A dynamic Liberation Sans font with its own alpha texture, woken.
    class AtlasTest : public testing::Test
    {
    protected:
        // The device is installed before the texture is made, and the texture assigned before
        // MakeDynamicFont, so both are in place when the font is set up.
        explicit AtlasTest(int32_t size = 16) : m_PreviousDevice(GetGfxDeviceUnchecked())
        {
            SetGfxDevice(&m_Device);
            m_Texture = ProduceForTest<Texture2D>();
            m_Font->m_Texture = PPtr<Texture>(m_Texture);
            m_Font->SetName("Atlas");
            MakeDynamicFont(*m_Font, ReadFileBytes(LiberationSansFile("Regular")), { "Liberation Sans" }, size);
        }
        ~AtlasTest() override
        {
            // The texture is destroyed while the test device is still installed. m_Device is
            // declared before the fonts, so it also outlives them as members are destroyed.
            DestroySingleObject(m_Texture);
            SetGfxDevice(m_PreviousDevice);
        }

        const AtlasUploadDevice::Image& Uploaded() { return m_Device.images[m_Texture->GetTextureID()]; }

        FontImpl& Impl() { return m_Font.Impl(); }

        bool Request(const std::string& text, int32_t size = 0, float scale = 1.0f)
        {
            const std::u16string chars = AtlasUtf16(text);
            return Impl().RequestCharacters(AtlasChars(chars), int32_t(chars.size()), size, 0, nullptr, scale);
        }

        GfxDevice* m_PreviousDevice;
        AtlasUploadDevice m_Device;
        ScopedTextRenderingFonts m_Fonts;
        ScopedFont m_Font;
        Texture2D* m_Texture;
    };
}

TEST_F(AtlasTest, PackingFillsACellFromItsCornerAndMovesOnWhenFull)
{
    // A reset at size 16 on a 256-wide atlas: cells of 128.
    EXPECT_EQ(128u, Impl().GetCellSize());
    EXPECT_EQ(256u, m_Texture->GetDataWidth());
    AtlasRect placed;
    // The only free position in a fresh cell is its origin.
    ASSERT_TRUE(Impl().FindRoom(10, 20, placed));
    EXPECT_EQ(0, placed.x);
    EXPECT_EQ(0, placed.y);
    std::vector<std::pair<int32_t, int32_t> > free;
    for (const AtlasPosition& position : Impl().GetFreePositions())
        free.emplace_back(position.x, position.y);
    EXPECT_EQ((std::vector<std::pair<int32_t, int32_t> >{ { 10, 0 }, { 0, 20 } }), free);
    // Narrower than tall: beside it.
    ASSERT_TRUE(Impl().FindRoom(10, 20, placed));
    // The position (10, 0) has sum 10 and (0, 20) has sum 20, so the one to the right is tried
    // first.
    EXPECT_EQ(10, placed.x);
    EXPECT_EQ(0, placed.y);

    // Square: equal sums, the smaller x (below) first.
    Impl().ResetPacking();
    ASSERT_TRUE(Impl().FindRoom(16, 16, placed));
    ASSERT_TRUE(Impl().FindRoom(16, 16, placed));
    EXPECT_EQ(0, placed.x);
    EXPECT_EQ(16, placed.y);

    // A full cell opens the next one, which is never revisited.
    ASSERT_TRUE(Impl().FindRoom(128, 100, placed));
    EXPECT_EQ(1, Impl().GetCellIndex());
    ASSERT_TRUE(Impl().FindRoom(8, 8, placed));
    EXPECT_EQ(1, Impl().GetCellIndex());
    // Larger than a cell: every cell is stepped through, then no room.
    EXPECT_FALSE(Impl().FindRoom(129, 8, placed));
    EXPECT_EQ(3, Impl().GetCellIndex());
}

TEST_F(AtlasTest, GlyphsAreStoredUprightPaddedAndRecorded)
{
    const float width = float(Impl().GetTexWidth());
    const float height = float(Impl().GetTexHeight());
    struct Case
    {
        uint16_t character;
        int32_t size;
    } const cases[] = { { '_', 30 }, { 'l', 30 }, { 'o', 12 } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.character);
        uint32_t glyphWidth = 0;
        uint32_t glyphRows = 0;
        int32_t pitch = 0;
        Rectf placement;
        float advance = 0.0f;
        // Rendered directly first, to learn the size and placement that the recorded glyph is
        // compared with.
        ASSERT_NE(nullptr, Impl().RenderGlyph(glyphWidth, glyphRows, pitch, placement, advance, c.character, c.size, 1.0f, 0));
        ASSERT_TRUE(Impl().AddCharacterToTexture(c.character, c.size, 0, 1.0f));
        const CharacterInfo& info = Impl().m_CharacterRects.back();
        const bool wide = glyphRows < glyphWidth;
        EXPECT_EQ(wide, info.flipped);
        const uint32_t storedWidth = wide ? glyphRows : glyphWidth;
        const uint32_t storedRows = wide ? glyphWidth : glyphRows;
        // Padding 1 on every side.
        EXPECT_FLOAT_EQ(float(storedWidth + 2) / width, info.uv.width);
        EXPECT_FLOAT_EQ(-float(storedRows + 2) / height, info.uv.height);
        EXPECT_FLOAT_EQ(placement.x - 1.0f, info.vert.x);
        EXPECT_FLOAT_EQ(placement.width + 2.0f, info.vert.width);
        EXPECT_FLOAT_EQ(advance, info.advance);
        const AtlasRect& used = Impl().GetUsedRects().back();
        EXPECT_EQ(int32_t(storedWidth + 2), used.width);
        EXPECT_EQ(int32_t(storedRows + 2), used.height);
        // The texture holds the glyph inside its padding, turned when wide:
        // source row k, column c at row (width - 1 - c), column (rows - 1 - k).
        std::vector<uint8_t> source(pitch > 0 ? size_t(glyphRows) * glyphWidth : 0);
        {
            // Rendered again for its pixels, because AddCharacterToTexture has rendered in between
            // and the earlier bitmap pointer was not kept.
            uint32_t w = 0, r = 0;
            int32_t p = 0;
            Rectf v;
            float a = 0;
            const uint8_t* rows = Impl().RenderGlyph(w, r, p, v, a, c.character, c.size, 1.0f, 0);
            for (uint32_t k = 0; k < r; ++k)
                std::copy(rows + ptrdiff_t(k) * p, rows + ptrdiff_t(k) * p + w, source.begin() + ptrdiff_t(k * w));
        }
        const AtlasUploadDevice::Image& image = Uploaded();
        // The added 1 steps over the padding. For the vertical start, y plus the negative height
        // gives the near edge: 22 / 256 - 22 / 256 is row 0, so the bitmap begins at row 1.
        const int32_t left = int32_t(std::lround(info.uv.x * width)) + 1;
        const int32_t top = int32_t(std::lround((info.uv.y + info.uv.height) * height)) + 1;
        for (uint32_t k = 0; k < glyphRows; ++k)
            for (uint32_t col = 0; col < glyphWidth; ++col)
            {
                const uint32_t row = wide ? glyphWidth - 1 - col : k;
                const uint32_t column = wide ? glyphRows - 1 - k : col;
                ASSERT_EQ(source[k * glyphWidth + col], image.pixels[size_t(top + int32_t(row)) * image.width + size_t(left + int32_t(column))]) << k << " " << col;
            }
    }
    // Shows that the underscore took the turned path, so both ways of storing were covered.
    ASSERT_TRUE(Impl().m_CharacterRects[0].flipped);
}

TEST_F(AtlasTest, RequestsPlaceEachDistinctPrintableKeyOnce)
{
    ASSERT_TRUE(Request("aab", 12));
    ASSERT_TRUE(Request("a", 24));
    // The repeated a counts once, giving a and b at 12, and the a at 24 is a third key.
    EXPECT_EQ(3u, Impl().m_CharacterRects.size());
    // These are all below 32, so the request succeeds and places nothing.
    ASSERT_TRUE(Request("\x01\x1f\n"));
    ASSERT_TRUE(Request("ab", 12));
    EXPECT_EQ(3u, Impl().m_CharacterRects.size());
    // Size 0 is the font's size; above 500 is 500.
    ASSERT_TRUE(Request("c"));
    EXPECT_EQ(16, Impl().m_CharacterRects.back().size);
    // Tags are not placed; the text inside them takes their style and size.
    const std::u16string markup = AtlasUtf16("<b><size=20>x</size></b>");
    dynamic_array<FormatChange> changes;
    ParseRichText(AtlasChars(markup), int32_t(markup.size()), changes);
    ASSERT_EQ(4u, changes.size());
    ASSERT_TRUE(Impl().RequestCharacters(AtlasChars(markup), int32_t(markup.size()), 0, 0, &changes, 1.0f));
    // The c made four entries and the x makes five; a tag character placed by mistake would raise
    // the count.
    EXPECT_EQ(5u, Impl().m_CharacterRects.size());
    EXPECT_EQ(uint32_t('x'), Impl().m_CharacterRects.back().index);
    EXPECT_EQ(20, Impl().m_CharacterRects.back().size);
    EXPECT_EQ(1, Impl().m_CharacterRects.back().style);
    // A character no face has is placed empty, with no advance.
    ASSERT_TRUE(Request("\xe2"));
    ASSERT_TRUE(Request(std::string(1, char(0x7f))));
    EXPECT_TRUE(Impl().HasCharacterInSize(0x7f, 0, 0));

    // Fixed fonts do no atlas work.
    ScopedFont fixed;
    // The same text would need glyphs in a dynamic font; here the call returns true and records
    // none.
    EXPECT_TRUE(fixed.Impl().RequestCharacters(AtlasChars(markup), int32_t(markup.size()), 0, 0, nullptr, 1.0f));
    EXPECT_TRUE(fixed.Impl().m_CharacterRects.empty());
}

TEST_F(AtlasTest, OverflowGrowsAndRebuildsTheAtlas)
{
    // Growth doubles the shorter side and raises the cell for the glyphs.
    ScopedFont numbers;
    numbers.Impl().m_ConvertCase = kDynamicFontCase;
    FontImpl& sizes = numbers.Impl();
    const std::pair<uint32_t, uint32_t> expected[] = { { 256, 512 }, { 512, 512 }, { 512, 1024 } };
    for (const auto& side : expected)
    {
        // Zero glyph pixels ask for no larger cell, so these steps show the growth of the sides
        // alone.
        sizes.GrowTexture(0);
        EXPECT_EQ(side.first, sizes.GetTexWidth());
        EXPECT_EQ(side.second, sizes.GetTexHeight());
    }
    // The width catches up with the height at 1024, and 4 x 40 = 160 rounds up to a cell of 256.
    sizes.GrowTexture(40);
    EXPECT_EQ(256u, sizes.GetCellSize());

    // A glyph larger than a cell rebuilds the atlas with this request's
    // characters in it.
    ASSERT_TRUE(Request("ab"));
    // At 200 pixels the glyph cannot fit a cell of 128. The rebuild asks for cells of 4 x 200 =
    // 800, rounded up to 1024, and the a and b of the same frame are packed again beside it.
    ASSERT_TRUE(Request("W", 200));
    EXPECT_GE(Impl().GetCellSize(), 1024u);
    EXPECT_TRUE(Impl().HasCharacterInSize('W', 200, 0));
    EXPECT_EQ(uint32_t(m_Texture->GetDataWidth()), Impl().GetTexWidth());
}

TEST_F(AtlasTest, ARebuildKeepsThisFramesGlyphsAndDropsOlderOnes)
{
    // Without a time manager each glyph would be stamped with frame 0, and none would count as
    // older.
    ScopedGlobalManager<TimeManager> time(kTimeManagerSlot, &TypeRecords::TimeManager);
    time->Reset();
    ASSERT_TRUE(Request("q"));
    // Moves to the next frame, so q carries an older stamp than the a requested after it.
    time->Update();
    // Used this frame by another text.
    ASSERT_TRUE(Request("a"));
    // Larger than a cell: the atlas is rebuilt for this request.
    ASSERT_TRUE(Request("W", 200));
    EXPECT_TRUE(Impl().HasCharacterInSize('W', 200, 0));
    EXPECT_TRUE(Impl().HasCharacterInSize('a', 16, 0));
    EXPECT_FALSE(Impl().HasCharacterInSize('q', 16, 0));
}

TEST_F(AtlasTest, AnAtlasBeyondTheMaximumFailsAndKeepsTheTexturesSize)
{
    std::string text;
    for (char c = 'A'; c <= 'Z'; ++c)
        text += c;
    for (char c = 'a'; c <= 'z'; ++c)
        text += c;
    LogCapture log;
    // Glyphs of 1000 pixels: cells of 4096, a few glyphs each.
    EXPECT_FALSE(Request(text, 500, 2.0f));
    EXPECT_TRUE(log.ExpectMessage("Failed to update dynamic font (Atlas) texture; all the needed characters do not fit onto a single texture (max size "
                                  "4096). Try using less text or a smaller font size.",
        kLogTypeError));
    // The numbers placements use are the texture's own again.
    EXPECT_EQ(uint32_t(m_Texture->GetDataWidth()), Impl().GetTexWidth());
    EXPECT_EQ(uint32_t(m_Texture->GetDataHeight()), Impl().GetTexHeight());
    // The failed request must leave the atlas able to take small glyphs.
    EXPECT_TRUE(Request("abc"));
}

TEST_F(AtlasTest, TexturesOfAnotherKindTakeNoGlyphsAndWidthsMeasureAtTheirSize)
{
    // Measured at size 40, requested at size 40.
    const std::u16string text = AtlasUtf16("mmmm");
    const float advance = [&] {
        Impl().RequestCharacters(AtlasChars(text), 1, 40, 0, nullptr, 1.0f);
        return Impl().GetCharacterAdvance('m', 40, 0);
    }();
    ASSERT_GT(advance, 0.0f);
    // Two advances fit in 2.5 and the third passes it, so the index is 2. The next calls cover a
    // width of zero, where the first character already passes, and one wide enough for all four.
    EXPECT_EQ(2, Impl().GetCharacterIndexAtWidth(AtlasChars(text), 4, 40, 1, advance * 2.5f));
    EXPECT_EQ(0, Impl().GetCharacterIndexAtWidth(AtlasChars(text), 4, 40, 0, 0.0f));
    EXPECT_EQ(4, Impl().GetCharacterIndexAtWidth(AtlasChars(text), 4, 40, 0, 1e6f));
    EXPECT_EQ(0, Impl().GetCharacterIndexAtWidth(AtlasChars(text), 0, 40, 0, 0.0f));

    // Scales that are no pixel size.
    for (float scale : { 0.0f, -1.0f, std::nanf(""), 1e30f })
        EXPECT_FALSE(Request("x", 16, scale)) << scale;

    RenderTexture* target = ProduceForTest<RenderTexture>();
    m_Font->m_Texture = PPtr<Texture>(target);
    // The render texture is a live Texture, so the request gets past the null test and is stopped
    // by the one for Texture2D.
    EXPECT_FALSE(Request("xyz"));
    EXPECT_FALSE(Impl().ResetDynamicTexture());
    DestroySingleObject(target);
}

namespace
{
    // The handler is a plain function with no state of its own, so the count is static and the
    // test resets it before use.
    int32_t s_AtlasRebuildsHeard = 0;
    void HearAtlasRebuilt() { ++s_AtlasRebuildsHeard; }
}

TEST_F(AtlasTest, ANestedRebuildNotifiesScriptsOnce)
{
    ScopedGlobalManager<TimeManager> time(kTimeManagerSlot, &TypeRecords::TimeManager);
    time->Reset();
    // The wrapper of the fixture's own font, which is the object InvokeTextureRebuilt calls, so
    // the handler must be set on this one.
    Ref<TarvoEngine::Font> script = Ref<TarvoEngine::Font>::FromObject(ToScriptObject(Scripting::GetScriptingWrapper(m_Font.font)));
    ASSERT_FALSE(script.IsNull());
    s_AtlasRebuildsHeard = 0;
    script->textureChanged = TarvoEngine::Font::TextureChangedHandler::FromFunction(&HearAtlasRebuilt);
    const std::string older = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const std::string newer = "abcdefghijklmnopqrstuvwxyz";
    const int32_t size = 50;
    std::vector<GameObject*> made;
    auto showText = [&](const std::string& text) {
        made.push_back(CreateGameObject("Text", { "Transform", "TextMesh" }));
        TextMesh& mesh = *static_cast<TextMesh*>(made.back()->FindComponentOfType(TextMesh::GetStaticTypeRecord()));
        mesh.SetFont(m_Font->GetInstanceID());
        mesh.SetFontSize(size);
        mesh.SetText(core::string(text.c_str()));
    };

    // The older text fills most of the 256 x 256 atlas.
    showText(older);
    // The first text fits without a rebuild, so the notification counted later belongs to the
    // second.
    EXPECT_EQ(0, s_AtlasRebuildsHeard);
    // A frame later the newer text does not fit beside it: the rebuild keeps
    // only this frame's glyphs, and refreshing the older text mesh requests
    // its glyphs again, which do not fit either and rebuild inside the first.
    time->Update();
    showText(newer);
    // The inner rebuild ends with the nesting count still at 1 and stays silent; only the outer
    // one brings it to 0.
    EXPECT_EQ(1, s_AtlasRebuildsHeard);
    // The inner rebuild carries over the newer text's glyphs because they were used in the same
    // frame, so both alphabets are present at the end.
    for (const std::string* text : { &older, &newer })
        for (char c : *text)
            EXPECT_TRUE(Impl().HasCharacterInSize(uint32_t(c), size, 0)) << c;

    // The text meshes go while the font they refer to still exists.
    for (GameObject* gameObject : made)
        DestroyGameObject(*gameObject);
    // Cached layouts would otherwise outlast the fixture's font.
    TextMeshGenerator::ClearAll();
}
