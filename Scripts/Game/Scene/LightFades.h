#pragma once
// Fading flashes: a light that starts bright and loses, every frame,
// k x factor / frame time (k the start intensity squared, with its sign),
// and goes with its object once dark. A paused frame (frame time 0) leaves
// it as it is.
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoEngine
{
    class Light;
}

namespace TarvoGame
{
    class LightBurstFade : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(LightBurstFade, TarvoEngine::MonoBehaviour, "LightBurstFade", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
        void Update();

        virtual float StartIntensity() const { return 7.0f; }
        virtual float Factor() const { return 0.0001f; }

        Ref<TarvoEngine::Light> fadingLight;
        float fadeScale = 0.0f;
    };

    class LightGlowFade : public LightBurstFade
    {
        TARVO_CLASS_NAMED(LightGlowFade, LightBurstFade, "LightGlowFade", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        float StartIntensity() const override { return 5.0f; }
        float Factor() const override { return 0.00005f; }
    };
}
