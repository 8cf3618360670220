// The immediate-mode GUI end to end: pointer records made by the
// touch-driven mouse, the IMGUI step and the display hook the module
// installs in the player loop, and OnGUI behaviours of a test image that
// record what they see. The script side's pass bracket (GUIUtility's
// BeginGUI, EndGUI and EndGUIFromException) and display query are test
// doubles put into the GUI's method table.
#include "Runtime/IMGUI/IMGUIDispatchTestSupport.h"

namespace IMGUIDispatchTests
{
    // These are the script side's event numbers, as Seen stores them; checks on the queue use the
    // native kEvent constants instead.
    const int32_t kMouseDown = int32_t(EventType::MouseDown);
    const int32_t kLayout = int32_t(EventType::Layout);
    const int32_t kRepaint = int32_t(EventType::Repaint);

    // B shows that a used press stops: it comes after A and sees nothing. C still gets its layout,
    // since layout behaviours are given one before the event itself.
    TEST_F(IMGUIDispatch, AUsedMouseDownGoesNoFurtherAndLeavesTheQueue)
    {
        Make("A", false, kMouseDown);
        Make("B", false);
        Make("C", true);
        Touch(true, 40, 200);
        // One touch queues two records, the move to the point first and then the press.
        ASSERT_EQ((std::vector<int64_t>{ kEventMouseMove, kEventMouseDown }), QueuedTypes());
        RunIMGUIStep();
        // The move never reaches OnGUI; the layout behaviour gets its
        // layout pass, not the press.
        EXPECT_EQ((std::vector<Seen>{ Saw("A", kMouseDown, Vector2f(40, 40)), Saw("C", kLayout, Vector2f(40, 40)) }), SeenLog());
        // Only the used press leaves the queue; the move stays for the script side.
        EXPECT_EQ((std::vector<int64_t>{ kEventMouseMove }), QueuedTypes());
        EXPECT_EQ(GUIBracket::Begun(), GUIBracket::Ended());
        // The press used the mouse: mouse events skip this frame.
        EXPECT_EQ(1, GUIBracket::MouseMovedCalls());
        // What no GUI used waits for the script side.
        Ref<Event> popped = New<Event>();
        // Popping takes the event off the queue, so the second call finds nothing.
        EXPECT_TRUE(Event::PopEvent(popped));
        EXPECT_EQ(EventType::MouseMove, popped->get_rawType());
        EXPECT_FALSE(Event::PopEvent(popped));
    }

    TEST_F(IMGUIDispatch, ALayoutBehaviourGetsALayoutFirstAndAPressNobodyUsesClearsTheKeyboardControl)
    {
        Make("L", true);
        // Any value but 0 will do; the unused press has to bring it back to 0.
        GetGUIDispatcher()->focus[0].keyboardControl = 5;
        Touch(true, 10, 230);
        RunIMGUIStep();
        EXPECT_EQ((std::vector<Seen>{ Saw("L", kLayout, Vector2f(10, 10)), Saw("L", kMouseDown, Vector2f(10, 10)) }), SeenLog());
        EXPECT_EQ(0, GetGUIDispatcher()->focus[0].keyboardControl);
        // Compare the used press above: without a Use both records stay queued, and SetMouseMoved
        // isn't called.
        EXPECT_EQ((std::vector<int64_t>{ kEventMouseMove, kEventMouseDown }), QueuedTypes());
        EXPECT_EQ(0, GUIBracket::MouseMovedCalls());
    }

