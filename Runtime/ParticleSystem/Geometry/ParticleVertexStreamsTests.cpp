// The particle stream records: strides and slots of a list, where each
// stream's values land, the random streams, and the invalid codes.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <vector>
#include "Runtime/ParticleSystem/Geometry/ParticleVertexStreams.h"
#include "Runtime/ParticleSystem/Storage/ParticleStorage.h"
#include "Tests/Support/LogSink.h"

namespace
{
    // A 40-byte list of the codes, StreamEnd after them.
    std::vector<uint8_t> StreamListOf(std::initializer_list<uint8_t> codes)
    {
        std::vector<uint8_t> list(kMaxVertexStreams + 1, StreamEnd);
        // The copy does not grow the list, so with at most 39 codes the last byte stays StreamEnd.
        std::copy(codes.begin(), codes.end(), list.begin());
        return list;
    }

    // Holds a storage of two particles and a different size for each particle and axis, so a value
    // in the wrong record or component shows. The storage is released with the fixture.
    struct StreamFixture : testing::Test
    {
        StreamFixture() : storage(ParticleStorage::Create()) { storage->Resize(2); }
        ~StreamFixture() override { ParticleStorage::Release(storage); }

        // The records of the two particles, a float each.
        std::vector<float> Write(const std::vector<uint8_t>& list, bool rotation3D = false)
        {
            const uint32_t stride = GetParticleStreamRecordStride(list.data());
            // The -1 fill makes a float that no stream wrote stand out.
            std::vector<float> records(stride / 4 * 2, -1.0f);
            WriteParticleStreamRecords(list.data(), reinterpret_cast<uint8_t*>(records.data()), stride, rotation3D, render, *storage, slots);
            return records;
        }

        ParticleStorage* storage;
        float sizes[3][2] = { { 1, 2 }, { 3, 4 }, { 5, 6 } };
        float frames[2] = { 0.5f, 0.3f };
        // Without frame values the frame streams write 0; a test that needs them points
        // frameValues at frames.
        ParticleStreamRenderInputs render{ sizes[0], sizes[1], sizes[2], nullptr, 8.0f };
        StreamSlotTable slots;
    };

    TEST_F(StreamFixture, FixedChannelsAloneNeedNoRecordBlock)
    {
        const std::vector<uint8_t> list = StreamListOf({ StreamPosition, StreamNormal, StreamColor });
        const uint32_t stride = GetParticleStreamRecordStride(list.data());
        EXPECT_EQ(0u, stride);
        // A stride of 0 asks for 0 bytes, so neither alloca nor the heap is used.
        ALLOC_PARTICLE_STREAM_RECORDS(records, stride, 100);
        EXPECT_EQ(nullptr, records);
        EXPECT_EQ(nullptr, recordsGuard.GetHeapPointer());
        // A null base goes with a stride of 0: the listed fixed channels get their mark and no
        // record is written.
        WriteParticleStreamRecords(list.data(), records, stride, false, render, *storage, slots);
        EXPECT_NE(nullptr, slots.slots[StreamNormal]) << "presence from the list alone";
        EXPECT_NE(nullptr, slots.slots[StreamColor]);
        EXPECT_EQ(nullptr, slots.slots[StreamTangent]);
    }

