/*
 * Ties each button's action to its click at Start; the scene button also polls in Update, and both
 * of its paths end in Load.
 */
#include "Scripts/Game/FrontEnd/SceneButtons.h"

#include "Scripts/Engine/Application/Application.h"
#include "Scripts/Engine/Scenes/SceneManager.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Game/FrontEnd/ButtonPresses.h"

namespace TarvoGame
{
    using namespace TarvoEngine;
    using TarvoEngine::SceneManagement::SceneManager;

    void LoadSceneButton::Start() { ButtonPresses::ListenForClicks<&LoadSceneButton::Load>(this); }

    void LoadSceneButton::Update()
    {
        if (ButtonPresses::DebouncedCommand(lastPressTime, pressDelay))
            Load();
    }

    void LoadSceneButton::Load()
    {
        // The time scale outlives a scene load, so a scene left while paused at 0 would start the
        // next one frozen. A scale above 1 is kept.
        if (Time::get_timeScale() < 1.0f)
            Time::set_timeScale(1.0f);
        SceneManager::LoadScene(sceneName);
    }

    void QuitButton::Start() { ButtonPresses::ListenForClicks<&QuitButton::Quit>(this); }

    void QuitButton::Quit() { Application::Quit(); }

    void OpenUrlButton::Start() { ButtonPresses::ListenForClicks<&OpenUrlButton::Open>(this); }

    void OpenUrlButton::Open() { Application::OpenURL(url); }
}
