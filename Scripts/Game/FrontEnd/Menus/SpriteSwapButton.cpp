/*
 * Both overrides run the base button first and then work on its image, so the sprite chosen here
 * is the one put in last.
 */
#include "Scripts/Game/FrontEnd/Menus/SpriteSwapButton.h"

#include "Scripts/UI/Graphics/Image.h"

namespace TarvoGame
{
    using TarvoUI::InteractionState;

    void SpriteSwapButton::Awake()
    {
        TarvoUI::Button::Awake();
        // Taken before this class swaps any sprite; later, the image could already hold a
        // highlighted or pressed one.
        if (Ref<TarvoUI::Image> image = get_image())
            normalSprite = image->get_sprite();
    }

    void SpriteSwapButton::ApplyState(InteractionState state, bool instant)
    {
        TarvoUI::Button::ApplyState(state, instant);
        const TarvoUI::SpriteState sprites = get_spriteState();
        // Stays null for a state without a sprite, and the check below then keeps the previous
        // state's picture.
        Ref<TarvoEngine::Sprite> sprite;
        switch (state)
        {
            case InteractionState::Normal: sprite = normalSprite; break;
            case InteractionState::Highlighted: sprite = sprites.m_HighlightedSprite; break;
            case InteractionState::Pressed: sprite = sprites.m_PressedSprite; break;
            case InteractionState::Disabled: sprite = sprites.m_DisabledSprite; break;
        }
        Ref<TarvoUI::Image> image = get_image();
        if (sprite && image)
            image->set_sprite(sprite);
    }
}
