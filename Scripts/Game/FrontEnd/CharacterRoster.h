#pragma once
// "TarvoGame.CharacterRoster": the designer's list of characters and the
// grade table (names, badges, XP thresholds). It unlocks characters whose
// unlock level has been reached, adds a newly unlocked character's starting
// values once, and publishes one character at a time in its class-wide
// current-character record, which the progression screens read and which
// outlives scene changes. All progression lives in the player preferences.
#include <cstdint>
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Game/FrontEnd/CharacterRecord.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoGame
{
    class CharacterRoster : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(CharacterRoster, TarvoEngine::MonoBehaviour, "CharacterRoster", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Awake();
        void CheckUnlocks();
        // Needs a record for index and a grade table covering the stored
        // grade; an index outside raises the array's index error.
        void LoadCharacter(int32_t index);
        void InitialiseCharacters();

        // The roster on the object of the roster object name, or null.
        static Ref<CharacterRoster> FindByName();

        Ref<Array<CharacterRecord>> characters;
        Ref<Array<Ref<String>>> gradeNames;
        Ref<Array<Ref<TarvoEngine::Sprite>>> gradeBadges;
        Ref<Array<int32_t>> gradeThresholds;
        int32_t gradeIndex = 0;
        int32_t pointsEarned = 0;
        int32_t pointsSpent = 0;
        int32_t shownGrade = 0;

        // The current character.
        static inline StaticRef<CharacterRoster> Instance;
        static inline StaticRef<String> CurrentName;
        static inline StaticRef<String> CurrentDescription;
        static inline StaticRef<TarvoEngine::Sprite> CurrentPortrait;
        static inline StaticRef<String> CurrentGradeName;
        static inline StaticRef<TarvoEngine::Sprite> CurrentGradeBadge;
        static inline int32_t NextThreshold = 0;
        static inline int32_t CurrentThreshold = 0;
        static inline int32_t AvailablePoints = 0;
    };
}
