/*
 * Pins down how archive signatures are recognised and where the parts of an archive lie, using
 * tables of small byte strings and hand-filled headers. One test checks raw bytes, the next what
 * reading a signature does to a header's flags and length, the last the positions and sizes worked
 * out from a header. No archive file is opened and no block is decompressed.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "Runtime/Files/Archive/ArchiveFormat.h"
#include "Runtime/Files/Archive/BigEndianStream.h"

TEST(ArchiveFormat, RecognisesTheFourSignatures)
{
    struct Case { std::string bytes; bool archive; };
    // The explicit lengths keep the closing NUL inside the string; built from the literal alone,
    // it would end before it.
    const Case cases[] = {
        { std::string("TarvoFS\0", 8), true },
        { std::string("TarvoWeb\0", 9), true },
        { std::string("TarvoRaw\0", 9), true },
        { std::string("TarvoArchive\0", 13), true },
        // Twelve characters are compared, the NUL is not needed after them.
        { std::string("TarvoArchiveX"), true },
        { std::string("TarvoF"), false },
        { std::string("TarvoFSX\0", 9), false },
        { std::string(), false },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(c.archive, IsArchiveFile(c.bytes.data(), c.bytes.size()));
    }
}

TEST(ArchiveFormat, SignatureSetsFlagsAndHeaderLength)
{
    // Flags before: 0xFF. Header strings "5.x.x" and "e": v + e = 6.
    struct Case { std::string bytes; bool read; const char* signature; uint32_t flags; uint64_t headerLength; };
    // A headerLength of 0 means that the length is not checked. The current header takes 8 + 4 + 6
    // + 2 + 8 + 3 * 4 = 40 bytes, and kArchiveFlagWebVersion6 counts two more: 42.
    const Case cases[] = {
        { std::string("TarvoFS\0\0\0\0\x06", 12), true, "TarvoFS", 0xFF, 40 },
        { std::string("TarvoWeb\0\0\0\0\x06", 13), true, "TarvoFS", 0x180, 42 },
        { std::string("TarvoWeb\0\0\0\0\x03", 13), true, "TarvoWeb", 0x80, 0 },
        { std::string("TarvoRaw\0\0\0\0\x03", 13), true, "TarvoRaw", 0xC0, 0 },
        { std::string("TarvoArchive\0", 13), true, "TarvoArchive", 0xC0, 0 },
        { std::string("TarvoNot\0", 9), false, "", 0, 0 },
        { std::string("TarvoArchiveX\0", 14), false, "", 0, 0 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.bytes);
        ArchiveStorageHeader header;
        // Starting with the low eight bits set shows which ones a signature keeps: the current one
        // leaves 0xFF, the raw one turns it into 0xC0.
        header.flags = 0xFF;
        header.engineVersion = "e";
        BigEndianReader reader(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size());
        ASSERT_EQ(c.read, ReadArchiveSignature(reader, header));
        if (!c.read)
            continue;
        EXPECT_EQ(std::string(c.signature), header.signature.c_str());
        EXPECT_EQ(c.flags, header.flags);
        // The old web header's version is read and put back.
        EXPECT_EQ(strlen(c.bytes.c_str()) + 1, reader.Position());
        if (c.headerLength != 0)
        {
            EXPECT_EQ(c.headerLength, GetHeaderLength(header));
        }
    }
}

TEST(ArchiveFormat, LayoutRules)
{
    // v + e = 6: the header is 40 bytes.
    ArchiveStorageHeader current;
    current.engineVersion = "e";
    current.size = 1000;
    current.compressedBlocksInfoSize = 100;
    ArchiveStorageHeader atEnd = current;
    atEnd.flags = kArchiveFlagBlockInfoAtEnd;
    ArchiveStorageHeader atEndUnknownSize = atEnd;
    atEndUnknownSize.size = 0;
    ArchiveStorageHeader web;
    web.signature = kArchiveSignatureWeb;
    web.legacyDataOffset = 77;

    struct Case { const char* name; const ArchiveStorageHeader* header; int64_t blocksInfoAt; uint64_t dataOffset; uint64_t needed; };
    // At the end, the section starts at 1000 - 100 = 900 and the whole 1000 bytes are needed;
    // after the header it lies at 40 and the data begins at 40 + 100 = 140. A blocksInfoAt of 0
    // skips that check.
    const Case cases[] = {
        { "after the header", &current, 40, 140, 140 },
        { "at the end", &atEnd, 900, 40, 1000 },
        { "at the end, size unknown", &atEndUnknownSize, -1, 40, 0 },
        { "old web", &web, 0, 77, 77 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.blocksInfoAt != 0)
        {
            EXPECT_EQ(c.blocksInfoAt, GetBlocksInfoPosition(*c.header));
        }
        EXPECT_EQ(c.dataOffset, GetDataOffset(*c.header));
        EXPECT_EQ(c.needed, GetBytesNeededBeforeOpen(*c.header));
    }

    ArchiveBlocksInfo blocksInfo;
    // The estimate counts the uncompressed sizes, 1000 + 500, not the 10 + 500 bytes stored.
    blocksInfo.blocks.push_back(StorageBlock{ 1000, 10, 2 });
    blocksInfo.blocks.push_back(StorageBlock{ 500, 500, 0 });
    ArchiveNodes nodes;
    nodes.push_back(ArchiveNode{ 0, 1500, 4, core::string("abc") });
    // Data, header and 16 + 4 + 2 * 10 + 4 + (21 + 3).
    EXPECT_EQ(68u, GetWrittenBlocksInfoSize(2, nodes));
    EXPECT_EQ(1500u + 40u + 68u, GetEstimatedConvertedSize(current, blocksInfo, nodes));
}
