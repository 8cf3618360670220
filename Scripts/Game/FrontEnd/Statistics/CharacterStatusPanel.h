#pragma once
// "TarvoGame.CharacterStatusPanel": the selected character (name, portrait,
// grade name and badge, XP towards the next grade as a text and a bar,
// available points with a badge) and the running level's statistics. One
// panel lives for the whole run: the first survives scene loads, later
// copies destroy themselves. It refreshes every frame unless frozen, the
// character only while a roster is in the scene.
#include <cstdint>
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoUI
{
    class Graphic;
    class Text;
}

namespace TarvoGame
{
    class CharacterStatusPanel : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(CharacterStatusPanel, TarvoEngine::MonoBehaviour, "CharacterStatusPanel", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Awake();
        void Update();
        void ShowCharacter();
        void ShowLevelStatistics();
        void UpdatePointsBadge();

        Ref<TarvoEngine::Component> portraitTarget;
        Ref<TarvoUI::Text> nameText;
        Ref<TarvoUI::Text> gradeNameText;
        Ref<TarvoEngine::Component> badgeTarget;
        Ref<TarvoUI::Graphic> xpBar;
        Ref<TarvoUI::Text> xpText;
        Ref<TarvoUI::Text> pointsText;
        Ref<TarvoEngine::GameObject> pointsBadge;
        Ref<TarvoUI::Text> killsText;
        Ref<TarvoUI::Text> playerKillsText;
        Ref<TarvoUI::Text> playerKillsPercentText;
        Ref<TarvoUI::Text> otherKillsText;
        Ref<TarvoUI::Text> otherKillsPercentText;
        Ref<TarvoUI::Text> freedText;
        Ref<TarvoUI::Text> lostText;
        Ref<TarvoUI::Text> survivalText;
        bool frozen = false;
        int32_t selectedCharacter = 0;
        int32_t xp = 0;
        int32_t pointsEarned = 0;
        int32_t pointsSpent = 0;
        int32_t availablePoints = 0;
        Ref<TarvoEngine::GameObject> roster;

        static inline StaticRef<CharacterStatusPanel> Instance;
    };
}
