#pragma once
// "TarvoGame.SkillScreen": the selected character's page of the progression
// scene (name, portrait, description, kill and freed totals, grade badge and
// name, the XP bar towards the next grade, the available points and the
// grade ladder), with the five skills' upgrade buttons. The screen that
// started last is the one the upgrade and selection buttons refresh.
#include <cstdint>
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoUI
{
    class Graphic;
    class Text;
}

namespace TarvoGame
{
    class SkillScreen : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(SkillScreen, TarvoEngine::MonoBehaviour, "SkillScreen", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
        // Reads the selected character's keys again and redraws.
        void Refresh();
        void HideUpgradeButtons();
        // A row hid its upgrade button: with no points left every button
        // hides; the event system's selection moves to defaultSelection so
        // that controller navigation never rests on a hidden button.
        void OnUpgradeUnavailable(int32_t availablePoints);

        Ref<TarvoUI::Text> nameText;
        Ref<TarvoUI::Text> descriptionText;
        Ref<TarvoEngine::Component> portraitTarget;
        Ref<TarvoUI::Text> killsText;
        Ref<TarvoUI::Text> freedText;
        Ref<TarvoEngine::Component> badgeTarget;
        Ref<TarvoUI::Graphic> xpBar;
        Ref<TarvoUI::Text> gradeNameText;
        Ref<TarvoUI::Text> xpText;
        Ref<TarvoUI::Text> pointsText;
        Ref<Array<Ref<TarvoEngine::GameObject>>> upgradeButtons;
        Ref<Array<Ref<TarvoEngine::Sprite>>> gradeBadges;
        Ref<TarvoEngine::GameObject> defaultSelection;
        int32_t character = 0;
        int32_t kills = 0;
        int32_t freed = 0;
        int32_t grade = 0;
        int32_t xp = 0;
        int32_t earned = 0;
        int32_t spent = 0;
        int32_t available = 0;
        Ref<TarvoEngine::GameObject> rosterObject;
        Ref<TarvoEngine::GameObject> ladderObject;

        static inline StaticRef<SkillScreen> Instance;
    };
}
