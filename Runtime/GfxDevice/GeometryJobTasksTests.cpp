// Geometry fill jobs on the job system, over a device double whose dynamic
// vertex buffer keeps every chunk and whose buffer writes are noted.
#include <gtest/gtest.h>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>
#include "Runtime/Core/Threads/ThreadTestUtilities.h"
#include "Runtime/GfxDevice/GeometryJobTasks.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"

namespace
{
class TarvoFillDevice : public TestGfxDevice
{
public:
    DynamicVBO* CreateDynamicVBO() override { return NewWithLabel<ChunkKeepingDynamicVBO>(GetMemoryLabel()); }
    void* BeginBufferWrite(GfxBuffer* buffer, size_t offset, size_t size) override
    {
        // Stands in for a mapping that fails, for whichever buffer a test picks.
        if (buffer == refusing)
            return nullptr;
        // The vector ends exactly where the mapped range does, and the bytes before the offset
        // stay zero. Each mapping replaces the contents left by the one before.
        memory.assign(offset + size, 0);
        return memory.data() + offset;
    }
    void EndBufferWrite(GfxBuffer* buffer, size_t bytes) override
    {
        ends.push_back(std::string(buffer == &vertexBuffer ? "vertex " : "index ") + std::to_string(bytes));
    }
    bool UsesLockedSubmission() override { return locked; }
    // The cast holds because CreateDynamicVBO above makes this very type.
    ChunkKeepingDynamicVBO& Chunks() { return static_cast<ChunkKeepingDynamicVBO&>(GetDynamicVBO(*this)); }

    GfxBuffer vertexBuffer{};
    GfxBuffer indexBuffer{};
    GfxBuffer* refusing = nullptr;
    std::vector<uint8_t> memory;
    std::vector<std::string> ends;
    bool locked = false;
};

// A chunk job record with the caller's data after it: the byte every vertex
// byte is set to.
struct TarvoFillRecord
{
    // Must stay the first member: FillRecord receives a pointer to it and casts that back to the
    // whole record.
    ChunkFillJob job;
    uint8_t value;
};

// 0 while no combine step has run, 1 when it ran after every fill, -1 when it ran too early.
std::atomic<int> s_CombinedAfter{ 0 };
std::atomic<int> s_FilledJobs{ 0 };

void FillRecord(ChunkFillJob* job)
{
    const TarvoFillRecord* record = reinterpret_cast<TarvoFillRecord*>(job);
    if (job->vertexPointer != nullptr)
        memset(job->vertexPointer, record->value, size_t(job->vertexCount) * job->vertexStride);
    uint16_t* indices = static_cast<uint16_t*>(job->indexPointer);
    // The null test sits in the loop condition, so a job without indices skips the loop whatever
    // its count.
    for (uint32_t i = 0; indices != nullptr && i < job->indexCount; ++i)
        indices[i] = uint16_t(record->value + i);
    // Counted after the writes, so a full count means that all records have been filled.
    s_FilledJobs.fetch_add(1);
}

void CombineRecords(ChunkFillJob**, int32_t count)
{
    s_CombinedAfter.store(s_FilledJobs.load() == count ? 1 : -1);
}

void FillBufferOutput(BufferFillJobOutput* output)
{
    // Tests the pointer because vertexSize holds the requested size even when the mapping failed.
    if (output->vertexPointer != nullptr)
        memset(output->vertexPointer, 0x7E, size_t(output->vertexSize));
}
}

