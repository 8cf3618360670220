// The script half of a GUI pass: its begin and end, the exit-signal test of
// the exception ends, state objects per control, and the display mask an
// OnGUI method carries.
#include <gtest/gtest.h>
#include "Platform/ScriptRuntime/Metadata/ScriptImage.h"
#include "Platform/ScriptRuntime/Metadata/ScriptReflection.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/IMGUI/GUIPass.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/IMGUIModule.h"
#include "Runtime/PlayerRuntime/LoopSteps/PlayerLoopTestSupport.h"
#include "Runtime/Scripting/Bindings/BindingTestSupport.h"
#include "Scripts/Engine/IMGUI/Event.h"
#include "Scripts/Engine/IMGUI/GUI.h"
#include "Scripts/Engine/IMGUI/GUIContent.h"
#include "Scripts/Engine/IMGUI/GUILayoutUtility.h"
#include "Scripts/Engine/IMGUI/GUITargetAttribute.h"
#include "Scripts/Engine/IMGUI/GUIUtility.h"
#include "Scripts/Engine/IMGUI/Skin/GUISkin.h"
#include "Scripts/Engine/IMGUI/Styles/GUIStyle.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Tests/Support/EngineScriptRegistry.h"

namespace GUIUtilityTests
{
    using namespace TarvoEngine;
    const char kImage[] = "GUIUtilityTests.dll";

    // OnGUI on display 1 only; the other class's OnGUI has no mask.
    class SecondDisplayGUI : public ScriptObject
    {
        // Its mask is registered in EnsureRegistered below. OnGUI has an empty body because the
        // tests look only at what is attached to the method and do not run it.
        TARVO_CLASS_NAMED(SecondDisplayGUI, ScriptObject, "SecondDisplayGUI", "Tests", kImage)
    public:
        void OnGUI() {}
    };

    class UnmarkedGUI : public ScriptObject
    {
        TARVO_CLASS_NAMED(UnmarkedGUI, ScriptObject, "UnmarkedGUI", "Tests", kImage)
    public:
        void OnGUI() {}
    };

    // Runs from each test's SetUp, but the static's initialiser does its work only on the first
    // call, so the image and its two classes are registered once per process.
    void EnsureRegistered()
    {
        static const bool s_Registered = [] {
            ScriptImages::GetOrCreate(kImage);
            ScriptRegistration r(kImage);
            // The mask holds one bit per display: 2 is 1 << 1, display 1 alone. The class below is
            // registered the same way but for the attribute, so any difference in the tests'
            // results comes from the mask.
            r.Class<SecondDisplayGUI>("Tests", "SecondDisplayGUI").Method<&SecondDisplayGUI::OnGUI>("OnGUI", kMethodPrivate, GUITarget(2));
            r.Class<UnmarkedGUI>("Tests", "UnmarkedGUI").Method<&UnmarkedGUI::OnGUI>("OnGUI", kMethodPrivate);
            return true;
        }();
        (void)s_Registered;
    }

    // Counts calls of the native exit. It is at namespace scope because the double is given a
    // plain function, which has no fixture to reach.
    int s_Exits = 0;
    void CountExit() { ++s_Exits; }

