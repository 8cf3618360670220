#pragma once
// The menus' scene, quit and link buttons. "TarvoGame.LoadSceneButton"
// loads a named scene on a click or on the controller's command button
// (debounced in game time, its own class-wide last press), restoring the
// time scale; "TarvoGame.QuitButton" quits; "TarvoGame.OpenUrlButton"
// opens a link with the system.
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoGame
{
    class LoadSceneButton : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(LoadSceneButton, TarvoEngine::MonoBehaviour, "LoadSceneButton", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
        void Update();
        void Load();

        Ref<String> sceneName;
        float pressDelay = 10.0f;

        static inline float lastPressTime = 0.0f;
    };

    class QuitButton : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(QuitButton, TarvoEngine::MonoBehaviour, "QuitButton", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
        void Quit();
    };

    class OpenUrlButton : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(OpenUrlButton, TarvoEngine::MonoBehaviour, "OpenUrlButton", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
        void Open();

        Ref<String> url;
    };
}
