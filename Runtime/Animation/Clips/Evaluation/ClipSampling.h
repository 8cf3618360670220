#pragma once
// Sampling a clip's curves at a time: one float per curve, the streamed
// curves first, then the dense ones, then the constants. The streamed block
// is a stream of key frames read forward: each playable keeps a sampling
// memory with every curve's active cubic segment and the stream position,
// so playing forward reads each frame once and only a step back restarts
// the stream.
#include <cstdint>
#include "Runtime/Animation/Motus/Memory/Allocator.h"

namespace motus
{
struct Clip;
struct DenseClip;
struct StreamedClip;

// A curve's active segment: value d + u (c + u (b + u a)), u = x - time.
struct StreamedCurveSegment
{
    float m_Time = 0.0f;
    float m_A = 0.0f;
    float m_B = 0.0f;
    float m_C = 0.0f;
    float m_D = 0.0f;
};

struct ClipSamplingMemory
{
    StreamedCurveSegment* m_Segments = nullptr;
    uint32_t m_CurveCount = 0;
    float m_LastTime;
    // Byte offset of the next unread frame.
    uint32_t m_StreamPosition = 0;
    uint32_t m_ConstantCurveCount = 0;

    ClipSamplingMemory();
};

// The values of one sampling, one per curve of the clip.
struct ClipValueBuffer
{
    float* m_Values = nullptr;
    uint32_t m_Count = 0;
};

// Streamed + dense + constant curve counts.
uint32_t ClipCurveCount(const Clip& clip);

// One segment per streamed curve; the constant count is what the total
// leaves after the streamed and dense curves. Null when the allocator fails.
ClipSamplingMemory* CreateStreamedClipMemory(const Clip& clip, uint32_t totalCurveCount, memory::Allocator& allocator);
void DestroyClipSamplingMemory(ClipSamplingMemory* memory, memory::Allocator& allocator);

// Brings the segments up to time x: frames at or before x are read. The
// stream ends at the end of the data too, a frame that does not fit in
// what remains ends it, and a key of a curve the stream does not have is
// skipped.
void SeekStreamedClip(const StreamedClip& streamed, ClipSamplingMemory& memory, float x);
void SampleStreamedClip(const StreamedClip& streamed, ClipSamplingMemory& memory, float* output, float x);
// Linear between the two frames around x, extrapolated less than a frame
// before the first, clamped past the ends; a block without frames gives 0.
void SampleDenseClip(const DenseClip& dense, float* output, float x);

// A zeroed buffer of ClipCurveCount values (none for 0). Null when the
// allocator fails.
ClipValueBuffer* CreateClipValueBuffer(const Clip& clip, memory::Allocator& allocator);
void DestroyClipValueBuffer(ClipValueBuffer* buffer, memory::Allocator& allocator);
// Streamed, dense, then the memory's constant values, each block behind
// the last, never past the buffer.
void SampleClipValues(const Clip& clip, float x, ClipSamplingMemory& memory, ClipValueBuffer& buffer);
}
