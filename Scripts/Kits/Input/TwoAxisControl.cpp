/*
 * Presents a stick in one of two modes, chosen by the sign of m_DeviceSerial. Below zero, x and y
 * are the values stored by the last Update, which also splits them over the four direction
 * controls. From zero up, each read asks the manager for the device's stick, and Update is
 * refused.
 */
#include "Scripts/Kits/Input/TwoAxisControl.h"

#include <algorithm>
#include "Platform/InputKit/InputKitDevice.h"
#include "Platform/InputKit/InputKitManager.h"
#include "Platform/ScriptRuntime/Exceptions/ScriptRaise.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Platform/ScriptRuntime/ScriptString.h"

namespace InputKit
{
    namespace
    {
        // The device is looked up by serial on each read instead of being held by pointer, so one
        // the manager no longer finds gives a default vector.
        Vector2f DeviceStick(int32_t deviceSerial, int32_t stick)
        {
            const InputKitDevice* device = InputKitManager::FindDevice(deviceSerial);
            return device != nullptr ? device->GetStick(static_cast<InputKitStick>(stick)) : Vector2f();
        }
    }

    void TwoAxisControl::Ctor(const Ref<InputControl>& left, const Ref<InputControl>& right, const Ref<InputControl>& up, const Ref<InputControl>& down)
    {
        const Ref<InputControl>* controls[] = { &left, &right, &up, &down };
        const char* names[] = { KitTexts::kLeftParameter, KitTexts::kRightParameter, KitTexts::kUpParameter, KitTexts::kDownParameter };
        // All four are checked before any is stored; the first null in the order left, right, up,
        // down names the exception.
        for (int32_t i = 0; i < 4; ++i)
            if (controls[i]->IsNull())
                RaiseArgumentNullException(names[i]);
        m_Left = left;
        m_Right = right;
        m_Up = up;
        m_Down = down;
    }

    Ref<TwoAxisControl> TwoAxisControl::ForDeviceStick(int32_t deviceSerial, int32_t stick, const Ref<InputControl>& left,
        const Ref<InputControl>& right, const Ref<InputControl>& up, const Ref<InputControl>& down)
    {
        Ref<TwoAxisControl> control = New<TwoAxisControl>(left, right, up, down);
        control->m_DeviceSerial = deviceSerial;
        control->m_Stick = stick;
        return control;
    }

    float TwoAxisControl::get_X() const
    {
        return m_DeviceSerial < 0 ? m_X : DeviceStick(m_DeviceSerial, m_Stick).x;
    }

    float TwoAxisControl::get_Y() const
    {
        return m_DeviceSerial < 0 ? m_Y : DeviceStick(m_DeviceSerial, m_Stick).y;
    }

    void TwoAxisControl::set_Threshold(float threshold)
    {
        m_Left->set_Threshold(threshold);
        m_Right->set_Threshold(threshold);
        m_Up->set_Threshold(threshold);
        m_Down->set_Threshold(threshold);
    }

    void TwoAxisControl::Update(float x, float y, float)
    {
        // Raised before anything is written, so a refused update leaves the stick and its controls
        // unchanged.
        if (m_DeviceSerial >= 0)
            Raise(New<InvalidOperationException>(String::NewFromUTF8(KitTexts::kDeviceControlFedByDevice)));
        m_X = x;
        m_Y = y;
        // Inversion affects only the up and down controls; m_Y keeps y as given. With inversion
        // on, x = -0.5 and y = 0.25 feed left 0.5, right 0, up 0 and down 0.25, while get_Y still
        // returns 0.25.
        const float upward = InputKitManager::GetInvertYAxis() ? -y : y;
        m_Left->UpdateWithValue(std::max(0.0f, -x));
        m_Right->UpdateWithValue(std::max(0.0f, x));
        m_Up->UpdateWithValue(std::max(0.0f, upward));
        m_Down->UpdateWithValue(std::max(0.0f, -upward));
    }
}
