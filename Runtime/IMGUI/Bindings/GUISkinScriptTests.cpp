// The script GUISkin's name look-ups (letter case ignored, custom styles
// hiding built-in ones, renames seen after Apply), its failures and the
// settings' platform flash rate.
#include <gtest/gtest.h>
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/IMGUI/IMGUIModule.h"
#include "Runtime/Serialization/ValueTypes/GUIStyle.h"
#include "Scripts/Engine/IMGUI/Event.h"
#include "Scripts/Engine/IMGUI/Skin/GUISkin.h"
#include "Scripts/Engine/IMGUI/Styles/GUIStyle.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Tests/Support/LogSink.h"

namespace GUISkinScriptTests
{
    using namespace TarvoEngine;

    Ref<String> Text(const char* text) { return String::NewFromUTF8(text); }
    // A null string becomes visible text, so a failed comparison prints it instead of reading
    // through null. The characters are copied into the returned std::string before any temporary
    // that holds them ends.
    std::string UTF8(const Ref<String>& text) { return text.IsNull() ? "<null>" : ScriptStringToUTF8(text).c_str(); }

    // Uses the module's own internal calls with no doubles, so the values checked here come from
    // the real bindings.
    class GUISkinScript : public testing::Test
    {
    protected:
        void SetUp() override
        {
            IMGUIModuleInitialize();
            Ref<Event> event = New<Event>();
            // A failed style look-up names the current event's type in its warning, so the type
            // set here is the "Layout" expected there.
            event->set_type(EventType::Layout);
            Event::set_current(event);
        }
        void TearDown() override { IMGUIModuleCleanup(); }

        static Ref<TarvoEngine::GUIStyle> Named(const char* name)
        {
            Ref<TarvoEngine::GUIStyle> style = New<TarvoEngine::GUIStyle>();
            style->set_name(Text(name));
            return style;
        }

        // As a member it is open before SetUp makes the first script object and closes only after
        // TearDown has run.
        ScriptFrameScope m_Frame;
    };

    TEST_F(GUISkinScript, LookUpsIgnoreCaseCustomStylesHideBuiltInOnesAndRenamesWaitForApply)
    {
        // No style is assigned by hand: creating the skin must already have filled the slots and
        // the name table.
        Ref<GUISkin> skin = ScriptableObject::CreateInstance<GUISkin>();
        Ref<TarvoEngine::GUIStyle> label = skin->get_label();
        ASSERT_FALSE(label.IsNull()) << "enabling the skin fills its slots";
        EXPECT_EQ("label", UTF8(label->get_name()));
        EXPECT_EQ("window", UTF8(skin->get_window()->get_name()));
        EXPECT_EQ("scrollview", UTF8(skin->get_scrollView()->get_name()));

        Ref<TarvoEngine::GUIStyle> custom = Named("Button");
        Ref<Array<Ref<TarvoEngine::GUIStyle>>> customs = Array<Ref<TarvoEngine::GUIStyle>>::New(2);
        // Element 0 stays null, so the look-ups below also need the table to pass over empty
        // entries.
        customs->Set(1, custom);
        skin->set_customStyles(customs);
        // The table took the name "Button" when the array was set. Renaming the style afterwards
        // does not touch the table, so "button" still finds it and "renamed" finds nothing until
        // Apply.
        custom->set_name(Text("renamed"));

        const struct
        {
            const char* name;
            // The very object expected, compared by identity; null stands for a miss, since
            // FindStyle, unlike GetStyle, does not fall back to the error style.
            ScriptObject* found;
        } cases[] = {
            { "LABEL", label.GetObject() },
            { "button", custom.GetObject() },
            { "Button", custom.GetObject() },
            { "renamed", nullptr },
        };
        for (const auto& c : cases)
            EXPECT_EQ(c.found, skin->FindStyle(Text(c.name)).GetObject()) << c.name;
        EXPECT_NE(custom.GetObject(), skin->get_button().GetObject()) << "the slot still serves buttons";
        EXPECT_EQ("button", UTF8(skin->get_button()->get_name()));

        // Rebuilds the table from the current names. The custom style moves to "renamed", which
        // uncovers the built-in "button" it was hiding.
        skin->Apply();
        EXPECT_EQ(custom.GetObject(), skin->FindStyle(Text("RENAMED")).GetObject());
        EXPECT_EQ(skin->get_button().GetObject(), skin->FindStyle(Text("button")).GetObject());
    }

    TEST_F(GUISkinScript, FailedLookUpsLogAndGiveTheErrorStyle)
    {
        Ref<GUISkin> skin = ScriptableObject::CreateInstance<GUISkin>();
        skin->set_name(Text("Probe"));
        {
            LogCapture log;
            Ref<TarvoEngine::GUIStyle> error = skin->GetStyle(Text("nothing"));
            // The fallback is the one shared error style, not a new style for each failure.
            EXPECT_EQ(GUISkin::get_error().GetObject(), error.GetObject());
            log.ExpectMessage("Unable to find the GUI style 'nothing' in the skin 'Probe' during the event Layout", kLogTypeWarning);
            EXPECT_TRUE(error->get_stretchHeight());
            // The leading :: picks the native record; the unqualified name could also mean the
            // script class brought in by the using directive. m_Ptr of the script style points at
            // that record.
            const ::GUIStyle& record = *reinterpret_cast<const ::GUIStyle*>(error->m_Ptr);
            EXPECT_EQ(ColorRGBAf(1, 0, 0, 1), record.states[kGUIStyleNormal].textColor);
        }
        {
            LogCapture log;
            // A null array, not an empty one. Setting it already rebuilds the table and logs, and
            // the explicit Apply logs again, hence the same message is expected twice. Built-in
            // styles must still be found afterwards.
            skin->set_customStyles(Ref<Array<Ref<TarvoEngine::GUIStyle>>>());
            skin->Apply();
            log.ExpectMessage("The GUI skin has no custom-style array; only its built-in styles can be found.", kLogTypeLog);
            log.ExpectMessage("The GUI skin has no custom-style array; only its built-in styles can be found.", kLogTypeLog);
            EXPECT_FALSE(skin->FindStyle(Text("toggle")).IsNull());
        }
        // Only the native side goes: the script reference can still be called, and the look-up
        // must answer with null and an error in the log.
        TarvoEngine::Object::DestroyImmediate(skin);
        LogCapture log;
        EXPECT_TRUE(skin->FindStyle(Text("toggle")).IsNull());
        log.ExpectMessage("A style was looked up in a GUI skin that has been destroyed.", kLogTypeError);
    }

    TEST_F(GUISkinScript, TheFlashSpeedIsThePlatformsUntilOneOfZeroOrMoreIsStored)
    {
        Ref<GUISettings> settings = New<GUISettings>();
        EXPECT_EQ(2.0f, settings->get_cursorFlashSpeed());
        // A negative speed counts as not set, so the platform's value shows through.
        settings->set_cursorFlashSpeed(-0.5f);
        EXPECT_EQ(2.0f, settings->get_cursorFlashSpeed());
        // Zero is a real setting, the lower edge of the stored range, and must not be taken for
        // "not set".
        settings->set_cursorFlashSpeed(0);
        EXPECT_EQ(0.0f, settings->get_cursorFlashSpeed());
        EXPECT_TRUE(settings->get_doubleClickSelectsWord());
        EXPECT_EQ(0.5f, settings->get_selectionColor().r);
    }
}
