#pragma once
// "InputKit.InputManager": the kit's active device (the one used last, else
// InputDevice.Null), the set-up, device attached and device detached events,
// and the kit-wide y inversion. The events are raised by the kit as devices come
// and go; a handler's exception is logged and the kit goes on.
#include <cstdint>
#include "Platform/ScriptRuntime/Corlib/Collections/Dictionary.h"
#include "Platform/ScriptRuntime/Corlib/Delegates/DelegateTypes.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Kits/Input/InputDevice.h"
#include "Scripts/Kits/KitTexts.h"

namespace InputKit
{
    class InputManager : public ScriptObject
    {
        TARVO_CLASS_NAMED(InputManager, ScriptObject, "InputManager", "InputKit", KitTexts::kGameImage)
    public:
        using DeviceEvent = Action<Ref<InputDevice>>;

        static void StaticCtor();

        static Ref<InputDevice> get_ActiveDevice();
        static bool get_InvertYAxis();
        static void set_InvertYAxis(bool invert);

        // A handler added before the kit's first update runs at its set-up;
        // one added later at the next update. Each runs once.
        static void add_OnSetup(const Ref<Action<>>& handler);
        static void add_OnDeviceAttached(const Ref<DeviceEvent>& handler);
        static void remove_OnDeviceAttached(const Ref<DeviceEvent>& handler);
        static void add_OnDeviceDetached(const Ref<DeviceEvent>& handler);
        static void remove_OnDeviceDetached(const Ref<DeviceEvent>& handler);

        // The kit raises these through the runtime's invocation.
        static void Internal_Setup();
        static void Internal_DeviceAttached(int32_t serial);
        static void Internal_DeviceDetached(int32_t serial);

        // The one wrapper of a kit device, made at first use.
        static Ref<InputDevice> DeviceForSerial(int32_t serial);

    private:
        static inline StaticRef<Dictionary<int32_t, Ref<InputDevice>>> s_Devices;
        static inline StaticRef<Action<>> s_PendingSetup;
        static inline StaticRef<DeviceEvent> s_OnDeviceAttached;
        static inline StaticRef<DeviceEvent> s_OnDeviceDetached;
    };
}
