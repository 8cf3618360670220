/*
 * Exercises the script class Event from above, through its managed methods, down to the native
 * record and the event queue. The fixture starts and stops the IMGUI module around every test.
 * Where a value has no script setter, or no getter, the tests go through m_Ptr to the record
 * itself. Log messages are collected by a LogCapture that is created before the call expected to
 * write them.
 */
#include <gtest/gtest.h>
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Runtime/IMGUI/IMGUIModule.h"
#include "Runtime/Player/GUIEvents/GUIEventManager.h"
#include "Runtime/Scripting/Bindings/BindingTestSupport.h"
#include "Scripts/Engine/IMGUI/Event.h"
#include "Tests/Support/LogSink.h"

namespace GUIEventTests
{
    using namespace TarvoEngine;

    class GUIEvent : public testing::Test
    {
    protected:
        void SetUp() override { IMGUIModuleInitialize(); }
        void TearDown() override { IMGUIModuleCleanup(); }

        // Builds an event of any type with a position, not only mouse events; the equality test
        // also makes repaints with it.
        static Ref<Event> MouseEvent(EventType type, float x, float y, EventModifiers modifiers)
        {
            Ref<Event> event = New<Event>();
            event->set_type(type);
            event->set_modifiers(modifiers);
            // The bindings offer the mouse position for reading only, so it is written straight
            // into the record, whose address m_Ptr holds.
            InputEventRecord* record = reinterpret_cast<InputEventRecord*>(event->m_Ptr);
            record->mousePosition = Vector2f(x, y);
            return event;
        }
    };

    TEST_F(GUIEvent, KeyboardEventReadsModifierPrefixesAndKeyNames)
    {
        struct KeyCase
        {
            const char* text;
            int32_t modifiers;
            char16_t character;
            int32_t keyCode;
        };
        const int32_t kShift = int32_t(EventModifiers::Shift);
        const int32_t kControl = int32_t(EventModifiers::Control);
        const int32_t kFunction = int32_t(EventModifiers::FunctionKey);
        // The prefixes are # for Shift, ^ for Control, & for Alt and % for Command, and they can
        // be combined. A plain "a" carries its character, while "#a" carries none. Named keys such
        // as left, Page Down and F12 add FunctionKey, but "#uparrow", found through the KeyCode
        // names, has Shift alone. The empty string still gives a KeyDown, with no key.
        const KeyCase cases[] = {
            { "#a", kShift, 0, 97 },
            { "a", 0, u'a', 97 },
            { "^return", kControl, u'\n', 13 },
            { "left", kFunction, 0, 276 },
            { "&%Page Down", int32_t(EventModifiers::Alt) | int32_t(EventModifiers::Command) | kFunction, 0, 281 },
            { "[equals]", 0, u'=', 272 },
            { "[+]", 0, u'+', 270 },
            { "F12", kFunction, 0, 293 },
            { "space", 0, u' ', 32 },
            // No named key: a member name of KeyCode, ignoring case.
            { "#uparrow", kShift, 0, 273 },
            { "", 0, 0, 0 },
        };
        for (const KeyCase& c : cases)
        {
            // Adds the key text to any failure message, since all cases share the same assertions.
            SCOPED_TRACE(c.text);
            Ref<Event> event = Event::KeyboardEvent(String::NewFromUTF8(c.text));
            // The raw type is read because get_type passes through the display's GUI state.
            EXPECT_EQ(EventType::KeyDown, event->get_rawType());
            EXPECT_EQ(c.modifiers, int32_t(event->get_modifiers()));
            EXPECT_EQ(c.character, event->get_character());
            EXPECT_EQ(c.keyCode, int32_t(event->get_keyCode()));
        }
    }

    TEST_F(GUIEvent, AnUnknownKeyNameIsLoggedAndTheEventSoFarReturned)
    {
        LogCapture log;
        Ref<Event> event = Event::KeyboardEvent(String::NewFromUTF8("^nokey"));
        log.ExpectMessage("Unable to find key name that matches 'nokey'", kLogTypeError);
        // The prefix is read before the name is looked up, so Control survives the failed lookup
        // while the key code stays None.
        EXPECT_EQ(int32_t(EventModifiers::Control), int32_t(event->get_modifiers()));
        EXPECT_EQ(KeyCode::None, event->get_keyCode());
    }

