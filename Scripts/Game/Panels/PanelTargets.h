#pragma once
// The panel invoker's kinds of target, each opened by "Open":
// "TarvoGame.PanelShow" activates its object and sets the open trigger of
// the object's animator (the pause and grade-up panels' trigger);
// "TarvoGame.PanelHide" sets the close trigger and deactivates its object.
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoGame
{
    class PanelShow : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(PanelShow, TarvoEngine::MonoBehaviour, "PanelShow", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Open();
    };

    class PanelHide : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(PanelHide, TarvoEngine::MonoBehaviour, "PanelHide", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Open();
    };
}
