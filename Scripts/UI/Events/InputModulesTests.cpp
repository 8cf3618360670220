// The pointer modules over a scripted input source and a raycaster of
// screen zones: touch and mouse records, presses, clicks and multi-clicks,
// drags and their threshold, drops, scrolls, the locked cursor, keyboard
// navigation with its repeat timing, activation and deactivation, and the
// touch module's emulated touch.
#include <string>
#include <vector>
#include "Scripts/UI/Events/EventTestSupport.h"
#include "Scripts/UI/Events/StandaloneInputModule.h"
#include "Scripts/UI/Events/TouchInputModule.h"

namespace UIEventTests
{
    namespace
    {
        using Strings = std::vector<std::string>;

        // The input the modules read, set by each case before a frame.
        class ScriptedInput : public InputSource
        {
            // Each case writes the public fields and the module reads them back through the
            // overrides, so no case depends on a real device. The engine's own input service is
            // left out for the overrides given here.
            TARVO_CLASS_NAMED(ScriptedInput, InputSource, "ScriptedInput", "UIEventTests", "UIEventTests.dll")
        public:
            // get_touchCount, GetTouch and EndFrame use the list without a null check, so it has
            // to exist before the first frame.
            void Ctor() { touches = New<List<TE::Touch>>(); }

            bool get_mousePresent() override { return mousePresent; }
            // The button number indexes arrays of three directly, so only 0, 1 and 2 may be asked
            // for.
            bool GetMouseButtonDown(int32_t button) override { return down[button]; }
            bool GetMouseButtonUp(int32_t button) override { return up[button]; }
            bool GetMouseButton(int32_t button) override { return held[button]; }
            TE::Vector2 get_mousePosition() override { return mousePosition; }
            TE::Vector2 get_mouseScrollDelta() override { return scroll; }
            bool get_touchSupported() override { return touchSupported; }
            int32_t get_touchCount() override { return touches->get_Count(); }
            TE::Touch GetTouch(int32_t index) override { return touches->get_Item(index); }
            // The axis value is separate from the button flags below: a case can hold a direction
            // without a new press by setting horizontal alone. Other axis names read as 0.
            float GetAxisRaw(const Ref<String>& axis) override { return Is(axis, UITexts::kHorizontalAxis) ? horizontal : (Is(axis, UITexts::kVerticalAxis) ? vertical : 0); }
            bool GetButtonDown(const Ref<String>& name) override
            {
                return (Is(name, UITexts::kHorizontalAxis) && horizontalDown) || (Is(name, UITexts::kVerticalAxis) && verticalDown) ||
                    (Is(name, UITexts::kSubmitButton) && submitDown) || (Is(name, UITexts::kCancelButton) && cancelDown);
            }

            // The left button goes down at the position, or up there.
            void Press(TE::Vector2 at)
            {
                // down lasts for one frame, while held stays true until Release, so later frames
                // can move the pointer with the button still pressed by changing mousePosition
                // alone.
                mousePosition = at;
                down[0] = held[0] = true;
            }
            void Release(TE::Vector2 at)
            {
                mousePosition = at;
                up[0] = true;
                held[0] = false;
            }
            // Queues one touch for the coming frame only. A finger that stays on the screen must
            // be queued again before each frame, as the list is emptied when the frame ends.
            void Touch(int32_t finger, TE::Vector2 at, TE::TouchPhase phase, TE::TouchType type = TE::TouchType::Direct)
            {
                TE::Touch touch;
                touch.m_FingerId = finger;
                touch.m_Position = at;
                touch.m_Phase = phase;
                touch.m_Type = type;
                touches->Add(touch);
            }
            // What holds for one frame only.
            void EndFrame()
            {
                // held, mousePosition, horizontal and vertical are kept on purpose: they describe
                // a state that goes on, and a case that needs a rest must set them back itself.
                down[0] = down[1] = down[2] = up[0] = up[1] = up[2] = false;
                horizontalDown = verticalDown = submitDown = cancelDown = false;
                scroll = TE::Vector2();
                touches->Clear();
            }

