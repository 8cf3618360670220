/*
 * Checks chunk placement, release and drawing against a device that keeps buffer bytes in memory
 * and logs the calls it gets. A test ends the running frame first, then reserves, releases and
 * draws chunks, and compares the logged writes, ends and draws with positions worked out by hand.
 * The main thread's frame number is shared by the whole process, so tests compare frame tags with
 * each other and not with fixed numbers, except on the render side, where the test sets the frame
 * itself.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "Runtime/GfxDevice/DynamicVBO/GenericDynamicVBO.h"
#include "Runtime/GfxDevice/GfxDeviceHooks.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"

namespace
{
// Buffers whose writes land in their bytes; writes, their ends and draws
// recorded.
class DynamicVBOTestDevice : public TestGfxDevice
{
public:
    struct Write
    {
        GfxBuffer* buffer;
        size_t offset;
        size_t size;
    };
    struct End
    {
        GfxBuffer* buffer;
        size_t bytes;
    };
    struct Draw
    {
        GfxBuffer* indexBuffer;
        std::vector<VertexStreamSource> streams;
        std::vector<DrawBuffersRange> ranges;
    };

    // Can refuse buffers in two ways: failCreates refuses them outright and leaves the countdown
    // alone, while createsLeft lets that many through and then refuses at 0. A negative countdown
    // is never lowered.
    GfxBuffer* CreateBuffer(const GfxBufferDesc& desc, const void* initialData, uint32_t flags) override
    {
        if (failCreates || createsLeft == 0)
            return nullptr;
        if (createsLeft > 0)
            --createsLeft;
        return TestGfxDevice::CreateBuffer(desc, initialData, flags);
    }
    void* BeginBufferWrite(GfxBuffer* buffer, size_t offset, size_t size) override
    {
        TestGfxBuffer* bytes = static_cast<TestGfxBuffer*>(buffer);
        // The bytes get the buffer's full size at the first write. Later writes find the size
        // unchanged, so pointers from earlier chunks of the same buffer stay good.
        bytes->data.resize(bytes->desc.size);
        writes.push_back(Write{ buffer, offset, size });
        return bytes->data.data() + offset;
    }
    // Nothing is copied here, since the caller wrote straight into the buffer's bytes; only the
    // count is logged.
    void EndBufferWrite(GfxBuffer* buffer, size_t bytesWritten) override { ends.push_back(End{ buffer, bytesWritten }); }
    void DrawIndexedStreams(GfxBuffer* indexBuffer, const VertexStreamSource* streams, int32_t streamCount, const DrawBuffersRange* ranges, int32_t rangeCount,
        VertexDeclaration*, uint32_t) override
    {
        // Streams and ranges are copied because the caller's arrays, such as the stream array on
        // the stack of DrawBuffers, are gone once the draw returns.
        draws.push_back(Draw{ indexBuffer, std::vector<VertexStreamSource>(streams, streams + streamCount), std::vector<DrawBuffersRange>(ranges, ranges + rangeCount) });
    }

    bool failCreates = false;
    // Buffers that can still be made; -1 without limit.
    int createsLeft = -1;
    std::vector<Write> writes;
    std::vector<End> ends;
    std::vector<Draw> draws;
};

// Reads 16-bit indices back from a buffer. firstByte counts from the start of the buffer, not of
// the chunk, and the range has to lie within the bytes.
std::vector<uint16_t> IndicesOf(const GfxBuffer* buffer, uint32_t firstByte, uint32_t count)
{
    const std::vector<uint8_t>& bytes = static_cast<const TestGfxBuffer*>(buffer)->data;
    std::vector<uint16_t> indices(count);
    std::memcpy(indices.data(), bytes.data() + firstByte, count * 2);
    return indices;
}

class GenericDynamicVBOTest : public ::testing::Test
{
protected:
    // Every test starts in a frame of its own.
    void EndFrame(DynamicVBO& vbo) { vbo.AdvanceFrame(DynamicVBO::EndMainThreadFrame()); }

    // A member of the fixture, so it outlives the instances made inside a test, whose destructors
    // delete their buffers through it.
    DynamicVBOTestDevice device;
};
}

// Handles of two frames, then of the two sides: chunk ids restart at 0, so the frame tag is what
// tells two chunks with the same id apart.
TEST_F(GenericDynamicVBOTest, HandlesAreRenewedEachFrameAndARenderSideInstanceTagsItsOwn)
{
    GenericDynamicVBO vbo(device, GenericDynamicVBO::kSharedBuffers, 0, 0);
    EndFrame(vbo);
    DynamicVBOChunkHandle first, kept;
    ASSERT_TRUE(vbo.GetChunk(12, 3, 0, kPrimitiveTriangles, &first));
    ASSERT_TRUE(vbo.GetChunk(12, 3, 0, kPrimitiveTriangles, &kept));
    EXPECT_EQ(0u, first.chunkID);
    EXPECT_EQ(1u, kept.chunkID);
    EXPECT_TRUE(IsDynamicVBOChunkValid(vbo, kept));
    // Saved now because the same handle variable is filled again in the next frame.
    const uint32_t oldTag = kept.frameTag;
    vbo.ReleaseChunk(first, 3, 0);
    vbo.ReleaseChunk(kept, 3, 0);

    EndFrame(vbo);
    // The id 1 is still in the handle; its frame tag alone makes it out of date.
    EXPECT_FALSE(IsDynamicVBOChunkValid(vbo, kept));
    ASSERT_TRUE(vbo.GetChunk(24, 2, 0, kPrimitiveTriangles, &kept));
    EXPECT_EQ(0u, kept.chunkID);
    // One frame end between the two reservations moves the tag by exactly one.
    EXPECT_EQ(oldTag + 1, kept.frameTag);
    EXPECT_EQ(24u, vbo.GetChunkRecord(kept, false)->vertexStride);
    vbo.ReleaseChunk(kept, 2, 0);

    // Made off the main thread: the render-side counter and frame, the top
    // bit in the tag and its own records.
    GenericDynamicVBO* renderSide = nullptr;
    // Only the constructor runs on the other thread. The instance stays render-side afterwards,
    // although the calls below come from the test's own thread.
    std::thread([&] { renderSide = new GenericDynamicVBO(device, GenericDynamicVBO::kSharedBuffers, 0, 0); }).join();
    ASSERT_TRUE(renderSide->IsOwnedByRenderThread());
    // Frame 41 has ended, so new handles carry 42 plus the top bit.
    renderSide->AdvanceFrame(41);
    DynamicVBOChunkHandle rendered;
    ASSERT_TRUE(renderSide->GetChunk(12, 3, 0, kPrimitiveTriangles, &rendered));
    EXPECT_EQ(0u, rendered.chunkID);
    EXPECT_EQ(DynamicVBOChunkHandle::kRenderSideTag | 42u, rendered.frameTag);
    // Both handles have chunk id 0, and the top bit of the tag alone leads to another array.
    EXPECT_NE(vbo.GetChunkRecord(rendered, false), vbo.GetChunkRecord(kept, false));
    // The render-side chunk with id 0 stored a stride of 12; the main-thread record still has its
    // 24.
    EXPECT_EQ(24u, vbo.GetChunkRecord(kept, false)->vertexStride);
    renderSide->ReleaseChunk(rendered, 3, 0);
    delete renderSide;
}

// Two failures in turn: no buffer at all, then a vertex buffer without an index buffer. Releasing
// and drawing such a handle has to do nothing.
TEST_F(GenericDynamicVBOTest, AFailedReservationLeavesNoPointersAndCommitsNothing)
{
    GenericDynamicVBO vbo(device, GenericDynamicVBO::kBufferPerChunk, 0, 0);
    EndFrame(vbo);
    DynamicVBOChunkHandle handle;
    device.failCreates = true;
    EXPECT_FALSE(vbo.GetChunk(16, 4, 6, kPrimitiveTriangles, &handle));
    EXPECT_FALSE(vbo.LastReservationSucceeded());
    EXPECT_EQ(nullptr, handle.vertexPointer);
    EXPECT_EQ(nullptr, handle.indexPointer);
    vbo.ReleaseChunk(handle, 4, 6);
    vbo.DrawChunk(handle, 1, 1, nullptr, nullptr, 0);
    EXPECT_TRUE(device.writes.empty());
    EXPECT_TRUE(device.ends.empty());
    EXPECT_TRUE(device.draws.empty());

    // The vertices reserved, the indices not: the vertex write ends empty
    // and the release commits nothing more.
    device.failCreates = false;
    // The vertices are reserved first and take the one buffer left, so the index reservation is
    // the one that fails.
    device.createsLeft = 1;
    EXPECT_FALSE(vbo.GetChunk(16, 4, 6, kPrimitiveTriangles, &handle));
    EXPECT_EQ(nullptr, handle.vertexPointer);
    EXPECT_EQ(nullptr, handle.indexPointer);
    ASSERT_EQ(1u, device.writes.size());
    ASSERT_EQ(1u, device.ends.size());
    EXPECT_EQ(device.writes[0].buffer, device.ends[0].buffer);
    // The write that had begun is still ended, with 0 bytes, so that no buffer write stays open.
    EXPECT_EQ(0u, device.ends[0].bytes);
    vbo.ReleaseChunk(handle, 4, 6);
    vbo.DrawChunk(handle, 1, 1, nullptr, nullptr, 0);
    // Still the one end from the failed reservation: the release did not end the write a second
    // time.
    EXPECT_EQ(1u, device.ends.size());
    EXPECT_TRUE(device.draws.empty());
}

TEST_F(GenericDynamicVBOTest, ChunksWithNothingToDrawDrawNothing)
{
    GenericDynamicVBO vbo(device, GenericDynamicVBO::kSharedBuffers, 0, 0);
    EndFrame(vbo);
    // The first two counts are reserved, the written ones are passed to the release, and draws is
    // the number of draw calls expected.
    struct Case { const char* name; uint32_t vertices; uint32_t indices; uint32_t writtenVertices; uint32_t writtenIndices; size_t draws; };
    // Whether a chunk is indexed is settled by the reservation. The second case wrote 4 vertices
    // but reserved indices and wrote none, so it draws nothing, while the third reserved none and
    // draws its vertices.
    const Case cases[] = {
        { "no vertices", 4, 0, 0, 0, 0 },
        { "indexed without indices", 4, 6, 4, 0, 0 },
        { "vertices only", 4, 0, 4, 0, 1 },
        { "indexed", 4, 6, 4, 6, 1 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so that the count below belongs to this chunk alone.
        device.draws.clear();
        DynamicVBOChunkHandle handle;
        ASSERT_TRUE(vbo.GetChunk(12, c.vertices, c.indices, kPrimitiveTriangles, &handle));
        vbo.ReleaseChunk(handle, c.writtenVertices, c.writtenIndices);
        vbo.DrawChunk(handle, 1, 1, nullptr, nullptr, 0);
        EXPECT_EQ(c.draws, device.draws.size());
    }
}

// A quad a, b, c, d becomes the triangles a, b, c and a, c, d. Each whole group of four gives six
// indices: nine quad indices make two groups and twelve indices, and the ninth is dropped.
TEST_F(GenericDynamicVBOTest, QuadsBecomeTrianglesOnADeviceWithoutNativeQuads)
{
    GenericDynamicVBO vbo(device, GenericDynamicVBO::kSharedBuffers, 0, 0);
    EndFrame(vbo);
    struct Case { const char* name; uint32_t vertices; std::vector<uint16_t> quadIndices; std::vector<uint16_t> expected; };
    const Case cases[] = {
        // The trailing two vertices are not drawn.
        { "six vertices", 6, {}, { 0, 1, 2, 0, 2, 3 } },
        { "indexed, a partial group dropped", 8, { 4, 5, 6, 7, 0, 1, 2, 3, 9 }, { 4, 5, 6, 4, 6, 7, 0, 1, 2, 0, 2, 3 } },
        { "fewer than four", 3, {}, {} },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        device.draws.clear();
        DynamicVBOChunkHandle handle;
        const uint32_t indexCount = uint32_t(c.quadIndices.size());
        ASSERT_TRUE(vbo.GetChunk(12, c.vertices, indexCount, kPrimitiveQuads, &handle));
        if (indexCount != 0)
            std::memcpy(handle.indexPointer, c.quadIndices.data(), indexCount * 2);
        vbo.ReleaseChunk(handle, c.vertices, indexCount);
        // Looked up after the release, when the record already describes the converted triangles.
        const DynamicVBOChunk& record = *vbo.GetChunkRecord(handle, false);
        EXPECT_EQ(kPrimitiveTriangles, record.primitiveType);
        // Holds for the cases without quad indices too, since their triangles need indices of
        // their own.
        EXPECT_EQ(1, record.indexed);
        ASSERT_EQ(c.expected.size(), record.indexCount);
        vbo.DrawChunk(handle, 1, 1, nullptr, nullptr, 0);
        // Three vertices make no quad. The loop goes on here because there is no draw whose ranges
        // could be read.
        if (c.expected.empty())
        {
            EXPECT_TRUE(device.draws.empty());
            continue;
        }
        ASSERT_EQ(1u, device.draws.size());
        const DrawBuffersRange& range = device.draws[0].ranges[0];
        EXPECT_EQ(kPrimitiveTriangles, range.topology);
        // firstIndexByte already includes the chunk's place in the shared buffer, which earlier
        // cases have moved on.
        EXPECT_EQ(c.expected, IndicesOf(device.draws[0].indexBuffer, range.firstIndexByte, range.indexCount));
    }
}

// 63 sub-ranges are one more than kStackDrawRanges, so the draw takes the path that does not use
// the stack.
TEST_F(GenericDynamicVBOTest, SubRangesBecomeElementRangesPastTheStackLimit)
{
    GenericDynamicVBO vbo(device, GenericDynamicVBO::kSharedBuffers, 4096, 4096);
    EndFrame(vbo);
    // A first chunk moves the second one's offsets: 5 vertices of 12 bytes
    // and 3 indices.
    DynamicVBOChunkHandle before, handle;
    ASSERT_TRUE(vbo.GetChunk(12, 5, 3, kPrimitiveTriangles, &before));
    vbo.ReleaseChunk(before, 5, 3);
    // 189 vertices are 2268 bytes and 189 indices 378. After the first chunk both still fit in the
    // 4096-byte buffers, so the offsets below count from the first chunk.
    ASSERT_TRUE(vbo.GetChunk(12, 63 * 3, 63 * 3, kPrimitiveTriangles, &handle));
    vbo.ReleaseChunk(handle, 63 * 3, 63 * 3);
    std::vector<DynamicVBOSubRange> subRanges;
    // Each sub-range is one triangle: 3 vertices of 12 bytes make 36 bytes, and 3 indices of 2
    // bytes make 6.
    for (uint32_t i = 0; i < 63; ++i)
        subRanges.push_back(DynamicVBOSubRange{ 12, i * 36, 3, i * 6, 3 });
    vbo.DrawChunk(handle, 1, 1, nullptr, subRanges.data(), int32_t(subRanges.size()));
    ASSERT_EQ(1u, device.draws.size());
    const std::vector<DrawBuffersRange>& ranges = device.draws[0].ranges;
    ASSERT_EQ(63u, ranges.size());
    // The chunk sits at vertex byte 60 (rounded to the stride) and index
    // byte 12 (the index cursor rounded to the stride as well).
    for (uint32_t i = 0; i < 63; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(kPrimitiveTriangles, ranges[i].topology);
        EXPECT_EQ(12 + i * 6, ranges[i].firstIndexByte);
        EXPECT_EQ(3u, ranges[i].indexCount);
        // The 5 vertices of the first chunk come before: the last sub-range, i = 62, starts at (60
        // + 2232) / 12 = 191.
        EXPECT_EQ(int32_t(5 + i * 3), ranges[i].baseVertex);
        EXPECT_EQ(3u, ranges[i].vertexCount);
    }

    // Without indices the vertex byte offset becomes the first vertex,
    // rounded up to a whole vertex.
    DynamicVBOChunkHandle plain;
    // The cursor stands at 60 + 2268 = 2328 and is rounded up to 2340, a multiple of the new
    // stride.
    ASSERT_TRUE(vbo.GetChunk(20, 4, 0, kPrimitiveTriangleStrip, &plain));
    vbo.ReleaseChunk(plain, 4, 0);
    const uint32_t offset = vbo.GetChunkRecord(plain, false)->vertexByteOffset;
    EXPECT_EQ(0u, offset % 20);
    // Starts 10 bytes into a 20-byte vertex: (2340 + 10) / 20 is 117.5, which rounds up to vertex
    // 118, one past the chunk's first.
    const DynamicVBOSubRange odd = { 20, 10, 2, 0, 0 };
    vbo.DrawChunk(plain, 1, 1, nullptr, &odd, 1);
    EXPECT_EQ(nullptr, device.draws.back().indexBuffer);
    EXPECT_EQ(offset / 20 + 1, device.draws.back().ranges[0].firstVertex);
}

TEST_F(GenericDynamicVBOTest, BufferModesPlaceChunksAndKeepTheirBuffersAcrossFrames)
{
    // Mode 1: one exact buffer per chunk, every chunk at offset 0.
    GenericDynamicVBO perChunk(device, GenericDynamicVBO::kBufferPerChunk, 0, 0);
    EndFrame(perChunk);
    // The second chunk is smaller and would fit in the first buffer, yet it gets one of its own:
    // 10 * 12 = 120 bytes and 3 * 12 = 36.
    for (uint32_t vertices : { 10u, 3u })
    {
        DynamicVBOChunkHandle handle;
        ASSERT_TRUE(perChunk.GetChunk(12, vertices, 0, kPrimitiveTriangles, &handle));
        perChunk.ReleaseChunk(handle, vertices, 0);
        EXPECT_EQ(0u, perChunk.GetChunkRecord(handle, false)->vertexByteOffset);
    }
    ASSERT_EQ(2u, perChunk.GetVertexBuffers().size());
    EXPECT_EQ(120u, perChunk.GetVertexBuffers()[0]->desc.size);
    EXPECT_EQ(36u, perChunk.GetVertexBuffers()[1]->desc.size);
    EXPECT_EQ(kGfxBufferTargetVertex, perChunk.GetVertexBuffers()[0]->desc.target);
    // The instance's mode number reaches the buffer description unchanged.
    EXPECT_EQ(1, int(perChunk.GetVertexBuffers()[0]->desc.mode));

    // Mode 2: power-of-two buffers of at least the minimum, the cursor
    // rounded to the stride, a chunk exactly filling the rest moved on.
    GenericDynamicVBO shared(device, GenericDynamicVBO::kSharedBuffers, 256, 64);
    EndFrame(shared);
    // buffer is the expected place in the instance's vertex buffer list, offset the expected byte
    // position in that buffer.
    struct Step { uint32_t stride; uint32_t vertices; size_t buffer; uint32_t offset; };
    const Step steps[] = {
        { 12, 10, 0, 0 },    // 120 bytes in a 256-byte buffer
        { 16, 2, 0, 128 },   // cursor 120 rounded to 128
        { 32, 3, 1, 0 },     // 160 + 96 = 256 exactly: the next buffer
        { 100, 3, 2, 0 },    // 96 + 300 passes 256: a 512-byte buffer
    };
    // The steps depend on their order, as each starts from the cursor the one before left. In the
    // last, 96 is first rounded to 100 for the stride, and 100 + 300 = 400 does not fit in 256.
    for (const Step& step : steps)
    {
        DynamicVBOChunkHandle handle;
        ASSERT_TRUE(shared.GetChunk(step.stride, step.vertices, 0, kPrimitiveTriangles, &handle));
        shared.ReleaseChunk(handle, step.vertices, 0);
        const DynamicVBOChunk& record = *shared.GetChunkRecord(handle, false);
        EXPECT_EQ(shared.GetVertexBuffers()[step.buffer], record.vertexBuffer) << step.stride;
        EXPECT_EQ(step.offset, record.vertexByteOffset) << step.stride;
    }
    ASSERT_EQ(3u, shared.GetVertexBuffers().size());
    EXPECT_EQ(256u, shared.GetVertexBuffers()[1]->desc.size);
    EXPECT_EQ(512u, shared.GetVertexBuffers()[2]->desc.size);
    EXPECT_EQ(2, int(shared.GetVertexBuffers()[0]->desc.mode));

    // The frame end resets the cursors and keeps the buffers.
    const std::vector<GfxBuffer*> kept(shared.GetVertexBuffers().begin(), shared.GetVertexBuffers().end());
    // Comparing the count as well shows that no buffer was replaced, which equal pointers alone
    // could not prove.
    const int created = device.createdBuffers;
    EndFrame(shared);
    DynamicVBOChunkHandle next;
    ASSERT_TRUE(shared.GetChunk(12, 10, 0, kPrimitiveTriangles, &next));
    shared.ReleaseChunk(next, 10, 0);
    EXPECT_EQ(kept[0], shared.GetChunkRecord(next, false)->vertexBuffer);
    EXPECT_EQ(0u, shared.GetChunkRecord(next, false)->vertexByteOffset);
    EXPECT_EQ(created, device.createdBuffers);
    EXPECT_EQ(kept, std::vector<GfxBuffer*>(shared.GetVertexBuffers().begin(), shared.GetVertexBuffers().end()));
}

// Replaces the hook that adds default streams with one that notes its arguments, to check the
// vertex count it is told.
TEST_F(GenericDynamicVBOTest, DefaultStreamsCoverTheLargestVertexReached)
{
    // Static, because the lambda below captures nothing and can still reach static locals.
    static uint32_t s_DefaultVertexCount;
    static uint32_t s_Requested, s_Available;
    GfxDeviceHooks& hooks = GetGfxDeviceHooks();
    // The hooks are shared beyond this test, so the old one is put back right after the draw,
    // before the checks.
    const auto previous = hooks.addDefaultVertexStreams;
    hooks.addDefaultVertexStreams = [](GfxDevice&, VertexStreamSource* streams, int32_t& count, int32_t capacity, uint32_t vertexCount, uint32_t requested,
                                        uint32_t available) {
        s_DefaultVertexCount = vertexCount;
        s_Requested = requested;
        s_Available = available;
        // count comes in as 1 for the chunk's own stream and is raised through the reference,
        // which is how the draw gets the second one.
        if (count < capacity)
            streams[count++] = VertexStreamSource{ nullptr, 8 };
    };
    GenericDynamicVBO vbo(device, GenericDynamicVBO::kSharedBuffers, 4096, 4096);
    EndFrame(vbo);
    DynamicVBOChunkHandle before, handle;
    ASSERT_TRUE(vbo.GetChunk(12, 7, 0, kPrimitiveTriangles, &before));
    vbo.ReleaseChunk(before, 7, 0);
    ASSERT_TRUE(vbo.GetChunk(12, 30, 30, kPrimitiveTriangles, &handle));
    vbo.ReleaseChunk(handle, 30, 30);
    // The ranges end at vertices 7 + 0 + 20 = 27, 7 + 10 + 12 = 29 and 7 + 4 + 2 = 13. The largest
    // is in the middle, so taking the first, the last or the longest range would give a wrong
    // count.
    const DynamicVBOSubRange subRanges[] = { { 12, 0, 20, 0, 6 }, { 12, 120, 12, 12, 6 }, { 12, 48, 2, 24, 3 } };
    vbo.DrawChunk(handle, 0x5, 0x1, nullptr, subRanges, 3);
    hooks.addDefaultVertexStreams = previous;
    // The chunk starts at vertex 7; its second range reaches 7 + 10 + 12.
    EXPECT_EQ(29u, s_DefaultVertexCount);
    EXPECT_EQ(0x5u, s_Requested);
    EXPECT_EQ(0x1u, s_Available);
    ASSERT_EQ(2u, device.draws.back().streams.size());
    // The chunk's own stream stays first, and the added one with stride 8 follows it.
    EXPECT_EQ(12u, device.draws.back().streams[0].stride);
}

TEST_F(GenericDynamicVBOTest, AReleaseCountsNoMoreThanWasReserved)
{
    GenericDynamicVBO vbo(device, GenericDynamicVBO::kSharedBuffers, 0, 0);
    EndFrame(vbo);
    DynamicVBOChunkHandle handle;
    ASSERT_TRUE(vbo.GetChunk(12, 4, 6, kPrimitiveTriangles, &handle));
    // Both counts are far above the reservation and are cut to 4 and 6 before they reach the
    // record or the device.
    vbo.ReleaseChunk(handle, 100, 600);
    const DynamicVBOChunk& record = *vbo.GetChunkRecord(handle, false);
    EXPECT_EQ(4u, record.vertexCount);
    EXPECT_EQ(6u, record.indexCount);
    ASSERT_EQ(2u, device.ends.size());
    // 4 vertices of 12 bytes; the vertex write is ended before the index write, whose 6 indices
    // make 12 bytes.
    EXPECT_EQ(48u, device.ends[0].bytes);
    EXPECT_EQ(12u, device.ends[1].bytes);
}
