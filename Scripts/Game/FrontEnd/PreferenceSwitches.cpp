/*
 * Writes level completion and the extra character's state into PlayerPrefs when a scene starts.
 * Both switches change preferences first and then save them. The character switch touches its
 * optional summary card last, so the card is updated after the stored values are final.
 */
#include "Scripts/Game/FrontEnd/PreferenceSwitches.h"

#include "Scripts/Engine/Application/PlayerPrefs.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Game/FrontEnd/CharacterSummary.h"
#include "Scripts/Game/Level/LevelProgress.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    namespace
    {
        Ref<String> SwitchText(const char* text) { return String::NewFromUTF8(text); }
    }

    void UnlockAllLevels::Start()
    {
        if (!unlockOnStart)
            return;
        for (int32_t level = 1; level <= kLevelCount; ++level)
            PlayerPrefs::SetInt(LevelProgress::LevelCompletedKey(level), 1);
        PlayerPrefs::Save();
    }

    void BonusCharacterSwitch::Apply()
    {
        Ref<CharacterSummary> summary = summaryObject ? summaryObject->GetComponent<CharacterSummary>() : Ref<CharacterSummary>();
        if (grantBonusCharacter)
        {
            PlayerPrefs::SetInt(SwitchText(GameTexts::kBonusCharacterKey), 1);
            Ref<String> seenKey = SwitchText(GameTexts::kBonusCharacterSeenKey);
            // The notice flag is raised on the first grant only; later runs find the seen key at 1
            // and leave the flag alone.
            if (PlayerPrefs::GetInt(seenKey) == 0)
            {
                PlayerPrefs::SetInt(seenKey, 1);
                PlayerPrefs::SetInt(SwitchText(GameTexts::kCharacterUnlockedNoticeKey), 1);
            }
            PlayerPrefs::Save();
            if (summary)
                summary->ShowNoticeBadge();
            return;
        }
        PlayerPrefs::SetInt(SwitchText(GameTexts::kBonusCharacterKey), 0);
        Ref<String> selectedKey = SwitchText(GameTexts::kSelectedCharacterKey);
        // A withdrawn character must not stay selected: a stored selection of 10 becomes 0, while
        // another selection is kept.
        if (PlayerPrefs::GetInt(selectedKey) == kBonusCharacter)
            PlayerPrefs::SetInt(selectedKey, 0);
        PlayerPrefs::Save();
        if (summary)
            summary->Refresh();
    }
}
