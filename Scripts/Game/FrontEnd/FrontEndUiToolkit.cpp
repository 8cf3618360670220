// The front end's slots the UI toolkit fills so far: the selection goes
// through the event system of the given object, sprites and colours through
// the image and graphic on the given component's object.
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Game/FrontEnd/FrontEndUi.h"
#include "Scripts/UI/Events/EventSystem.h"
#include "Scripts/UI/Graphics/Image.h"

namespace TarvoGame
{
    namespace
    {
        void SelectOnEventSystem(const Ref<TarvoEngine::GameObject>& eventSystemObject, const Ref<TarvoEngine::GameObject>& selected)
        {
            eventSystemObject->GetComponent<TarvoUI::EventSystem>()->SetSelectedGameObject(selected);
        }

        void SetSpriteOfImage(const Ref<TarvoEngine::Component>& holder, const Ref<TarvoEngine::Sprite>& sprite)
        {
            holder->GetComponent<TarvoUI::Image>()->set_sprite(sprite);
        }

        void SetColourOfGraphic(const Ref<TarvoEngine::Component>& graphic, TarvoEngine::Color colour)
        {
            graphic->GetComponent<TarvoUI::Graphic>()->set_color(colour);
        }
    }

    void FillFrontEndUiToolkit()
    {
        FrontEndUi& ui = GetFrontEndUi();
        ui.setSelected = &SelectOnEventSystem;
        ui.setImageSprite = &SetSpriteOfImage;
        ui.setColour = &SetColourOfGraphic;
    }
}
