// The game clock driven by a manual platform clock: first frames, clamping,
// scaling, pauses, fixed steps, the time-scale guard and the settings.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>
#include "Runtime/Player/Time/TimeTestSupport.h"
#include "Runtime/Serialization/SafeReader/SafeReaderTestSupport.h"
#include "Runtime/Serialization/Transfer/ObjectBufferSerialization.h"
#include "Runtime/Serialization/TypeTree/TypeTreeGenerator.h"
#include "Tests/Support/LogSink.h"

namespace
{
    const double kTimeFrame60 = 1.0 / 60.0;

    class TimeManagerTest : public ::testing::Test
    {
    protected:
        // One frame at the given clock time; returns the fixed steps granted
        // and the fixed time each ran at.
        int Frame(double now, std::vector<double>* fixedTimes = nullptr)
        {
            // The clock has to move before Update, which reads it once for the whole frame.
            m_Clock.Set(now);
            m_Time->Update();
            int steps = 0;
            // Drains the due steps as the player loop does, so on return the frame clock is active
            // again and the getters in the tests read frame values.
            while (m_Time->StepFixedTime())
            {
                EXPECT_TRUE(m_Time->IsInsideFixedStep());
                if (fixedTimes != nullptr)
                    fixedTimes->push_back(m_Time->GetCurTime());
                // Stops a loop that would not end. Leaving here skips the call that returns false,
                // so the expectation below fails and shows the runaway.
                if (++steps > 1000)
                    break;
            }
            EXPECT_FALSE(m_Time->IsInsideFixedStep());
            return steps;
        }

        // Past the reset's first frame and the 0.02 s frame after it, at 60
        // frames per second.
        void WarmUp(int frames = 10)
        {
            // Expects a reset at clock 0. Frame 1 holds time, frame 2 advances by 0.02 and later
            // ones by 1/60, so ten frames at scale 1 end near 0.02 + 8/60 = 0.153.
            for (int i = 1; i <= frames; ++i)
                Frame(i * kTimeFrame60);
        }

        // Declared before the time manager, whose constructor reads the platform clock; members
        // are destroyed in reverse, so the manual clock also outlives it.
        ManualClock m_Clock;
        ScopedTimeManager m_Time;
    };

    TEST_F(TimeManagerTest, FramesAfterAResetHoldThenAdvanceByOneScaledDefaultStep)
    {
        for (float scale : { 1.0f, 0.5f, 2.0f })
        {
            SCOPED_TRACE(scale);
            // A reset away from 0 shows that times count from the reset and not from the platform
            // clock's own origin.
            m_Clock.Set(5.0);
            m_Time->ResetTime(true);
            m_Time->SetTimeScale(scale);

            std::vector<double> fixedTimes;
            // The single step is the one granted without being due: it runs at fixed time 0, and
            // the next, at 0.02, lies beyond the frame clock, which is still at 0.
            EXPECT_EQ(1, Frame(5.1, &fixedTimes));
            EXPECT_EQ(std::vector<double>{ 0.0 }, fixedTimes);
            EXPECT_EQ(0.0, m_Time->GetCurTime());
            // Time was held, yet the delta reads 0.02, the value ResetTime gives a playing world.
            EXPECT_EQ(0.02f, m_Time->GetDeltaTime());
            EXPECT_EQ(1, m_Time->GetFrameCount());

            // The 1.9 s since the last frame are ignored in favour of the set step. Starting from
            // 0, the sum is exact, so equality can be asked for.
            Frame(7.0);
            EXPECT_EQ(double(scale * 0.02f), m_Time->GetCurTime());
            EXPECT_EQ(scale * 0.02f, m_Time->GetDeltaTime());
            EXPECT_EQ(m_Time->GetDeltaTime(), m_Time->GetSmoothDeltaTime());
            // The smoothing restarts after the pause frame as well.
            Frame(7.0 + kTimeFrame60);
            EXPECT_EQ(m_Time->GetDeltaTime(), m_Time->GetSmoothDeltaTime());
            // A doubled interval is needed to tell the average from the delta. At scale 1, k is
            // 0.2 / 0.36 = 0.556, so deltas of 0.0167 and 0.0333 smooth to about 0.0259.
            Frame(7.0 + 3 * kTimeFrame60);
            EXPECT_NE(m_Time->GetDeltaTime(), m_Time->GetSmoothDeltaTime());
            // The last frame was at 7.05 and the reset at 5, so real time is 2.05 whatever the
            // scale.
            EXPECT_DOUBLE_EQ(2.0 + 3 * kTimeFrame60, m_Time->GetRealtimeSinceStartup());
            EXPECT_EQ(4, m_Time->GetFrameCount());
        }
    }