            // Both devices are present by default, so the cases for mouse and touch share one
            // fixture and only the emulated touch case has to switch touch off.
            bool mousePresent = true;
            bool touchSupported = true;
            bool down[3] = {};
            bool up[3] = {};
            bool held[3] = {};
            TE::Vector2 mousePosition;
            TE::Vector2 scroll;
            Ref<List<TE::Touch>> touches;
            float horizontal = 0;
            float vertical = 0;
            bool horizontalDown = false;
            bool verticalDown = false;
            bool submitDown = false;
            bool cancelDown = false;

        private:
            // Compares by content: the name arrives as a script string and the constant is plain C
            // text, so one of them has to be converted first.
            static bool Is(const Ref<String>& name, const char* text) { return name->ToUTF8() == text; }
        };

        // Hits objects[i] for a pointer whose x lies in [100 i, 100 i + 100).
        class ZoneRaycaster : public RaycasterBase
        {
            TARVO_CLASS_NAMED(ZoneRaycaster, RaycasterBase, "ZoneRaycaster", "UIEventTests", "UIEventTests.dll")
        public:
            void Raycast(const Ref<PointerEventInfo>& eventInfo, const Ref<List<RaycastResult>>& results) override
            {
                // The cast cuts toward zero, so x = 150 gives zone 1, but x = -1 gives -0.01 and
                // then zone 0. The test for x < 0 below keeps a pointer left of the screen from
                // hitting zone 0. The y coordinate plays no part.
                const int32_t zone = static_cast<int32_t>(eventInfo->position.x / 100.0f);
                // A null entry is a zone with no object. InZone leaves such gaps when it fills a
                // high zone first.
                if (eventInfo->position.x < 0 || objects == nullptr || zone >= objects->get_Count() || objects->get_Item(zone) == nullptr)
                    return;
                RaycastResult hit;
                hit.m_GameObject = objects->get_Item(zone);
                hit.module = RefTo(this);
                // The hit's place among the results so far, counted from 0, so a hit added after
                // others gets a higher index.
                hit.index = static_cast<float>(results->get_Count());
                results->Add(hit);
            }
            Ref<TE::Camera> get_eventCamera() override { return nullptr; }

            Ref<List<Ref<TE::GameObject>>> objects;
        };

// Record has to be the parameter type the receiver's method declares, or `override` does not
// compile. The word given here is what the expected logs spell out.
#define UI_RECORDS(Receiver, Operation, Record, word) \
    void Operation(const Ref<Record>& eventInfo) override { Note(word, eventInfo); }

        // Base of the three recorders. It turns events into lines of one shared log, so a case can
        // check the order of events across several objects by comparing a list of strings.
        class Recorder : public TE::MonoBehaviour
        {
            TARVO_CLASS_NAMED(Recorder, TE::MonoBehaviour, "Recorder", "UIEventTests", "UIEventTests.dll")
        protected:
            void Note(const char* word, const Ref<BaseEventInfo>& eventInfo)
            {
                // A line is the word and the object's name, as in "down A". A click adds its
                // count, as in "click A 2", and an axis event adds the direction as a number.
                std::string line = std::string(word) + " " + NameOf(get_gameObject());
                if (Ref<PointerEventInfo> pointer = As<PointerEventInfo>(eventInfo); pointer != nullptr && std::string(word) == "click")
                    line += " " + std::to_string(pointer->clickCount);
                if (Ref<AxisEventInfo> axis = As<AxisEventInfo>(eventInfo); axis != nullptr)
                    line += " " + std::to_string(static_cast<int32_t>(axis->moveDir));
                Log().push_back(line);
            }
        };

        // A button: hover, press, release and click.
        class ButtonRecorder : public Recorder, public IPointerEnterReceiver, public IPointerExitReceiver, public IPointerDownReceiver,
                               public IPointerUpReceiver, public IPointerClickReceiver
        {
            TARVO_CLASS_NAMED(ButtonRecorder, Recorder, "ButtonRecorder", "UIEventTests", "UIEventTests.dll", IPointerEnterReceiver, IPointerExitReceiver,
                IPointerDownReceiver, IPointerUpReceiver, IPointerClickReceiver)
        public:
            UI_RECORDS(IPointerEnterReceiver, OnPointerEnter, PointerEventInfo, "enter")
            UI_RECORDS(IPointerExitReceiver, OnPointerExit, PointerEventInfo, "exit")
            UI_RECORDS(IPointerDownReceiver, OnPointerDown, PointerEventInfo, "down")
            UI_RECORDS(IPointerUpReceiver, OnPointerUp, PointerEventInfo, "up")
            UI_RECORDS(IPointerClickReceiver, OnPointerClick, PointerEventInfo, "click")
        };

