/*
 * Describes the input types to the script runtime, tying script names to C++ enum values, fields
 * and methods. RegisterInputScriptClasses is the way in: it hands one registration object to three
 * helpers for touches, general input and the on-screen keyboard, then adds the screen class
 * itself. Enums are entered ahead of the classes whose fields or methods use them. Methods with
 * several overloads are picked by a cast, while the others are named through a macro.
 */
#include "Scripts/Engine/Input/InputRegistration.h"

#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/Input/Input.h"
#include "Scripts/Engine/Input/Screen.h"
#include "Scripts/Engine/Input/TouchScreenKeyboard.h"

namespace
{
    // Touch has more fields than getters here: the raw position, the position delta and the time
    // delta are entered as fields with no method to read them.
    void RegisterTouch(ScriptRegistration& r)
    {
        using namespace TarvoEngine;
        // Each name is paired with its value by hand, so a new enum member has no script name
        // until it gets a line here.
        r.Class<TarvoEngine::TouchPhase>("TarvoEngine", "TouchPhase")
            .Value("Began", TarvoEngine::TouchPhase::Began)
            .Value("Moved", TarvoEngine::TouchPhase::Moved)
            .Value("Stationary", TarvoEngine::TouchPhase::Stationary)
            .Value("Ended", TarvoEngine::TouchPhase::Ended)
            .Value("Canceled", TarvoEngine::TouchPhase::Canceled);
        r.Class<TarvoEngine::TouchType>("TarvoEngine", "TouchType").Value("Direct", TarvoEngine::TouchType::Direct).Value("Indirect", TarvoEngine::TouchType::Indirect).Value("Stylus", TarvoEngine::TouchType::Stylus);
        // The fields are marked private, so scripts are meant to go through the getters.
        // Input::GetTouch fills these same fields by copying a native record bit for bit, which
        // makes their types and order matter beyond this list.
        r.Class<Touch>("TarvoEngine", "Touch")
            .TARVO_FIELD(Touch, m_FingerId, kFieldPrivate)
            .TARVO_FIELD(Touch, m_Position, kFieldPrivate)
            .TARVO_FIELD(Touch, m_RawPosition, kFieldPrivate)
            .TARVO_FIELD(Touch, m_PositionDelta, kFieldPrivate)
            .TARVO_FIELD(Touch, m_TimeDelta, kFieldPrivate)
            .TARVO_FIELD(Touch, m_TapCount, kFieldPrivate)
            .TARVO_FIELD(Touch, m_Phase, kFieldPrivate)
            .TARVO_FIELD(Touch, m_Type, kFieldPrivate)
            .TARVO_FIELD(Touch, m_Pressure, kFieldPrivate)
            .TARVO_FIELD(Touch, m_maximumPossiblePressure, kFieldPrivate)
            .TARVO_FIELD(Touch, m_Radius, kFieldPrivate)
            .TARVO_FIELD(Touch, m_RadiusVariance, kFieldPrivate)
            .TARVO_FIELD(Touch, m_AltitudeAngle, kFieldPrivate)
            .TARVO_FIELD(Touch, m_AzimuthAngle, kFieldPrivate)
            .TARVO_METHOD(Touch, get_fingerId)
            .TARVO_METHOD(Touch, get_position)
            .TARVO_METHOD(Touch, get_tapCount)
            .TARVO_METHOD(Touch, get_phase)
            .TARVO_METHOD(Touch, get_type)
            .TARVO_METHOD(Touch, get_pressure)
            .TARVO_METHOD(Touch, get_maximumPossiblePressure)
            .TARVO_METHOD(Touch, get_radius)
            .TARVO_METHOD(Touch, get_radiusVariance)
            .TARVO_METHOD(Touch, get_altitudeAngle)
            .TARVO_METHOD(Touch, get_azimuthAngle);
    }

    void RegisterInput(ScriptRegistration& r)
    {
        using namespace TarvoEngine;
        // Key codes have a registration function of their own. It runs before Input is entered,
        // whose GetKey and GetKeyDown take a KeyCode.
        RegisterKeyCodeScriptClass(r);
        r.Class<IMECompositionMode>("TarvoEngine", "IMECompositionMode")
            .Value("Auto", IMECompositionMode::Auto)
            .Value("On", IMECompositionMode::On)
            .Value("Off", IMECompositionMode::Off);
        // The index is marked as not serialized: it is passed to the constructor when
        // Input::get_gyro makes the object. It is private for scripts although the C++ member is
        // public.
        r.Class<Gyroscope>("TarvoEngine", "Gyroscope")
            .TARVO_FIELD(Gyroscope, m_GyroIndex, kFieldPrivate | kFieldNotSerialized)
            .Method<&Gyroscope::Ctor>(".ctor")
            .TARVO_METHOD(Gyroscope, get_attitude)
            .TARVO_METHOD(Gyroscope, attitude_Internal);
        // The address of GetKey alone would be ambiguous, so each cast selects one overload by its
        // parameter. Both are entered under the same script name and differ by taking a KeyCode or
        // a string. GetKeyDown has a single form and needs no cast. The private
        // mainGyroIndex_Internal cannot be named from here and has no entry.
        r.Class<Input>("TarvoEngine", "Input")
            .Method<static_cast<bool (*)(KeyCode)>(&Input::GetKey)>("GetKey")
            .Method<static_cast<bool (*)(const Ref<String>&)>(&Input::GetKey)>("GetKey")
            .TARVO_METHOD(Input, GetKeyDown)
            .TARVO_METHOD(Input, GetAxis)
            .TARVO_METHOD(Input, GetAxisRaw)
            .TARVO_METHOD(Input, GetButton)
            .TARVO_METHOD(Input, GetButtonDown)
            .TARVO_METHOD(Input, GetMouseButton)
            .TARVO_METHOD(Input, GetMouseButtonDown)
            .TARVO_METHOD(Input, GetMouseButtonUp)
            .TARVO_METHOD(Input, get_anyKey)
            .TARVO_METHOD(Input, get_anyKeyDown)
            .TARVO_METHOD(Input, get_mousePosition)
            .TARVO_METHOD(Input, get_mouseScrollDelta)
            .TARVO_METHOD(Input, get_mousePresent)
            .TARVO_METHOD(Input, ResetInputAxes)
            .TARVO_METHOD(Input, GetJoystickNames)
            .TARVO_METHOD(Input, get_touchCount)
            .TARVO_METHOD(Input, get_touchSupported)
            .TARVO_METHOD(Input, GetTouch)
            .TARVO_METHOD(Input, get_touches)
            .TARVO_METHOD(Input, get_gyro)
            .TARVO_METHOD(Input, get_imeCompositionMode)
            .TARVO_METHOD(Input, set_imeCompositionMode)
            .TARVO_METHOD(Input, get_compositionString)
            .TARVO_METHOD(Input, get_compositionCursorPos)
            .TARVO_METHOD(Input, set_compositionCursorPos);
    }

