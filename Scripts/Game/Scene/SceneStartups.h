#pragma once
// Components that act when they start: a looping legacy animation, the
// boot scene's loader, the kills-remaining label, a deliberate error, and
// a placeholder that does nothing.
#include <cstdint>
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoUI
{
    class Text;
}

namespace TarvoGame
{
    class LoopAnimation : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(LoopAnimation, TarvoEngine::MonoBehaviour, "LoopAnimation", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
    };

    // Asks for 1280 x 720 full screen and loads the first scene by name.
    class BootLoader : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(BootLoader, TarvoEngine::MonoBehaviour, "BootLoader", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
    };

    // Shows max(0, killTarget - the level's kills).
    class KillsRemainingText : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(KillsRemainingText, TarvoEngine::MonoBehaviour, "KillsRemainingText", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
        void Update();

        int32_t killTarget = 0;
        Ref<TarvoUI::Text> label;
    };

    class ErrorOnStart : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(ErrorOnStart, TarvoEngine::MonoBehaviour, "ErrorOnStart", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
    };

    class PlaceholderBehaviour : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(PlaceholderBehaviour, TarvoEngine::MonoBehaviour, "PlaceholderBehaviour", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start() {}
        void Update() {}
    };
}
