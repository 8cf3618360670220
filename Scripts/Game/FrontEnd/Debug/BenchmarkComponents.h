#pragma once
// Two developer components that go with the statistics overlay.
// "TarvoGame.FrameTimeLabel" writes the smoothed frame time and rate as one
// line of large white text at the top left. "TarvoGame.CubeGridBenchmark"
// fills the scene with a cubic grid of about `cubeCount` cubes when it
// starts and opens the overlay's summary on its object four seconds later.
#include <cstdint>
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Rect.h"
#include "Scripts/Game/Effects/Scene/FrameTimeSmoother.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

class IEnumerator;

namespace TarvoGame
{
    class FrameTimeLabel : public FrameTimeSmoother
    {
        TARVO_CLASS_NAMED(FrameTimeLabel, FrameTimeSmoother, "FrameTimeLabel", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        static constexpr int32_t kFontSize = 64;
        // (18, 8, w, (2h) / 100), the height divided as integers.
        static TarvoEngine::Rect LabelRect(int32_t width, int32_t height);

        void OnGUI();
    };

    class CubeGridBenchmark : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(CubeGridBenchmark, TarvoEngine::MonoBehaviour, "CubeGridBenchmark", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        static constexpr float kSummaryDelay = 4.0f;
        // The cube root of the wanted count, rounded halves to even.
        static int32_t GridSide(int32_t wanted);

        void Awake();
        void Start();
        void BeginTimer();
        void BuildGrid();
        Ref<IEnumerator> OpenSummaryAfter(float seconds);

        int32_t cubeCount = 6000;
    };
}
