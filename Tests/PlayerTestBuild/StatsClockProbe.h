#pragma once
// "PlayerTests.StatsClockProbe": puts a stepped clock under the statistics
// overlay, so that its timings are the same on every machine: within a
// frame its readings lie 0, 2, 5, 12 and 20 ms after the frame's start
// (frame number × 50 ms), one step a reading. A recorded frame thus takes
// 20 ms, 7 of them from the pre-render step to the end of the drawing and
// 3 from the end of Update to the pre-render step. Whenever the overlay's
// page changes the probe logs "stats page P frame F totals A B C" with its
// three band totals.
#include <cstdint>
#include "Scripts/Engine/EngineObject.h"
#include "Tests/PlayerTestBuild/PlayerTestScripts.h"

class ScriptRegistration;

namespace PlayerTests
{
    class StatsClockProbe : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(StatsClockProbe, TarvoEngine::MonoBehaviour, "StatsClockProbe", kNamespace, kImage)
    public:
        void Awake();
        void Update();

        int32_t loggedPage = 0;
    };

    void RegisterStatsClockProbe(ScriptRegistration& r);
}
