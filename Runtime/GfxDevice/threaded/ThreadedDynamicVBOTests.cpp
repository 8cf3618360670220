// The threaded client's dynamic vertex buffer, its fill jobs and its dynamic
// mesh batches over a back-end double whose own buffer keeps what reached
// it, with the worker on its render thread. Every wait is bounded by
// FinishWithin.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Threads/ThreadTestUtilities.h"
#include "Runtime/Core/Utilities/ThreadSharedObject.h"
#include "Runtime/GfxDevice/DynamicMeshBatch.h"
#include "Runtime/GfxDevice/GeometryJobTasks.h"
#include "Runtime/GfxDevice/GfxDeviceHooks.h"
#include "Runtime/GfxDevice/threaded/ClientProxies.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceWorker.h"
#include "Runtime/GfxDevice/threaded/ThreadedDynamicVBO.h"
#include "Runtime/GfxDevice/threaded/ThreadedVertexDeclaration.h"
#include "Tests/Support/LogSink.h"

namespace
{
const double kChunkWaitLimit = 10.0;

// Back-end double that keeps the chunks, buffer bytes and calls the worker brings it. The render
// thread fills it, so the tests read its results after Finish.
class TarvoChunkBackend : public TestGfxDevice
{
public:
    DynamicVBO* CreateDynamicVBO() override { return NewWithLabel<ChunkKeepingDynamicVBO>(GetMemoryLabel()); }
    bool IsDeviceUsable() override { return usable; }
    // Each layout gets the same member, whose address stays valid as long as the back end and can
    // be compared when a draw arrives.
    VertexDeclaration* GetVertexDeclaration(const VertexChannelLayout&) override { return &declaration; }
    void* BeginBufferWrite(GfxBuffer* buffer, size_t offset, size_t) override
    {
        // The storage gets the buffer's full size before the pointer is taken, because growing it
        // afterwards could move the bytes under the job that writes them.
        TestGfxBuffer* target = static_cast<TestGfxBuffer*>(buffer);
        target->data.resize(buffer->desc.size);
        return target->data.data() + offset;
    }
    // The byte count is part of the note, so a test can check both how often a write ended and how
    // much it covered.
    void EndBufferWrite(GfxBuffer*, size_t bytesWritten) override { calls.push_back("EndBufferWrite(" + std::to_string(bytesWritten) + ")"); }
    // The cast relies on CreateDynamicVBO above, which makes this very type.
    ChunkKeepingDynamicVBO& Keeping() { return static_cast<ChunkKeepingDynamicVBO&>(GetDynamicVBO(*this)); }
    // The last chunk the worker took.
    ChunkKeepingDynamicVBO::Chunk& LastChunk() { return Keeping().chunks.back(); }

