/*
 * Backs the script class Event with a native InputEventRecord. Init allocates the record and
 * stores its address in the script object, Cleanup frees it, and the accessors in between reach it
 * through Record, which raises on a missing one. The type getters also consult the GUI state of
 * the record's display, so they can report something other than the stored type.
 * RegisterEventBindings ties each function to the name scripts call it by.
 */
#include "Runtime/IMGUI/IMGUIBindings.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/IMGUI/GUIControlIDs.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Player/GUIEvents/GUIEventManager.h"

namespace
{
    // A script Event keeps its record's address in its first field.
    InputEventRecord*& RecordField(ScriptObject* self)
    {
        // Returned by reference so that Init and Cleanup can write the field as well as read it.
        return *ScriptObjectFirstField<InputEventRecord*>(ToScriptingObject(self));
    }

    // A null script object and one whose record is gone raise the same exception. The dereference
    // at the end relies on that raise not returning.
    InputEventRecord& Record(ScriptObject* self)
    {
        InputEventRecord* record = self != nullptr ? RecordField(self) : nullptr;
        if (record == nullptr)
            Scripting::RaiseNullException("GetRef");
        return *record;
    }

    // The state of the record's display; null without states or for a
    // display outside 0-7, whose types then pass unfiltered.
    const DisplayGUIState* StateOf(const InputEventRecord& record)
    {
        // The index is checked before GetGUIState is called with it, and the states must exist
        // before any can be looked up.
        if (!GUIStatesExist() || record.displayIndex < 0 || record.displayIndex >= kGUIDisplayCount)
            return nullptr;
        return &GetGUIState(record.displayIndex);
    }

    // Overwrites the field without freeing what it held, so it may run only once for each Cleanup.
    void Init(ScriptObject* self, int32_t display)
    {
        if (self != nullptr)
            RecordField(self) = NewWithLabel<InputEventRecord>(kMemEditorGui, display);
    }

    void Cleanup(ScriptObject* self)
    {
        if (self == nullptr)
            return;
        InputEventRecord*& record = RecordField(self);
        // The label has to be the one Init allocated with.
        DeleteWithLabel(record, kMemEditorGui);
        // Clears the script object's own field through the reference, so later accessors raise
        // instead of reading freed memory.
        record = nullptr;
    }

    // The stored type, whatever the GUI state says; GetType gives the filtered one.
    int32_t GetRawType(ScriptObject* self) { return int32_t(Record(self).type); }
    void SetType(ScriptObject* self, int32_t type) { Record(self).type = type; }

    int32_t GetType(ScriptObject* self)
    {
        const InputEventRecord& record = Record(self);
        const DisplayGUIState* state = StateOf(record);
        // Filtering is done anew on each call and leaves the record as it is, so the answer can
        // change with the GUI state while the raw type stays the same.
        return int32_t(state != nullptr ? FilteredEventType(*state, record) : record.type);
    }

    // Like GetType, but the answer also depends on the control asking.
    int32_t GetTypeForControl(ScriptObject* self, int32_t id)
    {
        const InputEventRecord& record = Record(self);
        const DisplayGUIState* state = StateOf(record);
        return int32_t(state != nullptr ? EventTypeForControl(*state, record, id) : record.type);
    }

    void GetMousePosition(ScriptObject* self, Vector2f* out) { *out = Record(self).mousePosition; }
    int32_t GetModifiers(ScriptObject* self) { return Record(self).modifiers; }
    void SetModifiers(ScriptObject* self, int32_t modifiers) { Record(self).modifiers = modifiers; }
    int32_t GetClickCount(ScriptObject* self) { return Record(self).clickCount; }
    char16_t GetCharacter(ScriptObject* self) { return char16_t(Record(self).character); }
    void SetCharacter(ScriptObject* self, char16_t character) { Record(self).character = uint16_t(character); }
    int32_t GetKeyCode(ScriptObject* self) { return Record(self).keyCode; }
    // Key codes are kept in 16 bits, so bits above the lowest 16 are dropped.
    void SetKeyCode(ScriptObject* self, int32_t keyCode) { Record(self).keyCode = uint16_t(keyCode); }

