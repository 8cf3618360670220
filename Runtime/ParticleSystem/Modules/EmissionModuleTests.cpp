// The emission module: the rate carried across steps and loop wraps, burst
// firing with cycles and repeats, burst counts and their random steps, the
// repairs, and the stored form with its older versions and bad data.
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/ParticleSystem/Modules/EmissionModule.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Runtime/Serialization/SafeReader/SafeReaderTestSupport.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Tests/Support/LogSink.h"

namespace
{
    // Compares all four words of the state: equal means that no number was drawn between the two
    // copies, which is how the tests below detect a draw.
    bool SameGenerator(const Rand& a, const Rand& b)
    {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    }

    // Module and state are shared by the helpers, so fraction, generator and curves carry over
    // between calls within one test; gtest builds a new fixture for each test. The fixed seed
    // keeps the random counts repeatable.
    struct EmissionFixture : testing::Test
    {
        EmissionFixture() { state.random.SetSeed(77); }

        uint64_t Step(float t0, float t1, float length = 5.0f)
        {
            uint64_t rate = 0;
            return module.CountOverTime(state, rate, t0, t1, length);
        }

        void OneBurst(float time, uint32_t minCount, uint32_t maxCount, uint32_t cycleCount, float interval)
        {
            module.m_BurstCount = 1;
            module.m_Bursts[0] = ParticleSystemEmissionBurst{ time, minCount, maxCount, cycleCount, interval };
        }

        // Steps of 0.1 s from 0 to end, without a rate: how often the burst fired.
        int Firings(float end)
        {
            module.rateOverTime.scalar = 0.0f;
            int fired = 0;
            // Half a step is taken off the end against rounding: for an end of 4 the last start is
            // 3.9, which makes 40 steps. A step with several repeats adds 1.
            for (int i = 0; float(i) * 0.1f < end - 0.05f; ++i)
                fired += Step(float(i) * 0.1f, float(i + 1) * 0.1f) != 0 ? 1 : 0;
            return fired;
        }

        EmissionModule module;
        EmissionState state;
    };

    TEST_F(EmissionFixture, TheRateCarriesItsFractionAcrossSteps)
    {
        EXPECT_TRUE(module.GetEnabled());
        // The default rate is 10 a second, so 0.1 s gives exactly one particle, and invEmitCount
        // is 1 / (10 × 0.1) = 1.
        EXPECT_EQ(1u, Step(0.0f, 0.1f));
        EXPECT_EQ(1.0f, state.invEmitCount);
        const std::vector<uint64_t> expected = { 0, 1, 0 };
        std::vector<uint64_t> counts;
        state.emitFraction = 0.0f;
        // Three steps of 0.05 s add 0.5 each: the fraction goes to 0.5, then to 1.0, which emits
        // one and leaves 0, then to 0.5 again. invEmitCount is 1 / 0.5 = 2 even in the steps that
        // emit nothing.
        const float ends[4] = { 0.0f, 0.05f, 0.1f, 0.15f };
        for (int i = 0; i < 3; ++i)
        {
            counts.push_back(Step(ends[i], ends[i + 1]));
            EXPECT_FLOAT_EQ(2.0f, state.invEmitCount) << "step " << i;
        }
        EXPECT_EQ(expected, counts);

        // Wrapped from 1.9 to 0.1 of a 2 s loop on the ramp times 100: the
        // rate at the end of each interval, 0.1 × 5 + 0.1 × 100.
        module.rateOverTime.Reset(MinMaxCurve::ModeCurve, 100.0f);
        module.rateOverTime.twoSegmentFormsValid = module.rateOverTime.BuildTwoSegmentForms() ? 1 : 0;
        state.emitFraction = 0.0f;
        uint64_t rate = 0;
        // The ramp at 0.1 s of 2 s is 0.05, times 100 gives the 5. The sum of 10.5 emits 10 and
        // leaves 0.5 in the fraction, which was cleared first.
        EXPECT_EQ(10u, module.CountOverTime(state, rate, 1.9f, 0.1f, 2.0f));
        EXPECT_EQ(10u, rate);
        EXPECT_NEAR(0.5f, state.emitFraction, 1e-4f);
    }