TEST(GeometryJobTasks, ChunkJobsAreLaidOutAtMultiplesOfTheirStrides)
{
    const struct
    {
        // The last case, strides 8, 12 and 8 with one vertex each, puts the jobs at bytes 0, 12
        // and 24. They end at byte 32, which takes two vertices of the combined stride 24.
        std::vector<uint32_t> strides;
        std::vector<uint32_t> vertices;
        uint32_t combined;
        uint32_t chunkVertices;
        std::vector<uint32_t> byteOffsets;
    } cases[] = {
        { { 12, 16 }, { 3, 2 }, 48, 2, { 0, 48 } },
        { { 16, 16 }, { 3, 2 }, 16, 5, { 0, 48 } },
        { { 0, 12 }, { 0, 3 }, 12, 3, { 0, 0 } },
        { { 8, 12, 8 }, { 1, 1, 1 }, 24, 2, { 0, 12, 24 } },
    };
    for (const auto& c : cases)
    {
        std::vector<TarvoFillRecord> records(c.strides.size());
        std::vector<ChunkFillJob*> pointers;
        for (size_t i = 0; i < records.size(); ++i)
        {
            // One index per job, so job i is expected to start at index i of the chunk.
            records[i].job = ChunkFillJob{ nullptr, nullptr, c.vertices[i], 1, c.strides[i] };
            pointers.push_back(&records[i].job);
        }
        const ChunkFillLayout layout = LayOutChunkFillJobs(pointers.data(), int32_t(pointers.size()));
        EXPECT_EQ(c.combined, layout.combinedStride);
        EXPECT_EQ(c.chunkVertices, layout.vertexCount);
        EXPECT_EQ(uint32_t(records.size()), layout.indexCount);

        TarvoFillDevice device;
        DynamicVBOChunkHandle chunk;
        // With no fill function nothing is scheduled, but the chunk is still reserved and the
        // pointers are set, which is all this test looks at.
        device.ScheduleChunkFillJobs(nullptr, nullptr, nullptr, pointers.data(), int32_t(pointers.size()), kPrimitiveTriangles, &chunk, nullptr);
        for (size_t i = 0; i < records.size(); ++i)
        {
            if (c.vertices[i] == 0)
                EXPECT_EQ(nullptr, records[i].job.vertexPointer);
            else
                EXPECT_EQ(static_cast<uint8_t*>(chunk.vertexPointer) + c.byteOffsets[i], records[i].job.vertexPointer) << i;
            EXPECT_EQ(static_cast<uint16_t*>(chunk.indexPointer) + i, records[i].job.indexPointer) << i;
        }
    }
}

TEST(GeometryJobTasks, ChunkJobsFillInParallelThenCombineAndTheChunkIsReleasedOnce)
{
    TarvoFillDevice device;
    // The second record has indices but no vertices, the third vertices but no indices, so each
    // kind of null pointer turns up once.
    TarvoFillRecord records[3] = { { { nullptr, nullptr, 3, 4, 12 }, 0x11 }, { { nullptr, nullptr, 0, 2, 16 }, 0x22 }, { { nullptr, nullptr, 2, 0, 16 }, 0x33 } };
    ChunkFillJob* pointers[3] = { &records[0].job, &records[1].job, &records[2].job };
    // The counters are shared by the tests in this file, so they are reset before the jobs can
    // touch them.
    s_FilledJobs.store(0);
    s_CombinedAfter.store(0);
    DynamicVBOChunkHandle chunk;
    JobFence fence;
    device.ScheduleChunkFillJobs(FillRecord, CombineRecords, nullptr, pointers, 3, kPrimitiveTriangles, &chunk, &fence);
    // A record without vertices or without indices gets no pointer for them.
    EXPECT_EQ(nullptr, records[1].job.vertexPointer);
    EXPECT_EQ(nullptr, records[2].job.indexPointer);
    EXPECT_TRUE(device.GetGeometryJobTasks().IsChunkPending());

    // Drawing the chunk finishes it first: jobs done, released with V = 2
    // of 48 bytes (3 x 12 bytes, then 2 x 16 from byte 48) and I = 6, then
    // drawn.
    GetDynamicVBO(device).DrawChunk(chunk, 1, 1, nullptr, nullptr, 0);
    EXPECT_EQ(1, s_CombinedAfter.load());
    EXPECT_EQ(std::vector<std::string>({ "release 2 6", "draw 1 1 released no-declaration ranges 0" }), device.Chunks().notes);
    const std::vector<uint8_t>& bytes = device.Chunks().chunks[0].vertices;
    ASSERT_EQ(2u * 48u, bytes.size());
    // The first job fills bytes 0 to 35. Bytes 36 to 47 are alignment padding and keep their zero,
    // and the third job covers 48 to 79.
    EXPECT_EQ(0x11, bytes[35]);
    EXPECT_EQ(0, bytes[36]);
    EXPECT_EQ(0x33, bytes[48]);
    EXPECT_EQ(0x33, bytes[79]);
    // Indices are packed without gaps: four from the first record, two from the second, none from
    // the third.
    EXPECT_EQ(std::vector<uint16_t>({ 0x11, 0x12, 0x13, 0x14, 0x22, 0x23 }), device.Chunks().chunks[0].indices);

    // Nothing more to finish: a frame end releases nothing again.
    device.FinishBufferFillJobs();
    EXPECT_EQ(2u, device.Chunks().notes.size());
}

