#pragma once
// The menu's start-up components. "TarvoGame.PreferenceBootstrap" logs the
// stored progress and, on the first run, writes the selected character and
// the first-run flag; "TarvoGame.DifficultyDefault" replaces a difficulty
// outside 1-4 with its default; "TarvoGame.ShowCursor" shows the system
// cursor; "TarvoGame.SkillPointsIndicator" shows its marker while the
// selected character has points to spend.
#include <cstdint>
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Game/FrontEnd/MenuButtons.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoGame
{
    class PreferenceBootstrap : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(PreferenceBootstrap, TarvoEngine::MonoBehaviour, "PreferenceBootstrap", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
        void SaveSelection();

        int32_t difficulty = 0;
        int32_t selectedCharacter = 0;

        static inline int32_t highestLevel = 0;
    };

    class DifficultyDefault : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(DifficultyDefault, TarvoEngine::MonoBehaviour, "DifficultyDefault", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();

        DifficultyChoice defaultDifficulty = DifficultyChoice::Easy;
        int32_t difficulty = 0;
    };

    class ShowCursor : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(ShowCursor, TarvoEngine::MonoBehaviour, "ShowCursor", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
    };

    class SkillPointsIndicator : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(SkillPointsIndicator, TarvoEngine::MonoBehaviour, "SkillPointsIndicator", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
        void Update();

        int32_t selectedCharacter = 0;
        Ref<TarvoEngine::GameObject> rosterObject;
        Ref<TarvoEngine::GameObject> marker;
        Ref<TarvoEngine::Behaviour> markerBehaviour;
    };
}
