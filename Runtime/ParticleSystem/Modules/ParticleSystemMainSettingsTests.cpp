// The main settings: defaults and repairs, the clock's loop rule, the stored
// form with the upgrades of older system versions, and the sub-emitter
// records an update prepares.
#include <gtest/gtest.h>
#include <cmath>
#include "Runtime/ParticleSystem/Geometry/ParticleVertexStreams.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemMainSettings.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemMainSettingsTestSupport.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemUpdateContext.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Runtime/Serialization/SafeReader/SafeReaderTestSupport.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

namespace
{
    // The number ranges run from a table on new objects; the prewarm rules then run on one object,
    // whose second half sets again what the first check changed.
    TEST(ParticleSystemMainSettings, CheckConsistencyRepairs)
    {
        struct Case
        {
            float length, speed, delay;
            float expectedLength, expectedSpeed, expectedDelay;
        };
        // A finite value outside its range goes to the nearer bound: speed 250 becomes 100 and
        // length 2e5 becomes 100000. A non-finite value is replaced by its default instead, so an
        // infinite delay ends at 0. The last row is in range and must come back untouched.
        const Case cases[] = {
            { 0.0f, 250.0f, -1.0f, 0.1f, 100.0f, 0.0f },
            { NAN, NAN, NAN, 5.0f, 1.0f, 0.0f },
            { 2e5f, -3.0f, INFINITY, 100000.0f, 0.0f, 0.0f },
            { 3.0f, 2.0f, 1.5f, 3.0f, 2.0f, 1.5f },
        };
        for (const Case& c : cases)
        {
            // New settings loop without prewarm, so the rule that clears the delay of a looping
            // prewarm can't disturb the 1.5 expected in the last row.
            ParticleSystemMainSettings s;
            s.lengthInSec = c.length;
            s.simulationSpeed = c.speed;
            s.startDelay.scalar = c.delay;
            s.CheckConsistency();
            EXPECT_EQ(c.expectedLength, s.lengthInSec) << c.length;
            EXPECT_EQ(c.expectedSpeed, s.simulationSpeed) << c.speed;
            EXPECT_EQ(c.expectedDelay, s.startDelay.scalar) << c.delay;
        }

        // Prewarm without looping is the invalid pair. It is resolved by dropping prewarm, and the
        // delay of 3 must survive: the delay rule may not act on a prewarm that is itself being
        // dropped.
        ParticleSystemMainSettings s;
        s.looping = false;
        s.prewarm = true;
        s.startDelay.scalar = 3.0f;
        s.CheckConsistency();
        EXPECT_FALSE(s.prewarm);
        EXPECT_EQ(3.0f, s.startDelay.scalar) << "not looping keeps the delay";
        s.looping = true;
        // The check above cleared prewarm, so it has to be set again for the valid pair.
        s.prewarm = true;
        // A random delay shows that the repair replaces the whole curve: the mode must return to
        // constant as well as the scalar to 0.
        s.startDelay.Reset(MinMaxCurve::ModeRandomBetweenConstants, 3.0f);
        s.CheckConsistency();
        EXPECT_TRUE(s.prewarm);
        EXPECT_EQ(MinMaxCurve::ModeConstant, s.startDelay.minMaxState);
        EXPECT_EQ(0.0f, s.startDelay.scalar);
    }

    // With the default length of 5, a step takes off at most one loop, however far it overshoots:
    // 4 + 12 = 16 gives 11, not 1. The remainder waits for later calls.
    TEST(ParticleSystemMainSettings, TheClockGoesBackOneLoopAtATime)
    {
        ParticleSystemMainSettings s;
        PlaybackState state;
        state.cycleTime = 4.0f;
        state.AdvanceTime(s, 12.0f);
        EXPECT_EQ(11.0f, state.cycleTime);
        EXPECT_EQ(1u, state.loopCount);
        // 11 + 0.5 = 11.5 is still past the end, so a second loop comes off and leaves 6.5.
        state.AdvanceTime(s, 0.5f);
        EXPECT_EQ(6.5f, state.cycleTime);
        EXPECT_EQ(2u, state.loopCount);
        // A step of 0 also takes off a pending loop, 6.5 to 1.5, and brings the count to 3.
        state.AdvanceTime(s, 0.0f);
        EXPECT_EQ(1.5f, state.cycleTime);

        // Without looping the time stops at the length: 1.5 + 12 = 13.5 is held at 5.
        s.looping = false;
        state.AdvanceTime(s, 12.0f);
        EXPECT_EQ(5.0f, state.cycleTime);
        EXPECT_EQ(3u, state.loopCount) << "not looping counts no loop";
    }

