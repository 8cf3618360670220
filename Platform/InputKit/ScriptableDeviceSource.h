#pragma once
// A device source driven by calls instead of hardware: tests and the
// headless host add controllers to it and hold or release their controls.
// A held value stays until it is changed and reaches the controller's
// controls at each kit update, as a hardware reading would.
#include <cstdint>
#include <vector>
#include "Platform/InputKit/InputKitDevice.h"
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Math/Vector2.h"

class ScriptableDeviceSource
{
public:
    ScriptableDeviceSource() = default;
    // Removes every controller it added.
    ~ScriptableDeviceSource();
    ScriptableDeviceSource(const ScriptableDeviceSource&) = delete;
    ScriptableDeviceSource& operator=(const ScriptableDeviceSource&) = delete;

    // A controller with the standard controls, attached to the kit; the
    // source owns it until Remove.
    InputKitDevice& AddController(const char* name);
    // Detaches the controller (raising the detached event) and deletes it.
    // A device this source did not add is left alone.
    void Remove(InputKitDevice& device);

    // Holds a control's value (0 releases it); an unknown device or a
    // control id outside the slots is ignored.
    void SetValue(InputKitDevice& device, int32_t controlId, float value);
    void SetButton(InputKitDevice& device, int32_t controlId, bool held) { SetValue(device, controlId, held ? 1.0f : 0.0f); }
    void SetStick(InputKitDevice& device, InputKitStick stick, const Vector2f& value);

private:
    class Controller;
    Controller* Find(InputKitDevice& device) const;

    std::vector<Controller*, stl_allocator<Controller*, kMemInput> > m_Controllers;
};

// The source the headless host installs for its run: whatever feeds a
// headless run's input (an input script) holds its controllers' controls
// through it. Null outside a headless run.
ScriptableDeviceSource* GetHostDeviceSource();
void SetHostDeviceSource(ScriptableDeviceSource* source);