TEST(GeometryJobTasks, APendingChunkIsFinishedOnceWhenPathsRace)
{
    for (const bool locked : { false, true })
    {
        SCOPED_TRACE(locked);
        TarvoFillDevice device;
        device.locked = locked;
        // A single job makes the combined stride its own 12 bytes, so the release is expected with
        // the record's counts, 200 and 30.
        TarvoFillRecord record = { { nullptr, nullptr, 200, 30, 12 }, 0x44 };
        ChunkFillJob* pointer = &record.job;
        for (int round = 0; round < 20; ++round)
        {
            // Cleared before scheduling, so that the notes checked below belong to this round.
            device.Chunks().notes.clear();
            DynamicVBOChunkHandle chunk;
            // The next schedule finishes the previous chunk first.
            device.ScheduleChunkFillJobs(FillRecord, nullptr, nullptr, &pointer, 1, kPrimitiveTriangles, &chunk, nullptr);
            FinishWithin(10.0, "two racing finishes", [&] {
                std::thread other([&] { device.GetGeometryJobTasks().FinishChunk(); });
                device.GetGeometryJobTasks().FinishChunk();
                other.join();
            });
            // A second release would add a second note. Both callers have returned by now, so the
            // winner's release is in the list.
            EXPECT_EQ(std::vector<std::string>({ "release 200 30" }), device.Chunks().notes) << round;
        }
    }
}

TEST(GeometryJobTasks, BufferJobsWriteMappedRangesAndEndOnlyWhatWasMapped)
{
    TarvoFillDevice device;
    device.refusing = &device.indexBuffer;
    HandleAllocator& handles = device.GetGeometryJobTasks().GetHandles();
    const uint32_t first = handles.Allocate();
    const uint32_t second = handles.Allocate();
    BufferFillJobOutput outputs[2] = {};
    // The first job has its vertex range mapped and its index range refused. The second has no
    // buffers at all, yet its fill function still runs.
    BufferFillJob jobs[2] = { { first, &outputs[0], &device.vertexBuffer, 8, 32, &device.indexBuffer, 0, 12 },
        { second, &outputs[1], nullptr, 0, 0, nullptr, 0, 0 } };
    device.ScheduleBufferFillJobs(FillBufferOutput, jobs, 2);
    EXPECT_NE(nullptr, outputs[0].vertexPointer);
    EXPECT_EQ(32, outputs[0].vertexSize);
    // A failed map gives the job no pointer and is never ended.
    EXPECT_EQ(nullptr, outputs[0].indexPointer);
    EXPECT_EQ(12, outputs[0].indexSize);

    device.WaitBufferFillJob(first);
    EXPECT_EQ(std::vector<std::string>({ "vertex 32" }), device.ends);
    // The range starts at byte 8 and runs for 32 bytes. The second job names no buffer, so the
    // device was not asked to map again and this memory was not replaced.
    EXPECT_EQ(std::vector<uint8_t>(32, 0x7E), std::vector<uint8_t>(device.memory.begin() + 8, device.memory.end()));
    EXPECT_FALSE(handles.IsValid(first));
    // A freed handle, waited again, does nothing.
    device.WaitBufferFillJob(first);
    EXPECT_EQ(1u, device.ends.size());

    // The second handle was not waited on. Ending its entry unmaps nothing, but its handle is
    // freed with the rest.
    device.FinishBufferFillJobs();
    EXPECT_EQ(1u, device.ends.size());
    EXPECT_FALSE(handles.IsValid(second));
}
