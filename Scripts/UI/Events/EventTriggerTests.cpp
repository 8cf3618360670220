// The event trigger: entries by kind in list order, entries a callback
// appends, the trigger's own kind numbers, and a trigger on a parent
// beside a child's own receiver.
#include "Scripts/UI/Events/EventTestSupport.h"
#include "Scripts/UI/Events/EventTrigger.h"

namespace UIEventTests
{
    namespace
    {
        // Lets Grow, a plain function with no captured state, reach the trigger under test. It
        // must be set before any dispatch that runs Grow.
        StaticRef<EventTrigger> s_Trigger;

        void First(Ref<BaseEventInfo>) { Log().push_back("first"); }
        void Second(Ref<BaseEventInfo>) { Log().push_back("second"); }
        // Logs the class of the object received, which shows that a callback declared for
        // BaseEventInfo still gets the full PointerEventInfo.
        void Hover(Ref<BaseEventInfo> eventInfo) { Log().push_back(std::string("hover ") + eventInfo->GetClass()->name); }

        // Appends another entry of its own kind while running.
        void Grow(Ref<BaseEventInfo>)
        {
            Log().push_back("grow");
            Ref<EventTriggerEntry> entry = New<EventTriggerEntry>();
            entry->eventID = EventTriggerKind::PointerDown;
            // The appended entry runs Grow too, so the number of Grow entries doubles with each
            // pointer down event: 1, 2, 4.
            entry->callback->AddListener(TE::Events::TarvoAction<Ref<BaseEventInfo>>::FromFunction(&Grow));
            s_Trigger->get_triggers()->Add(entry);
        }

        class EventTriggerTest : public UIEventTest
        {
        protected:
            void TearDown() override
            {
                // Dropped before the base teardown, so the static reference does not carry the
                // trigger over into the next test.
                s_Trigger = nullptr;
                UIEventTest::TearDown();
            }

            // Appends at the end of the list, so the order of AddEntry calls is the order in which
            // callbacks are expected to run.
            static void AddEntry(const Ref<EventTrigger>& trigger, EventTriggerKind kind, void (*callback)(Ref<BaseEventInfo>))
            {
                Ref<EventTriggerEntry> entry = New<EventTriggerEntry>();
                entry->eventID = kind;
                entry->callback->AddListener(TE::Events::TarvoAction<Ref<BaseEventInfo>>::FromFunction(callback));
                trigger->get_triggers()->Add(entry);
            }

            // Makes a new EventSystem on each call, so a test calls it once and keeps the record.
            Ref<PointerEventInfo> Pointer() { return New<PointerEventInfo>(MakeComponent<EventSystem>("Events")); }
        };