    TEST_F(EmissionFixture, BurstsFireAtTheirLoopTimesAndRepeats)
    {
        struct Case
        {
            float time;
            uint32_t cycles;
            float interval;
            float t0, t1;
            bool fires;
        };
        // A t0 above t1 is a step across the loop's end, here 4.95 to 5 and then 0 to 0.05. A
        // cycle count of 0 repeats without end. In the row from 1.2 to 3.9 the repeats at 1.5, 2,
        // 2.5, 3 and 3.5 all fall in the step, yet the count is 4, not 20.
        const Case cases[] = {
            { 0.0f, 1, 0.01f, 0.0f, 0.1f, true },     // the first step of a loop
            { 0.0f, 1, 0.01f, 4.95f, 0.05f, true },   // ... and of the next one
            { 5.0f, 1, 0.01f, 4.9f, 5.0f, false },    // at the loop's end: not in a step ending there
            { 5.0f, 1, 0.01f, 4.95f, 0.05f, true },   // only in a wrapping one
            { 1.0f, 0, 0.5f, 1.2f, 3.9f, true },      // several repeats in one step: once
            { 4.0f, 0, 0.5f, 4.95f, 0.05f, false },   // a repeat in the wrapped tail is not counted
            { 1.0f, 0, 0.0f, 1.001f, 1.2f, true },    // a bound interval of 0 repeats every 0.01 s
        };
        for (const Case& c : cases)
        {
            OneBurst(c.time, 4, 4, c.cycles, c.interval);
            module.rateOverTime.scalar = 0.0f;
            EXPECT_EQ(c.fires ? 4u : 0u, Step(c.t0, c.t1)) << c.time << " in " << c.t0 << ".." << c.t1;
        }

        OneBurst(1.0f, 4, 4, 3, 0.5f);
        EXPECT_EQ(3, Firings(4.0f)) << "at 1, 1.5 and 2";
        // With a cycle count of 0 the seven times are 1, 1.5, 2, 2.5, 3, 3.5 and 4, the last at
        // the end of the final step.
        OneBurst(1.0f, 4, 4, 0, 0.5f);
        EXPECT_EQ(7, Firings(4.0f)) << "every 0.5 s from 1 on";
    }

    TEST_F(EmissionFixture, CountsAndTheirRandomSteps)
    {
        // The steps field says whether the generator is expected to move. The range ends before
        // maxCount + 1: for 7 and 6 that is 7, an empty range, so 7 comes back without a draw; for
        // 9 and 2 it is 3, six below 9, so 0 to 5 is taken off and 4 to 9 can come out. The last
        // two rows accept any count, so just the draw is tested.
        struct Case
        {
            uint32_t minCount, maxCount;
            bool steps;
            uint32_t low, high;
        };
        // The largest signed count wraps the range's end: its distance
        // passes the largest signed value.
        const Case cases[] = { { 5, 5, true, 5, 5 }, { 7, 6, false, 7, 7 }, { 2, 9, true, 2, 9 }, { 9, 2, true, 4, 9 },
            { 0x7FFFFFFFu, 0x7FFFFFFFu, true, 0u, UINT32_MAX }, { 0x80000000u, 0u, true, 0u, UINT32_MAX } };
        for (const Case& c : cases)
        {
            OneBurst(0.0f, c.minCount, c.maxCount, 1, 0.01f);
            const Rand before = state.random;
            const uint32_t count = module.CountBursts(state, true, 0.0f, 0.1f);
            EXPECT_EQ(c.steps, !SameGenerator(before, state.random)) << c.minCount << ".." << c.maxCount;
            EXPECT_LE(c.low, count);
            EXPECT_GE(c.high, count);
        }

        // No rate: the generator still steps, bursts still count.
        OneBurst(0.0f, 7, 6, 1, 0.01f);
        module.rateOverTime.scalar = -1.0f;
        const Rand before = state.random;
        // Starts at 1 so that the 0 expected below proves the call wrote it.
        uint64_t rate = 1;
        EXPECT_EQ(7u, module.CountOverTime(state, rate, 0.0f, 0.1f, 5.0f));
        EXPECT_EQ(0u, rate);
        EXPECT_FALSE(SameGenerator(before, state.random));
    }