        // A scroll view: drags, drops and scrolls; `threshold` false drags
        // from the first movement.
        class ViewRecorder : public Recorder, public IInitializePotentialDragReceiver, public IBeginDragReceiver, public IDragReceiver,
                             public IEndDragReceiver, public IDropReceiver, public IScrollReceiver
        {
            TARVO_CLASS_NAMED(ViewRecorder, Recorder, "ViewRecorder", "UIEventTests", "UIEventTests.dll", IInitializePotentialDragReceiver,
                IBeginDragReceiver, IDragReceiver, IEndDragReceiver, IDropReceiver, IScrollReceiver)
        public:
            // Leaves no line in the log. It only copies the view's choice into the pointer's
            // record, so threshold must be set before the press that starts the drag.
            void OnInitializePotentialDrag(const Ref<PointerEventInfo>& eventInfo) override { eventInfo->useDragThreshold = threshold; }
            UI_RECORDS(IBeginDragReceiver, OnBeginDrag, PointerEventInfo, "begin-drag")
            UI_RECORDS(IDragReceiver, OnDrag, PointerEventInfo, "drag")
            UI_RECORDS(IEndDragReceiver, OnEndDrag, PointerEventInfo, "end-drag")
            UI_RECORDS(IDropReceiver, OnDrop, PointerEventInfo, "drop")
            UI_RECORDS(IScrollReceiver, OnScroll, PointerEventInfo, "scroll")

            bool threshold = true;
        };

        // A selectable: selection and navigation; its submit may select
        // `onSubmit`.
        class NavigationRecorder : public Recorder, public ISelectReceiver, public IDeselectReceiver, public IMoveReceiver, public ISubmitReceiver,
                                   public ICancelReceiver
        {
            TARVO_CLASS_NAMED(NavigationRecorder, Recorder, "NavigationRecorder", "UIEventTests", "UIEventTests.dll", ISelectReceiver, IDeselectReceiver,
                IMoveReceiver, ISubmitReceiver, ICancelReceiver)
        public:
            UI_RECORDS(ISelectReceiver, OnSelect, BaseEventInfo, "select")
            UI_RECORDS(IDeselectReceiver, OnDeselect, BaseEventInfo, "deselect")
            UI_RECORDS(IMoveReceiver, OnMove, AxisEventInfo, "move")
            UI_RECORDS(ICancelReceiver, OnCancel, BaseEventInfo, "cancel")
            void OnSubmit(const Ref<BaseEventInfo>& eventInfo) override
            {
                // Noted before the selection changes, so "submit" comes ahead of the deselect and
                // select lines that SetSelected causes.
                Note("submit", eventInfo);
                if (onSubmit != nullptr)
                    eventInfo->m_EventSystem->SetSelected(onSubmit);
            }

            Ref<TE::GameObject> onSubmit;
        };
#undef UI_RECORDS