    // A test clears this to have the device report itself unusable while chunks keep coming.
    bool usable = true;
    VertexDeclaration declaration;
};

// Byte i is i * 13 + seed cut to 8 bits: seed 7 gives 7, 20, 33, and byte 20 wraps from 267 to 11.
// Neighbouring bytes differ, so a copy that is off by one byte shows up.
std::vector<uint8_t> PatternBytes(size_t count, uint8_t seed)
{
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = uint8_t(i * 13 + seed);
    return bytes;
}

// Runs a threaded client over the double, with a real worker between them. The buffer and the
// declaration are obtained from the client and are not freed here.
class ThreadedDynamicVBOTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The client is built by placement new in memory aligned to 32 bytes, so TearDown has to
        // call the destructor itself and then free the memory under the same label.
        void* memory = MallocWithLabel(sizeof(GfxDeviceClient), 32, kMemGfxDevice, kAllocateOptionNone, __FILE__, __LINE__);
        client = new (memory) GfxDeviceClient(kMemGfxDevice, true, kGfxClientThreaded, kGfxLiveQueueSize);
        backend = NewWithLabel<TarvoChunkBackend>(kMemGfxDevice);
        ASSERT_EQ(backend, client->GetWorker()->StartWith(backend, true));
        client->SetRealDevice(backend);
        // The cast is also a check that a threaded client creates this kind of buffer.
        vbo = dynamic_cast<ThreadedDynamicVBO*>(&GetDynamicVBO(*client));
        ASSERT_NE(nullptr, vbo);
        VertexChannelLayout layout = {};
        layout.channels[0] = { 0, 0, 0, 3 };
        declaration = client->GetVertexDeclaration(layout);
        // Draws are made with the client's declaration but must reach the back end with the back
        // end's own, so the double is told to expect that one.
        backend->Keeping().expectedDeclaration = &backend->declaration;
    }
    void TearDown() override
    {
        // Destruction is bounded as well, so a worker that does not stop is reported under this
        // name.
        FinishWithin(kChunkWaitLimit, "the client's destruction", [&] {
            client->~GfxDeviceClient();
            FreeWithLabel(client, kMemGfxDevice);
        });
    }
    // Has to come before a test looks at the double, since the worker may still be adding chunks
    // and notes until the stream has been run.
    void Finish()
    {
        FinishWithin(kChunkWaitLimit, "FinishRendering", [&] { client->FinishRendering(); });
    }
    // A chunk of stride 12 filled with a pattern and released with the
    // given counts; returns the bytes written.
    std::vector<uint8_t> StageChunk(DynamicVBOChunkHandle& chunk, uint32_t reservedVertices, uint32_t reservedIndices, uint32_t vertices, uint32_t indices)
    {
        EXPECT_TRUE(vbo->GetChunk(12, reservedVertices, reservedIndices, kPrimitiveTriangles, &chunk));
        EXPECT_TRUE(vbo->IsChunkValid());
        // The whole reservation is filled, including what the release leaves out, with the
        // vertices first: 500 vertices and 900 indices take 6000 + 1800 bytes. The seed is the
        // released vertex count cut to 8 bits, so 500 gives 244.
        std::vector<uint8_t> bytes = PatternBytes(size_t(reservedVertices) * 12 + size_t(reservedIndices) * 2, uint8_t(vertices));
        if (reservedVertices != 0)
            memcpy(chunk.vertexPointer, bytes.data(), size_t(reservedVertices) * 12);
        if (reservedIndices != 0)
            memcpy(chunk.indexPointer, bytes.data() + size_t(reservedVertices) * 12, size_t(reservedIndices) * 2);
        vbo->ReleaseChunk(chunk, vertices, indices);
        // The staging must be gone after each release, whether its bytes were sent or dropped as
        // empty.
        EXPECT_EQ(0u, vbo->GetStagedVertexBytes());
        EXPECT_EQ(0u, vbo->GetStagedIndexCount());
        return bytes;
    }

    GfxDeviceClient* client = nullptr;
    TarvoChunkBackend* backend = nullptr;
    ThreadedDynamicVBO* vbo = nullptr;
    VertexDeclaration* declaration = nullptr;
};
}

TEST_F(ThreadedDynamicVBOTest, StagedBytesReachTheRealChunkInStreamOrderAndItsDrawFollows)
{
    // 500 vertices of 12 bytes stream in several 4096-byte pieces.
    DynamicVBOChunkHandle chunk;
    // One of the 900 reserved indices is not released, so the real chunk must show 899 indices and
    // not the size of the reservation.
    const std::vector<uint8_t> bytes = StageChunk(chunk, 500, 900, 500, 899);
    const DynamicVBOSubRange ranges[2] = { { 12, 0, 3, 0, 3 }, { 12, 0, 500, 6, 896 } };
    vbo->DrawChunk(chunk, 5, 1, declaration, ranges, 2);
    // This draw has no ranges, but it is still sent because the chunk released last has 500
    // vertices.
    vbo->DrawChunk(chunk, 1, 1, declaration, nullptr, 0);
    Finish();
    ChunkKeepingDynamicVBO& real = backend->Keeping();
    EXPECT_EQ(std::vector<std::string>({ "release 500 899", "draw 5 1 released declaration ranges 2 3/3 500/896", "draw 1 1 released declaration ranges 0" }),
        real.notes);
    // Two draws share one chunk: the release takes it from the real buffer, and drawing takes no
    // other. The check also guards the indexing below.
    ASSERT_EQ(1u, real.chunks.size());
    EXPECT_TRUE(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 6000) == real.chunks[0].vertices);
    EXPECT_EQ(0, memcmp(bytes.data() + 6000, real.chunks[0].indices.data(), 899 * 2));
}

