/*
 * Writes archives into temporary folders, reads them back with the archive readers and compares
 * header, block table, nodes and file length with what went in. The layout tests go through
 * WriteTestArchive and Parse, while the tests of refused calls drive ArchiveStorageCreator
 * directly and check its log messages.
 */
#include <gtest/gtest.h>
#include <zlib.h>
#include "Runtime/Files/Archive/ArchiveStorageCreator.h"
#include "Runtime/Files/Archive/ArchiveTestSupport.h"
#include "Runtime/Files/Compression/Compression.h"
#include "Tests/Support/LogSink.h"

namespace
{
struct ParsedArchive
{
    ArchiveStorageHeader header;
    ArchiveBlocksInfo blocksInfo;
    ArchiveNodes nodes;
    uint64_t blocksInfoPosition = 0;
};

// Uses EXPECT checks, so a broken archive is reported but parsing goes on and the caller still
// gets a result. The header must be read first, since its flags and sizes locate the block-info
// section.
ParsedArchive Parse(const std::vector<uint8_t>& bytes)
{
    ParsedArchive parsed;
    BigEndianReader reader(bytes.data(), bytes.size());
    EXPECT_TRUE(ReadArchiveSignature(reader, parsed.header));
    EXPECT_EQ(kArchiveReadOK, ReadArchiveHeader(reader, parsed.header));
    parsed.blocksInfoPosition = uint64_t(GetBlocksInfoPosition(parsed.header));
    BigEndianReader section(bytes.data() + parsed.blocksInfoPosition, parsed.header.uncompressedBlocksInfoSize);
    EXPECT_EQ(kArchiveReadOK, ReadBlocksInfoAndDirectory(section, parsed.header.flags, parsed.blocksInfo, parsed.nodes));
    return parsed;
}
}

// Covers the chunk arithmetic and the raw fallback. 300000 bytes in chunks of 131072 leave 37856,
// and 100000 in chunks of 65536 leave 34464, which makes five blocks; the second BeginBlock
// flushes the first remainder.
TEST(ArchiveStorageCreator, CutsChunksAndStoresIncompressibleOnesRaw)
{
    TemporaryFolder folder;
    const std::string path = folder / "chunks.tarvo";
    std::vector<uint8_t> data = CompressibleBytes(300000);
    const std::vector<uint8_t> noise = NoiseBytes(100000);
    ASSERT_TRUE(WriteTestArchive(path, { { data, kCompressionLz4, 131072, false }, { noise, kCompressionLz4, 65536, false } }, {}));
    const ParsedArchive parsed = Parse(ReadRawBytes(path));
    ASSERT_EQ(5u, parsed.blocksInfo.blocks.size());
    const uint32_t expectedSizes[] = { 131072, 131072, 37856, 65536, 34464 };
    for (size_t i = 0; i < 5; ++i)
    {
        const StorageBlock& block = parsed.blocksInfo.blocks[i];
        EXPECT_EQ(expectedSizes[i], block.uncompressedSize);
        if (i < 3)
        {
            EXPECT_EQ(uint32_t(kCompressionLz4), block.CompressionType());
            EXPECT_LT(block.compressedSize, block.uncompressedSize);
        }
        else
        {
            // The block was begun as LZ4, but noise does not shrink, so the entry must say none or
            // a reader would try to decompress raw bytes.
            EXPECT_EQ(uint32_t(kCompressionNone), block.CompressionType());
            EXPECT_EQ(block.uncompressedSize, block.compressedSize);
        }
    }
}

TEST(ArchiveStorageCreator, DirectModeLayout)
{
    TemporaryFolder folder;
    const std::string path = folder / "direct.tarvo";
    // Starts at 1 so that the 0 expected below shows that Finish really wrote it.
    uint32_t crc = 1;
    ASSERT_TRUE(WriteTestArchive(path, { { CompressibleBytes(5000), kCompressionLz4, 4096, false } }, { { "a", 0, 5000, 4 } }, false, &crc));
    const std::vector<uint8_t> bytes = ReadRawBytes(path);
    const ParsedArchive parsed = Parse(bytes);
    // 0x80 places the section at the end and survives the mask in Finish; 0x40 marks the directory
    // as part of the section.
    EXPECT_EQ(0xC0u, parsed.header.flags);
    EXPECT_EQ(parsed.header.compressedBlocksInfoSize, parsed.header.uncompressedBlocksInfoSize);
    EXPECT_EQ(bytes.size(), parsed.header.size);
    // The section is the last thing in the file, so its position is the file's length minus its
    // size.
    EXPECT_EQ(bytes.size() - parsed.header.compressedBlocksInfoSize, parsed.blocksInfoPosition);
    EXPECT_EQ(0u, crc);
    EXPECT_EQ("5.x.x", std::string(parsed.header.versionString.c_str()));
    EXPECT_EQ(6u, parsed.header.version);
}

