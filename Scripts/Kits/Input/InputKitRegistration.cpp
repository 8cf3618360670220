/*
 * Describes the input kit's classes to the script runtime, giving each a namespace, a name and a
 * list of methods or values. One ScriptRegistration object passes through three helpers, for
 * controls, devices and actions, and gathers the errors of them all. The entry point at the end
 * runs the helpers in turn and returns that error count. Some entries serve the kit and not script
 * authors: InputManager's Internal_ methods are called back by name.
 */
#include "Scripts/Kits/Input/InputKitRegistration.h"

#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Kits/Input/InputControl.h"
#include "Scripts/Kits/Input/InputDevice.h"
#include "Scripts/Kits/Input/InputManager.h"
#include "Scripts/Kits/Input/PlayerActions.h"
#include "Scripts/Kits/Input/ScriptedDevice.h"
#include "Scripts/Kits/Input/TwoAxisControl.h"

namespace InputKit
{
    namespace
    {
        // The same text as the namespace given in the class macros of InputDevice and
        // InputManager; a change has to be made in both places.
        constexpr const char* kInputKitNamespace = "InputKit";

        void RegisterControls(ScriptRegistration& r)
        {
            // Each value is taken from its enumerator, so the numbers are kept in one place, the
            // enum itself. The script names are plain strings and must be kept in step by hand
            // when an enumerator is renamed.
            r.Class<InputControlType>(kInputKitNamespace, "InputControlType")
                .Value("None", InputControlType::None)
                .Value("LeftStickUp", InputControlType::LeftStickUp)
                .Value("LeftStickDown", InputControlType::LeftStickDown)
                .Value("LeftStickLeft", InputControlType::LeftStickLeft)
                .Value("LeftStickRight", InputControlType::LeftStickRight)
                .Value("RightStickUp", InputControlType::RightStickUp)
                .Value("RightStickDown", InputControlType::RightStickDown)
                .Value("RightStickLeft", InputControlType::RightStickLeft)
                .Value("RightStickRight", InputControlType::RightStickRight)
                .Value("DPadUp", InputControlType::DPadUp)
                .Value("DPadDown", InputControlType::DPadDown)
                .Value("DPadLeft", InputControlType::DPadLeft)
                .Value("DPadRight", InputControlType::DPadRight)
                .Value("LeftTrigger", InputControlType::LeftTrigger)
                .Value("RightTrigger", InputControlType::RightTrigger)
                .Value("LeftBumper", InputControlType::LeftBumper)
                .Value("RightBumper", InputControlType::RightBumper)
                .Value("Action1", InputControlType::Action1)
                .Value("Action2", InputControlType::Action2)
                .Value("Action3", InputControlType::Action3)
                .Value("Action4", InputControlType::Action4)
                .Value("Back", InputControlType::Back)
                .Value("Command", InputControlType::Command)
                .Value("Button0", InputControlType::Button0)
                .Value("Button19", InputControlType::Button19);
            // UpdateWithValue is registered for every control but works only on those a script
            // makes for itself. On a control that belongs to a device it raises
            // kDeviceControlFedByDevice.
            r.Class<InputControl>(kInputKitNamespace, "InputControl")
                .TARVO_METHOD(InputControl, get_Value)
                .TARVO_METHOD(InputControl, get_IsPressed)
                .TARVO_METHOD(InputControl, get_WasPressed)
                .TARVO_METHOD(InputControl, get_WasReleased)
                .TARVO_METHOD(InputControl, get_Threshold)
                .TARVO_METHOD(InputControl, set_Threshold)
                .TARVO_METHOD(InputControl, UpdateWithValue);
            // Update takes x, y and a time step and is meant for a stick made from a script's own
            // four controls; a device's stick refuses it. The four direction getters return
            // InputControl objects, so a script can ask a direction for its press and release like
            // a button.
            r.Class<TwoAxisControl>(kInputKitNamespace, "TwoAxisControl")
                .TARVO_METHOD(TwoAxisControl, get_X)
                .TARVO_METHOD(TwoAxisControl, get_Y)
                .TARVO_METHOD(TwoAxisControl, get_Value)
                .TARVO_METHOD(TwoAxisControl, get_Left)
                .TARVO_METHOD(TwoAxisControl, get_Right)
                .TARVO_METHOD(TwoAxisControl, get_Up)
                .TARVO_METHOD(TwoAxisControl, get_Down)
                .TARVO_METHOD(TwoAxisControl, set_Threshold)
                .TARVO_METHOD(TwoAxisControl, Update);
        }