    TEST_F(TimeManagerTest, OneFrameAdvancesAsTheClampsAndTheScaleSay)
    {
        // Below the least frame step of 0.00001, so these cases take the lower clamp.
        const float tinyInterval = 0.000001f;
        const struct
        {
            const char* name;
            float scale;
            bool pauseBefore;
            double interval;
            float expectedDelta;
        } cases[] = {
            { "30 s pause", 1.0f, true, 30.0, 0.02f },
            { "30 s pause, half speed", 0.5f, true, 30.0, 0.5f * 0.02f },
            { "frames 0.000001 s apart", 1.0f, false, tinyInterval, 0.00001f },
            { "frames 0.000001 s apart, half speed", 0.5f, false, tinyInterval, 0.5f * 0.00001f },
            { "1 s hitch", 1.0f, false, 1.0, 0.33333334f },
            { "1 s hitch, double speed", 2.0f, false, 1.0, 2.0f * 0.33333334f },
            { "60 fps", 1.0f, false, kTimeFrame60, float(kTimeFrame60) },
            { "60 fps, half speed", 0.5f, false, kTimeFrame60, float(kTimeFrame60) * 0.5f },
            { "60 fps, stopped", 0.0f, false, kTimeFrame60, 0.0f },
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            // WarmUp counts its frame times from 0, so the clock goes back before the reset reads
            // it.
            m_Clock.Set(0.0);
            m_Time->ResetTime(true);
            m_Time->SetTimeScale(c.scale);
            WarmUp();
            const double before = m_Time->GetCurTime();
            // Raised only after the warm-up, whose second frame would otherwise use up the flag.
            if (c.pauseBefore)
                m_Time->OnPauseChanged();
            // The clamp applies to real time and the scale comes after it: a 1 s hitch at scale 2
            // is cut to 0.3333 and then advances 0.6667.
            Frame(m_Clock.Now() + c.interval);
            // The tolerance is relative, so the stopped case, which expects 0, allows no
            // deviation.
            EXPECT_NEAR(c.expectedDelta, m_Time->GetDeltaTime(), 1e-6f * c.expectedDelta);
            EXPECT_NEAR(c.expectedDelta, m_Time->GetCurTime() - before, 1e-6 * c.expectedDelta);
            // Neither clamp nor scale touches the unscaled delta: the 30 s pause reads as 30 s.
            EXPECT_NEAR(c.interval, m_Time->GetUnscaledDeltaTime(), 1e-9 + 1e-6 * c.interval);
            EXPECT_EQ(0.02f, m_Time->GetFixedDeltaTime());
        }
    }

    // The hitch adds 0.3333 s to a remainder below 0.02, and so between 16 and 17 whole steps fit.
    // After three frames the clocks stand near 0.0367 and 0.02; the hitch takes the frame clock to
    // 0.37 and the fixed clock to 0.36, which is 17 steps.
    TEST_F(TimeManagerTest, AHitchRunsSixteenOrSeventeenFixedStepsAndLeavesLessThanOneBehind)
    {
        for (int framesBefore : { 3, 4, 5, 6 })
        {
            SCOPED_TRACE(framesBefore);
            m_Clock.Set(0.0);
            m_Time->ResetTime(true);
            WarmUp(framesBefore);
            std::vector<double> fixedTimes;
            const int steps = Frame(m_Clock.Now() + 1.0, &fixedTimes);
            EXPECT_TRUE(steps == 16 || steps == 17) << steps;
            // The warm-up has already used the step that does not advance, so neighbouring times
            // differ by a full timestep from the first pair on.
            for (size_t i = 1; i < fixedTimes.size(); ++i)
                EXPECT_NEAR(0.02, fixedTimes[i] - fixedTimes[i - 1], 1e-9);
            const double behind = m_Time->GetFrameTime() - m_Time->GetFixedTime();
            EXPECT_GE(behind, 0.0);
            EXPECT_LT(behind, 0.02);
        }
    }

