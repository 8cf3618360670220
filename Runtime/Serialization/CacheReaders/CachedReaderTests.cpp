/*
 * Compares what the read cursor hands out with a known byte pattern, for a source that keeps its
 * bytes in one array and for one that keeps them in separate blocks. A pass starts with InitRead,
 * moves and reads, and usually closes with End, whose position is checked too. The first fixture
 * can also record the blocks locked and the ranges read directly, so a read's route is tested as
 * well as its bytes. Reads out of bounds must give zeros, and the captured log shows which
 * messages they caused.
 */
#include <gtest/gtest.h>
#include "Runtime/Core/Logging/LogType.h"
#include "Runtime/Serialization/CacheReaders/CacheReaderTestSupport.h"
#include "Runtime/Serialization/CacheReaders/CachedReader.h"
#include "Runtime/Serialization/CacheReaders/MemoryCacheReader.h"
#include "Runtime/Serialization/CacheReaders/MemoryCacherReadBlocks.h"
#include "Tests/Support/LogSink.h"

namespace
{
// Not a multiple of 256, so the last block is short: blocks 0 to 2 are full and block 3 holds 232
// bytes.
const size_t kLength = 1000;

// A cursor over 1000 patterned bytes of a memory source (256-byte blocks),
// through a cacher that records the blocks locked and the direct reads.
struct MemoryCursorFixture : testing::Test
{
    // The source is bound to the array while that is still empty. The bytes arrive in the body, so
    // the source has to look at the array when a pass begins, not at construction.
    MemoryCursorFixture() : pattern(MakePattern(kLength)), source(data), recorder(source)
    {
        data.resize_uninitialized(kLength);
        memcpy(data.data(), pattern.data(), kLength);
    }

    std::string Read(uint64_t size)
    {
        // The filler is neither zero nor left to chance: a byte the reader fails to write stays
        // 0x7f and cannot pass for a zero-filled one.
        std::string bytes(size, '\x7f');
        reader.Read(bytes.data(), size);
        return bytes;
    }

    const std::string pattern;
    dynamic_array<uint8_t> data;
    MemoryCacheReader source;
    RecordingCacher recorder;
    CachedReader reader;
    LogCapture log;
};

struct ReadCase
{
    const char* name;
    uint64_t position;
    uint64_t size;
    // Block indices in the order they are locked. Block 0 leads every list because InitRead starts
    // at position 0 before SetPosition moves on.
    std::vector<int32_t> locks;
    // Position and size of each read that bypasses the blocks.
    std::vector<std::pair<uint64_t, uint64_t> > directReads;
};

TEST_F(MemoryCursorFixture, ReadsCopyTheSourceThroughTheBlocksTheyNeed)
{
    // In the fourth case, 100 to 800, block 0 gives 156 bytes, the 512 bytes of blocks 1 and 2 are
    // read directly, and block 3 gives the last 32.
    const ReadCase cases[] = {
        { "inside block 0", 10, 8, { 0 }, {} },
        { "4 bytes from block 0 and 4 from block 1", 252, 8, { 0, 1 }, {} },
        { "whole blocks direct, the rest through block 2", 0, 600, { 0, 2 }, { { 0, 512 } } },
        { "to the boundary, whole blocks, the rest", 100, 700, { 0, 3 }, { { 256, 512 } } },
        { "up to the end of the data", 900, 100, { 0, 3 }, {} },
    };
    for (const ReadCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The recorder outlives the case, so its lists are emptied before InitRead takes the first
        // lock.
        recorder.locks.clear();
        recorder.directReads.clear();
        reader.InitRead(recorder, 0, kLength);
        reader.SetPosition(c.position);
        EXPECT_EQ(Read(c.size), pattern.substr(c.position, c.size));
        EXPECT_EQ(reader.End(), c.position + c.size);
        EXPECT_EQ(recorder.locks, c.locks);
        EXPECT_EQ(recorder.directReads, c.directReads);
    }
}

TEST_F(MemoryCursorFixture, SetPositionMovesBothWaysWithinAndAcrossBlocks)
{
    // Blocks are 256 bytes: back within a block, back across blocks, to a
    // block's first and last byte and forward again.
    const uint64_t positions[] = { 700, 650, 300, 10, 255, 256, 511, 5, 996 };
    reader.InitRead(source, 0, kLength);
    for (uint64_t position : positions)
    {
        reader.SetPosition(position);
        EXPECT_EQ(reader.GetPosition(), position);
        EXPECT_EQ(Read(4), pattern.substr(position, 4)) << position;
    }
    // The last read covers 996 to 999. Ending exactly at the exclusive maximum is still in bounds.
    EXPECT_EQ(reader.End(), 1000u);
    EXPECT_FALSE(reader.IsOutOfBounds());
}

TEST_F(MemoryCursorFixture, SmallReadsInTurnCrossEveryBlock)
{
    reader.InitRead(source, 0, kLength);
    std::string bytes;
    // Sizes cycle from 1 to 13, so block edges fall inside reads: after 248 bytes the next size is
    // 12, which takes 8 bytes from block 0 and 4 from block 1. The minimum trims the last read to
    // what is left.
    for (size_t size = 1; bytes.size() < kLength; size = size % 13 + 1)
        bytes += Read(std::min(size, kLength - bytes.size()));
    EXPECT_EQ(bytes, pattern);
    EXPECT_EQ(reader.End(), kLength);
    EXPECT_FALSE(reader.IsOutOfBounds());
}

TEST_F(MemoryCursorFixture, ReadingOutOfBoundsYieldsZerosAndReportsOncePerPass)
{
    struct Case
    {
        const char* name;
        uint64_t start;
        uint64_t size;
        uint64_t readFirst; // read in bounds before the failing read
    };
    // Each case breaks one bound only, hence one message. In the second, the read from 1000 to
    // 1008 passes the length of 1000 but stays below the maximum of 1100.
    const Case cases[] = {
        { "past the maximum", 0, 100, 96 },
        { "past the source's length", 900, 200, 100 },
        { "starting past the source's length", 2000, 8, 0 },
    };
    const std::string message = CorruptFileMessage("MemoryStream");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        reader.InitRead(source, c.start, c.size);
        // The start is clamped because substr throws for a position past the string's end, as 2000
        // would be, even when no characters are asked for.
        EXPECT_EQ(Read(c.readFirst), pattern.substr(std::min(c.start, uint64_t(kLength)), c.readFirst));
        // In the first case 4 of these 8 bytes lie in the range, yet the whole read comes back as
        // zeros.
        EXPECT_EQ(Read(8), std::string(8, '\0'));
        // Bytes left in the block are not handed out any more, and nothing
        // more is reported.
        EXPECT_EQ(Read(2), std::string(2, '\0'));
        EXPECT_EQ(Read(300), std::string(300, '\0'));
        reader.Skip(4);
        reader.End();
        EXPECT_TRUE(reader.IsOutOfBounds());
        EXPECT_TRUE(log.ExpectMessage(message, kLogTypeError));
        EXPECT_EQ(log.GetMessages().size(), 1u);
        // ExpectMessage leaves the message in the list, so without this the next case would count
        // it again.
        log.Clear();
    }
}

