// The particle curves: the two forms, their ranges, the cubic solver and
// the MinMaxCurve modes.
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/ParticleSystem/Curves/CubicPairs.h"
#include "Runtime/ParticleSystem/Curves/MinMaxCurve.h"

namespace
{
    AnimationCurve CurveOf(const std::vector<Keyframe>& keys)
    {
        AnimationCurve curve;
        curve.Assign(keys.data(), keys.data() + keys.size());
        return curve;
    }

    // The values are simply twice the times; the cases that use these keys depend on the times
    // alone.
    std::vector<Keyframe> KeysAt(const std::vector<float>& times)
    {
        std::vector<Keyframe> keys;
        for (float t : times)
            keys.push_back(Keyframe(t, t * 2.0f));
        return keys;
    }

    // The ramp has the keys (0, 0) and (1, 1) with slope 1, so its value at t is t itself. Its
    // only span ends at 1, and the second segment repeats the first, so a time at or past the
    // split gives the same result.
    TEST(ParticleCurves, TheRampsTwoSegmentFormIsTheIdentitySplitAtOne)
    {
        MinMaxCurve curve;
        curve.Reset(MinMaxCurve::ModeCurve, 1.0f);
        ASSERT_TRUE(curve.TwoSegmentFormsValid());
        const TwoSegmentCubic& form = curve.GetMaxCurve()->twoSegment;
        EXPECT_EQ(form.splitTime, 1.0f);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(form.segment0[i], form.segment1[i]);
        for (float t : { 0.0f, 0.25f, 0.5f, 0.9f, 1.0f })
        {
            EXPECT_NEAR(form.Evaluate(t), t, 1e-6f);
            EXPECT_NEAR(curve.Evaluate(t, 0.0f), t, 1e-6f);
        }
    }

