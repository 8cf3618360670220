/*
 * Exercises ThreadedStreamBuffer from its bare limit arithmetic up to two threads sharing a ring,
 * then in growable and read-only mode. The single-threaded ring test has to submit before it reads
 * and release before it writes into the next lap, since a side that waited there would have no
 * other thread to wake it. In the two-thread tests side 0 writes and side 1 reads, both taking
 * sizes and alignments from the same values so that reads mirror writes. Growable recordings are
 * checked by replaying their block through a second, read-only stream.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/Core/Threads/Semaphore.h"
#include "Runtime/Core/Threads/ThreadTestUtilities.h"
#include "Runtime/Core/Threads/ThreadedStreamBuffer.h"
#include "Tests/Support/LogSink.h"

namespace
{
// One row for either limit function: the total published by the opposite side, the asking side's
// own lap base, the ring size, and the offset that side may reach in its current lap.
struct LimitCase
{
    uint32_t published;
    uint32_t base;
    uint32_t size;
    uint32_t expected;
};

TEST(ThreadedStreamBufferLimits, TheWriterStopsAtTheReadersReleaseOneLapOn)
{
    // The limit is the signed difference plus the size, clamped to 0..size. In the first row 300 -
    // 1024 + 1024 gives 300; in the sixth, the wrapped difference is -32, which leaves 992. The
    // last row is so far behind that the sum stays negative and clamps to 0.
    const LimitCase cases[] = {
        { 300, 1024, 1024, 300 },
        { 0, 1024, 1024, 0 },
        { 1024, 1024, 1024, 1024 },
        { 1000, 0, 1024, 1024 },
        // Totals and bases wrap at 32 bits.
        { 0xFFFFFC00u + 300, 0, 1024, 300 },
        { 0xFFFFFFF0u, 0x10u, 1024, 992 },
        { 0, 0x7FFFFFFFu, 1024, 0 },
    };
    for (const LimitCase& c : cases)
        EXPECT_EQ(c.expected, RingWriteLimit(c.published, c.base, c.size)) << c.published << " " << c.base;
}

TEST(ThreadedStreamBufferLimits, TheReaderStopsAtWhatTheWriterSubmitted)
{
    // Here the size is only a cap and is not added. 5000 - 1024 is 3976 and clamps to 1024; 0x64
    // against a base of 0xFFFFFC00 is 1124 across the wrap and clamps too. A base ahead of the
    // total, as in the last row, yields 0 and not a huge unsigned count.
    const LimitCase cases[] = {
        { 300, 0, 1024, 300 },
        { 1024, 1024, 1024, 0 },
        { 5000, 1024, 1024, 1024 },
        { 0x64, 0xFFFFFC00u, 1024, 1024 },
        { 0xFFFFFC00u + 50, 0xFFFFFC00u, 1024, 50 },
        { 0, 0x10u, 1024, 0 },
    };
    for (const LimitCase& c : cases)
        EXPECT_EQ(c.expected, RingReadLimit(c.published, c.base, c.size)) << c.published << " " << c.base;
}

const uint32_t kPiece = 100;

uint8_t PatternByte(uint32_t piece, uint32_t offset)
{
    // The factor 31 is odd, so at a given offset the byte repeats only after 256 pieces. Data left
    // from an earlier lap therefore shows: piece 10 overwrites piece 0, and their bytes differ by
    // 310 mod 256 = 54.
    return (uint8_t)(piece * 31 + offset * 7 + 1);
}

// Fills one piece but does not publish it; the caller decides when to submit. The offset is set
// only on success, because a failed ASSERT returns early from this void function.
void WritePiece(ThreadedStreamBuffer& stream, uint32_t piece, uint32_t* offset)
{
    uint8_t* target = static_cast<uint8_t*>(stream.GetWritePointer(kPiece, 4));
    ASSERT_NE(nullptr, target);
    for (uint32_t i = 0; i < kPiece; ++i)
        target[i] = PatternByte(piece, i);
    *offset = (uint32_t)(target - stream.GetReadBuffer());
}

// Checks the piece in place without releasing it, so its room stays closed to the writer until the
// caller calls ReleaseReads.
void ReadPiece(ThreadedStreamBuffer& stream, uint32_t piece, uint32_t* offset)
{
    const uint8_t* source = static_cast<const uint8_t*>(stream.GetReadPointer(kPiece, 4));
    ASSERT_NE(nullptr, source);
    for (uint32_t i = 0; i < kPiece; ++i)
        ASSERT_EQ(PatternByte(piece, i), source[i]) << piece << " at " << i;
    *offset = (uint32_t)(source - stream.GetReadBuffer());
}

TEST(ThreadedStreamBufferRing, BothSidesMoveToTheStartAtTheSamePiece)
{
    ThreadedStreamBuffer stream(ThreadedStreamBuffer::kModeRing, 1024, kMemDefault);
    // The tenth piece ends at 1000. An eleventh would end at 1100, past 1024, so it starts again
    // at 0 and the last 24 bytes of the lap stay unused.
    const uint32_t expectedOffsets[13] = { 0, 100, 200, 300, 400, 500, 600, 700, 800, 900, 0, 100, 200 };
    uint32_t offset = 0;
    for (uint32_t piece = 0; piece < 10; ++piece)
    {
        WritePiece(stream, piece, &offset);
        EXPECT_EQ(expectedOffsets[piece], offset);
    }
    stream.SubmitWrites();
    for (uint32_t piece = 0; piece < 10; ++piece)
    {
        ReadPiece(stream, piece, &offset);
        EXPECT_EQ(expectedOffsets[piece], offset);
        // Released up to total 300: the next lap may use offsets 0..300.
        if (piece == 2)
            stream.ReleaseReads();
    }
    // These three pieces end at offset 300, exactly the limit opened by the release above, so the
    // writer gets through without waiting.
    for (uint32_t piece = 10; piece < 13; ++piece)
    {
        WritePiece(stream, piece, &offset);
        EXPECT_EQ(expectedOffsets[piece], offset);
    }
    stream.SubmitWrites();
    stream.ReleaseReads();
    for (uint32_t piece = 10; piece < 13; ++piece)
    {
        ReadPiece(stream, piece, &offset);
        EXPECT_EQ(expectedOffsets[piece], offset);
    }
}

TEST(ThreadedStreamBufferRing, APieceLargerThanTheRingIsRefusedOnBothSides)
{
    LogCapture log;
    ThreadedStreamBuffer stream(ThreadedStreamBuffer::kModeRing, 256, kMemDefault);
    EXPECT_EQ(nullptr, stream.GetWritePointer(257, 4));
    EXPECT_EQ(nullptr, stream.GetReadPointer(257, 4));
    // 3 & 2 is not 0, so 3 is no power of two; the inline path declines it and the checked path
    // refuses it.
    EXPECT_EQ(nullptr, stream.GetWritePointer(8, 3));
    log.ExpectMessage("ThreadedStreamBuffer: a piece is larger than the ring buffer", kLogTypeAssert);
    log.ExpectMessage("ThreadedStreamBuffer: a piece is larger than the ring buffer", kLogTypeAssert);
    log.ExpectMessage("ThreadedStreamBuffer: the alignment must be a power of two", kLogTypeError);
}

// The writer fills more than the ring without submitting: it must hand over
// what it holds before it waits, or both sides would wait for ever.
TEST(ThreadedStreamBufferRing, AWriterThatRunsOutOfRoomPublishesWhatItHolds)
{
    ThreadedStreamBuffer stream(ThreadedStreamBuffer::kModeRing, 1024, kMemDefault);
    // 40 pieces of 100 bytes are 4000 bytes, nearly four times the ring, so the writer must run
    // out of room before its only explicit submit.
    const uint32_t kPieces = 40;
    FinishWithin(60, "the writer and the reader of an overfull ring", [&] {
        RunOnThreads(2, [&](int side) {
            uint32_t offset;
            for (uint32_t piece = 0; piece < kPieces; ++piece)
            {
                if (side == 0)
                {
                    WritePiece(stream, piece, &offset);
                    continue;
                }
                ReadPiece(stream, piece, &offset);
                stream.ReleaseReads();
            }
            // Publishes the tail: pieces written after the last wait for room would otherwise stay
            // invisible, leaving the reader asleep.
            if (side == 0)
                stream.SubmitWrites();
        });
    });
}

// A command stream through a small ring: ids, 32- and 64-bit arguments and
// streamed payloads of every size, each byte checked by the reader.
TEST(ThreadedStreamBufferRing, TwoThreadsPassCommandsAndStreamedPayloadsIntact)
{
    const uint32_t kCommands = 3000;
    const uint32_t kChunk = 256;
    ThreadedStreamBuffer stream(ThreadedStreamBuffer::kModeRing, 1024, kMemDefault);
    // Changed by the reader side alone. Errors are counted and the loop carries on, because a
    // reader that left early would stop releasing room and leave the writer waiting.
    uint32_t badCommands = 0;
    uint32_t badPayloads = 0;
    RunOnThreads(2, [&](int side) {
        std::vector<uint8_t> payload;
        for (uint32_t command = 0; command < kCommands; ++command)
        {
            // Command 21 has 273 bytes, which takes two chunks of 256 or less; larger payloads
            // exceed the whole ring. Command 0 computes to 0 and so has no payload.
            const uint32_t payloadSize = (command % 7 == 0) ? (command * 13) % 3000 : 0;
            const uint32_t alignment = (command % 3 == 0) ? 16 : 4;
            payload.resize(payloadSize);
            if (side == 0)
            {
                stream.WriteValue<uint32_t>(command);
                stream.WriteValue<uint8_t>((uint8_t)command);
                // The shift puts the command number in the upper 32 bits only, so an argument cut
                // to its lower half would read as 0.
                stream.WriteValue<uint64_t>((uint64_t)command << 33);
                stream.SubmitWrites();
                if (payloadSize == 0)
                    continue;
                for (uint32_t i = 0; i < payloadSize; ++i)
                    payload[i] = (uint8_t)(command + i);
                stream.WriteStreamingData(payload.data(), payloadSize, alignment, kChunk);
                continue;
            }
            if (stream.ReadValue<uint32_t>() != command || stream.ReadValue<uint8_t>() != (uint8_t)command || stream.ReadValue<uint64_t>() != ((uint64_t)command << 33))
                ++badCommands;
            stream.ReleaseReads();
            if (payloadSize == 0)
                continue;
            stream.ReadStreamingData(payload.data(), payloadSize, alignment, kChunk);
            for (uint32_t i = 0; i < payloadSize; ++i)
                if (payload[i] != (uint8_t)(command + i))
                {
                    ++badPayloads;
                    break;
                }
        }
    });
    EXPECT_EQ(0u, badCommands);
    EXPECT_EQ(0u, badPayloads);
}

// Without polling, both sides sleep in the stream at every piece, and each
// piece fills the whole ring. Between those sleeps the two sides wait for
// each other only on their own semaphores, never in the stream, so nothing
// but the publish a sleeping side waits for can wake it: a missed wake-up
// hangs the test.
TEST(ThreadedStreamBufferRing, EveryPublishWakesTheSideSleepingOnIt)
{
    const uint32_t kRounds = 3000;
    const uint32_t kRing = 64;
    ThreadedStreamBuffer stream(ThreadedStreamBuffer::kModeRing, kRing, kMemDefault);
    // Set before the threads start, as both sides use this count.
    stream.SetSpinCount(0);
    Semaphore pieceRead;
    Semaphore roomTaken;
    uint32_t badPieces = 0;
    FinishWithin(60, "two sides that sleep at every piece", [&] {
        RunOnThreads(2, [&](int side) {
            for (uint32_t round = 0; round < kRounds; ++round)
            {
                if (side == 0)
                {
                    // Sleeps until the reader releases the previous piece.
                    uint8_t* target = static_cast<uint8_t*>(stream.GetWritePointer(kRing, 4));
                    // Signalled once the room is held but before the piece is submitted, so the
                    // reader can already be waiting in the stream when the publish comes.
                    roomTaken.Signal();
                    memset(target, (int)(round & 0xFF), kRing);
                    stream.SubmitWrites();
                    pieceRead.WaitForSignal();
                    continue;
                }
                roomTaken.WaitForSignal();
                // Sleeps until the writer publishes this piece.
                const uint8_t* source = static_cast<const uint8_t*>(stream.GetReadPointer(kRing, 4));
                // The fill value changes every round, so a piece left from the round before is
                // noticed at either end of the ring.
                if (source[0] != (uint8_t)round || source[kRing - 1] != (uint8_t)round)
                    ++badPieces;
                // Signalled before the release on purpose: the writer can then ask for room while
                // the ring is still full. In the opposite order it would find the room free and
                // not sleep.
                pieceRead.Signal();
                stream.ReleaseReads();
            }
        });
    });
    EXPECT_EQ(0u, badPieces);
}

// 5000 bytes pass through a 512-byte ring only if the skipping reader keeps releasing chunks. The
// value written behind the payload then shows that both positions are still in step.
TEST(ThreadedStreamBufferRing, SkippingAStreamedPayloadStillReleasesItsRoom)
{
    ThreadedStreamBuffer stream(ThreadedStreamBuffer::kModeRing, 512, kMemDefault);
    std::vector<uint8_t> payload(5000, 0x5A);
    uint32_t after = 0;
    RunOnThreads(2, [&](int side) {
        if (side == 0)
        {
            stream.WriteStreamingData(payload.data(), (uint32_t)payload.size(), 4, 128);
            stream.WriteValue<uint32_t>(0xABCD);
            stream.SubmitWrites();
            return;
        }
        stream.ReadStreamingData(nullptr, (uint32_t)payload.size(), 4, 128);
        after = stream.ReadValue<uint32_t>();
        stream.ReleaseReads();
    });
    EXPECT_EQ(0xABCDu, after);
}

TEST(ThreadedStreamBufferGrowable, GrowsByTheGranularityOrThePieceAndNeverBlocks)
{
    ThreadedStreamBuffer stream(ThreadedStreamBuffer::kModeGrowable, 0, kMemDefault);
    EXPECT_EQ(0u, stream.GetBufferSize());
    memset(stream.GetWritePointer(16, 4), 1, 16);
    // The piece needs only 16 bytes, so growth uses the larger granularity of 8192.
    EXPECT_EQ(8192u, stream.GetBufferSize());
    memset(stream.GetWritePointer(7984, 4), 2, 7984);
    EXPECT_EQ(8000u, stream.GetWrittenSize());
    // Needs 8000 + 10000 = 18000 bytes. The piece exceeds the granularity, so the buffer grows by
    // the piece: 8192 + 10000 = 18192.
    memset(stream.GetWritePointer(10000, 4), 3, 10000);
    EXPECT_EQ(18192u, stream.GetBufferSize());
    EXPECT_EQ(18000u, stream.GetWrittenSize());

    // A recording is replayed through a read-only stream over its block.
    ThreadedStreamBuffer replay;
    // The replay reads the recording's own block, so the recording must neither grow nor be
    // destroyed while the replay is in use.
    replay.CreateReadOnly(stream.GetReadBuffer(), stream.GetWrittenSize());
    const uint8_t* first = static_cast<const uint8_t*>(replay.GetReadPointer(16, 4));
    const uint8_t* second = static_cast<const uint8_t*>(replay.GetReadPointer(7984, 4));
    const uint8_t* third = static_cast<const uint8_t*>(replay.GetReadPointer(10000, 4));
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(1, first[15]);
    EXPECT_EQ(2, second[7983]);
    EXPECT_EQ(3, third[9999]);

    stream.ResetPositions();
    EXPECT_EQ(0u, stream.GetWrittenSize());
    EXPECT_EQ(18192u, stream.GetBufferSize());
}

// An aligned position may lie past the old end: growth must still cover the
// whole piece.
TEST(ThreadedStreamBufferGrowable, GrowthCoversAPieceWhoseAlignedStartPassesTheEnd)
{
    ThreadedStreamBuffer stream(ThreadedStreamBuffer::kModeGrowable, 10, kMemDefault);
    for (int i = 0; i < 9; ++i)
        stream.WriteValue<uint8_t>((uint8_t)i);
    // Position 9 aligns to 12, so the piece ends at 8204. Adding just the granularity to the old
    // size would give 10 + 8192 = 8202, two bytes short.
    uint8_t* piece = static_cast<uint8_t*>(stream.GetWritePointer(8192, 4));
    ASSERT_NE(nullptr, piece);
    EXPECT_EQ(12, piece - stream.GetReadBuffer());
    EXPECT_GE(stream.GetBufferSize(), 8204u);
    memset(piece, 0xEE, 8192);
}

TEST(ThreadedStreamBufferGrowable, AnEmptyStreamedPayloadIsOnlyItsSizeWord)
{
    ThreadedStreamBuffer stream(ThreadedStreamBuffer::kModeGrowable, 0, kMemDefault);
    stream.WriteStreamingData(nullptr, 0, 4, 4096);
    EXPECT_EQ(4u, stream.GetWrittenSize());
    const uint8_t bytes[6] = { 1, 2, 3, 4, 5, 6 };
    stream.WriteStreamingData(bytes, 6, 4, 4);
    // Size word, then chunks of 4 and 2 (padded to 4), each with its marker.
    EXPECT_EQ(4u + 4 + 4 + 4 + 4 + 4, stream.GetWrittenSize());

    ThreadedStreamBuffer replay;
    replay.CreateReadOnly(stream.GetReadBuffer(), stream.GetWrittenSize());
    // The empty payload must be read too: it consumes the size word, without which the next read
    // would start 4 bytes early.
    replay.ReadStreamingData(nullptr, 0, 4, 4096);
    uint8_t copy[6] = {};
    replay.ReadStreamingData(copy, 6, 4, 4);
    EXPECT_EQ(0, memcmp(bytes, copy, 6));
}

TEST(ThreadedStreamBufferReadOnly, NeverBlocksAndLeavesTheCallersBlockAlone)
{
    LogCapture log;
    const uint32_t block[2] = { 7, 9 };
    ThreadedStreamBuffer stream;
    stream.CreateReadOnly(block, sizeof(block));
    EXPECT_EQ(7u, stream.ReadValue<uint32_t>());
    EXPECT_EQ(9u, stream.ReadValue<uint32_t>());
    // With no data left GetReadPointer returns null, and ReadValue hands back its zero-initialised
    // value.
    EXPECT_EQ(0u, stream.ReadValue<uint32_t>());
    EXPECT_EQ(nullptr, stream.GetWritePointer(4, 4));
    log.ExpectMessage("ThreadedStreamBuffer: read past the end of the data", kLogTypeError);
    log.ExpectMessage("ThreadedStreamBuffer: the stream is read-only", kLogTypeError);
    stream.Destroy();
    // Destroy returns the stream to its default-constructed state, which is read-only mode without
    // a buffer; the caller's block keeps its contents.
    EXPECT_EQ(ThreadedStreamBuffer::kModeReadOnly, stream.GetMode());
    EXPECT_EQ(nullptr, stream.GetReadBuffer());
    EXPECT_EQ(7u, block[0]);
    EXPECT_EQ(9u, block[1]);
}
}
