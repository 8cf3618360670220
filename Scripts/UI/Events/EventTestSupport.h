/*
 * Lets a test check the exact sequence of calls as a list of strings: the doubles append one entry
 * per event, and TakeLog hands over the entries since the last call and empties the log. SetUp
 * registers the test classes before a case can make one, then clears the static state and the log.
 * A case thus starts with no current system, so the first one it enables can claim the place.
 */
#pragma once
// The event tests' fixture: frames over the game fixture, the toolkit's
// static state reset around each case, and test doubles of a module and of
// receivers that write what reaches them into one log.
#include <string>
#include <vector>
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Runtime/Mono/MonoScript/MonoScript.h"
#include "Runtime/Scripting/Bindings/BindingTestSupport.h"
#include "Scripts/UI/Events/EventDispatch.h"
#include "Scripts/UI/Events/EventSystem.h"
#include "Scripts/UI/Events/InputModuleBase.h"
#include "Scripts/UI/Events/RaycasterBase.h"
#include "Tests/Support/GameFrameFixture.h"
#include "Tests/Support/LogSink.h"

namespace UIEventTests
{
    using namespace TarvoUI;
    namespace TE = TarvoEngine;
    using GameTests::Text;

    // A static inside an inline function is one object for all test sources that include this
    // header, made on first use.
    inline std::vector<std::string>& Log()
    {
        static std::vector<std::string> s_Log;
        return s_Log;
    }

    // The object must not be null; its name is read without a check.
    inline std::string NameOf(const Ref<TE::GameObject>& object) { return object->get_name()->ToUTF8().c_str(); }

    // Logs activation, deactivation and processing, but not Tick, so ticks leave no trace in the
    // expected lists. Only the process entry names the game object; the others tell modules apart
    // by tag alone.
    class TestModule : public InputModuleBase
    {
        TARVO_CLASS_NAMED(TestModule, InputModuleBase, "TestModule", "UIEventTests", "UIEventTests.dll")
    public:
        void Process() override { Log().push_back("process " + NameOf(get_gameObject()) + " " + std::to_string(tag)); }
        // Both the base condition and the flag must hold. IsSupported has a flag of its own, so a
        // module that does not ask can still be picked by the system's fallback.
        bool ShouldActivate() override { return InputModuleBase::ShouldActivate() && wantsActivation; }
        bool IsSupported() override { return supported; }
        void Activate() override { Log().push_back("activate " + std::to_string(tag)); }
        void Deactivate() override { Log().push_back("deactivate " + std::to_string(tag)); }
        // Answers true for -1 only, which lets a test see the identifier it was asked about.
        bool IsPointerOverObject(int32_t pointerId) override { return pointerId == -1; }

        int32_t tag = 0;
        bool wantsActivation = true;
        bool supported = true;
    };

    // Records select and deselect; selects `chained` from its select, once.
    class SelectRecorder : public TE::MonoBehaviour, public ISelectReceiver, public IDeselectReceiver
    {
        TARVO_CLASS_NAMED(SelectRecorder, TE::MonoBehaviour, "SelectRecorder", "UIEventTests", "UIEventTests.dll", ISelectReceiver, IDeselectReceiver)
    public:
        void OnSelect(const Ref<BaseEventInfo>& eventInfo) override
        {
            // Logged before the chained selection, so this entry comes ahead of whatever that call
            // causes. The call goes through the system carried by the event, which must therefore
            // be set.
            Log().push_back("select " + NameOf(get_gameObject()));
            if (chained != nullptr)
                eventInfo->m_EventSystem->SetSelected(chained);
        }
        void OnDeselect(const Ref<BaseEventInfo>&) override { Log().push_back("deselect " + NameOf(get_gameObject())); }

        Ref<TE::GameObject> chained;
    };

