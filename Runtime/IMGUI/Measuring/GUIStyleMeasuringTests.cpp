#include <gtest/gtest.h>
#include <string>
#include "Runtime/Core/Strings/UTF16String.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/IMGUI/Drawing/GUIContentData.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/Measuring/GUIStyleMeasuring.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Modules/TextRenderingModule.h"
#include "Runtime/Serialization/ValueTypes/GUIStyle.h"
#include "Runtime/TextRendering/Generators/TextMeshGenerator.h"
#include "Runtime/TextRendering/Layout/LayoutTestSupport.h"
#include "Tests/Support/LogSink.h"

namespace GUIStyleMeasuringTests
{
    using namespace TextRendering;

    // The text module's answers straight from the cached layouts.
    class LayoutsOnly final : public ITextRendering
    {
    public:
        TextMeshGenerator* GetTextMeshGenerator(const UTF16String& text, Font* font, int32_t anchor, int32_t alignment, bool richText, bool pixelCorrect,
            ColorRGBA32 color, int32_t fontSize, float wrapWidth, float tabSize, float lineSpacing, float pixelScale, int32_t fontStyle) override
        {
            const TextMeshRequest request = MakeTextMeshRequest(text, anchor, alignment, richText, pixelCorrect, color, fontSize, wrapWidth, tabSize,
                lineSpacing, pixelScale, fontStyle);
            // Layouts come from the generator's own cache, which outlives a single test unless it
            // is cleared; TearDown does that.
            return TextMeshGenerator::Get(request, &font->GetImpl());
        }
        Vector2f GetCursorPosition(const TextMeshGenerator& generator, const Rectf& rect, int32_t index) override
        {
            return generator.GetCursorPosition(rect, index);
        }
        int32_t GetCursorIndex(const TextMeshGenerator& generator, const Rectf& rect, const Vector2f& point) override
        {
            return generator.GetCursorIndex(rect, point);
        }
        void FlushTextGenerators() override {}
        int32_t GetCharacterIndexAtOffset(Font& font, const UTF16String& text, int32_t size, int32_t style, float width) override
        {
            // Passes straight to the font, so the fitting rule under test is the font's own and
            // just the padding is taken off by the measuring code.
            return font.GetImpl().GetCharacterIndexAtWidth(text.GetText(), text.GetLength(), size, style, width);
        }
    };

    // Owns the module, font, style and content of one test. The installed text module is a plain
    // pointer to m_Text, so it must be withdrawn before the fixture is destroyed.
    class GUIStyleMeasuring : public testing::Test
    {
    protected:
        void SetUp() override
        {
            CreateGUIStates();
            SetITextRendering(&m_Text);
            // The style refers to its font by instance ID, not by pointer, so m_Font has to live
            // as long as the style is measured.
            m_Style.font = m_Font->GetInstanceID();
        }
        void TearDown() override
        {
            SetITextRendering(nullptr);
            // Runs while m_Font still exists, since members are destroyed after TearDown; the
            // cached layouts were requested with that font's implementation.
            TextMeshGenerator::ClearAll();
            if (m_Image != nullptr)
                DestroySingleObject(m_Image);
            DestroyGUIStates();
        }

