// The script Font over native fonts: its members, a destroyed receiver, and
// the texture-rebuilt callbacks the engine calls after an atlas rebuild.
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Platform/ScriptRuntime/ScriptRuntime.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/GameObject/GameObjectTestClasses.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/TextRendering/FontTestSupport.h"
#include "Scripts/Engine/Rendering/Renderer.h"
#include "Scripts/Engine/Text/Font.h"

namespace FontBindingsTests
{
    namespace TE = TarvoEngine;

    // The wrapper can outlive the native font, which the destroyed-receiver checks below rely on.
    Ref<TE::Font> ScriptFont(Object* object)
    {
        return Ref<TE::Font>::FromObject(ToScriptObject(Scripting::GetScriptingWrapper(object)));
    }

    std::string RaisedBy(const std::function<void()>& body)
    {
        std::string raised = "<none>";
        try
        {
            body();
        }
        catch (Exception* exception)
        {
            Ref<String> message = exception->GetMessage();
            // A null message reads as empty text. The characters are copied within this one
            // expression, so the result of ToUTF8 need not live longer.
            raised = std::string(exception->GetClass()->nameSpace) + "." + exception->GetClass()->name + ": " + (message.IsNull() ? "" : message->ToUTF8().c_str());
        }
        // Clears the runtime's in-flight exception so that the next call does not start with the
        // one caught here.
        ScriptRuntime::SetExceptionInFlight(nullptr);
        return raised;
    }

    // The handlers are plain functions without captures, so they report through this shared list;
    // a test clears it before each part it checks.
    std::vector<std::string>& Heard()
    {
        static std::vector<std::string> s_Heard;
        return s_Heard;
    }
    void HearAny(Ref<TE::Font> font) { Heard().push_back(font.IsNull() ? "any null" : "any"); }
    void HearOwn() { Heard().push_back("own"); }

    class FontBindingsTest : public testing::Test
    {
    protected:
        // The event is static and would carry its handlers into the next test; the destructor
        // clears it even when an ASSERT ends a test early.
        ~FontBindingsTest() override { TE::Font::anyTextureChanged = nullptr; }
    };

    TEST_F(FontBindingsTest, MembersAnswerForTheNativeFontAndADestroyedOneRaises)
    {
        ScopedTextRenderingFonts fonts;
        TextRendering::Font* font = ProduceForTest<TextRendering::Font>();
        font->Reset();
        font->m_FontSize = 12;
        // Makes the font dynamic, which get_dynamic is expected to report.
        font->GetImpl().m_ConvertCase = TextRendering::kDynamicFontCase;
        Ref<TE::Font> script = ScriptFont(font);
        ASSERT_FALSE(script.IsNull());
        EXPECT_TRUE(script->get_dynamic());
        EXPECT_EQ(12, script->get_fontSize());
        EXPECT_TRUE(script->HasCharacter(u' '));
        // 31 is the control character just below the space, 32, so the two checks sit on either
        // side of that limit.
        EXPECT_FALSE(script->HasCharacter(char16_t(31)));
        EXPECT_TRUE(script->get_material().IsNull());
        Material* material = ProduceForTest<Material>();
        font->m_DefaultMaterial = PPtr<Material>(material);
        EXPECT_FALSE(script->get_material().IsNull());
        DestroySingleObject(material);
        DestroySingleObject(font);
        // The script object is still held here, but its native font is gone; each of the four
        // members has to notice that by itself.
        const std::function<void()> calls[] = { [&] { script->get_dynamic(); }, [&] { script->get_fontSize(); }, [&] { script->HasCharacter(u'a'); },
            [&] { script->get_material(); } };
        for (const std::function<void()>& call : calls)
            EXPECT_EQ("System.NullReferenceException: ", RaisedBy(call));
    }

    TEST_F(FontBindingsTest, ARebuildCallsTheStaticHandlersThenTheFontsOwn)
    {
        using AnyHandler = TE::Font::TextureRebuiltEvent;
        Heard().clear();
        ScopedFont font;
        Ref<TE::Font> script = ScriptFont(font.font);
        ASSERT_FALSE(script.IsNull());
        // Kept in a variable because the same delegate has to be passed to the remove call later.
        const Ref<AnyHandler> any = AnyHandler::FromFunction(&HearAny);
        TE::Font::add_anyTextureChanged(any);
        script->textureChanged = TE::Font::TextureChangedHandler::FromFunction(&HearOwn);
        font.Impl().InvokeTextureRebuilt();
        EXPECT_EQ((std::vector<std::string>{ "any", "own" }), Heard());
        // A null font: the static handlers hear null, then it raises.
        Heard().clear();
        // The first 31 characters are exactly "System.NullReferenceException: ", so the type is
        // compared and any message text is ignored.
        EXPECT_EQ("System.NullReferenceException: ", RaisedBy([] { TE::Font::InvokeTextureRebuilt_Internal(Ref<TE::Font>()); }).substr(0, 31));
        EXPECT_EQ((std::vector<std::string>{ "any null" }), Heard());
        TE::Font::remove_anyTextureChanged(any);
        Heard().clear();
        font.Impl().InvokeTextureRebuilt();
        // With the static handler removed, the font's own handler must still be called.
        EXPECT_EQ((std::vector<std::string>{ "own" }), Heard());
    }
}
