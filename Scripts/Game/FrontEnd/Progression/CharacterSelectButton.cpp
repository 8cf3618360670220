/*
 * Start turns characterId into an index, reads that character's unlock, seen and kill values once,
 * and clears the unlock notice. After that, Update re-reads the selected character and the points,
 * so a press on one button moves the highlight on the others at their next Update. The buttons
 * hold no references to each other and agree through the stored preferences. The unlock value is
 * read by ReadFlags, which Update does not call, so a change to it while a button exists waits for
 * the next Start.
 */
#include "Scripts/Game/FrontEnd/Progression/CharacterSelectButton.h"

#include "Scripts/Engine/Application/PlayerPrefs.h"
#include "Scripts/Game/FrontEnd/ButtonPresses.h"
#include "Scripts/Game/FrontEnd/FrontEndViews.h"
#include "Scripts/Game/FrontEnd/Progression/SkillScreen.h"
#include "Scripts/Game/Level/LevelProgress.h"

namespace TarvoGame
{
    using namespace TarvoEngine;
    using namespace FrontEndViews;

    void CharacterSelectButton::Start()
    {
        selected = SelectedCharacter();
        ListenToOwnButton<&CharacterSelectButton::OnClick>(this);
        const int32_t id = static_cast<int32_t>(characterId);
        // Ids outside 1 to 19 become index 0: 7 stays 7, while 25 and -1 both give 0.
        index = id >= 1 && id <= 19 ? id : 0;
        ReadFlags();
        Ref<String> noticeKey = Utf16(GameTexts::kCharacterUnlockedNoticeKey);
        if (PlayerPrefs::GetInt(noticeKey) >= 1)
        {
            PlayerPrefs::SetInt(noticeKey, 0);
            PlayerPrefs::Save();
        }
        UpdateSelection();
    }

    void CharacterSelectButton::ReadFlags()
    {
        unlocked = CharacterValue(index, GameTexts::kCharacterUnlockSuffix);
        seen = CharacterValue(index, GameTexts::kCharacterSeenSuffix);
        kills = CharacterValue(index, GameTexts::kCharacterKillsSuffix);
        if (unlocked <= 0 || seen != 0)
        {
            ButtonPresses::SetActive(newBadge, false);
            return;
        }
        ButtonPresses::SetActive(newBadge, kills <= 0);
        // The mark is stored even when kills keep the badge off, so the badge gets one chance per
        // character. The seen field itself stays 0 until ReadFlags runs again.
        PlayerPrefs::SetInt(LevelProgress::CharacterKey(index, GameTexts::kCharacterSeenSuffix), 1);
        PlayerPrefs::Save();
    }

    void CharacterSelectButton::UpdateSelection()
    {
        if (unlocked >= 1)
        {
            ButtonPresses::SetActive(highlight, selected == index);
            get_gameObject()->SetActive(true);
            ShowPoints();
        }
        else if (index >= 1)
            get_gameObject()->SetActive(false);
        if (index == 0)
        {
            ButtonPresses::SetActive(highlight, selected == 0);
            ShowPoints();
        }
    }

    void CharacterSelectButton::ShowPoints()
    {
        earned = CharacterValue(index, GameTexts::kCharacterEarnedSuffix);
        spent = CharacterValue(index, GameTexts::kCharacterSpentSuffix);
        available = earned - spent;
        if (available < 1)
        {
            ButtonPresses::SetActive(pointsBadge, false);
            return;
        }
        ButtonPresses::SetActive(pointsBadge, true);
        SetNumber(pointsText, available);
    }

    void CharacterSelectButton::Update()
    {
        selected = SelectedCharacter();
        UpdateSelection();
    }

    void CharacterSelectButton::OnClick()
    {
        // selected is the value cached by the last Start, Update or press, not a fresh read of the
        // stored key.
        if (selected != index)
        {
            selected = index;
            PlayerPrefs::SetInt(Utf16(GameTexts::kSelectedCharacterKey), index);
            PlayerPrefs::Save();
        }
        SkillScreen::Instance->Refresh();
    }
}
