// The immediate-mode GUI end to end: pointer records made by the
// touch-driven mouse, the IMGUI step and the display hook the module
// installs in the player loop, and OnGUI behaviours of a test image that
// record what they see. The script side's pass bracket (GUIUtility's
// BeginGUI, EndGUI and EndGUIFromException) and display query are test
// doubles put into the GUI's method table.
#include <gtest/gtest.h>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>
#include "Platform/ScriptRuntime/Metadata/ScriptImage.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"
#include "Runtime/Rendering/Managers/RenderManager.h"
#include "Runtime/IMGUI/GUIDispatcher.h"
#include "Runtime/IMGUI/IMGUIModule.h"
#include "Runtime/Mono/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Mono/ScriptClassCaches.h"
#include "Runtime/Mono/ScriptClassLookup.h"
#include "Runtime/Mono/ScriptingThinOperations.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Objects/GameObject/ComponentAdding.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObjectTestSupport.h"
#include "Runtime/Player/GUIEvents/GUIEventManager.h"
#include "Runtime/Player/Input/InputTestSupport.h"
#include "Runtime/PlayerRuntime/LoopSteps/PlayerLoopTestSupport.h"
#include "Runtime/Player/Time/TimeTestSupport.h"
#include "Runtime/Scripting/Bindings/BindingTestSupport.h"
#include "Runtime/Scripting/ModuleScriptClassCaches.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/IMGUI/Event.h"
#include "Scripts/Engine/IMGUI/GUI.h"
#include "Scripts/Engine/IMGUI/GUIContent.h"
#include "Scripts/Engine/IMGUI/GUIUtility.h"
#include "Scripts/Engine/IMGUI/Skin/GUISkin.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Tests/Support/EngineScriptRegistry.h"
#include "Tests/Support/LogSink.h"

namespace IMGUIDispatchTests
{
    constexpr const char* kImage = "IMGUITests.dll";
    using TarvoEngine::Event;
    using TarvoEngine::EventType;

    // What one OnGUI call saw.
    struct Seen
    {
        std::string who;
        int32_t type;
        Vector2f mouse;
        int32_t display;

        bool operator==(const Seen&) const = default;
    };

    void PrintTo(const Seen& seen, std::ostream* out)
    {
        *out << seen.who << " type " << seen.type << " at (" << seen.mouse.x << ", " << seen.mouse.y << ") display " << seen.display;
    }

    std::vector<Seen>& SeenLog()
    {
        static std::vector<Seen> s_Seen;
        return s_Seen;
    }

    // Runs inside OnGUI for the behaviour of that name.
    std::function<void(const std::string& who)>& OnGUIHook()
    {
        static std::function<void(const std::string&)> s_Hook;
        return s_Hook;
    }

    // Records the current event and uses it when its type is useType.
    class GUIRecorder : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(GUIRecorder, TarvoEngine::MonoBehaviour, "GUIRecorder", "Tests", kImage)
    public:
        void OnGUI()
        {
            const std::string who = Scripting::GetWrapperNativePtr(ToScriptingObject(this))->GetName();
            Ref<Event> event = Event::get_current();
            const TarvoEngine::Vector2 mouse = event->get_mousePosition();
            const InputEventRecord* record = reinterpret_cast<const InputEventRecord*>(event->m_Ptr);
            SeenLog().push_back({ who, int32_t(event->get_rawType()), Vector2f(mouse.x, mouse.y), record->displayIndex });
            if (int32_t(event->get_rawType()) == useType)
                event->Use();
            if (OnGUIHook())
                OnGUIHook()(who);
        }

