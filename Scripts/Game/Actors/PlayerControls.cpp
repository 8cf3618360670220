/*
 * Copies the active input device's state into plain values, so callers hold one consistent reading
 * and call again for a newer one.
 */
#include "Scripts/Game/Actors/PlayerControls.h"

#include "Scripts/Kits/Input/InputDevice.h"
#include "Scripts/Kits/Input/InputManager.h"

namespace TarvoGame
{
    PlayerControls PlayerControls::Read()
    {
        Ref<InputKit::InputDevice> device = InputKit::InputManager::get_ActiveDevice();
        PlayerControls controls;
        controls.leftStick = device->get_LeftStick()->get_Value();
        controls.rightStick = device->get_RightStick()->get_Value();
        // The triggers count as buttons here, pressed or not, with no measure of how far.
        controls.fireHeld = device->get_Action1()->get_IsPressed() || device->get_LeftTrigger()->get_IsPressed() || device->get_RightTrigger()->get_IsPressed();
        return controls;
    }
}
