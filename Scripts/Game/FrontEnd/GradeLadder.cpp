/*
 * Paints the grade ladder from the registered roster in a single pass. Refresh copies the roster's
 * shown grade, then writes names and badges with full alpha up to that grade and a dimmed alpha
 * above it, and switches the markers. Start calls it once, so a later change of the roster's shown
 * grade needs another Refresh.
 */
#include "Scripts/Game/FrontEnd/GradeLadder.h"

#include "Scripts/Game/FrontEnd/CharacterRoster.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/UI/Graphics/Image.h"
#include "Scripts/UI/Graphics/Text.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    namespace
    {
        Color White(float alpha) { return Color(1.0f, 1.0f, 1.0f, alpha); }
    }

    void GradeLadder::Refresh()
    {
        Ref<CharacterRoster> roster = CharacterRoster::Instance.Get();
        if (!roster)
            return;
        currentGrade = roster->shownGrade;
        const int32_t names = roster->gradeNames->GetLength();
        for (int32_t i = 0; i < names; ++i)
        {
            Ref<TarvoUI::Text> text = (*gradeNameTexts)[i];
            text->set_text((*roster->gradeNames)[i]);
            text->set_color(White(i <= currentGrade ? 1.0f : kDimmedNameAlpha));
        }
        const int32_t badges = roster->gradeBadges->GetLength();
        for (int32_t j = 0; j < badges; ++j)
        {
            Ref<TarvoUI::Image> badge = (*badgeTargets)[j]->GetComponent<TarvoUI::Image>();
            badge->set_sprite((*roster->gradeBadges)[j]);
            badge->set_color(White(j <= currentGrade ? 1.0f : kDimmedBadgeAlpha));
        }
        // Bounded by the markers' own length, unlike the loops above; with currentGrade 1 and
        // three markers the active states are off, on, off.
        const int32_t markers = currentMarkers->GetLength();
        for (int32_t k = 0; k < markers; ++k)
            (*currentMarkers)[k]->get_gameObject()->SetActive(k == currentGrade);
    }
}
