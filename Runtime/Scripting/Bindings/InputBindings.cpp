/*
 * Answers script input queries from two sources: the input manager for keys, axes, buttons,
 * pointer and text composition, and the host's input source for touches, gyroscope, mouse presence
 * and axis resets. Reads of the manager mostly go through Ask, which supplies a default when there
 * is no manager; writes are then dropped. Host calls need no such test, since
 * GetInputSourceOrHeadless gives a reference in any case. Key codes, button numbers, key names and
 * touch indexes are checked, and a bad one raises a script exception. Structures travel through
 * pointers the caller gives.
 */
#include "Runtime/Scripting/Bindings/InputBindings.h"

#include <cstring>
#include <type_traits>

#include "Platform/Host/InputSource.h"
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Player/Input/InputManager.h"
#include "Runtime/Player/Input/KeyNames.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"

namespace
{
    // Codes 1 to 569; the unsigned test also refuses negatives.
    void CheckKeyCode(int32_t key)
    {
        // One comparison covers both ends. With kKeyCodeCount at 570, key 569 gives 568 and
        // passes, 570 gives 569 and raises, and -1 wraps to 4294967294 and raises too.
        if (static_cast<uint32_t>(key - 1) > static_cast<uint32_t>(kKeyCodeCount - 2))
            Scripting::RaiseArgumentException("Invalid KeyCode enum.");
    }

    // The key code of mouse button 0 to 6.
    int32_t MouseButtonKey(int32_t button)
    {
        // Mouse buttons are a run of consecutive key codes, so button 2 is kFirstMouseButtonKey +
        // 2 and the key queries serve them as well. The cast turns -1 into 4294967295, which fails
        // the same test as 7.
        if (static_cast<uint32_t>(button) >= static_cast<uint32_t>(kMouseButtonKeyCount))
            Scripting::RaiseArgumentException("Invalid mouse button index.");
        return kFirstMouseButtonKey + button;
    }

    // A query of the input manager; false (or zero) without one.
    template<class Q, class... A>
    auto Ask(Q query, const A&... args)
    {
        using R = std::decay_t<std::invoke_result_t<Q, const InputManager&, const A&...>>;
        // R is the query's result type without reference or const, so the answer is a value of its
        // own, and R() is the fallback, such as false for a bool or 0 for an integer.
        const InputManager* input = GetInputManager();
        return input != nullptr ? R((input->*query)(args...)) : R();
    }

    // Key 0 answers false without raising. It has to be caught before CheckKeyCode, which would
    // refuse it.
    bool GetKeyInt(int32_t key)
    {
        if (key == 0)
            return false;
        CheckKeyCode(key);
        return Ask(&InputManager::GetKey, key);
    }

    // Makes the same checks as GetKeyInt, but asks for keys that went down in this frame, not for
    // those held.
    bool GetKeyDownInt(int32_t key)
    {
        if (key == 0)
            return false;
        CheckKeyCode(key);
        return Ask(&InputManager::GetKeyDown, key);
    }

    bool GetKeyString(ScriptObject* name)
    {
        const core::string text = Bindings::ToUTF8(name);
        const int32_t key = StringToKey(text);
        // StringToKey gives 0 for a name it does not know. Unlike key 0 in GetKeyInt this raises,
        // so a misspelt or empty name is not taken for a key that is up.
        if (key == 0)
            Scripting::RaiseArgumentException("Input Key named: %s is unknown", text.c_str());
        return Ask(&InputManager::GetKey, key);
    }

    // MouseButtonKey runs before Ask is entered, so a bad index raises even without an input
    // manager.
    bool GetMouseButton(int32_t button) { return Ask(&InputManager::GetKey, MouseButtonKey(button)); }
    bool GetMouseButtonDown(int32_t button) { return Ask(&InputManager::GetKeyDown, MouseButtonKey(button)); }
    bool GetMouseButtonUp(int32_t button) { return Ask(&InputManager::GetKeyUp, MouseButtonKey(button)); }

    // A virtual axis or button query by name.
    template<auto Query>
    auto AskByName(ScriptObject* name)
    {
        // Query is a template argument, so each query makes a function of its own whose address
        // can be registered, with a return type that follows the query. The converted name is a
        // temporary that lasts until Ask returns.
        return Ask(Query, Bindings::ToUTF8(name));
    }

    bool GetAnyKey() { return Ask(&InputManager::GetAnyKey); }
    bool GetAnyKeyDown() { return Ask(&InputManager::GetAnyKeyDown); }

    void GetMousePosition(Vector3f* position)
    {
        // The manager tracks two coordinates and the script vector has three, so z is filled with
        // 0.
        const Vector2f mouse = Ask(&InputManager::GetMousePosition);
        *position = Vector3f(mouse.x, mouse.y, 0.0f);
    }

    void GetMouseScrollDelta(Vector2f* delta) { *delta = Ask(&InputManager::GetScrollDelta); }

    bool GetMousePresent() { return GetInputSourceOrHeadless().IsMousePresent(); }

    // Goes to the host, although the axes themselves are read from the input manager.
    void ResetInputAxes() { GetInputSourceOrHeadless().ResetInputAxes(); }

    // The host's controllers first, then those the input manager knows.
    ScriptObject* GetJoystickNames()
    {
        // Both sources add to this one list, and the order of the calls is the order scripts see:
        // two host names and one from the manager give three, the manager's last.
        JoystickNames names;
        GetInputSourceOrHeadless().GetJoystickNames(names);
        if (const InputManager* input = GetInputManager())
            input->GetJoystickNames(names);
        // Made only now that the count is final, since an array's length is fixed at creation.
        Ref<Array<Ref<String>>> array = Array<Ref<String>>::New(static_cast<int64_t>(names.size()));
        for (size_t i = 0; i < names.size(); ++i)
            array->Set(static_cast<int64_t>(i), String::NewFromUTF8(names[i].c_str(), names[i].size()));
        return array.GetObject();
    }

