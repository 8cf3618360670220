/*
 * Gives scripts access to an input event through calls into the native side, which the accessors
 * make afresh on each read. KeyboardEvent works the other way and builds a key press from text
 * such as "^f5". Equals and ToString first ask whether the event is a key event, a mouse event or
 * neither, and then look at the details that fit. Internal_MakeMasterEventCurrent keeps one
 * reusable master event, makes it the current one and hands its record to the native side. The
 * registrations at the end publish the enums and the class under their script names.
 */
#include "Scripts/Engine/IMGUI/Event.h"

#include <cstring>
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Scripts/Engine/Logging/Debug.h"

namespace
{
    using TarvoEngine::EventModifiers;
    using TarvoEngine::EventType;

    constexpr int32_t kShift = int32_t(EventModifiers::Shift);
    constexpr int32_t kAlt = int32_t(EventModifiers::Alt);
    constexpr int32_t kCapsLock = int32_t(EventModifiers::CapsLock);
    constexpr int32_t kFunctionKey = int32_t(EventModifiers::FunctionKey);

    // How a named key sets the event: the function-key bit added, removed
    // or left as the prefixes made it.
    enum FunctionKeyRule
    {
        kKeepModifiers,
        kAddFunctionKey,
        kRemoveFunctionKey
    };

    // One row of the key table. A character of 0 means the key carries no text, and ToString then
    // prints the key code alone.
    struct NamedKey
    {
        const char* name;
        char16_t character;
        uint16_t keyCode;
        FunctionKeyRule rule;
    };

    // The input manager's key names; "[equals]", "pgup" and "pgdown" are
    // the second names of three keys.
    const NamedKey kNamedKeys[] = {
        { "[0]", u'0', 256, kKeepModifiers }, { "[1]", u'1', 257, kKeepModifiers }, { "[2]", u'2', 258, kKeepModifiers },
        { "[3]", u'3', 259, kKeepModifiers }, { "[4]", u'4', 260, kKeepModifiers }, { "[5]", u'5', 261, kKeepModifiers },
        { "[6]", u'6', 262, kKeepModifiers }, { "[7]", u'7', 263, kKeepModifiers }, { "[8]", u'8', 264, kKeepModifiers },
        { "[9]", u'9', 265, kKeepModifiers }, { "[.]", u'.', 266, kKeepModifiers }, { "[/]", u'/', 267, kKeepModifiers },
        { "[-]", u'-', 269, kKeepModifiers }, { "[+]", u'+', 270, kKeepModifiers }, { "equals", u'=', 272, kKeepModifiers },
        { "[equals]", u'=', 272, kKeepModifiers }, { "enter", u'\n', 271, kKeepModifiers },
        { "up", 0, 273, kAddFunctionKey }, { "down", 0, 274, kAddFunctionKey }, { "left", 0, 276, kAddFunctionKey },
        { "right", 0, 275, kAddFunctionKey }, { "insert", 0, 277, kAddFunctionKey }, { "home", 0, 278, kAddFunctionKey },
        { "end", 0, 279, kAddFunctionKey }, { "page down", 0, 281, kAddFunctionKey }, { "page up", 0, 280, kAddFunctionKey },
        { "pgup", 0, 280, kAddFunctionKey }, { "pgdown", 0, 281, kAddFunctionKey }, { "backspace", 0, 8, kAddFunctionKey },
        { "delete", 0, 127, kAddFunctionKey }, { "tab", 0, 9, kKeepModifiers },
        { "f1", 0, 282, kAddFunctionKey }, { "f2", 0, 283, kAddFunctionKey }, { "f3", 0, 284, kAddFunctionKey },
        { "f4", 0, 285, kAddFunctionKey }, { "f5", 0, 286, kAddFunctionKey }, { "f6", 0, 287, kAddFunctionKey },
        { "f7", 0, 288, kAddFunctionKey }, { "f8", 0, 289, kAddFunctionKey }, { "f9", 0, 290, kAddFunctionKey },
        { "f10", 0, 291, kAddFunctionKey }, { "f11", 0, 292, kAddFunctionKey }, { "f12", 0, 293, kAddFunctionKey },
        { "f13", 0, 294, kAddFunctionKey }, { "f14", 0, 295, kAddFunctionKey }, { "f15", 0, 296, kAddFunctionKey },
        { "escape", 0, 27, kKeepModifiers }, { "return", u'\n', 13, kRemoveFunctionKey }, { "space", u' ', 32, kRemoveFunctionKey },
    };
    // Adding or removing a row breaks the build until this number is changed with it.
    static_assert(sizeof(kNamedKeys) / sizeof(kNamedKeys[0]) == 49, "49 named keys");

