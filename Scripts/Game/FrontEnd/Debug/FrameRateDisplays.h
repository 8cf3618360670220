#pragma once
// Two frame-rate read-outs for testing builds. Both take the mean of time
// scale / frame time over their period, so a slowed game reads its real
// rate. "TarvoGame.FrameRateLabel" writes it into the GUIText of its object
// every `updateInterval` seconds, red below 10, yellow below 30, else green
// (without a GUIText it logs once and switches itself off);
// "TarvoGame.HUDFPS2" shows it in a small draggable window, green from 30,
// red above 10, else yellow.
#include <cstdint>
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Color.h"
#include "Scripts/Engine/Math/Rect.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

class IEnumerator;

namespace TarvoEngine
{
    class GUIStyle;
    class GUIText;
}

namespace TarvoGame
{
    class FrameRateLabel : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(FrameRateLabel, TarvoEngine::MonoBehaviour, "FrameRateLabel", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        static TarvoEngine::Color RateColour(float rate);

        void Start();
        void Update();

        float updateInterval = 0.5f;
        float accumulated = 0.0f;
        int32_t frames = 0;
        float timeLeft = 0.0f;
        Ref<TarvoEngine::GUIText> text;
    };

    class HUDFPS2 : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(HUDFPS2, TarvoEngine::MonoBehaviour, "HUDFPS2", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        static TarvoEngine::Color RateTint(float rate);
        // Fixed point with the digits clamped to 0-10.
        static Ref<String> FormatRate(float rate, int32_t decimals);

        void Ctor();
        void Start();
        void Update();
        void OnGUI();
        Ref<IEnumerator> ReadOut();
        void DrawWindow(int32_t id);

        TarvoEngine::Rect windowRect = TarvoEngine::Rect(10.0f, 10.0f, 75.0f, 50.0f);
        bool updateColor = true;
        bool allowDrag = true;
        float frequency = 0.5f;
        int32_t decimals = 1;
        float accumulated = 0.0f;
        int32_t frames = 0;
        TarvoEngine::Color tint = TarvoEngine::Color(1.0f, 1.0f, 1.0f, 1.0f);
        Ref<String> rateText;
        Ref<TarvoEngine::GUIStyle> labelStyle;
    };
}