    TEST_F(EmissionFixture, DistanceSharesTheFractionAndNeedsARate)
    {
        const Rand before = state.random;
        EXPECT_EQ(0u, module.CountOverDistance(state, Vector3f(3, 4, 0), 1.0f, 0.1f, 5.0f));
        EXPECT_TRUE(SameGenerator(before, state.random)) << "a rate of exactly 0 leaves the state alone";

        module.rateOverDistance.scalar = 2.0f;
        state.emitFraction = 0.5f;
        EXPECT_EQ(1u, module.CountOverDistance(state, Vector3f(3, 4, 0), 1.0f, 0.1f, 5.0f)) << "0.5 + 2 × 0.1 × 5";
        EXPECT_NEAR(0.5f, state.emitFraction, 1e-6f);
        EXPECT_FALSE(SameGenerator(before, state.random));
        EXPECT_EQ(0u, module.CountOverDistance(state, Vector3f(0, 0, 0), 1.0f, 0.1f, 5.0f)) << "a still emitter";
    }

    TEST_F(EmissionFixture, CheckConsistencyRepairsTheBurstsInUse)
    {
        module.m_BurstCount = 3;
        // The casts set the top bit, so these counts are negative when read as signed and become 0
        // instead of about four billion.
        module.m_Bursts[0] = ParticleSystemEmissionBurst{ 5.0f, uint32_t(-4), uint32_t(-8), uint32_t(-1), 0.0f };
        // The maximum of 3 lies below the minimum of 6 and is raised to it; the time of -1 goes to
        // 0.
        module.m_Bursts[1] = ParticleSystemEmissionBurst{ -1.0f, 6, 3, 2, 0.5f };
        module.m_Bursts[2] = ParticleSystemEmissionBurst{ 1.0f, 1, 2, 0, -0.0f };
        module.m_Bursts[3] = ParticleSystemEmissionBurst{ 9.0f, 1, 2, 0, 0.0f };
        module.rateOverTime.scalar = -3.0f;
        module.CheckConsistency(2.0f);
        EXPECT_EQ(0.0f, module.rateOverTime.scalar);
        EXPECT_EQ(2.0f, module.m_Bursts[0].time);
        EXPECT_EQ(0u, module.m_Bursts[0].minCount);
        EXPECT_EQ(0u, module.m_Bursts[0].maxCount);
        EXPECT_EQ(0u, module.m_Bursts[0].cycleCount);
        EXPECT_EQ(0.01f, module.m_Bursts[0].repeatInterval);
        EXPECT_EQ(0.0f, module.m_Bursts[1].time);
        EXPECT_EQ(6u, module.m_Bursts[1].maxCount);
        EXPECT_EQ(0.01f, module.m_Bursts[2].repeatInterval);
        EXPECT_EQ(9.0f, module.m_Bursts[3].time) << "slots not in use are left alone";
    }

    EmissionModule Configured()
    {
        EmissionModule module;
        module.SetEnabled(false);
        module.rateOverTime.Reset(MinMaxCurve::ModeRandomBetweenConstants, 12.0f);
        module.rateOverTime.minScalar = 3.0f;
        module.rateOverDistance.scalar = 0.5f;
        module.m_BurstCount = 2;
        module.m_Bursts[0] = ParticleSystemEmissionBurst{ 0.0f, 8, 8, 0, 1.0f };
        module.m_Bursts[1] = ParticleSystemEmissionBurst{ 1.5f, 2, 5, 3, 0.25f };
        // Past the count of 2: the 99 is a mark that must not turn up after reading.
        module.m_Bursts[2].minCount = 99;
        return module;
    }

    void ExpectSameEmission(const EmissionModule& expected, const EmissionModule& actual)
    {
        EXPECT_EQ(expected.GetEnabled(), actual.GetEnabled());
        EXPECT_EQ(expected.rateOverTime.minMaxState, actual.rateOverTime.minMaxState);
        EXPECT_EQ(expected.rateOverTime.minScalar, actual.rateOverTime.minScalar);
        EXPECT_EQ(expected.rateOverDistance.scalar, actual.rateOverDistance.scalar);
        // ASSERT_EQ ends this function on a mismatch, so the loop doesn't index the slots by a
        // count that differs.
        ASSERT_EQ(expected.m_BurstCount, actual.m_BurstCount);
        for (int i = 0; i < expected.m_BurstCount; ++i)
        {
            EXPECT_EQ(expected.m_Bursts[i].time, actual.m_Bursts[i].time) << i;
            EXPECT_EQ(expected.m_Bursts[i].maxCount, actual.m_Bursts[i].maxCount) << i;
            EXPECT_EQ(expected.m_Bursts[i].cycleCount, actual.m_Bursts[i].cycleCount) << i;
            EXPECT_EQ(expected.m_Bursts[i].repeatInterval, actual.m_Bursts[i].repeatInterval) << i;
        }
    }

