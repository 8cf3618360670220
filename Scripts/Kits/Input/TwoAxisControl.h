#pragma once
// "InputKit.TwoAxisControl": a stick as four one-axis controls (left,
// right, up, down) and its x and y. Scripts make free-standing ones from four
// controls and feed them with Update; a device's stick reads its device.
#include <cstdint>
#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Scripts/Engine/Math/Vector2.h"
#include "Scripts/Kits/Input/InputControl.h"
#include "Scripts/Kits/KitTexts.h"

namespace InputKit
{
    class TwoAxisControl : public ScriptObject
    {
        TARVO_CLASS_NAMED(TwoAxisControl, ScriptObject, "TwoAxisControl", "InputKit", KitTexts::kGameImage)
    public:
        // A null control raises ArgumentNullException.
        void Ctor(const Ref<InputControl>& left, const Ref<InputControl>& right, const Ref<InputControl>& up, const Ref<InputControl>& down);
        // The stick of a device (InputKitStick) over that device's controls.
        static Ref<TwoAxisControl> ForDeviceStick(int32_t deviceSerial, int32_t stick, const Ref<InputControl>& left,
            const Ref<InputControl>& right, const Ref<InputControl>& up, const Ref<InputControl>& down);

        // -1 to 1: the last update's values, or the device's committed stick.
        float get_X() const;
        float get_Y() const;
        TarvoEngine::Vector2 get_Value() const { return TarvoEngine::Vector2(get_X(), get_Y()); }
        Ref<InputControl> get_Left() const { return m_Left; }
        Ref<InputControl> get_Right() const { return m_Right; }
        Ref<InputControl> get_Up() const { return m_Up; }
        Ref<InputControl> get_Down() const { return m_Down; }
        // The same press threshold (0..1) on all four controls.
        void set_Threshold(float threshold);

        // Free-standing only (a device's stick raises
        // InvalidOperationException): left = max(0, −x), right = max(0, x),
        // up and down from y the same way, swapped when the kit inverts y;
        // each control then tells whether it went down in this update.
        void Update(float x, float y, float deltaTime);

    private:
        Ref<InputControl> m_Left;
        Ref<InputControl> m_Right;
        Ref<InputControl> m_Up;
        Ref<InputControl> m_Down;
        float m_X = 0.0f;
        float m_Y = 0.0f;
        // -1: free-standing.
        int32_t m_DeviceSerial = -1;
        int32_t m_Stick = 0;
    };
}
