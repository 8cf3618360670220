/*
 * Writes known bytes through the write cursor into an array sink and a block sink, then reads the
 * sink back and compares. A test locks the first block with InitWrite, writes or moves, and calls
 * CompleteWriting, which fixes the sink's size at the cursor's position. Some tests drive a sink
 * without a cursor to check its sizes, capacity and block counts directly.
 */
#include <gtest/gtest.h>
#include "Runtime/Core/Logging/LogType.h"
#include "Runtime/Serialization/CacheReaders/BlockMemoryCacheWriter.h"
#include "Runtime/Serialization/CacheReaders/CacheReaderTestSupport.h"
#include "Runtime/Serialization/CacheReaders/CachedWriter.h"
#include "Runtime/Serialization/CacheReaders/MemoryCacherReadBlocks.h"
#include "Runtime/Serialization/CacheReaders/MemoryCacheWriter.h"
#include "Tests/Support/LogSink.h"

namespace
{
std::string ArrayBytes(const dynamic_array<uint8_t>& data)
{
    return std::string(reinterpret_cast<const char*>(data.data()), data.size());
}

std::string BlockBytes(BlockMemoryCacheWriter& sink)
{
    // Reading back goes through the sink's own blocks and stops at the written size, so unused
    // bytes of the last block are left out.
    MemoryCacherReadBlocks source(sink.GetBlocks(), sink.GetWrittenSize(), int32_t(sink.GetCacheSize()));
    std::string bytes(sink.GetWrittenSize(), '\0');
    ReadCachedRange(source, bytes.data(), 0, bytes.size());
    return bytes;
}

// Writes bytes in pieces of the given size (the last one shorter).
void WriteInPieces(CachedWriter& writer, const std::string& bytes, size_t piece)
{
    for (size_t at = 0; at < bytes.size(); at += piece)
        writer.Write(bytes.data() + at, std::min(piece, bytes.size() - at));
}

// Chosen around the 256-byte block: 255 stops one byte short of its end, 256 fills it exactly, 300
// crosses it, and 1000 is cut into three whole blocks and 232 bytes.
const size_t kPieceSizes[] = { 1, 7, 255, 256, 300, 1000 };

TEST(CachedWriterTests, WritesInAnyPiecesReachTheArrayWhichEndsExactlyAtTheWrittenSize)
{
    const std::string pattern = MakePattern(1000);
    for (size_t piece : kPieceSizes)
    {
        dynamic_array<uint8_t> data;
        MemoryCacheWriter sink(data);
        CachedWriter writer;
        writer.InitWrite(sink);
        WriteInPieces(writer, pattern, piece);
        EXPECT_EQ(writer.GetPosition(), 1000u);
        EXPECT_TRUE(writer.CompleteWriting());
        EXPECT_EQ(ArrayBytes(data), pattern) << piece;
        // Locking block 3 grew the array to 1024 bytes, so completing has to give back the spare
        // 24 in capacity as well as in size.
        EXPECT_EQ(data.capacity(), 1000u) << piece;
    }
}

TEST(CachedWriterTests, WritesInAnyPiecesReachTheBlocksWhichAreKeptForTheWrittenSize)
{
    const std::string pattern = MakePattern(1000);
    for (size_t piece : kPieceSizes)
    {
        BlockMemoryCacheWriter sink(kMemSerialization);
        CachedWriter writer;
        writer.InitWrite(sink);
        WriteInPieces(writer, pattern, piece);
        EXPECT_TRUE(writer.CompleteWriting());
        EXPECT_EQ(sink.GetWrittenSize(), 1000u);
        EXPECT_EQ(BlockBytes(sink), pattern) << piece;
    }
}

TEST(CachedWriterTests, AWriteReachingTheBlockEndLocksTheNextBlock)
{
    dynamic_array<uint8_t> data;
    MemoryCacheWriter sink(data);
    CachedWriter writer;
    writer.InitWrite(sink);
    const std::string bytes = MakePattern(256);
    writer.Write(bytes.data(), 255);
    EXPECT_EQ(data.size(), 256u);
    // One byte is left in block 0, but the inline path needs the size to be strictly smaller. The
    // write therefore takes the slow path and locks block 1, which grows the array although no
    // byte is stored there yet.
    writer.Write(bytes.data() + 255, 1);
    EXPECT_EQ(data.size(), 512u);
    EXPECT_EQ(writer.GetPosition(), 256u);
    EXPECT_TRUE(writer.CompleteWriting());
    EXPECT_EQ(ArrayBytes(data), bytes);
}

TEST(CachedWriterTests, Align4WritesZeroBytesUpToTheNextMultipleOf4)
{
    dynamic_array<uint8_t> data;
    MemoryCacheWriter sink(data);
    CachedWriter writer;
    writer.InitWrite(sink);
    // Non-zero bytes go in first, so the zeros found later at 5 to 7 can only come from Align4.
    writer.Write(std::string(16, '\xff').data(), 16);
    writer.SetPosition(0);
    writer.Write("abcde", 5);
    writer.Align4();
    EXPECT_EQ(writer.GetPosition(), 8u);
    writer.Align4();
    EXPECT_EQ(writer.GetPosition(), 8u);
    // CompleteWriting cuts the sink at the cursor, so stopping at 8 would lose the second half.
    writer.SetPosition(16);
    EXPECT_TRUE(writer.CompleteWriting());
    EXPECT_EQ(ArrayBytes(data), std::string("abcde\0\0\0", 8) + std::string(8, '\xff'));
}

TEST(CachedWriterTests, SetPositionMovesAcrossBlocksAndSkippedBytesAreZero)
{
    BlockMemoryCacheWriter sink(kMemSerialization);
    CachedWriter writer;
    writer.InitWrite(sink);
    // Jumps from block 0 to offset 88 of block 2, passing over block 1 without writing to it.
    writer.SetPosition(600);
    writer.Write("xyz", 3);
    writer.SetPosition(10);
    writer.Write("ab", 2);
    // The cursor stands at 12 after the second write. It has to return to 603 or completing would
    // drop the bytes at 600.
    writer.SetPosition(603);
    EXPECT_TRUE(writer.CompleteWriting());
    std::string expected(603, '\0');
    expected.replace(10, 2, "ab");
    expected.replace(600, 3, "xyz");
    EXPECT_EQ(BlockBytes(sink), expected);
}

TEST(MemoryCacheWriterTests, CompleteWritingLeavesSizeAndCapacityExactly)
{
    const uint64_t sizes[] = { 37, 0, 256, 300 };
    for (uint64_t size : sizes)
    {
        dynamic_array<uint8_t> data;
        MemoryCacheWriter sink(data);
        uint8_t* start = nullptr;
        uint8_t* end = nullptr;
        // Locking block 1 without block 0 before it must still grow the array to cover both, so
        // every size below is reached by cutting 512 bytes down.
        sink.LockCacheBlock(1, &start, &end);
        EXPECT_EQ(start, data.data() + 256);
        EXPECT_EQ(end - start, 256);
        sink.UnlockCacheBlock(1);
        EXPECT_TRUE(sink.CompleteWriting(size));
        EXPECT_EQ(data.size(), size);
        EXPECT_EQ(data.capacity(), size);
    }
}

TEST(BlockMemoryCacheWriterTests, WrittenBytesNeverMoveAndCompleteWritingKeepsSizeOver256PlusOneBlocks)
{
    BlockMemoryCacheWriter sink(kMemSerialization);
    CachedWriter writer;
    writer.InitWrite(sink);
    const std::string first = MakePattern(300);
    writer.Write(first.data(), first.size());
    // 300 bytes reach into block 1, so two block addresses are noted before the large write makes
    // the sink grow.
    const std::vector<uint8_t*> earlyBlocks(sink.GetBlocks(), sink.GetBlocks() + 2);
    const std::string more = MakePattern(70000, 1);
    writer.Write(more.data(), more.size());
    EXPECT_EQ(std::vector<uint8_t*>(sink.GetBlocks(), sink.GetBlocks() + 2), earlyBlocks);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(earlyBlocks[0]), 256), first.substr(0, 256));
    EXPECT_TRUE(writer.CompleteWriting());
    EXPECT_EQ(BlockBytes(sink), first + more);

    // The count is size / 256 + 1, so 512 keeps a third block although two would hold the bytes,
    // and 0 keeps one. Going from 0 to 1000 shows that completing can also add blocks, from 1 to
    // 4.
    const std::pair<uint64_t, size_t> completions[] = { { 70300, 70300 / 256 + 1 }, { 512, 3 }, { 0, 1 }, { 1000, 4 } };
    for (const auto& [size, blocks] : completions)
    {
        EXPECT_TRUE(sink.CompleteWriting(size));
        EXPECT_EQ(sink.GetBlockCount(), blocks) << size;
        EXPECT_EQ(sink.GetWrittenSize(), size);
    }
    // Each completion keeps at least one block, so the first one survives them all at its old
    // address.
    EXPECT_EQ(sink.GetBlocks()[0], earlyBlocks[0]);
}

TEST(CacheWriterTests, WritersDoNotGiveOutTheirMemory)
{
    dynamic_array<uint8_t> data;
    MemoryCacheWriter memory(data);
    BlockMemoryCacheWriter blocks(kMemSerialization);
    CacheWriterBase* const writers[] = { &memory, &blocks };
    for (CacheWriterBase* writer : writers)
    {
        // A fresh capture for each writer, so the message expected below must come from that
        // writer's own call.
        LogCapture log;
        EXPECT_EQ(writer->GetAddressOfMemory(), nullptr);
        EXPECT_TRUE(log.ExpectMessage("GetAddressOfMemory called on CacheWriterBase which does not support it", kLogTypeError));
        EXPECT_EQ(std::string(writer->GetPathName().c_str()), "MemoryStream");
        EXPECT_EQ(writer->GetCacheSize(), 256u);
    }
}
}