TEST_F(ThreadedDynamicVBOTest, EmptyReleasesSendNothingAndTheirDrawsDrawNothing)
{
    // A chunk already on the real buffer, which no later draw may reach.
    DynamicVBOChunkHandle earlier;
    StageChunk(earlier, 4, 0, 4, 0);
    Finish();
    // Cleared after Finish, so the release of the earlier chunk is not mistaken for something the
    // cases below caused.
    backend->Keeping().notes.clear();
    // Three releases with nothing to draw: no vertices at all, 4 vertices whose 6 reserved indices
    // stay unused, and 6 indices without a vertex. The second is dropped despite its vertices
    // because it was staged as indexed.
    const struct
    {
        uint32_t reservedIndices;
        uint32_t vertices;
        uint32_t indices;
    } cases[] = { { 0, 0, 0 }, { 6, 4, 0 }, { 6, 0, 6 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.reservedIndices << " " << c.vertices << " " << c.indices);
        DynamicVBOChunkHandle chunk;
        StageChunk(chunk, 4, c.reservedIndices, c.vertices, c.indices);
        // The two draws end at different checks: this one at the empty first range, the one
        // without ranges at the released vertex count, which is 0 after an empty release.
        const DynamicVBOSubRange emptyRange = { 12, 0, 0, 0, 0 };
        vbo->DrawChunk(chunk, 1, 1, declaration, &emptyRange, 1);
        vbo->DrawChunk(chunk, 1, 1, declaration, nullptr, 0);
        Finish();
        // The one chunk is the earlier one. A second would mean that an empty release was sent,
        // and a note that a draw had reached the earlier chunk.
        EXPECT_EQ(1u, backend->Keeping().chunks.size());
        EXPECT_TRUE(backend->Keeping().notes.empty());
    }
}

TEST_F(ThreadedDynamicVBOTest, AnUnusableDeviceConsumesTheBytesAndDrawsNothing)
{
    backend->usable = false;
    DynamicVBOChunkHandle chunk;
    // When threaded, ReleaseChunk does not ask about the device, so 4800 vertex bytes and 60 index
    // bytes enter the stream and the worker has to read past them.
    StageChunk(chunk, 400, 30, 400, 30);
    vbo->DrawChunk(chunk, 1, 1, declaration, nullptr, 0);
    Finish();
    EXPECT_TRUE(backend->Keeping().chunks.empty());
    EXPECT_TRUE(backend->Keeping().notes.empty());

    // The stream stayed in step: the next chunk arrives whole.
    backend->usable = true;
    // If some of those 4860 bytes were left unread, the worker would take them for the next
    // command and these 36 bytes would not arrive whole.
    const std::vector<uint8_t> bytes = StageChunk(chunk, 3, 0, 3, 0);
    vbo->DrawChunk(chunk, 1, 1, declaration, nullptr, 0);
    Finish();
    EXPECT_EQ(std::vector<std::string>({ "release 3 0", "draw 1 1 released declaration ranges 0" }), backend->Keeping().notes);
    EXPECT_TRUE(bytes == backend->LastChunk().vertices);
}