    void RegisterKeyboard(ScriptRegistration& r)
    {
        using namespace TarvoEngine;
        // The script names repeat the C++ names exactly; script code that looks a value up by name
        // depends on that spelling.
        r.Class<TouchScreenKeyboardType>("TarvoEngine", "TouchScreenKeyboardType")
            .Value("Default", TouchScreenKeyboardType::Default)
            .Value("ASCIICapable", TouchScreenKeyboardType::ASCIICapable)
            .Value("NumbersAndPunctuation", TouchScreenKeyboardType::NumbersAndPunctuation)
            .Value("URL", TouchScreenKeyboardType::URL)
            .Value("NumberPad", TouchScreenKeyboardType::NumberPad)
            .Value("PhonePad", TouchScreenKeyboardType::PhonePad)
            .Value("NamePhonePad", TouchScreenKeyboardType::NamePhonePad)
            .Value("EmailAddress", TouchScreenKeyboardType::EmailAddress);
        using Arguments = TouchScreenKeyboard_InternalConstructorHelperArguments;
        // A plain bundle of keyboard options: its fields are public and it has no methods entered.
        // The alias shortens the lines below, while the script name keeps the full form with its
        // underscore.
        r.Class<Arguments>("TarvoEngine", "TouchScreenKeyboard_InternalConstructorHelperArguments")
            .TARVO_FIELD(Arguments, keyboardType, kFieldPublic)
            .TARVO_FIELD(Arguments, autocorrection, kFieldPublic)
            .TARVO_FIELD(Arguments, multiline, kFieldPublic)
            .TARVO_FIELD(Arguments, secure, kFieldPublic)
            .TARVO_FIELD(Arguments, alert, kFieldPublic);
        using K = TouchScreenKeyboard;
        using Text = const Ref<String>&;
        using Kind = TouchScreenKeyboardType;
        // Open is entered three times, with seven, five and four parameters. Default arguments are
        // not part of a function pointer's type, so each shorter form needs an overload of its own
        // to be listed. The text field code uses the five-parameter one: text, kind and three
        // flags. The keyboard's pointer field is left out of serialization, as a native address
        // means nothing in another run.
        r.Class<K>("TarvoEngine", "TouchScreenKeyboard")
            .TARVO_FIELD(K, m_Ptr, kFieldPrivate | kFieldNotSerialized)
            .Method<&K::Ctor>(".ctor")
            .Method<static_cast<Ref<K> (*)(Text, Kind, bool, bool, bool, bool, Text)>(&K::Open)>("Open")
            .Method<static_cast<Ref<K> (*)(Text, Kind, bool, bool, bool)>(&K::Open)>("Open")
            .Method<static_cast<Ref<K> (*)(Text, Kind, bool, bool)>(&K::Open)>("Open")
            .TARVO_METHOD(K, Destroy)
            .TARVO_METHOD(K, get_isSupported)
            .TARVO_METHOD(K, get_text)
            .TARVO_METHOD(K, set_text)
            .TARVO_METHOD(K, get_active)
            .TARVO_METHOD(K, set_active)
            .TARVO_METHOD(K, get_done)
            .TARVO_METHOD(K, get_wasCanceled)
            .TARVO_METHOD(K, set_hideInput)
            .TARVO_METHOD(K, get_canGetSelection)
            .TARVO_METHOD(K, get_selectionRange);
    }
}

// Adding an input class means entering it in one of these helpers or in the chain below; declaring
// it in a header does not list it here.
void RegisterInputScriptClasses(ScriptRegistration& r)
{
    using namespace TarvoEngine;
    RegisterTouch(r);
    RegisterInput(r);
    RegisterKeyboard(r);
    // SetResolution comes in two forms, told apart by the cast: width, height and a flag, with or
    // without a further integer at the end. Both share one script name, so a changed C++ parameter
    // list must be changed in the cast too or the code no longer compiles.
    r.Class<Screen>("TarvoEngine", "Screen")
        .TARVO_METHOD(Screen, get_width)
        .TARVO_METHOD(Screen, get_height)
        .TARVO_METHOD(Screen, get_dpi)
        .Method<static_cast<void (*)(int32_t, int32_t, bool, int32_t)>(&Screen::SetResolution)>("SetResolution")
        .Method<static_cast<void (*)(int32_t, int32_t, bool)>(&Screen::SetResolution)>("SetResolution");
}