    // Two changes in one pass: Destroyer removes Victim before its turn, and Enabler switches on
    // Late. Neither may crash the walk, skip After or call a behaviour twice for one event.
    TEST_F(IMGUIDispatch, BehavioursDestroyedOrEnabledDuringAPassLeaveTheWalkWhole)
    {
        Make("Destroyer", true);
        ::MonoBehaviour* victim = Make("Victim", true);
        Make("Enabler", false);
        ::MonoBehaviour* late = Make("Late", false, -1, GUIRecorder::StaticClass(), false);
        Make("After", false);
        // Taken while Victim is alive. The hook looks the object up by this ID, because the
        // pointer dangles once it has been destroyed and Destroyer runs the hook twice, for its
        // layout and for the press.
        const int32_t victimID = victim->GetInstanceID();
        OnGUIHook() = [&](const std::string& who) {
            if (who == "Destroyer" && FindObjectInMemory(victimID) != nullptr)
                DestroyObjectImmediate(victim->GetGameObject());
            if (who == "Enabler")
                late->SetEnabled(true);
        };
        Touch(true, 0, 240);
        RunIMGUIStep();
        // Behaviours without layout come first. Victim is gone before its turn, and Late, though
        // enabled during the pass, doesn't see this press.
        const std::vector<Seen> expected = { Saw("Enabler", kMouseDown, Vector2f(0, 0)), Saw("After", kMouseDown, Vector2f(0, 0)),
            Saw("Destroyer", kLayout, Vector2f(0, 0)), Saw("Destroyer", kMouseDown, Vector2f(0, 0)) };
        EXPECT_EQ(expected, SeenLog());
        // Linked at the end when it joined, before the walk relinked the
        // behaviour after the one that enabled it.
        SeenLog().clear();
        OnGUIHook() = nullptr;
        Repaint(0);
        // Late now stands right after Enabler. Each behaviour is painted once, and Destroyer alone
        // gets a layout before its repaint.
        const std::vector<Seen> repainted = { Saw("Enabler", kRepaint, Vector2f(0, 0)), Saw("Late", kRepaint, Vector2f(0, 0)),
            Saw("After", kRepaint, Vector2f(0, 0)), Saw("Destroyer", kLayout, Vector2f(0, 0)), Saw("Destroyer", kRepaint, Vector2f(0, 0)) };
        EXPECT_EQ(repainted, SeenLog());
    }

    TEST_F(IMGUIDispatch, EachDisplayHasItsOwnStateAndItsRepaintCarriesItsNewestEvent)
    {
        ::MonoBehaviour* zero = Make("Zero", false);
        ::MonoBehaviour* one = Make("One", false, -1, DisplayOneRecorder::StaticClass());
        // The mask has one bit per display: 1 is display 0 and 2 is display 1.
        EXPECT_EQ(1, zero->GetGUIDisplayMask());
        EXPECT_EQ(2, one->GetGUIDisplayMask());
        // A value the press on display 0 must not touch, since each display has a keyboard control
        // of its own.
        GetGUIDispatcher()->focus[1].keyboardControl = 9;
        InputEventRecord key(1);
        key.type = kEventKeyDown;
        key.keyCode = 97;
        key.mousePosition = Vector2f(7, 8);
        GetGUIEventManager()->QueueEvent(key);
        // Appends " in another state" to the entry when the current GUI state belongs to a
        // different display than the event, so a mix-up shows as a wrong name in the comparison.
        OnGUIHook() = [](const std::string& who) { SeenLog().back().who = who + (GetCurrentGUIState().displayIndex == SeenLog().back().display ? "" : " in another state"); };
        Touch(true, 20, 140);
        RunIMGUIStep();
        const int32_t kKeyDown = int32_t(EventType::KeyDown);
        // Events run in queue order: the key was queued before the touch, so One comes first.
        // Neither behaviour sees the other display's event.
        EXPECT_EQ((std::vector<Seen>{ Saw("One", kKeyDown, Vector2f(7, 8), 1), Saw("Zero", kMouseDown, Vector2f(20, 100), 0) }), SeenLog());
        // The press nobody used cleared display 0's keyboard control only.
        EXPECT_EQ(9, GetGUIDispatcher()->focus[1].keyboardControl);
        // Both states gave up their own records for the script's master event.
        EXPECT_FALSE(GetGUIState(0).ownsEvent);
        EXPECT_EQ(GetGUIState(0).currentEvent, GetGUIState(1).currentEvent);
        SeenLog().clear();
        Repaint(1);
        // The position (7, 8) is that of the key event, the newest one display 1 received, and not
        // that of the later touch on display 0.
        EXPECT_EQ((std::vector<Seen>{ Saw("One", kRepaint, Vector2f(7, 8), 1) }), SeenLog());
    }

