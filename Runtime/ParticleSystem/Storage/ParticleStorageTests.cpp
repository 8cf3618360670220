// The particle streams: removal by swap, the stream switches on live
// particles, growth for emission, the exported record, the particle
// estimate and the shared release.
#include <gtest/gtest.h>
#include <bit>
#include <cmath>
#include <functional>
#include <thread>
#include "Runtime/Core/Containers/BitArray.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/Storage/ParticleStorage.h"

namespace
{
    // Owns one reference for the test.
    struct StorageScope
    {
        ParticleStorage* storage = ParticleStorage::Create();
        ~StorageScope() { ParticleStorage::Release(storage); }
    };

    // count particles whose position x, size and seed are their index.
    void FillNumbered(ParticleStorage& s, size_t count)
    {
        // A failed ASSERT returns from this helper alone, so the calling test would run on without
        // its numbered particles.
        ASSERT_TRUE(s.Resize(count));
        for (size_t i = 0; i < count; ++i)
        {
            s.positionX[i] = float(i);
            // The half keeps a size from being mistaken for a position: particle 4 has x 4 and
            // size 4.5, so a mix-up of the two streams shows.
            s.sizeX[i] = float(i) + 0.5f;
            s.randomSeed[i] = uint32_t(i);
            // The inverse of a one-second start lifetime.
            s.inverseStartLifetime[i] = 1.0f;
        }
    }

    TEST(ParticleStorage, KillingASwapsTheLastParticleIntoItsSlot)
    {
        StorageScope scope;
        ParticleStorage& s = *scope.storage;
        // The optional streams are switched on before the fill here, so Resize has to grow them
        // along with the rest.
        s.EnableLightFlags();
        s.EnableTrailData();
        FillNumbered(s, 5);
        // Only particle 4 gets a flag and trail points, so what slot 3 holds after the removal can
        // only have come from it.
        SetBit(s.lightFlags.data(), 4);
        s.trailData.vertexCount[4] = 2;
        s.trailData.newest[4] = 1;
        s.trailData.Vertex(4, 1) = TrailVertex{ 7, 8, 9, 1 };

        // Particle 3 is not the last, so particle 4 moves down; those below 3 stay where they are.
        s.KillBySwap(3);
        ASSERT_EQ(4u, s.Count());
        EXPECT_EQ(4.0f, s.positionX[3]);
        EXPECT_EQ(4.5f, s.sizeX[3]);
        EXPECT_EQ(4u, s.randomSeed[3]);
        EXPECT_TRUE(IsBitSet(s.lightFlags.data(), 3)) << "the light flag moves with the particle";
        EXPECT_EQ(2u, s.trailData.vertexCount[3]);
        EXPECT_EQ(1u, s.trailData.newest[3]);
        EXPECT_EQ(8.0f, s.trailData.Vertex(3, 1).y) << "and its trail ring";
        EXPECT_EQ(2.0f, s.positionX[2]);

        // A particle added where one was removed starts without a flag or
        // trail points.
        ASSERT_TRUE(s.Resize(5));
        // Slot 4 is in use again. Its bit was set and its vertex count was 2 before the removal,
        // so a leftover from the old particle would show here.
        EXPECT_FALSE(IsBitSet(s.lightFlags.data(), 4));
        EXPECT_EQ(0u, s.trailData.vertexCount[4]);
        // An empty ring starts with newest at 3, the value EnableTrailData gives live particles
        // too.
        EXPECT_EQ(3u, s.trailData.newest[4]);
    }