namespace
{
// A chunk fill job writing its seed into each of its bytes and indices; the
// combine step frees the block of pointers and jobs.
struct TarvoSeedJob
{
    // Must stay the first member, because the job function is given a pointer to it and casts that
    // back to the whole TarvoSeedJob.
    ChunkFillJob chunk;
    uint8_t seed;
};

void FillSeedJob(ChunkFillJob* job)
{
    const TarvoSeedJob& seeded = *reinterpret_cast<TarvoSeedJob*>(job);
    // The size uses the job's own stride, not the combined one: 3 vertices of 12 bytes make 36.
    if (job->vertexPointer != nullptr)
        memset(job->vertexPointer, seeded.seed, size_t(job->vertexCount) * job->vertexStride);
    // Each index is set as a 16-bit value, so seed 0xA1 is stored as 0x00A1. A memset would give
    // 0xA1A1.
    for (uint32_t i = 0; i < job->indexCount && job->indexPointer != nullptr; ++i)
        static_cast<uint16_t*>(job->indexPointer)[i] = seeded.seed;
}

void FreeSeedJobs(ChunkFillJob** jobs, int32_t)
{
    // The array of pointers starts the block that also holds the jobs, so this one call frees
    // both. The label must be the one the block was allocated with.
    FreeWithLabel(jobs, kMemTempJobAlloc);
}
}

TEST_F(ThreadedDynamicVBOTest, ChunkFillJobsRunOnTheRenderThreadIntoTheChunkItsNextDrawDraws)
{
    // The worker runs the commands: none is reported as not handled.
    LogCapture log;
    // Strides 12 and 16 give combined stride 48: bytes 0-35 and 48-79.
    struct Block
    {
        // Has to stay first, so that its address is also the address of the block that
        // FreeSeedJobs frees.
        ChunkFillJob* pointers[2];
        TarvoSeedJob jobs[2];
    };
    Block* block = NewWithLabel<Block>(kMemTempJobAlloc);
    // The pointers start as null, since there is no memory to write to until the render thread has
    // taken a real chunk.
    block->jobs[0] = TarvoSeedJob{ ChunkFillJob{ nullptr, nullptr, 3, 3, 12 }, 0xA1 };
    block->jobs[1] = TarvoSeedJob{ ChunkFillJob{ nullptr, nullptr, 2, 2, 16 }, 0xB2 };
    block->pointers[0] = &block->jobs[0].chunk;
    block->pointers[1] = &block->jobs[1].chunk;
    DynamicVBOChunkHandle chunk;
    JobFence fence;
    // The block belongs to the jobs from here on. The combine step may free it at any moment, so
    // the test must not touch it again.
    client->ScheduleChunkFillJobs(&FillSeedJob, &FreeSeedJobs, nullptr, block->pointers, 2, kPrimitiveTriangles, &chunk, &fence);
    // The chunk is the render thread's: nothing to write here, nothing to wait on.
    EXPECT_EQ(nullptr, chunk.vertexPointer);
    EXPECT_TRUE(fence.IsEmpty());
    vbo->DrawChunk(chunk, 1, 1, declaration, nullptr, 0);
    Finish();
    // The chunk's vertices are counted in the combined stride: the data ends at byte 80, which
    // rounds up to 96, or 2 vertices of 48. The indices add up to 3 + 2 = 5.
    EXPECT_EQ((std::vector<std::string>{ "release 2 5", "draw 1 1 released declaration ranges 0" }), backend->Keeping().notes);
    ASSERT_EQ(1u, backend->Keeping().chunks.size());
    // Bytes 36-47 and 80-95 belong to neither job and are expected to stay zero.
    std::vector<uint8_t> expected(96, 0);
    memset(expected.data(), 0xA1, 36);
    memset(expected.data() + 48, 0xB2, 32);
    EXPECT_EQ(expected, backend->LastChunk().vertices);
    EXPECT_EQ((std::vector<uint16_t>{ 0xA1, 0xA1, 0xA1, 0xB2, 0xB2 }), backend->LastChunk().indices);

    // Jobs with nothing to write: no chunk, and its draw draws nothing.
    Block* empty = NewWithLabel<Block>(kMemTempJobAlloc);
    empty->jobs[0] = TarvoSeedJob{ ChunkFillJob{ nullptr, nullptr, 0, 0, 12 }, 0 };
    // The second slot stays unset, which is fine because the call below passes a count of 1.
    empty->pointers[0] = &empty->jobs[0].chunk;
    client->ScheduleChunkFillJobs(&FillSeedJob, &FreeSeedJobs, nullptr, empty->pointers, 1, kPrimitiveTriangles, &chunk, nullptr);
    vbo->DrawChunk(chunk, 1, 1, declaration, nullptr, 0);
    Finish();
    // These are still the two notes and the one chunk of the first half, so the empty job added
    // nothing.
    EXPECT_EQ(2u, backend->Keeping().notes.size());
    EXPECT_EQ(1u, backend->Keeping().chunks.size());
}

