/*
 * Tests clip sampling, value buffers and clip time on small clips whose results can be worked out
 * by hand. ClipData collects stream frames, dense samples and constants, and its Finish returns
 * the Clip to sample. The streamed tests share RisingStream, and the damaged streams are made by
 * changing single words of it, so they depend on its exact layout.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include "Runtime/Animation/Clips/Evaluation/ClipEvaluationTestSupport.h"
#include "Runtime/Animation/Clips/Evaluation/ClipSampling.h"
#include "Runtime/Animation/Clips/Evaluation/ClipTime.h"
#include "Runtime/Animation/Motus/Memory/MotusAllocator.h"

namespace ClipSamplingTests
{
using namespace motus;
using ClipEvaluationTestSupport::ClipData;

namespace
{
// Curve 0 rises at 1 a second from 0, then from t = 1 at 2 a second from
// 5; curve 1 is u² from t = 0; the last frame lies past every sample.
void RisingStream(ClipData& data)
{
    // Each key is a curve index followed by the coefficients a, b, c and d. Two keys make a frame
    // of 2 + 10 = 12 words, so the next frame starts at word 12.
    data.Frame(0.0f, { { 0, 0, 0, 1, 0 }, { 1, 0, 1, 0, 0 } });
    data.Frame(1.0f, { { 0, 0, 0, 2, 5 } });
    // A frame without keys takes two words; its late time is what stops a seek in the undamaged
    // stream.
    data.Frame(100.0f, {});
}
}

TEST(MotusClipSampling, TheStreamReadsForwardAndRestartsOnlyForAnEarlierTime)
{
    memory::MotusAllocator allocator{ kMemAnimation };
    ClipData data;
    RisingStream(data);
    const Clip& clip = data.Finish(2, 0, 0, 0.0f, 0.0f);
    ClipSamplingMemory* memory = CreateStreamedClipMemory(clip, 2, allocator);
    ASSERT_NE(nullptr, memory);
    float values[2];
    SampleStreamedClip(clip.m_StreamedClip, *memory, values, 0.5f);
    EXPECT_FLOAT_EQ(0.5f, values[0]);
    EXPECT_FLOAT_EQ(0.25f, values[1]);
    const uint32_t position = memory->m_StreamPosition;
    // Only the frame at 0 has been read: 12 words, 48 bytes.
    EXPECT_EQ(4u * (2 + 10), position);
    SampleStreamedClip(clip.m_StreamedClip, *memory, values, 0.5f);
    EXPECT_EQ(position, memory->m_StreamPosition);
    SampleStreamedClip(clip.m_StreamedClip, *memory, values, 1.5f);
    // Curve 0 is on its second segment, 5 + 2 * 0.5 = 6. Curve 1 got no new key and still runs
    // from 0, 1.5 * 1.5 = 2.25.
    EXPECT_FLOAT_EQ(6.0f, values[0]);
    EXPECT_FLOAT_EQ(2.25f, values[1]);
    // Back to 0.5: as a fresh memory would have it.
    SampleStreamedClip(clip.m_StreamedClip, *memory, values, 0.5f);
    EXPECT_FLOAT_EQ(0.5f, values[0]);
    // The rewind read the first frame again and stopped at the same place.
    EXPECT_EQ(position, memory->m_StreamPosition);
    DestroyClipSamplingMemory(memory, allocator);
    DestroyClipSamplingMemory(nullptr, allocator);
}

TEST(MotusClipSampling, BadStreamsEndWhereTheirDataDoes)
{
    memory::MotusAllocator allocator{ kMemAnimation };
    struct Case
    {
        const char* label;
        void (*change)(ClipData&);
        float expected0;
    };
    // Word 13 is the second frame's key count and word 14 its key's curve index. Curve 0 at 1.5
    // gives 6 if the second frame was applied and 1.5 if its first segment is still active.
    const Case cases[] = {
        // No frame past the samples: the data's end stops the seek.
        { "no closing frame", [](ClipData& d) { d.stream.resize(d.stream.size() - 2); }, 6.0f },
        // The second frame claims more keys than the data holds.
        { "truncated frame", [](ClipData& d) { d.stream[13] = 1000; }, 1.5f },
        // A key of curve 9999 is skipped; curve 0 keeps its first segment.
        { "curve out of range", [](ClipData& d) { d.stream[14] = 9999; }, 1.5f },
        // A frame header cut in half.
        { "half a header", [](ClipData& d) { d.stream.resize(13); }, 1.5f },
    };
    for (const Case& c : cases)
    {
        ClipData data;
    RisingStream(data);
        c.change(data);
        const Clip& clip = data.Finish(2, 0, 0, 0.0f, 0.0f);
        ClipSamplingMemory* memory = CreateStreamedClipMemory(clip, 2, allocator);
        float values[2];
        SampleStreamedClip(clip.m_StreamedClip, *memory, values, 1.5f);
        EXPECT_FLOAT_EQ(c.expected0, values[0]) << c.label;
        EXPECT_LE(memory->m_StreamPosition, 4u * data.stream.size()) << c.label;
        DestroyClipSamplingMemory(memory, allocator);
    }
}

TEST(MotusClipSampling, DenseFramesInterpolateExtrapolateBeforeTheFirstAndClampOutside)
{
    // Three frames of two curves at 10 frames a second from t = 1.
    ClipData data;
    data.dense = { 0.0f, 10.0f, 1.0f, 20.0f, 3.0f, 40.0f };
    // The arguments are the streamed curve count, then the dense block's frame count, curve count,
    // sample rate and begin time.
    const Clip& clip = data.Finish(0, 3, 2, 10.0f, 1.0f);
    struct Case
    {
        float x;
        float expected0;
        float expected1;
    };
    // At 1.15 the frame position is 1.5, halfway between frames 1 and 2: 1 + 0.5 * 2 = 2 and 20 +
    // 0.5 * 20 = 30. At 0.95 it is -0.5, which gives 0 - 0.5 * 1 = -0.5 and 10 - 0.5 * 10 = 5.
    const Case cases[] = {
        { 1.05f, 0.5f, 15.0f },
        { 1.15f, 2.0f, 30.0f },
        { 5.0f, 3.0f, 40.0f },
        // Half a frame early: from frames 0 and 1, backwards.
        { 0.95f, -0.5f, 5.0f },
        { 0.0f, 0.0f, 10.0f },
        { std::numeric_limits<float>::infinity(), 3.0f, 40.0f },
    };
    for (const Case& c : cases)
    {
        float values[2];
        SampleDenseClip(clip.m_DenseClip, values, c.x);
        EXPECT_NEAR(c.expected0, values[0], 1e-4f) << c.x;
        EXPECT_NEAR(c.expected1, values[1], 1e-4f) << c.x;
    }
    // No frames: zeros, not frame -1.
    ClipData empty;
    const Clip& none = empty.Finish(0, 0, 2, 10.0f, 0.0f);
    // Filled with 7 so that values left unwritten would show.
    float values[2] = { 7.0f, 7.0f };
    SampleDenseClip(none.m_DenseClip, values, 0.5f);
    EXPECT_EQ(0.0f, values[0]);
    EXPECT_EQ(0.0f, values[1]);
}

TEST(MotusClipSampling, ABufferHoldsStreamedThenDenseThenConstantValues)
{
    memory::MotusAllocator allocator{ kMemAnimation };
    ClipData data;
    RisingStream(data);
    data.dense = { 1.0f, 2.0f };
    data.constants = { 7.0f, 8.0f };
    // One dense curve with the frames 1 and 2 at one a second reads 1.5 at time 0.5.
    const Clip& clip = data.Finish(2, 2, 1, 1.0f, 0.0f);
    EXPECT_EQ(5u, ClipCurveCount(clip));
    ClipValueBuffer* buffer = CreateClipValueBuffer(clip, allocator);
    ClipSamplingMemory* memory = CreateStreamedClipMemory(clip, ClipCurveCount(clip), allocator);
    ASSERT_NE(nullptr, buffer);
    ASSERT_EQ(5u, buffer->m_Count);
    // 5 values less 2 streamed and 1 dense.
    EXPECT_EQ(2u, memory->m_ConstantCurveCount);
    SampleClipValues(clip, 0.5f, *memory, *buffer);
    const float expected[] = { 0.5f, 0.25f, 1.5f, 7.0f, 8.0f };
    for (uint32_t i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(expected[i], buffer->m_Values[i]) << i;
    DestroyClipSamplingMemory(memory, allocator);
    DestroyClipValueBuffer(buffer, allocator);
    DestroyClipValueBuffer(nullptr, allocator);
}

TEST(MotusClipTime, LoopingWrapsNonLoopingClampsAndANegativeSpeedReverses)
{
    struct Case
    {
        bool loop;
        bool negative;
        float t;
        float offset;
        float speed;
        float cycleTime;
        float cycleCount;
    };
    // Looping at -0.25 leaves the fraction -0.25, moved up to 0.75. Looping at 2.25 gives 0.25 in
    // cycle 2. Without looping the offset is ignored, so 1.5 clamps to 1.
    const Case cases[] = {
        { false, false, 1.5f, 0.25f, 1.0f, 1.0f, 0.0f },
        { false, true, -0.5f, 0.25f, 1.0f, 0.0f, 0.0f },
        { true, true, -0.25f, 0.0f, 1.0f, 0.75f, 0.0f },
        { true, false, 2.25f, 0.0f, 1.0f, 0.25f, 2.0f },
        { true, false, 0.5f, 0.25f, 1.0f, 0.75f, 0.0f },
        { true, false, 0.25f, 0.0f, -0.0f, 0.75f, 0.0f },
        { false, false, 0.25f, 0.0f, -2.0f, 0.75f, 0.0f },
    };
    for (const Case& c : cases)
    {
        // No case expects -1, so an output that was not written fails.
        float cycleTime = -1.0f;
        float cycleCount = -1.0f;
        const float seconds = NormalizeClipTime(c.loop, cycleTime, cycleCount, c.negative, c.t, 1.0f, 3.0f, c.offset, c.speed);
        EXPECT_NEAR(c.cycleTime, cycleTime, 1e-6f) << c.t;
        EXPECT_EQ(c.cycleCount, cycleCount) << c.t;
        // The clip runs from second 1 to second 3.
        EXPECT_NEAR(1.0f + 2.0f * c.cycleTime, seconds, 1e-6f) << c.t;
    }
}
}
