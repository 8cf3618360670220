/*
 * Gives scripts a view of one kit device that holds its serial, not a pointer. The device's
 * properties look it up again at each read, so a wrapper kept by a script can outlive the device.
 * Wrappers come from InputManager's table; control wrappers are cached here by slot, and the two
 * sticks are built on those same control wrappers.
 */
#include "Scripts/Kits/Input/InputDevice.h"

#include "Platform/InputKit/InputKitDevice.h"
#include "Platform/InputKit/InputKitManager.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Kits/Input/InputManager.h"

namespace InputKit
{
    namespace
    {
        const InputKitDevice& Resolve(int32_t serial)
        {
            const InputKitDevice* device = InputKitManager::FindDevice(serial);
            return device != nullptr ? *device : InputKitDevice::Null();
        }
    }

    void InputDevice::Ctor(int32_t serial)
    {
        // GetControl reads m_Serial and m_Controls, so both must be set before the sticks ask it
        // for their directions.
        m_Serial = serial;
        m_Controls = Array<Ref<InputControl>>::New(kInputControlSlotCount);
        m_LeftStick = TwoAxisControl::ForDeviceStick(serial, kInputKitLeftStick, GetControl(InputControlType::LeftStickLeft),
            GetControl(InputControlType::LeftStickRight), GetControl(InputControlType::LeftStickUp), GetControl(InputControlType::LeftStickDown));
        m_RightStick = TwoAxisControl::ForDeviceStick(serial, kInputKitRightStick, GetControl(InputControlType::RightStickLeft),
            GetControl(InputControlType::RightStickRight), GetControl(InputControlType::RightStickUp), GetControl(InputControlType::RightStickDown));
    }

    Ref<InputDevice> InputDevice::get_Null()
    {
        return ForSerial(InputKitDevice::Null().GetSerial());
    }

    Ref<InputDevice> InputDevice::ForSerial(int32_t serial)
    {
        return InputManager::DeviceForSerial(serial);
    }

    Ref<String> InputDevice::get_Name() const
    {
        return String::NewFromUTF8(Resolve(m_Serial).GetName().c_str());
    }

    bool InputDevice::get_IsAttached() const
    {
        return Resolve(m_Serial).IsAttached();
    }

    uint64_t InputDevice::get_LastChangeTick() const
    {
        return Resolve(m_Serial).GetLastChangeTick();
    }

    Ref<TwoAxisControl> InputDevice::get_LastChangedStick() const
    {
        // Any answer but the right stick gives the left one.
        return Resolve(m_Serial).GetLastChangedStick() == kInputKitRightStick ? m_RightStick : m_LeftStick;
    }

    Ref<InputControl> InputDevice::GetControl(InputControlType type)
    {
        int32_t id = static_cast<int32_t>(type);
        // Ids outside 0 to kInputControlSlotCount - 1 go to the None slot, which keeps the array
        // access in range and lets all such ids share one wrapper.
        if (id < 0 || id >= kInputControlSlotCount)
            id = kInputControlNone;
        Ref<InputControl> control = m_Controls->Get(id);
        if (control.IsNull())
        {
            control = InputControl::ForDevice(m_Serial, id);
            m_Controls->Set(id, control);
        }
        return control;
    }
}
