// The event system: which system is current, how the active module is
// settled, the selection and the order of raycast hits.
#include "Runtime/Mono/MonoManagerTestSupport.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Managers/SortingLayerTestSupport.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Scripting/Json/JsonScriptTransferTestSupport.h"
#include "Runtime/Scripting/Json/JsonSerializeModule.h"
#include "Scripts/UI/Events/EventTestSupport.h"

namespace UIEventTests
{
    namespace
    {
        using Strings = std::vector<std::string>;

        class EventSystemTest : public UIEventTest
        {
        protected:
            // Sets the depth on the native camera behind the script object; CompareRaycastResults
            // reads it back through get_depth.
            Ref<TE::Camera> MakeCamera(const char* name, float depth)
            {
                Ref<TE::Camera> camera = MakeComponent<TE::Camera>(name);
                static_cast<::Camera*>(Scripting::GetWrapperNativePtr(ToScriptingObject(camera.GetObject())))->SetDepth(depth);
                return camera;
            }

            // An event system with modules tagged 1, 2, ... (none when
            // count is 0), in component order.
            Ref<EventSystem> MakeSystem(const char* name, int32_t count)
            {
                // The system comes before its modules and can claim the current place at once, so
                // the first system made in a test is the one whose Update does work.
                Ref<EventSystem> system = MakeComponent<EventSystem>(name);
                for (int32_t i = 0; i < count; ++i)
                    system->get_gameObject()->AddComponent<TestModule>()->tag = i + 1;
                return system;
            }

            // Reads the game object's components, not the system's own list, so index 0 is the
            // module tagged 1 whatever the system has done with it.
            static Ref<Array<Ref<TestModule>>> ModulesOf(const Ref<EventSystem>& system) { return system->get_gameObject()->GetComponents<TestModule>(); }
        };

        TEST_F(EventSystemTest, TheFirstEnabledSystemIsCurrentAndTheOtherStaysInert)
        {
            // Both modules carry tag 1, so an activate entry cannot tell the systems apart. The
            // process entry names the game object, and a single activate entry shows that the
            // second system did nothing.
            Ref<EventSystem> first = MakeSystem("First", 1);
            Ref<EventSystem> second = MakeSystem("Second", 1);
            EXPECT_EQ(first.GetObject(), EventSystem::get_current().GetObject());
            // Two frames are needed: the first only activates the module, the second lets it
            // process.
            RunFrames(2);
            // Only the first system's module is activated and then processes.
            EXPECT_EQ((Strings{ "activate 1", "process First 1" }), TakeLog());

            // Disabling the current system deactivates its module and leaves
            // no current system; the other does not take over by itself.
            first->set_enabled(false);
            EXPECT_EQ((Strings{ "deactivate 1" }), TakeLog());
            EXPECT_TRUE(EventSystem::get_current().IsNull());
            EXPECT_TRUE(first->get_currentInputModule().IsNull());
            // The current reference is null now, which is not this system either, so the direct
            // call returns before it touches a module.
            second->Update();
            EXPECT_TRUE(TakeLog().empty());
        }

        TEST_F(EventSystemTest, ADestroyedCurrentSystemIsNotCurrent)
        {
            Ref<EventSystem> first = MakeSystem("First", 0);
            Ref<EventSystem> second = MakeSystem("Second", 1);
            TE::Object::DestroyImmediate(first);
            // The destroyed one's disable cleared it; set it back as a stale
            // reference would hold it.
            EventSystem::set_current(first);
            // The stale reference names another object than this system, so Update returns early.
            // An "activate 1" entry here would mean that the second system had taken over.
            second->Update();
            EXPECT_TRUE(TakeLog().empty());
        }

