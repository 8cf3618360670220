/*
 * Forwards each UI request to the matching slot of one process-wide table, or drops it when that
 * slot is empty. The slot is looked up on every call, so filling or replacing one takes effect
 * from the next call on. Callers need no check of their own, but a dropped write leaves no sign.
 */
#include "Scripts/Game/FrontEnd/FrontEndUi.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    FrontEndUi& GetFrontEndUi()
    {
        // Built on first use with every slot null, so calls made before the table is filled do
        // nothing.
        static FrontEndUi s_Ui;
        return s_Ui;
    }

    namespace Ui
    {
        Ref<String> GetText(const Ref<Component>& text)
        {
            FrontEndUi& ui = GetFrontEndUi();
            return ui.getText ? ui.getText(text) : Ref<String>();
        }

        void SetText(const Ref<Component>& text, const Ref<String>& value)
        {
            if (FrontEndUi& ui = GetFrontEndUi(); ui.setText)
                ui.setText(text, value);
        }

        void SetImageSprite(const Ref<Component>& holder, const Ref<Sprite>& sprite)
        {
            if (FrontEndUi& ui = GetFrontEndUi(); ui.setImageSprite)
                ui.setImageSprite(holder, sprite);
        }

        void SetColour(const Ref<Component>& graphic, Color colour)
        {
            if (FrontEndUi& ui = GetFrontEndUi(); ui.setColour)
                ui.setColour(graphic, colour);
        }

        void AddClickListener(const Ref<GameObject>& buttonObject, const Ref<Events::TarvoAction<>>& listener)
        {
            if (FrontEndUi& ui = GetFrontEndUi(); ui.addClickListener)
                ui.addClickListener(buttonObject, listener);
        }

        void SetSelected(const Ref<GameObject>& eventSystemObject, const Ref<GameObject>& selected)
        {
            if (FrontEndUi& ui = GetFrontEndUi(); ui.setSelected)
                ui.setSelected(eventSystemObject, selected);
        }
    }
}
