// Dispatch to receivers, the records' rules and the input-module base's
// direction, hover and input-source rules.
#include "Scripts/UI/Events/EventTestSupport.h"

namespace UIEventTests
{
    namespace
    {
        using Strings = std::vector<std::string>;

        // Gives each test an event system and one pointer record, which the click helpers and the
        // hover tests share. Both statics are replaced in SetUp, so press and hover state does not
        // carry over from one test to the next.
        class EventDispatchTest : public UIEventTest
        {
        protected:
            void SetUp() override
            {
                UIEventTest::SetUp();
                s_System = MakeComponent<EventSystem>("EventSystem");
                // The record is built on System(), so the event system has to be stored before
                // this.
                s_Pointer = New<PointerEventInfo>(System());
            }

            // True means that the target had an active receiver, not that its call went through
            // without an error.
            bool Click(const Ref<TE::GameObject>& target)
            {
                return EventDispatch::Dispatch<IPointerClickReceiver>(target, Pointer(), EventDispatch::get_pointerClickCall());
            }

            // Returns the object whose receivers were called, or null if the walk found none.
            Ref<TE::GameObject> ClickUp(const Ref<TE::GameObject>& root)
            {
                return EventDispatch::DispatchUpHierarchy<IPointerClickReceiver>(root, Pointer(), EventDispatch::get_pointerClickCall());
            }

            static Ref<EventSystem> System() { return s_System.Get(); }
            static Ref<PointerEventInfo> Pointer() { return s_Pointer.Get(); }

            // Fixtures live in native memory: their script objects are held
            // as roots.
            static inline StaticRef<EventSystem> s_System;
            static inline StaticRef<PointerEventInfo> s_Pointer;
        };

        TEST_F(EventDispatchTest, OnlyActiveReceiversAreCalled)
        {
            struct Case
            {
                const char* name;
                bool firstEnabled;
                bool objectActive;
                // Expected from both Dispatch and CanReceive, which have to agree because they
                // gather receivers in the same way.
                bool result;
                Strings called;
            };
            // In the first row only the second recorder is left, so there is one entry and the
            // result is still true. In the last row both recorders are enabled, but the inactive
            // object stops the collection before any component is looked at.
            const std::vector<Case> cases = {
                { "a disabled behaviour is skipped", false, true, true, { "click Target" } },
                { "both enabled", true, true, true, { "click Target", "click Target" } },
                { "an inactive object has none", true, false, false, {} },
            };
            for (const Case& c : cases)
            {
                Ref<ClickRecorder> first = MakeComponent<ClickRecorder>("Target");
                // The second recorder keeps its default enabled state in every case; only the
                // first is switched.
                first->get_gameObject()->AddComponent<ClickRecorder>();
                first->set_enabled(c.firstEnabled);
                first->get_gameObject()->SetActive(c.objectActive);
                EXPECT_EQ(c.result, Click(first->get_gameObject())) << c.name;
                EXPECT_EQ(c.called, TakeLog()) << c.name;
                // Asked after the log was taken, with the object still in the state the case gave
                // it.
                EXPECT_EQ(c.result, EventDispatch::CanReceive<IPointerClickReceiver>(first->get_gameObject())) << c.name;
            }
        }

        // The child has a receiver, but a disabled one, so the walk has to treat the child like an
        // object with none and go on to the parent.
        TEST_F(EventDispatchTest, TheHierarchyWalkSkipsAnObjectWhoseOnlyReceiverIsDisabled)
        {
            Ref<ClickRecorder> parent = MakeComponent<ClickRecorder>("Parent");
            Ref<TE::GameObject> child = MakeChild("Child", parent->get_gameObject());
            child->AddComponent<ClickRecorder>()->set_enabled(false);
            // This direct click must reach nobody. The log is not taken until after the walk, so
            // its single parent entry covers this call too.
            EXPECT_FALSE(Click(child));
            EXPECT_EQ(parent->get_gameObject().GetObject(), ClickUp(child).GetObject());
            EXPECT_EQ((Strings{ "click Parent" }), TakeLog());
            // The search without a call has to name the same object as the dispatch did.
            EXPECT_EQ(parent->get_gameObject().GetObject(), EventDispatch::FindReceiverObject<IPointerClickReceiver>(child).GetObject());
            // A null root is a normal input for both walks and gives a null result, not an error.
            EXPECT_TRUE(EventDispatch::FindReceiverObject<IPointerClickReceiver>(nullptr).IsNull());
            EXPECT_TRUE(ClickUp(nullptr).IsNull());
        }