        // Each case runs two updates, because the frame that activates a module does not process
        // it.
        TEST_F(EventSystemTest, TheModuleIsSettledBeforeItProcesses)
        {
            struct Case
            {
                const char* name;
                std::vector<bool> wants; // ShouldActivate of modules 1, 2
                Strings firstFrame;
                Strings secondFrame;
            };
            // In the last row the first loop of Update finds no module that asks. The fallback
            // then takes module 1, as TestModule is supported by default.
            const std::vector<Case> cases = {
                { "the first that asks", { true, true }, { "activate 1" }, { "process S 1" } },
                { "a later one that asks", { false, true }, { "activate 2" }, { "process S 2" } },
                { "none asks: the first supported", { false, false }, { "activate 1" }, { "process S 1" } },
            };
            for (const Case& c : cases)
            {
                Ref<EventSystem> system = MakeSystem("S", 2);
                Ref<Array<Ref<TestModule>>> modules = ModulesOf(system);
                for (int32_t i = 0; i < modules->GetLength(); ++i)
                    modules->Get(i)->wantsActivation = c.wants[i];
                // Drops whatever the setup logged, so the next comparison sees the entries of one
                // Update only.
                TakeLog();
                system->Update();
                EXPECT_EQ(c.firstFrame, TakeLog()) << c.name;
                system->Update();
                EXPECT_EQ(c.secondFrame, TakeLog()) << c.name;
                TE::Object::DestroyImmediate(system->get_gameObject());
                // Destroying the system disables it, which logs a deactivate entry for the active
                // module. That entry must not reach the next case, and the current reference must
                // be empty for the next system to claim it.
                TakeLog();
                ResetUIStaticState();
            }
        }

        TEST_F(EventSystemTest, AModuleThatDoesNotAskStaysInactiveWhileAnotherIsCurrent)
        {
            Ref<EventSystem> system = MakeSystem("S", 2);
            Ref<Array<Ref<TestModule>>> modules = ModulesOf(system);
            // Module 1 comes first in the list but does not ask, so the loop goes on to module 2.
            modules->Get(0)->wantsActivation = false;
            system->Update();
            system->Update();
            EXPECT_EQ((Strings{ "activate 2", "process S 2" }), TakeLog());
            // Module 2 stops asking: it stays current, module 1 is not taken.
            modules->Get(1)->wantsActivation = false;
            // No module asks in this frame, yet the fallback is skipped because module 2 is still
            // current. Nothing changed, so it processes as before.
            system->Update();
            EXPECT_EQ((Strings{ "process S 2" }), TakeLog());
            // Module 1 asks again: the change costs this frame's processing.
            modules->Get(0)->wantsActivation = true;
            // Both the order of the two entries and the lack of a process entry count: the old
            // module is deactivated first, and module 1 would process only in the next Update.
            system->Update();
            EXPECT_EQ((Strings{ "deactivate 2", "activate 1" }), TakeLog());
            // Module 1 answers this one. TestModule says yes to pointer -1 alone, so the result
            // also shows which identifier the overload without arguments passes.
            EXPECT_TRUE(system->IsPointerOverGameObject());
        }

        // With no active module the system answers false by itself, for both overloads.
        TEST_F(EventSystemTest, WithoutAModuleThePointerIsOverNothing)
        {
            Ref<EventSystem> system = MakeSystem("S", 0);
            EXPECT_FALSE(system->IsPointerOverObject());
            EXPECT_FALSE(system->IsPointerOverObject(-1));
        }

        TEST_F(EventSystemTest, SelectionSendsDeselectThenSelectAndNothingForTheSame)
        {
            Ref<EventSystem> system = MakeSystem("S", 0);
            Ref<TE::GameObject> a = MakeComponent<SelectRecorder>("A")->get_gameObject();
            Ref<TE::GameObject> b = MakeComponent<SelectRecorder>("B")->get_gameObject();
            struct Step
            {
                char selected; // 'a', 'b' or 0 for none
                Strings sent;
            };
            // The steps run on one system, and each starts from the selection the last one left.
            // Step 0 goes from none to A, so there is nobody to deselect; step 3 goes from B to
            // none, so only B hears of it. Steps 2 and 4 ask for what is already selected and
            // return before any dispatch.
            const std::vector<Step> steps = {
                { 'a', { "select A" } },
                { 'b', { "deselect A", "select B" } },
                { 'b', {} },
                { 0, { "deselect B" } },
                { 0, {} },
            };
            for (size_t i = 0; i < steps.size(); ++i)
            {
                Ref<TE::GameObject> selected = steps[i].selected == 'a' ? a : (steps[i].selected == 'b' ? b : nullptr);
                system->SetSelectedGameObject(selected);
                EXPECT_EQ(steps[i].sent, TakeLog()) << "step " << i;
                // Checked after the silent steps too: asking again for the same object, or for
                // none, must leave the selection as it was.
                EXPECT_EQ(selected.GetObject(), system->get_currentSelected().GetObject());
            }
        }

