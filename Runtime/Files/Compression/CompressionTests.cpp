/*
 * Checks the factories, LZ4 whole blocks, LZMA whole blocks and LZMA streams against generated
 * data. The sources come from fixed formulas, so each run sees the same bytes. LZ4 data is packed
 * by the compressor under test, while LZMA blocks come from a test encoder, because the factory
 * has no LZMA compressor. Size arguments go in as an offer or a capacity and come back as the
 * bytes used, so the tests set them afresh before a call and compare them afterwards.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/Files/Compression/Compression.h"
#include "Runtime/Files/Compression/LzmaDecompressor.h"
#include "Runtime/Files/Compression/LzmaTestEncoder.h"
#include "Tests/Support/AllocationGrowth.h"
#include "Tests/Support/LogSink.h"

namespace
{
// Repeats a 20-character phrase and shifts its characters by 0, 1 or 2, changing every 997 bytes.
// At i = 997 the phrase index is 17, a 'c', and the shift is 1, which gives 'd'. The data packs
// well, yet a decoder that copies from the wrong distance can be caught.
std::vector<uint8_t> Compressible(size_t size)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = uint8_t("tarvo archive block "[i % 20] + (i / 997) % 3);
    return bytes;
}

std::vector<uint8_t> Incompressible(size_t size)
{
    std::vector<uint8_t> bytes(size);
    uint32_t state = 12345;
    for (uint8_t& byte : bytes)
    {
        // A linear congruential step modulo 2^32. Its low bits repeat after short periods (the
        // lowest just alternates), so the top byte is taken.
        state = state * 1664525u + 1013904223u;
        byte = uint8_t(state >> 24);
    }
    return bytes;
}

// Frees the decompressor in its destructor, because a failing ASSERT returns from the test at once
// and would skip a destroy call at the end.
struct Decompressor
{
    explicit Decompressor(uint32_t type) : object(CreateDecompressor(type, kMemFile)) {}
    ~Decompressor() { DestroyDecompressor(object, kMemFile); }
    IDecompressor* object;
};
}

TEST(Compression, FactoriesMapTypesAndNameUnsupportedOnes)
{
    struct Case { uint32_t type; int compressorType; int decompressorType; const char* compressMessage; const char* decompressMessage; };
    // -1 stands for a null object. Type 3 has no compressor, and its decompressor reports type 2.
    const Case cases[] = {
        { 0, -1, -1, nullptr, nullptr },
        { 1, -1, 1, "Compressing this format (1) is not supported on this platform.", nullptr },
        { 2, 2, 2, nullptr, nullptr },
        { 3, -1, 2, "Compressing this format (3) is not supported on this platform.", nullptr },
        { 4, -1, -1, "Compressing this format (4) is not supported on this platform.", "Decompressing this format (4) is not supported on this platform." },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        LogCapture log;
        ICompressor* compressor = CreateCompressor(c.type, kMemFile);
        IDecompressor* decompressor = CreateDecompressor(c.type, kMemFile);
        EXPECT_EQ(c.compressorType, compressor != nullptr ? int(compressor->GetCompressionType()) : -1);
        EXPECT_EQ(c.decompressorType, decompressor != nullptr ? int(decompressor->GetCompressionType()) : -1);
        if (c.compressMessage != nullptr)
            log.ExpectMessage(c.compressMessage, kLogTypeError);
        if (c.decompressMessage != nullptr)
            log.ExpectMessage(c.decompressMessage, kLogTypeError);
        // The exact count also catches surplus messages: type 4 must log two, type 1 one and type
        // 0 none.
        EXPECT_EQ(size_t((c.compressMessage != nullptr) + (c.decompressMessage != nullptr)), log.GetMessages().size());
        DestroyCompressor(compressor, kMemFile);
        DestroyDecompressor(decompressor, kMemFile);
    }
}

TEST(Compression, Lz4RoundTripsAndFailsWhenOutputDoesNotFit)
{
    ICompressor* compressor = CreateCompressor(kCompressionLz4, kMemFile);
    // Created as LZ4HC on purpose: it has to read what the plain LZ4 compressor wrote.
    Decompressor decompressor(kCompressionLz4HC);
    const std::vector<uint8_t> source = Compressible(50000);
    // Sized for the worst case, so the first compression cannot run out of room.
    std::vector<uint8_t> packed(compressor->GetMaxCompressedSize(uint32_t(source.size())));
    uint32_t packedSize = uint32_t(packed.size());
    ASSERT_TRUE(compressor->Compress(source.data(), uint32_t(source.size()), packed.data(), packedSize, 5));
    EXPECT_LT(packedSize, source.size());
    std::vector<uint8_t> unpacked(source.size());
    // A copy, because the call overwrites it with the bytes consumed and packedSize is still
    // needed for the comparison.
    uint32_t sourceSize = packedSize;
    uint32_t unpackedSize = uint32_t(unpacked.size());
    ASSERT_TRUE(decompressor.object->Decompress(packed.data(), sourceSize, unpacked.data(), unpackedSize));
    EXPECT_EQ(packedSize, sourceSize);
    EXPECT_EQ(source, unpacked);

    // Incompressible data does not fit a destination of its own size.
    const std::vector<uint8_t> noise = Incompressible(4096);
    // The capacity passed in sets the limit here, not the larger packed buffer. Stored as one
    // literal run, 4096 bytes need a token and 17 length bytes on top, so they cannot fit in 4096.
    uint32_t noiseCapacity = uint32_t(noise.size());
    EXPECT_FALSE(compressor->Compress(noise.data(), uint32_t(noise.size()), packed.data(), noiseCapacity, 5));

    // Neither side streams.
    void* context = nullptr;
    EXPECT_FALSE(compressor->CreateStreamContext(context, 5));
    EXPECT_FALSE(decompressor.object->CreateStreamContext(context, 0));
    DestroyCompressor(compressor, kMemFile);
}

TEST(Compression, LzmaWholeBlocks)
{
    Decompressor lzma(kCompressionLzma);
    const std::vector<uint8_t> source = Compressible(70000);
    // Without an end marker the decoder can only tell that it is finished from the output size,
    // which is why the output below is exactly as large as the source.
    const std::vector<uint8_t> plain = EncodeLzmaBlock(source, false);
    const std::vector<uint8_t> marked = EncodeLzmaBlock(source, true);
    ASSERT_FALSE(plain.empty());
    ASSERT_FALSE(marked.empty());
    std::vector<uint8_t> followed = plain;
    followed.insert(followed.end(), 64, 0xA5);
    // Drops the last third, so the input ends before the output is full.
    const std::vector<uint8_t> cut(plain.begin(), plain.end() - plain.size() / 3);
    std::vector<uint8_t> badProperties = plain;
    // Only the first byte changes. The rest of the block stays valid, so a refusal can only come
    // from the properties.
    badProperties[0] = LzmaPropertiesByte(4, 1, 2);

    struct Case { const char* name; const std::vector<uint8_t>* block; bool decodes; size_t taken; };
    // The taken column shows where decoding stops: an end marker counts as consumed even though
    // the output is already full, while the 64 bytes appended to the third block must be left
    // alone.
    const Case cases[] = {
        { "no end marker", &plain, true, plain.size() },
        { "end marker", &marked, true, marked.size() },
        { "extra bytes after", &followed, true, plain.size() },
        { "cut short", &cut, false, 0 },
        { "lc + lp = 5", &badProperties, false, 0 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> output(source.size());
        uint32_t sourceSize = uint32_t(c.block->size());
        uint32_t outputSize = uint32_t(output.size());
        ASSERT_EQ(c.decodes, lzma.object->Decompress(c.block->data(), sourceSize, output.data(), outputSize));
        // A failed decode promises nothing about the sizes or the output, so they are not
        // compared.
        if (!c.decodes)
            continue;
        EXPECT_EQ(c.taken, sourceSize);
        EXPECT_EQ(source.size(), outputSize);
        EXPECT_EQ(source, output);
    }
}

TEST(Compression, LzmaStreamsPieceByPiece)
{
    Decompressor lzma(kCompressionLzma);
    const std::vector<uint8_t> source = Compressible(200000);
    const std::vector<uint8_t> block = EncodeLzmaBlock(source, false);
    void* context = nullptr;
    ASSERT_TRUE(lzma.object->CreateStreamContext(context, source.size()));

    uint8_t scratch[16];
    // Four bytes cannot hold the properties.
    uint32_t offered = 4;
    uint32_t capacity = sizeof(scratch);
    // The refusal must leave the context usable, as the next call offers the same block from its
    // start again.
    EXPECT_FALSE(lzma.object->DecompressStream(context, block.data(), offered, scratch, capacity, false));
    // The 5 property bytes alone are taken, nothing is produced.
    offered = 5;
    capacity = sizeof(scratch);
    ASSERT_TRUE(lzma.object->DecompressStream(context, block.data(), offered, scratch, capacity, false));
    EXPECT_EQ(5u, offered);
    EXPECT_EQ(0u, capacity);

    // The rest in 1000-byte pieces into 4 KiB windows.
    std::vector<uint8_t> output;
    // Skips the property bytes that the context has already taken.
    size_t position = 5;
    std::vector<uint8_t> window(4096);
    while (output.size() < source.size())
    {
        // Becomes 0 once the whole block has been taken. The loop can still go on then, since the
        // decoder may hold output that did not fit the last window.
        uint32_t piece = uint32_t(std::min<size_t>(1000, block.size() - position));
        // Never asks for more than is left, as the block has no end marker to stop the decoder.
        // After 48 full windows (196608 bytes) the last request is for 3392 bytes, not 4096.
        uint32_t produced = uint32_t(std::min<size_t>(window.size(), source.size() - output.size()));
        ASSERT_TRUE(lzma.object->DecompressStream(context, block.data() + position, piece, window.data(), produced, false));
        // A call that neither takes nor produces anything would repeat forever, so it ends the
        // test.
        ASSERT_TRUE(piece != 0 || produced != 0);
        // Advances by what was consumed, not by what was offered; the remainder is offered again
        // in the next round.
        position += piece;
        output.insert(output.end(), window.begin(), window.begin() + produced);
    }
    EXPECT_EQ(source, output);

    // A reset context reads properties again.
    ASSERT_TRUE(lzma.object->CreateStreamContext(context, source.size()));
    // A context still past its properties would have no need of all five bytes, so refusing four
    // shows that the reset took effect.
    offered = 4;
    capacity = sizeof(scratch);
    EXPECT_FALSE(lzma.object->DecompressStream(context, block.data(), offered, scratch, capacity, false));
    lzma.object->ReleaseStreamContext(context);
    lzma.object->ReleaseStreamContext(nullptr);

    // lc + lp = 5 is refused cleanly.
    std::vector<uint8_t> badProperties = block;
    badProperties[0] = LzmaPropertiesByte(3, 2, 2);
    // Releasing does not clear this pointer, and a non-null context would be reset rather than
    // created.
    context = nullptr;
    ASSERT_TRUE(lzma.object->CreateStreamContext(context, source.size()));
    offered = uint32_t(badProperties.size());
    capacity = sizeof(scratch);
    // Creating the context succeeded because it sees no stream data; bad properties can only show
    // up at the first decode.
    EXPECT_FALSE(lzma.object->DecompressStream(context, badProperties.data(), offered, scratch, capacity, false));
    lzma.object->ReleaseStreamContext(context);
}

TEST(Compression, LzmaDictionaryIsNeverLargerThanTheOutput)
{
    // A stream's distances reach back only into what it has produced, so a
    // dictionary of the output's size decodes it the same as the 3 GiB its
    // header claims; the claim allocates nothing.
    Decompressor lzma(kCompressionLzma);
    const std::vector<uint8_t> source = Compressible(70000);
    std::vector<uint8_t> claims3GiB = EncodeLzmaBlock(source, false);
    ASSERT_FALSE(claims3GiB.empty());
    // Overwrites the dictionary size, stored little-endian in bytes 1 to 4 after the properties
    // byte: 0xC0000000 becomes 00 00 00 C0.
    for (int i = 0; i < 4; ++i)
        claims3GiB[1 + i] = uint8_t(0xC0000000u >> (8 * i));
    const std::vector<uint8_t> cut(claims3GiB.begin(), claims3GiB.begin() + claims3GiB.size() / 2);

    struct Case { const char* name; const std::vector<uint8_t>* block; bool streamed; bool decodes; };
    const Case cases[] = {
        { "whole", &claims3GiB, false, true },
        { "streamed", &claims3GiB, true, true },
        { "whole, cut short", &cut, false, false },
        { "streamed, cut short", &cut, true, false },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Allocated before the measurement starts, so that only what the decoder allocates is of
        // interest inside it.
        std::vector<uint8_t> output(source.size());
        bool decoded = false;
        const uint64_t growth = AllocationGrowthDuring({ kMemFile }, [&] {
            uint32_t sourceSize = uint32_t(c.block->size());
            uint32_t outputSize = uint32_t(output.size());
            if (!c.streamed)
            {
                decoded = lzma.object->Decompress(c.block->data(), sourceSize, output.data(), outputSize);
                return;
            }
            void* context = nullptr;
            // A stream call may succeed with partial output, so a decode counts only if the output
            // was filled completely.
            decoded = lzma.object->CreateStreamContext(context, output.size())
                && lzma.object->DecompressStream(context, c.block->data(), sourceSize, output.data(), outputSize, true)
                && outputSize == output.size();
            // Runs after a failed decode too, inside the measured call.
            lzma.object->ReleaseStreamContext(context);
        });
        EXPECT_EQ(c.decodes, decoded);
        if (c.decodes)
        {
            EXPECT_EQ(source, output);
        }
        // The output-sized dictionary and the decoder's own tables.
        EXPECT_LT(growth, source.size() + 64 * 1024);
    }
}