        void EnsureModuleTestClassesRegistered()
        {
            // A local static runs its initializer once per process, so the classes are registered
            // for the first case only although each SetUp calls this. The error count is kept,
            // which makes the check below fail in later cases too.
            static const int32_t s_Errors = [] {
                ScriptRegistration r("UIEventTests.dll");
                r.Class<ScriptedInput>("UIEventTests", "ScriptedInput");
                // The base class Recorder is registered ahead of the three classes derived from
                // it.
                r.Class<ZoneRaycaster>("UIEventTests", "ZoneRaycaster");
                r.Class<Recorder>("UIEventTests", "Recorder");
                r.Class<ButtonRecorder>("UIEventTests", "ButtonRecorder")
                    .Implements<IPointerEnterReceiver>()
                    .Implements<IPointerExitReceiver>()
                    .Implements<IPointerDownReceiver>()
                    .Implements<IPointerUpReceiver>()
                    .Implements<IPointerClickReceiver>();
                r.Class<ViewRecorder>("UIEventTests", "ViewRecorder")
                    .Implements<IInitializePotentialDragReceiver>()
                    .Implements<IBeginDragReceiver>()
                    .Implements<IDragReceiver>()
                    .Implements<IEndDragReceiver>()
                    .Implements<IDropReceiver>()
                    .Implements<IScrollReceiver>();
                r.Class<NavigationRecorder>("UIEventTests", "NavigationRecorder")
                    .Implements<ISelectReceiver>()
                    .Implements<IDeselectReceiver>()
                    .Implements<IMoveReceiver>()
                    .Implements<ISubmitReceiver>()
                    .Implements<ICancelReceiver>();
                // Recorder is not in this list: the cases add only its derived classes to objects.
                for (const ScriptClass* klass : { ScriptedInput::StaticClass(), ZoneRaycaster::StaticClass(), ButtonRecorder::StaticClass(),
                         ViewRecorder::StaticClass(), NavigationRecorder::StaticClass() })
                    MonoScript::CreateForClass(klass);
                return r.GetErrorCount();
            }();
            EXPECT_EQ(0, s_Errors);
        }

        // Shared by both module types: Module decides which one is added to the event system's
        // object. Cases set the input, run Frame and compare the log.
        template<class Module>
        class PointerModuleTest : public UIEventTest
        {
        protected:
            void SetUp() override
            {
                UIEventTest::SetUp();
                // Has to come before the first AddComponent below, since that creates a component
                // of a class registered here.
                EnsureModuleTestClassesRegistered();
                m_System = MakeComponent<EventSystem>("Events");
                m_Input = m_System->get_gameObject()->template AddComponent<ScriptedInput>();
                m_Module = m_System->get_gameObject()->template AddComponent<Module>();
                // Set before the first frame, so the module reads the scripted input from the
                // start and get_input does not fall back to a plain InputSource.
                m_Module->m_InputOverride = m_Input.Get();
                m_Zones = MakeComponent<ZoneRaycaster>("Zones");
                m_Zones->objects = New<List<Ref<TE::GameObject>>>();
                // The module activates in the first frame and processes from
                // the next.
                Frame();
                // Empties the log, so a case starts with no lines left from the setup.
                TakeLog();
            }

            // The object in zone `zone` (x from 100 zone), under a parent.
            template<class R>
            Ref<R> InZone(int32_t zone, const char* name, const Ref<TE::GameObject>& parent = Ref<TE::GameObject>())
            {
                // The new object is a root when no parent is given. With a parent it becomes a
                // child, which lets a case check events that pass from the hit object to one above
                // it.
                Ref<TE::GameObject> object = parent == nullptr ? MakeGameObject(name) : MakeChild(name, parent);
                // Pads with null up to the zone, so zones can be filled in any order. On an empty
                // list, zone 5 adds six entries, 0 to 5, and the next line replaces the last.
                while (m_Zones->objects->get_Count() <= zone)
                    m_Zones->objects->Add(nullptr);
                // Replaces what the zone held. A view put in zone 0 is no longer hit itself once
                // its button takes zone 0, and is then reached only as the button's parent.
                m_Zones->objects->set_Item(zone, object);
                return object->template AddComponent<R>();
            }

            // One frame, seconds after the last, with the input as set.
            void Frame(double seconds = kFrameSeconds)
            {
                // The clock moves first, so the modules see the new time while they process. The
                // input is reset only after the loop has run, which is why a case sets it before
                // calling Frame.
                m_Clock.Advance(seconds);
                PlayerLoopFrame(false);
                m_Input->EndFrame();
            }

            // Roots: the fixture lives outside the stack.
            StaticRef<EventSystem> m_System;
            StaticRef<ScriptedInput> m_Input;
            StaticRef<Module> m_Module;
            StaticRef<ZoneRaycaster> m_Zones;
        };

        using StandaloneModuleTest = PointerModuleTest<StandaloneInputModule>;
        using TouchModuleTest = PointerModuleTest<TouchInputModule>;

