/*
 * Mirrors the host's controller list into a list of owned input devices. Data moves in two stages:
 * the sync copies a pad's state into its device, and the kit's later Update call turns that stored
 * copy into control values. Devices are matched to controllers by instance id, because the host's
 * index is just a position in its list.
 */
#include "Classes/ControllerDevices.h"

#include <vector>
#include "Platform/Host/Window/HostGameControllers.h"
#include "Platform/InputKit/InputKitDevice.h"
#include "Platform/InputKit/InputKitManager.h"
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Memory/Memory.h"

namespace
{
class ControllerDevice : public InputKitDevice
{
public:
    ControllerDevice(const core::string& name, int32_t instance)
        : InputKitDevice(name.c_str(), false)
        , instance(instance)
    {
        RegisterStandardControls();
    }

    void Update(uint64_t tick, float) override
    {
        // These values are as old as the last sync: Update reads the stored pad and does not ask
        // the host.
        SetLeftStick(Vector2f(pad.leftX, pad.leftY), tick);
        SetRightStick(Vector2f(pad.rightX, pad.rightY), tick);
        struct Button { int32_t id; bool held; };
        const Button buttons[] = { { kInputControlDPadUp, pad.dpadUp }, { kInputControlDPadDown, pad.dpadDown },
            { kInputControlDPadLeft, pad.dpadLeft }, { kInputControlDPadRight, pad.dpadRight },
            { kInputControlLeftBumper, pad.leftShoulder }, { kInputControlRightBumper, pad.rightShoulder },
            { kInputControlAction1, pad.a }, { kInputControlAction2, pad.b }, { kInputControlAction3, pad.x }, { kInputControlAction4, pad.y } };
        for (const Button& button : buttons)
            FindControl(button.id).SetState(button.held, tick);
        FindControl(kInputControlLeftTrigger).SetValue(tick, pad.leftTrigger);
        FindControl(kInputControlRightTrigger).SetValue(tick, pad.rightTrigger);
    }

    const int32_t instance;
    HostGamepadState pad;
};

std::vector<ControllerDevice*, stl_allocator<ControllerDevice*, kMemInput> > s_Devices;

ControllerDevice* FindDevice(int32_t instance)
{
    for (ControllerDevice* device : s_Devices)
        if (device->instance == instance)
            return device;
    return nullptr;
}

bool IsListed(int32_t instance)
{
    for (int32_t i = 0; i < HostGameControllers::GetCount(); ++i)
        if (HostGameControllers::GetInstanceId(i) == instance)
            return true;
    return false;
}

void Remove(size_t index)
{
    // The pointer is read before the erase drops its slot, and the kit lets go of the device
    // before its memory is freed.
    ControllerDevice* device = s_Devices[index];
    s_Devices.erase(s_Devices.begin() + static_cast<ptrdiff_t>(index));
    InputKitManager::DetachDevice(*device);
    DeleteWithLabel(device, kMemInput);
}
}

void SyncControllerDevices()
{
    // Going from the back keeps the unvisited indices valid: erasing 1 out of 0, 1, 2 moves the
    // old 2, which was already checked.
    for (size_t i = s_Devices.size(); i-- > 0;)
        if (!IsListed(s_Devices[i]->instance))
            Remove(i);
    for (int32_t i = 0; i < HostGameControllers::GetCount(); ++i)
    {
        const int32_t instance = HostGameControllers::GetInstanceId(i);
        ControllerDevice* device = FindDevice(instance);
        if (device == nullptr)
        {
            device = NewWithLabel<ControllerDevice>(kMemInput, HostGameControllers::GetName(i), instance);
            s_Devices.push_back(device);
            InputKitManager::AttachDevice(*device);
        }
        // New and known devices both get their state here, so a controller has real values from
        // its first frame.
        HostGameControllers::GetState(i, device->pad);
    }
}

void RemoveControllerDevices()
{
    // Taking the last device leaves no elements to shift.
    while (!s_Devices.empty())
        Remove(s_Devices.size() - 1);
}