    // A frame advances 1/120 s, so one step of 0.02 takes 2.4 frames, which shows as gaps of two
    // or three.
    TEST_F(TimeManagerTest, HalfSpeedAtSixtyFramesRunsAFixedStepEverySecondOrThirdFrame)
    {
        m_Time->SetTimeScale(0.5f);
        WarmUp();
        // No step seen yet; the first one found has no gap to check.
        int lastStepFrame = -1;
        // Goes on from the warm-up's frame 10, so the spacing stays even.
        for (int frame = 11; frame < 71; ++frame)
        {
            const int steps = Frame(frame * kTimeFrame60);
            EXPECT_NEAR(1.0 / 120.0, m_Time->GetDeltaTime(), 1e-7);
            ASSERT_LE(steps, 1);
            if (steps == 0)
                continue;
            if (lastStepFrame >= 0)
            {
                EXPECT_TRUE(frame - lastStepFrame == 2 || frame - lastStepFrame == 3) << frame;
            }
            lastStepFrame = frame;
        }
        EXPECT_EQ(0.02f, m_Time->GetFixedDeltaTime());
    }

    TEST_F(TimeManagerTest, ScaleZeroStopsTimeAndFixedStepsButNotUnscaledOrRealTime)
    {
        WarmUp();
        m_Time->SetTimeScale(0.0f);
        Frame(11 * kTimeFrame60);
        // Read after a frame at scale 0, when the fixed clock has caught up as far as it can; from
        // here neither may move.
        const double stoppedAt = m_Time->GetCurTime();
        const double fixedAt = m_Time->GetFixedTime();
        for (int frame = 12; frame < 40; ++frame)
        {
            const double unscaledBefore = m_Time->GetUnscaledTime();
            EXPECT_EQ(0, Frame(frame * kTimeFrame60));
            EXPECT_EQ(stoppedAt, m_Time->GetCurTime());
            EXPECT_EQ(0.0f, m_Time->GetDeltaTime());
            EXPECT_NEAR(kTimeFrame60, m_Time->GetUnscaledTime() - unscaledBefore, 1e-9);
        }
        EXPECT_EQ(fixedAt, m_Time->GetFixedTime());
        // The reset was at clock 0, so real time equals the last frame's clock value.
        EXPECT_EQ(39 * kTimeFrame60, m_Time->GetRealtimeSinceStartup());
        EXPECT_FALSE(m_Time->IsFixedStepDue());
    }

    TEST_F(TimeManagerTest, ASceneLoadHoldsOneFrameThenAdvancesOneScaledDefaultStep)
    {
        WarmUp();
        const double loadedAt = m_Time->GetFrameTime();
        m_Time->OnSceneLoaded();
        // The frame clock is active between frames, so its time and the stored offset cancel
        // exactly.
        EXPECT_EQ(0.0, m_Time->GetTimeSinceSceneLoad());
        // Nearly 20 s pass on the platform clock, but this is the held frame; the 5 s before the
        // next one are replaced by 0.02.
        Frame(20.0);
        EXPECT_EQ(loadedAt, m_Time->GetCurTime());
        Frame(25.0);
        EXPECT_FLOAT_EQ(0.02f, m_Time->GetDeltaTime());
        EXPECT_NEAR(0.02, m_Time->GetTimeSinceSceneLoad(), 1e-9);
    }