namespace
{
// What the buffer fill job gets: its output record, then its value. The
// job owns it and frees it.
struct TarvoBufferJobArgument
{
    // Must stay first: FillBufferJob gets the address of this record and casts it to the whole
    // argument.
    BufferFillJobOutput output;
    uint8_t value;
};

void FillBufferJob(BufferFillJobOutput* output)
{
    TarvoBufferJobArgument* argument = reinterpret_cast<TarvoBufferJobArgument*>(output);
    if (output->vertexPointer != nullptr)
        memset(output->vertexPointer, argument->value, size_t(output->vertexSize));
    // This frees the output record too, so neither the job nor the test that allocated the
    // argument may use it afterwards.
    DeleteWithLabel(argument, kMemTempJobAlloc);
}
}

TEST_F(ThreadedDynamicVBOTest, BufferFillJobsWriteTheBackEndsBufferAndTheirWaitEndsTheWriteOnce)
{
    // The worker runs the commands: none is reported as not handled.
    LogCapture log;
    const GfxBufferDesc desc{ 16, kGfxBufferTargetVertex, kGfxBufferModeDynamic, 4 };
    GfxBuffer* buffer = client->CreateBuffer(desc, nullptr, 0);
    ASSERT_NE(nullptr, buffer);
    HandleAllocator& handles = client->GetGeometryJobTasks().GetHandles();
    const uint32_t handle = handles.Allocate();
    TarvoBufferJobArgument* argument = NewWithLabel<TarvoBufferJobArgument>(kMemTempJobAlloc);
    argument->value = 0x5C;
    BufferFillJob job = { handle, &argument->output, buffer, 0, 16, nullptr, 0, 0 };
    client->ScheduleBufferFillJobs(&FillBufferJob, &job, 1);
    client->WaitBufferFillJob(handle);
    // The handle has to be invalid as soon as the wait returns, without a Finish in between.
    EXPECT_FALSE(handles.IsValid(handle));
    // A handle already waited for records nothing.
    const uint32_t before = client->GetCurrentStream().GetWritePosition();
    client->WaitBufferFillJob(handle);
    EXPECT_EQ(before, client->GetCurrentStream().GetWritePosition());
    Finish();
    // Two waits were made on the handle, but the write may end only once, with all 16 bytes.
    EXPECT_EQ(1, std::count(backend->calls.begin(), backend->calls.end(), "EndBufferWrite(16)"));
    const TestGfxBuffer* real = static_cast<const TestGfxBuffer*>(BackendBufferOf(buffer));
    ASSERT_NE(nullptr, real);
    EXPECT_EQ(std::vector<uint8_t>(16, 0x5C), real->data);
    client->DeleteBuffer(buffer);
    Finish();
}

namespace
{
// Serves only as a reference count to watch. The vertices are a separate allocation that its
// release does not free.
class TarvoVertexOwner : public ThreadSharedObject
{
};

// Positions of 12 bytes, copied as they are.
struct TarvoBatchSource
{
    // A plain pointer without ownership, so the memory must outlive the copy made on the render
    // thread.
    const uint8_t* data;
};

// Used as the batch transform hook. It leaves the item's matrix aside and returns the number of
// vertices written; 3 vertices from vertex 0 copy bytes 0 to 35.
uint32_t CopyBatchVertices(void* destination, const DynamicMeshBatchItem& item, uint32_t)
{
    const TarvoBatchSource source = GetBatchVertexDescription<TarvoBatchSource>(item.vertices);
    memcpy(destination, source.data + size_t(item.firstVertex) * 12, size_t(item.vertexCount) * 12);
    return item.vertexCount;
}
}

