/*
 * Lets scripts read a control either from a device or from its own state, chosen by the sign of
 * the serial. Device controls are looked up again at each access, so they hold no pointer that
 * could outlive the device.
 */
#include "Scripts/Kits/Input/InputControl.h"

#include "Platform/InputKit/InputKitDevice.h"
#include "Platform/InputKit/InputKitManager.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Platform/ScriptRuntime/ScriptString.h"

namespace InputKit
{
    Ref<InputControl> InputControl::ForDevice(int32_t deviceSerial, int32_t controlId)
    {
        Ref<InputControl> control = New<InputControl>();
        control->m_DeviceSerial = deviceSerial;
        control->m_ControlId = controlId;
        return control;
    }

    InputKitControl& InputControl::DeviceControl() const
    {
        const InputKitDevice* device = InputKitManager::FindDevice(m_DeviceSerial);
        // A device that is gone reads as the null control instead of failing.
        return device != nullptr ? device->FindControl(m_ControlId) : InputKitControl::Null();
    }

    const InputKitControlState& InputControl::State() const
    {
        return m_DeviceSerial < 0 ? m_State : DeviceControl().GetState();
    }

    void InputControl::set_Threshold(float threshold)
    {
        if (m_DeviceSerial < 0)
            m_State.threshold = threshold;
        else if (InputKitControl& control = DeviceControl(); !control.IsNull())
            control.SetThreshold(threshold);
    }

    void InputControl::UpdateWithValue(float value)
    {
        // Raised before the state advances, so a refused call changes nothing.
        if (m_DeviceSerial >= 0)
            Raise(New<InvalidOperationException>(String::NewFromUTF8(KitTexts::kDeviceControlFedByDevice)));
        m_State.Advance(value);
    }
}