    TEST_F(TimeManagerTest, TimeScaleOutsideZeroToHundredOrNaNIsRefused)
    {
        const struct
        {
            float value;
            bool stored;
        } cases[] = {
            { 101.0f, false }, { -1.0f, false }, { std::numeric_limits<float>::quiet_NaN(), false },
            { 0.0f, true }, { 100.0f, true }, { 0.25f, true },
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.value);
            // A value found in none of the cases, so a refused scale can be told from a stored
            // one.
            m_Time->SetTimeScale(3.0f);
            LogCapture capture;
            m_Time->SetTimeScale(c.value);
            if (c.stored)
                EXPECT_EQ(c.value, m_Time->GetTimeScale());
            else
            {
                capture.ExpectMessage("Time.timeScale is out of range. Needs to be between 0 and 100.", kLogTypeError);
                EXPECT_EQ(3.0f, m_Time->GetTimeScale());
            }
        }
        // A refused NaN leaves every later time a number.
        WarmUp();
        EXPECT_FALSE(std::isnan(m_Time->GetCurTime()));
    }

    // The four settings, in order, as stored.
    struct Settings
    {
        float fixedTimestep;
        float maximumTimestep;
        float timeScale;
        float maximumParticleTimestep;
    };

    // Lays the floats out back to back, 16 bytes in all. Swapping reverses each group of four:
    // 1.0, on a little-endian machine 00 00 80 3F, becomes 3F 80 00 00.
    Bytes Encode(const Settings& settings, bool swap)
    {
        const float values[] = { settings.fixedTimestep, settings.maximumTimestep, settings.timeScale, settings.maximumParticleTimestep };
        Bytes bytes(sizeof(values));
        memcpy(bytes.data(), values, sizeof(values));
        for (size_t i = 0; swap && i < bytes.size(); i += 4)
        {
            std::swap(bytes[i], bytes[i + 3]);
            std::swap(bytes[i + 1], bytes[i + 2]);
        }
        return bytes;
    }

    // Compares exactly, since settings are copied or replaced by a bound and not computed.
    void ExpectSettings(const Settings& expected, const TimeManager& time)
    {
        EXPECT_EQ(expected.fixedTimestep, time.GetFixedDeltaTime());
        EXPECT_EQ(expected.maximumTimestep, time.GetMaximumTimestep());
        EXPECT_EQ(expected.timeScale, time.GetTimeScale());
        EXPECT_EQ(expected.maximumParticleTimestep, time.GetMaximumParticleTimestep());
    }

    const Settings kDefaults = { 0.02f, 0.33333334f, 1.0f, 0.03f };
    // Each value differs from its default and from the others, so a skipped or exchanged field
    // shows. The particle maximum lies below the fixed timestep: CheckConsistency would raise it,
    // so these values survive only a plain read.
    const Settings kStoredTimeSettings = { 0.05f, 0.25f, 2.0f, 0.04f };

    TEST_F(TimeManagerTest, SettingsAreFourFloatsInOrderInEveryKind)
    {
        ExpectSettings(kDefaults, *m_Time);

        TypeTree tree;
        GenerateTypeTree(*m_Time, tree, 0);
        const char* const names[] = { "Fixed Timestep", "Maximum Allowed Timestep", "m_TimeScale", "Maximum Particle Timestep" };
        // One root node for the class and one for each setting.
        ASSERT_EQ(1 + std::size(names), tree.m_Nodes.size());
        EXPECT_STREQ("TimeManager", TypeTreeIterator(&tree, 0).Type());
        for (size_t i = 0; i < std::size(names); ++i)
        {
            SCOPED_TRACE(names[i]);
            // Node 0 is the root, so setting i sits at i + 1.
            const TypeTreeIterator node(&tree, i + 1);
            EXPECT_EQ(1, node.GetNode().m_Depth);
            EXPECT_STREQ("float", node.Type());
            EXPECT_STREQ(names[i], node.Name());
            EXPECT_EQ(4, node.GetNode().m_ByteSize);
            EXPECT_EQ(0u, node.GetNode().m_MetaFlag);
        }

        for (bool swap : { false, true })
        {
            SCOPED_TRACE(swap ? "swapped" : "native");
            // Made anew for each byte order, so it starts from the defaults and cannot pass on the
            // previous read.
            ScopedTimeManager copy;
            const Bytes bytes = Encode(kStoredTimeSettings, swap);
            const uint64_t end = swap
                ? ReadWith<SwappedStreamedReader>(bytes, [&](SwappedStreamedReader& reader) { copy->SerializeStreamedReadSwapped(reader); })
                : ReadWith<StreamedReader>(bytes, [&](StreamedReader& reader) { copy->SerializeStreamedRead(reader); });
            // Ending anywhere but after the last byte would mean a field too many or too few.
            EXPECT_EQ(bytes.size(), end);
            ExpectSettings(kStoredTimeSettings, *copy);
        }

        // Uses the tree generated above as the description of the stored data.
        SafeReadWith(tree, Encode(kStoredTimeSettings, false), [&](SafeReader& reader) { m_Time->SerializeSafeRead(reader); });
        ExpectSettings(kStoredTimeSettings, *m_Time);
        dynamic_array<uint8_t> written;
        WriteObjectToBuffer(*m_Time, written, 0);
        EXPECT_EQ(Encode(kStoredTimeSettings, false), ToBytes(written));

        m_Time->Reset();
        ExpectSettings(kDefaults, *m_Time);
    }

    // The maxima are held against the bounded timestep: 20 becomes 10 and pulls both up to 10,
    // while 0.5 is kept and raises 0.1 and 0.2. With NaN in three fields, the timestep takes
    // 0.0001 and the maxima follow it.
    TEST_F(TimeManagerTest, ConsistencyClampsTheFixedTimestepAndRaisesTheMaximaToIt)
    {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        const struct
        {
            Settings stored;
            Settings expected;
        } cases[] = {
            { { 0.0f, 0.33333334f, 1.0f, 0.03f }, { 0.0001f, 0.33333334f, 1.0f, 0.03f } },
            { { 20.0f, 0.33333334f, 1.0f, 0.03f }, { 10.0f, 10.0f, 1.0f, 10.0f } },
            { { 0.5f, 0.1f, 1.0f, 0.2f }, { 0.5f, 0.5f, 1.0f, 0.5f } },
            { { 0.02f, 0.1f, 1.0f, 0.03f }, { 0.02f, 0.1f, 1.0f, 0.03f } },
            { { nan, nan, 1.0f, nan }, { 0.0001f, 0.0001f, 1.0f, 0.0001f } },
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.stored.fixedTimestep);
            // Overwrites all four settings, so no case depends on the one before.
            ReadWith<StreamedReader>(Encode(c.stored, false), [&](StreamedReader& reader) { m_Time->SerializeStreamedRead(reader); });
            m_Time->CheckConsistency();
            ExpectSettings(c.expected, *m_Time);
        }
    }

    TEST_F(TimeManagerTest, AwakeAfterLoadPreparesTheFixedClockForTheStoredTimestep)
    {
        ReadWith<StreamedReader>(Encode(kStoredTimeSettings, false), [&](StreamedReader& reader) { m_Time->SerializeStreamedRead(reader); });
        // The read changes only the timestep itself; without this call the inverse would still be
        // 50, from the default of 0.02.
        m_Time->AwakeAfterLoad(kDidLoadFromDisk);
        // Granted as the first step after the construction's reset, which makes the fixed clock
        // active for the getters below.
        ASSERT_TRUE(m_Time->StepFixedTime());
        EXPECT_EQ(0.05f, m_Time->GetDeltaTime());
        EXPECT_EQ(0.05f, m_Time->GetSmoothDeltaTime());
        EXPECT_EQ(20.0f, m_Time->GetInvDeltaTime());
        // The frame clock is still at 0 and the next step would be at 0.05.
        EXPECT_FALSE(m_Time->StepFixedTime());
    }

    TEST(TimeManager, InverseDeltaTimeGuardsTinySteps)
    {
        EXPECT_EQ(50.0f, CalcInvDeltaTime(0.02f));
        // The limit itself still gives 1, as the comparison is strict.
        EXPECT_EQ(1.0f, CalcInvDeltaTime(0.00001f));
        EXPECT_EQ(1.0f, CalcInvDeltaTime(0.0f));
        EXPECT_EQ(1.0f, CalcInvDeltaTime(-1.0f));
    }
}
