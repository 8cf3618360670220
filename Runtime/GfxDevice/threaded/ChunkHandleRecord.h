#pragma once
// The command-stream record of a dynamic vertex buffer's chunk handle, for
// every client source that writes one.
#include "Runtime/GfxDevice/DynamicVBO/DynamicVBO.h"
#include "Runtime/GfxDevice/threaded/GfxCommandRecords.h"

inline GfxChunkHandleRecord ChunkHandleRecordOf(const DynamicVBOChunkHandle& handle)
{
    return GfxChunkHandleRecord{ handle.vertexPointer, handle.indexPointer, handle.chunkID, handle.frameTag };
}
