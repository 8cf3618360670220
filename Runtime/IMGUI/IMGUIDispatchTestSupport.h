/*
 * Feeds input through the real queue and player loop hooks and collects what scripts observe. A
 * test makes behaviours with Make, queues events with Touch or directly, then calls RunIMGUIStep
 * or Repaint; each OnGUI appends to SeenLog and runs the hook, and the test compares the log.
 * SetUp writes GUIBracket's methods into script method tables that outlive the test, and TearDown
 * must put the old entries back. Log, hooks and counters are static as well, so SetUp resets them.
 */
#pragma once
// Test support for the immediate-mode GUI end to end: OnGUI behaviours of a
// test image that record what they see, and a fixture with the script
// side's pass bracket (GUIUtility's BeginGUI, EndGUI and
// EndGUIFromException), display query and window call put into the GUI's
// method table as test doubles, over the touch-driven mouse, the IMGUI step
// and the display hook the module installs in the player loop.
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
    // Used by the class declarations and by EnsureRegistered alike; the two have to name the same
    // image.
    constexpr const char* kImage = "IMGUITests.dll";
    using TarvoEngine::Event;
    using TarvoEngine::EventType;

    // What one OnGUI call saw.
    struct Seen
    {
        std::string who;
        int32_t type;
        Vector2f mouse;
        // Taken from the native record behind the script event, not from the GUI state, so a test
        // can compare the two.
        int32_t display;

        // Lets whole logs be compared as vectors, which checks the order and number of calls along
        // with their contents.
        bool operator==(const Seen&) const = default;
    };

    // GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
    // Seen. A failure then reads like "A type 7 at (40, 40) display 0".
    inline void PrintTo(const Seen& seen, std::ostream* out)
    {
        *out << seen.who << " type " << seen.type << " at (" << seen.mouse.x << ", " << seen.mouse.y << ") display " << seen.display;
    }

    inline std::vector<Seen>& SeenLog()
    {
        static std::vector<Seen> s_Seen;
        return s_Seen;
    }

    // Runs inside OnGUI for the behaviour of that name.
    inline std::function<void(const std::string& who)>& OnGUIHook()
    {
        static std::function<void(const std::string&)> s_Hook;
        return s_Hook;
    }

    // Records the current event and uses it when its type is useType.
    class GUIRecorder : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(GUIRecorder, TarvoEngine::MonoBehaviour, "GUIRecorder", "Tests", kImage)
    public:
        // The order matters: the call is logged before Use can change the event, and the hook runs
        // last, so it can edit the entry just added through SeenLog().back().
        void OnGUI()
        {
            // The name comes from the native side of the wrapper and matches the one given to
            // Make, which is how tests tell behaviours apart.
            const std::string who = Scripting::GetWrapperNativePtr(ToScriptingObject(this))->GetName();
            Ref<Event> event = Event::get_current();
            const TarvoEngine::Vector2 mouse = event->get_mousePosition();
            const InputEventRecord* record = reinterpret_cast<const InputEventRecord*>(event->m_Ptr);
            SeenLog().push_back({ who, int32_t(event->get_rawType()), Vector2f(mouse.x, mouse.y), record->displayIndex });
            if (int32_t(event->get_rawType()) == useType)
                event->Use();
            // The test is needed because calling an empty std::function throws.
            if (OnGUIHook())
                OnGUIHook()(who);
        }

        // The default of -1 stands for a behaviour that uses no event.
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
        // Counted together with EndGUI so that a test can check that each pass opened was also
        // closed.
        static void BeginGUI(int32_t, int32_t, int32_t) { ++Begun(); }
        static void EndGUI(int32_t) { ++Ended(); }
        // The answer decides whether the native side logs the exception: false has it logged, true
        // keeps it quiet.
        static bool EndGUIFromException(const Ref<ScriptObject>&) { return HandlesExceptions(); }
        static int32_t GetGUITargetAttrValue(const Ref<ScriptObject>& type, const Ref<String>&)
        {
            // Compares for the exact class. The answer 2 gives the behaviour display mask 2; the
            // answer -1 leaves it with mask 1, display 0.
            return Scripting::ClassFromSystemType(ToScriptingObject(type.GetObject())) == DisplayOneRecorder::StaticClass() ? 2 : -1;
        }
        static void SetMouseMoved() { ++MouseMovedCalls(); }
        // The window call of the native window list: runs the window hook.
        static void CallWindowDelegate(const Ref<ScriptObject>&, int32_t id, int32_t, const Ref<ScriptObject>&, int32_t, float, float, const Ref<ScriptObject>&)
        {
            if (WindowHook())
                WindowHook()(id);
        }
        static std::function<void(int32_t id)>& WindowHook()
        {
            static std::function<void(int32_t)> s_Hook;
            return s_Hook;
        }

        static int& Begun() { static int s_Count = 0; return s_Count; }
        static int& Ended() { static int s_Count = 0; return s_Count; }
        static int& MouseMovedCalls() { static int s_Count = 0; return s_Count; }
        static bool& HandlesExceptions() { static bool s_Handles = false; return s_Handles; }
    };

    inline void EnsureRegistered()
    {
        // A function-local static runs the registration once per process, however many tests call
        // SetUp.
        static const bool s_Registered = [] {
            ScriptImages::GetOrCreate(kImage);
            ScriptRegistration r(kImage);
            r.Class<GUIRecorder>("Tests", "GUIRecorder").MessageMethods().TARVO_FIELD(GUIRecorder, useType, kFieldPublic);
            r.Class<DisplayOneRecorder>("Tests", "DisplayOneRecorder");
            // BracketMethod finds these by name, so a double needs an entry here before SetUp can
            // put it into a table.
            r.Class<GUIBracket>("Tests", "GUIBracket")
                .TARVO_METHOD(GUIBracket, BeginGUI)
                .TARVO_METHOD(GUIBracket, EndGUI)
                .TARVO_METHOD(GUIBracket, EndGUIFromException)
                .TARVO_METHOD(GUIBracket, GetGUITargetAttrValue)
                .TARVO_METHOD(GUIBracket, SetMouseMoved)
                .TARVO_METHOD(GUIBracket, CallWindowDelegate);
            return true;
        }();
        (void)s_Registered;
    }

    // The result goes into the table unchecked; SetUp asserts on the BeginGUI entry as a sample.
    inline const ScriptMethodInfo* BracketMethod(const char* name) { return Scripting::FindMethodBelow(name, GUIBracket::StaticClass(), nullptr); }

    class IMGUIDispatch : public testing::Test
    {
    protected:
        void SetUp() override
        {
            EnsureEngineScriptRegistry();
            EnsureRegistered();
            IMGUIModuleInitialize();
            IMGUIScriptClasses& table = const_cast<IMGUIScriptClasses&>(GetIMGUIScriptClasses());
            // Copied after IMGUIModuleInitialize and before the first double goes in, so TearDown
            // puts back the table as the module left it.
            m_SavedTable = table;
            table.beginGUI = BracketMethod("BeginGUI");
            table.endGUI = BracketMethod("EndGUI");
            table.endGUIFromException = BracketMethod("EndGUIFromException");
            table.getGUITargetAttrValue = BracketMethod("GetGUITargetAttrValue");
            table.callWindowDelegate = BracketMethod("CallWindowDelegate");
            ASSERT_NE(nullptr, table.beginGUI);
            EngineScriptClasses& engine = const_cast<EngineScriptClasses&>(GetEngineScriptClasses());
            m_SavedMouseMoved = engine.methods[kEngineScript_SendMouseEvents_SetMouseMoved];
            engine.methods[kEngineScript_SendMouseEvents_SetMouseMoved] = BracketMethod("SetMouseMoved");
            // Turns y-up touches into y-down GUI positions: a touch at (40, 200) arrives as 240 -
            // 200 = 40, that is (40, 40).
            m_Source.screenHeight = 240;
            // The touch-driven mouse remembers its buttons across tests.
            Touch(false);
            // Follows Touch(false), which may queue events of its own that a test would otherwise
            // find.
            GetGUIEventManager()->Clear();
            SeenLog().clear();
            OnGUIHook() = nullptr;
            GUIBracket::WindowHook() = nullptr;
            GUIBracket::Begun() = GUIBracket::Ended() = GUIBracket::MouseMovedCalls() = 0;
            GUIBracket::HandlesExceptions() = false;
        }

        void TearDown() override
        {
            // Hooks often capture locals of the finished test by reference, so they go before
            // anything else can run an OnGUI.
            OnGUIHook() = nullptr;
            GUIBracket::WindowHook() = nullptr;
            // The behaviours are destroyed while the doubles and the module are still in place;
            // the tables go back next and the module is cleaned up last.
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
            // Reaches the script object behind the native behaviour, because useType is a field on
            // the script side.
            Ref<GUIRecorder> script = Ref<GUIRecorder>::FromObject(reinterpret_cast<ScriptObject*>(behaviour->GetInstance()));
            script->useType = useType;
            behaviour->SetEnabled(enabled);
            // Comes last, so layout flag, use type and enabled flag are set when the object
            // becomes active.
            gameObject->Activate();
            return behaviour;
        }

        // One frame of the touch-driven mouse for display 0 with a touch at
        // the screen point (y up), or none.
        void Touch(bool down, float x = 0.0f, float y = 0.0f)
        {
            // Each call replaces the earlier touch. A second press needs a Touch(false) between,
            // since the mouse keeps its button state from frame to frame.
            m_Source.touches.clear();
            if (down)
                m_Source.touches.push_back(::Touch(x, y));
            m_Input->SimulateMouseWithTouches(0);
        }

        // Goes through the player loop's slot instead of calling the dispatcher, so a test also
        // fails when the module did not install its step.
        void RunIMGUIStep() { GetPlayerLoopCallbacks().steps[kPlayerLoopIMGUIUpdateSlot](); }
        void Repaint(int32_t display) { GetPlayerLoopCallbacks().renderDisplayIMGUI(display); }

        // Reads the queue without removing anything, oldest event first, so it shows what a step
        // left behind.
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
        // Optional so that TearDown can destroy the objects itself; as a plain member they would
        // outlive the module's cleanup.
        std::optional<TestGameObjects> m_Objects{ std::in_place };
        IMGUIScriptClasses m_SavedTable = {};
        const ScriptMethodInfo* m_SavedMouseMoved = nullptr;
    };

    // A desktop text field: the platform doubled as one without an on-screen
    // keyboard and the operating-system family as given; while it lives, the
    // OnGUI hook draws one field over (0, 0, 100, 20) in a default skin,
    // holding FieldText() ("abc" at first).
    inline std::string& FieldText()
    {
        // Static because the OnGUI hook captures nothing and has to find the text between events.
        static std::string s_Text;
        return s_Text;
    }

    class DesktopTextField
    {
    public:
        explicit DesktopTextField(int32_t family)
        {
            // The two call doubles are members, so they are in place before this body runs and
            // before the skin is created.
            Family() = family;
            s_Skin = TarvoEngine::ScriptableObject::CreateInstance<TarvoEngine::GUISkin>();
            FieldText() = "abc";
            // Each OnGUI builds a new content object from FieldText, lets the field edit it and
            // writes the result back. Without the write-back every event would start from the old
            // text.
            OnGUIHook() = [](const std::string&) {
                using namespace TarvoEngine;
                GUI::set_skin(s_Skin.Get());
                const Ref<GUIContent> content = New<GUIContent>(String::NewFromUTF8(FieldText().c_str()));
                // Asked for in each pass with the same hint and in the same order, so the field
                // keeps its ID and with it the keyboard focus.
                const int32_t id = GUIUtility::GetControlID(0, FocusType::Keyboard);
                GUI::DoTextField(Rect(0, 0, 100, 20), id, content, false, -1, s_Skin.Get()->get_textField());
                FieldText() = ScriptStringToUTF8(content->get_text()).c_str();
            };
        }
        // Only the hook needs clearing by hand; the doubles end with their members. The skin stays
        // in its static until the next field replaces it.
        ~DesktopTextField() { OnGUIHook() = nullptr; }
        DesktopTextField(const DesktopTextField&) = delete;
        DesktopTextField& operator=(const DesktopTextField&) = delete;

    private:
        static int32_t DesktopPlatform() { return 0; }
        static int32_t& Family()
        {
            static int32_t s_Family = 0;
            return s_Family;
        }
        // The double is a plain function pointer and can't carry the family, so it reads it from
        // the static that the constructor set.
        static int32_t AskedFamily() { return Family(); }

        static inline StaticRef<TarvoEngine::GUISkin> s_Skin;
        ScopedInternalCallDouble<int32_t()> m_Platform{ "TarvoEngine.Application::get_platform()", &DesktopPlatform };
        ScopedInternalCallDouble<int32_t()> m_Family{ "TarvoEngine.SystemInfo::get_operatingSystemFamily()", &AskedFamily };
    };

    // Makes a record for display 0. Key and character are separate: KeyDown(13, 10, kModifierAlt)
    // is key 13 typing a line feed, and a character of 0 types nothing.
    inline InputEventRecord KeyDown(uint16_t keyCode, uint16_t character, int32_t modifiers)
    {
        InputEventRecord key(0);
        key.type = kEventKeyDown;
        key.keyCode = keyCode;
        key.character = character;
        key.modifiers = modifiers;
        return key;
    }
}