    TEST(ParticleStorage, SwitchesGiveLiveParticlesTheirStartingValues)
    {
        struct Case
        {
            const char* name;
            std::function<void(ParticleStorage&)> enable;
            // Reads one particle's values out of the streams the switch concerns, as a list, so
            // that cases with one to four values share one comparison.
            std::function<std::vector<float>(const ParticleStorage&, size_t)> row;
            std::vector<float> expected;  // for particle 2
        } cases[] = {
            { "rotation speed", [](ParticleStorage& s) { s.EnableRotationSpeed(); }, [](const ParticleStorage& s, size_t i) { return std::vector<float>{ s.rotationSpeedZ[i] }; },
              { 0.0f } },
            { "3D size", [](ParticleStorage& s) { s.Set3DSize(true); },
              [](const ParticleStorage& s, size_t i) { return std::vector<float>{ s.sizeX[i], s.sizeY[i], s.sizeZ[i] }; }, { 2.5f, 2.5f, 2.5f } },
            { "axis of rotation", [](ParticleStorage& s) { s.EnableAxisOfRotation(); },
              [](const ParticleStorage& s, size_t i) { return std::vector<float>{ s.axisOfRotationX[i], s.axisOfRotationY[i], s.axisOfRotationZ[i] }; },
              { 0.0f, 1.0f, 0.0f } },
            { "3D rotation with rotation speed",
              [](ParticleStorage& s) {
                  // With rotation speed already on, 3D rotation has to bring the x and y speed
                  // streams as well as the x and y angles.
                  s.EnableRotationSpeed();
                  s.Set3DRotation(true);
              },
              [](const ParticleStorage& s, size_t i) { return std::vector<float>{ s.rotationX[i], s.rotationY[i], s.rotationSpeedX[i], s.rotationSpeedY[i] }; },
              { 0.0f, 0.0f, 0.0f, 0.0f } },
            { "emitter velocity", [](ParticleStorage& s) { s.EnableEmitterVelocity(); },
              [](const ParticleStorage& s, size_t i) { return std::vector<float>{ s.emitterVelocityX[i], s.emitterVelocityY[i], s.emitterVelocityZ[i] }; },
              { 0.0f, 0.0f, 0.0f } },
            { "custom data 2", [](ParticleStorage& s) { s.EnableCustomData(1); },
              [](const ParticleStorage& s, size_t i) { return std::vector<float>{ s.customData[1][0][i], s.customData[1][3][i] }; }, { 0.0f, 0.0f } },
            { "trails", [](ParticleStorage& s) { s.EnableTrailData(); },
              [](const ParticleStorage& s, size_t i) { return std::vector<float>{ float(s.trailData.newest[i]), float(s.trailData.vertexCount[i]) }; }, { 3.0f, 0.0f } },
        };
        for (const Case& c : cases)
        {
            StorageScope scope;
            ParticleStorage& s = *scope.storage;
            // The particles exist before the switch, so enabling must size the new streams for all
            // three and fill them. For 3D size, particle 2 then reads 2.5 on each axis, copied
            // from its x size.
            FillNumbered(s, 3);
            c.enable(s);
            EXPECT_EQ(c.expected, c.row(s, 2)) << c.name;
            // The new stream grows with the particles.
            ASSERT_TRUE(s.Resize(6)) << c.name;
            // The values of the added particles are not compared. What counts is that index 5 can
            // be read from each new stream after growing from 3 to 6.
            EXPECT_EQ(c.expected.size(), c.row(s, 5).size()) << c.name;
        }
    }

    TEST(ParticleStorage, ThreeDSizeTurnedOffKeepsItsStreamsAndOnAgainCopiesX)
    {
        StorageScope scope;
        ParticleStorage& s = *scope.storage;
        FillNumbered(s, 2);
        s.Set3DSize(true);
        // A marker unlike the x size of 1.5: if switching on again kept the old y stream as it
        // was, 9 would be read at the end.
        s.sizeY[1] = 9.0f;
        s.Set3DSize(false);
        EXPECT_EQ(2u, s.sizeY.size()) << "the flag only";
        s.Set3DSize(true);
        EXPECT_EQ(1.5f, s.sizeY[1]);
    }