        // Calls the module's record lookup directly, without frames, to check what it reports for
        // a finger it has no record of.
        TEST_F(StandaloneModuleTest, TouchRecordsCountAFingerFirstSeenAsPressedWithNoDelta)
        {
            // A finger may first be seen in the Moved phase, when its Began was missed. Both
            // phases have to count as a press.
            for (TE::TouchPhase phase : { TE::TouchPhase::Moved, TE::TouchPhase::Began })
            {
                TE::Touch touch;
                touch.m_FingerId = 4;
                touch.m_Position = TE::Vector2(30, 40);
                touch.m_Phase = phase;
                bool pressed = false, released = false;
                Ref<PointerEventInfo> record = m_Module->GetTouchPointerInfo(touch, pressed, released);
                EXPECT_TRUE(pressed);
                EXPECT_FALSE(released);
                EXPECT_EQ(TE::Vector2(0, 0), record->delta);
                EXPECT_EQ(4, record->pointerId);
                // Seen again, moved: a delta, no press.
                touch.m_Position = TE::Vector2(33, 44);
                touch.m_Phase = TE::TouchPhase::Moved;
                // The same object must come back for the same finger, as drag and click state
                // lives in the record. The delta is the new position less the old: (33 - 30, 44 -
                // 40) = (3, 4).
                EXPECT_EQ(record.GetObject(), m_Module->GetTouchPointerInfo(touch, pressed, released).GetObject());
                EXPECT_FALSE(pressed);
                EXPECT_EQ(TE::Vector2(3, 4), record->delta);
                // Forgets finger 4, so the second pass of the loop again meets a finger with no
                // record.
                m_Module->RemovePointerInfo(record);
                EXPECT_TRUE(m_Module->GetLastPointerInfo(4) == nullptr);
            }
        }

        TEST_F(StandaloneModuleTest, ATapWithinOneFrameRunsPressThenReleaseAndForgetsTheFinger)
        {
            InZone<ButtonRecorder>(0, "A");
            InZone<ViewRecorder>(1, "View");
            // An indirect touch is skipped; touches keep the mouse out.
            m_Input->Touch(7, TE::Vector2(150, 0), TE::TouchPhase::Began, TE::TouchType::Indirect);
            // The finger is seen for the first time when it has already ended. It counts as
            // pressed because it is new and as released because of its phase, so one frame has to
            // log the whole tap.
            m_Input->Touch(3, TE::Vector2(50, 0), TE::TouchPhase::Ended);
            // The view does not record presses, so a mouse press there would leave no line. That
            // is why the records are looked up below as well as the log.
            m_Input->Press(TE::Vector2(150, 0));
            Frame();
            EXPECT_EQ((Strings{ "enter A", "down A", "up A", "click A 1", "exit A" }), TakeLog());
            EXPECT_TRUE(m_Module->GetLastPointerInfo(3) == nullptr);
            EXPECT_TRUE(m_Module->GetLastPointerInfo(7) == nullptr);
            EXPECT_TRUE(m_Module->GetLastPointerInfo(PointerInputModuleBase::kMouseLeftId) == nullptr) << "the mouse was not processed";
        }