    // Writes the top level of a system as older versions stored it: the delay as a plain float
    // rather than a curve, and the space as a bool rather than an enum value. Fields it lacks keep
    // what the reading object has or what the upgrade gives them.
    struct OldStoredSystem
    {
        // Has no default, so it must be set before the object is written; it selects which
        // upgrades the reader applies.
        int32_t version;
        float lengthInSec = 7.0f;
        float startDelay = 2.5f;
        bool moveWithTransform = false;
        int32_t randomSeed = 0;

        static const char* GetTypeString() { return "ParticleSystem"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.SetVersion(version);
            transfer.Transfer(lengthInSec, "lengthInSec");
            transfer.Transfer(startDelay, "startDelay");
            transfer.Transfer(moveWithTransform, "moveWithTransform");
            // Pads the single bool so that the seed after it starts on a 4-byte boundary.
            transfer.Align();
            transfer.Transfer(randomSeed, "randomSeed");
        }
    };

    TEST(ParticleSystemMainSettings, TheStoredFormRoundTripsInOrder)
    {
        StoredParticleSystemSettings written;
        // Length, space, playing on awake and the delay mode are moved off their defaults, so a
        // field the reader skipped would show up below.
        written.settings.lengthInSec = 2.0f;
        written.settings.randomSeed = -7;
        written.settings.moveWithTransform = kParticleSimulationCustom;
        written.settings.scalingMode = 0;
        written.settings.playOnAwake = false;
        written.settings.startDelay.Reset(MinMaxCurve::ModeRandomBetweenConstants, 1.0f);
        const Bytes bytes = WriteValue(written);
        const TypeTree tree = StoredTreeOf(written, "ParticleSystem");
        // The streamed reader gets the bytes without a tree, so this order is the format itself;
        // moving a field would break data already stored in this version.
        const char* const order[] = { "lengthInSec", "simulationSpeed", "looping", "prewarm", "playOnAwake", "autoRandomSeed", "startDelay",
            "moveWithTransform", "moveWithCustomTransform", "scalingMode", "randomSeed" };
        TypeTreeIterator child = TypeTreeIterator(&tree, 0).Children();
        for (const char* name : order)
        {
            // Stops the test before a missing child is asked for its name.
            ASSERT_FALSE(child.IsNull());
            EXPECT_STREQ(name, child.Name());
            child = child.Next();
        }
        // Kind 0 reads by position, kind 1 through the type tree. Both must consume exactly the
        // bytes written, and each starts from a new object so that one result can't stand in for
        // the other.
        for (int kind = 0; kind < 2; ++kind)
        {
            StoredParticleSystemSettings read;
            if (kind == 0)
                EXPECT_EQ(bytes.size(), ReadValue<StreamedReader>(bytes, read));
            else
                EXPECT_EQ(bytes.size(), SafeReadObject(tree, bytes, read, "ParticleSystem"));
            EXPECT_EQ(2.0f, read.settings.lengthInSec) << kind;
            EXPECT_EQ(-7, read.settings.randomSeed) << kind;
            EXPECT_EQ(kParticleSimulationCustom, read.settings.moveWithTransform) << kind;
            EXPECT_EQ(0, read.settings.scalingMode) << kind;
            EXPECT_FALSE(read.settings.playOnAwake) << kind;
            EXPECT_EQ(MinMaxCurve::ModeRandomBetweenConstants, read.settings.startDelay.minMaxState) << kind;
        }
    }

    TEST(ParticleSystemMainSettings, OlderSystemVersionsAreUpgraded)
    {
        struct Case
        {
            int32_t version;
            bool storedLocal;
            int32_t storedSeed;
            float delay;
            int32_t space;
            int32_t scaling;
            bool autoSeed;
        };
        // Each row stores a delay of 2.5, but only version 1 takes it. Seed 0 in version 1 turns
        // the automatic seed on and seed 9 in version 3 turns it off, while version 4 leaves it on
        // despite seed 9.
        const Case cases[] = {
            { 1, true, 0, 2.5f, kParticleSimulationLocal, 2, true },
            { 3, false, 9, 0.0f, kParticleSimulationWorld, 1, false },
            { 4, true, 9, 0.0f, kParticleSimulationLocal, 1, true },
        };
        for (const Case& c : cases)
        {
            OldStoredSystem stored;
            stored.version = c.version;
            // The stored bool means local when true, yet local is 0 in the enum. Converting it
            // directly would turn true into 1, which is world, so the upgrade has to invert it.
            stored.moveWithTransform = c.storedLocal;
            stored.randomSeed = c.storedSeed;
            StoredParticleSystemSettings read;
            read.settings.startDelay.scalar = 0.0f;
            SafeReadObject(StoredTreeOf(stored, "ParticleSystem"), WriteValue(stored), read, "ParticleSystem");
            EXPECT_EQ(7.0f, read.settings.lengthInSec);
            EXPECT_EQ(c.delay, read.settings.startDelay.scalar) << c.version << ": a plain delay before version 2";
            EXPECT_EQ(c.space, read.settings.moveWithTransform) << c.version;
            EXPECT_EQ(c.scaling, read.settings.scalingMode) << c.version;
            EXPECT_EQ(c.storedSeed, read.settings.randomSeed) << c.version;
            EXPECT_EQ(c.autoSeed, read.settings.autoRandomSeed) << c.version;
        }
    }