TEST(ArchiveStorageCreator, TemporaryFileModeLayoutAndChecksum)
{
    TemporaryFolder folder;
    const std::string path = folder / "temporary.tarvo";
    const std::vector<uint8_t> data = CompressibleBytes(70000);
    uint32_t crc = 0;
    ASSERT_TRUE(WriteTestArchive(path, { { data, kCompressionLz4, 32768, false } }, { { "x/y.assets", 0, 70000, 4 } }, true, &crc));
    // The intermediate file is gone once its data has been copied.
    EXPECT_FALSE(RawPathExists(path + ".tmp"));
    const std::vector<uint8_t> bytes = ReadRawBytes(path);
    const ParsedArchive parsed = Parse(bytes);
    EXPECT_EQ(0x40u, parsed.header.flags);
    // Here the section follows the header directly, with the data behind it.
    EXPECT_EQ(GetHeaderLength(parsed.header), parsed.blocksInfoPosition);
    EXPECT_EQ(bytes.size(), parsed.header.size);
    // zlib sums all 70000 bytes in one call while the creator feeds 32768, 32768 and 4464, so the
    // chunk cuts must not affect the result.
    EXPECT_EQ(uint32_t(crc32(0, data.data(), uInt(data.size()))), crc);
    ASSERT_EQ(1u, parsed.nodes.size());
    EXPECT_EQ("x/y.assets", std::string(parsed.nodes[0].path.c_str()));
}

TEST(ArchiveStorageCreator, StreamedBlockOfTypeNone)
{
    TemporaryFolder folder;
    const std::string path = folder / "streamed.tarvo";
    // The block size plays no part for a streamed block, which is bounded only by the 32-bit size
    // of its entry.
    ASSERT_TRUE(WriteTestArchive(path, { { CompressibleBytes(1000), kCompressionNone, 0xFFFFFFFF, true } }, {}));
    const ParsedArchive parsed = Parse(ReadRawBytes(path));
    ASSERT_EQ(1u, parsed.blocksInfo.blocks.size());
    EXPECT_EQ(uint16_t(kBlockFlagStreamed), parsed.blocksInfo.blocks[0].flags);
    EXPECT_EQ(1000u, parsed.blocksInfo.blocks[0].compressedSize);

    // No compressor here streams.
    ArchiveStorageCreator creator;
    ASSERT_TRUE(creator.Create(core::string((folder / "lz4stream.tarvo").c_str()), false));
    // The compressor itself is created; the refusal comes from CreateStreamContext.
    EXPECT_FALSE(creator.BeginBlock(true, kCompressionLz4, 1, 0xFFFFFFFF));
}

TEST(ArchiveStorageCreator, NodesMustNotRepeatOrOverlap)
{
    TemporaryFolder folder;
    ArchiveStorageCreator creator;
    ASSERT_TRUE(creator.Create(core::string((folder / "nodes.tarvo").c_str()), false));
    LogCapture log;
    EXPECT_TRUE(creator.AddNode(core::string("a"), 0, 0, 100));
    // 50 to 150 cuts into 0 to 100, whereas the next node starts exactly where the first ends and
    // is accepted.
    EXPECT_FALSE(creator.AddNode(core::string("b"), 0, 50, 100));
    log.ExpectMessage("Node 'b' overlaps with existing node 'a' in the archive", kLogTypeError);
    EXPECT_TRUE(creator.AddNode(core::string("c"), 0, 100, 100));
    // Lies inside node a, yet passes because its size is 0.
    EXPECT_TRUE(creator.AddNode(core::string("empty"), 0, 50, 0));
    // The range 500 to 510 is free, so the name alone causes the refusal.
    EXPECT_FALSE(creator.AddNode(core::string("a"), 0, 500, 10));
    log.ExpectMessage("Node 'a' already exists in the archive", kLogTypeError);
    // A refused overlapping name stays taken.
    EXPECT_FALSE(creator.AddNode(core::string("b"), 0, 1000, 10));
    log.ExpectMessage("Node 'b' already exists in the archive", kLogTypeError);
    // Only a, c and empty were stored; refused nodes leave no entry in the list.
    EXPECT_EQ(3u, creator.GetNodes().size());
}

TEST(ArchiveStorageCreator, DataAndFinishNeedABlock)
{
    TemporaryFolder folder;
    const std::string path = folder / "noblock.tarvo";
    ArchiveStorageCreator creator;
    ASSERT_TRUE(creator.Create(core::string(path.c_str()), false));
    LogCapture log;
    const uint8_t byte = 1;
    EXPECT_FALSE(creator.AddData(&byte, 1));
    log.ExpectMessage("BeginBlock must be called before adding any data to the archive '" + path + "'!", kLogTypeError);
    EXPECT_FALSE(creator.Finish(nullptr));
    const std::vector<CapturedLogMessage> messages = log.GetMessages();
    // One message comes from AddData and two from Finish: EndBlock reports the missing block, then
    // Finish adds its own line.
    ASSERT_EQ(3u, messages.size());
    EXPECT_EQ("BeginBlock must be called before adding any data to the archive '" + path + "'!", messages[1].message);
    EXPECT_EQ("Unable to process final block of to archive file: '" + path + "'", messages[2].message);
    log.Clear();
}

TEST(ArchiveStorageCreator, UnwritablePathIsReported)
{
    TemporaryFolder folder;
    // The subfolder is never created, so opening fails. The message names the path with .tmp
    // because temporary-file mode opens that file first.
    const std::string path = folder / "missing/folder.tarvo";
    LogCapture log;
    ArchiveStorageCreator creator;
    EXPECT_FALSE(creator.Create(core::string(path.c_str()), true));
    log.ExpectMessage("Unable to open archive file for writing: '" + path + ".tmp'", kLogTypeError);
}
