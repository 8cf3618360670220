/*
 * Sets the paused flag and the engine's global time scale together, so that the two agree.
 */
#include "Scripts/Game/FrontEnd/PauseControl.h"

#include "Scripts/Engine/Time/Time.h"

namespace TarvoGame
{
    using TarvoEngine::Time;

    void PauseControl::Pause()
    {
        isPaused = true;
        Time::set_timeScale(0.0f);
    }

    void PauseControl::Resume()
    {
        isPaused = false;
        Time::set_timeScale(1.0f);
    }
}