    // Records clicks; may raise, or start a hierarchy dispatch from
    // `nested` while it is being called.
    class ClickRecorder : public TE::MonoBehaviour, public IPointerClickReceiver
    {
        TARVO_CLASS_NAMED(ClickRecorder, TE::MonoBehaviour, "ClickRecorder", "UIEventTests", "UIEventTests.dll", IPointerClickReceiver)
    public:
        void OnPointerClick(const Ref<PointerEventInfo>& eventInfo) override
        {
            // The entry is written before the raise, so a click that fails still shows up in the
            // log.
            Log().push_back("click " + NameOf(get_gameObject()));
            if (raises)
                Raise(New<InvalidOperationException>(Text("click failed")));
            if (nested != nullptr)
            {
                // Runs while the outer click is still being handled and passes on the same event.
                // Inner click entries come before the "nested handled by" entry, and a receiver
                // must be found, since NameOf does not accept null.
                Ref<TE::GameObject> inner = EventDispatch::DispatchUpHierarchy<IPointerClickReceiver>(nested, eventInfo, EventDispatch::get_pointerClickCall());
                Log().push_back("nested handled by " + NameOf(inner));
            }
        }

        bool raises = false;
        Ref<TE::GameObject> nested;
    };

    // A raycaster of fixed priorities and camera, appending no hits itself.
    class FixedRaycaster : public RaycasterBase
    {
        TARVO_CLASS_NAMED(FixedRaycaster, RaycasterBase, "FixedRaycaster", "UIEventTests", "UIEventTests.dll")
    public:
        void Raycast(const Ref<PointerEventInfo>&, const Ref<List<RaycastResult>>&) override {}
        // Null unless a test sets it; CompareRaycastResults then skips the camera rule and goes on
        // to the priorities.
        Ref<TE::Camera> get_eventCamera() override { return camera; }
        int32_t get_sortOrderPriority() override { return sortOrder; }
        int32_t get_renderOrderPriority() override { return renderOrder; }

        Ref<TE::Camera> camera;
        int32_t sortOrder = 0;
        int32_t renderOrder = 0;
    };

    inline void EnsureTestClassesRegistered()
    {
        // The initializer of a static runs once, so the classes are registered a single time
        // however many cases call this. Later calls only check the stored error count again.
        static const int32_t s_Errors = [] {
            ScriptRegistration r("UIEventTests.dll");
            r.Class<TestModule>("UIEventTests", "TestModule");
            r.Class<SelectRecorder>("UIEventTests", "SelectRecorder").Implements<ISelectReceiver>().Implements<IDeselectReceiver>();
            r.Class<ClickRecorder>("UIEventTests", "ClickRecorder").Implements<IPointerClickReceiver>();
            r.Class<FixedRaycaster>("UIEventTests", "FixedRaycaster");
            MonoScript::CreateForClass(TestModule::StaticClass());
            MonoScript::CreateForClass(SelectRecorder::StaticClass());
            MonoScript::CreateForClass(ClickRecorder::StaticClass());
            MonoScript::CreateForClass(FixedRaycaster::StaticClass());
            return r.GetErrorCount();
        }();
        EXPECT_EQ(0, s_Errors);
    }

    // The toolkit's static state: no current system, no raycasters.
    inline void ResetUIStaticState()
    {
        // A reference left by an earlier case would keep the next system from claiming the place
        // in OnEnable, and its Update would then do nothing.
        EventSystem::set_current(nullptr);
        RaycasterRegistry::GetRaycasters()->Clear();
    }

    class UIEventTest : public GameTests::GameFrameTest
    {
    protected:
        void SetUp() override
        {
            GameFrameTest::SetUp();
            EnsureTestClassesRegistered();
            ResetUIStaticState();
            Log().clear();
        }

        // Drops the shared references to this case's systems and raycasters, so they do not
        // outlive it there.
        void TearDown() override { ResetUIStaticState(); }

        Ref<TE::GameObject> MakeChild(const char* name, const Ref<TE::GameObject>& parent)
        {
            Ref<TE::GameObject> child = New<TE::GameObject>(Text(name));
            child->get_transform()->set_parent(parent->get_transform());
            return child;
        }

        // Copies before clearing, so two calls in a row give the entries and then an empty list.
        // Tests use this to look at one step at a time.
        static std::vector<std::string> TakeLog()
        {
            std::vector<std::string> log = Log();
            Log().clear();
            return log;
        }
    };
}