        TEST_F(EventTriggerTest, EntriesOfTheKindRunInListOrderAndAppendedOnesWaitForTheNextEvent)
        {
            Ref<EventTrigger> trigger = MakeComponent<EventTrigger>("Trigger");
            s_Trigger = trigger;
            Ref<PointerEventInfo> pointer = Pointer();
            // The list has not been asked for yet, so this dispatch also covers Execute creating
            // it and looping over nothing.
            EXPECT_TRUE(EventDispatch::Dispatch<IPointerClickReceiver>(trigger->get_gameObject(), pointer, EventDispatch::get_pointerClickCall()))
                << "no entries: received, nothing done";
            EXPECT_TRUE(TakeLog().empty());

            // A new entry reacts to clicks.
            Ref<EventTriggerEntry> fresh = New<EventTriggerEntry>();
            EXPECT_EQ(EventTriggerKind::PointerClick, fresh->eventID);
            fresh->callback->AddListener(TE::Events::TarvoAction<Ref<BaseEventInfo>>::FromFunction(&First));
            trigger->get_triggers()->Add(fresh);
            // Second goes in ahead of First, so the expected log can only come from list order.
            AddEntry(trigger, EventTriggerKind::PointerDown, &Second);
            AddEntry(trigger, EventTriggerKind::PointerDown, &First);
            AddEntry(trigger, EventTriggerKind::PointerDown, &Grow);
            EventDispatch::Dispatch<IPointerClickReceiver>(trigger->get_gameObject(), pointer, EventDispatch::get_pointerClickCall());
            // Four entries are in the list, but only the fresh one has the click kind.
            EXPECT_EQ((std::vector<std::string>{ "first" }), TakeLog());
            EventDispatch::Dispatch<IPointerDownReceiver>(trigger->get_gameObject(), pointer, EventDispatch::get_pointerDownCall());
            // Execute counted four entries before the loop. Grow adds a fifth at index 4 during
            // the last step, and the loop has already fixed its end at index 3.
            EXPECT_EQ((std::vector<std::string>{ "second", "first", "grow" }), TakeLog());
            EventDispatch::Dispatch<IPointerDownReceiver>(trigger->get_gameObject(), pointer, EventDispatch::get_pointerDownCall());
            // Now five entries are counted, two of them Grow, which leaves seven in the list for a
            // later event.
            EXPECT_EQ((std::vector<std::string>{ "second", "first", "grow", "grow" }), TakeLog());

            // The trigger's numbers, not the receiver table's order.
            struct Case
            {
                EventTriggerKind kind;
                int32_t value;
            };
            for (const Case& c : { Case{ EventTriggerKind::Drag, 5 }, Case{ EventTriggerKind::Scroll, 7 }, Case{ EventTriggerKind::InitializePotentialDrag, 12 },
                     Case{ EventTriggerKind::Cancel, 16 } })
                EXPECT_EQ(c.value, int32_t(c.kind));
            // Only Drag gets an entry. The scroll event below is received as well but matches
            // none, so the log holds a single line.
            AddEntry(trigger, EventTriggerKind::Drag, &Second);
            EventDispatch::Dispatch<IDragReceiver>(trigger->get_gameObject(), pointer, EventDispatch::get_dragCall());
            EventDispatch::Dispatch<IScrollReceiver>(trigger->get_gameObject(), pointer, EventDispatch::get_scrollCall());
            EXPECT_EQ((std::vector<std::string>{ "second" }), TakeLog());
        }

        TEST_F(EventTriggerTest, AParentsTriggerMissesAClickItsChildHandlesButHearsTheHover)
        {
            Ref<EventTrigger> trigger = MakeComponent<EventTrigger>("Parent");
            AddEntry(trigger, EventTriggerKind::PointerClick, &First);
            AddEntry(trigger, EventTriggerKind::PointerEnter, &Hover);
            AddEntry(trigger, EventTriggerKind::PointerExit, &Hover);
            // The child has its own click receiver, while the trigger with the click and hover
            // entries sits on the parent.
            Ref<TE::GameObject> child = MakeChild("Child", trigger->get_gameObject());
            child->AddComponent<ClickRecorder>();
            Ref<PointerEventInfo> pointer = Pointer();
            // The search starts at the child and returns the object that handled the click.
            // Getting the child back, with no "first" in the log, shows that the parent's trigger
            // was not run.
            Ref<TE::GameObject> handler = EventDispatch::DispatchUpHierarchy<IPointerClickReceiver>(child, pointer, EventDispatch::get_pointerClickCall());
            EXPECT_EQ(child.GetObject(), handler.GetObject());
            EXPECT_EQ((std::vector<std::string>{ "click Child" }), TakeLog());

            // The module goes on the same object as the pointer's event system.
            Ref<TestModule> module = pointer->m_EventSystem->get_gameObject()->AddComponent<TestModule>();
            // Moving onto the child enters the parent as well, and the null target then leaves
            // both. The parent's trigger therefore logs one line for the enter and one for the
            // exit.
            module->UpdateHoverState(pointer, child);
            module->UpdateHoverState(pointer, nullptr);
            EXPECT_EQ((std::vector<std::string>{ "hover PointerEventInfo", "hover PointerEventInfo" }), TakeLog());
        }
    }
}