TEST_F(MemoryCursorFixture, CheckBoundsReportsEveryFailingTestInOneCallThenNothing)
{
    reader.InitRead(source, 900, 50);
    // Before the minimum, past the maximum and past the length.
    reader.CheckBounds(0, 2000);
    reader.CheckBounds(0, 2000);
    reader.End();
    // The range is 900 to 950 and the length 1000: 0 is below 900, and 2000 is above both 950 and
    // 1000. The second call and End find the flag set and add nothing.
    EXPECT_EQ(log.GetMessages().size(), 3u);
    log.Clear();
    // A new pass reports again.
    reader.InitRead(source, 900, 50);
    EXPECT_EQ(Read(4), pattern.substr(900, 4));
    // Only the minimum fails here, as 4 is below both ends, so one message is expected.
    reader.CheckBounds(0, 4);
    reader.End();
    EXPECT_EQ(log.GetMessages().size(), 1u);
    log.Clear();
}

TEST_F(MemoryCursorFixture, Align4AndSkipMoveTheAbsolutePosition)
{
    // Position 261 is offset 5 of block 1 and rounds to offset 8, which is 264. From 255 the
    // cursor stops at the end of block 0, and the read after it has to cross into block 1.
    const std::pair<uint64_t, uint64_t> alignments[] = { { 5, 8 }, { 8, 8 }, { 11, 12 }, { 261, 264 }, { 255, 256 } };
    for (const auto& [from, to] : alignments)
    {
        reader.InitRead(source, 0, kLength);
        reader.SetPosition(from);
        reader.Align4();
        EXPECT_EQ(reader.GetPosition(), to) << from;
        EXPECT_EQ(Read(4), pattern.substr(to, 4)) << from;
        reader.End();
    }
    const std::pair<uint64_t, uint64_t> skips[] = { { 10, 20 }, { 250, 10 }, { 3, 700 } };
    for (const auto& [from, by] : skips)
    {
        reader.InitRead(source, 0, kLength);
        reader.SetPosition(from);
        reader.Skip(by);
        EXPECT_EQ(Read(4), pattern.substr(from + by, 4)) << from << "+" << by;
        EXPECT_EQ(reader.End(), from + by + 4);
    }
}

