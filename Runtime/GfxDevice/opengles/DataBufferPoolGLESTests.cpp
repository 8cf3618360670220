/*
 * Runs the buffer pool, and the buffer types built on it, against a live GL context and checks
 * both the bookkeeping and the bytes GL holds. No pool outlives its test: the first Pool call
 * makes one at frame 4, and TearDown destroys it. Frames pass only when a test advances them, so a
 * stamp or a release can be pinned to an exact frame. Tests that need the fixed latency of four
 * frames turn hasFenceSyncs off before they touch the pool.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/GfxDevice/opengles/BufferGLES.h"
#include "Runtime/GfxDevice/opengles/ConstantBufferSetGLES.h"
#include "Runtime/GfxDevice/opengles/DataBufferPoolGLES.h"
#include "Runtime/GfxDevice/opengles/GLTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

namespace
{
class DataBufferPool : public HeadlessGLTableTest
{
protected:
    void SetUp() override
    {
        HeadlessGLTableTest::SetUp();
        table.Reset(context.GetDefaults());
        ASSERT_TRUE(GetGraphicsCaps().gles.hasFenceSyncs);
    }

    void TearDown() override
    {
        // The pool goes first: its destructor deletes GL buffers and syncs, which needs the
        // context still up, and the error check after it then covers those calls too.
        DataBufferPoolGLES::Destroy();
        EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
        HeadlessGLTableTest::TearDown();
    }

    DataBufferPoolGLES& Pool() { return DataBufferPoolGLES::Get(); }

    void AdvanceTo(uint32_t frame)
    {
        while (Pool().GetCurrentFrame() < frame)
            Pool().AdvanceFrame();
    }

    // The buffer's first bytes as GL holds them.
    std::vector<uint8_t> ReadBack(DataBufferGLES& buffer, size_t size)
    {
        std::vector<uint8_t> bytes(size);
        // Read access alone keeps Unmap from stamping an update, so reading back does not disturb
        // the frames under test.
        const void* mapped = buffer.Map(0, size, GL_MAP_READ_BIT);
        if (mapped != nullptr)
            memcpy(bytes.data(), mapped, size);
        buffer.Unmap();
        return bytes;
    }
};
}

TEST_F(DataBufferPool, AcquireReusesBelowOneAndAHalfTimesAndClears)
{
    struct Case
    {
        size_t freeSize;
        bool reused;
    };
    // For a request of 1000 the limit is 1000 * 3 / 2 = 1500, exclusive. The cases are one size
    // just inside, one on the limit and one just too small.
    for (const Case& c : { Case{ 1499, true }, Case{ 1500, false }, Case{ 999, false } })
    {
        DataBufferGLES* free = Pool().Acquire(c.freeSize, kDataBufferDynamicVertex, false);
        const std::vector<uint8_t> ones(c.freeSize, 0xAB);
        free->Upload(0, c.freeSize, ones.data());
        // Never marked used, so it skips the pending list and is free at once.
        free->Release();
        DataBufferGLES* got = Pool().Acquire(1000, kDataBufferDynamicVertex, true);
        // When it is not reused, the first buffer is still alive in the free list, so the new one
        // cannot share its address by chance.
        EXPECT_EQ(got == free, c.reused) << c.freeSize;
        if (c.reused)
        {
            EXPECT_EQ(got->GetSize(), c.freeSize) << "a reused buffer keeps its own size";
            // The clear covers whole 32-bit words.
            const size_t words = c.freeSize & ~size_t(3);
            EXPECT_EQ(ReadBack(*got, words), std::vector<uint8_t>(words, 0)) << "the clear flag zeroes a reused buffer";
        }
        else
        {
            EXPECT_EQ(got->GetSize(), 1000u);
        }
        got->Release();
        // Each case needs a fresh pool, or buffers left by the previous one could satisfy the
        // request.
        DataBufferPoolGLES::Destroy();
    }
    // Another usage's free list is never searched.
    DataBufferGLES* vertex = Pool().Acquire(1000, kDataBufferDynamicVertex, false);
    vertex->Release();
    DataBufferGLES* index = Pool().Acquire(1000, kDataBufferDynamicIndex, false);
    EXPECT_NE(index, vertex);
    index->Release();
}

TEST_F(DataBufferPool, WithoutFencesABufferFreesFourFramesAfterItsLastUse)
{
    GetGraphicsCaps().gles.hasFenceSyncs = false;
    EXPECT_EQ(Pool().GetCurrentFrame(), 4u);
    EXPECT_EQ(Pool().GetCompletedFrame(), 0u);
    // At frame 6 the completed frame is 2. A buffer used now is in flight until the completed
    // frame reaches 6, which takes four more advances, to frame 10.
    AdvanceTo(6);
    DataBufferGLES* buffer = Pool().Acquire(256, kDataBufferStreamVertex, false);
    buffer->MarkUsed();
    buffer->Release();
    for (int frame = 0; frame < 4; ++frame)
    {
        EXPECT_EQ(Pool().GetPendingCount(), 1u) << "frame " << Pool().GetCurrentFrame();
        // The first pass makes this buffer and later passes get it back, because it is never
        // marked used. It is the second free buffer counted at the end.
        DataBufferGLES* other = Pool().Acquire(256, kDataBufferStreamVertex, false);
        EXPECT_NE(other, buffer) << "an in-flight buffer is never handed out";
        other->Release();
        Pool().AdvanceFrame();
    }
    EXPECT_EQ(Pool().GetCompletedFrame(), 6u);
    EXPECT_EQ(Pool().GetPendingCount(), 0u);
    EXPECT_EQ(Pool().GetFreeCount(kDataBufferStreamVertex), 2u);
}

TEST_F(DataBufferPool, WithFencesABufferFreesOnceItsFrameSignals)
{
    DataBufferGLES* buffer = Pool().Acquire(256, kDataBufferStreamVertex, false);
    const std::vector<uint8_t> bytes(256, 7);
    buffer->Upload(0, 256, bytes.data());
    buffer->MarkUsed();
    buffer->Release();
    // CompleteFrames polls before it queues, so this advance finds no fence and only adds the one
    // for frame 4.
    Pool().AdvanceFrame();
    EXPECT_EQ(Pool().GetCompletedFrame(), 0u) << "no fence existed before this frame";
    EXPECT_EQ(Pool().GetPendingCount(), 1u);
    glFinish();
    Pool().AdvanceFrame();
    EXPECT_EQ(Pool().GetCompletedFrame(), 4u);
    EXPECT_EQ(Pool().GetPendingCount(), 0u);
    EXPECT_EQ(Pool().GetFreeCount(kDataBufferStreamVertex), 1u);
}

TEST_F(DataBufferPool, FreeBuffersAreEvictedByAgeAndSizeEveryTenthFrame)
{
    GetGraphicsCaps().gles.hasFenceSyncs = false;
    struct Case
    {
        size_t size;
        uint32_t lastUse;
        uint32_t evictedAt;
    };
    // A small buffer stays 59 frames after its last use, a large one 9; the
    // check runs only at multiples of 10.
    for (const Case& c : { Case{ 64, 11, 70 }, Case{ 64, 12, 80 }, Case{ 600000, 11, 20 }, Case{ 600000, 12, 30 } })
    {
        DataBufferGLES* buffer = Pool().Acquire(c.size, kDataBufferDynamicVertex, false);
        buffer->Upload(0, c.size, nullptr);
        // The test holds the buffer until its last use, so the sweep at frame 10 cannot reach it.
        AdvanceTo(c.lastUse);
        buffer->MarkUsed();
        buffer->Release();
        // One frame before the expected sweep the buffer must still be there. The 64-byte one used
        // at 12 scores 58.01 at frame 70, just under 59, and lasts until 80. The 600000-byte one
        // used at 12, its size term capped at 50, scores 58 at frame 20 and lasts until 30.
        AdvanceTo(c.evictedAt - 1);
        EXPECT_EQ(Pool().GetFreeCount(kDataBufferDynamicVertex), 1u) << c.size << " used at " << c.lastUse;
        Pool().AdvanceFrame();
        EXPECT_EQ(Pool().GetFreeCount(kDataBufferDynamicVertex), 0u) << c.size << " used at " << c.lastUse;
        DataBufferPoolGLES::Destroy();
    }
}

TEST_F(DataBufferPool, UploadMapAndUnmapStampFrames)
{
    DataBufferGLES* buffer = Pool().Acquire(64, kDataBufferDynamicVertex, false);
    EXPECT_FALSE(buffer->IsStorageAllocated());
    // The steps below run in different frames, so a stamp shows which of them set it.
    AdvanceTo(5);
    const std::vector<uint8_t> bytes(64, 3);
    buffer->Upload(0, 64, bytes.data());
    EXPECT_TRUE(buffer->IsStorageAllocated());
    EXPECT_EQ(buffer->GetAllocatedFrame(), 5u);
    EXPECT_EQ(buffer->GetUpdatedFrame(), 0u) << "a whole first upload allocates with the data and stamps no update";
    AdvanceTo(6);
    buffer->Upload(8, 8, bytes.data());
    EXPECT_EQ(buffer->GetUpdatedFrame(), 6u);
    AdvanceTo(7);
    EXPECT_EQ(ReadBack(*buffer, 64), bytes);
    EXPECT_EQ(buffer->GetUpdatedFrame(), 6u) << "a read-only mapping stamps nothing";
    void* mapped = buffer->Map(0, 16, GL_MAP_WRITE_BIT);
    ASSERT_NE(mapped, nullptr);
    memset(mapped, 9, 16);
    buffer->Unmap();
    EXPECT_EQ(buffer->GetUpdatedFrame(), 7u);
    AdvanceTo(8);
    DataBufferGLES* partial = Pool().Acquire(64, kDataBufferDynamicVertex, false);
    partial->Upload(16, 16, bytes.data());
    EXPECT_EQ(partial->GetSize(), 64u) << "a partial first upload allocates the whole buffer";
    EXPECT_EQ(partial->GetAllocatedFrame(), 8u);
    EXPECT_EQ(partial->GetUpdatedFrame(), 8u);
    // Copies all 64 bytes, so the result is sixteen nines from the mapping followed by 48 threes,
    // whatever the partial upload left.
    partial->CopyFrom(*buffer, 0, 0, 64);
    std::vector<uint8_t> expected(bytes);
    memset(expected.data(), 9, 16);
    EXPECT_EQ(ReadBack(*partial, 64), expected);
    partial->Release();
    buffer->Release();
}

TEST_F(DataBufferPool, InvalidUsageIsReportedOnceAndNeverReachesGL)
{
    ConsoleCapture console;
    // 11 is the first value past the last usage. The constructor returns before the clear, and the
    // hint keeps its initial dynamic-draw value.
    DataBufferGLES* buffer = Pool().Acquire(64, 11, true);
    ASSERT_EQ(console.Lines().size(), 1u);
    EXPECT_EQ(console.Lines()[0].text, "ERROR: Invalid DataBufferGLES usage: 11");
    EXPECT_EQ(buffer->GetUsageHint(), GLenum(GL_DYNAMIC_DRAW));
    EXPECT_EQ(GetDataBufferTargetIndex(11), kNoDataBufferTarget);
    EXPECT_EQ(buffer->Allocate(64, nullptr), 0u);
    EXPECT_EQ(buffer->Map(0, 64, GL_MAP_WRITE_BIT), nullptr);
    buffer->Upload(0, 64, nullptr);
    EXPECT_EQ(buffer->GetName(), 0u);
    // Destroys the buffer instead of listing it, as its usage has no free list; with name 0 there
    // is nothing to delete in GL.
    buffer->Release();
    EXPECT_EQ(console.Lines().size(), 1u);
}

TEST_F(DataBufferPool, TargetIndexFollowsOwnTargetThenCopyBuffer)
{
    struct Case
    {
        bool ownTarget, copyBuffer;
        int32_t vertex, index, other;
    };
    // The last two rows agree: without a copy buffer, bindBuffersToOwnTarget changes nothing. With
    // one, it decides for vertex and index usages alone.
    const Case cases[] = {
        { true, true, kGLBufferArray, kGLBufferElementArray, kGLBufferCopyWrite },
        { false, true, kGLBufferCopyWrite, kGLBufferCopyWrite, kGLBufferCopyWrite },
        { false, false, kGLBufferArray, kGLBufferElementArray, kGLBufferArray },
        { true, false, kGLBufferArray, kGLBufferElementArray, kGLBufferArray },
    };
    GlesCaps& gles = GetGraphicsCaps().gles;
    for (const Case& c : cases)
    {
        gles.bindBuffersToOwnTarget = c.ownTarget;
        gles.hasCopyBuffer = c.copyBuffer;
        for (int32_t usage = 0; usage < kDataBufferUsageCount; ++usage)
        {
            // Static copy, usage 3, sits between the vertex and index ranges and counts as other,
            // like 7 to 10.
            const bool vertex = usage <= 2, index = usage >= 4 && usage <= 6;
            EXPECT_EQ(GetDataBufferTargetIndex(usage), vertex ? c.vertex : index ? c.index : c.other) << usage;
        }
    }
}

namespace
{
GLuint BoundUniformBuffer(GLuint slot)
{
    GLint name = 0;
    glGetIntegeri_v(GL_UNIFORM_BUFFER_BINDING, slot, &name);
    return static_cast<GLuint>(name);
}
}

TEST_F(DataBufferPool, ConstantBuffersUploadChangedRecordsIntoBuffersTheGPUIsDone)
{
    ConstantBufferSetGLES set;
    const std::vector<uint8_t> zeros(64, 0);
    EXPECT_EQ(set.Update(5, 64, nullptr), 0);
    EXPECT_EQ(set.Update(5, 32, nullptr), 1) << "the key holds the size";
    EXPECT_EQ(set.Update(5, 64, zeros.data()), 0);
    EXPECT_EQ(set.SetBinding(5, 2, 64), 0);
    EXPECT_EQ(set.SetBinding(6, 2, 64), -1);
    set.Apply();
    EXPECT_FALSE(set.IsDirty(0));
    DataBufferGLES* first = set.GetBuffer(0);
    EXPECT_EQ(BoundUniformBuffer(2), first->GetName());

    const uint32_t same = 0;
    set.UpdateRange(0, 12, &same, 4);
    set.UpdateRange(0, 16, zeros.data(), 16);
    EXPECT_FALSE(set.IsDirty(0)) << "equal bytes leave the record clean";

    // The GPU may still read the first buffer: a larger free pool buffer is
    // swapped in and only the record's 64 bytes go into it.
    set.MarkUsed();
    // 80 bytes lie below 64 * 3 / 2 = 96, so the pool can serve a 64-byte request with this
    // buffer.
    DataBufferGLES* larger = Pool().Acquire(80, kDataBufferConstant, false);
    larger->Release();
    const float value = 2.5f;
    set.UpdateRange(0, 60, &value, 4);
    EXPECT_TRUE(set.IsDirty(0));
    set.Apply();
    EXPECT_EQ(set.GetBuffer(0), larger);
    EXPECT_EQ(larger->GetSize(), 80u);
    EXPECT_EQ(BoundUniformBuffer(2), larger->GetName());
    std::vector<uint8_t> expected(zeros);
    memcpy(expected.data() + 60, &value, 4);
    EXPECT_EQ(ReadBack(*larger, 64), expected);
    // No frame was advanced since MarkUsed, so the first buffer is still in flight when it is
    // given back.
    EXPECT_EQ(Pool().GetPendingCount(), 1u) << "the in-flight buffer waits in the pool";
}

TEST_F(DataBufferPool, ConstantBufferRangeOutsideItsRecordIsRefused)
{
    ConstantBufferSetGLES set;
    set.Update(1, 16, nullptr);
    // Leaves the record clean, so a dirty flag after a refused range could only come from that
    // range.
    set.Apply();
    const std::vector<uint8_t> ones(16, 1);
    struct Case
    {
        size_t offset, length;
    };
    // The record has 16 bytes. 12 + 8 runs to 20; 17 lies past the end even with no length;
    // SIZE_MAX - 2 + 4 wraps round to 1, so a plain comparison of the sum would let it through.
    for (const Case& c : { Case{ 12, 8 }, Case{ 17, 0 }, Case{ SIZE_MAX - 2, 4 } })
    {
        ConsoleCapture console;
        set.UpdateRange(0, c.offset, ones.data(), c.length);
        EXPECT_EQ(console.Lines().size(), 1u) << c.offset;
        EXPECT_FALSE(set.IsDirty(0));
    }
    EXPECT_EQ(memcmp(set.GetShadow(0), std::vector<uint8_t>(16, 0).data(), 16), 0);
    set.UpdateRange(0, 12, ones.data(), 4);
    EXPECT_TRUE(set.IsDirty(0)) << "the last four bytes are inside";
    set.UpdateRange(7, 0, ones.data(), 4);
}

TEST_F(DataBufferPool, BufferUsageKindFromTargetAndMode)
{
    struct Case
    {
        int32_t target, mode, kind;
    };
    // Kinds are DataBufferUsageGLES values. Vertex buffers get dynamic for modes 4 and -1. Mode 3
    // means static copy for a vertex buffer but dynamic for an index buffer. The two rows with
    // other targets give 0.
    const Case cases[] = {
        { kGfxBufferTargetVertex, 0, 0 }, { kGfxBufferTargetVertex, 2, 2 }, { kGfxBufferTargetVertex, 3, 3 },
        { kGfxBufferTargetVertex, 4, 1 }, { kGfxBufferTargetVertex, -1, 1 },
        { kGfxBufferTargetIndex, 0, 4 }, { kGfxBufferTargetIndex, 2, 6 }, { kGfxBufferTargetIndex, 3, 5 },
        { kGfxBufferTargetCompute, 1, 0 }, { 0, 2, 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetBufferUsageKindGLES(c.target, c.mode), c.kind) << c.target << " " << c.mode;
}

TEST_F(DataBufferPool, BuffersTradeTheirDataBufferRatherThanRaceTheGPU)
{
    const std::vector<uint8_t> bytes(128, 5);
    BufferGLES buffer(GfxBufferDesc{ 128, kGfxBufferTargetVertex, kGfxBufferModeDynamic, 0 }, bytes.data());
    DataBufferGLES* first = buffer.dataBuffer;
    EXPECT_EQ(ReadBack(*first, 128), bytes);
    buffer.EnsureDataBuffer(128);
    EXPECT_EQ(buffer.dataBuffer, first) << "an idle buffer is kept";
    // Stamps the current frame, which is not complete, so the buffer counts as in flight.
    first->MarkUsed();
    buffer.EnsureDataBuffer(128);
    EXPECT_NE(buffer.dataBuffer, first) << "a draw read the first one this frame";
    DataBufferGLES* second = buffer.dataBuffer;
    buffer.EnsureDataBuffer(129);
    EXPECT_NE(buffer.dataBuffer, second) << "growing past capacity replaces an idle data buffer";
    EXPECT_EQ(buffer.dataBuffer->GetUsage(), kDataBufferDynamicVertex);

    // No initial data here, yet storage must exist at once; a bare DataBufferGLES without the
    // clear flag would wait for its first use.
    BufferGLES copy(GfxBufferDesc{ 96, kGfxBufferTargetVertex, GfxBufferMode(3), 0 }, nullptr);
    ASSERT_EQ(copy.usageKind, kDataBufferStaticCopy);
    EXPECT_TRUE(copy.dataBuffer->IsStorageAllocated());
    EXPECT_EQ(copy.dataBuffer->GetSize(), 96u);
    GLint size = 0;
    // The size query reads whatever is bound to copy-write, so the buffer is bound there first.
    table.BindBuffer(kGLBufferCopyWrite, copy.dataBuffer->GetName());
    glGetBufferParameteriv(GL_COPY_WRITE_BUFFER, GL_BUFFER_SIZE, &size);
    EXPECT_EQ(size, 96);
}
