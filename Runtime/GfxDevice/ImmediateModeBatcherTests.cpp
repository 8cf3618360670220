// Immediate-mode drawing through the device's batcher, over a device double
// whose dynamic vertex buffer keeps every chunk.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/ImmediateModeBatcher.h"
#include "Tests/Support/LogSink.h"

namespace
{
// Records what the batcher asks of its device: chunks go to a keeping buffer and each requested
// channel layout is stored in order. The switch programBound stands for a material pass having
// been set.
class TarvoImmediateDevice : public TestGfxDevice
{
public:
    DynamicVBO* CreateDynamicVBO() override { return NewWithLabel<ChunkKeepingDynamicVBO>(GetMemoryLabel()); }
    // Answers for stage 1 alone, so the batcher's check passes only if it asks about the vertex
    // stage.
    bool HasProgramBound(int32_t stage) override { return programBound && stage == 1; }
    VertexDeclaration* GetVertexDeclaration(const VertexChannelLayout& layout) override
    {
        layouts.push_back(layout);
        return &declaration;
    }
    // The cast holds because CreateDynamicVBO above makes this very type.
    ChunkKeepingDynamicVBO& Chunks() { return static_cast<ChunkKeepingDynamicVBO&>(GetDynamicVBO(*this)); }

    bool programBound = true;
    VertexDeclaration declaration;
    std::vector<VertexChannelLayout> layouts;
};

const ImmediateVertexData& VertexOf(const ChunkKeepingDynamicVBO::Chunk& chunk, size_t index)
{
    // Chunk contents are kept as raw bytes, so index steps by the 88 bytes of a vertex.
    return reinterpret_cast<const ImmediateVertexData*>(chunk.vertices.data())[index];
}

// Feeds count vertices whose x is their number.
void Feed(GfxDevice& device, GfxPrimitiveType type, int count)
{
    // The all-ones mask is turned into 127 by Begin, which is why the expected draw notes read 127
    // 127.
    device.ImmediateBegin(type, 0xFFFFFFFFu);
    for (int i = 0; i < count; ++i)
        device.ImmediateVertex(float(i), 0.0f, 0.0f);
    device.ImmediateEnd();
}
}

