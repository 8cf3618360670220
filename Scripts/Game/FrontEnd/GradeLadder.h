#pragma once
// "TarvoGame.GradeLadder": every grade of the roster's grade table, the
// ones above the current grade dimmed and only the current one marked.
#include <cstdint>
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoUI
{
    class Text;
}

namespace TarvoGame
{
    class GradeLadder : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(GradeLadder, TarvoEngine::MonoBehaviour, "GradeLadder", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        // The alpha of a grade name and of a badge above the current grade.
        static constexpr float kDimmedNameAlpha = 0.5f;
        static constexpr float kDimmedBadgeAlpha = 0.4f;

        void Start() { Refresh(); }
        // Nothing while no roster has registered; the arrays hold at least
        // as many entries as the roster's grade names and badges.
        void Refresh();

        Ref<Array<Ref<TarvoUI::Text>>> gradeNameTexts;
        // Their objects' images show the grade badges.
        Ref<Array<Ref<TarvoEngine::Component>>> badgeTargets;
        Ref<Array<Ref<TarvoEngine::Component>>> currentMarkers;
        int32_t currentGrade = 0;
    };
}