    TEST_F(StreamFixture, TheBlockLeavesTheStackFromTwoThousandBytesWithItsAlignment)
    {
        // 4 × 496 + 15 stays below 2000 bytes; 4 × 500 does not.
        {
            // 1984 bytes plus 15 make 1999, just under the limit. The inner scope lets the name
            // records be declared a second time.
            ALLOC_PARTICLE_STREAM_RECORDS(records, 4, 496);
            EXPECT_EQ(nullptr, recordsGuard.GetHeapPointer());
            EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(records) % 16);
        }
        // 497 particles are rounded up to 500, so the block takes 2000 bytes and comes from the
        // heap.
        ALLOC_PARTICLE_STREAM_RECORDS(records, 4, 497);
        EXPECT_NE(nullptr, recordsGuard.GetHeapPointer());
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(records) % 16);
    }

    TEST_F(StreamFixture, AFullListIsReadToItsThirtyNinthCode)
    {
        // One byte more than a full list, for a code that would be logged if the walk went too
        // far.
        std::vector<uint8_t> list(kMaxVertexStreams + 1);
        for (uint8_t code = 0; code < kMaxVertexStreams; ++code)
            list[code] = code;
        list[kMaxVertexStreams] = 200;  // never read
        LogCapture log;
        // Codes 4 to 38 add up to 74 floats, a stride of 296 bytes.
        const uint32_t stride = GetParticleStreamRecordStride(list.data());
        std::vector<float> records(stride / 4 * 2);
        WriteParticleStreamRecords(list.data(), reinterpret_cast<uint8_t*>(records.data()), stride, false, render, *storage, slots);
        EXPECT_TRUE(log.GetMessages().empty());
        const uint8_t* base = reinterpret_cast<uint8_t*>(records.data());
        // StreamCustomB4 takes the last 16 bytes, so its slot is at byte 280.
        EXPECT_EQ(base + stride - 16, slots.slots[StreamCustomB4]) << "the last stream ends the record";
        EXPECT_EQ(base, slots.slots[StreamUV]) << "the record starts after the fixed channels";
    }

    TEST_F(StreamFixture, AnInvalidCodeIsLoggedAndTakesNoRoom)
    {
        const std::vector<uint8_t> list = StreamListOf({ StreamSize1, 200, StreamAgeFraction });
        storage->agePercent[1] = 50.0f;
        LogCapture log;
        const std::vector<float> records = Write(list);
        EXPECT_TRUE(log.ExpectMessage("Unexpected Particle System vertex stream (200)", kLogTypeError));
        // One message, because the write logs the code while the stride computation skips it
        // silently.
        EXPECT_EQ(1u, log.GetMessages().size());
        ASSERT_EQ(4u, records.size());
        // Particle 0 has size 1 and age 0; particle 1 has size 2 and 50 percent, written as 0.5.
        EXPECT_EQ((std::vector<float>{ 1, 0, 2, 0.5f }), records);
    }

    TEST_F(StreamFixture, RandomStreamsFollowTheSeedAndTheAge)
    {
        // Pins the scalar generator to fixed values, so the comparisons below show more than two
        // versions agreeing with each other.
        EXPECT_EQ(2111000.0f * 1.1920930e-7f, ParticleRandom(0, 1068538453u));
        EXPECT_NEAR(0.93606436f, ParticleRandom(0, 1068538454u), 1e-7f);
        storage->randomSeed[0] = 0;
        storage->randomSeed[1] = 1;
        // Three floats a record: two seed randoms, then one age random. Particle 0 is at 0 to 2,
        // particle 1 at 3 to 5.
        const std::vector<uint8_t> list = StreamListOf({ StreamSeedRandom2, StreamAgeRandom1 });
        // An age that counts 0 steps, then one a little older.
        storage->agePercent[0] = 0.000005f;
        // 0.000005 × 100000 is 0.5, which truncates to 0 steps.
        storage->agePercent[1] = 0.000005f;
        std::vector<float> records = Write(list);
        EXPECT_EQ(ParticleRandom(0, 1068538453u), records[0]);
        EXPECT_EQ(ParticleRandom(0, 1068538454u), records[1]);
        EXPECT_EQ(ParticleRandom(1, 1068538453u), records[3]);
        EXPECT_EQ(ParticleRandom(0, 1068538454u), records[3]) << "seed 1 starts where seed 0's second component is";
        EXPECT_EQ(records[0], records[2]) << "no age steps: the seed random";
        storage->agePercent[0] = 25.0f;
        records = Write(list);
        EXPECT_NE(records[0], records[2]);
        EXPECT_EQ(ParticleRandom(0, 1068538453u + 2500000u), records[2]);
        // An undefined or huge age saturates instead of overflowing.
        storage->agePercent[0] = std::nanf("");
        storage->agePercent[1] = 1e30f;
        records = Write(list);
        // NaN counts as 0 steps, so the age random equals the seed random again.
        EXPECT_EQ(records[0], records[2]);
        EXPECT_EQ(ParticleRandom(1, 1068538453u + 2147483647u), records[5]);
    }

    TEST_F(StreamFixture, RotationSpinVelocityAndFrames)
    {
        storage->rotationZ[1] = 0.5f;
        storage->velocityX[1] = 3.0f;
        storage->animatedVelocityY[1] = 4.0f;
        render.frameValues = frames;
        // 13 floats a record: rotation at 0, spin at 3, velocity at 4, speed at 7, frame index at
        // 8, frame blend at 9 and size at 10.
        const std::vector<uint8_t> list = StreamListOf({ StreamRotation3, StreamSpin1, StreamVelocity, StreamSpeed, StreamFrameIndex, StreamFrameBlend, StreamSize3 });
        const std::vector<float> records = Write(list);
        // Without 3D rotation or angular velocity: (0, 0, z) and no spin.
        const float frame = 0.3f * 8.0f;
        // Particle 1 starts at float 13. Its speed 5 is the length of (3, 4, 0), and 0.3 × 8 gives
        // frame 2.4 with blend 0.4.
        EXPECT_EQ((std::vector<float>{ 0, 0, 0.5f, 0, 3, 4, 0, 5, frame, frame - std::trunc(frame), 2, 4, 6 }),
            std::vector<float>(records.begin() + 13, records.end()));
        EXPECT_EQ(records.data() + 4, reinterpret_cast<const float*>(slots.slots[StreamVelocity]));
        // Frame 0.5 of a 4 × 2 sheet.
        EXPECT_EQ(4.0f, records[8]);
        // 0.5 × 8 is exactly frame 4, so no fraction is left to blend.
        EXPECT_EQ(0.0f, records[9]);
    }

    // Many particles, in blocks with a short last one, around a stream the
    // geometry writes itself: every record holds its own particle's values,
    // and the geometry's floats are left as they were.
    TEST(ParticleStreamRecords, EveryParticleOfEveryBlockGetsItsOwnRecord)
    {
        // 70 makes blocks of 32, 32 and 6, and the last one splits into groups of 4 and 2, so both
        // short cases run.
        constexpr size_t kCount = 70;
        ParticleStorage* storage = ParticleStorage::Create();
        // Custom stream 1 is the one the StreamCustomB codes read.
        storage->EnableCustomData(1);
        ASSERT_TRUE(storage->Resize(kCount));
        std::vector<float> sizes(kCount);
        for (size_t i = 0; i < kCount; ++i)
        {
            storage->agePercent[i] = float(i);
            storage->randomSeed[i] = uint32_t(i * 2654435761u);
            for (int k = 0; k < 4; ++k)
                storage->customData[1][k][i] = float(i * 10 + k);
            sizes[i] = float(i) + 0.5f;
        }
        const ParticleStreamRenderInputs render{ sizes.data(), sizes.data(), sizes.data(), nullptr, 1.0f };
        // Custom data fills floats 0 to 3 and goes through the transpose. The UV pair at 4 and 5
        // stops it, so age, size and randoms at 6 to 9 are copied singly. StreamColor takes no
        // room.
        const std::vector<uint8_t> list = StreamListOf({ StreamColor, StreamCustomB4, StreamUV, StreamAgeFraction, StreamSize1, StreamSeedRandom2 });
        const uint32_t stride = GetParticleStreamRecordStride(list.data());
        ASSERT_EQ(4u * 10u, stride);
        std::vector<float> records(stride / 4 * kCount, -7.0f);
        StreamSlotTable slots;
        WriteParticleStreamRecords(list.data(), reinterpret_cast<uint8_t*>(records.data()), stride, false, render, *storage, slots);
        for (size_t i = 0; i < kCount; ++i)
        {
            const float* r = records.data() + i * 10;
            // The exact comparison also checks the four-lane random code against the scalar
            // ParticleRandom; the two -7 are the untouched UV floats.
            const std::vector<float> expected = { float(i * 10), float(i * 10 + 1), float(i * 10 + 2), float(i * 10 + 3), -7.0f, -7.0f, float(i) * 0.01f,
                float(i) + 0.5f, ParticleRandom(storage->randomSeed[i], 1068538453u), ParticleRandom(storage->randomSeed[i], 1068538454u) };
            ASSERT_EQ(expected, std::vector<float>(r, r + 10)) << "particle " << i;
        }
        ParticleStorage::Release(storage);
    }
}
