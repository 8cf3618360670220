/*
 * Four independent components prepare the menu in Start, mostly from PlayerPrefs. Two of them read
 * the same difficulty key: PreferenceBootstrap only keeps its result in a field, while
 * DifficultyDefault also writes its replacement back, so what the first one reads can depend on
 * which Start runs first.
 */
#include "Scripts/Game/FrontEnd/Menus/MenuStartComponents.h"

#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Scripts/Engine/Application/PlayerPrefs.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Game/FrontEnd/ButtonPresses.h"
#include "Scripts/Game/FrontEnd/CharacterRoster.h"
#include "Scripts/Game/FrontEnd/FrontEndViews.h"

namespace TarvoGame
{
    using namespace TarvoEngine;
    using namespace FrontEndViews;

    namespace
    {
        // The difficulty a missing or unknown value stands for.
        constexpr int32_t kFallbackDifficulty = 2;
    }

    void PreferenceBootstrap::Start()
    {
        highestLevel = PlayerPrefs::GetInt(Utf16(GameTexts::kHighestLevelKey));
        Debug::Log(Strings::Format(Utf16(GameTexts::kBootstrapHighestLevelLogFormat), highestLevel));
        difficulty = PlayerPrefs::GetInt(Utf16(GameTexts::kDifficultyKey));
        // A missing key reads as 0. The fallback goes into the field only and is not stored here.
        if (difficulty == 0)
            difficulty = kFallbackDifficulty;
        Debug::Log(Strings::Format(Utf16(GameTexts::kBootstrapDifficultyLogFormat), difficulty));
        selectedCharacter = SelectedCharacter();
        // With a character already chosen, the first-run flag is left unwritten.
        if (selectedCharacter != 0)
            return;
        Debug::Log(Strings::Format(Utf16(GameTexts::kBootstrapCharacterLogFormat), 0));
        Ref<String> firstRunKey = Utf16(GameTexts::kFirstRunKey);
        if (PlayerPrefs::GetInt(firstRunKey) != 0)
            return;
        // Reached only with selectedCharacter at 0, so SaveSelection below stores an explicit 0.
        PlayerPrefs::SetInt(firstRunKey, 1);
        PlayerPrefs::Save();
        SaveSelection();
    }

    // Stores the field as it stands, so selectedCharacter must be set before the call.
    void PreferenceBootstrap::SaveSelection()
    {
        PlayerPrefs::SetInt(Utf16(GameTexts::kSelectedCharacterKey), selectedCharacter);
        PlayerPrefs::Save();
    }

    void DifficultyDefault::Start()
    {
        Ref<String> key = Utf16(GameTexts::kDifficultyKey);
        difficulty = PlayerPrefs::GetInt(key);
        if (difficulty >= 1 && difficulty <= 4)
            return;
        const int32_t choice = static_cast<int32_t>(defaultDifficulty);
        // The enum counts from 0 and the stored value from 1: choice 3 is stored as 4, while an
        // out-of-range 5 becomes 2.
        difficulty = choice >= 0 && choice <= 3 ? choice + 1 : kFallbackDifficulty;
        PlayerPrefs::SetInt(key, difficulty);
        PlayerPrefs::Save();
    }

    void ShowCursor::Start() { Cursor::set_visible(true); }

    void SkillPointsIndicator::Start()
    {
        selectedCharacter = SelectedCharacter();
        rosterObject = GameObject::Find(Utf16(GameTexts::kRosterObjectName));
        // Needs a roster object that carries a CharacterRoster.
        rosterObject->GetComponent<CharacterRoster>()->LoadCharacter(selectedCharacter);
    }

    void SkillPointsIndicator::Update()
    {
        // Read again each frame, so the marker follows points as they are gained or spent.
        const bool hasPoints = CharacterRoster::AvailablePoints > 0;
        if (markerBehaviour)
            markerBehaviour->set_enabled(hasPoints);
        ButtonPresses::SetActive(marker, hasPoints);
    }
}