        // The first recorder raises and the second does not. Dispatch catches the error inside its
        // loop, logs it and goes on, so the click still counts as received.
        TEST_F(EventDispatchTest, ARaisingReceiverIsLoggedAndTheNextStillRuns)
        {
            Ref<ClickRecorder> failing = MakeComponent<ClickRecorder>("Target");
            failing->raises = true;
            failing->get_gameObject()->AddComponent<ClickRecorder>();
            {
                LogCapture log;
                EXPECT_TRUE(Click(failing->get_gameObject()));
                EXPECT_TRUE(log.ExpectMessage("InvalidOperationException: click failed", kLogTypeException));
            }
            // Two entries: the failing recorder writes its own before it raises, and the second
            // shows that the loop continued.
            EXPECT_EQ((Strings{ "click Target", "click Target" }), TakeLog());
        }

        // The record check fails before OnPointerClick is entered. Dispatch therefore logs an
        // ArgumentException and still returns true, because a receiver was there, while the
        // recorder's own log stays empty.
        TEST_F(EventDispatchTest, APointerCallRefusesAPlainRecord)
        {
            Ref<ClickRecorder> receiver = MakeComponent<ClickRecorder>("Target");
            {
                LogCapture log;
                EXPECT_TRUE(EventDispatch::Dispatch<IPointerClickReceiver>(receiver->get_gameObject(), New<BaseEventInfo>(System()),
                    EventDispatch::get_pointerClickCall()));
                EXPECT_TRUE(log.ExpectMessage("ArgumentException: The event record is a BaseEventInfo, where the receiver takes a PointerEventInfo.", kLogTypeException));
            }
            EXPECT_TRUE(TakeLog().empty());
        }

        TEST_F(EventDispatchTest, ANestedHierarchyDispatchLeavesTheOuterWalkIntact)
        {
            // The outer walk goes from Leaf (no receiver) to Root, whose
            // receiver walks another chain, handled by that chain's root.
            // The outer walk still answers with its own object.
            Ref<ClickRecorder> root = MakeComponent<ClickRecorder>("Root");
            Ref<TE::GameObject> leaf = MakeChild("Leaf", root->get_gameObject());
            Ref<ClickRecorder> other = MakeComponent<ClickRecorder>("OtherRoot");
            Ref<TE::GameObject> otherLeaf = MakeChild("OtherLeaf", other->get_gameObject());
            Ref<TE::GameObject> otherDeep = MakeChild("OtherDeep", otherLeaf);
            // The inner walk covers three objects, OtherDeep, OtherLeaf and OtherRoot, against two
            // in the outer one. With a shared list, the outer loop would go on over the inner
            // chain's entries.
            root->nested = otherDeep;
            EXPECT_EQ(root->get_gameObject().GetObject(), ClickUp(leaf).GetObject());
            EXPECT_EQ((Strings{ "click Root", "click OtherRoot", "nested handled by OtherRoot" }), TakeLog());

            // The same from the first object of the outer chain.
            leaf->AddComponent<ClickRecorder>()->nested = otherDeep;
            // Leaf now has a receiver of its own, so the outer walk ends at its first object and
            // Root adds no entry.
            Ref<TE::GameObject> handled = ClickUp(leaf);
            EXPECT_EQ(leaf.GetObject(), handled.GetObject());
            EXPECT_EQ((Strings{ "click Leaf", "click OtherRoot", "nested handled by OtherRoot" }), TakeLog());
        }

        TEST_F(EventDispatchTest, PressObjectKeepsTheLastPress)
        {
            Ref<TE::GameObject> a = MakeGameObject("A");
            // The press goes from null to A, so the value moved to lastPressObject is null.
            Pointer()->set_pressObject(a);
            EXPECT_TRUE(Pointer()->lastPressObject.IsNull());
            // Setting the same object again must change nothing; without the early return in the
            // setter, A would become its own last press.
            Pointer()->set_pressObject(a);
            EXPECT_TRUE(Pointer()->lastPressObject.IsNull());
            // Ending the press moves A to lastPressObject and leaves the current press null.
            Pointer()->set_pressObject(nullptr);
            EXPECT_EQ(a.GetObject(), Pointer()->lastPressObject.GetObject());
            EXPECT_TRUE(Pointer()->get_pressObject().IsNull());
        }

