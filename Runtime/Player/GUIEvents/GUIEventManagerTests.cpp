// The GUI event queue, its records and the pointer events of the touch-driven
// mouse; the named-control registry.
#include <gtest/gtest.h>
#include <cstring>
#include <limits>
#include <vector>
#include "Runtime/Player/GUIEvents/GUIEventManager.h"
#include "Runtime/Player/GUIEvents/NamedControls.h"
#include "Runtime/Player/Input/InputTestSupport.h"

namespace
{
    InputEventRecord EventOf(int32_t display, int64_t type, const char* command = nullptr)
    {
        InputEventRecord event(display);
        event.type = type;
        event.SetCommandName(command);
        return event;
    }

    TEST(InputEventRecord, AFreshRecordIsIgnoreAndCopiesOwnTheirCommandName)
    {
        const InputEventRecord fresh(3);
        EXPECT_EQ(kEventIgnore, fresh.type);
        EXPECT_EQ(3, fresh.displayIndex);
        EXPECT_EQ(0.0f, fresh.pressure);
        EXPECT_EQ(0, fresh.clickCount);
        EXPECT_EQ(nullptr, fresh.commandName);

        InputEventRecord source = EventOf(1, 14, "Copy");
        source.mousePosition = Vector2f(3.0f, 4.0f);
        source.keyCode = 99;
        InputEventRecord copy(source);
        ASSERT_NE(nullptr, copy.commandName);
        // Different pointers show a copy of the text, not a shared buffer that both destructors
        // would free.
        EXPECT_NE(source.commandName, copy.commandName);
        EXPECT_STREQ("Copy", copy.commandName);
        EXPECT_EQ(Vector2f(3.0f, 4.0f), copy.mousePosition);
        EXPECT_EQ(99, copy.keyCode);

        InputEventRecord target = EventOf(0, 13, "Paste");
        // target already owns "Paste", so this also goes through freeing an old name.
        target = source;
        EXPECT_STREQ("Copy", target.commandName);
        EXPECT_EQ(1, target.displayIndex);
        // Assigning from a record without a name must clear the old one.
        target = fresh;
        EXPECT_EQ(nullptr, target.commandName);

        // Assigning a record to itself keeps its name (the sanitizer build
        // sees any read of the freed text).
        InputEventRecord& self = source;
        source = self;
        ASSERT_NE(nullptr, source.commandName);
        EXPECT_STREQ("Copy", source.commandName);
    }

    TEST(GUIEventQueue, QueueOperationsKeepOrderAndAnEmptyPopLeavesTheEventAlone)
    {
        GUIEventManager queue;
        // Filled with values of its own so that a write by the failing pop shows.
        InputEventRecord out = EventOf(5, 7, "Kept");
        EXPECT_FALSE(queue.GetNextEvent(out));
        EXPECT_EQ(7, out.type);
        EXPECT_EQ(5, out.displayIndex);
        EXPECT_STREQ("Kept", out.commandName);

        // Types 0 to 4 go to displays 0, 1, 0, 1, 0, so the last event of display 1 is type 3 and
        // that of display 0 is type 4.
        for (int64_t type = 0; type < 5; ++type)
            queue.QueueEvent(EventOf(int32_t(type % 2), type, type == 3 ? "Three" : nullptr));
        EXPECT_EQ(5u, queue.GetEventCount());
        EXPECT_EQ(3, queue.FindLastEventOfDisplay(1)->type);
        EXPECT_EQ(4, queue.FindLastEventOfDisplay(0)->type);
        EXPECT_EQ(nullptr, queue.FindLastEventOfDisplay(2));

        // Takes type 1 out of the middle; index 99 lies outside the queue and changes nothing.
        // Four events remain, so index 4 is the first one outside.
        queue.RemoveEvent(1);
        queue.RemoveEvent(99);
        EXPECT_EQ(nullptr, queue.GetEvent(4));
        std::vector<int64_t> order;
        for (size_t i = 0; i < queue.GetEventCount(); ++i)
            order.push_back(queue.GetEvent(i)->type);
        EXPECT_EQ((std::vector<int64_t>{ 0, 2, 3, 4 }), order);

        ASSERT_TRUE(queue.GetNextEvent(out));
        EXPECT_EQ(0, out.type);
        // The popped event has no name, so the assignment drops the "Kept" that out still owned.
        EXPECT_EQ(nullptr, out.commandName);
        // These two pops yield types 2 and 3; only the latter carries a name.
        ASSERT_TRUE(queue.GetNextEvent(out));
        ASSERT_TRUE(queue.GetNextEvent(out));
        EXPECT_STREQ("Three", out.commandName);
        // Type 4 is still queued here, so Clear has something to remove.
        queue.Clear();
        EXPECT_EQ(0u, queue.GetEventCount());
        EXPECT_FALSE(queue.GetNextEvent(out));
        EXPECT_STREQ("Three", out.commandName);
    }

    TEST(GUIEventQueue, TheQueueLivesFromStartUp)
    {
        ASSERT_NE(nullptr, GetGUIEventManager());
    }

