/*
 * Puts VertexData through layout, resizing, copying, filling, byte swapping, wrapping and reading
 * back, and compares the results with sizes, offsets and bytes worked out by hand. Buffers are
 * built from a channel mask, a set of stream masks and a table of formats; in the channel masks
 * bit 0 is position, 1 normal, 2 colour, 3 and 4 the uvs and 7 the tangent. The serialization
 * tests read either a StoredVertexData record laid out by hand, through ReadStreamed, or bytes
 * matched against a type tree, through SafeReadObject. The tests share no variables, but within
 * one a LogCapture has to exist before the call whose messages it checks.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <iterator>
#include <vector>
#include <cstring>
#include "Runtime/Graphics/Mesh/VertexData.h"
#include "Runtime/Serialization/SafeReader/SafeReaderTestSupport.h"
#include "Runtime/Serialization/Transfer/TransferTestSupport.h"
#include "Runtime/Serialization/TypeTree/TypeTreeGenerator.h"
#include "Runtime/Serialization/TypeTree/TypeTreeTestSupport.h"
#include "Tests/Support/AllocationGrowth.h"
#include "Tests/Support/LogSink.h"

namespace
{
// Bits 0 to 2. In the default formats they take 12 + 12 + 4 bytes, which gives the 28-byte vertex
// the layout tests count with.
constexpr uint32_t kPosNormColor = 0x07;

// Resizes with the default formats and at most two streams in use. A stream mask says which
// channels live in that stream, so a channel is kept only if it is in `channels` and in a stream
// mask too. Calling it again on the same object goes through Resize's path for existing vertices.
void Layout(VertexData& data, uint32_t count, uint32_t channels, uint32_t stream0, uint32_t stream1 = 0)
{
    const uint32_t streams[kVertexStreamCount] = { stream0, stream1, 0, 0 };
    data.Resize(count, channels, 0, streams, kDefaultChannelFormats);
}

// Component `index` of a float channel; copied, as a channel after narrow
// ones need not be aligned for a float.
float FloatAt(const VertexData& data, int32_t channel, uint32_t vertex, uint32_t index)
{
    float value;
    std::memcpy(&value, data.GetChannelDataAndStride(channel, vertex).data + sizeof(float) * index, sizeof(float));
    return value;
}

// The object can be const because the accessor hands out a writable pointer into the vertex block;
// only the block changes, not the layout.
void SetFloat(const VertexData& data, int32_t channel, uint32_t vertex, uint32_t index, float value)
{
    std::memcpy(data.GetChannelDataAndStride(channel, vertex).data + sizeof(float) * index, &value, sizeof(float));
}
}

TEST(VertexDataLayout, OffsetsStridesAndSizes)
{
    // `offset1` is checked only when there is a second stream; the one-stream case leaves it 0.
    struct Case { uint32_t count; uint32_t stream0; uint32_t stream1; uint32_t offset1; size_t dataSize; };
    // A stream starts on a multiple of 16. Ten vertices of 24 bytes end at 240, already a
    // multiple, so colour starts there and 240 + 40 = 280. Eleven end at 264, so colour moves up
    // to 272 and the size is 272 + 44 = 316, with 8 bytes of gap counted in.
    const Case cases[] = {
        { 10, kPosNormColor, 0, 0, 280 },
        { 10, 0x03, 0x04, 240, 280 },
        { 11, 0x03, 0x04, 272, 316 },
    };
    for (const Case& c : cases)
    {
        VertexData data;
        Layout(data, c.count, kPosNormColor, c.stream0, c.stream1);
        EXPECT_EQ(data.GetChannel(kVertexChannelNormal).offset, 12);
        EXPECT_EQ(data.GetDataSize(), c.dataSize);
        EXPECT_EQ(data.GetVertexSize(), 28u);
        if (c.stream1 == 0)
        {
            EXPECT_EQ(data.GetChannel(kVertexChannelColor).offset, 24);
            EXPECT_EQ(data.GetStream(0).stride, 28);
        }
        else
        {
            EXPECT_EQ(data.GetStream(0).stride, 24);
            EXPECT_EQ(data.GetStream(1).offset, c.offset1);
            EXPECT_EQ(data.GetStream(1).stride, 4);
            EXPECT_EQ(data.GetChannel(kVertexChannelColor).stream, 1);
        }
        // The block starts on a 32-byte boundary and has 16 zeroed bytes behind the reported size.
        // GetDataSize leaves those bytes out, so code that compares or clears the whole block has
        // to add 16 itself, as the fresh buffer test does.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(data.GetDataPtr()) % 32, 0u);
        for (size_t i = 0; i < 16; ++i)
            EXPECT_EQ(data.GetDataPtr()[data.GetDataSize() + i], 0);
    }
}

TEST(VertexDataLayout, ChannelInNoStreamDisappearsAndEmptyStreamsTakeNothing)
{
    VertexData data;
    // Colour and tangent are asked for but no stream mask names them, so 0x87 shrinks to 0x03. The
    // data is 4 x 24 = 96 bytes, and the empty second stream reports offset 0, not 96.
    Layout(data, 4, kPosNormColor | 0x80, 0x03, 0);
    EXPECT_EQ(data.GetChannelMask(), 0x03u);
    EXPECT_FALSE(data.GetChannel(kVertexChannelColor).IsValid());
    EXPECT_EQ(data.GetStream(1).offset, 0u);
    EXPECT_EQ(data.GetDataSize(), 96u);
}

TEST(VertexDataLayout, PlainFloatFlag)
{
    struct Case { int32_t channel; ChannelFormat format; bool plain; };
    // Position counts as plain only as three floats, and a packed tangent or second uv clears the
    // flag. Colour in half floats does not clear it, and the first uv may be two half floats but
    // not one.
    const Case cases[] = {
        { kVertexChannelVertex, { kChannelFormatFloat32, 3 }, true },
        { kVertexChannelVertex, { kChannelFormatFloat16, 4 }, false },
        { kVertexChannelTangent, { kChannelFormatSNorm8, 4 }, false },
        { kVertexChannelColor, { kChannelFormatFloat16, 3 }, true },
        { kVertexChannelTexCoord0, { kChannelFormatFloat16, 2 }, true },
        { kVertexChannelTexCoord0, { kChannelFormatFloat16, 1 }, false },
        { kVertexChannelTexCoord1, { kChannelFormatUNorm8, 3 }, false },
    };
    for (const Case& c : cases)
    {
        ChannelFormat formats[kVertexChannelCount];
        std::memcpy(formats, kDefaultChannelFormats, sizeof(formats));
        formats[c.channel] = c.format;
        VertexData data;
        // An object that was never resized already reports a plain layout, so the flag starts true
        // and Resize has to clear it.
        EXPECT_TRUE(data.IsPlainFloatLayout());
        // Bit 0 is always added, so the channel under test sits beside a position; when that
        // channel is the position itself, the mask is just 1.
        data.Resize(2, (1u << c.channel) | 1u, 0, kDefaultStreamMasks, formats);
        EXPECT_EQ(data.IsPlainFloatLayout(), c.plain) << c.channel;
    }
}

TEST(VertexDataResize, KeepsVerticesFreesAndZeroesGrowth)
{
    VertexData data;
    Layout(data, 100, 0x01, 0x01);
    // Vertex i holds i + 1, so no vertex holds zero and a cleared one can be told from a kept one:
    // vertex 49 must read 50.
    for (uint32_t i = 0; i < 100; ++i)
        SetFloat(data, 0, i, 0, float(i + 1));
    const uint8_t* before = data.GetDataPtr();
    Layout(data, 50, 0x01, 0x01);
#if !defined(TARVO_SANITIZE)
    // The engine's heaps shrink in place; a sanitizer's moves every block it
    // reallocates.
    EXPECT_EQ(data.GetDataPtr(), before);
#else
    (void)before;
#endif
    EXPECT_EQ(FloatAt(data, 0, 49, 0), 50.0f);
    // Vertices 50 to 79 held 51 to 80 before the buffer shrank. Growing back must show zeros
    // there, not those leftovers, while vertex 49 survives both steps.
    Layout(data, 80, 0x01, 0x01);
    EXPECT_EQ(FloatAt(data, 0, 49, 0), 50.0f);
    EXPECT_EQ(FloatAt(data, 0, 50, 0), 0.0f);
    EXPECT_EQ(FloatAt(data, 0, 79, 0), 0.0f);

    // Two streams: the second stream's offset moves with the count.
    VertexData two;
    // Ten positions take 120 bytes, so colour starts at 128; eleven take 132, so it starts at 144.
    // The colour of vertex 9 must therefore move from byte 164 to byte 180 when a vertex is added,
    // and a plain reallocation that kept bytes in place would lose it.
    Layout(two, 10, 0x05, 0x01, 0x04);
    two.GetChannelDataAndStride(kVertexChannelColor, 9).data[0] = 77;
    SetFloat(two, 0, 9, 2, 3.0f);
    Layout(two, 11, 0x05, 0x01, 0x04);
    EXPECT_EQ(two.GetStream(1).offset, 144u);
    EXPECT_EQ(two.GetChannelDataAndStride(kVertexChannelColor, 9).data[0], 77);
    EXPECT_EQ(FloatAt(two, 0, 9, 2), 3.0f);
    EXPECT_EQ(two.GetChannelDataAndStride(kVertexChannelColor, 10).data[0], 0);

    // Resizing to no vertices gives the block back. The accessor can still be called then, and
    // reports a stride of 1 instead of the colour stream's 4.
    Layout(two, 0, 0x05, 0x01, 0x04);
    EXPECT_EQ(two.GetDataPtr(), nullptr);
    EXPECT_EQ(two.GetChannelDataAndStride(kVertexChannelColor).stride, 1u);
}

// A fresh buffer whose rewritten channels the caller fills must end up with
// the bytes of the fully zeroed one: the other channels in the same stream,
// the other streams, the gaps that align them and the spare bytes all zero.
// The block is taken over a freed one of the same size full of 0xCD, so a
// skipped byte shows. Where one channel is rewritten, a buffer handed its
// values (filled a block of vertices at a time, over several blocks and a
// part block here) must give the same bytes too.
TEST(VertexDataResize, FreshBufferLeftToRewrittenChannelsMatchesTheZeroedOne)
{
    // More than 256 vertices, so the fill pattern, which keeps only the low byte of vertex + 1,
    // wraps: vertex 255 gets 0 and vertex 256 gets 1 again.
    constexpr uint32_t kCount = 600;
    ChannelFormat halves[kVertexChannelCount];
    std::copy(std::begin(kDefaultChannelFormats), std::end(kDefaultChannelFormats), halves);
    halves[kVertexChannelTexCoord1] = ChannelFormat{ kChannelFormatFloat16, 3 };
    struct Case
    {
        // `rewritten` is a channel mask like `channels`: the channels whose bytes the caller
        // promises to write, which Resize may therefore leave unzeroed.
        uint32_t channels, stream0, stream1, rewritten;
        const ChannelFormat* formats;
    };
    const Case cases[] = {
        { 0x09, 0xFF, 0, 0x01, kDefaultChannelFormats },   // positions and uvs interleaved
        { 0x0D, 0x01, 0x0C, 0x01, kDefaultChannelFormats }, // positions alone, colour and uv after a gap
        { 0x0D, 0x01, 0x0C, 0x08, kDefaultChannelFormats }, // the rewritten channel beside a zeroed one
        { 0x93, 0xFF, 0, 0x03, kDefaultChannelFormats },    // tangent after rewritten ones
        { 0x11, 0xFF, 0, 0x01, halves },                    // an element of 6 bytes
        { 0x11, 0xFF, 0, 0x10, halves },                    // the 6-byte element rewritten
    };
    for (const Case& c : cases)
    {
        const uint32_t streams[kVertexStreamCount] = { c.stream0, c.stream1, 0, 0 };
        VertexData zeroed;
        zeroed.Resize(kCount, c.channels, 0, streams, c.formats);
        // The VertexData dies at the end of the lambda, which frees its block while it is full of
        // 0xCD, spare bytes included. The next Resize of the same size should follow directly,
        // since another allocation in between could take the block.
        const auto dirtyBlock = [&]() {
            VertexData dirty;
            dirty.Resize(kCount, c.channels, 0, streams, c.formats);
            std::memset(dirty.GetDataPtr(), 0xCD, dirty.GetDataSize() + 16);
        };
        dirtyBlock();
        VertexData fresh;
        // False tells the caller that the rewritten channels still have to be filled. The call
        // further down that passes the values gets true, as nothing is left to do.
        EXPECT_FALSE(fresh.Resize(kCount, c.channels, 0, streams, c.formats, c.rewritten));
        ASSERT_EQ(fresh.GetDataSize(), zeroed.GetDataSize());
        // Both buffers get the same pattern in the rewritten channels, so a difference in the
        // comparison can only come from bytes Resize was responsible for.
        for (VertexData* data : { &zeroed, &fresh })
            for (int32_t channel = 0; channel < kVertexChannelCount; ++channel)
                if ((c.rewritten & (1u << channel)) != 0)
                    for (uint32_t vertex = 0; vertex < kCount; ++vertex)
                        std::memset(data->GetChannelDataAndStride(channel, vertex).data, int(vertex + 1), data->GetChannel(channel).GetElementSize());
        EXPECT_EQ(std::memcmp(fresh.GetDataPtr(), zeroed.GetDataPtr(), zeroed.GetDataSize() + 16), 0) << std::hex << c.channels << " " << c.rewritten;

        // Clearing the lowest set bit leaves something only if two or more channels are rewritten:
        // 0x03 & 0x02 is 2 and is skipped, 0x08 & 0x07 is 0 and goes on. The values argument is a
        // single array, so it is tried with one channel.
        if ((c.rewritten & (c.rewritten - 1)) != 0)
            continue;
        // The index of the only set bit is the channel number, 3 for 0x08. The mask must not be
        // zero here, as __builtin_ctz has no defined result for it.
        const uint32_t size = zeroed.GetChannel(__builtin_ctz(c.rewritten)).GetElementSize();
        // Tightly packed, one element after another without the stream's stride: 600 elements of 6
        // bytes make 3600 bytes for the half-float case. It is allocated before the block is
        // dirtied again, so it cannot take the freed block.
        std::vector<uint8_t> values(size_t(size) * kCount);
        for (uint32_t vertex = 0; vertex < kCount; ++vertex)
            std::memset(values.data() + size_t(size) * vertex, int(vertex + 1), size);
        dirtyBlock();
        VertexData filled;
        EXPECT_TRUE(filled.Resize(kCount, c.channels, 0, streams, c.formats, c.rewritten, values.data()));
        ASSERT_EQ(filled.GetDataSize(), zeroed.GetDataSize());
        EXPECT_EQ(std::memcmp(filled.GetDataPtr(), zeroed.GetDataPtr(), zeroed.GetDataSize() + 16), 0) << "values " << std::hex << c.channels << " " << c.rewritten;
    }
}

TEST(VertexDataCopy, KeepsTheMaskedChannelsAndTheirBytes)
{
    VertexData source;
    Layout(source, 3, kPosNormColor, kPosNormColor);
    for (uint32_t i = 0; i < 3; ++i)
    {
        SetFloat(source, 0, i, 1, float(i) + 0.5f);
        source.GetChannelDataAndStride(kVertexChannelColor, i).data[3] = uint8_t(10 + i);
    }
    VertexData all(source, kAllVertexChannelsMask, kMemVertexData);
    EXPECT_EQ(std::memcmp(all.GetDataPtr(), source.GetDataPtr(), source.GetDataSize()), 0);
    // Leaving out the normal closes the hole it filled: the stride drops from 28 to 16 and colour
    // moves from offset 24 to 12. Values are looked up per vertex because the two blocks no longer
    // match byte for byte.
    VertexData some(source, 0x05, kMemVertexData);
    EXPECT_EQ(some.GetChannelMask(), 0x05u);
    EXPECT_EQ(some.GetStream(0).stride, 16);
    EXPECT_EQ(FloatAt(some, 0, 2, 1), 2.5f);
    EXPECT_EQ(some.GetChannelDataAndStride(kVertexChannelColor, 2).data[3], 12);
}

TEST(VertexDataCopy, ConversionRules)
{
    struct Case
    {
        const char* name;
        int32_t channel;
        ChannelFormat from, to;
        std::vector<uint8_t> bytes;
        std::vector<uint8_t> expected;
    };
    // Raw bytes of the floats in the machine's own order, so that inputs and results of any format
    // can sit in one table and be compared exactly.
    auto f = [](std::initializer_list<float> values) {
        std::vector<uint8_t> out(values.size() * 4);
        std::memcpy(out.data(), values.begin(), out.size());
        return out;
    };
    auto h = [](std::initializer_list<uint16_t> values) {
        std::vector<uint8_t> out(values.size() * 2);
        std::memcpy(out.data(), values.begin(), out.size());
        return out;
    };
    // Signed and unsigned bytes clamp, then round: -1.5 becomes -127, 0.5 x 127 = 63.5 becomes 64,
    // 0.5 x 255 = 127.5 becomes 128. Added components are zero, except that w of a position
    // converted to another format becomes one (0x3C00 as a half). 65504 is the largest half, and
    // 1e-8 is too small for one and becomes 0. The NaN 0x7F800001 has only its lowest bit set;
    // dropping the low bits would make it infinity, 0x7C00, so 0x7C01 is expected.
    const Case cases[] = {
        { "unorm to float", kVertexChannelColor, { kChannelFormatUNorm8, 4 }, { kChannelFormatFloat32, 4 }, { 0, 255, 51, 102 }, f({ 0.0f, 1.0f, 0.2f, 0.4f }) },
        { "same format widens with zero", kVertexChannelVertex, { kChannelFormatFloat32, 3 }, { kChannelFormatFloat32, 4 }, f({ 1, 2, 3 }), f({ 1, 2, 3, 0 }) },
        { "position w gets one", kVertexChannelVertex, { kChannelFormatFloat32, 2 }, { kChannelFormatFloat16, 4 }, f({ 65504.0f, 1e-8f }), h({ 0x7BFF, 0, 0, 0x3C00 }) },
        { "uv w stays zero", kVertexChannelTexCoord0, { kChannelFormatFloat32, 2 }, { kChannelFormatFloat16, 4 }, f({ 1.0f, -2.0f }), h({ 0x3C00, 0xC000, 0, 0 }) },
        { "snorm and unorm", kVertexChannelColor, { kChannelFormatFloat32, 2 }, { kChannelFormatSNorm8, 2 }, f({ -1.5f, 0.5f }), { uint8_t(-127), 64 } },
        { "unorm rounding", kVertexChannelColor, { kChannelFormatFloat32, 2 }, { kChannelFormatUNorm8, 2 }, f({ 0.5f, 2.0f }), { 128, 255 } },
        { "nan stays nan", kVertexChannelTexCoord0, { kChannelFormatFloat32, 1 }, { kChannelFormatFloat16, 1 }, { 0x01, 0x00, 0x80, 0x7F }, h({ 0x7C01 }) },
    };
    for (const Case& c : cases)
    {
        ChannelFormat fromFormats[kVertexChannelCount] = {};
        ChannelFormat toFormats[kVertexChannelCount] = {};
        fromFormats[c.channel] = c.from;
        toFormats[c.channel] = c.to;
        VertexData source;
        VertexData dest;
        source.Resize(1, 1u << c.channel, 0, kDefaultStreamMasks, fromFormats);
        dest.Resize(1, 1u << c.channel, 0, kDefaultStreamMasks, toFormats);
        // With one vertex and one channel the element starts at byte 0 of the block, so the bytes
        // can be copied in without asking for the channel's address.
        std::memcpy(source.GetDataPtr(), c.bytes.data(), c.bytes.size());
        CopyVertexDataChannels(1, 1u << c.channel, source, dest);
        EXPECT_EQ(std::vector<uint8_t>(dest.GetDataPtr(), dest.GetDataPtr() + c.expected.size()), c.expected) << c.name;
    }
}

TEST(VertexDataCopy, UnsupportedPairLogsOnceAndKeepsThatDestination)
{
    ChannelFormat fromFormats[kVertexChannelCount];
    ChannelFormat toFormats[kVertexChannelCount];
    std::memcpy(fromFormats, kDefaultChannelFormats, sizeof(fromFormats));
    std::memcpy(toFormats, kDefaultChannelFormats, sizeof(toFormats));
    // Four normalized bytes to four half floats is the pair with no conversion, though bytes to
    // full floats has one. The position's change to half floats is supported and is there to show
    // that one refused channel does not stop the others.
    toFormats[kVertexChannelColor] = { kChannelFormatFloat16, 4 };
    toFormats[kVertexChannelVertex] = { kChannelFormatFloat16, 4 };
    VertexData source;
    VertexData dest;
    source.Resize(2, 0x05, 0, kDefaultStreamMasks, fromFormats);
    dest.Resize(2, 0x05, 0, kDefaultStreamMasks, toFormats);
    source.GetChannelDataAndStride(kVertexChannelColor, 1).data[0] = 200;
    SetFloat(source, 0, 1, 0, 2.0f);
    LogCapture log;
    // Two vertices are copied but one message is expected, so the refusal is reported per channel
    // and not per vertex.
    CopyVertexDataChannels(2, 0x05, source, dest);
    EXPECT_TRUE(log.ExpectMessage("Unsupported conversion of vertex formats", kLogTypeError));
    EXPECT_EQ(log.GetMessages().size(), 1u);
    uint16_t half[4];
    std::memcpy(half, dest.GetChannelDataAndStride(kVertexChannelVertex, 1).data, 8);
    // 2.0 as a half, then the one that a converted position gets as w. The colour below keeps the
    // zero Resize gave it instead of the source's 200.
    EXPECT_EQ(half[0], 0x4000);
    EXPECT_EQ(half[3], 0x3C00);
    EXPECT_EQ(dest.GetChannelDataAndStride(kVertexChannelColor, 1).data[0], 0);
}

TEST(VertexDataFill, DefaultsAreOneInEachColourFormatAndZeroElsewhere)
{
    struct Case { ChannelFormat color; std::vector<uint8_t> expected; };
    // One is written as each format stores it: 255, 127, the half 0x3C00 and the float 0x3F800000,
    // the last two with their low byte first.
    const Case cases[] = {
        { { kChannelFormatUNorm8, 4 }, { 255, 255, 255, 255 } },
        { { kChannelFormatSNorm8, 2 }, { 127, 127 } },
        { { kChannelFormatFloat16, 2 }, { 0x00, 0x3C, 0x00, 0x3C } },
        { { kChannelFormatFloat32, 1 }, { 0x00, 0x00, 0x80, 0x3F } },
    };
    for (const Case& c : cases)
    {
        ChannelFormat formats[kVertexChannelCount];
        std::memcpy(formats, kDefaultChannelFormats, sizeof(formats));
        formats[kVertexChannelColor] = c.color;
        VertexData data;
        data.Resize(3, 0x0D, 0, kDefaultStreamMasks, formats);
        std::memset(data.GetDataPtr(), 0x11, data.GetDataSize());
        // Starts at vertex 1, and 5 lies beyond the three vertices whether taken as an end or as a
        // count. The mask 0x0C covers colour and uv but not position. So vertex 0 and every
        // position must keep the 0x11 written above, while vertex 2 gets defaults.
        data.FillDefaultValues(1, 5, 0x0C);
        const uint8_t* color = data.GetChannelDataAndStride(kVertexChannelColor, 2).data;
        EXPECT_EQ(std::vector<uint8_t>(color, color + c.expected.size()), c.expected);
        EXPECT_EQ(FloatAt(data, kVertexChannelTexCoord0, 2, 1), 0.0f);
        EXPECT_EQ(data.GetChannelDataAndStride(kVertexChannelColor, 0).data[0], 0x11);
        EXPECT_EQ(data.GetChannelDataAndStride(kVertexChannelVertex, 2).data[0], 0x11);
    }
}

TEST(VertexDataFill, SwapEndiannessSwapsOnlyWideComponents)
{
    ChannelFormat formats[kVertexChannelCount];
    std::memcpy(formats, kDefaultChannelFormats, sizeof(formats));
    formats[kVertexChannelTexCoord0] = { kChannelFormatFloat16, 2 };
    formats[kVertexChannelTexCoord1] = { kChannelFormatRaw32, 1 };
    VertexData data;
    data.Resize(2, 0x1D, 0, kDefaultStreamMasks, formats);
    // The block is 2 x 24 = 48 bytes, so each byte holds a different value and its new place can
    // be told from the value alone.
    for (size_t i = 0; i < data.GetDataSize(); ++i)
        data.GetDataPtr()[i] = uint8_t(i);
    std::vector<uint8_t> before(data.GetDataPtr(), data.GetDataPtr() + data.GetDataSize());
    data.SwapEndianness();
    const uint8_t* after = data.GetDataPtr();
    // Stride 12 + 4 + 4 + 4 = 24: position words, colour bytes, half words, raw word.
    for (size_t vertex = 0; vertex < 2; ++vertex)
    {
        const size_t base = vertex * 24;
        EXPECT_EQ(after[base + 0], before[base + 3]);
        EXPECT_EQ(after[base + 11], before[base + 8]);
        EXPECT_EQ(after[base + 12], before[base + 12]);
        EXPECT_EQ(after[base + 16], before[base + 17]);
        EXPECT_EQ(after[base + 19], before[base + 18]);
        EXPECT_EQ(after[base + 20], before[base + 20]);
        EXPECT_EQ(after[base + 23], before[base + 23]);
    }
}

TEST(VertexDataViews, WrapIteratorsAndLayoutUtilities)
{
    float values[6] = { 1, 2, 3, 4, 5, 6 };
    {
        VertexData view;
        // The view points at the caller's array instead of owning a block, so the array has to
        // outlive it. The inner scope ends the view before the array is looked at again.
        view.WrapChannelArray(values, 2, kVertexChannelNormal, kChannelFormatFloat32, 3);
        EXPECT_EQ(view.GetStream(0).stride, 12);
        EXPECT_EQ(view.GetDataSize(), 24u);
        StrideIterator<float> it = view.GetChannelIterator<float>(kVertexChannelNormal, kChannelFormatFloat32, 3);
        // One step is a whole vertex, 12 bytes and not one float, so it lands on values[3].
        ++it;
        EXPECT_EQ(*it, 4.0f);
        // Asking for a dimension the channel does not have gives a null iterator, so a caller can
        // test for a mismatch before reading.
        EXPECT_EQ(view.GetChannelIterator<float>(kVertexChannelNormal, kChannelFormatFloat32, 4).GetPointer(), nullptr);
        EXPECT_EQ(view.GetChannelIteratorEnd<float>(kVertexChannelNormal, kChannelFormatFloat32, 3).GetPointer(), reinterpret_cast<uint8_t*>(values + 6));
    }
    EXPECT_EQ(values[5], 6.0f);  // the view freed nothing

    uint32_t offsets[kVertexChannelCount] = {};
    // 0x85 is position, colour and tangent: 12 + 4 + 16 = 32, with the tangent at 12 + 4 = 16. A
    // mask of -1 gives size 0.
    EXPECT_EQ(CalculateVertexSize(0x85, kDefaultChannelFormats, offsets), 32u);
    EXPECT_EQ(offsets[7], 16u);
    EXPECT_EQ(CalculateVertexSize(-1, kDefaultChannelFormats), 0u);
    ChannelLayout layout = {};
    // A marker in a channel that neither mask below names. Only channels in the masks may be
    // written, so it must come back unchanged. The uv comes from the second mask and follows the
    // position: offset 12, total 12 + 8 = 20.
    layout.channels[1] = { 3, 3, 3, 3 };
    EXPECT_EQ(BuildInterleavedChannelLayoutWithDefaults(0x01, kDefaultChannelFormats, 0x08, kDefaultChannelFormats, layout), 20u);
    EXPECT_EQ(layout.channels[3].offset, 12);
    EXPECT_EQ(layout.channels[1].stream, 3);
    ChannelLayout other = layout;
    other.channels[0].offset = 1;
    // The order has to be strict: with a single offset differing, exactly one direction may hold.
    EXPECT_TRUE(ChannelLayoutLess(layout, other));
    EXPECT_FALSE(ChannelLayoutLess(other, layout));
}

// Serialized form.
namespace
{
// A stored record assembled by hand, so that a test can hold channel lists, counts and sizes that
// a VertexData would not write itself.
struct StoredVertexData
{
    int32_t mask;
    uint32_t count;
    std::vector<ChannelInfo> channels;
    std::vector<uint8_t> bytes;
    // False leaves out the byte count together with the bytes, so the trailer follows the channel
    // list directly.
    bool withBytes = true;

    Bytes Stream() const
    {
        StreamBytes out;
        out.Int(mask).Int(int32_t(count)).Int(int32_t(channels.size()));
        for (const ChannelInfo& info : channels)
            out.bytes.insert(out.bytes.end(), { info.stream, info.offset, info.format, info.dimension });
        if (withBytes)
        {
            out.Int(int32_t(bytes.size()));
            out.bytes.insert(out.bytes.end(), bytes.begin(), bytes.end());
            // The fields before the bytes are multiples of four long, so padding the total length
            // pads the byte array to four as well.
            while (out.bytes.size() % 4 != 0)
                out.bytes.push_back(0);
        }
        out.Int(0x5EED);
        return out.bytes;
    }
};

// The record followed by an int, read by each streamed reader; the
// trailing value shows the cursor ended where it should.
void ReadStreamed(const StoredVertexData& stored, VertexData& data)
{
    // Starts at a value other than the trailer's, so a read that never reaches the trailer fails
    // too.
    int32_t trailer = 0;
    ReadWith<StreamedReader>(stored.Stream(), [&](StreamedReader& reader) {
        reader.Transfer(data, "m_VertexData");
        reader.Transfer(trailer, "m_Trailer");
    });
    EXPECT_EQ(trailer, 0x5EED);
}
}

TEST(VertexDataSerialization, RoundTripInEveryKindAndTypeTree)
{
    VertexData source;
    // Position, normal and tangent make a 40-byte first stream, 200 bytes for five vertices.
    // Colour starts at 208 and the block is 228 bytes, so the round trip covers a second stream
    // and the 8-byte gap before it.
    Layout(source, 5, kPosNormColor | 0x80, 0x83, 0x04);
    for (size_t i = 0; i < source.GetDataSize(); ++i)
        source.GetDataPtr()[i] = uint8_t(i * 7);
    const Bytes bytes = WriteValue(source);

    VertexData streamed;
    ReadValue<StreamedReader>(bytes, streamed);
    TypeTree tree;
    TypeTreeGenerator generator(tree, 0, nullptr, 0);
    generator.TransferWithTypeName(source, "Base", "VertexData");
    VertexData safe;
    SafeReadObject(tree, bytes, safe, "VertexData");
    for (VertexData* read : { &streamed, &safe })
    {
        EXPECT_EQ(read->GetChannelMask(), source.GetChannelMask());
        EXPECT_EQ(std::memcmp(&read->GetChannels(), &source.GetChannels(), sizeof(ChannelLayout)), 0);
        ASSERT_EQ(read->GetDataSize(), source.GetDataSize());
        EXPECT_EQ(std::memcmp(read->GetDataPtr(), source.GetDataPtr(), source.GetDataSize()), 0);
    }

    // Big-endian bytes: every count swapped; the vertex bytes are swapped by
    // the mesh's reader afterwards.
    Bytes swapped = bytes;
    // Offsets of the mask, the vertex count, the channel count and, after eight channel entries of
    // 4 bytes, the byte count at 44. The entries are single bytes and have no order to swap.
    for (size_t at : { size_t(0), size_t(4), size_t(8), size_t(8 + 4 + 32) })
        std::reverse(swapped.begin() + at, swapped.begin() + at + 4);
    VertexData fromSwapped;
    ReadValue<SwappedStreamedReader>(swapped, fromSwapped, kTransferSwapEndianess);
    EXPECT_EQ(fromSwapped.GetChannelMask(), source.GetChannelMask());
    EXPECT_EQ(std::memcmp(fromSwapped.GetDataPtr(), source.GetDataPtr(), source.GetDataSize()), 0);

    // The nodes in depth-first order: a container's size and element come straight after it, and
    // the four bytes of ChannelInfo after that type.
    const char* expected[] = { "VertexData", "int", "unsigned int", "vector", "Array", "int", "ChannelInfo", "UInt8", "UInt8", "UInt8", "UInt8", "TypelessData", "int", "UInt8" };
    ASSERT_EQ(tree.m_Nodes.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_STREQ(tree.GetString(tree.m_Nodes[i].m_TypeNameOffset), expected[i]) << i;
    EXPECT_EQ(tree.m_Nodes[1].m_MetaFlag & 1u, 1u);
}

TEST(VertexDataSerialization, OlderChannelLists)
{
    // Six entries: vertex, normal, colour (UNorm8 x 1), uv, uv2, tangent.
    StoredVertexData six{ 0x9F, 2, { { 0, 0, 0, 3 }, { 0, 12, 0, 3 }, { 0, 24, 2, 1 }, { 0, 0, 0, 2 }, { 0, 0, 0, 2 }, { 0, 0, 0, 4 } }, {} };
    six.bytes.assign(2 * (12 + 12 + 4 + 8 + 8 + 16), 1);
    VertexData fromSix;
    ReadStreamed(six, fromSix);
    EXPECT_EQ(fromSix.GetChannelMask(), 0x9Fu);
    EXPECT_EQ(fromSix.GetChannel(kVertexChannelColor).dimension, 4);
    EXPECT_EQ(fromSix.GetChannel(kVertexChannelTangent).dimension, 4);
    EXPECT_EQ(fromSix.GetChannel(kVertexChannelTangent).offset, 44);

    // No list: bit 5 is the tangent.
    StoredVertexData none{ 0x2B, 1, {}, std::vector<uint8_t>(12 + 12 + 8 + 16, 2) };
    VertexData fromNone;
    ReadStreamed(none, fromNone);
    EXPECT_EQ(fromNone.GetChannelMask(), 0x8Bu);
    EXPECT_EQ(fromNone.GetChannel(kVertexChannelTangent).dimension, 4);
    EXPECT_EQ(fromNone.GetStream(0).channelMask, 0x8Bu);
    EXPECT_EQ(fromNone.GetDataPtr()[47], 2);

    // The list has four entries, a length that matches none of the accepted forms. The data comes
    // back without channels, yet ReadStreamed still has to find its trailer, so the rest of the
    // record must be consumed.
    StoredVertexData five{ 0x03, 1, { { 0, 0, 0, 3 }, { 0, 12, 0, 3 }, {}, {} }, std::vector<uint8_t>(24, 3) };
    VertexData fromFive;
    LogCapture log;
    ReadStreamed(five, fromFive);
    EXPECT_TRUE(log.ExpectMessage("Unknown shader channel count", kLogTypeError));
    EXPECT_EQ(fromFive.GetChannelMask(), 0u);
}

TEST(VertexDataSerialization, RefusesLayoutsAndCountsThatDoNotFit)
{
    // Three floats at the start of stream 0, in the order stream, offset, format, dimension. Two
    // such vertices need 24 bytes, so 20 and 28 miss on either side.
    const ChannelInfo position{ 0, 0, 0, 3 };
    struct Case { const char* name; ChannelInfo bad; uint32_t byteCount; uint32_t vertexCount = 2; };
    const Case cases[] = {
        { "stream 4", { 4, 0, 0, 3 }, 24 },
        { "format 5", { 0, 0, 5, 3 }, 24 },
        { "dimension 9", { 0, 0, 0, 9 }, 24 },
        { "short count", position, 20 },
        { "long count", position, 28 },
        // 12 x 0x40000002 wraps to 24 in 32 bits.
        { "size past 32 bits", position, 24, 0x40000002u },
    };
    for (const Case& c : cases)
    {
        StoredVertexData stored{ 0x01, c.vertexCount, { c.bad, {}, {}, {}, {}, {}, {}, {} }, std::vector<uint8_t>(c.byteCount, 9) };
        VertexData data;
        // The wording of the error differs by case, so errors are let through and the test asks
        // only that something was logged.
        LogCapture log(LogCapture::kAllowErrors);
        ReadStreamed(stored, data);
        EXPECT_FALSE(log.GetMessages().empty()) << c.name;
        // A refusal leaves nothing half set: mask, vertex count and block are all empty. A count
        // left without a block would send later loops through a null pointer.
        EXPECT_EQ(data.GetChannelMask(), 0u) << c.name;
        EXPECT_EQ(data.GetVertexCount(), 0u) << c.name;
        EXPECT_EQ(data.GetDataPtr(), nullptr) << c.name;
    }
}

TEST(VertexDataSerialization, VerticesAreOnlyEverBackedByStoredBytes)
{
    // A stored type without the byte field, and a record cut off before its
    // bytes (8 bytes: the mask and a vertex count near 2^32, read with the
    // full tree): no bytes back the vertices, so the record may hold none.
    TypeTree withoutBytes;
    BuildTestTypeTree(withoutBytes, {
        { 0, "VertexData", "Base", -1 },
        { 1, "int", "m_CurrentChannels", 4 },
        { 1, "unsigned int", "m_VertexCount", 4 },
    });
    VertexData sample;
    TypeTree full;
    TypeTreeGenerator generator(full, 0, nullptr, 0);
    generator.TransferWithTypeName(sample, "Base", "VertexData");
    // The cut record's channel list and byte count lie past the end.
    struct Case { const char* name; const TypeTree* tree; uint32_t vertexCount; bool refused; int readsPastTheEnd; };
    // With no vertices, no bytes are needed, so the record is accepted and its mask 0x07 is kept.
    // With vertices and nothing behind them it is refused and the mask is cleared.
    const Case cases[] = {
        { "no byte field", &withoutBytes, 4, true, 0 },
        { "no byte field, no vertices", &withoutBytes, 0, false, 0 },
        { "cut before the bytes", &full, 0xFFFFFFF0u, true, 2 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Bytes bytes = StreamBytes().Int(0x07).Int(int32_t(c.vertexCount)).bytes;
        VertexData read;
        // The target already holds two vertices of normals, so a refused or empty record must also
        // clear what was there before.
        Layout(read, 2, 0x02, 0x02);
        LogCapture log;
        // Measures what the read allocates for vertex data. With a count of 0xFFFFFFF0 and 28
        // bytes a vertex, sizing a buffer before checking the stored byte count would ask for more
        // than 100 GB.
        const uint64_t growth = AllocationGrowthDuring({ kMemVertexData }, [&] { SafeReadObject(*c.tree, bytes, read, "VertexData"); });
        EXPECT_LT(growth, 1024u) << "the vertex count sized nothing";
        EXPECT_EQ(read.GetDataPtr(), nullptr);
        EXPECT_EQ(read.GetVertexCount(), 0u);
        EXPECT_EQ(read.GetChannelMask(), c.refused ? 0u : 0x07u);
        if (c.refused)
            log.ExpectMessage("Corrupt vertex data: the stored byte count does not match the vertex layout", kLogTypeError);
        // One message for each read beyond the 8 bytes: the channel list's length and the byte
        // count.
        for (int i = 0; i < c.readsPastTheEnd; ++i)
            log.ExpectMessage("The file 'MemoryStream' is corrupted! Remove it and launch tarvo again!\n[Position out of bounds!]", kLogTypeError);
    }
}
