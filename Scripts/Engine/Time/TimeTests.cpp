// Time from script code over a time manager on a manual clock, and the
// smoothing short forms that step by the frame's delta time.
#include <gtest/gtest.h>
#include <limits>
#include "Runtime/Player/Time/TimeTestSupport.h"
#include "Scripts/Engine/Math/Mathf.h"
#include "Scripts/Engine/Time/Time.h"

namespace
{
    using TarvoEngine::Mathf;
    using TarvoEngine::Time;

    // Each test gets its own clock and manager, so a scale set by one does not reach the next.
    class TimeTest : public ::testing::Test
    {
    protected:
        // A few frames at half speed, so scaled and unscaled values differ.
        void SetUp() override
        {
            // Set before the first frame, so that all three frames run at half speed.
            time().SetTimeScale(0.5f);
            for (int frame = 0; frame < 3; ++frame)
            {
                // At half speed an advance of 0.0173 seconds counts as 0.00865 seconds of scaled
                // time.
                clock.Advance(0.0173);
                time().Update();
            }
        }

        TimeManager& time() { return *GetTimeManager(); }

        // Declared before the manager, so it is constructed first and destroyed last.
        ManualClock clock;
        ScopedTimeManager manager;
    };

    TEST_F(TimeTest, ThePropertiesReadTheManager)
    {
        // The wider native times are cast to float, the type script code receives, so exact
        // comparison is fair.
        const struct
        {
            const char* name;
            float script, native;
        } cases[] = {
            { "time", Time::get_time(), static_cast<float>(time().GetCurTime()) },
            { "deltaTime", Time::get_deltaTime(), time().GetDeltaTime() },
            { "unscaledTime", Time::get_unscaledTime(), static_cast<float>(time().GetUnscaledTime()) },
            { "unscaledDeltaTime", Time::get_unscaledDeltaTime(), time().GetUnscaledDeltaTime() },
            { "fixedDeltaTime", Time::get_fixedDeltaTime(), time().GetFixedDeltaTime() },
            { "timeScale", Time::get_timeScale(), 0.5f },
            { "realtimeSinceStartup", Time::get_realtimeSinceStartup(), static_cast<float>(time().GetRealtimeSinceStartup()) },
        };
        for (const auto& c : cases)
            EXPECT_EQ(c.native, c.script) << c.name;
        // Without this difference, a getter bound to the wrong one of the two would pass the table
        // above.
        EXPECT_NE(Time::get_deltaTime(), Time::get_unscaledDeltaTime());
        EXPECT_EQ(time().GetFrameCount(), Time::get_frameCount());
        // Differs from the 0.5 of SetUp, so the check fails if the write is lost.
        Time::set_timeScale(2.0f);
        EXPECT_EQ(2.0f, time().GetTimeScale());
    }

    TEST_F(TimeTest, SmoothingShortFormsStepByTheFrameDeltaTime)
    {
        const float deltaTime = Time::get_deltaTime();
        // Stops the test at a zero step, where the comparisons below would prove little.
        ASSERT_GT(deltaTime, 0.0f);
        const float kInfinity = std::numeric_limits<float>::infinity();
        // Each form updates the velocity it is given, so each needs its own copy with the same
        // start.
        float velocity = 2.0f, expectedVelocity = 2.0f;
        EXPECT_EQ(Mathf::SmoothDamp(1, 40, expectedVelocity, 0.2f, kInfinity, deltaTime), Mathf::SmoothDamp(1, 40, velocity, 0.2f));
        EXPECT_EQ(expectedVelocity, velocity);
        float angular = -3.0f, expectedAngular = -3.0f;
        // From 350 to 20 the short way is 30 degrees up through 360, so the wrap is covered too.
        EXPECT_EQ(Mathf::SmoothDampAngle(350, 20, expectedAngular, 0.3f, 5, deltaTime), Mathf::SmoothDampAngle(350, 20, angular, 0.3f, 5));
        EXPECT_EQ(expectedAngular, angular);
    }
}
