#include <gtest/gtest.h>
#include <unistd.h>
#include "Runtime/Core/Logging/LogType.h"
#include "Runtime/Files/Async/AsyncReadManager.h"
#include "Runtime/Files/File.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileTestSupport.h"
#include "Runtime/Serialization/CacheReaders/CacheReaderTestSupport.h"
#include "Runtime/Serialization/CacheReaders/CachedReader.h"
#include "Runtime/Serialization/CacheReaders/FileCacherRead.h"
#include "Tests/Support/LogSink.h"

namespace
{
const uint64_t kCacheSize = 7168;
const char kShortFileMessage[] = "m_FileSize - position < size";

// A patterned file of three full 7168-byte blocks and 1000 bytes more in a
// temporary folder.
struct FileCacherFixture : testing::Test
{
    FileCacherFixture() : path(folder / "data.bin"), pattern(MakePattern(3 * kCacheSize + 1000))
    {
        WriteRawFile(path, pattern);
    }

    static std::string Read(CachedReader& reader, uint64_t size)
    {
        std::string bytes(size, '\x7f');
        reader.Read(bytes.data(), size);
        return bytes;
    }

    // Returns once every request queued before has been served.
    static void WaitForQueuedReads() { AsyncReadCloseCachedFile("/no-such-cached-file"); }

    TemporaryFolder folder;
    const std::string path;
    const std::string pattern;
    LogCapture log;
};

TEST_F(FileCacherFixture, ReadsReturnTheFilesBytesThroughBlocksAndDirectReads)
{
    struct Case
    {
        const char* name;
        uint64_t position;
        uint64_t size;
        std::vector<int32_t> locks;
        std::vector<std::pair<uint64_t, uint64_t> > directReads;
    };
    const uint64_t length = pattern.size();
    const Case cases[] = {
        { "inside a block", 100, 50, { 0 }, {} },
        { "straddling two blocks", 7000, 400, { 0, 1 }, {} },
        { "block 0 direct, 2832 bytes through the cache", 0, 10000, { 0, 1 }, { { 0, kCacheSize } } },
        { "ending at the end of the file", length - 300, 300, { 0, 3 }, {} },
        { "the whole file", 0, length, { 0, 3 }, { { 0, 3 * kCacheSize } } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FileCacherRead cacher(path.c_str(), kCacheSize);
        RecordingCacher recorder(cacher);
        CachedReader reader;
        reader.InitRead(recorder, 0, length);
        reader.SetPosition(c.position);
        EXPECT_EQ(Read(reader, c.size), pattern.substr(c.position, c.size));
        EXPECT_EQ(reader.End(), c.position + c.size);
        EXPECT_EQ(recorder.locks, c.locks);
        EXPECT_EQ(recorder.directReads, c.directReads);
    }
}

// One cursor per pass, as one per object: a pass that starts in the block
// the cacher served last binds to it without locking, and must read, clip
// and bound exactly as one that locks.
TEST_F(FileCacherFixture, PassesStartingInTheServedBlockReadAsPassesThatLockIt)
{
    struct Case
    {
        const char* name;
        uint64_t position;
        uint64_t size;    // the pass's range
        uint64_t read;    // bytes read
        bool inBounds;    // false: zeros, the corrupt-file message, no move
        int32_t served;   // the cacher's served block before the pass
    };
    const uint64_t last = 3 * kCacheSize;
    const Case cases[] = {
        { "first pass locks block 0", 100, 50, 50, true, -1 },
        { "in block 0", 150, 60, 60, true, 0 },
        { "from block 0 across into block 1", 7100, 200, 200, true, 0 },
        { "in block 1, after the crossing", kCacheSize + 500, 100, 100, true, 1 },
        { "in block 1, reading past the range's end", kCacheSize + 700, 10, 20, false, 1 },
        { "in the short last block, locking it", last + 100, 100, 100, true, 1 },
        { "in the short last block", last + 900, 100, 100, true, 3 },
        { "at the file's end, just past the served block", last + 1000, 10, 10, false, 3 },
        { "before the served block", 200, 30, 30, true, 3 },
    };
    FileCacherRead cacher(path.c_str(), kCacheSize);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cacher.GetServedBlock().block, c.served);
        CachedReader reader;
        reader.InitRead(cacher, c.position, c.size);
        EXPECT_EQ(Read(reader, c.read), c.inBounds ? pattern.substr(c.position, c.read) : std::string(c.read, '\0'));
        EXPECT_EQ(reader.IsOutOfBounds(), !c.inBounds);
        EXPECT_EQ(reader.End(), c.position + (c.inBounds ? c.read : 0));
        EXPECT_EQ(log.GetMessages().size(), c.inBounds ? 0u : 1u);
        log.Clear();
    }
}