TEST_F(MemoryCursorFixture, SkippingPastTheEndIsReportedWithoutMovingTheCursorAway)
{
    // The range's end and the file length are both 1000, so the skip fails two tests and logs two
    // messages. The cursor stays at 0, and the read there gives zeros because the flag is already
    // set.
    reader.InitRead(source, 0, kLength);
    reader.Skip(UINT64_MAX);
    EXPECT_EQ(Read(4), std::string(4, '\0'));
    EXPECT_EQ(reader.End(), 0u);
    EXPECT_TRUE(log.ExpectMessage(CorruptFileMessage("MemoryStream"), kLogTypeError));
    EXPECT_TRUE(log.ExpectMessage(CorruptFileMessage("MemoryStream"), kLogTypeError));
}

TEST(MemoryCacheReaderTests, AnEmptyArrayGivesAnEmptyBlockAndZeroFilledReportedReads)
{
    dynamic_array<uint8_t> empty;
    MemoryCacheReader source(empty);
    // The two pointers start out different, so they can only compare equal if the lock call sets
    // them.
    uint8_t* start = reinterpret_cast<uint8_t*>(1);
    uint8_t* end = nullptr;
    source.LockCacheBlock(0, &start, &end);
    EXPECT_EQ(start, end);
    source.UnlockCacheBlock(0);

    LogCapture log;
    CachedReader reader;
    // An empty range at position 0 ends at the length of 0, so binding to it is in bounds and logs
    // nothing.
    reader.InitRead(source, 0, 0);
    EXPECT_TRUE(log.GetMessages().empty());
    char bytes[4] = { 1, 2, 3, 4 };
    reader.Read(bytes, sizeof(bytes));
    EXPECT_EQ(std::string(bytes, 4), std::string(4, '\0'));
    // Past the length and past the maximum.
    EXPECT_TRUE(log.ExpectMessage(CorruptFileMessage("MemoryStream"), kLogTypeError));
    EXPECT_TRUE(log.ExpectMessage(CorruptFileMessage("MemoryStream"), kLogTypeError));
    EXPECT_EQ(reader.End(), 0u);
}

// Three separate 64-byte blocks holding 150 bytes.
struct BlocksFixture : testing::Test
{
    // Members are initialised in declaration order, so the block pointers are ready when the
    // cacher takes them. Only the bytes behind them are filled in later.
    BlocksFixture() : pattern(MakePattern(150)), cacher(blocks, 150, 64)
    {
        for (size_t i = 0; i < 150; ++i)
            storage[i / 64][i % 64] = static_cast<uint8_t>(pattern[i]);
    }

    const std::string pattern;
    uint8_t storage[3][64] = {};
    uint8_t* const blocks[3] = { storage[0], storage[1], storage[2] };
    MemoryCacherReadBlocks cacher;
};

TEST_F(BlocksFixture, ReadCachedRangeCopiesAcrossBlocksAndZeroFillsPastTheEnd)
{
    struct Case
    {
        uint64_t position;
        uint64_t size;
        uint64_t present; // bytes the source has
    };
    // The first case takes 14 bytes from block 0, 64 from block 1 and 22 from block 2. The fourth
    // finds 10 bytes before the end at 150 and needs 10 zeros.
    const Case cases[] = { { 50, 100, 100 }, { 0, 150, 150 }, { 64, 64, 64 }, { 140, 20, 10 }, { 200, 8, 0 }, { 10, 0, 0 } };
    for (const Case& c : cases)
    {
        std::string bytes(c.size, '\x7f');
        ReadCachedRange(cacher, bytes.data(), c.position, c.size);
        const std::string present = pattern.substr(std::min(c.position, uint64_t(pattern.size())), c.present);
        EXPECT_EQ(bytes, present + std::string(c.size - c.present, '\0')) << c.position << "+" << c.size;
        std::string direct(c.size, '\x7f');
        // A direct read must agree with the copy through the blocks, zeros past the end included.
        cacher.DirectRead(direct.data(), c.position, c.size);
        EXPECT_EQ(direct, bytes);
    }
}

TEST_F(BlocksFixture, ACursorReadsTheBlocksInTurn)
{
    CachedReader reader;
    reader.InitRead(cacher, 0, 150);
    std::string bytes(150, '\0');
    reader.Read(bytes.data(), 30);
    // Starting at 30, this needs 34 bytes of block 0, all 64 of block 1 and the 22 that block 2
    // holds.
    reader.Read(bytes.data() + 30, 120);
    EXPECT_EQ(bytes, pattern);
    EXPECT_EQ(reader.End(), 150u);
}

TEST_F(BlocksFixture, MemorySourcesGiveTheirAddressAndName)
{
    EXPECT_EQ(cacher.GetAddressOfMemory(), storage[0]);
    EXPECT_EQ(std::string(cacher.GetPathName().c_str()), "none");
    dynamic_array<uint8_t> data;
    data.resize_initialized(10);
    MemoryCacheReader reader(data);
    EXPECT_EQ(reader.GetAddressOfMemory(), data.data());
    EXPECT_EQ(reader.GetFileLength(), 10u);
}
}