        TEST_F(EventSystemTest, ASelectionFromASelectReceiverIsRefused)
        {
            Ref<EventSystem> system = MakeSystem("S", 0);
            Ref<SelectRecorder> outer = MakeComponent<SelectRecorder>("Outer");
            Ref<TE::GameObject> other = MakeComponent<SelectRecorder>("Other")->get_gameObject();
            // Makes Outer's OnSelect ask for Other while Outer's own select event is still being
            // sent.
            outer->chained = other;
            {
                LogCapture log;
                // The outer call marks the change as in progress, stores Outer and sends select.
                // Outer logs its entry and then calls SetSelected for Other, which meets the mark
                // and logs the error.
                system->SetSelected(outer->get_gameObject());
                EXPECT_TRUE(log.ExpectMessage("Cannot select Other (TarvoEngine.GameObject) while a selection change is sending its events.", kLogTypeError));
            }
            // Neither "select Other" nor "deselect Outer" may appear, since the refused call sends
            // nothing. The mark is cleared once the outer dispatch returns, so later selections
            // work again.
            EXPECT_EQ((Strings{ "select Outer" }), TakeLog());
            EXPECT_EQ(outer->get_gameObject().GetObject(), system->get_currentSelected().GetObject());
            EXPECT_FALSE(system->get_selectionInProgress());
        }

        TEST_F(EventSystemTest, RaycastResultsOrder)
        {
            Ref<TE::Camera> deep = MakeCamera("Deep", 1);
            Ref<TE::Camera> shallow = MakeCamera("Shallow", 0);
            // Front has the deeper camera and zero priorities, Back the shallower camera and 100
            // for both. Front can come first only if camera depth is compared before the
            // priorities.
            Ref<FixedRaycaster> front = MakeComponent<FixedRaycaster>("Front");
            front->camera = deep;
            Ref<FixedRaycaster> back = MakeComponent<FixedRaycaster>("Back");
            back->camera = shallow;
            back->sortOrder = 100;
            back->renderOrder = 100;
            // The last three raycasters have no camera, so their priorities decide. High beats Low
            // by 5 to 4 although its render order is 0 against 9; Render ties with Low at 4 and
            // wins by 10 to 9.
            Ref<FixedRaycaster> high = MakeComponent<FixedRaycaster>("High");
            high->sortOrder = 5;
            Ref<FixedRaycaster> low = MakeComponent<FixedRaycaster>("Low");
            low->sortOrder = 4;
            low->renderOrder = 9;
            Ref<FixedRaycaster> render = MakeComponent<FixedRaycaster>("Render");
            render->sortOrder = 4;
            render->renderOrder = 10;

            // A Hit stores an index into this array, which keeps the table of cases below to plain
            // numbers.
            Ref<Array<Ref<FixedRaycaster>>> raycasters = Array<Ref<FixedRaycaster>>::New(5);
            enum : int32_t { kFront, kBack, kHigh, kLow, kRender };
            raycasters->Set(kFront, front);
            raycasters->Set(kBack, back);
            raycasters->Set(kHigh, high);
            raycasters->Set(kLow, low);
            raycasters->Set(kRender, render);
            // Layer identifiers in the opposite order to the layers' values.
            enum : uint32_t { kBackLayer = 50, kFrontLayer = 7 };
            // Front is the later layer but has the smaller identifier, 7 against 50. Comparing
            // identifiers directly would put the Back hit first and fail the layer case.
            InstallSortingLayers(*m_Tags, { { "Back", kBackLayer }, { "Default", 0 }, { "Front", kFrontLayer } });
            struct Hit
            {
                int32_t module;
                int32_t order;
                int32_t depth;
                float distance;
                float index;
                // Rows that give no layer share 0, the Default layer, so they tie on this rule and
                // the later ones decide.
                uint32_t layer = 0;
            };
            auto result = [&](const Hit& h) {
                RaycastResult r;
                r.module = raycasters->Get(h.module);
                r.sortingLayer = int32_t(h.layer);
                r.sortingOrder = h.order;
                r.depth = h.depth;
                r.distance = h.distance;
                r.index = h.index;
                return r;
            };
            struct Case
            {
                const char* rule;
                Hit first;
                Hit second;
            };
            // The first hit is the expected winner, and no later rule would favour it. In the
            // depth row it wins by 3 to 2 but has distance 9 against 1 and index 1 against 0, so a
            // rule applied too early turns the result round.
            const std::vector<Case> cases = {
                { "camera depth over everything", { kFront, 0, 0, 9, 1 }, { kBack, 50, 50, 1, 0 } },
                { "sortOrderPriority", { kHigh, 0, 0, 9, 1 }, { kLow, 5, 5, 1, 0 } },
                { "renderOrderPriority", { kRender, 0, 0, 9, 1 }, { kLow, 5, 5, 1, 0 } },
                { "sorting layer value, not identifier", { kLow, 0, 0, 9, 1, kFrontLayer }, { kLow, 5, 5, 1, 0, kBackLayer } },
                { "sorting order", { kLow, 2, 0, 9, 1 }, { kLow, 1, 5, 1, 0 } },
                { "depth, greater first", { kLow, 1, 3, 9, 1 }, { kLow, 1, 2, 1, 0 } },
                { "distance, smaller first", { kLow, 1, 2, 1, 1 }, { kLow, 1, 2, 2, 0 } },
                { "index", { kLow, 1, 2, 1, 0 }, { kLow, 1, 2, 1, 1 } },
            };
            for (const Case& c : cases)
            {
                // Checks both directions, because Sort needs a comparison that changes sign when
                // its arguments are swapped.
                EXPECT_LT(EventSystem::CompareRaycastResults(result(c.first), result(c.second)), 0) << c.rule;
                EXPECT_GT(EventSystem::CompareRaycastResults(result(c.second), result(c.first)), 0) << c.rule;
            }
        }

