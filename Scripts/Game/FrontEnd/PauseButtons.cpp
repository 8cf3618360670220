/*
 * Play and pause are told apart by the time scale alone, 0 or above. Pause hides its own button,
 * which stops that button's Update until Resume shows it again, and the guard flags keep their
 * last value in between. Clicks call the actions directly and so pass by the press delay.
 */
#include "Scripts/Game/FrontEnd/PauseButtons.h"

#include "Scripts/Engine/Animation/Animator.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Game/FrontEnd/ButtonPresses.h"
#include "Scripts/Game/FrontEnd/PauseControl.h"
#include "Scripts/Game/Level/LevelManager.h"
#include "Scripts/UI/Events/EventSystem.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    namespace
    {
        Ref<String> PauseText(const char* text) { return String::NewFromUTF8(text); }

        // An unassigned animator is skipped, so the panel is still shown and hidden without its
        // animation.
        void SetPanelTrigger(const Ref<Animator>& animator, const char* trigger)
        {
            if (animator)
                animator->SetTrigger(PauseText(trigger));
        }
    }

    void PauseButton::Start() { ButtonPresses::ListenForClicks<&PauseButton::Pause>(this); }

    // The command button and Escape share lastPressTime, so an accepted press of one also holds
    // back the other.
    void PauseButton::DebouncedPause()
    {
        if (ButtonPresses::Accept(lastPressTime, pressDelay))
            Pause();
    }

    void PauseButton::Update()
    {
        if (ButtonPresses::CommandWasPressed())
            DebouncedPause();
        // After a pause the flag stays true while this object is hidden. If Escape then resumes
        // and shows it in the same frame, this test ignores that press.
        if (ButtonPresses::EscapeWentDown() && !pausedLastFrame)
        {
            DebouncedPause();
            pausedLastFrame = true;
        }
        // Read after the presses are handled, so a pause made above is recorded before the Updates
        // stop.
        pausedLastFrame = Time::get_timeScale() == 0.0f;
    }

    void PauseButton::Pause()
    {
        Time::set_timeScale(0.0f);
        SetPanelTrigger(panelAnimator, GameTexts::kPanelOpenTrigger);
        ButtonPresses::SetActive(pausePanel, true);
        ButtonPresses::SetActive(firstControl, true);
        // Without an event system the game still pauses, only without moving the focus.
        if (Ref<GameObject> eventSystem = GameObject::Find(PauseText(GameTexts::kEventSystemObjectName)))
            eventSystem->GetComponent<TarvoUI::EventSystem>()->SetSelectedGameObject(firstControl);
        get_gameObject()->SetActive(false);
    }

    void ResumeButton::Start()
    {
        ButtonPresses::ListenForClicks<&ResumeButton::Resume>(this);
        runningLastFrame = false;
    }

    void ResumeButton::Update()
    {
        if (ButtonPresses::DebouncedCommand(lastPressTime, pressDelay))
            Resume();
        if (ButtonPresses::EscapeWentDown() && !runningLastFrame)
        {
            Resume();
            runningLastFrame = true;
        }
        // After a resume this holds true, so a button hidden with its panel ignores Escape in its
        // first Update after the next pause.
        runningLastFrame = Time::get_timeScale() > 0.0f;
    }

    void ResumeButton::Resume()
    {
        Time::set_timeScale(1.0f);
        SetPanelTrigger(panelAnimator, GameTexts::kPanelCloseTrigger);
        ButtonPresses::SetActive(pausePanel, false);
        ButtonPresses::SetActive(secondPanel, false);
        ButtonPresses::SetActive(pauseButton, true);
    }

    void LevelExitButton::Start() { ButtonPresses::ListenForClicks<&LevelExitButton::Exit>(this); }

    void LevelExitButton::Update()
    {
        if (ButtonPresses::DebouncedCommand(lastPressTime, pressDelay))
            Exit();
    }

    void LevelExitButton::Exit()
    {
        if (used)
            return;
        // Goes through PauseControl rather than setting the time scale directly, so its isPaused
        // flag is cleared as well.
        PauseControl::Resume();
        if (Ref<GameObject> holder = GameObject::Find(PauseText(GameTexts::kLevelManagerObjectName)))
            if (Ref<LevelManager> manager = holder->GetComponent<LevelManager>())
                manager->LoadScene();
        // Kept per button, unlike lastPressTime, and set even when no level manager was found.
        used = true;
    }
}