    TEST(ParticleStorage, EmissionStartsAtTheNextGroupOfFourUnderTheLimit)
    {
        struct Case
        {
            // The limit caps live plus emitted particles, not the stored length. With 5 live, 10
            // asked and a limit of 7, two are emitted; they start at 8, the next multiple of four,
            // and the length 10 is rounded up to 12.
            size_t live, requested, limit;
            size_t emitted, first, length;
        } cases[] = {
            { 5, 4, 100, 4, 8, 12 },
            { 0, 1, 100, 1, 0, 4 },
            { 8, 4, 100, 4, 8, 12 },
            { 5, 10, 7, 2, 8, 12 },
            // A limit lowered below the live particles.
            { 5, 3, 4, 0, 5, 5 },
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << c.live << " live, " << c.requested << " asked, limit " << c.limit);
            StorageScope scope;
            ParticleStorage& s = *scope.storage;
            FillNumbered(s, c.live);
            // No case expects 99, so the one that emits nothing also shows that first is written,
            // with the live count of 5.
            size_t first = 99;
            EXPECT_EQ(c.emitted, s.GrowForEmission(c.requested, c.limit, first));
            EXPECT_EQ(c.first, first);
            EXPECT_EQ(c.length, s.Count());
            if (c.emitted != 0)
            {
                EXPECT_EQ(0u, s.positionX.capacity() % 32) << "reserved in multiples of 32";
            }
            // The gap before the new group reads as the last particle.
            for (size_t i = c.live; i < first && c.emitted != 0; ++i)
                EXPECT_EQ(float(c.live - 1), s.positionX[i]) << i;
        }
    }

    TEST(ParticleStorage, ClearEmptiesEveryStreamTriggerListAndTriggerBit)
    {
        StorageScope scope;
        ParticleStorage& s = *scope.storage;
        s.SetTriggerFlags(true);
        FillNumbered(s, 40);
        // Index 39 is the last particle; it is marked in the bits and in each list, so Clear has
        // both to empty.
        SetBit(s.triggerFlags.data(), 39);
        for (ParticleWordStream& list : s.triggerLists)
            list.push_back(39u);
        s.Clear();
        EXPECT_EQ(0u, s.Count());
        for (const ParticleWordStream& list : s.triggerLists)
            EXPECT_TRUE(list.empty());
        EXPECT_EQ(0u, s.sizeX.size());
        // Growing back to 40 puts bit 39 in use again, where a bit that Clear left behind would be
        // seen.
        ASSERT_TRUE(s.Resize(40));
        EXPECT_FALSE(IsBitSet(s.triggerFlags.data(), 39));
        // Unlike Set3DSize(false), which leaves its streams in place, this switch gives the memory
        // back.
        s.SetTriggerFlags(false);
        EXPECT_EQ(0u, s.triggerFlags.capacity()) << "off frees the bits";
    }

    TEST(ParticleStorage, TheExportedRecordTellsLifetimesAndFillsWhatIsAbsent)
    {
        StorageScope scope;
        ParticleStorage& s = *scope.storage;
        FillNumbered(s, 2);
        s.SetSubEmitterAccumulators(1);
        // An inverse lifetime of 0.5 means 1 / 0.5 = 2 seconds in all. At 25 percent of its age
        // the particle has 75 percent of them left, 1.5 seconds.
        s.agePercent[1] = 25.0f;
        s.inverseStartLifetime[1] = 0.5f;
        s.rotationZ[1] = 0.75f;
        s.color[1] = std::bit_cast<uint32_t>(ColorRGBA32(1, 2, 3, 4));
        s.subEmitterAccumulators[0][1] = 0.25f;
        ParticleExportRecord record;
        // A marker for the one field that must stay untouched. Axis of rotation and emitter
        // velocity have no stream here either, but the export fills them with (0, 1, 0) and zero.
        record.rotationSpeed = Vector3f(-1, -1, -1);
        s.ExportParticles(1, 1, &record);
        EXPECT_EQ(1.5f, record.remainingLifetime);
        EXPECT_EQ(2.0f, record.startLifetime);
        // Without 3D size the single x size is written to all three axes, while the single angle
        // goes to z alone.
        EXPECT_TRUE(Vector3f(1.5f, 1.5f, 1.5f) == record.size);
        EXPECT_TRUE(Vector3f(0, 0, 0.75f) == record.rotation);
        EXPECT_TRUE(Vector3f(0, 1, 0) == record.axisOfRotation);
        EXPECT_TRUE(Vector3f() == record.emitterVelocity);
        EXPECT_TRUE(Vector3f(-1, -1, -1) == record.rotationSpeed) << "not written without the stream";
        EXPECT_EQ(ColorRGBA32(1, 2, 3, 4), record.color);
        EXPECT_EQ(1u, record.randomSeed);
        EXPECT_EQ(0.25f, record.subEmitterAccumulators[0]);
        // One accumulator stream was asked for, so the record's second entry is filled with 0.
        EXPECT_EQ(0.0f, record.subEmitterAccumulators[1]);
    }

    TEST(ParticleStorage, TheEstimateAddsTheLargestBurstRunWithinALifetime)
    {
        const ParticleBurstEstimate one[] = { { 0.0f, 30 } };
        // 2 seconds at 10 a second keep 20 alive, and the burst adds 30.
        EXPECT_EQ(50u, EstimateMaxParticles(2.0f, 10.0f, one, 1));
        // Each burst gathers those after it within a lifetime: the third
        // with the fourth is the largest run.
        const ParticleBurstEstimate runs[] = { { 0.0f, 5 }, { 1.0f, 6 }, { 2.0f, 7 }, { 3.5f, 8 } };
        // 1.5 * 1.5 = 2.25 rounds up to 3. The runs starting at each burst are 5 + 6 = 11, 6 + 7 =
        // 13, 7 + 8 = 15 and 8. The burst at 3.5 counts with the one at 2.0 although it is exactly
        // a lifetime later.
        EXPECT_EQ(3u + 15u, EstimateMaxParticles(1.5f, 1.5f, runs, 4));
        EXPECT_EQ(0u, EstimateMaxParticles(-1.0f, 10.0f, nullptr, 0));
        // NaN fails every ordered comparison, so a check for a value below zero would not catch
        // it; it needs its own case.
        EXPECT_EQ(0u, EstimateMaxParticles(std::nanf(""), 10.0f, nullptr, 0));

        // The estimate is cut to the limit and rounded up to a multiple of 32: 50 becomes 64, and
        // 50 cut to 10 becomes 32. The last case shows a further ceiling, since 70000 is under its
        // limit and still gives 50016, which is 50000 rounded up.
        EXPECT_EQ(64u, ParticlesReservedForPlay(50, 1000));
        EXPECT_EQ(32u, ParticlesReservedForPlay(50, 10));
        EXPECT_EQ(50016u, ParticlesReservedForPlay(70000, 100000));
    }

    TEST(ParticleStorage, TheLastReleaseOnAnotherThreadFreesItWithTheModules)
    {
        ParticleSystemModules* modules = ParticleSystemModules::Create();
        ASSERT_NE(nullptr, modules);
        // A curve the module set must free.
        modules->noise.remap.Reset(MinMaxCurve::ModeRandomBetweenCurves, 2.0f);
        // No StorageScope here: the test hands out both references itself, and a scope would
        // release a third time. The modules are not freed by the test either, as they go with the
        // storage.
        ParticleStorage* storage = ParticleStorage::Create(modules);
        EXPECT_EQ(modules, storage->GetModules());
        FillNumbered(*storage, 100);
        storage->Retain();
        ParticleStorage::Release(storage);
        EXPECT_EQ(100u, storage->Count()) << "one reference left";
        // The second of the two references is dropped on the other thread, so neither storage nor
        // modules may be touched from here on.
        std::thread job([storage] { ParticleStorage::Release(storage); });
        job.join();
    }
}