        int32_t useType = -1;
    };

    // The display query's double answers 2 (display 1 only) for this class.
    class DisplayOneRecorder : public GUIRecorder
    {
        TARVO_CLASS_NAMED(DisplayOneRecorder, GUIRecorder, "DisplayOneRecorder", "Tests", kImage)
    };

    // The pass bracket and the display query of the script side.
    class GUIBracket : public ScriptObject
    {
        TARVO_CLASS_NAMED(GUIBracket, ScriptObject, "GUIBracket", "Tests", kImage)
    public:
        static void BeginGUI(int32_t, int32_t, int32_t) { ++Begun(); }
        static void EndGUI(int32_t) { ++Ended(); }
        static bool EndGUIFromException(const Ref<ScriptObject>&) { return HandlesExceptions(); }
        static int32_t GetGUITargetAttrValue(const Ref<ScriptObject>& type, const Ref<String>&)
        {
            return Scripting::ClassFromSystemType(ToScriptingObject(type.GetObject())) == DisplayOneRecorder::StaticClass() ? 2 : -1;
        }
        static void SetMouseMoved() { ++MouseMovedCalls(); }

        static int& Begun() { static int s_Count = 0; return s_Count; }
        static int& Ended() { static int s_Count = 0; return s_Count; }
        static int& MouseMovedCalls() { static int s_Count = 0; return s_Count; }
        static bool& HandlesExceptions() { static bool s_Handles = false; return s_Handles; }
    };

    void EnsureRegistered()
    {
        static const bool s_Registered = [] {
            ScriptImages::GetOrCreate(kImage);
            ScriptRegistration r(kImage);
            r.Class<GUIRecorder>("Tests", "GUIRecorder").MessageMethods().TARVO_FIELD(GUIRecorder, useType, kFieldPublic);
            r.Class<DisplayOneRecorder>("Tests", "DisplayOneRecorder");
            r.Class<GUIBracket>("Tests", "GUIBracket")
                .TARVO_METHOD(GUIBracket, BeginGUI)
                .TARVO_METHOD(GUIBracket, EndGUI)
                .TARVO_METHOD(GUIBracket, EndGUIFromException)
                .TARVO_METHOD(GUIBracket, GetGUITargetAttrValue)
                .TARVO_METHOD(GUIBracket, SetMouseMoved);
            return true;
        }();
        (void)s_Registered;
    }

    const ScriptMethodInfo* BracketMethod(const char* name) { return Scripting::FindMethodBelow(name, GUIBracket::StaticClass(), nullptr); }

    class IMGUIDispatch : public testing::Test
    {
    protected:
        void SetUp() override
        {
            EnsureEngineScriptRegistry();
            EnsureRegistered();
            IMGUIModuleInitialize();
            IMGUIScriptClasses& table = const_cast<IMGUIScriptClasses&>(GetIMGUIScriptClasses());
            m_SavedTable = table;
            table.beginGUI = BracketMethod("BeginGUI");
            table.endGUI = BracketMethod("EndGUI");
            table.endGUIFromException = BracketMethod("EndGUIFromException");
            table.getGUITargetAttrValue = BracketMethod("GetGUITargetAttrValue");
            ASSERT_NE(nullptr, table.beginGUI);
            EngineScriptClasses& engine = const_cast<EngineScriptClasses&>(GetEngineScriptClasses());
            m_SavedMouseMoved = engine.methods[kEngineScript_SendMouseEvents_SetMouseMoved];
            engine.methods[kEngineScript_SendMouseEvents_SetMouseMoved] = BracketMethod("SetMouseMoved");
            m_Source.screenHeight = 240;
            // The touch-driven mouse remembers its buttons across tests.
            Touch(false);
            GetGUIEventManager()->Clear();
            SeenLog().clear();
            OnGUIHook() = nullptr;
            GUIBracket::Begun() = GUIBracket::Ended() = GUIBracket::MouseMovedCalls() = 0;
            GUIBracket::HandlesExceptions() = false;
        }

        void TearDown() override
        {
            OnGUIHook() = nullptr;
            m_Objects.reset();
            const_cast<IMGUIScriptClasses&>(GetIMGUIScriptClasses()) = m_SavedTable;
            const_cast<EngineScriptClasses&>(GetEngineScriptClasses()).methods[kEngineScript_SendMouseEvents_SetMouseMoved] = m_SavedMouseMoved;
            GetGUIEventManager()->Clear();
            IMGUIModuleCleanup();
        }

        ::MonoBehaviour* Make(const char* name, bool useLayout, int32_t useType = -1, const ScriptClass* klass = GUIRecorder::StaticClass(), bool enabled = true)
        {
            GameObject* gameObject = m_Objects->MakeGameObject(name);
            TestGameObjects::BuildHierarchy(*gameObject);
            core::string error;
            ::MonoBehaviour* behaviour = m_Objects->Keep(static_cast<::MonoBehaviour*>(AddComponent(*gameObject, &TypeRecords::MonoBehaviour, klass, &error)));
            EXPECT_NE(nullptr, behaviour) << error.c_str();
            behaviour->SetUseGUILayout(useLayout);
            Ref<GUIRecorder> script = Ref<GUIRecorder>::FromObject(reinterpret_cast<ScriptObject*>(behaviour->GetInstance()));
            script->useType = useType;
            behaviour->SetEnabled(enabled);
            gameObject->Activate();
            return behaviour;
        }

        // One frame of the touch-driven mouse for display 0 with a touch at
        // the screen point (y up), or none.
        void Touch(bool down, float x = 0.0f, float y = 0.0f)
        {
            m_Source.touches.clear();
            if (down)
                m_Source.touches.push_back(::Touch(x, y));
            m_Input->SimulateMouseWithTouches(0);
        }

        void RunIMGUIStep() { GetPlayerLoopCallbacks().steps[kPlayerLoopIMGUIUpdateSlot](); }
        void Repaint(int32_t display) { GetPlayerLoopCallbacks().renderDisplayIMGUI(display); }

        std::vector<int64_t> QueuedTypes()
        {
            std::vector<int64_t> types;
            GUIEventManager& queue = *GetGUIEventManager();
            for (size_t i = 0; i < queue.GetEventCount(); ++i)
                types.push_back(queue.GetEvent(i)->type);
            return types;
        }

        static Seen Saw(const char* who, int32_t type, Vector2f mouse, int32_t display = 0) { return { who, type, mouse, display }; }

        ManualClock m_Clock;
        ScopedTimeManager m_Time;
        ScopedInputManager m_Input;
        TestInputSource m_Source;
        std::optional<TestGameObjects> m_Objects{ std::in_place };
        IMGUIScriptClasses m_SavedTable = {};
        const ScriptMethodInfo* m_SavedMouseMoved = nullptr;
    };

    const int32_t kMouseDown = int32_t(EventType::MouseDown);
    const int32_t kLayout = int32_t(EventType::Layout);
    const int32_t kRepaint = int32_t(EventType::Repaint);

    TEST_F(IMGUIDispatch, AUsedMouseDownGoesNoFurtherAndLeavesTheQueue)
    {
        Make("A", false, kMouseDown);
        Make("B", false);
        Make("C", true);
        Touch(true, 40, 200);
        ASSERT_EQ((std::vector<int64_t>{ kEventMouseMove, kEventMouseDown }), QueuedTypes());
        RunIMGUIStep();
        // The move never reaches OnGUI; the layout behaviour gets its
        // layout pass, not the press.
        EXPECT_EQ((std::vector<Seen>{ Saw("A", kMouseDown, Vector2f(40, 40)), Saw("C", kLayout, Vector2f(40, 40)) }), SeenLog());
        EXPECT_EQ((std::vector<int64_t>{ kEventMouseMove }), QueuedTypes());
        EXPECT_EQ(GUIBracket::Begun(), GUIBracket::Ended());
        // The press used the mouse: mouse events skip this frame.
        EXPECT_EQ(1, GUIBracket::MouseMovedCalls());
        // What no GUI used waits for the script side.
        Ref<Event> popped = New<Event>();
        EXPECT_TRUE(Event::PopEvent(popped));
        EXPECT_EQ(EventType::MouseMove, popped->get_rawType());
        EXPECT_FALSE(Event::PopEvent(popped));
    }

    TEST_F(IMGUIDispatch, ALayoutBehaviourGetsALayoutFirstAndAPressNobodyUsesClearsTheKeyboardControl)
    {
        Make("L", true);
        GetGUIDispatcher()->focus[0].keyboardControl = 5;
        Touch(true, 10, 230);
        RunIMGUIStep();
        EXPECT_EQ((std::vector<Seen>{ Saw("L", kLayout, Vector2f(10, 10)), Saw("L", kMouseDown, Vector2f(10, 10)) }), SeenLog());
        EXPECT_EQ(0, GetGUIDispatcher()->focus[0].keyboardControl);
        EXPECT_EQ((std::vector<int64_t>{ kEventMouseMove, kEventMouseDown }), QueuedTypes());
        EXPECT_EQ(0, GUIBracket::MouseMovedCalls());
    }

    TEST_F(IMGUIDispatch, BehavioursDestroyedOrEnabledDuringAPassLeaveTheWalkWhole)
    {
        Make("Destroyer", true);
        ::MonoBehaviour* victim = Make("Victim", true);
        Make("Enabler", false);
        ::MonoBehaviour* late = Make("Late", false, -1, GUIRecorder::StaticClass(), false);
        Make("After", false);
        const int32_t victimID = victim->GetInstanceID();
        OnGUIHook() = [&](const std::string& who) {
            if (who == "Destroyer" && FindObjectInMemory(victimID) != nullptr)
                DestroyObjectImmediate(victim->GetGameObject());
            if (who == "Enabler")
                late->SetEnabled(true);
        };
        Touch(true, 0, 240);
        RunIMGUIStep();
        const std::vector<Seen> expected = { Saw("Enabler", kMouseDown, Vector2f(0, 0)), Saw("After", kMouseDown, Vector2f(0, 0)),
            Saw("Destroyer", kLayout, Vector2f(0, 0)), Saw("Destroyer", kMouseDown, Vector2f(0, 0)) };
        EXPECT_EQ(expected, SeenLog());
        // Linked at the end when it joined, before the walk relinked the
        // behaviour after the one that enabled it.
        SeenLog().clear();
        OnGUIHook() = nullptr;
        Repaint(0);
        const std::vector<Seen> repainted = { Saw("Enabler", kRepaint, Vector2f(0, 0)), Saw("Late", kRepaint, Vector2f(0, 0)),
            Saw("After", kRepaint, Vector2f(0, 0)), Saw("Destroyer", kLayout, Vector2f(0, 0)), Saw("Destroyer", kRepaint, Vector2f(0, 0)) };
        EXPECT_EQ(repainted, SeenLog());
    }

    TEST_F(IMGUIDispatch, EachDisplayHasItsOwnStateAndItsRepaintCarriesItsNewestEvent)
    {
        ::MonoBehaviour* zero = Make("Zero", false);
        ::MonoBehaviour* one = Make("One", false, -1, DisplayOneRecorder::StaticClass());
        EXPECT_EQ(1, zero->GetGUIDisplayMask());
        EXPECT_EQ(2, one->GetGUIDisplayMask());
        GetGUIDispatcher()->focus[1].keyboardControl = 9;
        InputEventRecord key(1);
        key.type = kEventKeyDown;
        key.keyCode = 97;
        key.mousePosition = Vector2f(7, 8);
        GetGUIEventManager()->QueueEvent(key);
        OnGUIHook() = [](const std::string& who) { SeenLog().back().who = who + (GetCurrentGUIState().displayIndex == SeenLog().back().display ? "" : " in another state"); };
        Touch(true, 20, 140);
        RunIMGUIStep();
        const int32_t kKeyDown = int32_t(EventType::KeyDown);
        EXPECT_EQ((std::vector<Seen>{ Saw("One", kKeyDown, Vector2f(7, 8), 1), Saw("Zero", kMouseDown, Vector2f(20, 100), 0) }), SeenLog());
        // The press nobody used cleared display 0's keyboard control only.
        EXPECT_EQ(9, GetGUIDispatcher()->focus[1].keyboardControl);
        // Both states gave up their own records for the script's master event.
        EXPECT_FALSE(GetGUIState(0).ownsEvent);
        EXPECT_EQ(GetGUIState(0).currentEvent, GetGUIState(1).currentEvent);
        SeenLog().clear();
        Repaint(1);
        EXPECT_EQ((std::vector<Seen>{ Saw("One", kRepaint, Vector2f(7, 8), 1) }), SeenLog());
    }

    TEST_F(IMGUIDispatch, WithoutTheScriptsDisplayQueryEveryBehaviourRunsOnDisplayZero)
    {
        const_cast<IMGUIScriptClasses&>(GetIMGUIScriptClasses()).getGUITargetAttrValue = nullptr;
        EXPECT_EQ(1, Make("One", false, -1, DisplayOneRecorder::StaticClass())->GetGUIDisplayMask());
        Repaint(0);
        Repaint(1);
        EXPECT_EQ((std::vector<Seen>{ Saw("One", kRepaint, Vector2f(0, 0), 0) }), SeenLog());
    }

    TEST_F(IMGUIDispatch, TabAndShiftTabMoveTheKeyboardControlAcrossALayoutBehavioursControls)
    {
        Make("Tabs", true);
        std::vector<int32_t> ids;
        OnGUIHook() = [&](const std::string&) {
            using GetIDCall = int32_t(int32_t, int32_t);
            ids.clear();
            for (int32_t hint = 1; hint <= 3; ++hint)
                ids.push_back(CallInternal<GetIDCall>("TarvoEngine.GUIUtility::GetControlID(System.Int32,TarvoEngine.FocusType)", hint, int32_t(TarvoEngine::FocusType::Keyboard)));
        };
        Repaint(0);
        ASSERT_EQ(3u, ids.size());
        const std::vector<int32_t> firstIds = ids;
        struct TabCase
        {
            size_t from;
            bool shift;
            size_t to;
        };
        const TabCase cases[] = { { 1, false, 2 }, { 1, true, 0 }, { 2, false, 0 }, { 0, true, 2 } };
        for (const TabCase& c : cases)
        {
            SCOPED_TRACE(testing::Message() << c.from << (c.shift ? " Shift+Tab" : " Tab"));
            GetGUIDispatcher()->focus[0].keyboardControl = firstIds[c.from];
            InputEventRecord tab(0);
            tab.type = kEventKeyDown;
            tab.keyCode = 9;
            tab.modifiers = c.shift ? kModifierShift : 0;
            GetGUIEventManager()->QueueEvent(tab);
            RunIMGUIStep();
            GetGUIEventManager()->Clear();
            EXPECT_EQ(firstIds, ids);
            EXPECT_EQ(firstIds[c.to], GetGUIDispatcher()->focus[0].keyboardControl);
        }
    }

    TEST_F(IMGUIDispatch, AnEventForADisplayOutsideTheEightIsLoggedAndSkipped)
    {
        Make("A", false, kMouseDown);
        InputEventRecord press(8);
        press.type = kEventMouseDown;
        GetGUIEventManager()->QueueEvent(press);
        LogCapture log;
        RunIMGUIStep();
        log.ExpectMessage("GUI event skipped: display index 8 lies outside 0-7", kLogTypeError);
        EXPECT_TRUE(SeenLog().empty());
        EXPECT_EQ((std::vector<int64_t>{ kEventMouseDown }), QueuedTypes());
    }

    int s_StartsOffered = 0;
    void CountStart(Behaviour&) { ++s_StartsOffered; }

    TEST_F(IMGUIDispatch, GUIBehavioursJoinTheRenderManagersListAndLeaveItWithTheModule)
    {
        RenderManager* renderManager = GetRenderManagerPtr();
        ASSERT_NE(nullptr, renderManager);
        Make("A", false);
        s_StartsOffered = 0;
        renderManager->EnsureGUIBehavioursStarted(&CountStart);
        EXPECT_EQ(1, s_StartsOffered);
        IMGUIModuleCleanup();
        s_StartsOffered = 0;
        renderManager->EnsureGUIBehavioursStarted(&CountStart);
        EXPECT_EQ(0, s_StartsOffered);
        IMGUIModuleInitialize();
    }

    class LockedCursorScreen : public TestScreenManager
    {
    public:
        int32_t GetCursorLockState() const override { return 1; }
    };

    TEST_F(IMGUIDispatch, ALockedCursorPutsEveryEventFarOffAndASuspendedGUIRunsNothing)
    {
        Make("A", false, kMouseDown);
        {
            LockedCursorScreen screen;
            Touch(true, 40, 200);
            RunIMGUIStep();
            EXPECT_EQ((std::vector<Seen>{ Saw("A", kMouseDown, Vector2f(-10000, -10000)) }), SeenLog());
        }
        SeenLog().clear();
        GetGUIEventManager()->Clear();
        GetGlobalCallbacks().beforeScriptDomainUnload.Invoke();
        Touch(false);
        Touch(true, 40, 200);
        const std::vector<int64_t> queued = QueuedTypes();
        RunIMGUIStep();
        Repaint(0);
        EXPECT_TRUE(SeenLog().empty());
        EXPECT_EQ(queued, QueuedTypes());
        GetGlobalCallbacks().didLoadScriptImages.Invoke();
        RunIMGUIStep();
        ASSERT_FALSE(SeenLog().empty());
        EXPECT_EQ(kMouseDown, SeenLog().back().type);
    }

    TEST_F(IMGUIDispatch, AnOnGUIThatThrowsLeavesNoClipsAndIsLoggedUnlessTheScriptHandledIt)
    {
        Make("Thrower", false);
        OnGUIHook() = [](const std::string&) {
            Rectf rect(0, 0, 10, 10);
            Vector2f offset;
            using PushCall = void(Rectf*, Vector2f*, Vector2f*, bool);
            CallInternal<PushCall>("TarvoEngine.GUIClip::INTERNAL_CALL_Internal_Push(TarvoEngine.Rect&,TarvoEngine.Vector2&,TarvoEngine.Vector2&,System.Boolean)", &rect, &offset, &offset, false);
            CallInternal<PushCall>("TarvoEngine.GUIClip::INTERNAL_CALL_Internal_Push(TarvoEngine.Rect&,TarvoEngine.Vector2&,TarvoEngine.Vector2&,System.Boolean)", &rect, &offset, &offset, false);
            RaiseInvalidCastException();
        };
        for (bool handled : { false, true })
        {
            SCOPED_TRACE(handled);
            GUIBracket::HandlesExceptions() = handled;
            LogCapture log(LogCapture::kAllowErrors);
            Repaint(0);
            EXPECT_TRUE(GetGUIState(0).clip.entries.empty());
            EXPECT_EQ(0, GetGUIState(0).onGUIDepth);
            bool logged = false;
            for (const CapturedLogMessage& message : log.GetMessages())
                logged = logged || message.message.find("InvalidCastException") != std::string::npos;
            EXPECT_EQ(!handled, logged);
        }
    }

    // The desktop text field through the dispatcher: a press focuses it and
    // queued key-down records edit it, each used and gone from the queue.
    int32_t DesktopPlatform() { return 0; }
    int32_t StandardFamily() { return 0; }
    std::string& FieldText()
    {
        static std::string s_Text;
        return s_Text;
    }

    InputEventRecord KeyDown(uint16_t keyCode, uint16_t character, int32_t modifiers)
    {
        InputEventRecord key(0);
        key.type = kEventKeyDown;
        key.keyCode = keyCode;
        key.character = character;
        key.modifiers = modifiers;
        return key;
    }

    TEST_F(IMGUIDispatch, QueuedKeysEditTheTextFieldAPressFocusedOnADesktopPlatform)
    {
        ScopedInternalCallDouble<int32_t()> platform{ "TarvoEngine.Application::get_platform()", &DesktopPlatform };
        ScopedInternalCallDouble<int32_t()> family{ "TarvoEngine.SystemInfo::get_operatingSystemFamily()", &StandardFamily };
        static StaticRef<TarvoEngine::GUISkin> s_Skin;
        s_Skin = TarvoEngine::ScriptableObject::CreateInstance<TarvoEngine::GUISkin>();
        FieldText() = "abc";
        Make("F", false);
        OnGUIHook() = [](const std::string&) {
            using namespace TarvoEngine;
            GUI::set_skin(s_Skin.Get());
            const Ref<GUIContent> content = New<GUIContent>(String::NewFromUTF8(FieldText().c_str()));
            const int32_t id = GUIUtility::GetControlID(0, FocusType::Keyboard);
            GUI::DoTextField(Rect(0, 0, 100, 20), id, content, false, -1, s_Skin.Get()->get_textField());
            FieldText() = ScriptStringToUTF8(content->get_text()).c_str();
        };
        // A key before any press: the field has no focus and leaves it in
        // the queue.
        GetGUIEventManager()->QueueEvent(KeyDown(127, 0, kModifierFunctionKey));
        RunIMGUIStep();
        EXPECT_EQ((std::vector<int64_t>{ kEventKeyDown }), QueuedTypes());
        GetGUIEventManager()->Clear();
        Touch(true, 10, 230);
        RunIMGUIStep();
        Touch(false);
        RunIMGUIStep();
        EXPECT_EQ("abc", FieldText());
        GetGUIEventManager()->Clear();
        // Select all, delete, then Alt+Enter's line feed in a single line.
        GetGUIEventManager()->QueueEvent(KeyDown('a', 0, kModifierControl));
        GetGUIEventManager()->QueueEvent(KeyDown(127, 0, kModifierFunctionKey));
        GetGUIEventManager()->QueueEvent(KeyDown(13, 10, kModifierAlt));
        RunIMGUIStep();
        EXPECT_EQ("\n", FieldText());
        EXPECT_TRUE(QueuedTypes().empty());
        OnGUIHook() = nullptr;
    }
}