    // Eight displays exist; an event for another lies outside them.
    void SetDisplayIndex(ScriptObject* self, int32_t display)
    {
        // Fetched before the range check, so a missing record is reported ahead of a bad display.
        InputEventRecord& record = Record(self);
        if (display < 0 || display >= kGUIDisplayCount)
            Scripting::RaiseArgumentException("Event.displayIndex %d lies outside the displays 0-7", display);
        // Reached only for 0 to 7; a refused value leaves the old index in place.
        record.displayIndex = display;
    }

    ScriptObject* GetCommandName(ScriptObject* self)
    {
        const char* name = Record(self).commandName;
        // Scripts get an empty string, never null, for an event without a command.
        return ToScriptObject(Scripting::NewString(name != nullptr ? name : ""));
    }

    // Takes the address of a record itself, not of a script object, so Record and its checks on
    // the object do not apply.
    void SetNativeEvent(intptr_t pointer)
    {
        InputEventRecord* record = reinterpret_cast<InputEventRecord*>(pointer);
        if (record == nullptr)
            Scripting::RaiseNullException("GetRef");
        // StateOf serves here as the check on states and display and returns a const state, so the
        // writable one is fetched again. A record whose display has no state is ignored without an
        // error.
        if (const DisplayGUIState* state = StateOf(*record))
            SetCurrentEvent(GetGUIState(state->displayIndex), record);
    }

    // Overwrites the stored type, so the original type can no longer be read from the record.
    void Use(ScriptObject* self) { Record(self).type = kEventUsed; }

    bool PopEvent(ScriptObject* event)
    {
        // The caller's own record is what the queue fills. A missing record raises even when there
        // is no queue; a missing queue just returns false.
        InputEventRecord& record = Record(event);
        GUIEventManager* queue = GetGUIEventManager();
        return queue != nullptr && queue->GetNextEvent(record);
    }
}

// The strings must match the script side's declarations exactly, and each function's parameters
// must fit the call made under its name.
void RegisterEventBindings()
{
    RegisterInternalCall("TarvoEngine.Event::Init", &Init);
    RegisterInternalCall("TarvoEngine.Event::Cleanup", &Cleanup);
    RegisterInternalCall("TarvoEngine.Event::get_rawType", &GetRawType);
    RegisterInternalCall("TarvoEngine.Event::get_type", &GetType);
    RegisterInternalCall("TarvoEngine.Event::set_type", &SetType);
    RegisterInternalCall("TarvoEngine.Event::GetTypeForControl", &GetTypeForControl);
    RegisterInternalCall("TarvoEngine.Event::Internal_GetMousePosition", &GetMousePosition);
    RegisterInternalCall("TarvoEngine.Event::get_modifiers", &GetModifiers);
    RegisterInternalCall("TarvoEngine.Event::set_modifiers", &SetModifiers);
    RegisterInternalCall("TarvoEngine.Event::get_clickCount", &GetClickCount);
    RegisterInternalCall("TarvoEngine.Event::get_character", &GetCharacter);
    RegisterInternalCall("TarvoEngine.Event::set_character", &SetCharacter);
    RegisterInternalCall("TarvoEngine.Event::get_keyCode", &GetKeyCode);
    RegisterInternalCall("TarvoEngine.Event::set_keyCode", &SetKeyCode);
    RegisterInternalCall("TarvoEngine.Event::set_displayIndex", &SetDisplayIndex);
    RegisterInternalCall("TarvoEngine.Event::get_commandName", &GetCommandName);
    RegisterInternalCall("TarvoEngine.Event::Internal_SetNativeEvent", &SetNativeEvent);
    RegisterInternalCall("TarvoEngine.Event::Internal_Use", &Use);
    RegisterInternalCall("TarvoEngine.Event::PopEvent", &PopEvent);
}
