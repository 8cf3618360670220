/*
 * Sends archives built for the purpose through the converter and reads the results back, to check
 * that the output does not depend on piece size or threading. TestListener chooses the output as
 * soon as the reader exists and counts its calls, and can hold the worker to let the ring fill.
 * FeedAll and ReadNodes are the two ends of a conversion, with Finish between them. Further tests
 * cover input that cannot be converted, the ring's limit and the answers given before a reader
 * exists.
 */
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <thread>
#include "Runtime/Files/Archive/ArchiveStorageConverter.h"
#include "Runtime/Files/Archive/ArchiveStorageReader.h"
#include "Runtime/Files/Archive/ArchiveTestBuilders.h"
#include "Runtime/Files/Memory/RingBufferMemoryFileData.h"
#include "Tests/Support/LogSink.h"

namespace
{
const uint32_t kOutputBlockSize = 131072;

// Chooses the output when the header is read, as the bundle stream does.
struct TestListener : IArchiveStorageConverterListener
{
    std::string path;
    uint32_t type = kCompressionLz4;
    // Counted once the output is chosen, so that a test waiting for it
    // knows the ring's limit is in force.
    std::atomic<int> headers{ 0 };
    std::atomic<int> directories{ 0 };
    // When set, the directory report holds the worker until the feeder
    // finished or the stream reached its block limit.
    std::atomic<bool>* feederDone = nullptr;