TEST_F(FileCacherFixture, TakesItsLengthAndAbsolutePathAtConstruction)
{
    const core::string previous = FileSystem::SetCurrentDirectory(folder.Path().c_str());
    FileCacherRead cacher("data.bin", kCacheSize);
    FileSystem::SetCurrentDirectory(previous.c_str());
    EXPECT_EQ(std::string(cacher.GetPathName().c_str()), path);
    EXPECT_EQ(cacher.GetFileLength(), pattern.size());
    EXPECT_EQ(cacher.GetCacheSize(), kCacheSize);
    EXPECT_EQ(cacher.GetAddressOfMemory(), nullptr);
    EXPECT_TRUE(log.ExpectMessage("GetAddressOfMemory called on CacheReaderBase which does not support it", kLogTypeError));
}

TEST_F(FileCacherFixture, LockingABlockReadsTheNextOneAhead)
{
    FileCacherRead cacher(path.c_str(), kCacheSize);
    uint8_t* start = nullptr;
    uint8_t* end = nullptr;
    cacher.LockCacheBlock(0, &start, &end);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(start), end - start), pattern.substr(0, kCacheSize));
    cacher.UnlockCacheBlock(0);
    WaitForQueuedReads();
    // Block 1 changes on disk after it was read ahead: the cacher serves the
    // bytes it read before.
    const std::string changed = MakePattern(kCacheSize, 5);
    FILE* file = fopen(path.c_str(), "r+b");
    ASSERT_NE(file, nullptr);
    fseek(file, kCacheSize, SEEK_SET);
    fwrite(changed.data(), 1, changed.size(), file);
    fclose(file);
    cacher.LockCacheBlock(1, &start, &end);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(start), end - start), pattern.substr(kCacheSize, kCacheSize));
    cacher.UnlockCacheBlock(1);
    // The last block holds only the file's remaining bytes; past it, none.
    cacher.LockCacheBlock(3, &start, &end);
    EXPECT_EQ(uint64_t(end - start), 1000u);
    cacher.UnlockCacheBlock(3);
    cacher.LockCacheBlock(4, &start, &end);
    EXPECT_EQ(start, end);
    cacher.UnlockCacheBlock(4);
}

TEST_F(FileCacherFixture, BlocksLockedInOrderComeFromLongerRunsWithTheirOwnBytes)
{
    // 1 KB blocks: the runs read ahead double, from one block to sixteen
    // by the end, and the last block holds the file's last 1000 bytes. The
    // second pass starts over with a block read alone.
    const uint64_t blockSize = 1024;
    const int32_t blockCount = int32_t((pattern.size() + blockSize - 1) / blockSize);
    FileCacherRead cacher(path.c_str(), blockSize);
    for (int pass = 0; pass < 2; ++pass)
    {
        for (int32_t block = 0; block < blockCount; ++block)
        {
            uint8_t* start = nullptr;
            uint8_t* end = nullptr;
            cacher.LockCacheBlock(block, &start, &end);
            EXPECT_EQ(std::string(reinterpret_cast<char*>(start), end - start), pattern.substr(block * blockSize, blockSize)) << block;
            cacher.UnlockCacheBlock(block);
        }
    }
    EXPECT_TRUE(log.GetMessages().empty());
}

