#pragma once
// The title's presentation components. "TarvoGame.TitleScreen" shows its
// pages one tap at a time and then loads the first menu (build index 1);
// "TarvoGame.FrameRateSetter30", "FrameRateSetter60" and "FrameRateSetter"
// switch vertical sync off and fix the frame rate; "TarvoGame.SpriteBlink"
// (the front end's, in "TarvoGame.FrontEnd") fades its sprite between two
// colours, blinking for a while after a delay; "TarvoGame.RandomSprite" and
// "RandomSpritePair" show random sprites, the pair at one shared index.
#include <cstdint>
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Color.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

class IEnumerator;

namespace TarvoEngine
{
    class Renderer;
    class TextMesh;
}

namespace TarvoGame
{
    class TitleScreen : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(TitleScreen, TarvoEngine::MonoBehaviour, "TitleScreen", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        // The waits before the first tap is looked for, after a page
        // appears and before the menu loads.
        static constexpr float kFirstWait = 0.5f;
        static constexpr float kPageWait = 0.25f;
        static constexpr float kLoadWait = 0.5f;
        static constexpr int32_t kMenuBuildIndex = 1;

        Ref<IEnumerator> Start();
        // A key or button held and the primary button gone down this frame.
        static bool Tapped();

        Ref<TarvoEngine::Renderer> tapPrompt;
        Ref<Array<Ref<String>>> pages;
        Ref<TarvoEngine::TextMesh> pageText;
        int32_t page = 0;
    };

    class FrameRateSetter30 : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(FrameRateSetter30, TarvoEngine::MonoBehaviour, "FrameRateSetter30", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
    };

    class FrameRateSetter60 : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(FrameRateSetter60, TarvoEngine::MonoBehaviour, "FrameRateSetter60", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
    };

    class FrameRateSetter : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(FrameRateSetter, TarvoEngine::MonoBehaviour, "FrameRateSetter", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();

        int32_t targetFrameRate = 30;
    };

    namespace FrontEnd
    {
        class SpriteBlink : public TarvoEngine::MonoBehaviour
        {
            TARVO_CLASS_NAMED(SpriteBlink, TarvoEngine::MonoBehaviour, "SpriteBlink", "TarvoGame.FrontEnd", KitTexts::kGameImage)
        public:
            void Ctor();
            void Start();
            void Update();
            Ref<IEnumerator> Blink();

            TarvoEngine::Color colourA;
            TarvoEngine::Color colourB;
            float halfPeriod = 0.1f;
            float delay = 3.5f;
            float blinkDuration = 1.5f;
            Ref<TarvoEngine::SpriteRenderer> spriteRenderer;
        };
    }

    class RandomSprite : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(RandomSprite, TarvoEngine::MonoBehaviour, "RandomSprite", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();

        Ref<TarvoEngine::SpriteRenderer> target;
        Ref<Array<Ref<TarvoEngine::Sprite>>> sprites;
    };

    class RandomSpritePair : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(RandomSpritePair, TarvoEngine::MonoBehaviour, "RandomSpritePair", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();

        Ref<TarvoEngine::SpriteRenderer> firstTarget;
        Ref<TarvoEngine::SpriteRenderer> secondTarget;
        Ref<Array<Ref<TarvoEngine::Sprite>>> firstSprites;
        Ref<Array<Ref<TarvoEngine::Sprite>>> secondSprites;
    };
}
