#pragma once
// "TarvoGame.DemoActions": the bindings demo's action set: fire, jump,
// left, right, up and down, and move built from the four directions, with
// key, controller and mouse defaults in the kit's numbering; listening
// gives an action at most 4 bindings, Escape cancels it, and what is added
// or refused is logged.
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/Input/PlayerActions.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoGame
{
    class DemoActions : public InputKit::PlayerActionSet
    {
        TARVO_CLASS_NAMED(DemoActions, InputKit::PlayerActionSet, "DemoActions", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Ctor();

        static Ref<DemoActions> CreateWithDefaultBindings();

        Ref<InputKit::PlayerAction> fire;
        Ref<InputKit::PlayerAction> jump;
        Ref<InputKit::PlayerAction> left;
        Ref<InputKit::PlayerAction> right;
        Ref<InputKit::PlayerAction> up;
        Ref<InputKit::PlayerAction> down;
        Ref<InputKit::PlayerTwoAxisAction> move;
    };
}