    TEST_F(GUIEvent, Equality)
    {
        const EventModifiers caps = EventModifiers::CapsLock;
        struct EqualCase
        {
            const char* name;
            Ref<Event> a;
            Ref<Event> b;
            bool equal;
        };
        // CapsLock is ignored when mouse events are compared, but Shift, the position and the key
        // all count. Two repaints differ even when every field is the same.
        const EqualCase cases[] = {
            { "mouse events differing only in CapsLock", MouseEvent(EventType::MouseDrag, 3, 4, caps), MouseEvent(EventType::MouseDrag, 3, 4, EventModifiers::None), true },
            { "mouse events at other places", MouseEvent(EventType::MouseDrag, 3, 4, caps), MouseEvent(EventType::MouseDrag, 3, 5, caps), false },
            { "mouse events with other modifiers", MouseEvent(EventType::MouseDrag, 3, 4, EventModifiers::Shift), MouseEvent(EventType::MouseDrag, 3, 4, caps), false },
            { "two repaints", MouseEvent(EventType::Repaint, 0, 0, caps), MouseEvent(EventType::Repaint, 0, 0, caps), false },
            { "the same key", Event::KeyboardEvent(String::NewFromUTF8("a")), Event::KeyboardEvent(String::NewFromUTF8("a")), true },
            { "other keys", Event::KeyboardEvent(String::NewFromUTF8("a")), Event::KeyboardEvent(String::NewFromUTF8("b")), false },
        };
        for (const EqualCase& c : cases)
        {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(c.equal, c.a->Equals(c.b));
            if (c.equal)
            {
                // Equal events must share a hash. The CapsLock bit is set on both sides first, so
                // only the remaining bits have to agree.
                EXPECT_EQ(c.a->GetHashCode() | int32_t(caps), c.b->GetHashCode() | int32_t(caps));
            }
        }
        Ref<Event> repaint = MouseEvent(EventType::Repaint, 0, 0, caps);
        // The repaint does equal itself, so for this type identity decides and not the contents.
        EXPECT_TRUE(repaint->Equals(repaint));
        EXPECT_FALSE(repaint->Equals(nullptr));
    }

    TEST_F(GUIEvent, UseOnALayoutWarnsAndStillMarksItUsed)
    {
        Ref<Event> event = New<Event>();
        event->set_type(EventType::Layout);
        LogCapture log;
        event->Use();
        log.ExpectMessage("Event.Use() should not be called for events of type Layout", kLogTypeWarning);
        // The warning does not stop the call: the layout event ends up as Used like any other.
        EXPECT_EQ(EventType::Used, event->get_rawType());
    }

    TEST_F(GUIEvent, PopEventTakesTheFrontOfTheQueue)
    {
        GUIEventManager& queue = *GetGUIEventManager();
        // The queue is reached through a global accessor, so events left in it earlier would spoil
        // the empty case and the final count.
        queue.Clear();
        Ref<Event> event = New<Event>();
        // With an empty queue the call returns false.
        EXPECT_FALSE(Event::PopEvent(event));
        InputEventRecord key(0);
        key.type = kEventKeyDown;
        key.keyCode = 13;
        queue.QueueEvent(key);
        EXPECT_TRUE(Event::PopEvent(event));
        // The script event now shows the queued key, 13, so the record was filled in place and no
        // new event object was needed.
        EXPECT_EQ(KeyCode::Return, event->get_keyCode());
        EXPECT_EQ(0u, queue.GetEventCount());
    }

    TEST_F(GUIEvent, ADisplayOutsideTheEightIsRefusedAndAMissingCommandReadsEmpty)
    {
        Ref<Event> event = New<Event>();
        // The record has no command name, which reaches the script as an empty string that can be
        // asked for its length.
        EXPECT_EQ(0, event->get_commandName()->GetLength());
        // 7 is the highest display accepted, and 8 the first one refused.
        event->set_displayIndex(7);
        EXPECT_EQ("System.ArgumentException: Event.displayIndex 8 lies outside the displays 0-7", RaisedBy([&] { event->set_displayIndex(8); }));
        // The refused call left the earlier 7 standing. It is read from the record because the
        // bindings register only a setter for the display index.
        EXPECT_EQ(7, reinterpret_cast<InputEventRecord*>(event->m_Ptr)->displayIndex);
    }
}