    TEST(EmissionModuleSerialization, TheUsedBurstsRoundTripInEveryKind)
    {
        EmissionModule written = Configured();
        const Bytes bytes = WriteValue(written);
        EmissionModule streamed;
        // The reader returns where it stopped; the end of the record means that it used exactly
        // the bytes written.
        EXPECT_EQ(bytes.size(), ReadValue<StreamedReader>(bytes, streamed));
        ExpectSameEmission(written, streamed);
        EXPECT_EQ(30u, streamed.m_Bursts[2].minCount) << "slots past the count are not stored";

        EmissionModule safe;
        const TypeTree tree = StoredTreeOf(written, "EmissionModule");
        EXPECT_EQ(bytes.size(), SafeReadObject(tree, bytes, safe, "EmissionModule"));
        ExpectSameEmission(written, safe);
        EXPECT_EQ(4, TypeTreeIterator(&tree, 0).GetNode().m_Version);
    }

    // Data of versions 1 to 3: one rate and its kind, the first bursts'
    // counts and times as fields of their own.
    struct OldEmissionModule
    {
        int32_t version = 3;
        bool enabled = true;
        int32_t type = 0;
        MinMaxCurve rate;
        // The counts differ from slot to slot and from the maximum of 9, so version 1's copy of
        // the minimum, 6 in slot 1, can be told from a stored maximum.
        uint32_t counts[4] = { 5, 6, 7, 8 };
        uint32_t maxCounts[4] = { 9, 9, 9, 9 };
        float times[4] = { 0.5f, 1.0f, 1.5f, 2.0f };
        int32_t burstCount = 2;

        static const char* GetTypeString() { return "EmissionModule"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            static const char* const kCounts[4] = { "cnt0", "cnt1", "cnt2", "cnt3" };
            static const char* const kMaxCounts[4] = { "cntmax0", "cntmax1", "cntmax2", "cntmax3" };
            static const char* const kTimes[4] = { "time0", "time1", "time2", "time3" };
            transfer.SetVersion(version);
            transfer.Transfer(enabled, "enabled");
            transfer.Align();
            // Version 3 data made here holds no rate, so the reader keeps its defaults of 10 and
            // 0.
            if (version <= 2)
            {
                transfer.Transfer(type, "m_Type");
                transfer.Transfer(rate, "rate");
            }
            for (int i = 0; i < 4; ++i)
            {
                transfer.Transfer(counts[i], kCounts[i]);
                if (version >= 2)
                    transfer.Transfer(maxCounts[i], kMaxCounts[i]);
                transfer.Transfer(times[i], kTimes[i]);
            }
            // No m_Bursts array is written: the reader has to fill the slots from the separate
            // fields alone. The count comes later than in the module's own order, which reading by
            // name allows.
            transfer.Transfer(burstCount, "m_BurstCount");
        }
    };

