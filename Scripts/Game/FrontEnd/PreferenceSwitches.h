#pragma once
// Scene switches over the player preferences. "TarvoGame.UnlockAllLevels"
// (a test aid) marks levels 1-54 unlocked when set; "TarvoGame.BonusCharacterSwitch"
// grants or withdraws the extra character (index 10) and refreshes the
// menu's character summary card.
#include <cstdint>
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoGame
{
    class UnlockAllLevels : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(UnlockAllLevels, TarvoEngine::MonoBehaviour, "UnlockAllLevels", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        static constexpr int32_t kLevelCount = 54;

        void Start();

        bool unlockOnStart = false;
    };

    class BonusCharacterSwitch : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(BonusCharacterSwitch, TarvoEngine::MonoBehaviour, "BonusCharacterSwitch", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        static constexpr int32_t kBonusCharacter = 10;

        void Start() { Apply(); }
        void Apply();

        bool grantBonusCharacter = false;
        Ref<TarvoEngine::GameObject> summaryObject;
    };
}