        TEST_F(EventDispatchTest, RaycastResultDefaultsAndTheCameraOfADestroyedRaycaster)
        {
            RaycastResult fresh;
            // A fresh result and a cleared one differ: the normal's y is 0 in the first and 1 in
            // the second, because Clear sets the normal to (0, 1, 0).
            EXPECT_EQ(0, fresh.worldNormal.y);
            EXPECT_EQ(0, fresh.index);
            RaycastResult cleared;
            cleared.distance = 4;
            cleared.Clear();
            EXPECT_EQ(0, cleared.distance);
            EXPECT_EQ(0, cleared.worldNormal.x);
            EXPECT_EQ(1, cleared.worldNormal.y);
            EXPECT_EQ(0, cleared.worldNormal.z);
            EXPECT_EQ("", std::string(cleared.ToString()->ToUTF8().c_str()));

            Ref<TE::Camera> camera = MakeComponent<TE::Camera>("Camera");
            Ref<FixedRaycaster> raycaster = MakeComponent<FixedRaycaster>("Raycaster");
            raycaster->camera = camera;
            // The enter camera is not stored in the record. It is looked up through the module of
            // the current raycast each time it is asked for.
            Pointer()->pointerCurrentRaycast.module = raycaster;
            EXPECT_EQ(camera.GetObject(), Pointer()->get_enterEventCamera().GetObject());
            // The record's module field is not reset here, yet the camera lookup has to give null
            // once the raycaster is destroyed.
            TE::Object::DestroyImmediate(raycaster);
            EXPECT_TRUE(Pointer()->get_enterEventCamera().IsNull());
        }

        TEST_F(EventDispatchTest, MoveDirections)
        {
            struct Case
            {
                float x, y, deadZone;
                MoveDirection expected;
            };
            // The first vector is about 0.58 long and so falls inside the dead zone of 0.6. Equal
            // axes go to the vertical direction, as (0.6, 0.6) gives Up. A zero vector with a zero
            // dead zone is not None: it counts as a tie with no upward part, which gives Down.
            const std::vector<Case> cases = {
                { 0.5f, 0.3f, 0.6f, MoveDirection::None },
                { 0.6f, 0.6f, 0.6f, MoveDirection::Up },
                { -0.7f, 0.1f, 0.6f, MoveDirection::Left },
                { 0.7f, -0.1f, 0.6f, MoveDirection::Right },
                { 0.0f, -1.0f, 0.6f, MoveDirection::Down },
                { 0.0f, 0.0f, 0.0f, MoveDirection::Down },
            };
            for (const Case& c : cases)
                EXPECT_EQ(c.expected, InputModuleBase::MoveDirectionOf(c.x, c.y, c.deadZone)) << c.x << ", " << c.y;
            // Leaves out the dead zone, so the default argument has to reject the same vector as
            // the first row does.
            EXPECT_EQ(MoveDirection::None, InputModuleBase::MoveDirectionOf(0.5f, 0.3f));
        }

        // Hover receivers: an enter and exit recorder on each object.
        class HoverRecorder : public TE::MonoBehaviour, public IPointerEnterReceiver, public IPointerExitReceiver
        {
            TARVO_CLASS_NAMED(HoverRecorder, TE::MonoBehaviour, "HoverRecorder", "UIEventTests", "UIEventTests.dll", IPointerEnterReceiver, IPointerExitReceiver)
        public:
            // The two handlers write to the same log, so a test can check the order of exits and
            // enters as well as their presence.
            void OnPointerEnter(const Ref<PointerEventInfo>&) override { Log().push_back("enter " + NameOf(get_gameObject())); }
            void OnPointerExit(const Ref<PointerEventInfo>&) override { Log().push_back("exit " + NameOf(get_gameObject())); }
        };

        class HoverTest : public EventDispatchTest
        {
        protected:
            void SetUp() override
            {
                EventDispatchTest::SetUp();
                // A function-local static runs its initializer once, so the class is registered by
                // the first hover test only. The later ones check the error count saved then.
                static const int32_t s_Errors = [] {
                    ScriptRegistration r("UIEventTests.dll");
                    r.Class<HoverRecorder>("UIEventTests", "HoverRecorder").Implements<IPointerEnterReceiver>().Implements<IPointerExitReceiver>();
                    MonoScript::CreateForClass(HoverRecorder::StaticClass());
                    return r.GetErrorCount();
                }();
                EXPECT_EQ(0, s_Errors);
                // The module goes on the event system's own object, since a module enabled without
                // an event system raises an error.
                s_Module = System()->get_gameObject()->AddComponent<TestModule>();
            }

            Ref<TE::GameObject> Hoverable(const char* name, const Ref<TE::GameObject>& parent)
            {
                Ref<TE::GameObject> object = parent != nullptr ? MakeChild(name, parent) : MakeGameObject(name);
                object->AddComponent<HoverRecorder>();
                return object;
            }

