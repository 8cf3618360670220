#pragma once
// "TarvoGame.SpriteSwapButton": a button that, after its own transition,
// puts the sprite of each visual state into its image itself, with the
// sprite the image had when it woke for the normal state. A state without a
// sprite leaves the image as it is.
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"
#include "Scripts/UI/Controls/Button.h"

namespace TarvoGame
{
    class SpriteSwapButton : public TarvoUI::Button
    {
        TARVO_CLASS_NAMED(SpriteSwapButton, TarvoUI::Button, "SpriteSwapButton", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Awake() override;
        void ApplyState(TarvoUI::InteractionState state, bool instant) override;

        Ref<TarvoEngine::Sprite> normalSprite;
    };
}
