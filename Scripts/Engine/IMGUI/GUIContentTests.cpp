// The shared temporary contents: reused, cleared between passes, and the
// array form that makes new contents.
#include <gtest/gtest.h>
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Scripts/Engine/IMGUI/GUIContent.h"
#include "Scripts/Engine/Rendering/Texture.h"

namespace GUIContentTests
{
    using TarvoEngine::GUIContent;

    std::string ContentText(const Ref<String>& text) { return text.IsNull() ? "<null>" : ScriptStringToUTF8(text).c_str(); }

    TEST(GUIContent, TemporariesAreSharedAndClearedAndTheArrayFormMakesNewContents)
    {
        ScriptFrameScope frame;
        Ref<GUIContent> first = GUIContent::Temp(String::NewFromUTF8("one"));
        first->set_tooltip(String::NewFromUTF8("tip"));
        Ref<GUIContent> second = GUIContent::Temp(String::NewFromUTF8("two"));
        EXPECT_EQ(first.GetObject(), second.GetObject());
        EXPECT_EQ("two", ContentText(first->get_text()));
        EXPECT_EQ("", ContentText(first->get_tooltip()));

        Ref<GUIContent> image = GUIContent::Temp(Ref<TarvoEngine::Texture>());
        EXPECT_NE(first.GetObject(), image.GetObject());
        GUIContent::ClearStaticCache();
        EXPECT_EQ("<null>", ContentText(first->get_text()));
        EXPECT_EQ("", ContentText(first->get_tooltip()));
        EXPECT_TRUE(image->get_image().IsNull());
        EXPECT_NE(GUIContent::get_none().GetObject(), first.GetObject());
        EXPECT_EQ("", ContentText(GUIContent::get_none()->get_text()));

        Ref<Array<Ref<String>>> texts = Array<Ref<String>>::New(3);
        for (int i = 0; i < 3; ++i)
            texts->Set(i, String::NewFromUTF8(std::to_string(i).c_str()));
        Ref<Array<Ref<GUIContent>>> contents = GUIContent::Temp(texts);
        ASSERT_EQ(3, contents->GetLength());
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(std::to_string(i), ContentText((*contents)[i]->get_text()));
            EXPECT_EQ("", ContentText((*contents)[i]->get_tooltip()));
            EXPECT_TRUE((*contents)[i]->get_image().IsNull());
            EXPECT_NE(first.GetObject(), (*contents)[i].GetObject());
        }
        EXPECT_NE((*contents)[0].GetObject(), (*contents)[1].GetObject());
    }
}