    TEST_F(IMGUIDispatch, WithoutTheScriptsDisplayQueryEveryBehaviourRunsOnDisplayZero)
    {
        // Cleared before Make, so the behaviour is created without the query; TearDown puts the
        // entry back.
        const_cast<IMGUIScriptClasses&>(GetIMGUIScriptClasses()).getGUITargetAttrValue = nullptr;
        EXPECT_EQ(1, Make("One", false, -1, DisplayOneRecorder::StaticClass())->GetGUIDisplayMask());
        Repaint(0);
        Repaint(1);
        // One entry proves both halves: the repaint of display 0 runs the behaviour and that of
        // display 1 doesn't.
        EXPECT_EQ((std::vector<Seen>{ Saw("One", kRepaint, Vector2f(0, 0), 0) }), SeenLog());
    }

    TEST_F(IMGUIDispatch, TabAndShiftTabMoveTheKeyboardControlAcrossALayoutBehavioursControls)
    {
        Make("Tabs", true);
        std::vector<int32_t> ids;
        OnGUIHook() = [&](const std::string&) {
            using GetIDCall = int32_t(int32_t, int32_t);
            // The hook runs for the layout and again for the event itself, so the list starts over
            // each time and holds the three IDs of the latest pass.
            ids.clear();
            for (int32_t hint = 1; hint <= 3; ++hint)
                ids.push_back(CallInternal<GetIDCall>("TarvoEngine.GUIUtility::GetControlID(System.Int32,TarvoEngine.FocusType)", hint, int32_t(TarvoEngine::FocusType::Keyboard)));
        };
        Repaint(0);
        ASSERT_EQ(3u, ids.size());
        // A copy is needed because every later pass refills ids; comparing the two also proves
        // that the IDs stay the same.
        const std::vector<int32_t> firstIds = ids;
        struct TabCase
        {
            size_t from;
            bool shift;
            size_t to;
        };
        // Covers both directions and both ends: Tab from the last control, 2, wraps to 0, and
        // Shift+Tab from 0 wraps to 2.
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
            // Whatever remains of this case must not be handled again in the next one.
            GetGUIEventManager()->Clear();
            EXPECT_EQ(firstIds, ids);
            EXPECT_EQ(firstIds[c.to], GetGUIDispatcher()->focus[0].keyboardControl);
        }
    }

    TEST_F(IMGUIDispatch, AnEventForADisplayOutsideTheEightIsLoggedAndSkipped)
    {
        Make("A", false, kMouseDown);
        // Index 8 is the first one past the valid range of 0 to 7.
        InputEventRecord press(8);
        press.type = kEventMouseDown;
        GetGUIEventManager()->QueueEvent(press);
        LogCapture log;
        RunIMGUIStep();
        log.ExpectMessage("GUI event skipped: display index 8 lies outside 0-7", kLogTypeError);
        EXPECT_TRUE(SeenLog().empty());
        // A would have used the press, so finding it still queued shows that no behaviour was
        // offered it.
        EXPECT_EQ((std::vector<int64_t>{ kEventMouseDown }), QueuedTypes());
    }

    // At namespace scope because EnsureGUIBehavioursStarted takes a plain function, which has no
    // other place to count.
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
        // The behaviour itself lives on; what the module's cleanup takes away is its place in the
        // render manager's list.
        IMGUIModuleCleanup();
        s_StartsOffered = 0;
        renderManager->EnsureGUIBehavioursStarted(&CountStart);
        EXPECT_EQ(0, s_StartsOffered);
        // Brings the module back, so that TearDown destroys the objects and cleans up from the
        // state it expects.
        IMGUIModuleInitialize();
    }

    class LockedCursorScreen : public TestScreenManager
    {
    public:
        // A lock state of 1 is what makes the step replace the pointer position with (-10000,
        // -10000).
        int32_t GetCursorLockState() const override { return 1; }
    };

    TEST_F(IMGUIDispatch, ALockedCursorPutsEveryEventFarOffAndASuspendedGUIRunsNothing)
    {
        Make("A", false, kMouseDown);
        {
            // The screen double lives in this block only, so the second half of the test runs
            // without the lock.
            LockedCursorScreen screen;
            Touch(true, 40, 200);
            RunIMGUIStep();
            EXPECT_EQ((std::vector<Seen>{ Saw("A", kMouseDown, Vector2f(-10000, -10000)) }), SeenLog());
        }
        SeenLog().clear();
        GetGUIEventManager()->Clear();
        // Suspends the GUI until didLoadScriptImages is invoked further down.
        GetGlobalCallbacks().beforeScriptDomainUnload.Invoke();
        // Releases the button from the first half; without it the next touch would be no new
        // press.
        Touch(false);
        Touch(true, 40, 200);
        const std::vector<int64_t> queued = QueuedTypes();
        RunIMGUIStep();
        Repaint(0);
        EXPECT_TRUE(SeenLog().empty());
        // While suspended the step leaves the queue as it is, so the press is still there to be
        // delivered once the GUI resumes.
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
            // Two clips are pushed and never popped before the throw, so an empty clip stack
            // afterwards shows that the dispatcher unwound both.
            CallInternal<PushCall>("TarvoEngine.GUIClip::INTERNAL_CALL_Internal_Push(TarvoEngine.Rect&,TarvoEngine.Vector2&,TarvoEngine.Vector2&,System.Boolean)", &rect, &offset, &offset, false);
            CallInternal<PushCall>("TarvoEngine.GUIClip::INTERNAL_CALL_Internal_Push(TarvoEngine.Rect&,TarvoEngine.Vector2&,TarvoEngine.Vector2&,System.Boolean)", &rect, &offset, &offset, false);
            RaiseInvalidCastException();
        };
        for (bool handled : { false, true })
        {
            SCOPED_TRACE(handled);
            GUIBracket::HandlesExceptions() = handled;
            // The unhandled round is expected to log an error, which the capture has to allow.
            LogCapture log(LogCapture::kAllowErrors);
            Repaint(0);
            EXPECT_TRUE(GetGUIState(0).clip.entries.empty());
            // The depth has to return to 0 although OnGUI never returned normally.
            EXPECT_EQ(0, GetGUIState(0).onGUIDepth);
            bool logged = false;
            for (const CapturedLogMessage& message : log.GetMessages())
                logged = logged || message.message.find("InvalidCastException") != std::string::npos;
            // Exactly one of the two holds: the script handled the exception or it was logged.
            EXPECT_EQ(!handled, logged);
        }
    }

    // The desktop text field through the dispatcher: a press focuses it and
    // queued key-down records edit it, each used and gone from the queue.
    TEST_F(IMGUIDispatch, QueuedKeysEditTheTextFieldAPressFocusedOnADesktopPlatform)
    {
        // Declared first, so the platform doubles, the skin and the hook are there before the
        // behaviour can run.
        const DesktopTextField field(0);
        Make("F", false);
        // A key before any press: the field has no focus and leaves it in
        // the queue.
        GetGUIEventManager()->QueueEvent(KeyDown(127, 0, kModifierFunctionKey));
        RunIMGUIStep();
        EXPECT_EQ((std::vector<int64_t>{ kEventKeyDown }), QueuedTypes());
        GetGUIEventManager()->Clear();
        // Lands at (10, 10) in GUI space, inside the field's (0, 0, 100, 20).
        Touch(true, 10, 230);
        RunIMGUIStep();
        Touch(false);
        RunIMGUIStep();
        // Focusing alone must not change the text, which also shows that the earlier Delete had no
        // late effect.
        EXPECT_EQ("abc", FieldText());
        // Removes what the touches left, so the queue check at the end concerns the three keys
        // alone.
        GetGUIEventManager()->Clear();
        // Select all, delete, then Alt+Enter's line feed in a single line.
        GetGUIEventManager()->QueueEvent(KeyDown('a', 0, kModifierControl));
        GetGUIEventManager()->QueueEvent(KeyDown(127, 0, kModifierFunctionKey));
        GetGUIEventManager()->QueueEvent(KeyDown(13, 10, kModifierAlt));
        // One step handles the three keys in queue order: "abc" is selected, deleted to an empty
        // text, then the line feed is typed.
        RunIMGUIStep();
        // Any letter left over would show that the selection did not cover the whole text.
        EXPECT_EQ("\n", FieldText());
        EXPECT_TRUE(QueuedTypes().empty());
    }
}