    TEST(EmissionModuleSerialization, OlderVersionsAreUpgraded)
    {
        struct Case
        {
            int32_t version;
            int32_t type;
            float overTime, overDistance;
            int32_t burstCount;
            uint32_t maxCount1;
        };
        // In the third row m_Type is 1, so the stored 4 lands in the rate over distance and the
        // burst count drops from 2 to 0, while the first four slots are still filled from the old
        // fields.
        const Case cases[] = {
            { 3, 0, 10.0f, 0.0f, 2, 9 },   // the counts and times into the first slots
            { 2, 0, 4.0f, 0.0f, 2, 9 },    // the rate over time
            { 2, 1, 0.0f, 4.0f, 0, 9 },    // the rate over distance, no bursts
            { 1, 0, 4.0f, 0.0f, 2, 6 },    // one count a burst
        };
        for (const Case& c : cases)
        {
            OldEmissionModule stored;
            stored.version = c.version;
            stored.type = c.type;
            stored.rate.Reset(MinMaxCurve::ModeConstant, 4.0f);
            EmissionModule read;
            SafeReadObject(StoredTreeOf(stored, "EmissionModule"), WriteValue(stored), read, "EmissionModule");
            EXPECT_EQ(c.overTime, read.rateOverTime.scalar) << c.version << " " << c.type;
            EXPECT_EQ(c.overDistance, read.rateOverDistance.scalar) << c.version << " " << c.type;
            EXPECT_EQ(c.burstCount, read.m_BurstCount) << c.version << " " << c.type;
            EXPECT_EQ(6u, read.m_Bursts[1].minCount);
            EXPECT_EQ(c.maxCount1, read.m_Bursts[1].maxCount) << c.version;
            EXPECT_EQ(1.0f, read.m_Bursts[1].time);
            EXPECT_EQ(30u, read.m_Bursts[5].minCount) << "slots 4..7 keep their defaults";
        }
    }

    // The stream of a module with the given count field and bursts array.
    Bytes StoredEmission(int32_t burstCount, uint32_t arrayCount, uint32_t elementsPresent)
    {
        EmissionModule module;
        module.m_BurstCount = 0;
        // With no bursts the record ends in two integers of four bytes, the count and the array's
        // length, which are the 8 bytes cut off below.
        Bytes bytes = WriteValue(module);
        // Drop the count and the empty array written, then put them in.
        bytes.resize(bytes.size() - 8);
        StreamBytes tail;
        tail.Int(burstCount).Int(int32_t(arrayCount));
        // The length written and the elements present are separate, so an array can claim more
        // than it holds. Element i has both counts set to i and takes 20 bytes in the order of the
        // burst's Transfer.
        for (uint32_t i = 0; i < elementsPresent; ++i)
            tail.Float(0.25f * float(i)).Int(int32_t(i)).Int(int32_t(i)).Int(1).Float(0.5f);
        bytes.insert(bytes.end(), tail.bytes.begin(), tail.bytes.end());
        return bytes;
    }

    TEST(EmissionModuleSerialization, BadCountsAreClampedOrRefused)
    {
        struct Case
        {
            int32_t burstCount;
            uint32_t arrayCount, present;
            int32_t expectedCount;
            bool corrupt;
        };
        // In the first row the count 9 becomes 8 and the ninth element is read but dropped, so the
        // reader still ends at the record's end. In the last row a million elements of 20 bytes
        // are claimed where 60 bytes follow; the count of 2, read earlier, stays.
        const Case cases[] = {
            { 9, 9, 9, 8, false },                    // count and array past the eight slots
            { -1, 0, 0, 0, false },
            { 2, 1000000, 3, 2, true },               // an array longer than the record
        };
        for (const Case& c : cases)
        {
            LogCapture log(LogCapture::kAllowErrors);
            const Bytes bytes = StoredEmission(c.burstCount, c.arrayCount, c.present);
            EmissionModule read;
            // 77 is neither the default 30 nor the 0 of element 0, so it shows whether slot 0 was
            // overwritten.
            read.m_Bursts[0].minCount = 77;
            const uint64_t end = ReadValue<StreamedReader>(bytes, read);
            if (c.corrupt)
            {
                EXPECT_LE(end, bytes.size()) << "nothing read past the record";
            }
            else
            {
                EXPECT_EQ(bytes.size(), end);
            }
            EXPECT_EQ(c.expectedCount, read.m_BurstCount);
            bool reported = false;
            for (const CapturedLogMessage& m : log.GetMessages())
                reported = reported || m.message.find("is corrupted") != std::string::npos;
            EXPECT_EQ(c.corrupt, reported) << c.arrayCount;
            EXPECT_EQ(c.corrupt || c.present == 0 ? 77u : 0u, read.m_Bursts[0].minCount) << "a refused array is not read";
            if (!c.corrupt && c.present == 9)
            {
                EXPECT_EQ(7u, read.m_Bursts[7].minCount) << "the first eight elements";
            }
        }
    }
}
