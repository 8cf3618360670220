#pragma once
// "TarvoEngine.TouchScreenKeyboard": one request for the system's
// on-screen keyboard. The object owns a native record from its constructor
// until it is finalized; every keyboard object talks to the one shared
// system keyboard, and one whose record is gone answers false or "".
#include <cstddef>
#include <cstdint>
#include "Platform/Host/InputSource.h"
#include "Platform/ScriptRuntime/Ref.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/RangeInt.h"

class String;

namespace TarvoEngine
{
    enum class TouchScreenKeyboardType : int32_t
    {
        Default = 0,
        ASCIICapable = 1,
        NumbersAndPunctuation = 2,
        URL = 3,
        NumberPad = 4,
        PhonePad = 5,
        NamePhonePad = 6,
        EmailAddress = 7
    };

    // What the constructor hands the native side: each value converted to
    // an unsigned 32-bit number.
    struct TouchScreenKeyboard_InternalConstructorHelperArguments
    {
        TARVO_STRUCT_NAMED(TouchScreenKeyboard_InternalConstructorHelperArguments, "TouchScreenKeyboard_InternalConstructorHelperArguments", "TarvoEngine", kEngineImage)
        uint32_t keyboardType = 0;
        uint32_t autocorrection = 0;
        uint32_t multiline = 0;
        uint32_t secure = 0;
        uint32_t alert = 0;
    };
    static_assert(sizeof(TouchScreenKeyboard_InternalConstructorHelperArguments) == sizeof(KeyboardArguments) &&
            offsetof(TouchScreenKeyboard_InternalConstructorHelperArguments, keyboardType) == offsetof(KeyboardArguments, keyboardType) &&
            offsetof(TouchScreenKeyboard_InternalConstructorHelperArguments, autocorrection) == offsetof(KeyboardArguments, autocorrection) &&
            offsetof(TouchScreenKeyboard_InternalConstructorHelperArguments, multiline) == offsetof(KeyboardArguments, multiline) &&
            offsetof(TouchScreenKeyboard_InternalConstructorHelperArguments, secure) == offsetof(KeyboardArguments, secure) &&
            offsetof(TouchScreenKeyboard_InternalConstructorHelperArguments, alert) == offsetof(KeyboardArguments, alert),
        "the keyboard's arguments have the layout of the host's");

    class TouchScreenKeyboard : public ScriptObject
    {
        TARVO_CLASS_NAMED(TouchScreenKeyboard, ScriptObject, "TouchScreenKeyboard", "TarvoEngine", kEngineImage)
    public:
        void Ctor(const Ref<String>& text, TouchScreenKeyboardType keyboardType, bool autocorrection, bool multiline, bool secure, bool alert,
            const Ref<String>& textPlaceholder);
        // Releases the record, then runs the base finalizer even when that
        // raised.
        void Finalize() override;

        static Ref<TouchScreenKeyboard> Open(const Ref<String>& text, TouchScreenKeyboardType keyboardType, bool autocorrection, bool multiline,
            bool secure, bool alert, const Ref<String>& textPlaceholder);
        static Ref<TouchScreenKeyboard> Open(const Ref<String>& text, TouchScreenKeyboardType keyboardType, bool autocorrection, bool multiline,
            bool secure);
        // The shorter forms stand for the declared defaults: the default
        // type, autocorrection on, everything else off, no placeholder.
        static Ref<TouchScreenKeyboard> Open(const Ref<String>& text, TouchScreenKeyboardType keyboardType = TouchScreenKeyboardType::Default,
            bool autocorrection = true, bool multiline = false);

        // Whether the running platform has an on-screen keyboard.
        static bool get_isSupported();
        Ref<String> get_text();
        void set_text(const Ref<String>& text);
        bool get_active();
        void set_active(bool active);
        bool get_done();
        bool get_wasCanceled();
        static void set_hideInput(bool hidden);
        static bool get_canGetSelection();
        // (start, length) of the shared keyboard's selection; (0, 0) while
        // there is no keyboard controller.
        RangeInt get_selectionRange();

        void Destroy();

        // The native record; 0 when none.
        intptr_t m_Ptr = 0;

    private:
        void TouchScreenKeyboard_InternalConstructorHelper(TouchScreenKeyboard_InternalConstructorHelperArguments* arguments, const Ref<String>& text,
            const Ref<String>& textPlaceholder);
    };
}
