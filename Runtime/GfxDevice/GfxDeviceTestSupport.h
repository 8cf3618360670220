/*
 * Builds the test device in two layers. RecordingGfxDevice generates its overrides from the
 * GFX_DEVICE_OPERATIONS list and appends operation names to calls; TestGfxDevice then replaces the
 * operations whose effects matter, such as buffer and surface creation. The dynamic VBO classes
 * are layered the same way, from one that reserves nothing to one that keeps chunks in memory.
 * Tests steer the behaviour and read the results through public fields.
 */
#pragma once
// A renderer-4 device for tests: every operation a concrete device must
// implement records its name and answers a neutral value; buffers, surface
// records and the dynamic VBO are real enough to observe what the base
// behaviours do with them.
#include <atomic>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/GfxDevice/DynamicVBO/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"

// Value-initialises the answer, so numbers come back as 0, flags as false and pointers as null.
// The constexpr test drops the return statement for void operations.
template<class T>
T RecordingDeviceAnswer()
{
    if constexpr (!std::is_void_v<T>)
        return T();
}

class RecordingGfxDevice : public GfxThreadableDevice
{
public:
    RecordingGfxDevice() { SetRenderer(kGfxRendererNull); }

// Expands to one override per pure operation, with the operation's name turned into the recorded
// string. A new pure operation in the list is therefore covered without an edit here.
#define RECORDING_DEVICE_PURE(ret, name, params, handling) \
    ret name params override                     \
    {                                            \
        calls.push_back(#name);                  \
        return RecordingDeviceAnswer<ret>();     \
    }
// Operations with a base behaviour expand to nothing, so the device's own code runs and a test can
// see which pure operations it forwards to, as PresentFrameWithVSync does to PresentFrame.
#define RECORDING_DEVICE_BASE(ret, name, params, handling)
    GFX_DEVICE_OPERATIONS(RECORDING_DEVICE_PURE, RECORDING_DEVICE_BASE)
#undef RECORDING_DEVICE_PURE
#undef RECORDING_DEVICE_BASE

    void OnDeviceCreated(bool) override { calls.push_back("OnDeviceCreated"); }
    // Like OnDeviceCreated, this is not part of the operation list, so the macros above do not
    // produce it.
    void BindPreparedPrograms(const PreparedProgramStages&) override { calls.push_back("BindPreparedPrograms"); }

    // Compares whole strings, so names recorded with a value, such as "SetMirroredWinding(true)",
    // have to be asked for in that form. A name that was not recorded gives 0.
    int CountCalls(const std::string& name) const
    {
        int count = 0;
        for (const std::string& call : calls)
            count += call == name ? 1 : 0;
        return count;
    }

    std::vector<std::string> calls;
};

// A device buffer holding a copy of its initial data.
struct TestGfxBuffer : GfxBuffer
{
    std::vector<uint8_t> data;
};

// Records the frame it was told ended; reserves nothing.
class TestDynamicVBO : public DynamicVBO
{
public:
    void AdvanceFrame(uint32_t frameNumber) override { lastFrame = frameNumber; }
    uint32_t lastFrame = 0;

protected:
    void* AllocateVertices(size_t, DynamicVBOChunkHandle&) override { return nullptr; }
    void* AllocateIndices(size_t, DynamicVBOChunkHandle&) override { return nullptr; }
    void DrawBuffers(const DynamicVBOChunkHandle&, uint32_t, uint32_t, VertexDeclaration*, DrawBuffersRange*, int32_t, uint32_t) override {}
    void CommitChunk(const DynamicVBOChunkHandle&, uint32_t, uint32_t) override {}
};

// Keeps every chunk in plain memory by chunk id (finishing the device's
// pending fill jobs first, as every dynamic buffer does) and notes each release and
// draw ("release V I", "draw WANTED AVAILABLE released|other
// declaration|no-declaration ranges N V/I...").
class ChunkKeepingDynamicVBO : public TestDynamicVBO
{
public:
    struct Chunk
    {
        std::vector<uint8_t> vertices;
        std::vector<uint16_t> indices;
        uint32_t releasedVertices = 0;
        uint32_t releasedIndices = 0;
        int32_t primitive = 0;
    };