        DisplayGUIState& State() { return GetGUIState(0); }
        // Replaces the text alone: an image given by SetImage stays in the content. The returned
        // reference is to the shared m_Content, so the next call changes it too.
        GUIContentData& Content(const char* text)
        {
            m_Content.text.Assign(UTF16String(text));
            return m_Content;
        }
        // Meant for one call per test, as TearDown destroys just the texture m_Image holds at the
        // end. A failed ASSERT_TRUE leaves this helper, not the test that called it, and then the
        // content has no image.
        void SetImage(int32_t width, int32_t height)
        {
            m_Image = static_cast<Texture2D*>(Object::Produce(&TypeRecords::Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
            m_Image->Reset();
            ASSERT_TRUE(m_Image->InitTexture(width, height, kTexFormatRGBA32, 0, 1, 1, nullptr));
            m_Content.image = m_Image->GetInstanceID();
        }

        LayoutsOnly m_Text;
        LayoutTestFont m_Font;
        GUIStyle m_Style;
        GUIContentData m_Content;
        // Null until SetImage runs, which tells TearDown whether there is a texture to destroy.
        Texture2D* m_Image = nullptr;
    };

    TEST_F(GUIStyleMeasuring, TheLineHeightScalesWithTheSizeUpTo500)
    {
        // The test font: size 20, line spacing 24.
        const struct
        {
            int32_t fontSize;
            // Size 0 keeps the spacing of 24, and size 10 gives 24 * 10 / 20 = 12. Size 500 gives
            // 600, and 1000 is held to 500, so it gives 600 as well.
            float height;
        } cases[] = { { 0, 24.0f }, { 10, 12.0f }, { 500, 600.0f }, { 1000, 600.0f } };
        for (const auto& entry : cases)
        {
            m_Style.fontSize = entry.fontSize;
            EXPECT_FLOAT_EQ(entry.height, GetLineHeight(m_Style)) << entry.fontSize;
        }
        // A style without a font ends in a height of 0 and a logged error, which the capture
        // expects here.
        GUIStyle fontless;
        LogCapture log;
        EXPECT_EQ(0.0f, GetLineHeight(fontless));
        EXPECT_TRUE(log.ExpectMessage("Couldn't load default font or font material!", kLogTypeError));
    }

    TEST_F(GUIStyleMeasuring, SizesComeFromTextImageAndPaddingUnlessFixed)
    {
        // The offsets are left, right, top and bottom, so padding adds 7 to the width and 3 to the
        // height.
        m_Style.offsets[kGUIStylePadding] = RectOffset{ 3, 4, 1, 2 };
        // Two letters of 10 on a line of 20.
        EXPECT_EQ(Vector2f(27.0f, 23.0f), CalcSize(m_Style, State(), Content("ab")));
        // No text and no image: one line high.
        EXPECT_EQ(Vector2f(7.0f, 27.0f), CalcSize(m_Style, State(), Content("")));
        // The text takes 20 of the 100 wide rect and stays on one line: 20 + 3 = 23.
        EXPECT_FLOAT_EQ(23.0f, CalcHeight(m_Style, State(), Content("ab"), 100.0f));
        m_Style.fixedWidth = 40.0f;
        m_Style.fixedHeight = 30.0f;
        // Fixed sides win over both text and padding, so the long text and the 7 x 3 of padding
        // change nothing.
        EXPECT_EQ(Vector2f(40.0f, 30.0f), CalcSize(m_Style, State(), Content("a long text of many letters")));
        EXPECT_FLOAT_EQ(30.0f, CalcHeight(m_Style, State(), Content("ab"), 100.0f));
    }

    // The text "ab" is 20 x 20 and the image 40 x 20, side by side 60 x 20 without limits. The
    // total height stays 20 in each case because the text doesn't shrink.
    TEST_F(GUIStyleMeasuring, AnImageBesideTheTextShrinksByTheStrongerLimit)
    {
        SetImage(40, 20);
        Content("ab");
        const struct
        {
            Vector2f limit;
            Vector2f size;
        } cases[] = {
            { { 0.0f, 0.0f }, { 60.0f, 20.0f } },
            { { 40.0f, 10.0f }, { 40.0f, 20.0f } },  // the height's 0.5 beats the width's 1: image 20 x 10
            { { 40.0f, 0.0f }, { 40.0f, 20.0f } },   // width only: image 20 x 10
            { { 0.0f, 10.0f }, { 40.0f, 20.0f } },   // height only: image 20 x 10
            { { 30.0f, 15.0f }, { 30.0f, 20.0f } },  // a tie of 0.75 goes to the width: image 10 x 5
        };
        // The limit is printed with a failure, as it tells the cases apart.
        for (const auto& entry : cases)
            EXPECT_EQ(entry.size, CalcSizeWithConstraints(m_Style, State(), m_Content, entry.limit)) << entry.limit.x << " x " << entry.limit.y;
    }

    TEST_F(GUIStyleMeasuring, WrappedTextIsAtLeast32WideAndAtMostItsLine)
    {
        m_Style.wordWrap = 1;
        m_Style.offsets[kGUIStylePadding] = RectOffset{ 3, 4, 0, 0 };
        float least = -1.0f, most = -1.0f;
        // Twenty letters of 10 make a line of 200. With 7 of padding that is 207 at most, and the
        // wrapped minimum of 32 becomes 39.
        CalcMinMaxWidth(m_Style, State(), Content("aaaaaaaaaaaaaaaaaaaa"), least, most);
        EXPECT_FLOAT_EQ(39.0f, least);
        EXPECT_FLOAT_EQ(207.0f, most);

        SetITextRendering(nullptr);
        // No width can be -1 here, so finding it again proves that the outputs weren't written.
        least = most = -1.0f;
        CalcMinMaxWidth(m_Style, State(), m_Content, least, most);
        EXPECT_EQ(-1.0f, least);
        EXPECT_EQ(-1.0f, most);
        // Without the module no character is reported as fitting, whatever the width.
        EXPECT_EQ(0, GetNumCharactersThatFitWithinWidth(m_Style, m_Content.text, 100.0f));
    }

    TEST_F(GUIStyleMeasuring, CursorPositionsAndIndicesFollowTheContentOffset)
    {
        m_Style.contentOffset = Vector2f(5.0f, 0.0f);
        const Rectf rect(0.0f, 0.0f, 100.0f, 20.0f);
        Content("abc");
        // Index 1 lies after the first letter, at 10, and the content offset moves it to 15.
        EXPECT_EQ(Vector2f(15.0f, 0.0f), GetCursorPixelPosition(m_Style, State(), rect, m_Content, 1));
        // The offset comes off the point first: 26 - 5 = 21, just past the end of the second
        // letter at 20, so the index is 2.
        EXPECT_EQ(2, GetCursorStringIndex(m_Style, State(), rect, m_Content, Vector2f(26.0f, 5.0f)));
        // Letters advance by 10: two fit into 25 less the padding.
        m_Style.offsets[kGUIStylePadding] = RectOffset{ 2, 3, 0, 0 };
        EXPECT_EQ(2, GetNumCharactersThatFitWithinWidth(m_Style, m_Content.text, 30.0f));
    }
}
