#pragma once
// Small components a scene drops in. "TarvoGame.ClickToLoadScene" loads its
// scene on the frame the primary button goes down; "TarvoGame.ColorPingPong"
// and "AcceleratingColorPingPong" swing their object's sprite (or UI
// graphic) between two colours, the second ever faster; "TarvoGame.
// RandomAnimationSpeed" plays a legacy clip at a random speed between two
// bounds; "TarvoGame.WebLinkOpener" opens the game's link; "TarvoGame.
// Vector2Logger" logs the 2D values a UI event passes it.
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Color.h"
#include "Scripts/Engine/Math/Vector2.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoUI
{
    class Graphic;
}

namespace TarvoGame
{
    class ClickToLoadScene : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(ClickToLoadScene, TarvoEngine::MonoBehaviour, "ClickToLoadScene", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Update();

        Ref<String> sceneName;
    };

    class ColorPingPong : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(ColorPingPong, TarvoEngine::MonoBehaviour, "ColorPingPong", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Ctor();
        void Awake();
        void Update();

        TarvoEngine::Color colorA;
        TarvoEngine::Color colorB;
        float period = 1.0f;
        bool useUiGraphic = false;
        Ref<TarvoEngine::SpriteRenderer> spriteRenderer;
        Ref<TarvoUI::Graphic> graphic;
    };

    class AcceleratingColorPingPong : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(AcceleratingColorPingPong, TarvoEngine::MonoBehaviour, "AcceleratingColorPingPong", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        // The shortest period: the swing's formula divides by it.
        static constexpr float kShortestPeriod = 0.001f;

        void Ctor();
        void Awake();
        void Update();

        TarvoEngine::Color colorA;
        TarvoEngine::Color colorB;
        float period = 1.0f;
        float periodChangePerFrame = -0.0001f;
        bool useUiGraphic = false;
        Ref<TarvoEngine::SpriteRenderer> spriteRenderer;
        Ref<TarvoUI::Graphic> graphic;
    };

    class RandomAnimationSpeed : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(RandomAnimationSpeed, TarvoEngine::MonoBehaviour, "RandomAnimationSpeed", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();

        float speed = 1.0f;
        float minimumSpeed = 1.0f;
        float maximumSpeed = 1.0f;
        Ref<String> clipName;
    };

    class WebLinkOpener : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(WebLinkOpener, TarvoEngine::MonoBehaviour, "WebLinkOpener", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Open();
    };

    class Vector2Logger : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(Vector2Logger, TarvoEngine::MonoBehaviour, "Vector2Logger", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Log(TarvoEngine::Vector2 value);
    };
}