    bool OnHeaderRead(ArchiveStorageConverter& converter, ArchiveStorageReader&) override
    {
        const bool set = converter.SetupOutput(core::string(path.c_str()), type, kOutputBlockSize);
        // A second output is refused.
        EXPECT_FALSE(converter.SetupOutput(core::string(path.c_str()), type, kOutputBlockSize));
        ++headers;
        return set;
    }
    bool OnDirectoryRead(ArchiveStorageConverter& converter, ArchiveStorageReader&) override
    {
        ++directories;
        // Bounds the wait, so that a ring that stops filling cannot hang the test.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        RingBufferMemoryFileData& stream = converter.GetStream();
        // The held worker releases nothing, so the ring fills up behind it. At the limit the
        // worker must go on, since the feeder then waits for room and could not get as far as
        // setting feederDone. With a null feederDone the loop is skipped.
        while (feederDone != nullptr && !*feederDone && stream.GetAllocatedBlockCount() < stream.GetBlockLimit() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return true;
    }
};

bool FeedAll(ArchiveStorageConverter& converter, const std::vector<uint8_t>& source, size_t piece)
{
    for (size_t at = 0; at < source.size(); at += piece)
    {
        // Both 0 and 1 count as accepted; the last piece is cut to what is left.
        if (converter.Feed(source.data() + at, std::min(piece, source.size() - at)) < 0)
            return false;
    }
    return true;
}

// Every node of the archive at path, read through a reader.
std::vector<std::vector<uint8_t> > ReadNodes(const std::string& path, ArchiveBlocksInfo* blocks = nullptr)
{
    std::vector<std::vector<uint8_t> > contents;
    ArchiveStorageReader* reader = NewWithLabel<ArchiveStorageReader>(kMemFile);
    EXPECT_EQ(kArchiveReadOK, reader->Open(path.c_str(), 0));
    for (const ArchiveNode& node : reader->GetNodes())
    {
        std::vector<uint8_t> bytes(node.size);
        uint64_t got = 0;
        // An empty node is not read: got stays 0 and matches its size.
        EXPECT_TRUE(node.size == 0 || reader->Read(node.offset, node.size, bytes.data(), got));
        EXPECT_EQ(node.size, got);
        contents.push_back(bytes);
    }
    if (blocks != nullptr)
        *blocks = reader->GetBlocksInfo();
    reader->ReleaseFile();
    reader->Release();
    return contents;
}

std::vector<uint8_t> Concatenate(const std::vector<std::vector<uint8_t> >& parts)
{
    std::vector<uint8_t> all;
    for (const std::vector<uint8_t>& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

enum SourceKind { kLz4Source, kLz4HCSource, kLzmaSource, kStreamedLzmaSource };

struct ConversionCase
{
    const char* name;
    SourceKind source;
    uint32_t outputType;
};

// 300 000 bytes in two nodes.
std::vector<uint8_t> MakeSource(SourceKind kind, const std::vector<uint8_t>& data, TemporaryFolder& folder)
{
    // The second node begins where the first ends, so both in order give back the 300000 bytes
    // that the test compares.
    const std::vector<TestArchiveNode> nodes = { { "CAB-one", 0, 200000, kNodeFlagSerializedFile }, { "CAB-one.resS", 200000, 100000, 0 } };
    // The cut at 150000 meets neither the node border at 200000 nor a multiple of the output's
    // 131072, so reads have to cross from one source block into the next.
    if (kind == kLzmaSource)
        return BuildCurrentArchive({ LzmaBlock(Slice(data, 0, 150000), false), LzmaBlock(Slice(data, 150000, 150000), false) }, nodes);
    if (kind == kStreamedLzmaSource)
        return BuildCurrentArchive({ LzmaBlock(data, true) }, nodes);
    if (kind == kLz4HCSource)
    {
        // Both LZ4 flavours decode alike, so relabelling the block is enough to make an LZ4HC
        // source.
        RawTestBlock block = Lz4Block(data);
        block.flags = kCompressionLz4HC;
        return BuildCurrentArchive({ block }, nodes);
    }
    const std::string path = folder / "source.tarvo";
    EXPECT_TRUE(WriteTestArchive(path, { { data, kCompressionLz4, 65536, false } }, nodes, true));
    return ReadRawBytes(path);
}
}

TEST(ArchiveStorageConverter, ConvertsAlikeWhateverThePiecesAndThreading)
{
    const ConversionCase cases[] = {
        { "copy", kLz4Source, kCompressionLz4 },
        { "copy LZ4HC", kLz4HCSource, kCompressionLz4 },
        { "recompress", kLzmaSource, kCompressionLz4 },
        { "recompress streamed", kStreamedLzmaSource, kCompressionLz4 },
        { "uncompressed", kLz4Source, kCompressionNone },
    };
    const std::vector<uint8_t> data = CompressibleBytes(300000);
    for (const ConversionCase& test : cases)
    {
        SCOPED_TRACE(test.name);
        TemporaryFolder folder;
        const std::vector<uint8_t> source = MakeSource(test.source, data, folder);
        std::vector<uint8_t> first;
        for (int run = 0; run < 4; ++run)
        {
            // Runs 0 and 1 are unthreaded, 2 and 3 threaded; the even ones feed the source in one
            // piece, the odd ones byte by byte.
            const bool threaded = run >= 2;
            const size_t piece = run % 2 == 0 ? source.size() : 1;
            SCOPED_TRACE(run);
            TestListener listener;
            listener.path = folder / ("out" + std::to_string(run));
            listener.type = test.outputType;
            ArchiveStorageConverter converter(&listener, threaded);
            EXPECT_EQ(0.0f, converter.GetProgress());
            ASSERT_TRUE(FeedAll(converter, source, piece));
            // Starts at 1 to show that Finish really stores the 0.
            uint32_t crc = 1;
            ASSERT_TRUE(converter.Finish(&crc));
            EXPECT_EQ(0u, crc);
            EXPECT_EQ(1.0f, converter.GetProgress());
            EXPECT_EQ(1, listener.headers.load());
            EXPECT_EQ(1, listener.directories.load());
            const std::vector<uint8_t> output = ReadRawBytes(listener.path);
            if (run == 0)
                first = output;
            else
                EXPECT_TRUE(output == first);
        }

        ArchiveBlocksInfo blocks;
        EXPECT_TRUE(Concatenate(ReadNodes(folder / "out0", &blocks)) == data);
        // LZ4 and LZ4HC sources already fit LZ4 output, so they are copied and the file equals the
        // source.
        if ((test.source == kLz4Source || test.source == kLz4HCSource) && test.outputType == kCompressionLz4)
            EXPECT_TRUE(first == source);
        else if (test.outputType == kCompressionLz4)
        {
            // 300000 bytes make two blocks of 131072 and one of 37856.
            ASSERT_EQ(3u, blocks.blocks.size());
            EXPECT_EQ(kOutputBlockSize, blocks.blocks[0].uncompressedSize);
            EXPECT_EQ(kOutputBlockSize, blocks.blocks[1].uncompressedSize);
            for (const StorageBlock& block : blocks.blocks)
                EXPECT_EQ(uint16_t(kCompressionLz4), block.flags);
        }
        else
        {
            // Uncompressed output is one block that takes the whole stream: compression type 0
            // with just the streamed bit.
            ASSERT_EQ(1u, blocks.blocks.size());
            EXPECT_EQ(uint16_t(kBlockFlagStreamed), blocks.blocks[0].flags);
            EXPECT_EQ(300000u, blocks.blocks[0].uncompressedSize);
        }
    }
}

TEST(ArchiveStorageConverter, BlockInfoAtTheEndOfAnArchiveOfUnknownSizeNeverGetsAReader)
{
    TemporaryFolder folder;
    CurrentArchiveOptions options;
    options.flags = kArchiveFlagDirectoryInBlockInfo | kArchiveFlagBlockInfoAtEnd;
    std::vector<uint8_t> source = BuildCurrentArchive({ StoredBlock(CompressibleBytes(100000)) }, { { "a", 0, 100000, 4 } }, options);
    ArchiveStorageHeader header;
    BigEndianReader reader(source.data(), source.size());
    ASSERT_TRUE(ReadArchiveSignature(reader, header));
    ASSERT_EQ(kArchiveReadOK, ReadArchiveHeader(reader, header));
    // The size field is followed by three 32-bit fields, so it begins 8 + 12 = 20 bytes before the
    // header's end. Zero makes the total size unknown.
    PatchU64(source, size_t(GetHeaderLength(header) - 20), 0);

    for (bool threaded : { false, true })
    {
        TestListener listener;
        listener.path = folder / "out";
        ArchiveStorageConverter converter(&listener, threaded);
        // Unthreaded, Feed answers 1, more input needed; threaded, it answers 0. Neither is a
        // failure: that comes out in Finish.
        EXPECT_LE(0, converter.Feed(source.data(), source.size()));
        EXPECT_FALSE(converter.Finish(nullptr));
        EXPECT_EQ(0, listener.headers.load());
        EXPECT_EQ(0.0f, converter.GetProgress());
        EXPECT_EQ(0u, converter.GetArchiveSize());
    }
}

TEST(ArchiveStorageConverter, ThreadedRecompressionHoldsNoMoreThanItsRingLimit)
{
    TemporaryFolder folder;
    std::vector<RawTestBlock> blocks;
    // 32 stored blocks of 131072 bytes make 4 MiB of data, far above the limit checked at the end,
    // so the source cannot be in the ring all at once.
    for (uint32_t i = 0; i < 32; ++i)
        blocks.push_back(StoredBlock(NoiseBytes(131072, i + 1)));
    const std::vector<uint8_t> source = BuildCurrentArchive(blocks, { { "a", 0, 32 * 131072, 4 } });
    std::atomic<bool> feederDone{ false };
    TestListener listener;
    listener.path = folder / "out";
    listener.feederDone = &feederDone;
    ArchiveStorageConverter converter(&listener, true);
    // The ring grows freely until the output is chosen: hold the rest back
    // until the listener has chosen it, not merely seen the header.
    const size_t first = 65536;
    // Less than one block, but enough for the header and block-info section, from which the worker
    // can make a reader.
    ASSERT_EQ(0, converter.Feed(source.data(), first));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (listener.headers == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(1, listener.headers.load());
    ASSERT_TRUE(FeedAll(converter, std::vector<uint8_t>(source.begin() + first, source.end()), 65536));
    // Lets go of a worker still held in OnDirectoryRead; Finish joins it and could otherwise wait
    // until the deadline.
    feederDone = true;
    ASSERT_TRUE(converter.Finish(nullptr));
    RingBufferMemoryFileData& stream = converter.GetStream();
    // The limit must stay below half of the source's ring blocks. If it held the whole source, the
    // next check would prove nothing.
    EXPECT_LT(stream.GetBlockLimit(), source.size() / RingBufferMemoryFileData::kBlockSize / 2);
    EXPECT_LE(stream.GetAllocatedBlockCount(), stream.GetBlockLimit());
    EXPECT_EQ(32u * 131072u, ReadNodes(listener.path)[0].size());
}

TEST(ArchiveStorageConverter, ARefusedNodeFailsTheConversion)
{
    TemporaryFolder folder;
    const std::vector<uint8_t> data = CompressibleBytes(200);
    // Node b covers 50 to 150 and so overlaps a, which ends at 100.
    const std::vector<uint8_t> source = BuildCurrentArchive({ Lz4Block(data) }, { { "a", 0, 100, 4 }, { "b", 50, 100, 0 } });
    for (bool threaded : { false, true })
    {
        LogCapture log;
        TestListener listener;
        listener.path = folder / "out";
        // Forces the LZ4 block to be recompressed. A copy adds no nodes to a writer, so the
        // overlap would go unnoticed.
        listener.type = kCompressionNone;
        ArchiveStorageConverter converter(&listener, threaded);
        // Feed does not fail here, as the nodes are handed to the writer in Finish. The unthreaded
        // 1 shows that some of the input is not yet readable although the whole archive has been
        // fed.
        ASSERT_EQ(threaded ? 0 : 1, converter.Feed(source.data(), source.size()));
        EXPECT_FALSE(converter.Finish(nullptr));
        log.ExpectMessage("Node 'b' overlaps with existing node 'a' in the archive", kLogTypeError);
    }
}

TEST(ArchiveStorageConverter, AnswersNothingBeforeTheReader)
{
    TestListener listener;
    ArchiveStorageConverter converter(&listener, false);
    EXPECT_FALSE(converter.SetupOutput(core::string("/tmp/never"), kCompressionLz4, kOutputBlockSize));
    EXPECT_EQ(nullptr, converter.GetNodes());
    EXPECT_EQ(0u, converter.GetEstimatedOutputSize());
    const uint8_t notAnArchive[20] = { 'T', 'a', 'r', 'v', 'o', 'X' };
    // Twenty bytes would be enough to refuse the signature, yet the answer is 1: so short a write
    // does not become readable at once. Finish ends the stream, and then the conversion fails.
    EXPECT_EQ(1, converter.Feed(notAnArchive, sizeof(notAnArchive)));
    EXPECT_FALSE(converter.Finish(nullptr));
}