TEST_F(FileCacherFixture, DestroyingTheCacherClosesTheFileSoARewrittenFileIsReadFresh)
{
    {
        FileCacherRead cacher(path.c_str(), kCacheSize);
        CachedReader reader;
        reader.InitRead(cacher, 0, pattern.size());
        EXPECT_EQ(Read(reader, pattern.size()), pattern);
        reader.End();
    }
    // A new file under the same name: the reader thread would still read
    // the old one through a file it kept open.
    const std::string rewritten = MakePattern(pattern.size(), 9);
    WriteRawFile(folder / "new.bin", rewritten);
    ASSERT_EQ(rename((folder / "new.bin").c_str(), path.c_str()), 0);
    FileCacherRead cacher(path.c_str(), kCacheSize);
    CachedReader reader;
    reader.InitRead(cacher, 0, rewritten.size());
    EXPECT_EQ(Read(reader, rewritten.size()), rewritten);
    reader.End();
}

TEST_F(FileCacherFixture, DirectReadsPastTheEndReadOnlyTheFilesBytesAndZeroTheRest)
{
    struct Case
    {
        const char* name;
        uint64_t position;
        uint64_t size;
        uint64_t present;
        bool reported;
    };
    const uint64_t length = pattern.size();
    const Case cases[] = {
        { "inside the file", 5, 20000, 20000, false },
        { "running past the end", length - 8, 16, 8, true },
        { "starting past the end", length + 100, 16, 0, true },
        { "nothing at the end", length, 0, 0, false },
    };
    FileCacherRead cacher(path.c_str(), kCacheSize);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string bytes(c.size, '\x7f');
        cacher.DirectRead(bytes.data(), c.position, c.size);
        const std::string present = c.present != 0 ? pattern.substr(c.position, c.present) : std::string();
        EXPECT_EQ(bytes, present + std::string(c.size - c.present, '\0'));
        if (c.reported)
        {
            EXPECT_TRUE(log.ExpectMessage(kShortFileMessage, kLogTypeError));
        }
        EXPECT_EQ(log.GetMessages().size(), c.reported ? 1u : 0u);
        log.Clear();
    }
}

TEST_F(FileCacherFixture, AFileTruncatedAfterwardsGivesZerosNeverEarlierBytes)
{
    const std::string corrupt = CorruptFileMessage(path);
    FileCacherRead cacher(path.c_str(), kCacheSize);
    CachedReader reader;
    reader.InitRead(cacher, 0, pattern.size());
    // Both slots now hold blocks 0 and 1.
    EXPECT_EQ(Read(reader, 16), pattern.substr(0, 16));
    WaitForQueuedReads();
    ASSERT_EQ(truncate(path.c_str(), 100), 0);

    // Block 2 goes into the slot that held block 0; block 3 was read ahead.
    const uint64_t blockStarts[] = { 2 * kCacheSize, 3 * kCacheSize };
    for (uint64_t at : blockStarts)
    {
        reader.SetPosition(at);
        EXPECT_EQ(Read(reader, 16), std::string(16, '\0')) << at;
        EXPECT_TRUE(log.ExpectMessage(corrupt, kLogTypeError)) << at;
    }
    reader.End();

    std::string bytes(kCacheSize, '\x7f');
    cacher.DirectRead(bytes.data(), 0, kCacheSize);
    EXPECT_EQ(bytes, std::string(kCacheSize, '\0'));
    EXPECT_TRUE(log.ExpectMessage(corrupt, kLogTypeError));

    // Both faults at once: past the length taken at construction, and gone.
    cacher.DirectRead(bytes.data(), pattern.size() - 8, 16);
    EXPECT_EQ(bytes.substr(0, 16), std::string(16, '\0'));
    EXPECT_TRUE(log.ExpectMessage(kShortFileMessage, kLogTypeError));
    EXPECT_TRUE(log.ExpectMessage(corrupt, kLogTypeError));
}

