/*
 * Evaluates a clip's three curve blocks at a time x into one flat float array. SampleClipValues
 * leads: SampleStreamedClip first moves the ClipSamplingMemory on through SeekStreamedClip and
 * then evaluates the cubics held there, SampleDenseClip blends two stored frames, and the
 * constants are copied. Only the streamed block carries state from call to call, so a memory has
 * to stay with the clip it was created for. Streamed and dense curve counts are checked against
 * the data sizes before they size an allocation.
 */
#include "Runtime/Animation/Clips/Evaluation/ClipSampling.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include "Runtime/Animation/Clips/Muscle/ClipMuscleConstant.h"
#include "Runtime/Animation/Motus/Math/Float4.h"
#include "Runtime/Animation/Motus/Memory/RecordAllocation.h"

namespace motus
{
using memory::DeleteRecord;
using memory::NewArray;
using memory::NewRecord;

namespace
{
    // A frame: time, key count, then per key the curve index and four
    // coefficients, all 32-bit words.
    const uint32_t kFrameHeaderWords = 2;
    const uint32_t kKeyWords = 5;

    float WordAsFloat(uint32_t word)
    {
        // The bits are copied, since reading the word through a float pointer would break the
        // aliasing rules.
        float value;
        memcpy(&value, &word, sizeof(value));
        return value;
    }

    uint32_t DenseFrameCount(const DenseClip& dense)
    {
        // A negative count is taken as no frames; cast directly it would become a huge unsigned
        // number.
        return dense.m_FrameCount > 0 ? uint32_t(dense.m_FrameCount) : 0;
    }

    // The dense block's curves that its samples hold for every frame.
    uint32_t DenseCurveCount(const DenseClip& dense)
    {
        // The product is formed in 64 bits so that it cannot wrap. Three frames of two curves need
        // 6 samples; with only 5 stored the block counts as having no curves.
        return DenseFrameCount(dense) != 0 && uint64_t(DenseFrameCount(dense)) * dense.m_CurveCount <= dense.m_SampleArraySize ? dense.m_CurveCount : 0;
    }

