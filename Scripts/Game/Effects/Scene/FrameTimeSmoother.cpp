/*
 * Adds a tenth of the gap: one 0.02 s frame lifts 0 to 0.002.
 */
#include "Scripts/Game/Effects/Scene/FrameTimeSmoother.h"

#include "Scripts/Engine/Time/Time.h"

namespace TarvoGame
{
    void FrameTimeSmoother::Update() { smoothedDeltaTime += (TarvoEngine::Time::get_deltaTime() - smoothedDeltaTime) * kSmoothing; }
}