    // Holds the parts of a child system that a sub-emitter record is built from. It owns its
    // module block, so it must not be copied: both copies would destroy the same block.
    struct ChildSystem
    {
        ChildSystem() : modules(ParticleSystemModules::Create()) {}
        ~ChildSystem() { ParticleSystemModules::Destroy(modules); }
        ParticleSubEmitterChild Child(int32_t properties)
        {
            // The cast address serves only as an identity to compare later; no ParticleSystem
            // lives there, so it must not be dereferenced. The other pointers refer into this
            // object, which has to outlive their use.
            return ParticleSubEmitterChild{ reinterpret_cast<ParticleSystem*>(this), &settings, &state, modules, properties };
        }

        ParticleSystemMainSettings settings;
        PlaybackState state;
        ParticleSystemModules* modules;
    };

    TEST(ParticleSystemUpdateContext, SubEmitterRecordsComeBirthsFirst)
    {
        ChildSystem children[4];
        children[0].settings.looping = true;
        children[0].modules->initial.startLifetime.scalar = 2.0f;
        children[0].settings.startDelay.Reset(MinMaxCurve::ModeRandomBetweenConstants, 1.0f);
        children[0].settings.startDelay.minScalar = 0.0f;
        children[0].settings.randomSeed = 5;
        children[1].settings.looping = false;
        children[1].settings.lengthInSec = 3.0f;
        // The differing property values make it possible to tell which child a record came from.
        const ParticleSubEmitterChild births[3] = { children[0].Child(1), children[1].Child(2), children[2].Child(3) };
        const ParticleSubEmitterChild deaths[1] = { children[3].Child(8) };
        ParticleSubEmitterChildren groups;
        groups.births = births;
        groups.birthCount = 3;
        groups.deaths = deaths;
        groups.deathCount = 1;

        ParticleSystemMainSettings settings;
        PlaybackState state;
        ParticleSystemUpdateContext context;
        context.Init(nullptr, &settings, &state);
        // Init alone creates no records; they appear with PrepareSubEmitters.
        EXPECT_EQ(nullptr, context.subEmitterRecords);
        ASSERT_TRUE(context.PrepareSubEmitters(groups));
        ASSERT_EQ(4u, context.subEmitterRecordCount);
        // The state count is 2 although there are three birth records, so it can't serve as the
        // number of records.
        EXPECT_EQ(2, context.SubEmitterBirthStateCount()) << "three birth children";
        EXPECT_EQ(context.subEmitterRecords, context.birthRecords);
        // All records share one array: births take indices 0 to 2, so deaths begin at 3.
        EXPECT_EQ(context.subEmitterRecords + 3, context.deathRecords);
        EXPECT_EQ(0u, context.collisionCount);

        const ParticleSubEmitterRecord& looping = context.birthRecords[0];
        EXPECT_EQ(2.0f, looping.startLifetime);
        // A looping child gets the largest finite float as its duration, whereas the one-shot
        // child below keeps its length of 3.
        EXPECT_EQ(3.4028235e38f, looping.duration);
        // Between 0 and 1 the interpolated delay equals the random number itself, so it can be
        // compared directly.
        EXPECT_EQ(ParticleRandom(5, 0), looping.startDelay) << "the delay between 0 and 1 at the child's seed";
        EXPECT_EQ(3.0f, context.birthRecords[1].duration);
        EXPECT_EQ(8, context.deathRecords[0].properties);
        EXPECT_EQ(reinterpret_cast<ParticleSystem*>(&children[3]), context.deathRecords[0].system);
        // Preparing also changes the children: each is marked as a sub-emitter and its own
        // emission is stopped.
        for (const ChildSystem& child : children)
        {
            EXPECT_TRUE(child.state.isSubEmitter);
            EXPECT_TRUE(child.state.emissionStopped);
        }
        context.Clear();
        EXPECT_EQ(nullptr, context.subEmitterRecords);
        EXPECT_EQ(0u, context.birthCount);
    }
}