        TEST_F(StandaloneModuleTest, ADragBeginsAtTheThresholdAndCancelsThePressOfAButtonInsideTheView)
        {
            // The distance is sqrt(9 + 16) = 5, so a movement equal to the threshold counts as
            // passed. With 3.9 it is sqrt(24.21), about 4.92, and does not.
            EXPECT_TRUE(PointerInputModuleBase::DragThresholdPassed(TE::Vector2(0, 0), TE::Vector2(3, 4), 5, true)) << "exactly 5";
            EXPECT_FALSE(PointerInputModuleBase::DragThresholdPassed(TE::Vector2(0, 0), TE::Vector2(3, 3.9f), 5, true));
            EXPECT_TRUE(PointerInputModuleBase::DragThresholdPassed(TE::Vector2(0, 0), TE::Vector2(0, 0.1f), 5, false));

            Ref<ViewRecorder> view = InZone<ViewRecorder>(0, "View");
            // The button takes over zone 0 from its parent, so the pointer hits the button for
            // press and hover, while drag events have to find the view above it.
            InZone<ButtonRecorder>(0, "Button", view->get_gameObject());
            struct Step
            {
                TE::Vector2 at;
                TE::TouchPhase phase;
                Strings log;
            };
            // Distances count from the press at (10, 10): (13, 13.9) is about 4.92 away and logs
            // nothing, (13, 14) is exactly 5 away and begins the drag. The button then gets its
            // "up" at once, so the end brings no click. A frame without movement sends no "drag",
            // and the drop reaches the view through the button under the finger.
            const Step steps[] = {
                { TE::Vector2(10, 10), TE::TouchPhase::Began, { "enter Button", "down Button" } },
                { TE::Vector2(13, 13.9f), TE::TouchPhase::Moved, {} },
                { TE::Vector2(13, 14), TE::TouchPhase::Moved, { "begin-drag View", "up Button", "drag View" } },
                { TE::Vector2(13, 14), TE::TouchPhase::Stationary, {} },
                { TE::Vector2(20, 14), TE::TouchPhase::Moved, { "drag View" } },
                { TE::Vector2(20, 14), TE::TouchPhase::Ended, { "drop View", "end-drag View", "exit Button" } },
            };
            for (const Step& step : steps)
            {
                // Queued anew in each step, because the frame before cleared the list.
                m_Input->Touch(0, step.at, step.phase);
                Frame();
                EXPECT_EQ(step.log, TakeLog()) << step.at.x << " " << step.at.y;
            }

            // Without the threshold the first movement drags.
            view->threshold = false;
            m_Input->Touch(0, TE::Vector2(10, 10), TE::TouchPhase::Began);
            Frame();
            TakeLog();
            // A movement of 0.5, far below the 5 needed above, is now enough.
            m_Input->Touch(0, TE::Vector2(10, 10.5f), TE::TouchPhase::Moved);
            Frame();
            EXPECT_EQ((Strings{ "begin-drag View", "up Button", "drag View" }), TakeLog());
        }

        TEST_F(StandaloneModuleTest, ClicksCountPressesOfOneObjectCloserThanAThirdOfASecond)
        {
            InZone<ButtonRecorder>(0, "A");
            struct Case
            {
                double apart;
                const char* click;
            };
            // The two gaps lie on either side of the limit: 0.25 s joins the presses into a double
            // click, 0.35 s starts the count again at 1.
            for (const Case& c : { Case{ 0.25, "click A 2" }, Case{ 0.35, "click A 1" } })
            {
                m_Input->Press(TE::Vector2(10, 0));
                // A full second keeps this press apart from the clicks of the case before, so its
                // count starts at 1.
                Frame(1.0);
                m_Input->Release(TE::Vector2(10, 0));
                Frame(0.05);
                // Drops the first click along with the "enter A" of the first pass, so both passes
                // compare the same three lines.
                TakeLog();
                m_Input->Press(TE::Vector2(10, 0));
                // The release frame already took 0.05 s, so the presses end up c.apart seconds
                // apart: 0.05 + 0.20 = 0.25 in the first case.
                Frame(c.apart - 0.05);
                m_Input->Release(TE::Vector2(10, 0));
                Frame(0.05);
                EXPECT_EQ((Strings{ "down A", "up A", c.click }), TakeLog()) << c.apart;
            }
        }

        TEST_F(StandaloneModuleTest, AReleaseOverAnotherObjectClicksNothingAndDropsAfterADrag)
        {
            InZone<ButtonRecorder>(0, "A");
            InZone<ButtonRecorder>(1, "B");
            InZone<ViewRecorder>(2, "Dragged");
            InZone<ViewRecorder>(3, "Target");
            // With the mouse, "down" is logged before "enter", because the press is handled ahead
            // of the hover. A touch logs them the other way round.
            m_Input->Press(TE::Vector2(50, 0));
            Frame();
            m_Input->Release(TE::Vector2(150, 0));
            Frame();
            // Moving there entered B; the release leaves it hovered again.
            // The release away from the hovered object exits it and enters B.
            EXPECT_EQ((Strings{ "down A", "enter A", "up A", "exit A", "enter B" }), TakeLog());

            m_Input->Press(TE::Vector2(250, 0));
            Frame();
            // Only the position changes and the button stays held, so this frame is a drag of 100
            // to the right rather than a new press.
            m_Input->mousePosition = TE::Vector2(350, 0);
            Frame();
            m_Input->Release(TE::Vector2(350, 0));
            Frame();
            // The drop goes to the object under the pointer and the end of the drag to the one
            // being dragged, with the drop first. The views record no hover, so only B's exit
            // shows.
            EXPECT_EQ((Strings{ "exit B", "begin-drag Dragged", "drag Dragged", "drop Target", "end-drag Dragged" }), TakeLog());
        }