    // Compares exactly, so the caller must lower-case the name first. The result points into the
    // static table and needs no release; null means the name is not listed.
    const NamedKey* FindNamedKey(const core::string& name)
    {
        for (const NamedKey& key : kNamedKeys)
            if (name == key.name)
                return &key;
        return nullptr;
    }

    // Zero doubles as "not a prefix" and ends the prefix loop in KeyboardEvent, which relies on
    // the four modifiers being non-zero.
    int32_t ModifierOfPrefix(char c)
    {
        switch (c)
        {
            case '&': return int32_t(EventModifiers::Alt);
            case '^': return int32_t(EventModifiers::Control);
            case '%': return int32_t(EventModifiers::Command);
            case '#': return int32_t(EventModifiers::Shift);
            default: return 0;
        }
    }

    Ref<String> Text(const core::string& text) { return String::NewFromUTF8(text.c_str()); }
}

namespace TarvoEngine
{
    // The array is indexed by the enum's number, so its order must follow the enum: index 7 gives
    // "Repaint". The two window types are tested separately after the range check, and any other
    // number gives "Unknown". The result is a static string and never null.
    const char* EventTypeName(EventType type)
    {
        static const char* const kNames[] = { "MouseDown", "MouseUp", "MouseMove", "MouseDrag", "KeyDown", "KeyUp",
            "ScrollWheel", "Repaint", "Layout", "DragUpdate", "DragPerform", "Ignore", "Used", "ValidateCommand",
            "ExecuteCommand", "DragExit", "ContextClick" };
        const int32_t index = int32_t(type);
        if (index >= 0 && index < int32_t(sizeof(kNames) / sizeof(kNames[0])))
            return kNames[index];
        if (type == EventType::MouseEnterWindow)
            return "MouseEnterWindow";
        return type == EventType::MouseLeaveWindow ? "MouseLeaveWindow" : "Unknown";
    }

    void Event::Init(int32_t displayIndex)
    {
        // The function-local static is built on the first call and reused afterwards, as in the
        // other native calls here. Its text spells out the script signature, so a change of name
        // or parameters has to be made there too.
        static ICall<void(Ref<Event>, int32_t)> s_Call{ "TarvoEngine.Event::Init(System.Int32)" };
        s_Call(this, displayIndex);
    }

    void Event::Cleanup()
    {
        static ICall<void(Ref<Event>)> s_Call{ "TarvoEngine.Event::Cleanup()" };
        s_Call(this);
    }

    EventType Event::get_rawType()
    {
        static ICall<int32_t(Ref<Event>)> s_Call{ "TarvoEngine.Event::get_rawType()" };
        // Enums cross the native boundary as plain 32-bit integers and are cast back on this side.
        return EventType(s_Call(this));
    }

    EventType Event::get_type()
    {
        static ICall<int32_t(Ref<Event>)> s_Call{ "TarvoEngine.Event::get_type()" };
        return EventType(s_Call(this));
    }

    void Event::set_type(EventType type)
    {
        static ICall<void(Ref<Event>, int32_t)> s_Call{ "TarvoEngine.Event::set_type(TarvoEngine.EventType)" };
        s_Call(this, int32_t(type));
    }

