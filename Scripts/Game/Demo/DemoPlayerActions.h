#pragma once
// "TarvoGame.DemoPlayerActions": the join demo's action set: four button
// actions (green, red, blue, yellow), four direction actions and the
// two-axis action built from them, with keyboard or controller bindings.
#include "Scripts/Engine/Math/Color.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/Input/PlayerActions.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoGame
{
    class DemoPlayerActions : public InputKit::PlayerActionSet
    {
        TARVO_CLASS_NAMED(DemoPlayerActions, InputKit::PlayerActionSet, "DemoPlayerActions", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Ctor();

        // A, S, D and F for the buttons, the arrow keys for the directions.
        static Ref<DemoPlayerActions> CreateWithKeyboardBindings();
        // The four action buttons; the left stick and the direction pad.
        static Ref<DemoPlayerActions> CreateWithJoystickBindings();

        // Whether any of the four button actions went down this frame.
        bool JoinWasPressed() const;
        TarvoEngine::Color ButtonColour() const;

        Ref<InputKit::PlayerAction> green;
        Ref<InputKit::PlayerAction> red;
        Ref<InputKit::PlayerAction> blue;
        Ref<InputKit::PlayerAction> yellow;
        Ref<InputKit::PlayerAction> left;
        Ref<InputKit::PlayerAction> right;
        Ref<InputKit::PlayerAction> up;
        Ref<InputKit::PlayerAction> down;
        Ref<InputKit::PlayerTwoAxisAction> rotate;
    };
}
