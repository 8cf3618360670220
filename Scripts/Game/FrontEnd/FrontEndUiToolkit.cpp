// The front end's slots the UI toolkit fills so far: the selection goes
// through the event system of the given object, texts through the text
// element itself, sprites and colours through the image and graphic on the
// given component's object. A missing text element reads as none and takes
// nothing.
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Game/FrontEnd/FrontEndUi.h"
#include "Scripts/UI/Events/EventSystem.h"
#include "Scripts/UI/Graphics/Image.h"
#include "Scripts/UI/Graphics/Text.h"

namespace TarvoGame
{
    namespace
    {
        void SelectOnEventSystem(const Ref<TarvoEngine::GameObject>& eventSystemObject, const Ref<TarvoEngine::GameObject>& selected)
        {
            eventSystemObject->GetComponent<TarvoUI::EventSystem>()->SetSelectedGameObject(selected);
        }

        Ref<String> TextOfElement(const Ref<TarvoEngine::Component>& element)
        {
            Ref<TarvoUI::Text> text = As<TarvoUI::Text>(element);
            return text != nullptr ? text->get_text() : Ref<String>();
        }

        void SetTextOfElement(const Ref<TarvoEngine::Component>& element, const Ref<String>& value)
        {
            if (Ref<TarvoUI::Text> text = As<TarvoUI::Text>(element); text != nullptr)
                text->set_text(value);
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
        ui.getText = &TextOfElement;
        ui.setText = &SetTextOfElement;
        ui.setSelected = &SelectOnEventSystem;
        ui.setImageSprite = &SetSpriteOfImage;
        ui.setColour = &SetColourOfGraphic;
    }
}
