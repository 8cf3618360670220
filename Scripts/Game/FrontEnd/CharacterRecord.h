#pragma once
// "TarvoGame.CharacterRecord": one playable character of the roster: its
// name, the level whose progress key unlocks it, its description and
// portrait, and the skill levels and skill points it starts with (added
// once, when it is first initialised).
#include <cstdint>
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoEngine
{
    class Sprite;
}

namespace TarvoGame
{
    struct CharacterRecord
    {
        TARVO_STRUCT_NAMED(CharacterRecord, "CharacterRecord", GameTexts::kGameNamespace, KitTexts::kGameImage)

        static constexpr int32_t kSkillCount = 5;

        // Skill n (1-5) starting level.
        int32_t GetStartSkill(int32_t skill) const
        {
            const int32_t levels[kSkillCount] = { startSkill1, startSkill2, startSkill3, startSkill4, startSkill5 };
            return levels[skill - 1];
        }

        Ref<String> name;
        int32_t unlockLevel = 100;
        Ref<String> description;
        Ref<TarvoEngine::Sprite> portrait;
        int32_t startSkill1 = 0;
        int32_t startSkill2 = 0;
        int32_t startSkill3 = 0;
        int32_t startSkill4 = 0;
        int32_t startSkill5 = 0;
        int32_t startPoints = 0;
    };
}
