/*
 * Decides in Start whether a level button can be used and how it looks. Start reads the stored
 * progress into the fields, colours the label of an unplayed level and then calls CheckLock, which
 * picks Lock or Unlock from those fields. Prerequisites take precedence over the highest-level
 * rule, and with neither switched on the button stays as it was set up.
 */
#include "Scripts/Game/FrontEnd/Menus/LevelSelectButton.h"

#include "Scripts/Engine/Application/PlayerPrefs.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Game/FrontEnd/FrontEndViews.h"
#include "Scripts/Game/FrontEnd/MenuButtons.h"
#include "Scripts/Game/Level/LevelProgress.h"
#include "Scripts/UI/Controls/Button.h"
#include "Scripts/UI/Graphics/Image.h"
#include "Scripts/UI/Graphics/Text.h"

namespace TarvoGame
{
    using namespace TarvoEngine;
    using namespace FrontEndViews;

    namespace
    {
        int32_t LevelProgressOf(int32_t level) { return PlayerPrefs::GetInt(LevelProgress::LevelCompletedKey(level)); }

        // The green of a level not played yet.
        const Color kNewLevelColour(100.0f / 255.0f, 200.0f / 255.0f, 0.0f, 1.0f);

        // Every graphic of the kind on the object's children (not on the
        // object itself) in the colour.
        template<class G>
        void DimChildren(const Ref<GameObject>& object, float alpha)
        {
            Ref<Array<Ref<G>>> graphics = object->GetComponentsInChildren<G>(false);
            // The object's own graphic is left out because Lock gives it lockedAlpha instead.
            for (int32_t i = 0; i < graphics->GetLength(); ++i)
                if ((*graphics)[i]->get_gameObject() != object)
                    (*graphics)[i]->set_color(Color(1.0f, 1.0f, 1.0f, alpha));
        }
    }

    void LevelSelectButton::Start()
    {
        // Static, so all the buttons share the value read by the last one to start.
        highestLevel = PlayerPrefs::GetInt(Utf16(GameTexts::kHighestLevelKey));
        if (usePrerequisites)
        {
            const int32_t levels[] = { prerequisite1, prerequisite2, prerequisite3 };
            int32_t* progresses[] = { &prerequisiteProgress1, &prerequisiteProgress2, &prerequisiteProgress3 };
            for (int32_t slot = 0; slot < 3; ++slot)
                if (levels[slot] > 0)
                {
                    ++prerequisiteCount;
                    *progresses[slot] = LevelProgressOf(levels[slot]);
                }
        }
        progress = LevelProgressOf(levelNumber);
        // Has to come before CheckLock: Lock paints the child texts white, so a new but locked
        // level ends up dimmed, not green.
        if (progress == 0 && !noHighlight)
            SetColour(GetComponentInChildren<TarvoUI::Text>(false), kNewLevelColour);
        CheckLock();
    }

    // Prerequisites are counted by slot but tested from slot 1 on, whatever
    // slots held them.
    void LevelSelectButton::CheckLock()
    {
        if (usePrerequisites)
        {
            const int32_t progresses[] = { prerequisiteProgress1, prerequisiteProgress2, prerequisiteProgress3 };
            // The cap keeps the index inside the array, as prerequisiteCount is a public field
            // that Start only adds to.
            const int32_t tested = prerequisiteCount < 3 ? prerequisiteCount : 3;
            // With no slot filled neither Lock nor Unlock runs.
            if (tested == 0)
                return;
            bool open = true;
            for (int32_t slot = 0; slot < tested; ++slot)
                open = open && progresses[slot] >= 1;
            if (open)
                Unlock();
            else
                Lock();
        }
        else if (lockByHighestLevel)
        {
            // The level after the highest one is open: highest 2 opens a required 3, highest 1
            // does not.
            if (highestLevel + 1 >= requiredLevel)
                Unlock();
            else
                Lock();
        }
    }

    void LevelSelectButton::Lock()
    {
        EnableBehaviours(false);
        SetColour(GetComponent<TarvoUI::Image>(), Color(1.0f, 1.0f, 1.0f, lockedAlpha));
        DimChildren<TarvoUI::Image>(get_gameObject(), kLockedImageAlpha);
        DimChildren<TarvoUI::Text>(get_gameObject(), kLockedTextAlpha);
        // Set last, so an extra graphic that is also a child ends with lockedAlpha.
        SetColour(extraGraphic, Color(1.0f, 1.0f, 1.0f, lockedAlpha));
    }

    void LevelSelectButton::Unlock() { EnableBehaviours(true); }

    void LevelSelectButton::EnableBehaviours(bool enabled)
    {
        // Either component may be absent; the one that is there is still switched.
        if (Ref<TarvoUI::Button> button = GetComponent<TarvoUI::Button>())
            button->set_enabled(enabled);
        if (Ref<LoadLevelButton> loader = GetComponent<LoadLevelButton>())
            loader->set_enabled(enabled);
    }
}