    // The type as one control sees it, which is what SliderHandler switches on; get_type takes no
    // control into account.
    EventType Event::GetTypeForControl(int32_t controlID)
    {
        static ICall<int32_t(Ref<Event>, int32_t)> s_Call{ "TarvoEngine.Event::GetTypeForControl(System.Int32)" };
        return EventType(s_Call(this, controlID));
    }

    ::Vector2f Event::Internal_GetMousePosition()
    {
        static ICall<void(Ref<Event>, ::Vector2f*)> s_Call{ "TarvoEngine.Event::Internal_GetMousePosition(TarvoEngine.Vector2&)" };
        ::Vector2f position;
        // The position comes back through the pointer and not as a return value, which is why the
        // signature has a by-reference parameter.
        s_Call(this, &position);
        return position;
    }

    Vector2 Event::get_mousePosition()
    {
        const ::Vector2f position = Internal_GetMousePosition();
        return Vector2(position.x, position.y);
    }

    EventModifiers Event::get_modifiers()
    {
        static ICall<int32_t(Ref<Event>)> s_Call{ "TarvoEngine.Event::get_modifiers()" };
        return EventModifiers(s_Call(this));
    }

    void Event::set_modifiers(EventModifiers modifiers)
    {
        static ICall<void(Ref<Event>, int32_t)> s_Call{ "TarvoEngine.Event::set_modifiers(TarvoEngine.EventModifiers)" };
        s_Call(this, int32_t(modifiers));
    }

    bool Event::get_shift() { return (int32_t(get_modifiers()) & kShift) != 0; }
    bool Event::get_alt() { return (int32_t(get_modifiers()) & kAlt) != 0; }

    char16_t Event::get_character()
    {
        static ICall<char16_t(Ref<Event>)> s_Call{ "TarvoEngine.Event::get_character()" };
        return s_Call(this);
    }

    void Event::set_character(char16_t character)
    {
        static ICall<void(Ref<Event>, char16_t)> s_Call{ "TarvoEngine.Event::set_character(System.Char)" };
        s_Call(this, character);
    }

    KeyCode Event::get_keyCode()
    {
        static ICall<int32_t(Ref<Event>)> s_Call{ "TarvoEngine.Event::get_keyCode()" };
        return KeyCode(s_Call(this));
    }

    void Event::set_keyCode(KeyCode keyCode)
    {
        static ICall<void(Ref<Event>, int32_t)> s_Call{ "TarvoEngine.Event::set_keyCode(TarvoEngine.KeyCode)" };
        s_Call(this, int32_t(keyCode));
    }

    int32_t Event::get_clickCount()
    {
        static ICall<int32_t(Ref<Event>)> s_Call{ "TarvoEngine.Event::get_clickCount()" };
        return s_Call(this);
    }

    Ref<String> Event::get_commandName()
    {
        static ICall<Ref<String>(Ref<Event>)> s_Call{ "TarvoEngine.Event::get_commandName()" };
        return s_Call(this);
    }

    void Event::set_displayIndex(int32_t displayIndex)
    {
        static ICall<void(Ref<Event>, int32_t)> s_Call{ "TarvoEngine.Event::set_displayIndex(System.Int32)" };
        s_Call(this, displayIndex);
    }

    // Scroll wheel and drag-and-drop types do not count as mouse types here, so ToString prints
    // just their name, without a position.
    bool Event::IsMouseType(EventType type) const
    {
        return type == EventType::MouseDown || type == EventType::MouseUp || type == EventType::MouseMove || type == EventType::MouseDrag
            || type == EventType::ContextClick || type == EventType::MouseEnterWindow || type == EventType::MouseLeaveWindow;
    }

    bool Event::get_isKey()
    {
        const EventType type = get_type();
        return type == EventType::KeyDown || type == EventType::KeyUp;
    }

    bool Event::get_isMouse() { return IsMouseType(get_type()); }

    void Event::Internal_Use()
    {
        static ICall<void(Ref<Event>)> s_Call{ "TarvoEngine.Event::Internal_Use()" };
        s_Call(this);
    }