        TEST_F(EventSystemTest, TheFirstSelectionLoadsFromItsFormerNameTooAndTheCurrentNameWins)
        {
            Ref<TE::GameObject> former = MakeGameObject("Former");
            Ref<TE::GameObject> current = MakeGameObject("Current");
            // Writes an object reference as JSON, with the instance ID of a live object as
            // m_FileID and 0 as m_PathID.
            auto reference = [](const Ref<TE::GameObject>& object) {
                return "{\"m_FileID\": " + std::to_string(object->GetInstanceID()) + ", \"m_PathID\": 0}";
            };
            struct Case
            {
                std::string text;
                const char* loaded;
            };
            // The two keys point at objects with different names, so the name that comes back
            // tells which key was used. The second row holds both keys with the former one first.
            const Case cases[] = {
                { "{\"m_Selected\": " + reference(former) + "}", "Former" },
                { "{\"m_Selected\": " + reference(former) + ", \"m_FirstSelected\": " + reference(current) + "}", "Current" },
            };
            // Stored data read as JSON text: a read looks the former names up
            // once the manager has woken.
            JsonModuleInitialize();
            {
                // Declared before the manager is made, so its destructor runs at the end of the
                // block, after the manager has been destroyed.
                const RunningMonoManagerRestorer running;
                MonoManager* manager = ProduceMonoManager({ "TarvoEngine.dll", UITexts::kUIImage });
                ASSERT_NE(nullptr, manager);
                for (const Case& c : cases)
                {
                    Ref<EventSystem> system = MakeSystem("Events", 0);
                    JsonScriptTransferTests::ReadScriptObjectJson(c.text, ToScriptingObject(system.GetObject()), EventSystem::StaticClass());
                    // Must hold before the next line, because NameOf reads through the reference
                    // without a null check.
                    ASSERT_FALSE(system->get_firstSelected() == nullptr) << c.text;
                    EXPECT_EQ(c.loaded, NameOf(system->get_firstSelected())) << c.text;
                }
                DestroySingleObject(manager);
            }
            JsonModuleCleanup();
        }
    }
}