    // Stands in for a running OnGUI without a player loop: the GUI module is up, there is a
    // current event and the depth is 1. The native exit is replaced by the counter for as long as
    // the fixture lives.
    class GUIUtilityScript : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // The engine's script classes come first, since the test classes and the Event made
            // below build on them.
            EnsureEngineScriptRegistry();
            EnsureRegistered();
            IMGUIModuleInitialize();
            Event::set_current(New<Event>());
            // GUI calls check this depth and raise at 0, as the last test shows. It can be set
            // only once the module has been initialised.
            GetCurrentGUIState().onGUIDepth = 1;
            // The counter is static and outlives the fixture, so a count from an earlier test has
            // to be dropped here.
            s_Exits = 0;
        }
        void TearDown() override { IMGUIModuleCleanup(); }

        ScriptFrameScope m_Frame;
        TestScreenManager m_Screen;
        ScopedInternalCallDouble<void()> m_Exit{ "TarvoEngine.GUIUtility::Internal_ExitGUI", &CountExit };
    };

    // One layout pass records a single 30 by 20 element, then EndGUI runs against that same tree
    // with different event and layout types. The root's width tells whether a layout took place.
    TEST_F(GUIUtilityScript, EndGUILaysOutOnlyALayoutEventOfANonZeroTypeAndAlwaysRestoresTheCacheAndExits)
    {
        GUIUtility::s_PassInstanceID = 11;
        // The event has to be a layout before the pass begins and GetRect is called, so that the
        // element is recorded in the tree.
        Event::get_current()->set_type(EventType::Layout);
        GUILayoutUtility::BeginLayoutPass(11);
        GUILayoutUtility::GetRect(30, 20, TarvoEngine::GUIStyle::get_none(), Ref<GUILayoutUtility::Options>());
        // Held here so that its rect can be read after each EndGUI, and so that the group selected
        // afterwards can be compared with it.
        const Ref<AutoLayoutGroup> root = GUILayoutUtility::Working()->currentGroup;
        struct Case
        {
            EventType event;
            int32_t layoutType;
            // Bounded: the root's measured width, not the screen's.
            float width;
        } const cases[] = { { EventType::Repaint, 1, 0 }, { EventType::Layout, 0, 0 }, { EventType::Layout, 1, 30 } };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << "layout type " << c.layoutType);
            // The shared temporary content is filled again for each case, so the null text checked
            // below is the work of that case's EndGUI.
            const Ref<GUIContent> temporary = GUIContent::Temp(String::NewFromUTF8("kept until the end"));
            Event::get_current()->set_type(c.event);
            s_Exits = 0;
            GUIUtility::EndGUI(c.layoutType);
            EXPECT_EQ(root.GetObject(), GUILayoutUtility::Working()->currentGroup.GetObject());
            EXPECT_EQ(c.width, root->rect.get_width());
            EXPECT_TRUE(temporary->get_text().IsNull());
            EXPECT_EQ(1, s_Exits);
        }
        // A window's cache selected during the pass is left for the pass's.
        GUILayoutUtility::SelectLayoutCache(2, true);
        // Layout type 0 skips the layout, so the root coming back here is due to the cache being
        // restored and nothing else.
        GUIUtility::EndGUI(0);
        EXPECT_EQ(root.GetObject(), GUILayoutUtility::Working()->currentGroup.GetObject());
        // A step that raises still exits, then the exception goes on.
        GUILayoutUtility::Working()->currentGroup = Ref<AutoLayoutGroup>();
        s_Exits = 0;
        // Which exception is raised does not matter here, only that one gets out of EndGUI.
        EXPECT_NE("<none>", RaisedBy([&] { GUIUtility::EndGUI(1); }));
        EXPECT_EQ(1, s_Exits);
    }

    // Both exception ends must agree on what counts as the exit signal, however deeply reflection
    // has wrapped it, but only one of them also ends the native pass.
    TEST_F(GUIUtilityScript, OnlyTheExitSignalThroughReflectionsWrappersEndsAPassQuietly)
    {
        // Builds the wrapper that a reflected call puts around an exception. A null inner
        // exception is allowed and gives the case with nothing to unwrap.
        const auto wrap = [](const Ref<::Exception>& inner) { return Ref<::Exception>(New<TargetInvocationException>(String::NewFromUTF8("wrap"), inner)); };
        struct Case
        {
            const char* what;
            Ref<::Exception> exception;
            bool exit;
        } const cases[] = {
            { "the signal", New<ExitGUISignal>(), true },
            { "the signal wrapped twice", wrap(wrap(New<ExitGUISignal>())), true },
            { "an argument exception", New<ArgumentException>(), false },
            { "a wrapper without inner exception", wrap(Ref<::Exception>()), false },
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.what);
            s_Exits = 0;
            EXPECT_EQ(c.exit, GUIUtility::EndContainerGUIFromException(c.exception));
            // The container's end only answers whether this was the signal. The native exit must
            // not have run yet.
            EXPECT_EQ(0, s_Exits);
            EXPECT_EQ(c.exit, GUIUtility::EndGUIFromException(c.exception));
            // The pass's end exits exactly once whatever the exception is, so an ordinary error
            // closes the native pass too, though the answer is false.
            EXPECT_EQ(1, s_Exits);
        }
        EXPECT_FALSE(GUIUtility::ProcessEvent(0, 0));
    }

    // There is one slot per control id, not one per id and type: asking for control 5 with another
    // type replaces what it held.
    TEST_F(GUIUtilityScript, AStateObjectIsKeptPerControlWhileTheSameTypeIsAskedFor)
    {
        const Ref<Type> content = Type::Of(GUIContent::StaticClass());
        const Ref<Type> group = Type::Of(AutoLayoutGroup::StaticClass());
        const Ref<ScriptObject> first = GUIUtility::GetStateObject(content, 5);
        EXPECT_EQ(first.GetObject(), GUIUtility::GetStateObject(content, 5).GetObject());
        const Ref<ScriptObject> other = GUIUtility::GetStateObject(group, 5);
        EXPECT_TRUE(Is<AutoLayoutGroup>(other));
        const Ref<ScriptObject> again = GUIUtility::GetStateObject(content, 5);
        EXPECT_TRUE(Is<GUIContent>(again));
        // The group took the slot over, so going back to the first type makes a new content and
        // does not bring the old one back.
        EXPECT_NE(first.GetObject(), again.GetObject());
    }

    // -1 is the answer for no mask, whether the method lacks the attribute or the class has no
    // such method at all.
    TEST_F(GUIUtilityScript, TheDisplayMaskComesFromTheOnGUIMethodsAttribute)
    {
        const Ref<String> onGUI = String::NewFromUTF8("OnGUI");
        EXPECT_EQ(2, GUITargetAttribute::GetGUITargetAttrValue(Type::Of(SecondDisplayGUI::StaticClass()), onGUI));
        EXPECT_EQ(-1, GUITargetAttribute::GetGUITargetAttrValue(Type::Of(UnmarkedGUI::StaticClass()), onGUI));
        EXPECT_EQ(-1, GUITargetAttribute::GetGUITargetAttrValue(Type::Of(SecondDisplayGUI::StaticClass()), String::NewFromUTF8("Update")));
        // The dispatcher's query: display 1 alone, else display 0.
        EXPECT_EQ(2, GetGUITargetDisplays(SecondDisplayGUI::StaticClass()));
        // The missing mask is turned into 1, that is 1 << 0, rather than passed on as -1, which
        // would have every bit set.
        EXPECT_EQ(1, GetGUITargetDisplays(UnmarkedGUI::StaticClass()));
    }

    TEST_F(GUIUtilityScript, BeginGUISetsTheDefaultSkinClearsChangedAndStartsLayoutOnlyWhenAsked)
    {
        const Ref<GUISkin> skin = ScriptableObject::CreateInstance<GUISkin>();
        // Static so that the double's lambda can read it without a capture, and so stay
        // convertible to a plain function.
        static GUISkin* s_Default;
        s_Default = skin.operator->();
        ScopedInternalCallDouble<ScriptObject*(int32_t)> defaultSkin{ "TarvoEngine.GUIUtility::Internal_GetDefaultSkin",
            [](int32_t) -> ScriptObject* { return s_Default; } };
        Event::get_current()->set_type(EventType::Layout);
        for (int32_t useLayout : { 0, 1 })
        {
            SCOPED_TRACE(useLayout);
            // Selects the cache of the instance that BeginGUI is given below, so the group read
            // next is the one a new layout would replace.
            GUILayoutUtility::SelectLayoutCache(21, false);
            const Ref<AutoLayoutGroup> before = GUILayoutUtility::Working()->currentGroup;
            // Set beforehand, as otherwise the false expected after BeginGUI would prove nothing.
            GUI::set_changed(true);
            GUIUtility::BeginGUI(0, 21, useLayout);
            EXPECT_FALSE(GUI::get_changed());
            EXPECT_EQ(skin.GetObject(), GUI::get_skin().GetObject());
            // Both sides are booleans: without layout the group must be the same object as before,
            // with layout it must be another one.
            EXPECT_EQ(useLayout == 0, before.GetObject() == GUILayoutUtility::Working()->currentGroup.GetObject());
        }
        // Outside a pass the skin is refused and stays.
        GetCurrentGUIState().onGUIDepth = 0;
        EXPECT_EQ("System.ArgumentException: GUI functions can only be called from inside OnGUI.", RaisedBy([&] { GUI::set_skin(Ref<GUISkin>()); }));
        EXPECT_EQ("System.ArgumentException: GUI functions can only be called from inside OnGUI.", RaisedBy([&] { GUI::get_skin(); }));
        GetCurrentGUIState().onGUIDepth = 1;
        // Back at depth 1 the old skin is still there, so the refused call raised before it stored
        // the null.
        EXPECT_EQ(skin.GetObject(), GUI::get_skin().GetObject());
    }
}
