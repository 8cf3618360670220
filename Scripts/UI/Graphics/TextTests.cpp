// Text: the defaults and the load clamps of its settings, the empty-text
// setter, the anchor pivots, pixels per unit by font kind, and the font
// tracker's shared sets and subscription.
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/TextRendering/Font.h"
#include "Scripts/UI/Graphics/FontRebuildTracker.h"
#include "Scripts/UI/Graphics/GraphicsTestSupport.h"
#include "Scripts/UI/Graphics/Text.h"

namespace UIGraphicsTests
{
    namespace
    {
        using UIText = TarvoUI::Text;

        class TextTest : public UIGraphicsTest
        {
        protected:
            // The tracker's table is static and would carry the fonts and texts of one test into
            // the next. It is cleared before the shared tear-down runs.
            void TearDown() override
            {
                FontRebuildTracker::GetTracked()->Clear();
                UIGraphicsTest::TearDown();
            }

            // Creates the native font object first and then takes the script wrapper bound to it,
            // because the texts and the tracker work with the wrapper.
            static Ref<TE::Font> MakeFont()
            {
                Object* font = Object::Produce(&TypeRecords::Font, 0, kMemFont, kCreateObjectDefault);
                return Cast<TE::Font>(Ref<ScriptObject>::FromObject(Bindings::WrapperOf(font)));
            }

            // Graphics waiting for a rebuild, read after a registry pass to see what a setter
            // dirtied.
            static int32_t GraphicQueueCount() { return CanvasRebuildRegistry::get_instance()->m_GraphicQueue->get_Count(); }
        };

        TEST_F(TextTest, ANewTextHasTheDefaultSettingsAndLoadingClampsTheSizes)
        {
            Ref<TE::Canvas> canvas = MakeCanvas("Canvas");
            Ref<UIText> text = MakeImage<UIText>("Text", canvas->get_gameObject());
            EXPECT_EQ(14, text->get_fontSize());
            EXPECT_EQ(10, text->get_minSize());
            EXPECT_EQ(40, text->get_maxSize());
            EXPECT_TRUE(text->get_richText());
            EXPECT_EQ(1.0f, text->get_lineSpacing());
            EXPECT_EQ(0, text->get_alignment());
            // The text starts as an empty string and not as null, so its length can be read at
            // once.
            EXPECT_EQ(0, text->get_text()->GetLength());

            // Each case breaks a different bound. 500 is cut to 300, and the maximum of 20 then
            // has to rise to 300 as well. With size 12 the minimum of 20 comes down to 12. The
            // size -3 becomes 0, while the maximum of 5 already lies within 0 to 300 and stays.
            const struct
            {
                int32_t size, minimum, maximum;
                int32_t expectedSize, expectedMinimum, expectedMaximum;
            } cases[] = { { 500, 10, 20, 300, 10, 300 }, { 12, 20, 40, 12, 12, 40 }, { -3, 0, 5, 0, 0, 5 } };
            for (const auto& c : cases)
            {
                Ref<TextFontSettings> settings = New<TextFontSettings>();
                // Written straight into the record, as loading does, with no setter between the
                // bad value and the repair.
                settings->m_FontSize = c.size;
                settings->m_MinSize = c.minimum;
                settings->m_MaxSize = c.maximum;
                settings->OnAfterDeserialize();
                EXPECT_EQ(c.expectedSize, settings->m_FontSize) << c.size;
                EXPECT_EQ(c.expectedMinimum, settings->m_MinSize) << c.size;
                EXPECT_EQ(c.expectedMaximum, settings->m_MaxSize) << c.size;
            }
        }

        TEST_F(TextTest, ClearingTheTextDirtiesOnlyTheVerticesAndAgainNothing)
        {
            Ref<TE::Canvas> canvas = MakeCanvas("Canvas");
            Ref<UIText> text = MakeImage<UIText>("Text", canvas->get_gameObject());
            // Starts from a text that is not empty, since clearing an empty one returns early and
            // would queue nothing.
            text->set_text(GameTests::Text("a"));
            // Empties both queues, so the counts below come from the clearing alone.
            TakeRegistryPass();
            Ref<TE::RectTransform> rect = text->get_rectTransform();
            // Null is stored as the empty string, which is why the length can be read on the next
            // line.
            text->set_text(nullptr);
            EXPECT_EQ(0, text->get_text()->GetLength());
            EXPECT_EQ(1, GraphicQueueCount()) << "the vertices";
            EXPECT_EQ(0, CanvasRebuildRegistry::get_instance()->m_LayoutQueue->get_Count()) << "not the layout";
            TakeRegistryPass();
            // The text is already empty, so the setter returns before it dirties anything.
            text->set_text(nullptr);
            EXPECT_EQ(0, GraphicQueueCount());
        }

        TEST_F(TextTest, AnchorsGiveTheirPivotsAndAnythingElseTheLowerLeftCorner)
        {
            // Anchors 0 to 8 run row by row from the upper left, so y falls by 0.5 after every
            // third. 9 and -1 lie just outside the range and give (0, 0), the same pivot as the
            // valid anchor 6, so the result alone cannot tell them apart.
            const struct
            {
                int32_t anchor;
                float x, y;
            } cases[] = { { 0, 0, 1 }, { 1, 0.5f, 1 }, { 2, 1, 1 }, { 3, 0, 0.5f }, { 4, 0.5f, 0.5f }, { 5, 1, 0.5f }, { 6, 0, 0 }, { 7, 0.5f, 0 },
                { 8, 1, 0 }, { 9, 0, 0 }, { -1, 0, 0 } };
            for (const auto& c : cases)
            {
                const TE::Vector2 pivot = UIText::GetTextAnchorPivot(c.anchor);
                EXPECT_EQ(c.x, pivot.x) << c.anchor;
                EXPECT_EQ(c.y, pivot.y) << c.anchor;
            }
        }

        // The tracker keeps one set of texts per font. Two texts of one font must share an entry,
        // and the entry and the subscription to the font event must last until the second of them
        // leaves.
        TEST_F(TextTest, TextsOfOneFontShareATrackedSetThatGoesWithTheLastOfThem)
        {
            Ref<TE::Canvas> canvas = MakeCanvas("Canvas");
            Ref<TE::Font> font = MakeFont();
            Ref<UIText> a = MakeImage<UIText>("A", canvas->get_gameObject());
            Ref<UIText> b = MakeImage<UIText>("B", canvas->get_gameObject());
            a->set_font(font);
            b->set_font(font);
            Ref<FontRebuildTracker::Tracked> tracked = FontRebuildTracker::GetTracked();
            ASSERT_EQ(1, tracked->get_Count());
            // The set is fetched once and read again after the changes below, so its count follows
            // the texts as they leave.
            Ref<FontRebuildTracker::TextSet> texts;
            ASSERT_TRUE(tracked->TryGetValue(font, texts));
            EXPECT_EQ(2, texts->get_Count());
            EXPECT_FALSE(TE::Font::anyTextureChanged.Get().IsNull()) << "subscribed";
            // Disabling a text takes it out of the tracker. The other one still uses the font, so
            // the set remains with one member.
            a->set_enabled(false);
            EXPECT_EQ(1, texts->get_Count());
            // With the last text gone the font's entry is removed, and with no font left the
            // tracker gives up its subscription.
            b->set_enabled(false);
            EXPECT_EQ(0, tracked->get_Count());
            EXPECT_TRUE(TE::Font::anyTextureChanged.Get().IsNull()) << "the last font gone";
        }
    }
}
