#pragma once
// "TarvoGame.CharacterSummary": the menu's card of the selected character:
// name, portrait, grade badge and name, available skill points with a badge
// while any are left, and a badge while a newly unlocked character waits to
// be seen.
#include <cstdint>
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoUI
{
    class Text;
}

namespace TarvoGame
{
    class CharacterSummary : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(CharacterSummary, TarvoEngine::MonoBehaviour, "CharacterSummary", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
        void Refresh();
        void ShowNoticeBadge();

        Ref<TarvoUI::Text> nameText;
        // Their objects' images show the portrait and the grade badge.
        Ref<TarvoEngine::Component> portraitTarget;
        Ref<TarvoEngine::Component> badgeTarget;
        Ref<TarvoUI::Text> gradeNameText;
        Ref<TarvoUI::Text> pointsText;
        Ref<TarvoEngine::GameObject> pointsBadge;
        Ref<TarvoEngine::GameObject> newCharacterBadge;
        int32_t character = 0;
        int32_t earned = 0;
        int32_t spent = 0;
        int32_t available = 0;
        Ref<TarvoEngine::GameObject> rosterObject;
    };
}
