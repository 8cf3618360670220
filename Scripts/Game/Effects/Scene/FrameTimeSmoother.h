#pragma once
// "TarvoGame.FrameTimeSmoother": the frame time averaged exponentially over
// about ten frames. The frame statistics displays derive from it and show
// `smoothedDeltaTime`; it starts at 0, before any frame is averaged in.
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoGame
{
    class FrameTimeSmoother : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(FrameTimeSmoother, TarvoEngine::MonoBehaviour, "FrameTimeSmoother", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        // The share of the distance to each new frame time taken per frame.
        static constexpr float kSmoothing = 0.1f;

        void Update();

        float smoothedDeltaTime = 0.0f;
    };
}