        TEST_F(StandaloneModuleTest, TheWheelScrollsTheNearestScrollReceiverAbove)
        {
            // Zone 1 keeps the view itself away from the pointer at x = 50. It can get the scroll
            // only as the parent of the item, which has no scroll receiver of its own.
            Ref<ViewRecorder> view = InZone<ViewRecorder>(1, "View");
            InZone<ButtonRecorder>(0, "Item", view->get_gameObject());
            m_Input->mousePosition = TE::Vector2(50, 0);
            m_Input->scroll = TE::Vector2(0, -2);
            Frame();
            EXPECT_EQ((Strings{ "enter Item", "scroll View" }), TakeLog());
        }

        TEST_F(StandaloneModuleTest, ALockedCursorSitsOffScreenExitsEverythingAndMovesNoDrag)
        {
            // Made without a zone, so the raycaster never hits the view and it matters only as the
            // button's parent.
            Ref<ViewRecorder> view = MakeComponent<ViewRecorder>("View");
            // Any movement would now begin a drag, so a missing "begin-drag" below cannot be put
            // down to a short distance.
            view->threshold = false;
            InZone<ButtonRecorder>(0, "Button", view->get_gameObject());
            m_Input->Press(TE::Vector2(50, 0));
            Frame();
            EXPECT_EQ((Strings{ "down Button", "enter Button" }), TakeLog());
            // Replaces the engine call for the rest of the case, so the lock state reads as 1, the
            // locked state. The plus sign turns the lambda into the function pointer the double
            // takes.
            ScopedInternalCallDouble<int32_t()> locked("TarvoEngine.Cursor::get_lockState", +[]() { return int32_t(1); });
            // The button is still held, so with a free cursor this move of 10 would drag the view.
            m_Input->mousePosition = TE::Vector2(60, 0);
            Frame();
            Ref<PointerEventInfo> left = m_Module->GetLastPointerInfo(PointerInputModuleBase::kMouseLeftId);
            // The record gets (-1, -1) in place of the real mouse position. No zone lies there, so
            // the pointer leaves the button.
            EXPECT_EQ(TE::Vector2(-1, -1), left->position);
            EXPECT_TRUE(left->enterObject == nullptr);
            EXPECT_EQ((Strings{ "exit Button" }), TakeLog()) << "and no drag";
        }

        TEST_F(StandaloneModuleTest, AHeldDirectionMovesAtOnceAfterTheDelayThenAtTheRate)
        {
            Ref<NavigationRecorder> selected = InZone<NavigationRecorder>(5, "Selected");
            m_System->SetSelected(selected->get_gameObject());
            TakeLog();
            // Frames 1/16 s apart (exact in binary) with Right held from the
            // first, let go at 14 and pressed again at 15.
            std::vector<int32_t> moved;
            for (int32_t frame = 0; frame < 20; ++frame)
            {
                // The value and the press are set apart. In frames 1 to 13 the direction is held
                // with no new press, so those moves come from the repeat timing.
                m_Input->horizontal = frame == 14 ? 0.0f : 1.0f;
                m_Input->horizontalDown = frame == 0 || frame == 15;
                Frame(0.0625);
                if (!TakeLog().empty())
                    moved.push_back(frame);
            }
            // Frame 8 is 0.5 s after frame 0, so the first past it is 9; then
            // the first frames over 0.1 s later; the new press at once.
            EXPECT_EQ((std::vector<int32_t>{ 0, 9, 11, 13, 15 }), moved);

            // Equal magnitudes take the vertical rule (no press: after a while).
            m_Input->horizontal = 0.5f;
            m_Input->vertical = -0.5f;
            // One second is more than the 0.5 s delay, so the move goes out though no button went
            // down in this frame.
            Frame(1.0);
            EXPECT_EQ((Strings{ "move Selected " + std::to_string(int32_t(MoveDirection::Down)) }), TakeLog());
        }