        void RegisterDevices(ScriptRegistration& r)
        {
            // ForSerial is left out, so this list offers scripts no lookup by number. They meet
            // devices through Null, the active device, an action set's device or the attach and
            // detach events.
            r.Class<InputDevice>(kInputKitNamespace, "InputDevice")
                .TARVO_METHOD(InputDevice, get_Null)
                .TARVO_METHOD(InputDevice, get_Name)
                .TARVO_METHOD(InputDevice, get_IsAttached)
                .TARVO_METHOD(InputDevice, get_LastChangeTick)
                .TARVO_METHOD(InputDevice, get_LeftStick)
                .TARVO_METHOD(InputDevice, get_RightStick)
                .TARVO_METHOD(InputDevice, get_LastChangedStick)
                .TARVO_METHOD(InputDevice, GetControl)
                .TARVO_METHOD(InputDevice, get_Action1)
                .TARVO_METHOD(InputDevice, get_Action2)
                .TARVO_METHOD(InputDevice, get_Action3)
                .TARVO_METHOD(InputDevice, get_Action4)
                .TARVO_METHOD(InputDevice, get_LeftTrigger)
                .TARVO_METHOD(InputDevice, get_RightTrigger)
                .TARVO_METHOD(InputDevice, get_Command)
                .TARVO_METHOD(InputDevice, get_CommandIsPressed)
                .TARVO_METHOD(InputDevice, get_CommandWasPressed);
            r.Class<ScriptedDevice>(kInputKitNamespace, "ScriptedDevice")
                .TARVO_METHOD(ScriptedDevice, get_Serial)
                .TARVO_METHOD(ScriptedDevice, RegisterControl)
                .TARVO_METHOD(ScriptedDevice, get_ControlCount)
                .TARVO_METHOD(ScriptedDevice, ControlIdAt)
                .TARVO_METHOD(ScriptedDevice, HasControl)
                .TARVO_METHOD(ScriptedDevice, ControlValue)
                .TARVO_METHOD(ScriptedDevice, SetControlValue)
                .TARVO_METHOD(ScriptedDevice, SetControlState)
                .TARVO_METHOD(ScriptedDevice, CommitControl)
                .TARVO_METHOD(ScriptedDevice, SetLeftStick)
                .TARVO_METHOD(ScriptedDevice, SetRightStick)
                .TARVO_METHOD(ScriptedDevice, CommitLeftStick)
                .TARVO_METHOD(ScriptedDevice, CommitRightStick)
                .TARVO_METHOD(ScriptedDevice, RequestActivation)
                .TARVO_METHOD(ScriptedDevice, Attach)
                .TARVO_METHOD(ScriptedDevice, Detach)
                .TARVO_METHOD(ScriptedDevice, get_IsAttached);
            // The Internal_ methods must stay listed under these exact names: the kit's callbacks
            // find them by name and argument count, none for set-up and one for the other two.
            // add_OnSetup has no remove beside it, as a set-up handler is dropped when its turn to
            // run comes.
            r.Class<InputManager>(kInputKitNamespace, "InputManager")
                .TARVO_METHOD(InputManager, get_ActiveDevice)
                .TARVO_METHOD(InputManager, get_InvertYAxis)
                .TARVO_METHOD(InputManager, set_InvertYAxis)
                .TARVO_METHOD(InputManager, add_OnSetup)
                .TARVO_METHOD(InputManager, add_OnDeviceAttached)
                .TARVO_METHOD(InputManager, remove_OnDeviceAttached)
                .TARVO_METHOD(InputManager, add_OnDeviceDetached)
                .TARVO_METHOD(InputManager, remove_OnDeviceDetached)
                .TARVO_METHOD(InputManager, Internal_Setup)
                .TARVO_METHOD(InputManager, Internal_DeviceAttached)
                .TARVO_METHOD(InputManager, Internal_DeviceDetached);
        }

        void RegisterActions(ScriptRegistration& r)
        {
            // Actions are made through their set, and a two-axis action accepts only actions of
            // the same set. Once Destroy has run, CreatePlayerAction raises kActionSetDestroyed,
            // while the actions already made can still be read and give zero or false.
            r.Class<PlayerActionSet>(kInputKitNamespace, "PlayerActionSet")
                .TARVO_METHOD(PlayerActionSet, CreatePlayerAction)
                .TARVO_METHOD(PlayerActionSet, CreateTwoAxisPlayerAction)
                .TARVO_METHOD(PlayerActionSet, get_Device)
                .TARVO_METHOD(PlayerActionSet, set_Device)
                .TARVO_METHOD(PlayerActionSet, get_IsDestroyed)
                .TARVO_METHOD(PlayerActionSet, Destroy);
            // AddDefaultBinding is overloaded, so its plain address would be ambiguous; each
            // static_cast picks one version, for a key or for a device control. Both go under one
            // script name with one parameter, so only the parameter's type tells them apart.
            r.Class<PlayerAction>(kInputKitNamespace, "PlayerAction")
                .TARVO_METHOD(PlayerAction, get_Name)
                .TARVO_METHOD(PlayerAction, get_Owner)
                .Method<static_cast<void (PlayerAction::*)(TarvoEngine::KeyCode)>(&PlayerAction::AddDefaultBinding)>("AddDefaultBinding")
                .Method<static_cast<void (PlayerAction::*)(InputControlType)>(&PlayerAction::AddDefaultBinding)>("AddDefaultBinding")
                .TARVO_METHOD(PlayerAction, get_Value)
                .TARVO_METHOD(PlayerAction, get_IsPressed)
                .TARVO_METHOD(PlayerAction, get_WasPressed)
                .TARVO_METHOD(PlayerAction, get_WasReleased);
            // Only getters are listed, since the values come from the four actions handed to
            // CreateTwoAxisPlayerAction.
            r.Class<PlayerTwoAxisAction>(kInputKitNamespace, "PlayerTwoAxisAction")
                .TARVO_METHOD(PlayerTwoAxisAction, get_X)
                .TARVO_METHOD(PlayerTwoAxisAction, get_Y)
                .TARVO_METHOD(PlayerTwoAxisAction, get_Value);
        }
    }
}

// Stands outside the namespace, as the header declares it, and so names the helpers through
// InputKit.
int32_t RegisterInputKitClasses()
{
    ScriptRegistration r(KitTexts::kGameImage);
    // Controls go first, then the devices whose methods return them, then the actions that are
    // bound to controls and read from devices.
    InputKit::RegisterControls(r);
    InputKit::RegisterDevices(r);
    InputKit::RegisterActions(r);
    // A refused class or method does not stop the rest: all three helpers have run by now, and the
    // sum is 0 when nothing was refused.
    return r.GetErrorCount();
}
