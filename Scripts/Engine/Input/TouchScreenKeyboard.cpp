/*
 * Forwards the script keyboard's members to the engine through internal calls named by their full
 * script signature. An object is made by Open, whose forms all end in the constructor; that packs
 * the options into an argument block and passes it to the native helper, and Finalize later gives
 * the record back through Destroy. Instance members pass the object itself as the first argument,
 * static ones pass no receiver. Each wrapper keeps its ICall in a function-local static shared by
 * all keyboard objects. Only get_isSupported decides here, from the platform number.
 */
#include "Scripts/Engine/Input/TouchScreenKeyboard.h"

#include "Platform/ScriptRuntime/Corlib/Boxing/Convert.h"
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/Metadata/ScriptEnum.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptConstruction.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Application/Application.h"

namespace TarvoEngine
{
    namespace
    {
        // The base library's conversion of the boxed value: a negative
        // number raises OverflowException.
        template<class T>
        uint32_t ToUInt32(T value)
        {
            // Goes through a box so that enums and booleans take the same path: EmailAddress
            // becomes 7, true becomes 1 and false 0.
            return Unbox<uint32_t>(Convert::ChangeType(Box<T>::New(value), GetPrimitiveClass<uint32_t>()));
        }

        // The shared shape of the three yes-or-no queries on one keyboard: active, done and
        // wasCanceled.
        typedef bool StateCall(Ref<TouchScreenKeyboard>);

        // The platform numbers that have an on-screen keyboard.
        bool HasOnScreenKeyboard(int32_t platform)
        {
            // A number not in this list answers false, so a further platform with a keyboard has
            // to be added here.
            for (int32_t withKeyboard : { 8, 11, 23, 26, 30, 31, 32 })
                if (platform == withKeyboard)
                    return true;
            return false;
        }
    }

    void TouchScreenKeyboard::Ctor(const Ref<String>& text, TouchScreenKeyboardType keyboardType, bool autocorrection, bool multiline, bool secure,
        bool alert, const Ref<String>& textPlaceholder)
    {
        // The block lives on the stack and is valid only during the helper call below. All five
        // conversions come before that call, so one that raises stops the constructor before any
        // native record is requested.
        TouchScreenKeyboard_InternalConstructorHelperArguments arguments;
        arguments.keyboardType = ToUInt32(keyboardType);
        arguments.autocorrection = ToUInt32(autocorrection);
        arguments.multiline = ToUInt32(multiline);
        arguments.secure = ToUInt32(secure);
        arguments.alert = ToUInt32(alert);
        TouchScreenKeyboard_InternalConstructorHelper(&arguments, text, textPlaceholder);
    }

    void TouchScreenKeyboard::TouchScreenKeyboard_InternalConstructorHelper(TouchScreenKeyboard_InternalConstructorHelperArguments* arguments,
        const Ref<String>& text, const Ref<String>& textPlaceholder)
    {
        // The first script parameter is passed by reference, hence the & in the name and the
        // pointer in the C++ signature; name and signature must change together.
        static ICall<void(Ref<TouchScreenKeyboard>, KeyboardArguments*, Ref<String>, Ref<String>)> s_Call{
            "TarvoEngine.TouchScreenKeyboard::TouchScreenKeyboard_InternalConstructorHelper(TarvoEngine.TouchScreenKeyboard_InternalConstructorHelperArguments&,"
            "System.String,System.String)" };
        // The cast relies on the static_assert in the header, which keeps both argument structs at
        // the same size and offsets.
        s_Call(this, reinterpret_cast<KeyboardArguments*>(arguments), text, textPlaceholder);
    }

    void TouchScreenKeyboard::Finalize()
    {
        // Stands in for a finally block: the base finalizer runs once on either path, and an
        // exception from Destroy travels on after it.
        try
        {
            Destroy();
        }
        catch (...)
        {
            ScriptObject::Finalize();
            throw;
        }
        ScriptObject::Finalize();
    }

    void TouchScreenKeyboard::Destroy()
    {
        static ICall<void(Ref<TouchScreenKeyboard>)> s_Call{ "TarvoEngine.TouchScreenKeyboard::Destroy()" };
        s_Call(this);
    }

