// The front end's slots the UI toolkit fills so far: the selection goes
// through the event system of the given object.
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Game/FrontEnd/FrontEndUi.h"
#include "Scripts/UI/Events/EventSystem.h"

namespace TarvoGame
{
    namespace
    {
        void SelectOnEventSystem(const Ref<TarvoEngine::GameObject>& eventSystemObject, const Ref<TarvoEngine::GameObject>& selected)
        {
            eventSystemObject->GetComponent<TarvoUI::EventSystem>()->SetSelectedGameObject(selected);
        }
    }

    void FillFrontEndUiSelection()
    {
        GetFrontEndUi().setSelected = &SelectOnEventSystem;
    }
}
