/*
 * Drives the ring buffer store through its public calls, first from one thread and then from two.
 * The fixture gives each test a fresh store, and the tests switch growth limit and blocking to
 * reach states where a call would otherwise wait. Release, size and read expectations are given in
 * block units, because memory is handed back by whole blocks.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <vector>
#include "Runtime/Core/Threads/ThreadTestUtilities.h"
#include "Runtime/Files/Memory/RingBufferMemoryFileData.h"

namespace
{
const uint64_t kBlock = RingBufferMemoryFileData::kBlockSize;

struct RingBufferFixture : testing::Test
{
    RingBufferFixture() : ring(RingBufferMemoryFileData::Create(kMemFile)) {}
    ~RingBufferFixture() override { ring->Release(); }

    uint64_t WriteBytes(uint64_t count, uint8_t value = 0x5A)
    {
        std::vector<uint8_t> bytes(count, value);
        // The position is 0 on every call, yet successive writes append, as the size expectations
        // show.
        return ring->Write(0, count, bytes.data());
    }

    RingBufferMemoryFileData* ring;
};
}

TEST_F(RingBufferFixture, LimitedGrowthStopsAtTheBlockLimitUntilABlockIsReleased)
{
    ring->SetUnlimitedGrowth(false);
    EXPECT_EQ(4 * kBlock, WriteBytes(4 * kBlock));
    EXPECT_EQ(4 * kBlock, ring->Size());

    // Without blocking the writer gets no block instead of waiting for one.
    ring->SetBlockingEnabled(false);
    EXPECT_EQ(0u, WriteBytes(1));
    // Byte kBlock - 1 is still wanted here, so the first block stays; only releasing up to kBlock
    // frees it and makes room.
    ring->ReleaseBefore(kBlock - 1);
    EXPECT_EQ(0u, WriteBytes(1));
    ring->ReleaseBefore(kBlock);
    EXPECT_EQ(1u, WriteBytes(1));

    // A raised limit lets the writer allocate again.
    EXPECT_EQ(kBlock - 1, WriteBytes(kBlock - 1));
    // The 1 + (kBlock - 1) bytes filled the block gained by the release, so one more byte needs
    // another block.
    EXPECT_EQ(0u, WriteBytes(1));
    ring->RaiseBlockLimit(5);
    EXPECT_EQ(1u, WriteBytes(1));
}

TEST_F(RingBufferFixture, ReadsBelowTheReleasedPartGiveNothing)
{
    EXPECT_EQ(2 * kBlock, WriteBytes(2 * kBlock));
    // The position lies 10 bytes into the second block, so only the first block goes and byte
    // kBlock stays readable.
    ring->ReleaseBefore(kBlock + 10);
    uint8_t byte = 0;
    EXPECT_EQ(0u, ring->Read(kBlock - 1, 1, &byte));
    EXPECT_EQ(1u, ring->Read(kBlock, 1, &byte));
    EXPECT_EQ(2 * kBlock, ring->Size());
}

TEST_F(RingBufferFixture, ABlockedReaderReturnsWhatThereWasOnceBlockingIsDisabled)
{
    // The second block is only partly written, so it is not readable yet.
    WriteBytes(kBlock + 10);
    std::vector<uint8_t> buffer(2 * kBlock);
    uint64_t read = 0;
    // Either thread may run first: the read yields the one full block whether blocking ends before
    // it starts or while it waits.
    RunOnThreads(2, [&](int index) {
        if (index == 0)
            read = ring->Read(0, buffer.size(), buffer.data());
        else
            ring->SetBlockingEnabled(false);
    });
    EXPECT_EQ(kBlock, read);

    // Blocking on again: FinishWriting hands over the partial block.
    ring->SetBlockingEnabled(true);
    ring->FinishWriting();
    EXPECT_EQ(10u, ring->Read(kBlock, 10, buffer.data()));
    // After FinishWriting a write stores nothing, so the size stays at kBlock + 10.
    EXPECT_EQ(0u, WriteBytes(1));
    EXPECT_EQ(kBlock + 10, ring->Size());
}

TEST_F(RingBufferFixture, TwoThreadsStreamEveryByteInOrder)
{
    ring->SetUnlimitedGrowth(false);
    const uint64_t total = 6 * 1024 * 1024 + 12345;
    // The product alone repeats every 256 bytes; the shifted term changes every 8192, so data
    // displaced by whole blocks is noticed too.
    auto byteAt = [](uint64_t position) { return static_cast<uint8_t>((position * 131) ^ (position >> 13)); };
    uint64_t mismatches = 0;
    uint64_t received = 0;
    RunOnThreads(2, [&](int index) {
        // Large enough for both sides: a write takes at most 40999 bytes, a read at most 30776.
        std::vector<uint8_t> chunk(50000);
        if (index == 0)
        {
            // Odd chunk sizes make writes straddle blocks.
            for (uint64_t written = 0; written < total;)
            {
                const uint64_t count = std::min<uint64_t>(1000 + written % 40000, total - written);
                for (uint64_t i = 0; i < count; ++i)
                    chunk[i] = byteAt(written + i);
                if (ring->Write(0, count, chunk.data()) != count)
                {
                    ADD_FAILURE() << "short write at " << written;
                    ring->SetBlockingEnabled(false); // lets the reader out
                    return;
                }
                written += count;
            }
            ring->FinishWriting();
        }
        else
        {
            while (received < total)
            {
                const uint64_t count = std::min<uint64_t>(777 + received % 30000, total - received);
                if (ring->Read(received, count, chunk.data()) != count)
                {
                    ADD_FAILURE() << "short read at " << received;
                    ring->SetBlockingEnabled(false); // lets the writer out
                    return;
                }
                for (uint64_t i = 0; i < count; ++i)
                    mismatches += chunk[i] != byteAt(received + i);
                received += count;
                // With limited growth, a writer stopped at the block limit can go on only once
                // read blocks are released.
                ring->ReleaseBefore(received);
            }
        }
    });
    EXPECT_EQ(total, received);
    EXPECT_EQ(0u, mismatches);
    EXPECT_EQ(total, ring->Size());
}
