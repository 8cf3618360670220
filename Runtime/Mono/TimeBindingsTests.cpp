// The time internal calls over the time manager's clock.
#include <gtest/gtest.h>
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Mono/TimeBindings.h"
#include "Runtime/Player/Time/TimeManager.h"
#include "Runtime/Player/Time/TimeTestSupport.h"

namespace
{
    TEST(TimeBindings, RealtimeSinceStartupFollowsTheRealClockAtTimeScaleZero)
    {
        RegisterTimeBindings();
        ManualClock clock;
        // The clock is set before the time manager is made, so the manager starts from 10.
        clock.Set(10.0);
        ScopedTimeManager time;
        // Scaled time stands still at 0, so only real time can produce the later step of 1.5.
        GetTimeManager()->SetTimeScale(0.0f);
        static ICall<float()> s_Call{ "TarvoEngine.Time::get_realtimeSinceStartup()" };
        const float start = s_Call();
        clock.Advance(1.5);
        EXPECT_FLOAT_EQ(start + 1.5f, s_Call());
    }
}