TEST_F(ThreadedDynamicVBOTest, BatchItemsAreCopiedOnTheRenderThreadWhileTheirReferenceKeepsTheirVerticesAlive)
{
    // The worker runs the commands: none is reported as not handled.
    LogCapture log;
    GfxDeviceHooks& hooks = GetGfxDeviceHooks();
    // The hooks are shared beyond this test, so the old set is kept and put back at the end, after
    // the last Finish has let the worker run the batches that use the replacement.
    const GfxDeviceHooks saved = hooks;
    hooks.transformBatchVertices = &CopyBatchVertices;
    TarvoVertexOwner* owner = NewWithLabel<TarvoVertexOwner>(kMemTempAlloc);
    const std::vector<uint8_t> positions = PatternBytes(36, 7);
    uint8_t* vertices = static_cast<uint8_t*>(MallocWithLabel(36, 16, kMemTempAlloc));
    memcpy(vertices, positions.data(), 36);
    const uint16_t indices[3] = { 0, 1, 2 };
    DynamicMeshBatchItem item = {};
    item.matrix = Matrix4x4f::identity;
    SetBatchVertexDescription(item.vertices, TarvoBatchSource{ vertices });
    // The owner and its label go with the item, so a reference can be taken when it is appended
    // and dropped under the right label later.
    item.vertices.owner = owner;
    item.vertices.ownerLabel = kMemTempAlloc;
    item.vertexCount = 3;
    item.indices = indices;
    item.indexCount = 3;

    // Room for 6 vertices and 6 indices, which is exactly two copies of the item with 3 of each.
    const DynamicMeshBatchSetup setup = { 1, 1, 12, declaration, 6, 6, kPrimitiveTriangles };
    for (const bool chunkFails : { false, true })
    {
        SCOPED_TRACE(chunkFails ? "without a chunk" : "with a chunk");
        // The second pass changes this after the first has finished its stream, so it cannot
        // affect batches already recorded.
        backend->Keeping().failChunks = chunkFails;
        backend->Keeping().notes.clear();
        // Expected to succeed in both passes: that no chunk can be had comes out on the render
        // thread, not in this call.
        EXPECT_TRUE(client->BeginDynamicMeshBatch(setup));
        client->AppendDynamicMeshBatch(item);
        client->AppendDynamicMeshBatch(item);
        client->EndDynamicMeshBatch(0);
        Finish();
        // Both references the client took are dropped by the worker.
        EXPECT_EQ(1, owner->GetRefCount());
        client->PullWorkerStats();
        Finish();
        client->PullWorkerStats();
        const GfxDeviceStats::Counters& counters = client->GetFrameStats().counters;
        // Two items of 3 vertices make 1 batch, 2 batched draw calls and 6 vertices. Without a
        // chunk nothing is drawn, so nothing may be counted.
        EXPECT_EQ(chunkFails ? 0 : 1, counters.dynamicBatches);
        EXPECT_EQ(chunkFails ? 0 : 2, counters.dynamicBatchedDrawCalls);
        EXPECT_EQ(chunkFails ? 0 : 6, counters.dynamicBatchedVertices);
        if (chunkFails)
        {
            EXPECT_TRUE(backend->Keeping().notes.empty());
            continue;
        }
        EXPECT_EQ((std::vector<std::string>{ "release 6 6", "draw 1 1 released declaration ranges 0" }), backend->Keeping().notes);
        std::vector<uint8_t> twice = positions;
        twice.insert(twice.end(), positions.begin(), positions.end());
        EXPECT_EQ(twice, backend->LastChunk().vertices);
        // The second item's indices are moved up by the 3 vertices copied before it, so 0, 1, 2
        // become 3, 4, 5.
        EXPECT_EQ((std::vector<uint16_t>{ 0, 1, 2, 3, 4, 5 }), backend->LastChunk().indices);
        // The next pass expects counts of 0, which must not be blurred by the 1, 2 and 6 of this
        // one.
        client->ResetFrameStats();
        Finish();
    }
    // Gives back the test's own reference, the one still counted after each pass. The vertices are
    // freed separately, once no batch can read them.
    owner->Release(kMemTempAlloc);
    FreeWithLabel(vertices, kMemTempAlloc);
    hooks = saved;
}