    Ref<TouchScreenKeyboard> TouchScreenKeyboard::Open(const Ref<String>& text, TouchScreenKeyboardType keyboardType, bool autocorrection, bool multiline,
        bool secure, bool alert, const Ref<String>& textPlaceholder)
    {
        return New<TouchScreenKeyboard>(text, keyboardType, autocorrection, multiline, secure, alert, textPlaceholder);
    }

    Ref<TouchScreenKeyboard> TouchScreenKeyboard::Open(const Ref<String>& text, TouchScreenKeyboardType keyboardType, bool autocorrection, bool multiline,
        bool secure)
    {
        // Fills in alert off and an empty placeholder, then leaves the work to the full form.
        return Open(text, keyboardType, autocorrection, multiline, secure, false, String::NewFromUTF8(""));
    }

    Ref<TouchScreenKeyboard> TouchScreenKeyboard::Open(const Ref<String>& text, TouchScreenKeyboardType keyboardType, bool autocorrection, bool multiline)
    {
        // Also what a call with the text alone reaches: the header's defaults supply the Default
        // type, autocorrection on and multiline off, and secure and alert are turned off here.
        return Open(text, keyboardType, autocorrection, multiline, false, false, String::NewFromUTF8(""));
    }

    bool TouchScreenKeyboard::get_isSupported()
    {
        return HasOnScreenKeyboard(Application::get_platform());
    }

    Ref<String> TouchScreenKeyboard::get_text()
    {
        static ICall<Ref<String>(Ref<TouchScreenKeyboard>)> s_Call{ "TarvoEngine.TouchScreenKeyboard::get_text()" };
        return s_Call(this);
    }

    void TouchScreenKeyboard::set_text(const Ref<String>& text)
    {
        static ICall<void(Ref<TouchScreenKeyboard>, Ref<String>)> s_Call{ "TarvoEngine.TouchScreenKeyboard::set_text(System.String)" };
        s_Call(this, text);
    }

    bool TouchScreenKeyboard::get_active()
    {
        static ICall<StateCall> s_Call{ "TarvoEngine.TouchScreenKeyboard::get_active()" };
        return s_Call(this);
    }

    void TouchScreenKeyboard::set_active(bool active)
    {
        static ICall<void(Ref<TouchScreenKeyboard>, bool)> s_Call{ "TarvoEngine.TouchScreenKeyboard::set_active(System.Boolean)" };
        s_Call(this, active);
    }

    bool TouchScreenKeyboard::get_done()
    {
        static ICall<StateCall> s_Call{ "TarvoEngine.TouchScreenKeyboard::get_done()" };
        return s_Call(this);
    }

    bool TouchScreenKeyboard::get_wasCanceled()
    {
        static ICall<StateCall> s_Call{ "TarvoEngine.TouchScreenKeyboard::get_wasCanceled()" };
        return s_Call(this);
    }

    void TouchScreenKeyboard::set_hideInput(bool hidden)
    {
        // Takes no receiver, so the setting is not tied to one keyboard object.
        static ICall<void(bool)> s_Call{ "TarvoEngine.TouchScreenKeyboard::set_hideInput(System.Boolean)" };
        s_Call(hidden);
    }

    bool TouchScreenKeyboard::get_canGetSelection()
    {
        static ICall<bool()> s_Call{ "TarvoEngine.TouchScreenKeyboard::get_canGetSelection()" };
        return s_Call();
    }

    RangeInt TouchScreenKeyboard::get_selectionRange()
    {
        // Bound to GetSelectionInternal, not to a name matching this getter. The call returns
        // nothing and writes start and length through the two pointers, straight into the range's
        // fields.
        static ICall<void(Ref<TouchScreenKeyboard>, int32_t*, int32_t*)> s_Call{
            "TarvoEngine.TouchScreenKeyboard::GetSelectionInternal(System.Int32&,System.Int32&)" };
        RangeInt range;
        s_Call(this, &range.start, &range.length);
        return range;
    }
}