// A memory file of the same pattern, which the tests shrink while a cacher
// reads it: no stream buffer keeps bytes a shrunk memory file lost.
struct ShrinkingFileFixture : testing::Test
{
    ShrinkingFileFixture() : pattern(MakePattern(3 * kCacheSize + 1000))
    {
        GetFileSystem()->AcquireMemoryFileSystem();
        Write(pattern.size());
    }
    ~ShrinkingFileFixture() override
    {
        GetFileSystem()->Delete(kPath, false);
        GetFileSystem()->ReleaseMemoryFileSystem();
    }

    // The file becomes the pattern's first size bytes.
    void Write(size_t size)
    {
        File file;
        ASSERT_TRUE(file.Open(kPath, kFileModeWrite));
        ASSERT_TRUE(file.Write(pattern.data(), size));
    }
    // The bytes block hands out, locked and unlocked again.
    static std::string Lock(FileCacherRead& cacher, int32_t block)
    {
        uint8_t* start = nullptr;
        uint8_t* end = nullptr;
        cacher.LockCacheBlock(block, &start, &end);
        cacher.UnlockCacheBlock(block);
        return std::string(reinterpret_cast<char*>(start), end - start);
    }

    static constexpr const char* kPath = "mem:/shrinking.bin";
    const std::string pattern;
    LogCapture log;
};

TEST_F(ShrinkingFileFixture, ASlotServesABlockAgainOnlyAfterItsOwnReadSucceeded)
{
    FileCacherRead cacher(kPath, kCacheSize);
    // Block 0 served, block 1 read ahead.
    EXPECT_EQ(Lock(cacher, 0), pattern.substr(0, kCacheSize));
    FileCacherFixture::WaitForQueuedReads();
    Write(100);
    // Block 1 was read before: its bytes stand. Serving it reads blocks 2
    // and 3 ahead into the slot that served block 0, and that read fails:
    // the slot must not hand out block 0's bytes as theirs.
    EXPECT_EQ(Lock(cacher, 1), pattern.substr(kCacheSize, kCacheSize));
    EXPECT_TRUE(log.GetMessages().empty());
    for (int32_t block : { 2, 3 })
    {
        EXPECT_EQ(Lock(cacher, block), std::string(block == 3 ? 1000 : kCacheSize, '\0')) << block;
        EXPECT_TRUE(log.ExpectMessage(CorruptFileMessage(cacher.GetPathName().c_str()), kLogTypeError)) << block;
    }
}

TEST_F(ShrinkingFileFixture, AfterAFailedReadABlockServedBeforeIsReadAgain)
{
    FileCacherRead cacher(kPath, kCacheSize);
    EXPECT_EQ(Lock(cacher, 0), pattern.substr(0, kCacheSize));
    FileCacherFixture::WaitForQueuedReads();
    Write(100);
    // Block 2 is read into the slot that held block 0 and fails: block 0 is
    // gone with it, so asking for it again reads, and fails, again.
    for (int32_t block : { 2, 0 })
    {
        EXPECT_EQ(Lock(cacher, block), std::string(kCacheSize, '\0')) << block;
        EXPECT_TRUE(log.ExpectMessage(CorruptFileMessage(cacher.GetPathName().c_str()), kLogTypeError)) << block;
    }
}

TEST(FileCacherReadTests, ReadsAMemoryFile)
{
    FileSystem* fileSystem = GetFileSystem();
    fileSystem->AcquireMemoryFileSystem();
    const std::string pattern = MakePattern(5000);
    {
        File file;
        ASSERT_TRUE(file.Open("mem:/cachedata.bin", kFileModeWrite));
        ASSERT_TRUE(file.Write(pattern.data(), pattern.size()));
    }
    {
        FileCacherRead cacher("mem:/cachedata.bin", 1024);
        CachedReader reader;
        reader.InitRead(cacher, 1000, 3000);
        std::string bytes(3000, '\0');
        reader.Read(bytes.data(), 100);
        reader.Read(bytes.data() + 100, 2900);
        EXPECT_EQ(bytes, pattern.substr(1000, 3000));
        EXPECT_EQ(reader.End(), 4000u);
    }
    fileSystem->Delete("mem:/cachedata.bin", false);
    fileSystem->ReleaseMemoryFileSystem();
}
}
