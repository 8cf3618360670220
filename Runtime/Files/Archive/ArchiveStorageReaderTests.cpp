/*
 * Checks the archive reader against archives built in memory, written to a temporary folder or to
 * a mounted memory file system, and read back. Damaged archives are made by patching single fields
 * at offsets worked out from the header layout, so those offsets must follow any change to the
 * layout. The threading tests hold a reader inside a file read and watch the block cache's
 * counters meanwhile. Results are compared with the source bytes, the logged messages and, for
 * oversized fields, the memory that was asked for.
 */
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <thread>
#include <functional>
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Utilities/EngineVersion.h"
#include "Runtime/Files/Archive/ArchiveStorageReader.h"
#include "Runtime/Files/Archive/ArchiveTestBuilders.h"
#include "Runtime/Files/FileContents.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/Memory/MemoryFileEntry.h"
#include "Runtime/Files/Memory/MemoryFileSystem.h"
#include "Tests/Support/AllocationGrowth.h"
#include "Tests/Support/LogSink.h"

namespace
{
// Releases the reader (and its file count after a successful Open).
struct ReaderHolder
{
    // Allocated under kMemFile because ArchiveStorageReader::Release frees it under that label.
    ReaderHolder() : reader(NewWithLabel<ArchiveStorageReader>(kMemFile)) {}
    ~ReaderHolder()
    {
        // The file count goes back first, because Release may destroy the reader. After an
        // unsuccessful Open there is no count to return: the reader dropped it itself.
        if (opened)
            reader->ReleaseFile();
        reader->Release();
    }
    int Open(const std::string& path)
    {
        const int result = reader->Open(path.c_str(), 0);
        opened = result == kArchiveReadOK;
        return result;
    }
    std::vector<uint8_t> Read(uint64_t position, uint64_t size)
    {
        std::vector<uint8_t> bytes(size);
        uint64_t read = 0;
        EXPECT_TRUE(reader->Read(position, size, bytes.data(), read));
        // Cut to what was delivered, so a short read shows up as a difference when the caller
        // compares.
        bytes.resize(read);
        return bytes;
    }
    ArchiveStorageReader* reader;
    bool opened = false;
};

// Memory files under "gate:" whose reads wait while the gate is closed, so
// that a reader can be held inside a block fill. Waits are bounded.
class GatedFileHandler : public MemoryFileSystem
{
public:
    // Mounted for the object's lifetime. Tests declare the gate before the ReaderHolder, so the
    // reader closes its file before the handler is unmounted.
    GatedFileHandler() : MemoryFileSystem("gate:/") { GetFileSystem()->Mount(this); }
    ~GatedFileHandler() override { GetFileSystem()->Unmount(this); }

