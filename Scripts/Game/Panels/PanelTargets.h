#pragma once
// The panel invoker's kinds of target, each opened by "Open":
// "TarvoGame.PanelShow" activates its object and sets the open trigger of
// the object's animator (the pause and grade-up panels' trigger);
// "TarvoGame.PanelHide" sets the close trigger and deactivates its object;
// "TarvoGame.PreviewOpener" shows the screenshot preview.
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoGame
{
    // Calls the target's "Open" by name after 0 seconds; a null target
    // raises NullReferenceException.
    void OpenLater(const Ref<TarvoEngine::MonoBehaviour>& target);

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

    class PreviewOpener : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(PreviewOpener, TarvoEngine::MonoBehaviour, "PreviewOpener", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Open();
    };
}
