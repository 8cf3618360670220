#pragma once
// Legacy screen-space buttons drawn by a GUITexture: "TarvoGame.TextureButton"
// lights up while the pointer is over it and sends its message to the
// receiver on a left click; "TarvoGame.TextureToggle" keeps an on/off state
// that picks its colour, shows a hover texture and tints its child GUIText
// brighter than itself. Both take their screen rectangle once, at start,
// for the main camera.
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Color.h"
#include "Scripts/Engine/Math/Rect.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoEngine
{
    class GUIText;
    class Texture;
}

namespace TarvoGame
{
    class TextureButton : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(TextureButton, TarvoEngine::MonoBehaviour, "TextureButton", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Ctor();
        void Start();
        void Update();

        TarvoEngine::Color normalColor;
        TarvoEngine::Color hoverColor;
        Ref<String> message;
        Ref<TarvoEngine::GameObject> receiver;
        TarvoEngine::Rect screenRect;
    };

    class TextureToggle : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(TextureToggle, TarvoEngine::MonoBehaviour, "TextureToggle", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        // The child text's colour against the texture's.
        static constexpr float kTextBrightness = 1.75f;

        void Ctor();
        void Start();
        void Update();
        void Refresh();

        Ref<TarvoEngine::Texture> normalTexture;
        Ref<TarvoEngine::Texture> hoverTexture;
        TarvoEngine::Color onColor;
        TarvoEngine::Color offColor;
        bool isOn = true;
        Ref<String> message;
        Ref<TarvoEngine::GameObject> receiver;
        TarvoEngine::Rect screenRect;
        bool hovered = false;
        Ref<TarvoEngine::GUIText> childText;
    };
}
