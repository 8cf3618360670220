#pragma once
// "TarvoGame.LevelSelectButton": a level's button on the level-select menu.
// It locks itself (its Button and LoadLevelButton disabled, its graphics
// dimmed) unless the highest level reached, or up to three prerequisite
// levels' progress, allow its level; a level without progress has its label
// highlighted.
#include <cstdint>
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoUI
{
    class Graphic;
}

namespace TarvoGame
{
    class LevelSelectButton : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(LevelSelectButton, TarvoEngine::MonoBehaviour, "LevelSelectButton", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        // The alpha of a locked button's child images and texts.
        static constexpr float kLockedImageAlpha = 0.5f;
        static constexpr float kLockedTextAlpha = 0.3f;

        void Start();
        void CheckLock();
        void Lock();
        void Unlock();
        void Update() {}

        bool noHighlight = false;
        int32_t levelNumber = 0;
        int32_t progress = 0;
        bool lockByHighestLevel = false;
        int32_t requiredLevel = 0;
        bool usePrerequisites = false;
        int32_t prerequisite1 = 0;
        int32_t prerequisite2 = 0;
        int32_t prerequisite3 = 0;
        int32_t prerequisiteCount = 0;
        int32_t prerequisiteProgress1 = 0;
        int32_t prerequisiteProgress2 = 0;
        int32_t prerequisiteProgress3 = 0;
        float lockedAlpha = 0.5f;
        Ref<TarvoUI::Graphic> extraGraphic;

        static inline int32_t highestLevel = 0;

    private:
        void EnableBehaviours(bool enabled);
    };
}