    void Event::Use()
    {
        // Read before Internal_Use, so the warning names the type the event had on entry. The
        // warning does not stop the call: a repaint or layout event is still passed on to
        // Internal_Use.
        const EventType type = get_type();
        if (type == EventType::Repaint || type == EventType::Layout)
            Debug::LogWarning(Text(Format("Event.Use() should not be called for events of type %s", EventTypeName(type))));
        Internal_Use();
    }

    Ref<Event> Event::get_current() { return s_Current; }
    void Event::set_current(const Ref<Event>& event) { s_Current = event; }

    void Event::Internal_SetNativeEvent(intptr_t record)
    {
        static ICall<void(intptr_t)> s_Call{ "TarvoEngine.Event::Internal_SetNativeEvent(System.IntPtr)" };
        s_Call(record);
    }

    void Event::Internal_MakeMasterEventCurrent(int32_t displayIndex)
    {
        // Created on the first call only. Later calls reuse the same object and merely change its
        // display, so a script that holds on to the current event sees it change.
        if (s_MasterEvent.Get().IsNull())
        {
            s_MasterEvent = New<Event>(displayIndex);
        }
        Ref<Event> master = s_MasterEvent;
        master->set_displayIndex(displayIndex);
        s_Current = master;
        // Only the raw record is passed, so its owner has to stay alive; s_MasterEvent keeps
        // holding it.
        Internal_SetNativeEvent(master->m_Ptr);
    }

    bool Event::PopEvent(const Ref<Event>& outEvent)
    {
        static ICall<bool(Ref<Event>)> s_Call{ "TarvoEngine.Event::PopEvent(TarvoEngine.Event)" };
        return s_Call(outEvent);
    }

    // The text is a run of prefixes followed by a key: "&" is Alt, "^" Control, "%" Command and
    // "#" Shift. "^f5" gives Control plus the function-key bit and key code 286, "%a" gives
    // Command and key code 97 with no character, and a plain "a" gives character and key code 97.
    // An event is returned in every case, even when the key is not recognised.
    Ref<Event> Event::KeyboardEvent(const Ref<String>& key)
    {
        Ref<Event> event = New<Event>(0);
        // Set before the first return, so a null or empty text still gives a key press, only
        // without a key.
        event->set_type(EventType::KeyDown);
        if (key == nullptr || key->GetLength() == 0)
            return event;
        const core::string text = ScriptStringToUTF8(key);
        size_t start = 0;
        int32_t modifiers = 0;
        // Prefixes may come in any order, and repeating one changes nothing because the bits are
        // or-ed. The size test comes first and keeps the index inside a text made of prefixes
        // only.
        while (start < text.size() && ModifierOfPrefix(text[start]) != 0)
            modifiers |= ModifierOfPrefix(text[start++]);
        // Set already here, because the paths below that do not find a named key return without
        // setting the modifiers again.
        event->set_modifiers(EventModifiers(modifiers));
        // Lower-cased without a culture: key names are ASCII.
        core::string name = text.substr(start);
        // Case carries no meaning in the text: "F5" matches "f5", and "A" is the same key as "a"
        // with no Shift added. Shift has to be written as "#".
        for (char& c : name)
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
        if (const NamedKey* named = FindNamedKey(name))
        {
            event->set_character(named->character);
            event->set_keyCode(KeyCode(named->keyCode));
            // Arrows, editing keys and f1 to f15 carry the function-key bit on top of the
            // prefixes, so "up" alone already has a non-zero modifier set. Keypad names such as
            // "[1]" keep just what the prefixes gave.
            if (named->rule == kAddFunctionKey)
                modifiers |= kFunctionKey;
            else if (named->rule == kRemoveFunctionKey)
                modifiers &= ~kFunctionKey;
            // Repeated after the earlier call, since the rule may have changed the bits.
            event->set_modifiers(EventModifiers(modifiers));
            return event;
        }
        // Longer names missing from the table are tried as key code names. The length counts UTF-8
        // bytes, so a single letter outside ASCII also comes this way.
        if (name.size() > 1)
        {
            KeyCode code = KeyCode::None;
            if (ParseKeyCode(name.c_str(), &code))
                event->set_keyCode(code);
            else
                Debug::LogError(Text(Format("Unable to find key name that matches '%s'", name.c_str())));
            return event;
        }
        // Only prefixes were given: "#" alone yields Shift without a key.
        if (name.empty())
            return event;
        const char16_t character = char16_t(uint8_t(name[0]));
        // With a modifier held the press stands for a shortcut and not for typed text, so the
        // character is cleared and only the key code identifies the key.
        event->set_character(modifiers != 0 ? char16_t(0) : character);
        event->set_keyCode(KeyCode(int32_t(character)));
        return event;
    }

