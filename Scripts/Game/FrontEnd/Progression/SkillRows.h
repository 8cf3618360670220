#pragma once
// One skill's row of the skill screen. "TarvoGame.SkillUpgradeButton" is the
// press handler of its upgrade button: it raises the skill one level (to at
// most 10), counts one spent point, sends the skill events, refreshes the
// screen and then ignores presses for a short cooldown (or until the
// selected character changes). "TarvoGame.SkillLevelDisplay" shows the
// skill's level pips, the pips of the cap the character's grade allows, and
// the upgrade button while the skill is below the cap and points are left.
#include <cstdint>
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

class IEnumerator;

namespace TarvoGame
{
    enum class SkillKind : int32_t
    {
        Health = 0,
        Armour = 1,
        FireRate = 2,
        Damage = 3,
        SidekickHealth = 4
    };

    class SkillUpgradeButton : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(SkillUpgradeButton, TarvoEngine::MonoBehaviour, "SkillUpgradeButton", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        static constexpr int32_t kHighestLevel = 10;

        void Start();
        void Update();
        void OnClick();
        Ref<IEnumerator> Cooldown();

        SkillKind skillKind = SkillKind::Health;
        float cooldown = 0.1f;
        int32_t character = 0;
        int32_t lastCharacter = 0;
        int32_t skill = 1;
        int32_t value = 0;
        bool busy = false;
    };

    class SkillLevelDisplay : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(SkillLevelDisplay, TarvoEngine::MonoBehaviour, "SkillLevelDisplay", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
        void Update();
        void Show(int32_t v);
        // The highest level the grade allows: 3, or the highest cap whose
        // step the grade reaches.
        int32_t CapForGrade(int32_t forGrade) const;

        int32_t skill = 1;
        Ref<Array<Ref<TarvoEngine::GameObject>>> levelPips;
        Ref<TarvoEngine::GameObject> upgradeButton;
        Ref<Array<Ref<TarvoEngine::GameObject>>> capPips;
        int32_t capStep4 = 2;
        int32_t capStep5 = 4;
        int32_t capStep6 = 6;
        int32_t capStep7 = 8;
        int32_t capStep8 = 10;
        int32_t capStep9 = 12;
        int32_t capStep10 = 14;
        int32_t character = 0;
        int32_t lastCharacter = 0;
        int32_t value = 0;
        int32_t lastValue = 0;
        int32_t grade = 0;
        int32_t cap = 0;
        Ref<TarvoEngine::GameObject> skillScreenObject;
    };
}
