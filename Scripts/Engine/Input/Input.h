#pragma once
// "TarvoEngine.Input" and "TarvoEngine.Gyroscope": keys, virtual axes and
// buttons, the pointer, touches, the IME state and the device attitude.
// Nearly every member is an internal call; the script side adds the touch
// array, the lazily made gyroscope and the zeroed records the calls fill.
#include <cstdint>
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Input/KeyCode.h"
#include "Scripts/Engine/Input/Touch.h"
#include "Scripts/Engine/Math/Quaternion.h"
#include "Scripts/Engine/Math/Vector2.h"
#include "Scripts/Engine/Math/Vector3.h"

class String;

namespace TarvoEngine
{
    enum class IMECompositionMode : int32_t
    {
        Auto = 0,
        On = 1,
        Off = 2
    };

    class Gyroscope : public ScriptObject
    {
        TARVO_CLASS_NAMED(Gyroscope, ScriptObject, "Gyroscope", "TarvoEngine", kEngineImage)
    public:
        void Ctor(int32_t index) { m_GyroIndex = index; }

        Quaternion get_attitude() const { return attitude_Internal(m_GyroIndex); }
        static Quaternion attitude_Internal(int32_t index);

        int32_t m_GyroIndex = 0;
    };

    class Input : public ScriptObject
    {
        TARVO_CLASS_NAMED(Input, ScriptObject, "Input", "TarvoEngine", kEngineImage)
    public:
        static void StaticCtor() { s_MainGyro = nullptr; }

        static bool GetKey(KeyCode key);
        static bool GetKey(const Ref<String>& name);
        static bool GetKeyDown(KeyCode key);
        static float GetAxis(const Ref<String>& axisName);
        static float GetAxisRaw(const Ref<String>& axisName);
        static bool GetButton(const Ref<String>& buttonName);
        static bool GetButtonDown(const Ref<String>& buttonName);
        static bool GetMouseButton(int32_t button);
        static bool GetMouseButtonDown(int32_t button);
        static bool GetMouseButtonUp(int32_t button);
        static bool get_anyKey();
        static bool get_anyKeyDown();
        // Pixels, z = 0.
        static Vector3 get_mousePosition();
        static Vector2 get_mouseScrollDelta();
        static bool get_mousePresent();
        static void ResetInputAxes();
        static Ref<Array<Ref<String>>> GetJoystickNames();

        static int32_t get_touchCount();
        static bool get_touchSupported();
        static Touch GetTouch(int32_t index);
        // Never null: empty without touches.
        static Ref<Array<Touch>> get_touches();
        // Made on first use; the same object afterwards.
        static Ref<Gyroscope> get_gyro();

        static IMECompositionMode get_imeCompositionMode();
        static void set_imeCompositionMode(IMECompositionMode mode);
        static Ref<String> get_compositionString();
        static Vector2 get_compositionCursorPos();
        static void set_compositionCursorPos(Vector2 position);

    private:
        static int32_t mainGyroIndex_Internal();

        static inline StaticRef<Gyroscope> s_MainGyro;
    };
}