TEST(ImmediateModeBatcher, PrimitivesAreCutIntoChunksOf768AndAStripCarriesTwoVertices)
{
    // A strip of 1000 fills 768 slots, leaving 232 vertices plus the 2 repeated ones, hence 234.
    // Triangles repeat nothing: 768 is 256 whole triangles and the other 132 vertices make 44
    // more. Two vertices make no triangle, so that chunk is released without a draw, while in a
    // line strip they make one segment.
    const struct
    {
        GfxPrimitiveType type;
        int vertices;
        std::vector<std::string> notes;
    } cases[] = {
        { kPrimitiveTriangleStrip, 1000, { "release 768 0", "draw 127 127 released declaration ranges 0", "release 234 0", "draw 127 127 released declaration ranges 0" } },
        { kPrimitiveTriangles, 900, { "release 768 0", "draw 127 127 released declaration ranges 0", "release 132 0", "draw 127 127 released declaration ranges 0" } },
        { kPrimitiveTriangles, 2, { "release 2 0" } },
        { kPrimitiveLineStrip, 2, { "release 2 0", "draw 127 127 released declaration ranges 0" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.type << " x " << c.vertices);
        // A fresh device for each case, so the notes compared hold that case alone.
        TarvoImmediateDevice device;
        device.Chunks().expectedDeclaration = &device.declaration;
        Feed(device, c.type, c.vertices);
        EXPECT_EQ(c.notes, device.Chunks().notes);
        EXPECT_FALSE(device.GetImmediateModeBatcher()->IsOpen());
    }

    // The strip goes on: the new chunk starts with vertices 766 and 767 and
    // then the 768th onwards, so no triangle between them is lost.
    TarvoImmediateDevice device;
    Feed(device, kPrimitiveTriangleStrip, 1000);
    const std::vector<ChunkKeepingDynamicVBO::Chunk>& chunks = device.Chunks().chunks;
    // Stops the test here when the count is wrong, since the lines below index both chunks.
    ASSERT_EQ(2u, chunks.size());
    EXPECT_EQ(767.0f, VertexOf(chunks[0], 767).position[0]);
    const float expectedStart[4] = { 766.0f, 767.0f, 768.0f, 769.0f };
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(expectedStart[i], VertexOf(chunks[1], i).position[0]) << i;
    // The second chunk starts at vertex 766, so its last slot, 233, holds 766 + 233 = 999.
    EXPECT_EQ(999.0f, VertexOf(chunks[1], 233).position[0]);
}

TEST(ImmediateModeBatcher, CurrentValuesBeginAndInvalidateState)
{
    TarvoImmediateDevice device;
    ImmediateModeBatcher& batcher = *device.GetImmediateModeBatcher();
    // 0x5 sets bits 0 and 2, which are position and colour.
    device.ImmediateBegin(kPrimitiveLines, 0x5u);
    // A second begin keeps the first type and mask.
    device.ImmediateBegin(kPrimitiveQuads, 0xFFFFFFFFu);
    EXPECT_EQ(kPrimitiveLines, batcher.GetPrimitiveType());
    EXPECT_EQ(0x5u, batcher.GetChannelMask());
    device.ImmediateNormal(0.0f, 1.0f, 0.0f);
    device.ImmediateColor(0.5f, 0.25f, 0.125f, 1.0f);
    device.ImmediateTexCoordAll(1.0f, 2.0f, 3.0f);
    device.ImmediateTexCoord(2, 7.0f, 8.0f, 9.0f);
    const ImmediateVertexData before = batcher.GetCurrentVertex();
    // One unit just past each end of the range 0-3. The whole vertex is compared with the earlier
    // copy, so a stray write into a neighbouring field would show as well.
    for (const int unit : { 4, -1 })
        device.ImmediateTexCoord(unit, 5.0f, 5.0f, 5.0f);
    EXPECT_EQ(0, memcmp(&before, &batcher.GetCurrentVertex(), sizeof(before)));
    device.ImmediateVertex(1.0f, 2.0f, 3.0f);
    device.ImmediateVertex(4.0f, 5.0f, 6.0f);
    device.ImmediateEnd();

    // The second vertex is examined because no attribute was set between the two, which shows that
    // current values last from one vertex to the next.
    const ImmediateVertexData& written = VertexOf(device.Chunks().chunks[0], 1);
    // All 22 floats (88 bytes) are compared. Normal and texture coordinates are present although
    // the mask leaves them out, because the mask limits the declaration and not what is written.
    // Unit 2 shows 7, 8, 9 since it was set after TexCoordAll.
    const float expected[22] = { 4, 5, 6, 0, 1, 0, 0.5f, 0.25f, 0.125f, 1, 1, 2, 3, 1, 2, 3, 7, 8, 9, 1, 2, 3 };
    EXPECT_EQ(0, memcmp(expected, &written, sizeof(expected)));
    // The declaration asked for holds the mask's channels only, at their
    // offsets in the 88-byte vertex.
    ASSERT_EQ(1u, device.layouts.size());
    EXPECT_EQ(3, device.layouts[0].channels[0].dimension);
    EXPECT_EQ(0, device.layouts[0].channels[1].dimension);
    EXPECT_EQ(4, device.layouts[0].channels[2].dimension);
    EXPECT_EQ(24, device.layouts[0].channels[2].offset);
    EXPECT_EQ(0, device.layouts[0].channels[3].dimension);

    // InvalidateState resets the current vertex as a begin does.
    device.InvalidateState();
    // The three values checked were 1, 0.125 and 7 before the reset, so leftovers could not pass
    // for defaults.
    const ImmediateVertexData& reset = batcher.GetCurrentVertex();
    EXPECT_EQ(0.0f, reset.normal[1]);
    EXPECT_EQ(1.0f, reset.color[2]);
    EXPECT_EQ(0.0f, reset.texCoords[2][0]);
}

TEST(ImmediateModeBatcher, WithoutABoundProgramEachChunkLogsOnceAndDrawsNothing)
{
    LogCapture log(LogCapture::kAllowErrors);
    TarvoImmediateDevice device;
    device.programBound = false;
    // The strip still crosses into a second chunk with its two repeated vertices. The program is
    // looked for once per chunk, which gives two errors for one primitive.
    Feed(device, kPrimitiveTriangleStrip, 1000);
    // The chunks are still released with their real counts.
    EXPECT_EQ(std::vector<std::string>({ "release 768 0", "release 234 0" }), device.Chunks().notes);
    EXPECT_TRUE(log.ExpectMessage("GL.End requires material.SetPass before!", kLogTypeError));
    EXPECT_TRUE(log.ExpectMessage("GL.End requires material.SetPass before!", kLogTypeError));
    EXPECT_EQ(2u, log.GetMessages().size());
}

TEST(ImmediateModeBatcher, WithoutAChunkOrAfterTheHelpersAreReleasedCallsAreIgnored)
{
    TarvoImmediateDevice device;
    device.Chunks().failChunks = true;
    // 800 is more than a chunk holds, yet with a null write pointer the vertex count stays 0, so
    // the chunk is never treated as full and no second one is requested.
    Feed(device, kPrimitiveTriangles, 800);
    EXPECT_TRUE(device.Chunks().notes.empty());
    EXPECT_FALSE(device.GetImmediateModeBatcher()->IsOpen());

    device.Chunks().failChunks = false;
    ReleaseDeviceHelpers(device);
    EXPECT_EQ(nullptr, device.GetImmediateModeBatcher());
    // With the batcher gone, the device's own immediate calls must cope with having nothing to
    // forward to.
    Feed(device, kPrimitiveTriangles, 3);
    EXPECT_TRUE(device.Chunks().chunks.empty());
}