    // What a queued event should hold. A click count of 0 marks the far-off release, whose
    // pressure is then expected to be 0.
    struct ExpectedEvent
    {
        int64_t type;
        int32_t button;
        Vector2f position;
        int32_t clickCount;
    };

    // One simulated frame: the touches the source reports and the events they should queue, in
    // order.
    struct PointerFrame
    {
        const char* what;
        std::vector<TouchRecord> touches;
        std::vector<ExpectedEvent> events;
    };

    const float kFar = std::numeric_limits<float>::max();

    TEST(GUIEventQueue, TouchFramesQueueThePointerEventsOfTheirChanges)
    {
        TestInputSource source;
        source.screenHeight = 480;
        ScopedInputManager input;
        GUIEventManager& queue = *GetGUIEventManager();
        // Forget what earlier tests left pressed.
        input->SimulateMouseWithTouches(0);
        // Releasing leftover buttons may itself have queued events.
        queue.Clear();

        // The frames build on each other through the pressed buttons and the last touch position,
        // so their order matters. Screen height 480 turns touch y 50 into 430 and 60 into 420.
        // With two fingers the pointer is their mean: 110 and 130 give 120. The second landing
        // drags with button 0, as only that one was down before, and then presses button 1; the
        // next move drags with button 1. A touch that starts where the last ended has no delta and
        // queues no move.
        const PointerFrame frames[] = {
            { "a touch begins away from the pointer", { Touch(100, 50, kTouchBegan) },
                { { 2, 0, { 100, 430 }, 1 }, { 0, 0, { 100, 430 }, 1 } } },
            { "the held finger moves", { Touch(110, 50) }, { { 3, 0, { 110, 430 }, 1 } } },
            { "the finger lifts", { Touch(110, 50, kTouchEnded) }, { { 1, 0, { 110, 430 }, 1 }, { 1, 0, { kFar, kFar }, 0 } } },
            { "a touch begins where the last ended", { Touch(110, 50, kTouchBegan, 2) }, { { 0, 0, { 110, 430 }, 2 } } },
            { "a second finger lands", { Touch(110, 50), Touch(130, 50, kTouchBegan, 3) },
                { { 3, 0, { 120, 430 }, 3 }, { 0, 1, { 120, 430 }, 3 } } },
            { "two fingers move", { Touch(112, 60), Touch(132, 60) }, { { 3, 1, { 122, 420 }, 1 } } },
            { "nothing moves", { Touch(112, 60, kTouchStationary), Touch(132, 60, kTouchStationary) }, {} },
            { "both lift", { Touch(112, 60, kTouchEnded), Touch(132, 60, kTouchEnded) },
                { { 1, 0, { 122, 420 }, 1 }, { 1, 0, { kFar, kFar }, 0 }, { 1, 1, { 122, 420 }, 1 }, { 1, 0, { kFar, kFar }, 0 } } },
            { "no touches", {}, {} },
        };
        for (const PointerFrame& frame : frames)
        {
            SCOPED_TRACE(frame.what);
            source.touches = frame.touches;
            input->SimulateMouseWithTouches(4);
            // Stops at a wrong count, as GetEvent returns null past the end and the loop
            // dereferences it.
            ASSERT_EQ(frame.events.size(), queue.GetEventCount());
            for (size_t i = 0; i < frame.events.size(); ++i)
            {
                const ExpectedEvent& expected = frame.events[i];
                const InputEventRecord& event = *queue.GetEvent(i);
                SCOPED_TRACE(i);
                EXPECT_EQ(expected.type, event.type);
                EXPECT_EQ(expected.button, event.button);
                EXPECT_EQ(expected.position, event.mousePosition);
                EXPECT_EQ(expected.clickCount, event.clickCount);
                EXPECT_EQ(4, event.displayIndex);
                EXPECT_EQ(expected.clickCount != 0 ? 1.0f : 0.0f, event.pressure);
            }
            queue.Clear();
            // Zeroes the mouse delta, which a frame without touches would otherwise carry over
            // into a false move.
            input->EndFrame();
        }
    }

    TEST(NamedControls, SettingAControlIDTakesItAwayFromItsOldName)
    {
        NamedControls controls;
        controls.Set(core::string("name"), 7);
        controls.Set(core::string("other"), 8, 2);
        // ID 7 moves from "name" to "renamed", so the old entry is erased.
        controls.Set(core::string("renamed"), 7, 1);
        EXPECT_EQ(nullptr, controls.Find(core::string("name")));
        ASSERT_NE(nullptr, controls.Find(core::string("renamed")));
        EXPECT_EQ(7, controls.Find(core::string("renamed"))->controlID);
        EXPECT_EQ(1, controls.Find(core::string("renamed"))->ownerIndex);
        EXPECT_EQ(2, controls.Find(core::string("other"))->ownerIndex);

        // An existing name gets a new ID: its entry is overwritten, the owner index goes back to
        // the default -1, and no second entry appears. "renamed" and "other" make the count of 2.
        controls.Set(core::string("other"), 9);
        EXPECT_EQ(9, controls.Find(core::string("other"))->controlID);
        EXPECT_EQ(-1, controls.Find(core::string("other"))->ownerIndex);
        EXPECT_EQ(2u, controls.GetCount());
    }
}