    bool GetChunk(uint32_t stride, uint32_t maxVertices, uint32_t maxIndices, GfxPrimitiveType primitive, DynamicVBOChunkHandle* handle) override
    {
        FinishPendingFills();
        *handle = MakeChunkHandle();
        // The handle has already been reset, so a refused request leaves no pointers of an earlier
        // chunk in it and adds nothing to chunks.
        if (failChunks)
            return false;
        // The ID is the index the new chunk is about to get, which works because chunks are not
        // removed from the vector.
        handle->chunkID = uint32_t(chunks.size());
        // Growing the vector moves the older Chunk records, but their vertex and index storage
        // stays where it is, so pointers handed out earlier remain valid.
        chunks.emplace_back();
        Chunk& chunk = chunks.back();
        // Widened before multiplying, so the byte count is not limited to 32 bits.
        chunk.vertices.assign(size_t(stride) * maxVertices, 0);
        chunk.indices.assign(maxIndices, 0);
        chunk.primitive = primitive;
        // An empty part is reported as null explicitly, because data() of an empty vector need not
        // be null.
        handle->vertexPointer = chunk.vertices.empty() ? nullptr : chunk.vertices.data();
        handle->indexPointer = chunk.indices.empty() ? nullptr : chunk.indices.data();
        return true;
    }
    void ReleaseChunk(DynamicVBOChunkHandle& handle, uint32_t vertexCount, uint32_t indexCount) override
    {
        // Remembered so that DrawChunk can tell whether it is given the chunk released last; both
        // the ID and the frame tag must match.
        released = handle;
        if (handle.chunkID < chunks.size())
        {
            chunks[handle.chunkID].releasedVertices = vertexCount;
            chunks[handle.chunkID].releasedIndices = indexCount;
        }
        notes.push_back("release " + std::to_string(vertexCount) + " " + std::to_string(indexCount));
    }
    void DrawChunk(const DynamicVBOChunkHandle& handle, uint32_t wanted, uint32_t available, VertexDeclaration* declaration, const DynamicVBOSubRange* ranges,
        int32_t rangeCount) override
    {
        FinishPendingFills();
        const bool sameChunk = handle.chunkID == released.chunkID && handle.frameTag == released.frameTag;
        std::string note = "draw " + std::to_string(wanted) + " " + std::to_string(available) + (sameChunk ? " released" : " other") +
            (declaration != nullptr && declaration == expectedDeclaration ? " declaration" : " no-declaration") + " ranges " + std::to_string(rangeCount);
        for (int32_t i = 0; i < rangeCount; ++i)
            note += " " + std::to_string(ranges[i].vertexCount) + "/" + std::to_string(ranges[i].indexCount);
        notes.push_back(note);
    }

    std::vector<Chunk> chunks;
    DynamicVBOChunkHandle released;
    // While this is null, draws are noted as "no-declaration" whatever they are given.
    VertexDeclaration* expectedDeclaration = nullptr;
    bool failChunks = false;
    std::vector<std::string> notes;
};

class TestGfxDevice : public RecordingGfxDevice
{
public:
    // Larger than the common head, so GetSurfaceRecordSize has to report the size of this type for
    // the record to have room for its own field.
    struct TestSurface : RenderSurfaceBase
    {
        int32_t backendValue;
    };

    GfxBuffer* CreateBuffer(const GfxBufferDesc& desc, const void* initialData, uint32_t) override
    {
        TestGfxBuffer* buffer = new TestGfxBuffer();
        buffer->desc = desc;
        if (initialData != nullptr)
            buffer->data.assign(static_cast<const uint8_t*>(initialData), static_cast<const uint8_t*>(initialData) + desc.size);
        RegisterGfxBuffer(*this, buffer);
        ++createdBuffers;
        return buffer;
    }

    void DeleteBuffer(GfxBuffer* buffer) override
    {
        // Unlinked before the delete, since the live-buffer list would otherwise keep pointing at
        // freed memory.
        UnregisterGfxBuffer(*this, buffer);
        // Kept for comparing addresses only; the buffer is gone once this method returns.
        deletedBuffers.push_back(buffer);
        // GfxBuffer has no virtual destructor, so the cast is needed for the data vector to be
        // destroyed too.
        delete static_cast<TestGfxBuffer*>(buffer);
    }

    size_t GetSurfaceRecordSize(bool) override { return sizeof(TestSurface); }
    bool CreateColorSurfaceObjects(RenderSurfaceBase*, int32_t) override { return surfaceCreationSucceeds; }
    bool CreateDepthSurfaceObjects(RenderSurfaceBase*, int32_t) override { return surfaceCreationSucceeds; }
    void DestroySurfaceObjects(RenderSurfaceBase*) override { calls.push_back("DestroySurfaceObjects"); }
    void RetargetSurfaceTexture(RenderSurfaceBase*, TextureID previous) override { retargetedFrom = previous; }
    void BindRenderTargets(const RenderTargetSetup&) override { calls.push_back("BindRenderTargets"); }
    void SetMirroredWinding(bool mirrored) override { calls.push_back(mirrored ? "SetMirroredWinding(true)" : "SetMirroredWinding(false)"); }

    DynamicVBO* CreateDynamicVBO() override
    {
        // Atomic because the first use of the dynamic VBO may come from several threads at once,
        // and the test counts how often creation ran.
        createdVBOs.fetch_add(1);
        return NewWithLabel<TestDynamicVBO>(GetMemoryLabel());
    }

    bool surfaceCreationSucceeds = true;
    int createdBuffers = 0;
    std::vector<GfxBuffer*> deletedBuffers;
    TextureID retargetedFrom = 0;
    std::atomic<int> createdVBOs{ 0 };
};

#pragma GCC diagnostic pop