    int32_t GetTouchCount() { return GetInputSourceOrHeadless().GetTouchCount(); }
    // A fixed answer that does not depend on the host.
    bool GetTouchSupported() { return true; }

    void GetTouch(int32_t index, TouchRecord* touch)
    {
        const IInputSource& source = GetInputSourceOrHeadless();
        // Valid indexes end one below the count, so with two touches index 2 raises.
        if (index < 0 || index >= source.GetTouchCount())
            Scripting::RaiseArgumentException("Index out of bounds.");
        // Filled aside and copied out last: if the host fails, the caller's record keeps its old
        // contents. Clearing it first gives fields the host leaves alone a zero value.
        TouchRecord copy;
        std::memset(static_cast<void*>(&copy), 0, sizeof(copy));
        if (!source.GetTouch(index, copy))
            Scripting::RaiseTarvoException("Internal error.");
        *touch = copy;
    }

    int32_t GetIMECompositionMode() { return Ask(&InputManager::GetIMECompositionMode); }

    // Without an input manager the mode is dropped, and the getter goes on giving its fallback.
    void SetIMECompositionMode(int32_t mode)
    {
        if (InputManager* input = GetInputManager())
            input->SetIMECompositionMode(mode);
    }

    ScriptObject* GetCompositionString()
    {
        const InputManager* input = GetInputManager();
        const core::string text = input != nullptr ? input->GetCompositionString() : core::string();
        // The size is passed along, so the text need not end at its first zero character.
        return ToScriptObject(Scripting::NewStringWithLength(text.c_str(), text.size()));
    }

    void GetCompositionCursorPos(Vector2f* position) { *position = Ask(&InputManager::GetCompositionCursorPos); }

    void SetCompositionCursorPos(Vector2f* position)
    {
        if (InputManager* input = GetInputManager())
            input->SetCompositionCursorPos(*position);
    }

    int32_t GetMainGyroIndex() { return GetInputSourceOrHeadless().GetMainGyroIndex(); }

    // The host keeps one attitude, whichever gyroscope is asked.
    void GetAttitude(int32_t, Quaternionf* attitude) { *attitude = GetInputSourceOrHeadless().GetGyroAttitude(); }
}

// Handlers whose method names begin with INTERNAL_ take a pointer to a structure; the others pass
// plain values or script objects. The last entry belongs to Gyroscope, not Input.
void RegisterInputBindings()
{
    RegisterInternalCall("TarvoEngine.Input::GetKeyInt", &GetKeyInt);
    RegisterInternalCall("TarvoEngine.Input::GetKeyDownInt", &GetKeyDownInt);
    RegisterInternalCall("TarvoEngine.Input::GetKeyString", &GetKeyString);
    RegisterInternalCall("TarvoEngine.Input::GetMouseButton", &GetMouseButton);
    RegisterInternalCall("TarvoEngine.Input::GetMouseButtonDown", &GetMouseButtonDown);
    RegisterInternalCall("TarvoEngine.Input::GetMouseButtonUp", &GetMouseButtonUp);
    RegisterInternalCall("TarvoEngine.Input::GetAxis", &AskByName<&InputManager::GetAxis>);
    RegisterInternalCall("TarvoEngine.Input::GetAxisRaw", &AskByName<&InputManager::GetAxisRaw>);
    RegisterInternalCall("TarvoEngine.Input::GetButton", &AskByName<&InputManager::GetButton>);
    RegisterInternalCall("TarvoEngine.Input::GetButtonDown", &AskByName<&InputManager::GetButtonDown>);
    RegisterInternalCall("TarvoEngine.Input::get_anyKey", &GetAnyKey);
    RegisterInternalCall("TarvoEngine.Input::get_anyKeyDown", &GetAnyKeyDown);
    RegisterInternalCall("TarvoEngine.Input::INTERNAL_get_mousePosition", &GetMousePosition);
    RegisterInternalCall("TarvoEngine.Input::INTERNAL_get_mouseScrollDelta", &GetMouseScrollDelta);
    RegisterInternalCall("TarvoEngine.Input::get_mousePresent", &GetMousePresent);
    RegisterInternalCall("TarvoEngine.Input::ResetInputAxes", &ResetInputAxes);
    RegisterInternalCall("TarvoEngine.Input::GetJoystickNames", &GetJoystickNames);
    RegisterInternalCall("TarvoEngine.Input::get_touchCount", &GetTouchCount);
    RegisterInternalCall("TarvoEngine.Input::get_touchSupported", &GetTouchSupported);
    RegisterInternalCall("TarvoEngine.Input::INTERNAL_CALL_GetTouch", &GetTouch);
    RegisterInternalCall("TarvoEngine.Input::get_imeCompositionMode", &GetIMECompositionMode);
    RegisterInternalCall("TarvoEngine.Input::set_imeCompositionMode", &SetIMECompositionMode);
    RegisterInternalCall("TarvoEngine.Input::get_compositionString", &GetCompositionString);
    RegisterInternalCall("TarvoEngine.Input::INTERNAL_get_compositionCursorPos", &GetCompositionCursorPos);
    RegisterInternalCall("TarvoEngine.Input::INTERNAL_set_compositionCursorPos", &SetCompositionCursorPos);
    RegisterInternalCall("TarvoEngine.Input::mainGyroIndex_Internal", &GetMainGyroIndex);
    RegisterInternalCall("TarvoEngine.Gyroscope::INTERNAL_CALL_attitude_Internal", &GetAttitude);
}
