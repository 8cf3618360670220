#pragma once
// "TarvoGame.GradeUpPanel": when its scene starts it turns the selected
// character's XP into grades: it counts the grades whose threshold the XP
// passes, writes the gained grades and their skill points, shows the panel
// with its message and sends the grade-up analytics events. Its continue
// button refreshes the skill screen and closes it.
#include <cstdint>
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoEngine
{
    class Animator;
}

namespace TarvoUI
{
    class Text;
}

namespace TarvoGame
{
    class GradeUpPanel : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(GradeUpPanel, TarvoEngine::MonoBehaviour, "GradeUpPanel", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
        void Continue();
        void HidePanel();
        void ShowCharacter();
        void CountGrades();
        void ApplyGradeUps();

        Ref<TarvoEngine::GameObject> panel;
        Ref<TarvoEngine::Animator> panelAnimator;
        // Their objects' images show the portrait and the grade badge.
        Ref<TarvoEngine::Component> portraitTarget;
        Ref<TarvoEngine::Component> badgeTarget;
        Ref<TarvoUI::Text> gradeNameText;
        Ref<TarvoUI::Text> pointsMessageText;
        int32_t pointsPerGrade = 0;
        int32_t character = 0;
        int32_t storedGrade = 0;
        int32_t xp = 0;
        int32_t reachedGrade = 0;
        int32_t gainedGrades = 0;
        Ref<TarvoEngine::GameObject> rosterObject;
        Ref<TarvoEngine::GameObject> skillScreenObject;
    };
}