            // Names the record's hovered objects in list order, so a test can check which objects
            // stayed and where new ones were added.
            Strings Hovered()
            {
                Strings names;
                for (int32_t i = 0; i < Pointer()->hoveredObjects->get_Count(); ++i)
                    names.push_back(NameOf(Pointer()->hoveredObjects->get_Item(i)));
                return names;
            }

            static Ref<TestModule> Module() { return s_Module.Get(); }
            static inline StaticRef<TestModule> s_Module;
        };

        // Two trees are used: P with children A and B, and Q with child C. Moves within a tree
        // keep the shared ancestor hovered, and moves between trees replace the whole chain.
        TEST_F(HoverTest, EnterAndExitFollowTheCommonAncestor)
        {
            Ref<TE::GameObject> p = Hoverable("P", nullptr);
            Ref<TE::GameObject> a = Hoverable("A", p);
            Ref<TE::GameObject> b = Hoverable("B", p);
            Ref<TE::GameObject> q = Hoverable("Q", nullptr);
            Ref<TE::GameObject> c = Hoverable("C", q);

            // Entering from nothing reports the target first and then its parents.
            Module()->UpdateHoverState(Pointer(), a);
            EXPECT_EQ((Strings{ "enter A", "enter P" }), TakeLog());
            // P is above both A and B, so it gets neither an exit nor an enter.
            Module()->UpdateHoverState(Pointer(), b);
            EXPECT_EQ((Strings{ "exit A", "enter B" }), TakeLog());
            // P stayed in the list when A was removed, and B was added behind it.
            EXPECT_EQ((Strings{ "P", "B" }), Hovered());
            // The target is unchanged, so no event is sent.
            Module()->UpdateHoverState(Pointer(), b);
            EXPECT_TRUE(TakeLog().empty());
            // B and C have no common ancestor: the old chain is left up to its root before the new
            // one is entered.
            Module()->UpdateHoverState(Pointer(), c);
            EXPECT_EQ((Strings{ "exit B", "exit P", "enter C", "enter Q" }), TakeLog());
            // A null target leaves the whole chain and also resets the list and the enter object.
            Module()->UpdateHoverState(Pointer(), nullptr);
            EXPECT_EQ((Strings{ "exit C", "exit Q" }), TakeLog());
            EXPECT_TRUE(Hovered().empty());
            EXPECT_TRUE(Pointer()->enterObject.IsNull());
        }

        // A source of a derived type, some module's own feed.
        class FedInput : public InputSource
        {
            TARVO_CLASS_NAMED(FedInput, InputSource, "FedInput", "UIEventTests", "UIEventTests.dll")
        };

        // The module must not take a derived source it finds on the same object for its default
        // one. It is expected to add a plain InputSource and to keep using that.
        TEST_F(HoverTest, APlainInputSourceIsAddedBesideADerivedOne)
        {
            static const int32_t s_Errors = [] {
                ScriptRegistration r("UIEventTests.dll");
                r.Class<FedInput>("UIEventTests", "FedInput");
                MonoScript::CreateForClass(FedInput::StaticClass());
                return r.GetErrorCount();
            }();
            EXPECT_EQ(0, s_Errors);
            Ref<FedInput> fed = System()->get_gameObject()->AddComponent<FedInput>();
            Ref<InputSource> input = Module()->get_input();
            ASSERT_FALSE(input.IsNull());
            EXPECT_NE(As<ScriptObject>(fed).GetObject(), As<ScriptObject>(input).GetObject());
            // Compares the exact class; a test by cast would accept FedInput as well.
            EXPECT_EQ(InputSource::StaticClass(), input->GetClass());
            // A second request has to return the same component and not add another.
            EXPECT_EQ(input.GetObject(), Module()->get_input().GetObject());
        }

        TEST_F(EventDispatchTest, AModuleWithoutAnEventSystemRaisesOnEnable)
        {
            // The error is the expected outcome here, so the capture has to let it pass.
            LogCapture log(LogCapture::kAllowErrors);
            Ref<TE::GameObject> lone = MakeGameObject("Lone");
            lone->AddComponent<TestModule>();
            bool logged = false;
            // Searches all captured messages, as the exception need not be the only one or stand
            // alone in its text.
            for (const CapturedLogMessage& m : log.GetMessages())
                logged = logged || m.message.find("NullReferenceException") != std::string::npos;
            EXPECT_TRUE(logged);
        }
    }
}