    int32_t Event::GetHashCode()
    {
        int32_t hash = 1;
        if (get_isKey())
            hash = int32_t(get_keyCode());
        if (get_isMouse())
            hash = get_mousePosition().GetHashCode();
        return (hash * 37) | int32_t(get_modifiers());
    }

    // Events are equal when type and modifiers agree and, depending on the type, the key code or
    // the position agrees too. A key event's character is not compared. Two distinct objects of
    // any other type, such as two layout events, are unequal; only the same object equals itself
    // there.
    bool Event::Equals(const Ref<ScriptObject>& other)
    {
        if (other == nullptr)
            return false;
        if (other.GetObject() == this)
            return true;
        // The class must match exactly, which is what makes the unchecked conversion below valid.
        if (other->GetClass() != GetClass())
            return false;
        Ref<Event> event = Ref<Event>::FromObject(other.GetObject());
        const EventType type = get_type();
        // The exclusive-or leaves the bits that differ, and the mask drops Caps Lock: Shift
        // against Shift with Caps Lock leaves nothing and counts as equal.
        if (type != event->get_type() || ((int32_t(get_modifiers()) ^ int32_t(event->get_modifiers())) & ~kCapsLock) != 0)
            return false;
        // Asking this event alone is enough, because both types were found equal above.
        if (get_isKey())
            return get_keyCode() == event->get_keyCode();
        if (get_isMouse())
        {
            const Vector2 a = get_mousePosition();
            const Vector2 b = event->get_mousePosition();
            const float dx = a.x - b.x;
            const float dy = a.y - b.y;
            // Compares the squared distance, which needs no square root: positions closer than
            // 0.00001 count as the same. Offsets of 0.000005 on both axes give 5e-11 and pass.
            return dx * dx + dy * dy < 1e-10f;
        }
        return false;
    }

    Ref<String> Event::ToString()
    {
        const EventType type = get_type();
        const int32_t modifiers = int32_t(get_modifiers());
        if (get_isKey())
        {
            const char16_t character = get_character();
            if (character == 0)
                return Text(Format("Event:%s   Modifiers: %d   KeyCode: %d", EventTypeName(type), modifiers, int32_t(get_keyCode())));
            // The character is printed as its decimal code after a backslash, so control
            // characters stay readable: Return shows as \10 and the letter a as \97.
            return Text(Format("Event:%s   Character:\\%d   Modifiers: %d   KeyCode: %d", EventTypeName(type), int32_t(character), modifiers, int32_t(get_keyCode())));
        }
        if (get_isMouse())
        {
            const Vector2 position = get_mousePosition();
            return Text(Format("Event: %s   Position: (%.2f, %.2f) Modifiers: %d", EventTypeName(type), position.x, position.y, modifiers));
        }
        // The command name is fetched just for the two command types, whose output shows it in
        // quotes.
        if (type == EventType::ExecuteCommand || type == EventType::ValidateCommand)
            return Text(Format("Event: %s  \"%s\"", EventTypeName(type), ScriptStringToUTF8(get_commandName()).c_str()));
        return Text(Format("%s", EventTypeName(type)));
    }
}

