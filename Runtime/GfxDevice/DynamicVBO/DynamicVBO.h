#pragma once
// The device's per-frame scratch geometry: code that builds vertices and
// indices every frame asks for a chunk of writable memory, fills it,
// releases it with the counts it wrote and draws it, all within one frame.
// This is the interface and the chunk bookkeeping every implementation
// shares; the device makes its own (CreateDynamicVBO) on first use.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class GeometryJobTasks;

// The caller's handle on one chunk, usually a local. Current while its id is
// not kInvalidChunkID and its frame tag (top bit masked off) is the frame
// number its instance uses.
struct DynamicVBOChunkHandle
{
    static const uint32_t kInvalidChunkID = 0xFFFFFFFFu;
    // Set in the frame tag of handles made by a render-side instance.
    static const uint32_t kRenderSideTag = 0x80000000u;

    void* vertexPointer = nullptr;
    void* indexPointer = nullptr;
    uint32_t chunkID = kInvalidChunkID;
    uint32_t frameTag = 0;
};

// One chunk's record, kept in per-frame arrays indexed by chunk id.
struct DynamicVBOChunk
{
    uint8_t indexed = 0;
    uint32_t vertexStride = 0;
    // The maxima at reservation, the real counts after release.
    uint32_t vertexCount = 0;
    uint32_t indexCount = 0;
    int32_t primitiveType = -1;
    GfxBuffer* vertexBuffer = nullptr;
    GfxBuffer* indexBuffer = nullptr;
    uint32_t vertexByteOffset = 0;
    uint32_t indexByteOffset = 0;
};

// A part of a chunk to draw; byte positions are inside the chunk.
struct DynamicVBOSubRange
{
    uint32_t vertexStride;
    uint32_t vertexByteOffset;
    uint32_t vertexCount;
    uint32_t firstIndexByte;
    uint32_t indexCount;
};

class DynamicVBO
{
public:
    // Sub-ranges up to this count are drawn from ranges on the stack.
    static const int32_t kStackDrawRanges = 62;

    DynamicVBO();
    virtual ~DynamicVBO();
    DynamicVBO(const DynamicVBO&) = delete;
    DynamicVBO& operator=(const DynamicVBO&) = delete;

    // Reserves room for maxVertices of stride bytes and maxIndices 16-bit
    // indices; false (both pointers null) when either reservation fails.
    // Quads may be asked for on any device.
    virtual bool GetChunk(uint32_t stride, uint32_t maxVertices, uint32_t maxIndices, GfxPrimitiveType primitive, DynamicVBOChunkHandle* handle);
    // The counts actually written, at most the reserved ones.
    virtual void ReleaseChunk(DynamicVBOChunkHandle& handle, uint32_t vertices, uint32_t indices);
    // Null or 0 sub-ranges draw the whole chunk.
    virtual void DrawChunk(const DynamicVBOChunkHandle& handle, uint32_t wantedChannels, uint32_t availableChannels, VertexDeclaration* declaration,
        const DynamicVBOSubRange* subRanges, int32_t subRangeCount);
    // Render side: counter 0, frame number frameNumber + 1.
    virtual void AdvanceFrame(uint32_t frameNumber);
    virtual DynamicVBOChunk* GetChunkRecord(const DynamicVBOChunkHandle& handle, bool create);

    // Ends the main thread's frame: its chunk counter restarts and its frame
    // number advances; returns the number of the frame that ended.
    static uint32_t EndMainThreadFrame();
    // A handle with null pointers, a fresh chunk id and this instance's frame
    // tag.
    DynamicVBOChunkHandle MakeChunkHandle();
    bool IsHandleCurrent(const DynamicVBOChunkHandle& handle) const;
    bool LastReservationSucceeded() const { return m_LastReservationSucceeded; }
    bool IsOwnedByRenderThread() const { return m_OwnedByRenderThread; }
    // The device's fill jobs, whose pending chunk is finished before a chunk
    // is taken or drawn.
    void SetGeometryJobTasks(GeometryJobTasks* tasks) { m_GeometryJobs = tasks; }

protected:
    virtual void* AllocateVertices(size_t bytes, DynamicVBOChunkHandle& handle) = 0;
    virtual void* AllocateIndices(size_t bytes, DynamicVBOChunkHandle& handle) = 0;
    // Ranges in chunk bytes; the implementation turns them into elements.
    virtual void DrawBuffers(const DynamicVBOChunkHandle& handle, uint32_t wantedChannels, uint32_t availableChannels, VertexDeclaration* declaration,
        DrawBuffersRange* ranges, int32_t rangeCount, uint32_t vertexStride) = 0;
    virtual void CommitChunk(const DynamicVBOChunkHandle& handle, uint32_t vertices, uint32_t indices) = 0;

    void NewChunkHandle(DynamicVBOChunkHandle& handle);
    // Handles use the main thread's frame and counter whatever thread made
    // the instance.
    void UseMainThreadFrames() { m_OwnedByRenderThread = false; }
    // The frame number handles of this instance are tagged with.
    uint32_t GetCurrentFrame() const;
    // Waits for and releases a chunk geometry jobs are still filling.
    void FinishPendingFills();

private:
    void ConvertQuads(DynamicVBOChunkHandle& handle, DynamicVBOChunk& record);

    dynamic_array<uint16_t> m_QuadScratch;
    GeometryJobTasks* m_GeometryJobs = nullptr;
    bool m_LastReservationSucceeded;
    bool m_OwnedByRenderThread;
};

// Whether the handle's chunk is still pending (current) in vbo.
bool IsDynamicVBOChunkValid(const DynamicVBO& vbo, const DynamicVBOChunkHandle& handle);
// The main thread's frame end: the frame number that ended, after advancing.
uint32_t AdvanceDynamicVBOFrame();
// The frame end: advances the main thread's dynamic-geometry frame and tells
// the device which frame ended.
void EndDynamicVBOFrame(GfxDevice& device);
