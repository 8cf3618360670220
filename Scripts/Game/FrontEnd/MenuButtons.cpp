/*
 * Connects the menu buttons to the preferences and the scene manager. The difficulty and character
 * buttons read their key again in every Update, so a choice made on one moves the markers of the
 * others without a link between them. The grade-up and level buttons run the same action from a
 * click as from the command button. New choices are saved at once, so they are on hand for the
 * next scene.
 */
#include "Scripts/Game/FrontEnd/MenuButtons.h"

#include "Platform/ScriptRuntime/Corlib/Enumerators/ScriptCoroutine.h"
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Scripts/Engine/Application/PlayerPrefs.h"
#include "Scripts/Engine/Coroutines/YieldInstructions.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Scenes/SceneManager.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Game/FrontEnd/ButtonPresses.h"
#include "Scripts/Game/FrontEnd/GradeUpPanel.h"
#include "Scripts/Game/Level/LevelProgress.h"
#include "Scripts/UI/Core/Graphic.h"

namespace TarvoGame
{
    using namespace TarvoEngine;
    using TarvoEngine::SceneManagement::SceneManager;

    namespace
    {
        Ref<String> MenuText(const char* text) { return String::NewFromUTF8(text); }

        // The value that Normal stores (1 + 1), used when the field holds none of the listed
        // choices.
        constexpr int32_t kOutOfRangeDifficulty = 2;

        // A null holder gives a null panel, so callers need one check for both cases.
        Ref<GradeUpPanel> FindGradeUpPanel(const Ref<GameObject>& holder) { return holder ? holder->GetComponent<GradeUpPanel>() : Ref<GradeUpPanel>(); }
    }

    void DifficultyButton::Start()
    {
        current = PlayerPrefs::GetInt(MenuText(GameTexts::kDifficultyKey));
        ButtonPresses::ListenForClicks<&DifficultyButton::Select>(this);
        const int32_t choice = static_cast<int32_t>(difficulty);
        // Stored values run from 1 to 4: Easy (0) gives 1 and Insane (3) gives 4. A reading of 0
        // therefore matches no button.
        value = choice >= 0 && choice <= 3 ? choice + 1 : kOutOfRangeDifficulty;
        Refresh();
    }

    void DifficultyButton::Refresh() { ButtonPresses::SetActive(selectedMarker, current == value); }

    void DifficultyButton::Update()
    {
        current = PlayerPrefs::GetInt(MenuText(GameTexts::kDifficultyKey));
        Refresh();
    }

    // Does not touch the marker itself; the next Update compares current with value again.
    void DifficultyButton::Select()
    {
        current = value;
        PlayerPrefs::SetInt(MenuText(GameTexts::kDifficultyKey), value);
        PlayerPrefs::Save();
    }

    void CharacterSlotButton::Start()
    {
        current = PlayerPrefs::GetInt(MenuText(GameTexts::kSelectedCharacterKey));
        ButtonPresses::ListenForClicks<&CharacterSlotButton::Select>(this);
        const int32_t slot = static_cast<int32_t>(character);
        index = slot >= 0 && slot < kSlotCount ? slot : 0;
        // Has to come before Refresh, which decides by the unlocked value set here.
        CheckUnlock();
        Refresh();
    }

    // A met level condition is written to the preferences, so the unlock lasts from then on.
    // Without unlockByLevel just the stored flag counts, for character 0 too. Update does not read
    // the flag again.
    void CharacterSlotButton::CheckUnlock()
    {
        Ref<String> unlockedKey = LevelProgress::CharacterKey(index, GameTexts::kCharacterUnlockSuffix);
        if (unlockByLevel && (PlayerPrefs::GetInt(LevelProgress::LevelCompletedKey(unlockLevel)) > 0 || index == 0))
        {
            PlayerPrefs::SetInt(unlockedKey, 1);
            PlayerPrefs::Save();
        }
        unlocked = PlayerPrefs::GetInt(unlockedKey);
    }

    void CharacterSlotButton::Refresh()
    {
        if (unlocked <= 0)
        {
            // A locked slot 0 stays visible, but the return below leaves its marker and tint as
            // they are.
            if (index > 0)
                get_gameObject()->SetActive(false);
            return;
        }
        const bool selected = current == index;
        ButtonPresses::SetActive(selectedMarker, selected);
        tintTarget->set_color(selected ? selectedColour : normalColour);
        get_gameObject()->SetActive(true);
    }

    void CharacterSlotButton::Update()
    {
        current = PlayerPrefs::GetInt(MenuText(GameTexts::kSelectedCharacterKey));
        Refresh();
    }

    void CharacterSlotButton::Select()
    {
        current = index;
        PlayerPrefs::SetInt(MenuText(GameTexts::kSelectedCharacterKey), index);
        PlayerPrefs::Save();
    }

    void GradeUpContinueButton::Start() { ButtonPresses::ListenForClicks<&GradeUpContinueButton::Continue>(this); }

    void GradeUpContinueButton::Update()
    {
        if (ButtonPresses::DebouncedCommand(lastPressTime, pressDelay))
            Continue();
    }

    // A click and the command button both end here. The flag stays set after the first call, so
    // one button object starts one routine.
    void GradeUpContinueButton::Continue()
    {
        if (started)
            return;
        started = true;
        StartCoroutine(ContinueRoutine());
    }

    Ref<IEnumerator> GradeUpContinueButton::ContinueRoutine()
    {
        Ref<GameObject> holder = GameObject::Find(MenuText(GameTexts::kGradeUpPanelObjectName));
        if (Ref<GradeUpPanel> panel = FindGradeUpPanel(holder))
            panel->Continue();
        co_yield New<WaitForSeconds>(kHideDelay);
        // Looked up again on the same holder, because the panel may have been destroyed during the
        // wait.
        if (Ref<GradeUpPanel> panel = FindGradeUpPanel(holder))
            panel->HidePanel();
    }

    void LoadLevelButton::Start() { ButtonPresses::ListenForClicks<&LoadLevelButton::Load>(this); }

    void LoadLevelButton::Update()
    {
        if (ButtonPresses::DebouncedCommand(lastPressTime, pressDelay))
            Load();
    }

    void LoadLevelButton::Load()
    {
        // A paused or slowed game, say at 0, goes back to 1 before the scene loads; a scale above
        // 1 is left alone.
        if (Time::get_timeScale() < 1.0f)
            Time::set_timeScale(1.0f);
        const int32_t levelNumber = PlayerPrefs::GetInt(MenuText(GameTexts::kLevelNumberKey));
        // Level number 3 loads the scene named by the prefix followed by 3; 0 or less loads the
        // button's own sceneName.
        if (levelNumber <= 0)
        {
            SceneManager::LoadScene(sceneName);
            return;
        }
        composedSceneName = Strings::Format(MenuText("{0}{1}"), MenuText(GameTexts::kLevelScenePrefix), levelNumber);
        SceneManager::LoadScene(composedSceneName);
    }

    void ResetLevelButton::Start() { ButtonPresses::ListenForClicks<&ResetLevelButton::ResetLevel>(this); }

    void ResetLevelButton::ResetLevel()
    {
        Ref<String> key = MenuText(GameTexts::kHighestLevelKey);
        PlayerPrefs::SetInt(key, levelValue);
        PlayerPrefs::Save();
        // Reads the key back, so the log shows what the preferences now hold.
        Debug::Log(Strings::Format(MenuText(GameTexts::kResetLevelLogFormat), PlayerPrefs::GetInt(key)));
    }
}
