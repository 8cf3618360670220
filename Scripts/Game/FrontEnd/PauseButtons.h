#pragma once
// The pause menu's buttons. "TarvoGame.PauseButton" pauses on a click, the
// command button or Escape (both debounced) and hands the focus to the
// pause menu; "TarvoGame.ResumeButton" resumes on a click, the command
// button (debounced) or Escape (not debounced); "TarvoGame.LevelExitButton"
// resumes and leaves the level once. Each has its own class-wide last
// press. The guard flags, written at the end of every Update, keep a button
// shown in this frame from acting on this frame's Escape, so one press
// pauses or resumes, never both.
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoEngine
{
    class Animator;
}

namespace TarvoGame
{
    class PauseButton : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(PauseButton, TarvoEngine::MonoBehaviour, "PauseButton", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
        void Update();
        void Pause();

        Ref<TarvoEngine::GameObject> pausePanel;
        Ref<TarvoEngine::GameObject> firstControl;
        Ref<TarvoEngine::Animator> panelAnimator;
        float pressDelay = 10.0f;
        bool pausedLastFrame = false;

        static inline float lastPressTime = 0.0f;

    private:
        void DebouncedPause();
    };

    class ResumeButton : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(ResumeButton, TarvoEngine::MonoBehaviour, "ResumeButton", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
        void Update();
        void Resume();

        Ref<TarvoEngine::GameObject> pauseButton;
        Ref<TarvoEngine::GameObject> pausePanel;
        Ref<TarvoEngine::GameObject> secondPanel;
        Ref<TarvoEngine::Animator> panelAnimator;
        float pressDelay = 10.0f;
        bool runningLastFrame = false;

        static inline float lastPressTime = 0.0f;
    };

    class LevelExitButton : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(LevelExitButton, TarvoEngine::MonoBehaviour, "LevelExitButton", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
        void Update();
        void Exit();

        float pressDelay = 10.0f;
        bool used = false;

        static inline float lastPressTime = 0.0f;
    };
}
