#pragma once
// The input kit's manager: the devices that exist and those attached, the
// tick count, the active device (the one used last, else the empty device),
// the action sets, and the events the kit raises: set-up (once, at the first
// update), update-devices and commit-devices (every update, the first before
// the second), device attached and device detached. Main thread only.
#include "Runtime/Core/Math/Vector2.h"
#include <cstdint>

class InputKitActionSet;
class InputKitDevice;

typedef void (*InputKitSetupHandler)(void* userData);
typedef void (*InputKitTickHandler)(uint64_t tick, float deltaTime, void* userData);
typedef void (*InputKitDeviceHandler)(InputKitDevice& device, void* userData);
// Whether the engine key of the code is held; the player installs one.
typedef bool (*InputKitKeyReader)(int32_t keyCode);
// The mouse's motion this frame.
typedef Vector2f (*InputKitMouseReader)();

class InputKitManager
{
public:
    // One update of the kit, once per frame: the tick advances; the set-up
    // event on the first update; the update-devices event and every attached
    // device's Update; the commit-devices event and every attached device's
    // Commit; the active device; then every action set.
    static void Update(float deltaTime);
    // The tick of the last update (0 before the first).
    static uint64_t GetCurrentTick();

    // Adds the device to the attached list once and raises the attached
    // event. The empty device is never attached.
    static void AttachDevice(InputKitDevice& device);
    // Removes an attached device, zeroes its controls, raises the detached
    // event once; the active device falls back to the empty device when it
    // was this one. Does nothing for a device not attached.
    static void DetachDevice(InputKitDevice& device);
    static int32_t GetAttachedDeviceCount();
    // Null outside [0, count).
    static InputKitDevice* GetAttachedDevice(int32_t index);

    static InputKitDevice& GetActiveDevice();
    // The device with that serial while it exists (0: the empty device);
    // null once it is gone.
    static InputKitDevice* FindDevice(int32_t serial);

    static void AddSetupHandler(InputKitSetupHandler handler, void* userData);
    static void RemoveSetupHandler(InputKitSetupHandler handler, void* userData);
    static void AddUpdateDevicesHandler(InputKitTickHandler handler, void* userData);
    static void RemoveUpdateDevicesHandler(InputKitTickHandler handler, void* userData);
    static void AddCommitDevicesHandler(InputKitTickHandler handler, void* userData);
    static void RemoveCommitDevicesHandler(InputKitTickHandler handler, void* userData);
    static void AddDeviceAttachedHandler(InputKitDeviceHandler handler, void* userData);
    static void RemoveDeviceAttachedHandler(InputKitDeviceHandler handler, void* userData);
    static void AddDeviceDetachedHandler(InputKitDeviceHandler handler, void* userData);
    static void RemoveDeviceDetachedHandler(InputKitDeviceHandler handler, void* userData);

    // Kit-wide: stick y writes go to the down control for positive values.
    static bool GetInvertYAxis();
    static void SetInvertYAxis(bool invert);

    static void SetKeyReader(InputKitKeyReader reader);
    // False without a reader.
    static bool IsKeyHeld(int32_t keyCode);
    static void SetMouseReader(InputKitMouseReader reader);
    // Zero without a reader.
    static Vector2f GetMouseMotion();

    // Back to the state before the first update: no attached devices, tick 0,
    // the empty device active, set-up pending, y not inverted. Devices,
    // action sets and handlers stay. For tests and shutdown.
    static void Reset();

private:
    friend class InputKitDevice;
    friend class InputKitActionSet;
    static int32_t RegisterDevice(InputKitDevice& device);
    static void UnregisterDevice(InputKitDevice& device);
    static void RegisterActionSet(InputKitActionSet& set);
    static void UnregisterActionSet(InputKitActionSet& set);
};