    bool ReadAt(FileSystemEntry& entry, uint64_t position, uint64_t size, void* buffer, uint64_t& actual) override
    {
        if (closed.load())
        {
            // Counts arrivals and never goes down, so a test can wait for a reader to have reached
            // the gate.
            ++waiting;
            // After 1000 waits of 10 ms, at least 10 seconds, the read goes on with the gate still
            // closed, so a broken test ends instead of hanging.
            for (int i = 0; i < 1000 && closed.load(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return MemoryFileSystem::ReadAt(entry, position, size, buffer, actual);
    }

    // Open at first, which lets the archive be written and its header read before a test closes
    // the gate.
    std::atomic<bool> closed{ false };
    std::atomic<int> waiting{ 0 };
};

// Polls for 10 seconds or a little more. The condition is evaluated once more at the end and that
// answer is returned, so it must bear being called repeatedly.
template<class Condition>
bool WaitFor(Condition condition)
{
    for (int i = 0; i < 1000 && !condition(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return condition();
}
}

TEST(ArchiveStorageReader, ReadsBackWhatTheWriterWrote)
{
    TemporaryFolder folder;
    const std::vector<uint8_t> text = CompressibleBytes(300000);
    const std::vector<uint8_t> noise = NoiseBytes(100000);
    std::vector<uint8_t> all = text;
    all.insert(all.end(), noise.begin(), noise.end());
    for (bool temporary : { false, true })
    {
        SCOPED_TRACE(temporary);
        const std::string path = folder / (temporary ? "temporary.tarvo" : "direct.tarvo");
        // The text splits into blocks of 131072, 131072 and 37856 bytes and the noise into 65536
        // and 34464. The 150000 bytes read at 200000 below are thus 62144 from block 1, 37856 from
        // block 2 and 50000 from block 3.
        ASSERT_TRUE(WriteTestArchive(path, { { text, kCompressionLz4, 131072, false }, { noise, kCompressionLz4, 65536, false } },
            { { "text.assets", 0, 300000, 4 }, { "noise.resS", 300000, 100000, 0 } }, temporary));
        ReaderHolder holder;
        ASSERT_EQ(kArchiveReadOK, holder.Open(path));
        ASSERT_EQ(2u, holder.reader->GetNodes().size());
        EXPECT_TRUE(holder.reader->IsDirectoryReady());
        EXPECT_EQ(400000u, holder.reader->GetUncompressedSize());
        EXPECT_EQ(all, holder.Read(0, 400000));
        // Blocks 1 and 2 (LZ4) and 3 (stored raw) in one read.
        EXPECT_EQ(Slice(all, 200000, 150000), holder.Read(200000, 150000));

        // Starts at 1 so that the checks for 0 prove that Read resets the count even when it
        // fails.
        uint64_t read = 1;
        uint8_t byte;
        EXPECT_FALSE(holder.reader->Read(400000, 1, &byte, read));
        EXPECT_EQ(0u, read);
        // Reading nothing succeeds inside the stream, while a position at the end fails.
        EXPECT_TRUE(holder.reader->Read(5, 0, &byte, read));
        EXPECT_EQ(0u, read);
    }
}

TEST(ArchiveStorageReader, ThreadsShareOneFillOfAWholeBlock)
{
    GatedFileHandler gate;
    const std::vector<uint8_t> data = CompressibleBytes(100000);
    const std::vector<uint8_t> archive = BuildCurrentArchive({ Lz4Block(data) }, { { "a", 0, 100000, 0 } });
    ASSERT_TRUE(WriteBytesToFile(archive.data(), archive.size(), core::string("gate:/shared.tarvo")));
    ReaderHolder holder;
    ASSERT_EQ(kArchiveReadOK, holder.Open("gate:/shared.tarvo"));

    // Closed only after Open, whose own reads would otherwise wait at the gate.
    gate.closed = true;
    std::vector<std::vector<uint8_t> > results(4);
    std::vector<std::thread> threads;
    threads.emplace_back([&] { results[0] = holder.Read(0, 1000); });
    // From here the first thread is inside the block's fill, so the others arrive while the block
    // is cached but not yet decompressed.
    ASSERT_TRUE(WaitFor([&] { return gate.waiting.load() == 1; }));
    // Positions 20000, 40000 and 60000 all lie in the one block of 100000 bytes.
    for (int i = 1; i < 4; ++i)
        threads.emplace_back([&, i] { results[i] = holder.Read(i * 20000, 1000); });
    // Gives the other threads time to reach the waiting block. If one comes later, it finds the
    // block filled and the counts below still hold.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    gate.closed = false;
    for (std::thread& thread : threads)
        thread.join();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Slice(data, i * 20000, 1000), results[i]);
    // Four reads, one fill: a second one would mean that a thread decompressed the block for
    // itself.
    EXPECT_EQ(1u, holder.reader->GetBlockFillCount());
    EXPECT_EQ(1u, holder.reader->GetCachedBlockCount());
}

TEST(ArchiveStorageReader, StreamedBlocksDecodeInWindows)
{
    GatedFileHandler gate;
    const std::vector<uint8_t> data = CompressibleBytes(300000);
    const std::vector<uint8_t> archive = BuildCurrentArchive({ LzmaBlock(data, true) }, { { "a", 0, 300000, 0 } });
    ASSERT_TRUE(WriteBytesToFile(archive.data(), archive.size(), core::string("gate:/streamed.tarvo")));
    ReaderHolder holder;
    ASSERT_EQ(kArchiveReadOK, holder.Open("gate:/streamed.tarvo"));
    EXPECT_TRUE(holder.reader->HasStreamedCompressedBlocks());

    // A reader held inside its window leaves the entry to itself: a second
    // reader of the same block gets an entry of its own.
    gate.closed = true;
    std::vector<uint8_t> first;
    std::vector<uint8_t> second;
    std::thread a([&] { first = holder.Read(0, 1000); });
    ASSERT_TRUE(WaitFor([&] { return gate.waiting.load() == 1; }));
    std::thread b([&] { second = holder.Read(200000, 1000); });
    // Checked while the first reader is still held, so the second entry cannot be the first one
    // used again.
    EXPECT_TRUE(WaitFor([&] { return holder.reader->GetCachedBlockCount() == 2; }));
    gate.closed = false;
    a.join();
    b.join();
    EXPECT_EQ(Slice(data, 0, 1000), first);
    EXPECT_EQ(Slice(data, 200000, 1000), second);

    // Forward reads continue the stream; a backwards one starts it over.
    const uint32_t fills = holder.reader->GetBlockFillCount();
    // Picks up where the second reader stopped, at 201000. The 70000 bytes are more than a window
    // of 64 KiB, so the decoder has to move on at least once without a new fill.
    EXPECT_EQ(Slice(data, 201000, 70000), holder.Read(201000, 70000));
    EXPECT_EQ(fills, holder.reader->GetBlockFillCount());
    // Behind both windows ([0, 64 KiB) and the one that ended at 271000).
    EXPECT_EQ(Slice(data, 150000, 5000), holder.Read(150000, 5000));
    // A decoder cannot step back, so reaching 150000 means starting the block again from its
    // beginning, which counts as one more fill.
    EXPECT_EQ(fills + 1, holder.reader->GetBlockFillCount());
    // Runs to the end of the block at 300000, over several windows in a single call.
    EXPECT_EQ(Slice(data, 5100, 294900), holder.Read(5100, 294900));
}

TEST(ArchiveStorageReader, StreamedLz4BlockCannotBeRead)
{
    TemporaryFolder folder;
    const std::string path = folder / "lz4stream.tarvo";
    ASSERT_TRUE(WriteRawBytes(path, BuildCurrentArchive({ Lz4Block(CompressibleBytes(1000), true) }, {})));
    ReaderHolder holder;
    // Opening succeeds because the block table itself is sound; the unsupported combination only
    // matters once the block is read.
    ASSERT_EQ(kArchiveReadOK, holder.Open(path));
    std::vector<uint8_t> bytes(100);
    uint64_t read = 0;
    EXPECT_FALSE(holder.reader->Read(0, 100, bytes.data(), read));
    EXPECT_EQ(0u, read);
}

// Puts the same two files into each format and expects the same directory and bytes. In the old
// web and raw formats the data stream begins with the directory itself, so a read from 0 returns
// directory bytes there and file bytes elsewhere.
TEST(ArchiveStorageReader, ReadsEveryFormat)
{
    TemporaryFolder folder;
    const std::vector<uint8_t> first = CompressibleBytes(3000, 1);
    const std::vector<uint8_t> second = NoiseBytes(70000);
    std::vector<uint8_t> both = first;
    both.insert(both.end(), second.begin(), second.end());
    const std::vector<TestArchiveNode> nodes = { { "level0", 0, 3000, 4 }, { "level0.resS", 3000, 70000, 0 } };
    const std::vector<uint8_t> payload = BuildLegacyPayload({ { "level0", first }, { "level0.resS", second } });
    // What the payload holds besides the two files is the directory in front of them.
    const uint64_t payloadDirectory = payload.size() - both.size();
    CurrentArchiveOptions lzmaInfo;
    lzmaInfo.infoType = kCompressionLzma;
    CurrentArchiveOptions lz4InfoAtEnd;
    lz4InfoAtEnd.infoType = kCompressionLz4;
    lz4InfoAtEnd.flags |= kArchiveFlagBlockInfoAtEnd;
    CurrentArchiveOptions web6;
    web6.webVersion6 = true;

    // dataStart serves only as a mark: when it is not 0, the stream is expected to begin with the
    // payload's directory.
    struct Case { const char* name; std::vector<uint8_t> archive; bool nodesAfterOpen; uint64_t dataStart; };
    const Case cases[] = {
        { "LZMA block info", BuildCurrentArchive({ LzmaBlock(first, false), StoredBlock(second) }, nodes, lzmaInfo), true, 0 },
        { "LZ4 block info at the end", BuildCurrentArchive({ Lz4Block(first), LzmaBlock(second, true) }, nodes, lz4InfoAtEnd), true, 0 },
        { "web version 6", BuildCurrentArchive({ Lz4Block(first), StoredBlock(second) }, nodes, web6), true, 0 },
        { "web version 3", BuildLegacyWebArchive(kArchiveSignatureWeb, 3, payload), false, payloadDirectory },
        { "web version 1", BuildLegacyWebArchive(kArchiveSignatureWeb, 1, payload), false, payloadDirectory },
        { "raw version 4", BuildLegacyWebArchive(kArchiveSignatureRaw, 4, payload), true, payloadDirectory },
        { "block archive", BuildLegacyBlockArchive(5, { LzmaBlock(first, false), StoredBlock(second) }, nodes), true, 0 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = folder / "format.tarvo";
        ASSERT_TRUE(WriteRawBytes(path, c.archive));
        ReaderHolder holder;
        ASSERT_EQ(kArchiveReadOK, holder.Open(path));
        // Only the two web versions with a compressed stream leave the directory unknown after
        // opening.
        EXPECT_EQ(c.nodesAfterOpen, holder.reader->IsDirectoryReady());
        EXPECT_EQ(c.nodesAfterOpen ? 2u : 0u, holder.reader->GetNodes().size());
        // The first read from 0 makes the old web directory known.
        EXPECT_EQ(payloadDirectory != 0 && c.dataStart != 0 ? Slice(payload, 0, 100) : Slice(both, 0, 100), holder.Read(0, 100));
        // The 100 bytes just read are enough to hold both entries, so one read completes the
        // directory.
        ASSERT_EQ(2u, holder.reader->GetNodes().size());
        const ArchiveNode& resource = holder.reader->GetNodes()[1];
        EXPECT_EQ("level0.resS", std::string(resource.path.c_str()));
        EXPECT_EQ(0u, resource.flags);
        EXPECT_EQ(uint32_t(kNodeFlagSerializedFile), holder.reader->GetNodes()[0].flags);
        // Node offsets count in the same stream that Read serves. They include the directory in
        // the old formats, so the offset can be used unchanged in every case.
        EXPECT_EQ(second, holder.Read(resource.offset, resource.size));
    }
}

// The header's counted length is one more than the bytes its fields take, and the data must still
// be found behind it.
TEST(ArchiveStorageReader, WebVersion6CountsItsHeaderOneByteLonger)
{
    CurrentArchiveOptions web6;
    web6.webVersion6 = true;
    const std::vector<uint8_t> archive = BuildCurrentArchive({ StoredBlock(CompressibleBytes(10)) }, {}, web6);
    // "TarvoWeb", version 6, "5.x.x", the engine version, then the fixed fields.
    const size_t held = 9 + 4 + 6 + strlen(kEngineVersionString) + 1 + 20;
    TemporaryFolder folder;
    ASSERT_TRUE(WriteRawBytes(folder / "web6.tarvo", archive));
    ReaderHolder holder;
    ASSERT_EQ(kArchiveReadOK, holder.Open(folder / "web6.tarvo"));
    // The fixed fields make up 20 bytes: 8 for a 64-bit size and 4 each for the two block-info
    // sizes and the flags.
    EXPECT_EQ(held + 1, GetHeaderLength(holder.reader->GetHeader()));
    EXPECT_EQ(uint32_t(kArchiveFlagWebVersion6 | kArchiveFlagDirectoryInBlockInfo), holder.reader->GetHeader().flags);
    EXPECT_EQ(CompressibleBytes(10), holder.Read(0, 10));
}

// Changes one thing at a time in a readable archive and checks both the result and the log.
// Refusals are logged once by Open, failures not at all.
TEST(ArchiveStorageReader, RefusesWhatItCannotRead)
{
    TemporaryFolder folder;
    const std::vector<uint8_t> data = CompressibleBytes(2000);
    const std::vector<TestArchiveNode> oneNode = { { "a", 0, 2000, 0 } };
    const std::vector<uint8_t> plain = BuildCurrentArchive({ StoredBlock(data) }, oneNode);
    ArchiveStorageHeader header;
    const size_t versionAt = 8;
    // Skips the signature, the version, two strings with their terminators and the 64-bit size.
    // The stored block-info size is here, the decompressed one 4 bytes on and the flags 8 bytes
    // on.
    const size_t sizesAt = 8 + 4 + 6 + strlen(kEngineVersionString) + 1 + 8;
    const size_t sectionAt = GetHeaderLength(header);
    // The block count is the 4 bytes just before this offset, which is why a case below patches
    // blockAt - 4.
    const size_t blockAt = sectionAt + 20;
    // One block entry takes 10 bytes, so this and the next offset hold only for an archive with a
    // single block.
    const size_t nodeCountAt = blockAt + 10;
    const size_t nodeAt = nodeCountAt + 4;

    // Works on a copy, so that no case sees another's patch.
    auto patched = [&](std::function<void(std::vector<uint8_t>&)> patch) {
        std::vector<uint8_t> bytes = plain;
        patch(bytes);
        return bytes;
    };
    CurrentArchiveOptions lz4Info;
    lz4Info.infoType = kCompressionLz4;
    std::vector<uint8_t> wrongInfoSize = BuildCurrentArchive({ StoredBlock(data) }, oneNode, lz4Info);
    // One more than the section really decodes to: the LZ4 data is intact, but the output falls a
    // byte short of the header's size.
    PatchU32(wrongInfoSize, sizesAt + 4, uint32_t(GetWrittenBlocksInfoSize(1, ToArchiveNodes(oneNode)) + 1));
    std::vector<uint8_t> descendingEnds = BuildLegacyBlockArchive(5, { StoredBlock(data), StoredBlock(data) }, {});
    // The second block's end (after the start and the first end) below the first.
    const size_t legacyEndsAt = descendingEnds.size() - 2 * 2000 - 3 * 16 - 2 * 8;
    PatchU64(descendingEnds, legacyEndsAt + 8, 1500);
    std::vector<uint8_t> descendingPositions = BuildLegacyBlockArchive(5, { StoredBlock(data), StoredBlock(data) }, {});
    PatchU64(descendingPositions, descendingPositions.size() - 2 * 2000 - 16, 3);
    std::vector<uint8_t> webCounts = BuildLegacyWebArchive(kArchiveSignatureRaw, 3, data);
    const size_t webCountsAt = 9 + 4 + 4 + 4 + 4 + 4;
    std::vector<uint8_t> webTooManyEntries = webCounts;
    // Both counts are raised alike, so the rule that one may not exceed the other does not apply
    // and the table's size has to be what is refused.
    PatchU32(webTooManyEntries, webCountsAt, 0x10000000);
    PatchU32(webTooManyEntries, webCountsAt + 4, 0x10000000);
    // Comes after the copy above was taken, so that one keeps its own two counts. Here a single
    // count is raised past the table's.
    PatchU32(webCounts, webCountsAt, 3);

    // The overflow case shows why a sum alone is not enough: an offset of UINT64_MAX - 10 plus the
    // size 2000 wraps to 1989, which would seem to fit in 2000 bytes of data. The case after it
    // has a size of 2001, one byte too many.
    struct Case { const char* name; std::vector<uint8_t> archive; int result; };
    const Case cases[] = {
        { "version 7", patched([&](std::vector<uint8_t>& b) { PatchU32(b, versionAt, 7); }), kArchiveReadRefused },
        { "stored info above decompressed", patched([&](std::vector<uint8_t>& b) { PatchU32(b, sizesAt, 1000); }), kArchiveReadRefused },
        { "block archive version 4", BuildLegacyBlockArchive(4, { StoredBlock(data) }, oneNode), kArchiveReadRefused },
        { "block info decodes to another size", wrongInfoSize, kArchiveReadFailed },
        { "block table beyond the section", patched([&](std::vector<uint8_t>& b) { PatchU32(b, blockAt - 4, 5); }), kArchiveReadRefused },
        { "directory beyond the section", patched([&](std::vector<uint8_t>& b) { PatchU32(b, nodeCountAt, 2); }), kArchiveReadRefused },
        { "node offset + size overflows", patched([&](std::vector<uint8_t>& b) { PatchU64(b, nodeAt, UINT64_MAX - 10); }), kArchiveReadRefused },
        { "node beyond the data", patched([&](std::vector<uint8_t>& b) { PatchU64(b, nodeAt + 8, 2001); }), kArchiveReadRefused },
        { "block archive ends descend", descendingEnds, kArchiveReadRefused },
        { "block archive positions descend", descendingPositions, kArchiveReadRefused },
        { "web entries count above the table", webCounts, kArchiveReadRefused },
        { "web entry table beyond the file", webTooManyEntries, kArchiveReadRefused },
        { "not an archive", std::vector<uint8_t>(100, 'x'), kArchiveReadRefused },
        { "cut in the header", Slice(plain, 0, 30), kArchiveReadFailed },
        { "cut in the block info", Slice(plain, 0, nodeAt), kArchiveReadFailed },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = folder / "refused.tarvo";
        ASSERT_TRUE(WriteRawBytes(path, c.archive));
        // Starts capturing before Open, so that the refusal's message is caught.
        LogCapture log;
        ReaderHolder holder;
        EXPECT_EQ(c.result, holder.Open(path));
        if (c.result == kArchiveReadRefused)
            log.ExpectMessage("Unable to read header from archive file: " + path, kLogTypeError);
        // Counts the messages as well, so a second one, or any for a failure, breaks the test.
        EXPECT_TRUE(log.GetMessages().size() == (c.result == kArchiveReadRefused ? 1u : 0u));
    }
}

// Sizes read from an archive ask only for memory in proportion to the file:
// each case's archive is a few kilobytes, and the decoders' own state is a
// few tens of kilobytes whatever the input.
const uint64_t kAllowedGrowth = 256 * 1024;

// Each archive states a size far beyond what it holds. The reader must turn it down, or read what
// is there, without first allocating what was stated.
TEST(ArchiveStorageReader, SizesThatTheFileCannotHoldAreRefusedBeforeTheyAreAllocated)
{
    TemporaryFolder folder;
    const std::vector<uint8_t> data = CompressibleBytes(2000);
    const std::vector<TestArchiveNode> oneNode = { { "a", 0, 2000, 0 } };
    ArchiveStorageHeader header;
    const size_t sizesAt = 8 + 4 + 6 + strlen(kEngineVersionString) + 1 + 8;
    const size_t blockAt = GetHeaderLength(header) + 20;

    CurrentArchiveOptions lz4Info;
    lz4Info.infoType = kCompressionLz4;
    std::vector<uint8_t> infoOf4GiB = BuildCurrentArchive({ StoredBlock(data) }, oneNode, lz4Info);
    // Almost 4 GiB from a section of a few dozen bytes, far more than LZ4 can expand them to.
    PatchU32(infoOf4GiB, sizesAt + 4, 0xFFFFFFF0u);
    // 60 KB of stored block info could decode to 480 MB by ratio alone.
    std::vector<TestArchiveNode> manyNodes;
    // The long names only serve to make the section large: 500 entries of well over 100 bytes
    // each.
    for (int i = 0; i < 500; ++i)
        manyNodes.push_back({ std::to_string(i) + std::string(100, 'n'), 0, 1, 0 });
    std::vector<uint8_t> infoOf300MiB = BuildCurrentArchive({ StoredBlock(data) }, manyNodes);
    // The ratio would allow this size, so what refuses it is the reader's fixed limit of 256 MiB.
    PatchU32(infoOf300MiB, sizesAt + 4, 300u << 20);
    // The section stays uncompressed though the flags now say LZMA. That does not matter, because
    // the size is refused before any decoding.
    PatchU32(infoOf300MiB, sizesAt + 8, uint32_t(kArchiveFlagDirectoryInBlockInfo) | kCompressionLzma);

    RawTestBlock claimsHugeDictionary = LzmaBlock(data, false);
    // In the LZMA properties byte 0 holds the coding parameters and bytes 1 to 4 the dictionary
    // size, lowest byte first. The loop writes 0, 0, 0 and 0xC0, which is 3 GiB.
    for (int i = 0; i < 4; ++i)
        claimsHugeDictionary.stored[1 + i] = uint8_t(0xC0000000u >> (8 * i));
    RawTestBlock streamedClaimsHugeDictionary = claimsHugeDictionary;
    streamedClaimsHugeDictionary.flags |= kBlockFlagStreamed;
    // A stream's stored bytes may still be arriving: its sizes are not held
    // against the file, its decoder keeps at most 64 MiB of history.
    std::vector<uint8_t> streamClaims1GB = BuildCurrentArchive({ streamedClaimsHugeDictionary }, oneNode);
    // The block entry begins with its uncompressed size, and the stored size follows 4 bytes
    // later.
    PatchU32(streamClaims1GB, blockAt, 1000000000u);
    PatchU32(streamClaims1GB, blockAt + 4, 1800000000u);
    std::vector<uint8_t> storedPastTheFile = BuildCurrentArchive({ Lz4Block(data) }, oneNode);
    PatchU32(storedPastTheFile, blockAt + 4, 3000000000u);
    std::vector<uint8_t> outputPastTheRatio = BuildCurrentArchive({ Lz4Block(data) }, oneNode);
    PatchU32(outputPastTheRatio, blockAt, 0xF0000000u);

    // kReadsNothing is a read that succeeds with 0 bytes, as for data not yet written; kReadFails
    // is one that returns false.
    enum Outcome { kNotOpened, kReadsTheData, kReadsNothing, kReadFails };
    struct Case { const char* name; std::vector<uint8_t> archive; Outcome outcome; uint64_t statedLimit = 0; };
    const Case cases[] = {
        { "block info of 4 GiB from LZ4", infoOf4GiB, kNotOpened },
        { "block info of 300 MiB", infoOf300MiB, kNotOpened },
        // A dictionary past the block's size is clamped to it and decodes
        // the same.
        { "LZMA dictionary of 3 GiB", BuildCurrentArchive({ claimsHugeDictionary }, oneNode), kReadsTheData },
        { "streamed, LZMA dictionary of 3 GiB", BuildCurrentArchive({ streamedClaimsHugeDictionary }, oneNode), kReadsTheData },
        { "streamed, 1 GB from 1.8 GB stored, LZMA dictionary of 3 GiB", streamClaims1GB, kReadsTheData, 64u << 20 },
        // Stored bytes beyond the file read as not there yet.
        { "stored size of 3 GB", storedPastTheFile, kReadsNothing },
        { "output of 4 GB from 100 stored bytes", outputPastTheRatio, kReadFails },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = folder / "sizes.tarvo";
        ASSERT_TRUE(WriteRawBytes(path, c.archive));
        LogCapture log;
        ReaderHolder holder;
        std::vector<uint8_t> bytes(2000);
        uint64_t read = 0;
        bool readOK = false;
        // Opening and reading are measured together, since a stated size may lead to an allocation
        // in either.
        const uint64_t growth = AllocationGrowthDuring({ kMemFile }, [&] {
            if (holder.Open(path) == kArchiveReadOK)
                readOK = holder.reader->Read(0, bytes.size(), bytes.data(), read);
        });
        // An archive of 60 KB may take about 500 KB this way, four times its size plus 256 KiB,
        // which is tiny beside any of the sizes stated.
        EXPECT_LT(growth, c.statedLimit + 4 * c.archive.size() + kAllowedGrowth);
        EXPECT_EQ(c.outcome != kNotOpened, holder.opened);
        EXPECT_EQ(c.outcome == kReadsTheData || c.outcome == kReadsNothing, readOK);
        EXPECT_EQ(c.outcome == kReadsTheData ? 2000u : 0u, read);
        // Only a full read fills the buffer, so only then are the bytes compared.
        if (c.outcome == kReadsTheData)
        {
            EXPECT_EQ(data, bytes);
        }
        EXPECT_TRUE(log.GetMessages().empty()) << "a read error, not a report of exhausted memory";
    }
}

TEST(ArchiveStorageReader, ArchiveWithoutDirectoryHasNoNodes)
{
    TemporaryFolder folder;
    CurrentArchiveOptions noDirectory;
    // The node is still handed to the builder; without the directory flag it must not appear in
    // the reader.
    noDirectory.flags = 0;
    ASSERT_TRUE(WriteRawBytes(folder / "nodir.tarvo", BuildCurrentArchive({ StoredBlock(CompressibleBytes(10)) }, { { "a", 0, 10, 0 } }, noDirectory)));
    ReaderHolder holder;
    ASSERT_EQ(kArchiveReadOK, holder.Open(folder / "nodir.tarvo"));
    // Ready although empty: there is no directory that later reads could still complete.
    EXPECT_TRUE(holder.reader->IsDirectoryReady());
    EXPECT_TRUE(holder.reader->GetNodes().empty());
    EXPECT_EQ(CompressibleBytes(10), holder.Read(0, 10));
}

// Blocks without content have no ratio and must not disturb the result. A block that has content
// but no stored bytes has ratio 0, where the reader gives the largest 32-bit value in place of a
// division by zero.
TEST(ArchiveStorageReader, RecommendedBufferSizeSkipsEmptyBlocks)
{
    TemporaryFolder folder;
    const std::vector<uint8_t> text = CompressibleBytes(200000);
    const RawTestBlock packed = Lz4Block(text);
    struct Case { const char* name; std::vector<RawTestBlock> blocks; uint32_t expected; };
    // Taken from the block as compressed here, so the expected value does not depend on how well
    // the compressor does.
    const double ratio = double(packed.stored.size()) / 200000.0;
    const Case cases[] = {
        { "no blocks", {}, 0 },
        { "only an empty block", { StoredBlock({}) }, 0 },
        { "an empty block among others", { StoredBlock({}), packed }, uint32_t(double(std::max<size_t>(65536, packed.stored.size())) / ratio) },
        { "a block stored in no bytes", { RawTestBlock{ {}, 100, kCompressionLz4 } }, 0xFFFFFFFF },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteRawBytes(folder / "buffer.tarvo", BuildCurrentArchive(c.blocks, {})));
        ReaderHolder holder;
        // Even the block stored in no bytes opens, since opening does not try to decode blocks.
        ASSERT_EQ(kArchiveReadOK, holder.Open(folder / "buffer.tarvo"));
        EXPECT_EQ(c.expected, holder.reader->GetRecommendedBufferSize());
    }
}

TEST(ArchiveStorageReader, OldDirectoryOutsideItsDataLeavesNoNodes)
{
    TemporaryFolder folder;
    std::vector<uint8_t> payload = BuildLegacyPayload({ { "level0", CompressibleBytes(100) } });
    // The node's size: after the count, the path and its offset.
    PatchU32(payload, 4 + 7 + 4, 101);
    // The raw format meets the bad directory while opening, the web format during the first read.
    // Both must still open and deliver their data.
    for (const char* signature : { kArchiveSignatureRaw, kArchiveSignatureWeb })
    {
        SCOPED_TRACE(signature);
        ASSERT_TRUE(WriteRawBytes(folder / "old.tarvo", BuildLegacyWebArchive(signature, 3, payload)));
        ReaderHolder holder;
        ASSERT_EQ(kArchiveReadOK, holder.Open(folder / "old.tarvo"));
        // Reads the entire stream, so the directory parser has had every byte and the missing
        // nodes are not due to a short read.
        EXPECT_EQ(payload, holder.Read(0, payload.size()));
        EXPECT_FALSE(holder.reader->IsDirectoryReady());
        EXPECT_TRUE(holder.reader->GetNodes().empty());
    }
}

TEST(ArchiveStorageReader, MemoryEntryServesOneOpening)
{
    std::vector<uint8_t> archive = BuildCurrentArchive({ Lz4Block(CompressibleBytes(100)) }, { { "a", 0, 100, 0 } });
    // Allocated under the same label that is passed to CreateMemoryFileEntry together with the
    // buffer.
    uint8_t* bytes = static_cast<uint8_t*>(MallocWithLabel(archive.size(), 16, kMemTempAlloc));
    memcpy(bytes, archive.data(), archive.size());
    ArchiveStorageReader* reader = NewWithLabel<ArchiveStorageReader>(kMemFile);
    ASSERT_EQ(kArchiveReadOK, reader->Open(CreateMemoryFileEntry(kMemTempAlloc, kFileModeRead, bytes, archive.size(), true), 0));
    std::vector<uint8_t> read(100);
    uint64_t count = 0;
    ASSERT_TRUE(reader->Read(0, 100, read.data(), count));
    EXPECT_EQ(CompressibleBytes(100), read);
    // Closing the file ends the memory entry: it cannot be opened again.
    reader->ReleaseFile();
    LogCapture log;
    EXPECT_FALSE(reader->AcquireFile());
    log.ExpectMessage("Unable to open archive file: ", kLogTypeError);
    // The failed AcquireFile raised the count all the same, so it needs its own release.
    reader->ReleaseFile();
    reader->Release();
}

TEST(ArchiveStorageReader, OldFormatDetails)
{
    TemporaryFolder folder;
    const std::vector<uint8_t> payload = BuildLegacyPayload({ { "x/a.sharedAssets", { 1 } }, { "b.assets", { 2 } }, { "c.resS", { 3 } }, { "x.y/d", { 4 } } });
    ASSERT_TRUE(WriteRawBytes(folder / "raw.tarvo", BuildLegacyWebArchive(kArchiveSignatureRaw, 2, payload)));
    ReaderHolder raw;
    ASSERT_EQ(kArchiveReadOK, raw.Open(folder / "raw.tarvo"));
    ASSERT_EQ(4u, raw.reader->GetNodes().size());
    // Files are flagged as serialized unless the name says otherwise, as .resS does. The dot in
    // "x.y/d" belongs to the folder and must not be taken for an extension.
    const uint32_t expectedFlags[] = { 4, 4, 0, 4 };
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(expectedFlags[i], raw.reader->GetNodes()[i].flags) << raw.reader->GetNodes()[i].path.c_str();

    // A web stream of 8 bytes or fewer keeps its size; from 9 bytes on the
    // 8-byte length field is left out. (The raw layout is the web layout.)
    for (uint32_t size : { 8u, 9u })
    {
        SCOPED_TRACE(size);
        std::vector<uint8_t> archive = BuildLegacyWebArchive(kArchiveSignatureRaw, 2, std::vector<uint8_t>(size, 0x5D));
        // Overwrites the signature in place, which works because the raw and web signatures are
        // equally long.
        memcpy(archive.data(), kArchiveSignatureWeb, strlen(kArchiveSignatureWeb) + 1);
        ASSERT_TRUE(WriteRawBytes(folder / "web.tarvo", archive));
        ReaderHolder web;
        ASSERT_EQ(kArchiveReadOK, web.Open(folder / "web.tarvo"));
        // With 9 bytes, 9 - 8 leaves 1. The filler bytes are never decoded, as the archive is only
        // opened.
        EXPECT_EQ(size == 8 ? 8u : 1u, web.reader->GetBlocksInfo().blocks[0].compressedSize);
    }
}
