// Script contents reaching the drawing and measuring calls: each call copies
// the content into the shared record, a null one is reported and measured
// as empty, and a null style pointer raises "GetRef".
#include <string>
#include "Platform/ScriptRuntime/ScriptConstruction.h"
#include "Platform/ScriptRuntime/ScriptRuntimeTestSupport.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/IMGUI/Bindings/GUIContentConversion.h"
#include "Runtime/IMGUI/Drawing/GUIContentData.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/IMGUIBindings.h"
#include "Runtime/Scripting/Bindings/BindingTestSupport.h"
#include "Runtime/Serialization/ValueTypes/GUIStyle.h"
#include "Tests/Support/LogSink.h"

namespace GUIContentBindingsTests
{
    // The script GUIContent's fields, in its order.
    class ScriptContent : public ScriptObject
    {
        // The base class holds the object header, so the three references below start right after
        // it, where ConvertGUIContent reads them as text, image and tooltip. Moving one or adding
        // a field in front would hand the conversion the wrong reference.
        TARVO_CLASS(ScriptContent, ScriptObject)
    public:
        Ref<String> m_Text;
        Ref<ScriptObject> m_Image;
        Ref<String> m_Tooltip;
    };

    // Holds one reference where the conversion's size check asks for room for three, so it is
    // turned away before a field is read.
    class TooSmallContent : public ScriptObject
    {
        TARVO_CLASS(TooSmallContent, ScriptObject)
    public:
        Ref<String> m_Text;
    };

    // Goes by way of a script string, which has the UTF-8 conversion. The std::string is built
    // before the temporaries it reads from are destroyed.
    std::string UTF8Of(const UTF16String& text) { return String::NewFromUTF16(text.GetText(), size_t(text.GetLength()))->ToUTF8().c_str(); }

    class GUIContentBindings : public ScriptRuntimeTest
    {
    protected:
        // The bindings are registered before a test body runs because the bodies resolve their
        // calls by name.
        void SetUp() override
        {
            ScriptRuntimeTest::SetUp();
            RegisterIMGUIBindings();
            CreateGUIStates();
        }
        void TearDown() override { DestroyGUIStates(); }
    };

    TEST_F(GUIContentBindings, EachCallCopiesTheContentAndANullOneIsReportedAndEmpty)
    {
        Ref<ScriptContent> content = New<ScriptContent>();
        content->m_Text = String::NewFromUTF8("Play");
        content->m_Tooltip = String::NewFromUTF8("Starts the level");
        GUIContentData record;
        // A non-zero start value: the content's m_Image stays null, so the 0 expected below shows
        // that the conversion wrote the id and did not just leave the field alone.
        record.image = 7;
        ConvertGUIContent(content.GetObject(), record);
        // The record keeps its copy when the script text changes.
        content->m_Text = String::NewFromUTF8("Quit");
        EXPECT_EQ("Play", UTF8Of(record.text));
        EXPECT_TRUE(record.text.OwnsText());
        EXPECT_EQ("Starts the level", UTF8Of(record.tooltip));
        EXPECT_EQ(0, record.image);

        // The record still holds "Play" and "Starts the level" here, so the zero lengths below
        // show that a null content clears the old texts.
        LogCapture log;
        ConvertGUIContent(nullptr, record);
        EXPECT_TRUE(log.ExpectMessage("GUIContent is null. Use GUIContent.none.", kLogTypeWarning));
        EXPECT_EQ(0, record.text.GetLength());
        EXPECT_EQ(0, record.tooltip.GetLength());

        Ref<TooSmallContent> small = New<TooSmallContent>();
        EXPECT_EQ("System.ArgumentException: The content is not a GUIContent: it has no text, image and tooltip fields",
            RaisedBy([&] { ConvertGUIContent(small.GetObject(), record); }));
    }

    TEST_F(GUIContentBindings, MeasuringCallsTakeTheStylePointerAndAnyContent)
    {
        static ICall<void(intptr_t, Ref<ScriptObject>, Vector2f*)> calcSize{ "TarvoEngine.GUIStyle::Internal_CalcSize" };
        GUIStyle style;
        // With both sizes fixed the answer is known without any font: an empty content must
        // measure exactly 40 by 20.
        style.fixedWidth = 40.0f;
        style.fixedHeight = 20.0f;
        // Starts at zero so that the size compared below can only have come from the call.
        Vector2f size(0.0f, 0.0f);
        {
            LogCapture log;
            calcSize(reinterpret_cast<intptr_t>(&style), nullptr, &size);
            EXPECT_TRUE(log.ExpectMessage("GUIContent is null. Use GUIContent.none.", kLogTypeWarning));
        }
        EXPECT_EQ(Vector2f(40.0f, 20.0f), size);
        Ref<ScriptContent> content = New<ScriptContent>();
        // The content is valid this time, which leaves the zero style pointer as the one reason to
        // raise.
        EXPECT_EQ("System.NullReferenceException: GetRef", RaisedBy([&] { calcSize(0, content, &size); }));
    }

    TEST(GUIControlBindings, EveryControlDrawingAndMeasuringCallResolvesByItsFullName)
    {
        RegisterIMGUIBindings();
        // The first ten names are those RegisterGUIControlBindings binds, in its order; the other
        // seven are measuring calls. A call added there needs its name added here to be covered.
        const char* const names[] = {
            "TarvoEngine.GUI::INTERNAL_CALL_DoLabel", "TarvoEngine.GUI::INTERNAL_CALL_DoButton", "TarvoEngine.GUI::INTERNAL_CALL_DoToggle",
            "TarvoEngine.GUIStyle::Internal_Draw", "TarvoEngine.GUIStyle::INTERNAL_CALL_Internal_Draw2",
            "TarvoEngine.GUIStyle::INTERNAL_CALL_Internal_DrawPrefixLabel", "TarvoEngine.GUIStyle::INTERNAL_CALL_SetMouseTooltip",
            "TarvoEngine.GUIStyle::Internal_GetCursorFlashOffset", "TarvoEngine.GUIStyle::INTERNAL_CALL_Internal_DrawCursor",
            "TarvoEngine.GUIStyle::Internal_DrawWithTextSelection", "TarvoEngine.GUIStyle::INTERNAL_CALL_Internal_GetCursorPixelPosition",
            "TarvoEngine.GUIStyle::INTERNAL_CALL_Internal_GetCursorStringIndex", "TarvoEngine.GUIStyle::Internal_GetNumCharactersThatFitWithinWidth",
            "TarvoEngine.GUIStyle::Internal_CalcSize", "TarvoEngine.GUIStyle::INTERNAL_CALL_Internal_CalcSizeWithConstraints",
            "TarvoEngine.GUIStyle::Internal_CalcHeight", "TarvoEngine.GUIStyle::Internal_CalcMinMaxWidth",
        };
        // Expectations rather than assertions, with the name streamed, so one run lists each
        // missing call.
        for (const char* name : names)
            EXPECT_TRUE(InternalCalls::IsRegistered(name)) << name;
    }
}
