/*
 * Links the native input kit to scripts, turning kit callbacks into script events and device
 * serials into wrappers. A callback goes through InvokeKitHandler to the matching Internal_
 * method, which invokes the script delegates. The wrapper table is made by StaticCtor, so methods
 * that touch the static state call EnsureClassInitialized first. The y inversion has no copy here
 * and is read from and written to the kit.
 */
#include "Scripts/Kits/Input/InputManager.h"

#include "Platform/InputKit/InputKitDevice.h"
#include "Platform/InputKit/InputKitManager.h"
#include "Platform/ScriptRuntime/Invocation/ClassInitialization.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Scripts/Kits/Input/KitHandlerInvocation.h"

namespace InputKit
{
    namespace
    {
        void RaiseScriptEvent(const char* method, InputKitDevice& device)
        {
            int32_t serial = device.GetSerial();
            // Arguments are passed as pointers to their values, so the serial needs a local that
            // lives until the call returns.
            void* args[] = { &serial };
            InvokeKitHandler(InputManager::StaticClass(), method, 1, args);
        }

        // Each script handler added holds one entry of the kit's set-up
        // handlers, which it gives up once raised: the first raised runs
        // every handler pending, the others find none.
        void OnKitSetup(void*)
        {
            InputKitManager::RemoveSetupHandler(&OnKitSetup, nullptr);
            InvokeKitHandler(InputManager::StaticClass(), "Internal_Setup", 0, nullptr);
        }

        void OnDeviceAttached(InputKitDevice& device, void*) { RaiseScriptEvent("Internal_DeviceAttached", device); }
        void OnDeviceDetached(InputKitDevice& device, void*) { RaiseScriptEvent("Internal_DeviceDetached", device); }

        // Once per process, whatever the runtime's restarts.
        bool s_KitHandlersInstalled = false;
    }

    void InputManager::StaticCtor()
    {
        s_Devices = New<Dictionary<int32_t, Ref<InputDevice>>>();
        // A later run of this constructor needs a new table, but the kit still has the handlers;
        // adding them again would deliver each event twice.
        if (!s_KitHandlersInstalled)
        {
            s_KitHandlersInstalled = true;
            InputKitManager::AddDeviceAttachedHandler(&OnDeviceAttached, nullptr);
            InputKitManager::AddDeviceDetachedHandler(&OnDeviceDetached, nullptr);
        }
    }

    Ref<InputDevice> InputManager::get_ActiveDevice()
    {
        return DeviceForSerial(InputKitManager::GetActiveDevice().GetSerial());
    }

    bool InputManager::get_InvertYAxis()
    {
        return InputKitManager::GetInvertYAxis();
    }

    void InputManager::set_InvertYAxis(bool invert)
    {
        InputKitManager::SetInvertYAxis(invert);
    }

    void InputManager::add_OnSetup(const Ref<Action<>>& handler)
    {
        EnsureClassInitialized<InputManager>();
        if (handler == nullptr)
            return;
        // Stored before the kit entry is added, so the raise that entry brings finds the handler
        // waiting.
        CombineAtomically(s_PendingSetup, handler);
        InputKitManager::AddSetupHandler(&OnKitSetup, nullptr);
    }

    void InputManager::Internal_Setup()
    {
        EnsureClassInitialized<InputManager>();
        const Ref<Action<>> handlers = s_PendingSetup.Get();
        // Cleared before the call, so a handler that adds another one does not have it wiped out
        // afterwards, and a handler that raises is not run again.
        s_PendingSetup = nullptr;
        if (handlers)
            handlers->Invoke();
    }

    void InputManager::add_OnDeviceAttached(const Ref<DeviceEvent>& handler)
    {
        EnsureClassInitialized<InputManager>();
        CombineAtomically(s_OnDeviceAttached, handler);
    }

    void InputManager::remove_OnDeviceAttached(const Ref<DeviceEvent>& handler)
    {
        EnsureClassInitialized<InputManager>();
        RemoveAtomically(s_OnDeviceAttached, handler);
    }

    void InputManager::add_OnDeviceDetached(const Ref<DeviceEvent>& handler)
    {
        EnsureClassInitialized<InputManager>();
        CombineAtomically(s_OnDeviceDetached, handler);
    }

    void InputManager::remove_OnDeviceDetached(const Ref<DeviceEvent>& handler)
    {
        EnsureClassInitialized<InputManager>();
        RemoveAtomically(s_OnDeviceDetached, handler);
    }

    void InputManager::Internal_DeviceAttached(int32_t serial)
    {
        EnsureClassInitialized<InputManager>();
        // With no handler the delegate is null, and no wrapper is made either.
        if (const Ref<DeviceEvent> handlers = s_OnDeviceAttached.Get())
            handlers->Invoke(DeviceForSerial(serial));
    }

    void InputManager::Internal_DeviceDetached(int32_t serial)
    {
        EnsureClassInitialized<InputManager>();
        // Handlers get the same wrapper scripts held while the device was attached, so they can
        // compare it with their own.
        if (const Ref<DeviceEvent> handlers = s_OnDeviceDetached.Get())
            handlers->Invoke(DeviceForSerial(serial));
    }

    Ref<InputDevice> InputManager::DeviceForSerial(int32_t serial)
    {
        EnsureClassInitialized<InputManager>();
        Ref<InputDevice> device;
        // Nothing removes an entry when a device detaches, which keeps its wrapper the same object
        // for as long as the table lives.
        if (!s_Devices->TryGetValue(serial, device))
        {
            device = New<InputDevice>(serial);
            s_Devices->Add(serial, device);
        }
        return device;
    }
}
