#pragma once
// "TarvoEngine.Event": one GUI event (pointer, key, scroll, command, layout
// or repaint), a thin wrapper around a native record that it owns from its
// constructor until it is finalized, read and written through internal
// calls. The master event (one for all displays) lends its record to the
// display states: the native dispatcher makes it current before every event.
#include <cstdint>
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Input/KeyCode.h"
#include "Scripts/Engine/Math/Vector2.h"

class String;
class ScriptRegistration;

namespace TarvoEngine
{
    enum class EventType : int32_t
    {
        MouseDown = 0,
        MouseUp = 1,
        MouseMove = 2,
        MouseDrag = 3,
        KeyDown = 4,
        KeyUp = 5,
        ScrollWheel = 6,
        Repaint = 7,
        Layout = 8,
        DragUpdate = 9,
        DragPerform = 10,
        Ignore = 11,
        Used = 12,
        ValidateCommand = 13,
        ExecuteCommand = 14,
        DragExit = 15,
        ContextClick = 16,
        MouseEnterWindow = 20,
        MouseLeaveWindow = 21
    };

    enum class EventModifiers : int32_t
    {
        None = 0,
        Shift = 1,
        Control = 2,
        Alt = 4,
        Command = 8,
        Numeric = 16,
        CapsLock = 32,
        FunctionKey = 64
    };

    enum class FocusType : int32_t
    {
        Native = 0,
        Keyboard = 1,
        Passive = 2
    };

    class Event : public ScriptObject
    {
        TARVO_CLASS_NAMED(Event, ScriptObject, "Event", "TarvoEngine", kEngineImage)
    public:
        // A record for display 0, or for the given display.
        void Ctor() { Init(0); }
        void Ctor(int32_t displayIndex) { Init(displayIndex); }
        void Finalize() override { Cleanup(); }

        EventType get_rawType();
        // Filtered for the current GUI state.
        EventType get_type();
        void set_type(EventType type);
        EventType GetTypeForControl(int32_t controlID);
        Vector2 get_mousePosition();
        EventModifiers get_modifiers();
        void set_modifiers(EventModifiers modifiers);
        bool get_shift();
        bool get_alt();
        char16_t get_character();
        void set_character(char16_t character);
        KeyCode get_keyCode();
        void set_keyCode(KeyCode keyCode);
        int32_t get_clickCount();
        // Empty without one.
        Ref<String> get_commandName();
        // Only 0-7: an index outside raises an argument error.
        void set_displayIndex(int32_t displayIndex);
        bool get_isKey();
        bool get_isMouse();
        // Marks it used; a repaint or layout warns first.
        void Use();

        static Ref<Event> get_current();
        static void set_current(const Ref<Event>& event);
        // The native dispatcher's call before every event.
        static void Internal_MakeMasterEventCurrent(int32_t displayIndex);
        // The front queued event into outEvent; false when none is queued.
        static bool PopEvent(const Ref<Event>& outEvent);
        // A key-down event from a description: modifier prefixes ("&" Alt,
        // "^" Control, "%" Command, "#" Shift), then a key name.
        static Ref<Event> KeyboardEvent(const Ref<String>& key);

        int32_t GetHashCode();
        bool Equals(const Ref<ScriptObject>& other);
        Ref<String> ToString();

        // The native record; null once cleaned up.
        intptr_t m_Ptr = 0;

    private:
        void Init(int32_t displayIndex);
        void Cleanup();
        void Internal_Use();
        ::Vector2f Internal_GetMousePosition();
        static void Internal_SetNativeEvent(intptr_t record);
        bool IsMouseType(EventType type) const;

        static inline StaticRef<Event> s_Current;
        static inline StaticRef<Event> s_MasterEvent;
    };
}

namespace TarvoEngine
{
    // The type's name as the script language prints it.
    const char* EventTypeName(EventType type);
}

void RegisterGUIEventScriptClasses(ScriptRegistration& r);
