/*
 * Polls the kit's active device once a frame and shows its state on the object, the left stick as
 * rotation and two buttons as colour.
 */
#include "Scripts/Game/FrontEnd/TestPanels/InputDeviceDemo.h"

#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Rendering/Renderer.h"
#include "Scripts/Game/Demo/DemoCube.h"
#include "Scripts/Kits/Input/InputDevice.h"
#include "Scripts/Kits/Input/InputManager.h"

namespace TarvoGame
{
    namespace TE = TarvoEngine;

    TE::Color InputDemoColour(bool first, bool second)
    {
        // The factor 0.5 weighs both colours equally: red with white gives (1, 0.5, 0.5).
        return TE::Color::Lerp(first ? TE::Color::get_red() : TE::Color::get_white(), second ? TE::Color::get_green() : TE::Color::get_white(), 0.5f);
    }

    void InputDeviceDemo::Update()
    {
        // Fetched anew each frame, so a change of active device is followed.
        Ref<InputKit::InputDevice> device = InputKit::InputManager::get_ActiveDevice();
        TurnDemoCube(get_transform(), device->get_LeftStick()->get_Value());
        GetComponent<TE::Renderer>()->get_material()->set_color(InputDemoColour(device->get_Action1()->get_IsPressed(), device->get_Action2()->get_IsPressed()));
    }
}
