// The script TextGenerator over its native generator: request caching, the
// preferred sizes, the list copies and the calls after Dispose.
#include <gtest/gtest.h>
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Scripting/Bindings/BindingTestSupport.h"
#include "Runtime/TextRendering/Layout/LayoutTestSupport.h"
#include "Runtime/TextRendering/Layout/NativeTextGenerator.h"
#include "Scripts/Engine/Text/Font.h"
#include "Scripts/Engine/Text/TextGenerator.h"

namespace TextGeneratorBindingsTests
{
    namespace TE = TarvoEngine;

    class TextGeneratorBindingsTest : public testing::Test
    {
    protected:
        TE::TextGenerationSettings Settings()
        {
            TE::TextGenerationSettings settings;
            settings.font = Ref<TE::Font>::FromObject(ToScriptObject(Scripting::GetScriptingWrapper(m_Font.get())));
            settings.color = TE::Color{ 1.0f, 1.0f, 1.0f, 1.0f };
            settings.lineSpacing = 1.0f;
            settings.scaleFactor = 1.0f;
            settings.extents = TE::Vector2{ 30.0f, 100.0f };
            return settings;
        }

        static TextRendering::NativeTextGenerator& Native(const Ref<TE::TextGenerator>& generator)
        {
            return *reinterpret_cast<TextRendering::NativeTextGenerator*>(generator->m_Ptr);
        }

        LayoutTestFont m_Font;
    };

    TEST_F(TextGeneratorBindingsTest, EqualRequestsGenerateOnceAndAnyChangedSettingAgain)
    {
        Ref<TE::TextGenerator> generator = New<TE::TextGenerator>();
        const Ref<String> text = String::NewFromUTF8("ab");
        TE::TextGenerationSettings settings = Settings();
        ASSERT_TRUE(generator->Populate(text, settings));
        EXPECT_EQ(generator->get_lineCount(), 1);
        // A remembered request leaves the native results alone.
        Native(generator).lines.clear();
        EXPECT_TRUE(generator->Populate(String::NewFromUTF8("ab"), settings));
        EXPECT_EQ(generator->get_lineCount(), 0);
        settings.lineSpacing = 1.00000001f;
        EXPECT_TRUE(generator->Populate(text, settings));
        EXPECT_EQ(generator->get_lineCount(), 0);
        settings.anchor = 4;
        EXPECT_TRUE(generator->Populate(text, settings));
        EXPECT_EQ(generator->get_lineCount(), 1);
        generator->Invalidate();
        Native(generator).lines.clear();
        EXPECT_TRUE(generator->Populate(text, settings));
        EXPECT_EQ(generator->get_lineCount(), 1);

        // No font: error 4, and the native results stay as they were.
        settings.font = Ref<TE::Font>();
        EXPECT_EQ(generator->PopulateWithError(text, settings), 4);
        EXPECT_EQ(generator->get_lineCount(), 1);
    }

    TEST_F(TextGeneratorBindingsTest, PreferredSizesMeasureUnwrappedWidthAndWrappedHeight)
    {
        Ref<TE::TextGenerator> generator = New<TE::TextGenerator>();
        const Ref<String> text = String::NewFromUTF8("aaaa aaaa\naa");
        EXPECT_FLOAT_EQ(generator->GetPreferredWidth(text, Settings()), 85.0f);
        // Width 45 wraps before the second word: three lines 24 apart below
        // an ascent of 16, and a descent of 4.
        TE::TextGenerationSettings narrow = Settings();
        narrow.extents = TE::Vector2{ 45.0f, 10.0f };
        EXPECT_FLOAT_EQ(generator->GetPreferredHeight(text, narrow), 68.0f);

        Ref<TE::TextGenerator> empty = New<TE::TextGenerator>();
        ASSERT_TRUE(empty->Populate(String::NewFromUTF8(""), Settings()));
        EXPECT_EQ(empty->get_characterCountVisible(), 0);
        EXPECT_EQ(empty->get_verts()->get_Count(), 4);
    }

    TEST_F(TextGeneratorBindingsTest, ListCopiesReuseALargeEnoughArrayAndRefuseNullAndDisposedUse)
    {
        Ref<TE::TextGenerator> generator = New<TE::TextGenerator>();
        ASSERT_TRUE(generator->Populate(String::NewFromUTF8("ab"), Settings()));
        Ref<List<TE::UICharInfo>> characters = New<List<TE::UICharInfo>>(10);
        for (int32_t i = 0; i < 10; ++i)
            characters->Add(TE::UICharInfo{ TE::Vector2{ 0.0f, 0.0f }, 77.0f });
        const int32_t capacity = characters->get_Capacity();
        generator->GetCharacters(characters);
        EXPECT_EQ(characters->get_Count(), 3);
        EXPECT_EQ(characters->get_Capacity(), capacity);
        EXPECT_FLOAT_EQ((*characters)[1].cursorPos.x, 10.0f);
        characters->set_Capacity(10);
        Ref<List<TE::UILineInfo>> lines = New<List<TE::UILineInfo>>();
        generator->GetLines(lines);
        EXPECT_EQ(lines->get_Count(), 1);
        EXPECT_EQ((*lines)[0].height, 24);
        EXPECT_EQ("System.ArgumentException: The results list cannot be null",
            RaisedBy([&] { generator->GetVertices(Ref<List<TE::UIVertex>>()); }));

        generator->Dispose();
        generator->Dispose();
        EXPECT_EQ("System.NullReferenceException: GetRef", RaisedBy([&] { generator->get_characterCount(); }));
        EXPECT_EQ("System.NullReferenceException: GetRef", RaisedBy([&] { generator->GetLines(lines); }));
        EXPECT_EQ("System.ArgumentException: The results list cannot be null", RaisedBy([&] { generator->GetLines(Ref<List<TE::UILineInfo>>()); }));
    }
}
