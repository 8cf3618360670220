#pragma once
// "TarvoGame.PanelState": the screenshot panel's shared settings. The mode
// (0 preview hidden, 1 shown, 2 expanded) lives in the loaded asset only;
// the panel manager and its buttons read it from the same object.
#include <cstdint>
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoEngine
{
    class Texture2D;
}

namespace TarvoGame
{
    class PanelState : public TarvoEngine::ScriptableObject
    {
        TARVO_CLASS_NAMED(PanelState, TarvoEngine::ScriptableObject, "PanelState", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        bool firstFlag = true;
        bool autoShowPreview = true;
        int32_t mode = 0;
    };

    // "TarvoGame.ScreenshotHolder": keeps the last capture on the object that
    // survives scene loads.
    class ScreenshotHolder : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(ScreenshotHolder, TarvoEngine::MonoBehaviour, "ScreenshotHolder", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        Ref<TarvoEngine::Texture2D> texture;
    };
}
