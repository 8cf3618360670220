// Clips described in code: the legacy curves they give and the muscle clip
// they compile into, read back through the clip's stored form.
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include "Runtime/Animation/Binding/GenericAnimationBindingCache.h"
#include "Runtime/Animation/Clips/AnimationClipTestSupport.h"
#include "Runtime/Animation/Clips/Muscle/ClipMuscleConstant.h"
#include "Runtime/Core/Utilities/CRC32.h"
#include "Tests/Support/LogSink.h"
#include "tools/DataBuilder/ClipAuthoring.h"
#include "Runtime/Rendering/Renderers/RendererAnimationBindings.h"

namespace
{
// CRC-32 of the characters without the terminating zero, so the empty path hashes no bytes at all.
// The expected path and attribute ids below are computed here rather than written out as numbers.
uint32_t Crc(const char* text)
{
    return CRCDone(CRCFeed(CRCBegin(), text, strlen(text)));
}

// Each inner brace sets the first of four components and the language zeroes the other three; a
// float curve reads just that first one.
AuthoredKey FloatKey(float time, float value, float in, float out)
{
    return AuthoredKey{ time, { value }, { in }, { out } };
}

// A keyed float curve, a flat position, a sampled scale and a sprite curve.
AuthoredClip MixedClip()
{
    AuthoredClip clip;
    clip.name = "mixed";
    // Ten samples a second make one frame 0.1 s long, which is where the 0.1 in the expected stop
    // time comes from.
    clip.sampleRate = 10.0f;
    AuthoredCurve alpha;
    alpha.path = "body";
    alpha.attribute = "m_Color.a";
    alpha.classID = &TypeRecords::SpriteRenderer;
    // The middle key arrives with slope -1 and leaves with 0.5, so a segment has to take the out
    // slope of its left key and the in slope of its right one. The first segment runs from 0 to 1
    // in 0.5 s with slopes 2 and -1, giving the coefficients -12, 6, 2, 0: at d = 0.5 that is -1.5
    // + 1.5 + 1 + 0 = 1.
    alpha.keys = { FloatKey(0.0f, 0.0f, 0.0f, 2.0f), FloatKey(0.5f, 1.0f, -1.0f, 0.5f), FloatKey(1.5f, 0.25f, 0.0f, 0.0f) };
    AuthoredCurve still;
    still.kind = AuthoredCurve::kPosition;
    still.path = "body/arm";
    // Both keys hold the same values with zero slopes, so the curve never moves and its x, y and z
    // belong in the constant part.
    still.keys = { AuthoredKey{ 0.0f, { 1, 2, 3 }, {}, {} }, AuthoredKey{ 1.0f, { 1, 2, 3 }, {}, {} } };
    AuthoredCurve sampled;
    sampled.kind = AuthoredCurve::kScale;
    sampled.path = "body";
    // Three values a frame make two frames, at 0 and 0.1 s.
    sampled.samples = { 1, 1, 1, 2, 2, 2 };
    AuthoredCurve sprite;
    sprite.kind = AuthoredCurve::kSprite;
    sprite.attribute = "m_Sprite";
    sprite.classID = &TypeRecords::SpriteRenderer;
    // The last sprite starts later than any other curve ends, so this curve alone decides the
    // clip's stop time.
    sprite.sprites = { { 0.0f, PPtr<Object>(5) }, { 2.0f, PPtr<Object>(6) } };
    // The authored order differs from the compiled one, which groups by part. The refusal test
    // relies on the sampled scale being at index 2.
    clip.curves = { alpha, still, sampled, sprite };
    return clip;
}

// The value of a streamed curve at a time, walking the frames as the
// evaluator does.
float EvaluateStreamed(const motus::StreamedClip& streamed, uint32_t curve, float time)
{
    // A frame is its time, its key count and then five words a key: the curve index and four cubic
    // coefficients, highest power first.
    const uint32_t* words = streamed.data.Get();
    float value = 0.0f;
    // The bound covers the two header words, so the walk also ends cleanly when no later frame
    // stops it.
    for (uint32_t at = 0; at + 2 <= streamed.dataSize;)
    {
        float frameTime;
        memcpy(&frameTime, &words[at], 4);
        const uint32_t keys = words[at + 1];
        // Frames ascend in time, so the first later one ends the walk; a frame exactly at the time
        // still counts.
        if (frameTime > time)
            break;
        for (uint32_t k = 0; k < keys; ++k)
        {
            const uint32_t* key = &words[at + 2 + 5 * k];
            if (key[0] != curve)
                continue;
            float c[4];
            // The words are stored as integers; copying the bytes keeps the float's bits, where a
            // conversion would change the value.
            memcpy(c, key + 1, 16);
            // The cubic runs on time since its own frame, not on clip time. A later key of the
            // same curve overwrites the value, so the last segment begun by the asked time wins.
            const float d = time - frameTime;
            value = ((c[0] * d + c[1]) * d + c[2]) * d + c[3];
        }
        at += 2 + 5 * keys;
    }
    return value;
}

// The bindings are expected grouped by part, streamed then dense then constant, with the authored
// order kept inside a part. Alpha and the sprite therefore come first although the sprite was
// authored last.
TEST(ClipAuthoring, ACompiledClipSplitsItsBindingsIntoThreePartsInCurveOrder)
{
    WithFreshClip([](AnimationClip& clip) {
        ASSERT_TRUE(CompileClip(MixedClip(), clip));
        const motus::ClipMuscleConstant* muscle = clip.GetMuscleClip();
        ASSERT_NE(nullptr, muscle);
        const motus::Clip& parts = *muscle->m_Clip;
        // Streamed: alpha, sprite; dense: the scale's three values;
        // constant: the position's three.
        EXPECT_EQ(2u, parts.m_StreamedClip.curveCount);
        EXPECT_EQ(2, parts.m_DenseClip.m_FrameCount);
        EXPECT_EQ(3u, parts.m_DenseClip.m_CurveCount);
        EXPECT_EQ(6u, parts.m_DenseClip.m_SampleArraySize);
        // Stops the test before the indexing below; element 1 is the position's y.
        ASSERT_EQ(3u, parts.m_ConstantClip.dataSize);
        EXPECT_EQ(2.0f, parts.m_ConstantClip.data.Get()[1]);
        EXPECT_EQ(0.0f, muscle->m_StartTime);
        // The last sprite at 2 s, held for one sample of 0.1 s. The float curve ends at 1.5 s and
        // the sampled scale covers two frames, so neither reaches this far.
        EXPECT_EQ(2.0f + 0.1f, muscle->m_StopTime);

        const auto& bindings = clip.m_ClipBindingConstant.genericBindings;
        ASSERT_EQ(4u, bindings.size());
        // The sprite goes through the renderer's own binding.
        struct Expected { uint32_t path; uint32_t attribute; int32_t typeID; bool pptr; uint8_t customType; };
        // For the transform rows attribute 3 is the scale and 1 the position. The sprite row has
        // attribute 0 because its custom type says what is driven.
        const Expected expected[] = {
            { Crc("body"), Crc("m_Color.a"), TypeRecords::SpriteRenderer.classID, false, 0 },
            { Crc(""), 0, TypeRecords::SpriteRenderer.classID, true, kBindSpriteRendererSprite },
            { Crc("body"), 3, TypeRecords::Transform.classID, false, 0 },
            { Crc("body/arm"), 1, TypeRecords::Transform.classID, false, 0 },
        };
        for (size_t i = 0; i < 4; ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_EQ(expected[i].path, bindings[i].path);
            EXPECT_EQ(expected[i].attribute, bindings[i].attribute);
            EXPECT_EQ(expected[i].typeID, bindings[i].typeID);
            EXPECT_EQ(expected[i].pptr, bindings[i].isPPtrCurve);
            EXPECT_EQ(expected[i].customType, bindings[i].customType);
        }
        ASSERT_EQ(2u, clip.m_ClipBindingConstant.pptrCurveMapping.size());
        EXPECT_EQ(6, clip.m_ClipBindingConstant.pptrCurveMapping[1].GetInstanceID());
        // A streamed sprite curve yields an index into pptrCurveMapping, not an object id: at 2.5
        // s the second sprite is held, hence 1.
        EXPECT_EQ(1.0f, EvaluateStreamed(parts.m_StreamedClip, 1, 2.5f));
        // The data ends with a frame no sampled time reaches.
        float last;
        // The closing frame has no keys, so it is just a time and a count, and its time is the
        // second word from the end.
        memcpy(&last, &parts.m_StreamedClip.data.Get()[parts.m_StreamedClip.dataSize - 2], 4);
        EXPECT_GT(last, muscle->m_StopTime);
    });
}

// Evaluates the same description both ways, as Hermite keys and as cubic segments, and expects one
// shape.
TEST(ClipAuthoring, StreamedSegmentsFollowTheLegacyCurve)
{
    const AuthoredClip authored = MixedClip();
    WithFreshClip([&](AnimationClip& legacy) {
        WriteLegacyClip(authored, legacy);
        ASSERT_EQ(1u, legacy.m_FloatCurves.size());
        ASSERT_EQ(1u, legacy.m_PositionCurves.size());
        ASSERT_EQ(1u, legacy.m_ScaleCurves.size());
        // The two sampled frames became two keys.
        EXPECT_EQ(2, legacy.m_ScaleCurves[0].curve.GetKeyCount());
        ASSERT_EQ(1u, legacy.m_PPtrCurves.size());
        EXPECT_TRUE(legacy.m_Legacy);
        WithFreshClip([&](AnimationClip& compiled) {
            ASSERT_TRUE(CompileClip(authored, compiled));
            const motus::StreamedClip& streamed = compiled.GetMuscleClip()->m_Clip->m_StreamedClip;
            // 101 times, 0.015 s apart, run through both segments and end exactly on the last key
            // at 1.5 s.
            for (int32_t i = 0; i <= 100; ++i)
            {
                const float time = 1.5f * float(i) / 100.0f;
                // Streamed curve 0 is alpha, the first streamed curve authored. The two forms
                // round differently, hence a tolerance instead of equality.
                EXPECT_NEAR(legacy.m_FloatCurves[0].curve.Evaluate(time), EvaluateStreamed(streamed, 0, time), 1e-5f) << time;
            }
        });
    });
}

// Writes a compiled clip and reads it back. A size measured too small would show up as a second
// block in the chain, one too large as a first block with more capacity than the read needs.
TEST(ClipAuthoring, TheMeasuredSizeHoldsTheReadConstantInOneBlock)
{
    WithFreshClip([](AnimationClip& source) {
        ASSERT_TRUE(CompileClip(MixedClip(), source));
        ASSERT_NE(0u, source.m_MuscleClipSize);
        const Bytes bytes = WriteClip(source);
        WithFreshClip([&](AnimationClip& read) {
            EXPECT_EQ(bytes.size(), ReadWith<StreamedReader>(bytes, [&](StreamedReader& reader) { read.SerializeStreamedRead(reader); }));
            ASSERT_TRUE(read.HasMuscleClip());
            const motus::memory::ChainedAllocator::Block* block = read.GetMuscleClipAllocator().GetFirstBlock();
            ASSERT_NE(nullptr, block);
            EXPECT_EQ(nullptr, block->next);
            EXPECT_EQ(size_t(source.m_MuscleClipSize), block->capacity);
            const motus::Clip& parts = *read.GetMuscleClip()->m_Clip;
            // dataSize counts 32-bit words, hence the factor of 4; comparing bytes demands
            // identical bits, not merely equal floats.
            EXPECT_EQ(0, memcmp(source.GetMuscleClip()->m_Clip->m_StreamedClip.data.Get(), parts.m_StreamedClip.data.Get(), parts.m_StreamedClip.dataSize * 4));
            EXPECT_EQ(4u, parts.m_Binding->m_Count);
            EXPECT_EQ(4u, read.m_ClipBindingConstant.genericBindings.size());
        });
    });
}

TEST(ClipAuthoring, SamplesThatDoNotFillTheDenseFramesAreRefused)
{
    AuthoredClip authored = MixedClip();
    // Seven values at three a frame leave one over after two whole frames.
    authored.curves[2].samples.push_back(3.0f);
    WithFreshClip([&](AnimationClip& clip) {
        LogCapture log;
        EXPECT_FALSE(CompileClip(authored, clip));
        log.ExpectMessage("Clip 'mixed': the samples of curve 'body' do not fill whole frames of the clip's dense part", kLogTypeError);
    });
}
}

