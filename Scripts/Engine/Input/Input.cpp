/*
 * Carries script-side input queries to the engine through internal calls, each named by its full
 * script signature. Most methods keep their call in a function-local static, which is set up on
 * first use and shared by later calls. Enums cross as plain integers and strings as references,
 * while vectors, the attitude and touches go through a pointer to a local native record that is
 * converted afterwards. The main gyroscope object is the one piece of state kept on this side.
 */
#include "Scripts/Engine/Input/Input.h"

#include <bit>
#include <cstring>
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/Invocation/ClassInitialization.h"
#include "Platform/ScriptRuntime/ScriptConstruction.h"
#include "Platform/ScriptRuntime/ScriptString.h"

namespace TarvoEngine
{
    namespace
    {
        // These are function types, not pointers, and serve as the shape of an ICall for queries
        // that share the same parameter and result.
        typedef bool ByName(Ref<String>);
        typedef bool ByButton(int32_t);
    }

    // The record starts as four zeros, which is not the identity rotation. That is what the caller
    // gets if the call writes nothing.
    Quaternion Gyroscope::attitude_Internal(int32_t index)
    {
        static ICall<void(int32_t, Quaternionf*)> s_Call{ "TarvoEngine.Gyroscope::INTERNAL_CALL_attitude_Internal(System.Int32,TarvoEngine.Quaternion&)" };
        Quaternionf attitude(0.0f, 0.0f, 0.0f, 0.0f);
        s_Call(index, &attitude);
        return FromNative(attitude);
    }

    // The two C++ overloads reach two differently named internal calls, GetKeyInt here and
    // GetKeyString for names. The key travels as its integer value.
    bool Input::GetKey(KeyCode key)
    {
        static ICall<bool(int32_t)> s_Call{ "TarvoEngine.Input::GetKeyInt(System.Int32)" };
        return s_Call(static_cast<int32_t>(key));
    }

    bool Input::GetKey(const Ref<String>& name)
    {
        static ICall<ByName> s_Call{ "TarvoEngine.Input::GetKeyString(System.String)" };
        return s_Call(name);
    }

    bool Input::GetKeyDown(KeyCode key)
    {
        static ICall<bool(int32_t)> s_Call{ "TarvoEngine.Input::GetKeyDownInt(System.Int32)" };
        return s_Call(static_cast<int32_t>(key));
    }

    float Input::GetAxis(const Ref<String>& axisName)
    {
        static ICall<float(Ref<String>)> s_Call{ "TarvoEngine.Input::GetAxis(System.String)" };
        return s_Call(axisName);
    }

    float Input::GetAxisRaw(const Ref<String>& axisName)
    {
        static ICall<float(Ref<String>)> s_Call{ "TarvoEngine.Input::GetAxisRaw(System.String)" };
        return s_Call(axisName);
    }

    bool Input::GetButton(const Ref<String>& buttonName)
    {
        static ICall<ByName> s_Call{ "TarvoEngine.Input::GetButton(System.String)" };
        return s_Call(buttonName);
    }

    bool Input::GetButtonDown(const Ref<String>& buttonName)
    {
        static ICall<ByName> s_Call{ "TarvoEngine.Input::GetButtonDown(System.String)" };
        return s_Call(buttonName);
    }

    bool Input::GetMouseButton(int32_t button)
    {
        static ICall<ByButton> s_Call{ "TarvoEngine.Input::GetMouseButton(System.Int32)" };
        return s_Call(button);
    }

    bool Input::GetMouseButtonDown(int32_t button)
    {
        static ICall<ByButton> s_Call{ "TarvoEngine.Input::GetMouseButtonDown(System.Int32)" };
        return s_Call(button);
    }

    bool Input::GetMouseButtonUp(int32_t button)
    {
        static ICall<ByButton> s_Call{ "TarvoEngine.Input::GetMouseButtonUp(System.Int32)" };
        return s_Call(button);
    }

    bool Input::get_anyKey()
    {
        static ICall<bool()> s_Call{ "TarvoEngine.Input::get_anyKey()" };
        return s_Call();
    }

    bool Input::get_anyKeyDown()
    {
        static ICall<bool()> s_Call{ "TarvoEngine.Input::get_anyKeyDown()" };
        return s_Call();
    }

    Vector3 Input::get_mousePosition()
    {
        // Methods that pass a local record make sure the class's static constructor has run before
        // they call out; the plain forwarding ones go straight to the call.
        EnsureClassInitialized<Input>();
        static ICall<void(Vector3f*)> s_Call{ "TarvoEngine.Input::INTERNAL_get_mousePosition(TarvoEngine.Vector3&)" };
        Vector3f position(0.0f, 0.0f, 0.0f);
        s_Call(&position);
        return FromNative(position);
    }

