// The script side of windows: GUI.Window's declaration, and the call back
// into a window's function between its own layout and its skin.
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "Platform/ScriptRuntime/Corlib/Delegates/Delegate.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Runtime/IMGUI/Bindings/GUIContentConversion.h"
#include "Runtime/IMGUI/Bindings/GUIPassTestSupport.h"
#include "Runtime/IMGUI/Drawing/GUIContentData.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Scripting/Bindings/BindingTestSupport.h"
#include "Scripts/Engine/IMGUI/GUI.h"
#include "Scripts/Engine/IMGUI/GUIUtility.h"
#include "Scripts/Engine/IMGUI/GUILayoutUtility.h"
#include "Scripts/Engine/IMGUI/Skin/GUISkin.h"
#include "Scripts/Engine/IMGUI/Styles/GUIStyle.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"

namespace GUIWindowScriptTests
{
    using namespace TarvoEngine;
    using WindowFunction = GUI::WindowFunction;
    using Style = TarvoEngine::GUIStyle;

    // What the native declaration was handed.
    struct Declared
    {
        // The script objects are kept as bare pointers, since the tests only compare their
        // identity. The title is copied as text, because it arrives inside a content object.
        int32_t id = 0;
        int32_t instanceId = 0;
        Rectf rect;
        ScriptObject* function = nullptr;
        std::string title;
        ScriptObject* style = nullptr;
        ScriptObject* skin = nullptr;
        bool forceRect = false;
    };
    // Static because the double is a free function. Each call overwrites the whole record, so it
    // describes the latest declaration.
    Declared s_Declared;

    // Records its arguments and answers with the rect moved by (1, 2). The shift lets a test tell
    // the returned rect from the one passed in: (10, 20) comes back as (11, 22).
    void DoWindowDouble(int32_t id, int32_t instanceId, Rectf* rect, ScriptObject* function, ScriptObject* title, ScriptObject* style, ScriptObject* skin,
        bool forceRect, Rectf* result)
    {
        // A local record takes the conversion, which leaves the shared content records alone.
        GUIContentData content;
        ConvertGUIContent(title, content);
        const std::string text = String::NewFromUTF16(content.text.GetText(), size_t(content.text.GetLength()))->ToUTF8().c_str();
        s_Declared = { id, instanceId, *rect, function, text, style, skin, forceRect };
        *result = Rectf(rect->x + 1, rect->y + 2, rect->width, rect->height);
    }

    struct WindowDoubles
    {
        ScopedInternalCallDouble<void(int32_t, int32_t, Rectf*, ScriptObject*, ScriptObject*, ScriptObject*, ScriptObject*, bool, Rectf*)> doWindow{
            "TarvoEngine.GUI::INTERNAL_CALL_Internal_DoWindow", &DoWindowDouble };
    };

    // The outer skin set here is the one in force around each window call. The tests use it to see
    // which skin a declaration takes and which one comes back afterwards.
    class GUIWindowScript : public InsideGUIPassTest<WindowDoubles>
    {
    protected:
        void SetUp() override
        {
            // The base puts the test inside a GUI pass, and setting a skin outside one raises, so
            // it has to run first.
            InsideGUIPassTest::SetUp();
            m_Outer = ScriptableObject::CreateInstance<GUISkin>();
            GUI::set_skin(m_Outer);
        }

        StaticRef<GUISkin> m_Outer;
    };

    // The caller passes only an id, a rect, a function and a title. The instance, style, skin and
    // fixed rect must be filled in by the script side.
    TEST_F(GUIWindowScript, WindowDeclaresThePassesInstanceWithTheSkinsWindowStyleAndAFixedRect)
    {
        GUIUtility::s_PassInstanceID = 321;
        const Ref<WindowFunction> function = WindowFunction::FromLambda([](int32_t) {});
        const Rect rect = GUI::Window(4, Rect(10, 20, 200, 150), function, String::NewFromUTF8("Title"));
        EXPECT_TRUE(Rect::op_Equality(Rect(11, 22, 200, 150), rect)) << "the rect the native side gives back";
        EXPECT_EQ(4, s_Declared.id);
        EXPECT_EQ(321, s_Declared.instanceId);
        EXPECT_EQ(Rectf(10, 20, 200, 150), s_Declared.rect);
        EXPECT_EQ(function.GetObject(), s_Declared.function);
        EXPECT_EQ("Title", s_Declared.title);
        // No style was passed, so it comes from the current skin, which is handed over too for use
        // when the window's function is called back.
        EXPECT_EQ(m_Outer->get_window().GetObject(), s_Declared.style);
        EXPECT_EQ(m_Outer.Get().GetObject(), s_Declared.skin);
        EXPECT_TRUE(s_Declared.forceRect);
        // The instance id is static and would otherwise carry over into later tests. A failed
        // EXPECT does not leave the function, so this line is still reached.
        GUIUtility::s_PassInstanceID = 0;
    }