// A float curve on the Animator named after one of its channels drives that
// channel through the index array; the same name on another class, or a
// name that is no channel, stays an ordinary float curve.
TEST(ClipAuthoring, AnAnimatorChannelCurveIsMappedToItsSlot)
{
    WithFreshClip([](AnimationClip& clip) {
        AuthoredClip authored;
        authored.name = "motion";
        const struct
        {
            const char* attribute;
            const TypeRecord* classID;
        } curves[] = { { "m_Color.a", &TypeRecords::SpriteRenderer }, { "MotionT.z", &TypeRecords::Animator },
            { "MotionT.z", &TypeRecords::SpriteRenderer }, { "Speed", &TypeRecords::Animator }, { "RootQ.w", &TypeRecords::Animator } };
        for (const auto& c : curves)
        {
            AuthoredCurve curve;
            curve.attribute = c.attribute;
            curve.classID = c.classID;
            // The values rise from 0 to 1, so none of these curves can be stored as a constant;
            // all stay streamed and keep their authored order.
            curve.keys = { FloatKey(0.0f, 0.0f, 1.0f, 1.0f), FloatKey(1.0f, 1.0f, 1.0f, 1.0f) };
            authored.curves.push_back(curve);
        }
        ASSERT_TRUE(CompileClip(authored, clip));
        // Each curve drives one value, so the slots hold plain curve positions: "MotionT.z" is
        // slot 2 and holds 1, "RootQ.w" is 7 + 3 + 3 = 13 and holds 4. Unused slots hold -1.
        const motus::ClipMuscleConstant& muscle = *clip.GetMuscleClip();
        const auto& bindings = clip.m_ClipBindingConstant.genericBindings;
        ASSERT_EQ(5u, bindings.size());
        const uint8_t customTypes[] = { 0, kBindAnimatorChannel, 0, 0, kBindAnimatorChannel };
        for (size_t i = 0; i < 5; ++i)
            EXPECT_EQ(customTypes[i], bindings[i].customType) << i;
        // Slots 0-6 are "MotionT.x" ... "MotionQ.w", 7-13 "RootT.x" ... .
        for (int32_t slot = 0; slot < motus::kClipIndexArrayCount; ++slot)
            EXPECT_EQ(slot == 2 ? 1 : slot == 13 ? 4 : -1, muscle.m_IndexArray[slot]) << slot;
    });
}