        TEST_F(StandaloneModuleTest, NavigationGoesOutOnlyWhenSentAndCancelReachesTheSelectionSubmitLeft)
        {
            Ref<NavigationRecorder> first = InZone<NavigationRecorder>(5, "First");
            Ref<NavigationRecorder> second = InZone<NavigationRecorder>(6, "Second");
            // First hands the selection to Second while its submit is being handled, that is, in
            // the middle of the module's frame.
            first->onSubmit = second->get_gameObject();
            m_System->SetSelected(first->get_gameObject());
            TakeLog();
            m_System->set_sendNavigationEvents(false);
            m_Input->submitDown = m_Input->cancelDown = true;
            m_Input->horizontal = 1;
            m_Input->horizontalDown = true;
            Frame();
            // Submit, cancel and a move were all asked for and none may go out while navigation
            // events are off.
            EXPECT_EQ((Strings{}), TakeLog());
            m_System->set_sendNavigationEvents(true);
            // The axis value outlives the frame, so it is set to 0 to keep a move out of the next
            // log. The button flags were reset and must be set again.
            m_Input->horizontal = 0;
            m_Input->submitDown = m_Input->cancelDown = true;
            Frame();
            // Cancel goes to Second, so the module has to read the selection again after submit
            // and not reuse the object it sent submit to.
            EXPECT_EQ((Strings{ "submit First", "deselect First", "select Second", "cancel Second" }), TakeLog());
        }

        TEST_F(StandaloneModuleTest, ActivationSelectsTheCurrentElseTheFirstAndDeactivationExitsAndDeselects)
        {
            Ref<NavigationRecorder> first = InZone<NavigationRecorder>(5, "First");
            Ref<NavigationRecorder> current = InZone<NavigationRecorder>(6, "Current");
            m_System->set_firstSelected(first->get_gameObject());
            // Called directly. Nothing is selected yet, so the module falls back to the first
            // selected object.
            m_Module->Activate();
            EXPECT_EQ((Strings{ "select First" }), TakeLog());
            m_System->SetSelected(current->get_gameObject());
            TakeLog();
            // Now there is a selection, and activation must keep it and not return to the first
            // object.
            m_Module->Activate();
            EXPECT_EQ(current->get_gameObject().GetObject(), m_System->get_currentSelected().GetObject());

            InZone<ButtonRecorder>(0, "Hovered");
            m_Input->mousePosition = TE::Vector2(50, 0);
            // Gives the module a pointer record with a hovered object, so that deactivation has
            // something to exit.
            Frame();
            TakeLog();
            m_Module->Deactivate();
            // Hover ends before the selection is dropped, and the records are gone afterwards, so
            // no hover state is carried into a later activation.
            EXPECT_EQ((Strings{ "exit Hovered", "deselect Current" }), TakeLog());
            EXPECT_EQ(0, m_Module->m_Pointers->get_Count());
        }

        TEST_F(TouchModuleTest, WithoutTouchTheLeftButtonIsOneTouchAndAMoveAloneHoversNothing)
        {
            // Set after SetUp, which ran with touch supported. From here on the module has to work
            // from the mouse.
            m_Input->touchSupported = false;
            m_Module->set_forceModuleActive(true);
            InZone<ButtonRecorder>(0, "A");
            m_Input->mousePosition = TE::Vector2(50, 0);
            Frame();
            // With no button pressed there is no emulated touch, so nothing is entered. The
            // standalone module does enter an object on a plain move.
            EXPECT_EQ((Strings{}), TakeLog());
            m_Input->Press(TE::Vector2(50, 0));
            Frame();
            m_Input->Release(TE::Vector2(50, 0));
            Frame();
            // The order is that of a touch, "enter" before "down". The release ends the touch, so
            // A is exited although the mouse still rests on it.
            EXPECT_EQ((Strings{ "enter A", "down A", "up A", "click A 1", "exit A" }), TakeLog());
        }
    }
}
