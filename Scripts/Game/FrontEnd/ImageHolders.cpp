/*
 * Looks up the image on every call, so nothing is cached and any component of the object can be
 * the holder.
 */
#include "Scripts/Game/FrontEnd/ImageHolders.h"

#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/UI/Graphics/Image.h"

namespace TarvoGame::ImageHolders
{
    void ShowSprite(const Ref<TarvoEngine::Component>& holder, const Ref<TarvoEngine::Sprite>& sprite)
    {
        holder->GetComponent<TarvoUI::Image>()->set_sprite(sprite);
    }
}
