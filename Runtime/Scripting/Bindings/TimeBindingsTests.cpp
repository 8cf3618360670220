// The time internal calls over the time manager.
#include <gtest/gtest.h>
#include <cmath>
#include "Runtime/Player/Time/TimeManager.h"
#include "Runtime/Player/Time/TimeTestSupport.h"
#include "Runtime/Scripting/Bindings/BindingTestSupport.h"
#include "Runtime/Scripting/Bindings/TimeBindings.h"
#include "Tests/Support/LogSink.h"

namespace
{
    // Pairs a call's name with the manager value it should return, narrowed in the same way.
    struct TimeGetterCase
    {
        const char* name;
        float (*expected)(const TimeManager& time);
    };

    // Runs a few frames at half speed, then compares each call with the manager's own getter.
    TEST(TimeBindings, EachGetterReadsItsManagerValueNarrowedToFloat)
    {
        RegisterTimeBindings();
        ManualClock clock;
        clock.Set(3.0);
        ScopedTimeManager scope;
        TimeManager& time = *GetTimeManager();
        // Scaled and unscaled values part once the scale is not 1.
        time.SetTimeScale(0.5f);
        // Four updates move the clock by 4 * 0.0173 = 0.0692 seconds, enough to separate the
        // scaled values from the unscaled ones.
        for (int frame = 0; frame < 4; ++frame)
        {
            clock.Advance(0.0173);
            time.Update();
        }
        const TimeGetterCase cases[] = {
            { "TarvoEngine.Time::get_time()", [](const TimeManager& t) { return static_cast<float>(t.GetCurTime()); } },
            { "TarvoEngine.Time::get_deltaTime()", [](const TimeManager& t) { return t.GetDeltaTime(); } },
            { "TarvoEngine.Time::get_unscaledTime()", [](const TimeManager& t) { return static_cast<float>(t.GetUnscaledTime()); } },
            { "TarvoEngine.Time::get_unscaledDeltaTime()", [](const TimeManager& t) { return t.GetUnscaledDeltaTime(); } },
            { "TarvoEngine.Time::get_fixedDeltaTime()", [](const TimeManager& t) { return t.GetFixedDeltaTime(); } },
            { "TarvoEngine.Time::get_timeScale()", [](const TimeManager& t) { return t.GetTimeScale(); } },
        };
        // Exact equality works here because both sides narrow the same value and the clock stands
        // still between the two reads.
        for (const TimeGetterCase& c : cases)
            EXPECT_EQ(c.expected(time), CallInternal<float()>(c.name)) << c.name;
        // Guards the table above: if these pairs were equal, a call bound to the wrong getter of a
        // pair would still pass.
        EXPECT_NE(time.GetCurTime(), time.GetUnscaledTime());
        EXPECT_NE(time.GetDeltaTime(), time.GetUnscaledDeltaTime());
        EXPECT_EQ(time.GetFrameCount(), CallInternal<int32_t()>("TarvoEngine.Time::get_frameCount()"));
        // A count of 0 would also be the answer without a manager, so it has to be above 0.
        EXPECT_GT(time.GetFrameCount(), 0);
    }

    // With the scale at 0 scaled time stands still, and no Update runs here, so the value has to
    // come from the clock at the moment of the call.
    TEST(TimeBindings, RealtimeSinceStartupFollowsTheRealClockAtTimeScaleZero)
    {
        RegisterTimeBindings();
        ManualClock clock;
        clock.Set(10.0);
        ScopedTimeManager time;
        GetTimeManager()->SetTimeScale(0.0f);
        // Taken as a base, so the test relies on the difference of 1.5 seconds and not on where
        // the count starts.
        const float start = CallInternal<float()>("TarvoEngine.Time::get_realtimeSinceStartup()");
        clock.Advance(1.5);
        EXPECT_FLOAT_EQ(start + 1.5f, CallInternal<float()>("TarvoEngine.Time::get_realtimeSinceStartup()"));
    }

    // One value to set and whether the manager takes it.
    struct TimeScaleCase
    {
        float value;
        bool accepted;
    };

    // Both ends of the range, 0 and 100, are accepted; the refused values lie just outside it or
    // are NaN.
    TEST(TimeBindings, TimeScaleAcceptsZeroToHundredAndLogsEveryOtherValueOnce)
    {
        RegisterTimeBindings();
        ManualClock clock;
        ScopedTimeManager time;
        const TimeScaleCase cases[] = { { 100.0f, true }, { 0.0f, true }, { 100.5f, false }, { -0.1f, false }, { std::nanf(""), false } };
        for (const TimeScaleCase& c : cases)
        {
            // Starts each case from 2, a value no case sets, so a refused value is seen to leave
            // the old scale in place.
            GetTimeManager()->SetTimeScale(2.0f);
            LogCapture log(LogCapture::kAllowErrors);
            CallInternal<void(float)>("TarvoEngine.Time::set_timeScale(System.Single)", c.value);
            // For NaN the expected value is 2, so the comparison does not involve NaN, which
            // equals nothing, itself included.
            EXPECT_EQ(c.accepted ? c.value : 2.0f, CallInternal<float()>("TarvoEngine.Time::get_timeScale()")) << c.value;
            const std::vector<CapturedLogMessage> messages = log.GetMessages();
            // Stops the test on a wrong count, since the first message is read below and must
            // exist.
            ASSERT_EQ(c.accepted ? 0u : 1u, messages.size()) << c.value;
            if (!c.accepted)
            {
                EXPECT_EQ("Time.timeScale is out of range. Needs to be between 0 and 100.", messages[0].message);
            }
        }
    }
}
