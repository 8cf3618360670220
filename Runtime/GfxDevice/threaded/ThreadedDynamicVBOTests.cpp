// The threaded client's dynamic vertex buffer over a back-end double whose
// own buffer keeps what reached it, with the worker on its render thread.
// Every wait is bounded by FinishWithin.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Threads/ThreadTestUtilities.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceWorker.h"
#include "Runtime/GfxDevice/threaded/ThreadedDynamicVBO.h"
#include "Runtime/GfxDevice/threaded/ThreadedVertexDeclaration.h"

namespace
{
const double kChunkWaitLimit = 10.0;

class TarvoChunkBackend : public TestGfxDevice
{
public:
    DynamicVBO* CreateDynamicVBO() override { return NewWithLabel<ChunkKeepingDynamicVBO>(GetMemoryLabel()); }
    bool IsDeviceUsable() override { return usable; }
    VertexDeclaration* GetVertexDeclaration(const VertexChannelLayout&) override { return &declaration; }
    ChunkKeepingDynamicVBO& Keeping() { return static_cast<ChunkKeepingDynamicVBO&>(GetDynamicVBO(*this)); }
    // The last chunk the worker took.
    ChunkKeepingDynamicVBO::Chunk& LastChunk() { return Keeping().chunks.back(); }

    bool usable = true;
    VertexDeclaration declaration;
};

std::vector<uint8_t> PatternBytes(size_t count, uint8_t seed)
{
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = uint8_t(i * 13 + seed);
    return bytes;
}

class ThreadedDynamicVBOTest : public testing::Test
{
protected:
    void SetUp() override
    {
        void* memory = MallocWithLabel(sizeof(GfxDeviceClient), 32, kMemGfxDevice, kAllocateOptionNone, __FILE__, __LINE__);
        client = new (memory) GfxDeviceClient(kMemGfxDevice, true, kGfxClientThreaded, kGfxLiveQueueSize);
        backend = NewWithLabel<TarvoChunkBackend>(kMemGfxDevice);
        ASSERT_EQ(backend, client->GetWorker()->StartWith(backend, true));
        client->SetRealDevice(backend);
        vbo = dynamic_cast<ThreadedDynamicVBO*>(&GetDynamicVBO(*client));
        ASSERT_NE(nullptr, vbo);
        VertexChannelLayout layout = {};
        layout.channels[0] = { 0, 0, 0, 3 };
        declaration = client->GetVertexDeclaration(layout);
        backend->Keeping().expectedDeclaration = &backend->declaration;
    }
    void TearDown() override
    {
        FinishWithin(kChunkWaitLimit, "the client's destruction", [&] {
            client->~GfxDeviceClient();
            FreeWithLabel(client, kMemGfxDevice);
        });
    }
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
        std::vector<uint8_t> bytes = PatternBytes(size_t(reservedVertices) * 12 + size_t(reservedIndices) * 2, uint8_t(vertices));
        if (reservedVertices != 0)
            memcpy(chunk.vertexPointer, bytes.data(), size_t(reservedVertices) * 12);
        if (reservedIndices != 0)
            memcpy(chunk.indexPointer, bytes.data() + size_t(reservedVertices) * 12, size_t(reservedIndices) * 2);
        vbo->ReleaseChunk(chunk, vertices, indices);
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
    const std::vector<uint8_t> bytes = StageChunk(chunk, 500, 900, 500, 899);
    const DynamicVBOSubRange ranges[2] = { { 12, 0, 3, 0, 3 }, { 12, 0, 500, 6, 896 } };
    vbo->DrawChunk(chunk, 5, 1, declaration, ranges, 2);
    vbo->DrawChunk(chunk, 1, 1, declaration, nullptr, 0);
    Finish();
    ChunkKeepingDynamicVBO& real = backend->Keeping();
    EXPECT_EQ(std::vector<std::string>({ "release 500 899", "draw 5 1 released declaration ranges 2 3/3 500/896", "draw 1 1 released declaration ranges 0" }),
        real.notes);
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
    backend->Keeping().notes.clear();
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
        const DynamicVBOSubRange emptyRange = { 12, 0, 0, 0, 0 };
        vbo->DrawChunk(chunk, 1, 1, declaration, &emptyRange, 1);
        vbo->DrawChunk(chunk, 1, 1, declaration, nullptr, 0);
        Finish();
        EXPECT_EQ(1u, backend->Keeping().chunks.size());
        EXPECT_TRUE(backend->Keeping().notes.empty());
    }
}

TEST_F(ThreadedDynamicVBOTest, AnUnusableDeviceConsumesTheBytesAndDrawsNothing)
{
    backend->usable = false;
    DynamicVBOChunkHandle chunk;
    StageChunk(chunk, 400, 30, 400, 30);
    vbo->DrawChunk(chunk, 1, 1, declaration, nullptr, 0);
    Finish();
    EXPECT_TRUE(backend->Keeping().chunks.empty());
    EXPECT_TRUE(backend->Keeping().notes.empty());

    // The stream stayed in step: the next chunk arrives whole.
    backend->usable = true;
    const std::vector<uint8_t> bytes = StageChunk(chunk, 3, 0, 3, 0);
    vbo->DrawChunk(chunk, 1, 1, declaration, nullptr, 0);
    Finish();
    EXPECT_EQ(std::vector<std::string>({ "release 3 0", "draw 1 1 released declaration ranges 0" }), backend->Keeping().notes);
    EXPECT_TRUE(bytes == backend->LastChunk().vertices);
}