    // The two-segment form wants keys that start at 0 and end at 1 within a small tolerance, and
    // at most two spans. The segmented form adds a constant piece before a late first key and
    // after an early last one, and holds eight segments at most.
    TEST(ParticleCurves, KeyTimesDecideWhichFormsACurveHas)
    {
        struct Case
        {
            std::vector<float> times;
            bool twoSegment;
            bool segmented;
            int segments;
            // The last segment ends a little above 1, so that the time 1 still falls inside it.
            float lastEnd;
        };
        // Keys 0.2, 0.5, 0.8 give a leading constant, two spans and a trailing constant: 4
        // segments. The eight keys of the last case would need 1 + 7 + 1 = 9, one too many. Four
        // keys from 0 to 1 need neither constant and give 3.
        const Case cases[] = {
            { { 0.00005f, 0.99995f }, true, true, 3, 1.01f },
            { { 0.001f, 1.0f }, false, true, 2, 1.01f },
            { { 0.0f, 0.3f, 0.6f, 1.0f }, false, true, 3, 1.01f },
            { { 0.2f, 0.5f, 0.8f }, false, true, 4, 1.01f },
            { { 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f }, false, false, 8, 1.01f },
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.times.size());
            const AnimationCurve curve = CurveOf(KeysAt(c.times));
            EXPECT_EQ(TwoSegmentCubic::IsCompatible(curve), c.twoSegment);
            EXPECT_EQ(SegmentedCubic::IsCompatible(curve), c.segmented);
            SegmentedCubic form;
            // Build is also called for the incompatible curve; the count then stops at 8 and the
            // last end is still 1.01.
            form.Build(curve, 1.0f);
            EXPECT_EQ(form.segmentCount, c.segments);
            EXPECT_EQ(form.segmentEndTimes[form.segmentCount - 1], c.lastEnd);
        }
    }

    TEST(ParticleCurves, OutOfRangeKeysSendEvaluationToTheCurveAndLeaveTheFormAlone)
    {
        MinMaxCurve curve;
        curve.Reset(MinMaxCurve::ModeCurve, 2.0f);
        // The first key at 0.001 lies too far from 0 for the two-segment form, though the
        // segmented form could take it.
        const Keyframe keys[2] = { Keyframe(0.001f, 3.0f), Keyframe(1.0f, 3.0f) };
        curve.GetOrCreateMaxCurve().Assign(keys, keys + 2);
        const TwoSegmentCubic before = curve.GetMaxCurve()->twoSegment;
        EXPECT_FALSE(curve.BuildTwoSegmentForms());
        // BuildTwoSegmentForms only reports its result, so the caller has to store it. With the
        // flag down, Evaluate searches the keys and multiplies: 3 · 2 = 6.
        curve.twoSegmentFormsValid = 0;
        EXPECT_EQ(curve.GetMaxCurve()->twoSegment.segment0[1], before.segment0[1]);
        EXPECT_FLOAT_EQ(curve.Evaluate(0.5f, 0.0f), 6.0f);
    }

    TEST(ParticleCurves, TheSegmentedFormHoldsConstantsAroundTheKeys)
    {
        // Scaled by 3, the first key's value 1 is held as 3 up to time 0.2, and the last key's
        // value 4 is held as 12 from 0.8 on. Index 3 of a segment is its constant term and index 0
        // its cubic one.
        const AnimationCurve curve = CurveOf({ Keyframe(0.2f, 1.0f), Keyframe(0.5f, 2.0f), Keyframe(0.8f, 4.0f) });
        SegmentedCubic form;
        form.Build(curve, 3.0f);
        EXPECT_EQ(form.segmentEndTimes[0], 0.2f);
        EXPECT_EQ(form.coefficients[0][3], 3.0f);
        EXPECT_EQ(form.coefficients[0][0], 0.0f);
        EXPECT_EQ(form.coefficients[3][3], 12.0f);
        // The integral of 3 over the leading 0.2 starts the second segment.
        form.Integrate();
        EXPECT_FLOAT_EQ(form.integralOffsets[1], 0.6f);
    }

    // The two forms treat a curve without keys differently: the two-segment form ignores the scale
    // and is zero throughout, while the segmented form is one constant segment equal to the scale.
    TEST(ParticleCurves, AnEmptyCurveGivesAZeroTwoSegmentFormAndAConstantSegmentedForm)
    {
        const AnimationCurve empty;
        TwoSegmentCubic two;
        ASSERT_TRUE(two.Build(empty, 5.0f));
        SegmentedCubic segmented;
        segmented.Build(empty, 5.0f);
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ(two.segment0[i], 0.0f);
            EXPECT_EQ(two.segment1[i], 0.0f);
        }
        EXPECT_EQ(segmented.segmentCount, 1);
        EXPECT_EQ(segmented.coefficients[0][3], 5.0f);
        EXPECT_EQ(segmented.coefficients[0][2], 0.0f);
    }

    TEST(ParticleCurves, ASteppedKeyHoldsItsValueToTheNextKey)
    {
        Keyframe keys[2] = { Keyframe(0.0f, 2.0f), Keyframe(1.0f, 5.0f) };
        // An infinite slope marks a step: at 0.7 the value is still 2, not something between 2 and
        // 5.
        keys[0].outSlope = AnimationCurve::kInfinity;
        TwoSegmentCubic form;
        ASSERT_TRUE(form.Build(CurveOf({ keys[0], keys[1] }), 1.0f));
        EXPECT_EQ(form.Evaluate(0.7f), 2.0f);
    }

    TEST(ParticleCurves, RangesOfEveryMode)
    {
        struct Case
        {
            uint16_t mode;
            float minScalar;
            float scalar;
            MinMaxRange value;
            MinMaxRange doubleIntegrated;
        };
        // A constant's range is widened to include 0, while two constants are only put in order.
        // Twice integrated, a constant c reaches c/2 at time 1, so 3 gives 1.5. The ramp times −4
        // integrates to −4t³/6, which ends at −4/6.
        const Case cases[] = {
            { MinMaxCurve::ModeConstant, -2.0f, -2.0f, { -2.0f, 0.0f }, { -1.0f, 0.0f } },
            { MinMaxCurve::ModeConstant, 3.0f, 3.0f, { 0.0f, 3.0f }, { 0.0f, 1.5f } },
            { MinMaxCurve::ModeRandomBetweenConstants, 5.0f, 2.0f, { 2.0f, 5.0f }, { 1.0f, 2.5f } },
            // The ramp times a negative multiplier: the ends are ordered.
            { MinMaxCurve::ModeCurve, -4.0f, -4.0f, { -4.0f, 0.0f }, { -4.0f / 6.0f, 0.0f } },
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.mode);
            MinMaxCurve curve;
            curve.Reset(c.mode, c.scalar);
            // Set after Reset, which would otherwise overwrite it with the same value as scalar.
            curve.minScalar = c.minScalar;
            const MinMaxRange value = curve.FindMinMax();
            EXPECT_FLOAT_EQ(value.first, c.value.first);
            EXPECT_FLOAT_EQ(value.second, c.value.second);
            const MinMaxRange twice = curve.FindMinMaxDoubleIntegrated();
            EXPECT_NEAR(twice.first, c.doubleIntegrated.first, 1e-5f);
            EXPECT_NEAR(twice.second, c.doubleIntegrated.second, 1e-5f);
        }
    }

    TEST(ParticleCurves, IntegratedRangesAgreeBetweenTheTwoForms)
    {
        // Flat keys 1, −1, 1: a curve dipping below zero inside 0..1.
        Keyframe keys[3] = { Keyframe(0.0f, 1.0f), Keyframe(0.5f, -1.0f), Keyframe(1.0f, 1.0f) };
        MinMaxCurve curve;
        curve.Reset(MinMaxCurve::ModeCurve, 2.0f);
        // Assigning keys does not touch the two-segment forms, which still describe the ramp from
        // Reset until the next line rebuilds them.
        curve.GetOrCreateMaxCurve().Assign(keys, keys + 3);
        curve.twoSegmentFormsValid = curve.BuildTwoSegmentForms() ? 1 : 0;
        ASSERT_TRUE(curve.TwoSegmentFormsValid());
        const MinMaxRange two = curve.FindMinMaxIntegrated();
        // Lowering the flag is enough to make the same curve take the segmented path.
        curve.twoSegmentFormsValid = 0;
        const MinMaxRange segmented = curve.FindMinMaxIntegrated();
        EXPECT_NEAR(two.first, segmented.first, 1e-4f);
        EXPECT_NEAR(two.second, segmented.second, 1e-4f);
        // The integral of 2·(1 → −1 → 1) peaks where the first segment
        // crosses zero (t 0.25) and bottoms out where the second does.
        EXPECT_NEAR(two.second, 0.3125f, 1e-5f);
        EXPECT_NEAR(two.first, -0.3125f, 1e-5f);
        // The range starts inside out, so that the first value found replaces both ends. The
        // result is −1 to 1 because FindCurveRange looks at the bare keys, without the multiplier
        // 2.
        MinMaxRange range(AnimationCurve::kInfinity, -AnimationCurve::kInfinity);
        FindCurveRange(range, *curve.GetMaxCurve());
        EXPECT_FLOAT_EQ(range.first, -1.0f);
        EXPECT_FLOAT_EQ(range.second, 1.0f);
    }

    TEST(ParticleCurves, SolveCubicFindsTheRealRoots)
    {
        struct Case
        {
            float a, b, c, d;
            std::vector<float> roots;
        };
        // The cases are (x − 1)(x − 2)(x − 3), x(x² + 1) with one real root, then a quadratic, a
        // line, a constant without roots and x² + 1 without real roots. Several roots are expected
        // from the largest down, and leading zeros must lower the degree instead of dividing by
        // zero.
        const Case cases[] = {
            { 1.0f, -6.0f, 11.0f, -6.0f, { 3.0f, 2.0f, 1.0f } },
            { 1.0f, 0.0f, 1.0f, 0.0f, { 0.0f } },
            { 0.0f, 1.0f, -3.0f, 2.0f, { 2.0f, 1.0f } },
            { 0.0f, 0.0f, 2.0f, -1.0f, { 0.5f } },
            { 0.0f, 0.0f, 0.0f, 1.0f, {} },
            { 0.0f, 1.0f, 0.0f, 1.0f, {} },
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.d);
            float roots[3];
            const int count = SolveCubic(c.a, c.b, c.c, c.d, roots);
            ASSERT_EQ(count, static_cast<int>(c.roots.size()));
            for (int i = 0; i < count; ++i)
                EXPECT_NEAR(roots[i], c.roots[i], 1e-5f);
        }
    }

    TEST(ParticleCurves, RandomBetweenCurvesLerpsTheScaledCurves)
    {
        MinMaxCurve curve;
        curve.Reset(MinMaxCurve::ModeRandomBetweenCurves, 4.0f);
        // A single key holds its value at every time, so the min curve is 0.5 throughout.
        const Keyframe low(0.0f, 0.5f);
        curve.GetOrCreateMinCurve().Assign(&low, &low + 1);
        curve.twoSegmentFormsValid = curve.BuildTwoSegmentForms() ? 1 : 0;
        // min 0.5·4 = 2, max the ramp 0.5·4 = 2 at t 0.5; at t 1: 2 and 4.
        EXPECT_FLOAT_EQ(curve.Evaluate(1.0f, 0.5f), 3.0f);
        const MinMaxCurve copy(curve);
        // Each MinMaxCurve deletes its own curves, so a copy must have new ones with equal keys; a
        // shared pointer would be deleted twice.
        EXPECT_NE(copy.GetMinCurve(), curve.GetMinCurve());
        EXPECT_EQ(copy.GetMinCurve()->GetKey(0).value, 0.5f);
    }

    TEST(ParticleCurves, FourLanesMatchTheSingleValueInEveryMode)
    {
        // The times include both ends, and the random values differ per lane, so a mixed-up lane
        // would show.
        const float t[4] = { 0.0f, 0.3f, 0.7f, 1.0f };
        const float r[4] = { 0.9f, 0.0f, 0.5f, 0.25f };
        for (uint16_t mode = 0; mode < 4; ++mode)
        {
            for (bool forms : { true, false })
            {
                MinMaxCurve curve;
                curve.Reset(mode, 4.0f);
                // Differs from scalar, so that the mode with two random constants has a real span
                // to blend over.
                curve.minScalar = -2.0f;
                const Keyframe low[2] = { Keyframe(0.0f, 0.5f), Keyframe(1.0f, -1.0f) };
                curve.GetOrCreateMinCurve().Assign(low, low + 2);
                // Split at 0.5: the lanes fall on both segments.
                const Keyframe high[3] = { Keyframe(0.0f, 0.0f), Keyframe(0.5f, 1.0f), Keyframe(1.0f, 0.25f) };
                curve.GetOrCreateMaxCurve().Assign(high, high + 3);
                // In the two constant modes BuildTwoSegmentForms returns false, so the flag stays
                // down there in both passes.
                curve.twoSegmentFormsValid = forms && curve.BuildTwoSegmentForms() ? 1 : 0;
                float lanes[4];
                curve.Evaluate4(t, r, lanes);
                for (int k = 0; k < 4; ++k)
                    EXPECT_EQ(curve.Evaluate(t[k], r[k]), lanes[k]) << "mode " << mode << " forms " << forms << " lane " << k;
            }
        }
    }
}