    // The window function itself reports what it sees: its id, whether the inner skin is current,
    // and the width limits of the layout root at that moment.
    TEST_F(GUIWindowScript, TheWindowFunctionRunsInItsSkinFixedToItsSizeOnLayoutOnly)
    {
        const Ref<GUISkin> inner = ScriptableObject::CreateInstance<GUISkin>();
        std::vector<std::string> seen;
        // Makes a function that adds one line per call, such as "a 6 inner width 120-120". The
        // list is captured by reference, so it must outlive the delegates.
        const auto record = [&seen, inner](const char* who) {
            return WindowFunction::FromLambda([&seen, inner, who](int32_t id) {
                const Ref<AutoLayoutGroup> root = GUILayoutUtility::Working()->currentGroup;
                seen.push_back(std::string(who) + " " + std::to_string(id) + (GUI::get_skin().GetObject() == inner.GetObject() ? " inner" : " outer") +
                    " width " + std::to_string(int(root->minWidth)) + "-" + std::to_string(int(root->maxWidth)));
            });
        };
        // A combined delegate calls its parts in order, so the lines of a and b also show that
        // both run within the same skin and layout.
        const Ref<WindowFunction> both = Cast<WindowFunction>(Delegate::Combine(record("a"), record("b")));
        const Ref<Style> style = New<Style>();
        struct Case
        {
            EventType type;
            int32_t forceRect;
            std::vector<std::string> seen;
        };
        // A forced rect puts the window's width of 120 into both the minimum and the maximum
        // before the function runs. Without it both stay 0 and the content decides.
        const Case cases[] = {
            { EventType::Layout, 1, { "a 6 inner width 120-120", "b 6 inner width 120-120" } },
            { EventType::Layout, 0, { "a 6 inner width 0-0", "b 6 inner width 0-0" } },
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.forceRect);
            seen.clear();
            Event::get_current()->set_type(c.type);
            GUI::CallWindowDelegate(both, 6, 99, inner, c.forceRect, 120, 80, style);
            EXPECT_EQ(c.seen, seen);
            // The inner skin was current during the call, so this shows that it was put back
            // afterwards.
            EXPECT_EQ(m_Outer.Get().GetObject(), GUI::get_skin().GetObject()) << "the skin from before the call";
            if (c.forceRect != 0)
            {
                EXPECT_EQ(120, GUILayoutUtility::Working()->currentGroup->rect.get_width()) << "laid out at its size";
            }
        }
        // Another event replays the tree the layout recorded.
        seen.clear();
        Event::get_current()->set_type(EventType::Repaint);
        // The last layout was the unforced one, with limits 0-0. Asking for a forced 300 by 300 on
        // a repaint must not change them, since the size is applied on layout events only.
        GUI::CallWindowDelegate(both, 6, 99, inner, 1, 300, 300, style);
        EXPECT_EQ((std::vector<std::string>{ "a 6 inner width 0-0", "b 6 inner width 0-0" }), seen);

        const Ref<WindowFunction> thrower = WindowFunction::FromLambda([](int32_t) { RaiseInvalidCastException(); });
        // The first 27 characters are the type name alone, which leaves the message out of the
        // comparison.
        EXPECT_EQ("System.InvalidCastException", RaisedBy([&] { GUI::CallWindowDelegate(thrower, 6, 99, inner, 1, 120, 80, style); }).substr(0, 27));
        EXPECT_EQ(inner.GetObject(), GUI::get_skin().GetObject()) << "an exception leaves the window's skin in place";
    }
}