    // The stream's first frame holds a key of five words for each of its
    // curves: a count its data cannot hold is a file's lie, and would size
    // buffers by it.
    uint32_t StreamedCurveCount(const StreamedClip& streamed)
    {
        return streamed.curveCount <= streamed.dataSize ? streamed.curveCount : 0;
    }
}

// Minus infinity lies before every finite time, so the first seek neither returns early nor
// rewinds and reads from offset 0.
ClipSamplingMemory::ClipSamplingMemory() : m_LastTime(-std::numeric_limits<float>::infinity()) {}

uint32_t ClipCurveCount(const Clip& clip)
{
    return StreamedCurveCount(clip.m_StreamedClip) + DenseCurveCount(clip.m_DenseClip) + clip.m_ConstantClip.dataSize;
}

ClipSamplingMemory* CreateStreamedClipMemory(const Clip& clip, uint32_t totalCurveCount, memory::Allocator& allocator)
{
    ClipSamplingMemory* memory = NewRecord<ClipSamplingMemory>(allocator, 8);
    if (memory == nullptr)
        return nullptr;
    const uint32_t streamed = StreamedCurveCount(clip.m_StreamedClip);
    memory->m_Segments = NewArray<StreamedCurveSegment>(allocator, streamed, 4);
    // A null array is a failure only if segments were asked for; a clip without streamed curves
    // still gets its memory.
    if (memory->m_Segments == nullptr && streamed != 0)
    {
        DestroyClipSamplingMemory(memory, allocator);
        return nullptr;
    }
    memory->m_CurveCount = streamed;
    const uint64_t sampled = uint64_t(streamed) + DenseCurveCount(clip.m_DenseClip);
    // A total of 5 with 2 streamed and 1 dense curve leaves 2 constants. A total below the sampled
    // count gives 0 instead of wrapping.
    memory->m_ConstantCurveCount = totalCurveCount > sampled ? uint32_t(totalCurveCount - sampled) : 0;
    return memory;
}

void DestroyClipSamplingMemory(ClipSamplingMemory* memory, memory::Allocator& allocator)
{
    if (memory == nullptr)
        return;
    // The array goes first, because its pointer lives in the record.
    allocator.Deallocate(memory->m_Segments);
    DeleteRecord(memory, allocator);
}

void SeekStreamedClip(const StreamedClip& streamed, ClipSamplingMemory& memory, float x)
{
    if (x == memory.m_LastTime)
        return;
    // Frames can only be read forward, so an earlier time starts again at offset 0. The segments
    // are not cleared: the first frame's keys are relied on to overwrite them.
    if (x < memory.m_LastTime)
    {
        memory.m_LastTime = -std::numeric_limits<float>::infinity();
        memory.m_StreamPosition = 0;
    }
    const uint32_t* words = streamed.data.Get();
    const uint32_t wordCount = words != nullptr ? streamed.dataSize : 0;
    // The memory stores bytes, while the loop counts 32-bit words.
    uint32_t position = memory.m_StreamPosition / sizeof(uint32_t);
    while (position < wordCount && wordCount - position >= kFrameHeaderWords)
    {
        const float frameTime = WordAsFloat(words[position]);
        const uint32_t keys = words[position + 1];
        // Whole keys that fit behind the header: 9 words left give (9 - 2) / 5 = 1. Checking keys
        // against this first also keeps the product that advances position from overflowing.
        const uint32_t room = (wordCount - position - kFrameHeaderWords) / kKeyWords;
        // Written as a negation so that a NaN frame time stops the stream too. The position stays
        // in front of the frame, and a later seek tries it again.
        if (!(frameTime <= x) || keys > room)
            break;
        const uint32_t* key = words + position + kFrameHeaderWords;
        for (uint32_t k = 0; k < keys; ++k, key += kKeyWords)
        {
            const uint32_t curve = key[0];
            // The index comes straight from the data and would otherwise write past m_Segments.
            if (curve >= memory.m_CurveCount)
                continue;
            memory.m_Segments[curve] = StreamedCurveSegment{ frameTime, WordAsFloat(key[1]), WordAsFloat(key[2]), WordAsFloat(key[3]), WordAsFloat(key[4]) };
        }
        position += kFrameHeaderWords + keys * kKeyWords;
    }
    memory.m_StreamPosition = position * uint32_t(sizeof(uint32_t));
    memory.m_LastTime = x;
}

void SampleStreamedClip(const StreamedClip& streamed, ClipSamplingMemory& memory, float* output, float x)
{
    SeekStreamedClip(streamed, memory, x);
    const StreamedCurveSegment* segments = memory.m_Segments;
    const uint32_t count = std::min(memory.m_CurveCount, streamed.curveCount);
    uint32_t i = 0;
    // Four curves are evaluated per step, one in each lane; the loop below finishes the remaining
    // zero to three with the same polynomial.
    for (; i + 4 <= count; i += 4)
    {
        const StreamedCurveSegment* s = segments + i;
        const float4 u = float4{ x, x, x, x } - float4{ s[0].m_Time, s[1].m_Time, s[2].m_Time, s[3].m_Time };
        const float4 a = { s[0].m_A, s[1].m_A, s[2].m_A, s[3].m_A };
        const float4 b = { s[0].m_B, s[1].m_B, s[2].m_B, s[3].m_B };
        const float4 c = { s[0].m_C, s[1].m_C, s[2].m_C, s[3].m_C };
        const float4 d = { s[0].m_D, s[1].m_D, s[2].m_D, s[3].m_D };
        const float4 value = d + u * (c + u * (b + u * a));
        for (int lane = 0; lane < 4; ++lane)
            output[i + lane] = value[lane];
    }
    for (; i < count; ++i)
    {
        const StreamedCurveSegment& s = segments[i];
        const float u = x - s.m_Time;
        output[i] = s.m_D + u * (s.m_C + u * (s.m_B + u * s.m_A));
    }
}

// The output must have room for m_CurveCount floats even when there are no samples to read, since
// the zero fill covers them all.
void SampleDenseClip(const DenseClip& dense, float* output, float x)
{
    const uint32_t curves = DenseCurveCount(dense);
    if (curves == 0)
    {
        // No frame to read: a defined zero rather than frame -1.
        std::fill(output, output + dense.m_CurveCount, 0.0f);
        return;
    }
    const int64_t last = int64_t(DenseFrameCount(dense)) - 1;
    const float f = (x - dense.m_BeginTime) * dense.m_SampleRate;
    // Plus infinity selects the last frame, minus infinity and NaN the first.
    const float whole = std::isfinite(f) ? std::trunc(f) : (f > 0.0f ? float(last) : 0.0f);
    const float t = std::isfinite(f) ? f - whole : 0.0f;
    // Clamped before the conversion, as casting an out-of-range float to an integer is undefined.
    // One step past either end is kept so that both indices meet on the end frame: with last = 2,
    // whole = 40 gives k = 3 and i0 = i1 = 2.
    const int64_t k = int64_t(std::clamp(whole, -1.0f, float(last) + 1.0f));
    const int64_t i0 = std::clamp<int64_t>(k, 0, last);
    const int64_t i1 = std::clamp<int64_t>(k + 1, 0, last);
    const float* s0 = dense.m_SampleArray.Get() + i0 * curves;
    const float* s1 = dense.m_SampleArray.Get() + i1 * curves;
    for (uint32_t c = 0; c < curves; ++c)
        output[c] = s0[c] + t * (s1[c] - s0[c]);
}

ClipValueBuffer* CreateClipValueBuffer(const Clip& clip, memory::Allocator& allocator)
{
    ClipValueBuffer* buffer = NewRecord<ClipValueBuffer>(allocator, 8);
    if (buffer == nullptr)
        return nullptr;
    const uint32_t count = ClipCurveCount(clip);
    buffer->m_Values = NewArray<float>(allocator, count, 4);
    if (buffer->m_Values == nullptr && count != 0)
    {
        DestroyClipValueBuffer(buffer, allocator);
        return nullptr;
    }
    buffer->m_Count = count;
    return buffer;
}

void DestroyClipValueBuffer(ClipValueBuffer* buffer, memory::Allocator& allocator)
{
    if (buffer == nullptr)
        return;
    allocator.Deallocate(buffer->m_Values);
    DeleteRecord(buffer, allocator);
}

// A block that does not fit ends the sampling, and its values and those behind it keep what the
// buffer held.
void SampleClipValues(const Clip& clip, float x, ClipSamplingMemory& memory, ClipValueBuffer& buffer)
{
    float* output = buffer.m_Values;
    uint32_t room = buffer.m_Count;
    // The same minimum as in SampleStreamedClip, so the dense block starts right behind the last
    // value written there.
    const uint32_t streamed = std::min(memory.m_CurveCount, clip.m_StreamedClip.curveCount);
    if (streamed > room)
        return;
    SampleStreamedClip(clip.m_StreamedClip, memory, output, x);
    output += streamed;
    room -= streamed;
    const uint32_t dense = clip.m_DenseClip.m_CurveCount;
    if (dense > room)
        return;
    SampleDenseClip(clip.m_DenseClip, output, x);
    output += dense;
    room -= dense;
    const uint32_t constants = std::min({ memory.m_ConstantCurveCount, clip.m_ConstantClip.dataSize, room });
    if (constants != 0)
        std::copy(clip.m_ConstantClip.data.Get(), clip.m_ConstantClip.data.Get() + constants, output);
}
}