    Vector2 Input::get_mouseScrollDelta()
    {
        EnsureClassInitialized<Input>();
        static ICall<void(Vector2f*)> s_Call{ "TarvoEngine.Input::INTERNAL_get_mouseScrollDelta(TarvoEngine.Vector2&)" };
        Vector2f delta;
        s_Call(&delta);
        return FromNative(delta);
    }

    bool Input::get_mousePresent()
    {
        static ICall<bool()> s_Call{ "TarvoEngine.Input::get_mousePresent()" };
        return s_Call();
    }

    void Input::ResetInputAxes()
    {
        static ICall<void()> s_Call{ "TarvoEngine.Input::ResetInputAxes()" };
        s_Call();
    }

    Ref<Array<Ref<String>>> Input::GetJoystickNames()
    {
        static ICall<Ref<Array<Ref<String>>>()> s_Call{ "TarvoEngine.Input::GetJoystickNames()" };
        return s_Call();
    }

    int32_t Input::get_touchCount()
    {
        static ICall<int32_t()> s_Call{ "TarvoEngine.Input::get_touchCount()" };
        return s_Call();
    }

    bool Input::get_touchSupported()
    {
        static ICall<bool()> s_Call{ "TarvoEngine.Input::get_touchSupported()" };
        return s_Call();
    }

    // The index is handed on without a range check here; get_touches stays within 0 and the touch
    // count minus one.
    Touch Input::GetTouch(int32_t index)
    {
        EnsureClassInitialized<Input>();
        static ICall<void(int32_t, TouchRecord*)> s_Call{ "TarvoEngine.Input::INTERNAL_CALL_GetTouch(System.Int32,TarvoEngine.Touch&)" };
        TouchRecord record;
        // Clearing the whole record, padding included, means that fields the call leaves alone
        // read as zero. The cast to void pointer makes the raw memory write explicit.
        std::memset(static_cast<void*>(&record), 0, sizeof(record));
        s_Call(index, &record);
        // bit_cast compiles only if both types have the same size and are trivially copyable. It
        // does not compare the order of the fields, so a change to Touch has to be matched in
        // TouchRecord by hand.
        return std::bit_cast<Touch>(record);
    }

    // Each use allocates a new array and makes one call per touch: three touches mean GetTouch for
    // 0, 1 and 2. The count is read once, so the array's size and the loop agree.
    Ref<Array<Touch>> Input::get_touches()
    {
        EnsureClassInitialized<Input>();
        const int32_t count = get_touchCount();
        Ref<Array<Touch>> touches = Array<Touch>::New(count);
        for (int32_t i = 0; i < count; ++i)
            (*touches)[i] = GetTouch(i);
        return touches;
    }

    Ref<Gyroscope> Input::get_gyro()
    {
        // This must come before the null test, because StaticCtor sets s_MainGyro to null and
        // would drop an object made earlier. The index is asked for just once, when the object is
        // created.
        EnsureClassInitialized<Input>();
        if (s_MainGyro.Get().IsNull())
            s_MainGyro = New<Gyroscope>(mainGyroIndex_Internal());
        return s_MainGyro.Get();
    }

    int32_t Input::mainGyroIndex_Internal()
    {
        static ICall<int32_t()> s_Call{ "TarvoEngine.Input::mainGyroIndex_Internal()" };
        return s_Call();
    }

    // The value is cast to the enum without a check that it is one of the declared modes.
    IMECompositionMode Input::get_imeCompositionMode()
    {
        static ICall<int32_t()> s_Call{ "TarvoEngine.Input::get_imeCompositionMode()" };
        return static_cast<IMECompositionMode>(s_Call());
    }

    void Input::set_imeCompositionMode(IMECompositionMode mode)
    {
        static ICall<void(int32_t)> s_Call{ "TarvoEngine.Input::set_imeCompositionMode(TarvoEngine.IMECompositionMode)" };
        s_Call(static_cast<int32_t>(mode));
    }

    // The text field code tests this for null as well as empty to find out whether a composition
    // is running.
    Ref<String> Input::get_compositionString()
    {
        static ICall<Ref<String>()> s_Call{ "TarvoEngine.Input::get_compositionString()" };
        return s_Call();
    }

    Vector2 Input::get_compositionCursorPos()
    {
        EnsureClassInitialized<Input>();
        static ICall<void(Vector2f*)> s_Call{ "TarvoEngine.Input::INTERNAL_get_compositionCursorPos(TarvoEngine.Vector2&)" };
        Vector2f position;
        s_Call(&position);
        return FromNative(position);
    }

    void Input::set_compositionCursorPos(Vector2 position)
    {
        EnsureClassInitialized<Input>();
        static ICall<void(Vector2f*)> s_Call{ "TarvoEngine.Input::INTERNAL_set_compositionCursorPos(TarvoEngine.Vector2&)" };
        // The signature takes the vector by reference even for setting, so a converted local copy
        // is needed whose address can be passed.
        Vector2f native = ToNative(position);
        s_Call(&native);
    }
}
