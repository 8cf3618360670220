#pragma once
// "TarvoGame.TouchScreenDevice": the virtual controller the touch controls
// write: both sticks, the pad, triggers, bumpers, the four action buttons,
// the command button and twenty numbered buttons.
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/Input/ScriptedDevice.h"

namespace TarvoGame
{
    class TouchScreenDevice : public InputKit::ScriptedDevice
    {
        TARVO_CLASS_NAMED(TouchScreenDevice, InputKit::ScriptedDevice, "TouchScreenDevice", GameTexts::kGameNamespace, KitTexts::kGameImage)
        TARVO_DESTRUCTIBLE
    public:
        void Ctor(const Ref<String>& name);
        // Registers the 41 controls in their fixed order.
        void RegisterTouchControls();
    };
}
