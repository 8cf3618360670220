#pragma once
// "TarvoGame.TextSelectionBar": a row of four choices drawn with the
// immediate-mode selection grid along the bottom of the screen; the chosen
// one's index is kept (−1 while none is).
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Rect.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoGame
{
    class TextSelectionBar : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(TextSelectionBar, TarvoEngine::MonoBehaviour, "TextSelectionBar", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        static constexpr int32_t kColumns = 10;

        void Ctor();
        void OnGUI();
        // Where the bar goes on a screen of that size: 800 × 25 from
        // 175 left of the middle (the half width truncated), 50 above the
        // bottom.
        static TarvoEngine::Rect BarRect(int32_t screenWidth, int32_t screenHeight);

        int32_t selectedIndex = -1;
        Ref<Array<Ref<String>>> texts;
    };
}