void RegisterGUIEventScriptClasses(ScriptRegistration& r)
{
    using namespace TarvoEngine;
    // These names repeat the ones in EventTypeName, so a new event type has to be added in both
    // places.
    r.Class<EventType>("TarvoEngine", "EventType")
        .Value("MouseDown", EventType::MouseDown).Value("MouseUp", EventType::MouseUp).Value("MouseMove", EventType::MouseMove)
        .Value("MouseDrag", EventType::MouseDrag).Value("KeyDown", EventType::KeyDown).Value("KeyUp", EventType::KeyUp)
        .Value("ScrollWheel", EventType::ScrollWheel).Value("Repaint", EventType::Repaint).Value("Layout", EventType::Layout)
        .Value("DragUpdate", EventType::DragUpdate).Value("DragPerform", EventType::DragPerform).Value("Ignore", EventType::Ignore)
        .Value("Used", EventType::Used).Value("ValidateCommand", EventType::ValidateCommand).Value("ExecuteCommand", EventType::ExecuteCommand)
        .Value("DragExit", EventType::DragExit).Value("ContextClick", EventType::ContextClick)
        .Value("MouseEnterWindow", EventType::MouseEnterWindow).Value("MouseLeaveWindow", EventType::MouseLeaveWindow);
    r.Class<EventModifiers>("TarvoEngine", "EventModifiers")
        .Value("None", EventModifiers::None).Value("Shift", EventModifiers::Shift).Value("Control", EventModifiers::Control)
        .Value("Alt", EventModifiers::Alt).Value("Command", EventModifiers::Command).Value("Numeric", EventModifiers::Numeric)
        .Value("CapsLock", EventModifiers::CapsLock).Value("FunctionKey", EventModifiers::FunctionKey);
    r.Class<FocusType>("TarvoEngine", "FocusType")
        .Value("Native", FocusType::Native).Value("Keyboard", FocusType::Keyboard).Value("Passive", FocusType::Passive);
    // The constructor is overloaded, so each cast selects the one to register under ".ctor". m_Ptr
    // is an address that means nothing outside this process, which is why it is marked as not
    // serialized.
    r.Class<Event>("TarvoEngine", "Event")
        .Field("m_Ptr", &Event::m_Ptr, kFieldPrivate | kFieldNotSerialized)
        .Method<static_cast<void (Event::*)()>(&Event::Ctor)>(".ctor")
        .Method<static_cast<void (Event::*)(int32_t)>(&Event::Ctor)>(".ctor")
        .TARVO_METHOD(Event, get_rawType)
        .TARVO_METHOD(Event, get_type)
        .TARVO_METHOD(Event, set_type)
        .TARVO_METHOD(Event, GetTypeForControl)
        .TARVO_METHOD(Event, get_mousePosition)
        .TARVO_METHOD(Event, get_modifiers)
        .TARVO_METHOD(Event, set_modifiers)
        .TARVO_METHOD(Event, get_shift)
        .TARVO_METHOD(Event, get_alt)
        .TARVO_METHOD(Event, get_character)
        .TARVO_METHOD(Event, set_character)
        .TARVO_METHOD(Event, get_keyCode)
        .TARVO_METHOD(Event, set_keyCode)
        .TARVO_METHOD(Event, get_clickCount)
        .TARVO_METHOD(Event, get_commandName)
        .TARVO_METHOD(Event, set_displayIndex)
        .TARVO_METHOD(Event, get_isKey)
        .TARVO_METHOD(Event, get_isMouse)
        .TARVO_METHOD(Event, Use)
        .TARVO_METHOD(Event, get_current)
        .TARVO_METHOD(Event, set_current)
        .TARVO_METHOD(Event, Internal_MakeMasterEventCurrent)
        .TARVO_METHOD(Event, PopEvent)
        .TARVO_METHOD(Event, KeyboardEvent)
        .TARVO_METHOD(Event, GetHashCode)
        .TARVO_METHOD(Event, Equals)
        .TARVO_METHOD(Event, ToString);
}
