/*
 * Replaces the statistics overlay's clock with one computed from the frame number and the count of
 * readings taken in that frame. Awake installs the clock, and Update watches the overlay's page
 * and logs its totals when the page changes.
 */
#include "Tests/PlayerTestBuild/StatsClockProbe.h"

#include <algorithm>
#include <string>
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Game/FrontEnd/Debug/StatsOverlay.h"

namespace PlayerTests
{
namespace
{
    // No frame has number -1, so the first reading always starts a new count.
    int32_t s_ClockFrame = -1;
    int32_t s_ReadingsThisFrame = 0;

    double SteppedStatsClock(const Ref<Stopwatch>&)
    {
        static constexpr double kOffsets[] = { 0.0, 0.002, 0.005, 0.012, 0.020 };
        const int32_t frame = TarvoEngine::Time::get_frameCount();
        if (frame != s_ClockFrame)
        {
            s_ClockFrame = frame;
            s_ReadingsThisFrame = 0;
        }
        // A sixth or later reading stays at the last offset. In frame 10 the third reading gives
        // 10 * 0.05 + 0.005 = 0.505 seconds.
        const int32_t step = std::min(s_ReadingsThisFrame++, 4);
        return frame * 0.05 + kOffsets[step];
    }
}

void StatsClockProbe::Awake() { TarvoGame::StatsOverlay::s_ReadClock = &SteppedStatsClock; }

void StatsClockProbe::Update()
{
    Ref<TarvoGame::StatsOverlay> overlay = TarvoEngine::Object::FindObjectOfType<TarvoGame::StatsOverlay>();
    // loggedPage starts at 0, so page 0 is logged only when the overlay returns to it from another
    // page.
    if (overlay == nullptr || static_cast<int32_t>(overlay->page) == loggedPage)
        return;
    loggedPage = static_cast<int32_t>(overlay->page);
    LogLine("stats page " + std::to_string(loggedPage) + " frame " + std::to_string(TarvoEngine::Time::get_frameCount()) + " totals " +
        Number(overlay->bandTotals[0]) + " " + Number(overlay->bandTotals[1]) + " " + Number(overlay->bandTotals[2]));
}

void RegisterStatsClockProbe(ScriptRegistration& r) { r.Class<StatsClockProbe>(kNamespace, "StatsClockProbe").MessageMethods(); }
}
