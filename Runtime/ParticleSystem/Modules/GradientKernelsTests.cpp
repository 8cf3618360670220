// The shared four-lane kernels: MinMaxGradient colours in every mode and
// rule, the 8-bit lerp, and the integrals of the segmented curve form.
#include <gtest/gtest.h>
#include "Runtime/ParticleSystem/Curves/SegmentedCubic.h"
#include "Runtime/ParticleSystem/Modules/GradientKernels.h"

namespace
{
    // Both end keys and two points between them, one time per lane.
    const float kTimes[4] = { 0.0f, 0.3f, 0.6f, 1.0f };

    // Black at 0, white at 1, opaque.
    void BlackToWhite(Gradient& gradient, GradientMode mode)
    {
        const Gradient::ColorKey colors[2] = { { ColorRGBAf(0, 0, 0, 1), 0.0f }, { ColorRGBAf(1, 1, 1, 1), 1.0f } };
        const Gradient::AlphaKey alphas[2] = { { 1.0f, 0.0f }, { 1.0f, 1.0f } };
        gradient.SetColorKeys(colors, 2);
        gradient.SetAlphaKeys(alphas, 2);
        gradient.SetMode(mode);
    }

    ColorRGBA32 Grey(uint8_t v) { return ColorRGBA32(v, v, v, 255); }

    TEST(GradientKernels, LerpColor32RoundsTowardTheFirstColourByFloor)
    {
        struct Case { uint8_t c0, c1; int32_t f; uint8_t expected; };
        // The case 100 to 50 at 128 tells floor from truncation: -6400 + 128 = -6272, divided by
        // 256 is -24.5, floored to -25, which gives 75; truncation would give 76.
        for (const Case& c : { Case{ 0, 255, 254, 253 }, Case{ 255, 0, 254, 2 }, Case{ 10, 10, 200, 10 }, Case{ 0, 255, 0, 0 }, Case{ 100, 50, 128, 75 } })
            EXPECT_EQ(c.expected, LerpColor32(Grey(c.c0), Grey(c.c1), c.f).r) << int(c.c0) << " " << int(c.c1) << " " << c.f;
    }

    TEST(GradientKernels, TheFourLaneLerpMatchesTheSingleOneForEveryWeight)
    {
        // The pairs hold rising, falling and equal components, full spans such as 0 to 255 and
        // steps of one such as 128 to 127, where rounding errors would show first.
        const ColorRGBA32 from[4] = { ColorRGBA32(0, 255, 10, 200), ColorRGBA32(255, 0, 128, 1), ColorRGBA32(37, 37, 0, 255), ColorRGBA32(255, 255, 255, 255) };
        const ColorRGBA32 to[4] = { ColorRGBA32(255, 0, 10, 0), ColorRGBA32(0, 255, 127, 254), ColorRGBA32(200, 36, 255, 0), ColorRGBA32(0, 0, 0, 0) };
        for (int32_t f = 0; f <= 255; ++f)
        {
            // The lanes mostly carry different weights, so a swapped lane shows. Lanes 0 and 1 run
            // through all 256 weights in opposite directions; lane 2 does so in steps of 7, which
            // is odd and therefore hits each value once modulo 256.
            const int32_t weights[4] = { f, 255 - f, (f * 7) % 256, f / 2 };
            ColorRGBA32 out[4];
            LerpColor32x4(from, to, weights, out);
            for (int k = 0; k < 4; ++k)
                ASSERT_EQ(LerpColor32(from[k], to[k], weights[k]), out[k]) << "weight " << weights[k] << " lane " << k;
        }
    }

    TEST(GradientKernels, FloatColoursComeAsComponentVectorsUnclamped)
    {
        Gradient gradient;
        // Green runs from 2 to 4 and blue from 0 to -1, outside 0..1, so a clamp anywhere on the
        // float path would change lane 3.
        const Gradient::ColorKey colors[2] = { { ColorRGBAf(0, 2, 0, 1), 0.0f }, { ColorRGBAf(1, 4, -1, 1), 1.0f } };
        gradient.SetColorKeys(colors, 2);
        float components[4][4];
        gradient.EvaluateColor4Float(kTimes, components);
        ColorRGBAf lanes[4];
        gradient.Evaluate4(kTimes, lanes);
        for (int k = 0; k < 4; ++k)
        {
            // The two results are laid out the other way round: components is indexed by component
            // and then lane, lanes by lane and then component.
            EXPECT_EQ(lanes[k].r, components[0][k]);
            EXPECT_EQ(lanes[k].g, components[1][k]);
            EXPECT_EQ(lanes[k].b, components[2][k]);
            EXPECT_EQ(lanes[k].a, components[3][k]);
        }
        EXPECT_EQ(4.0f, components[1][3]);
        EXPECT_EQ(-1.0f, components[2][3]);
    }

    TEST(GradientKernels, EveryModeGivesItsColours)
    {
        MinMaxGradient g;
        g.minColor = ColorRGBAf(0, 0, 0, 1);
        g.maxColor = ColorRGBAf(1, 1, 1, 1);
        const float zeros[4] = { 0, 0, 0, 0 };
        // The largest float below 1, the top of the range a random factor can take. Times 255 it
        // stays just under 255 and is cut to the weight 254.
        const float nearlyOne[4] = { 0.99999994f, 0.99999994f, 0.99999994f, 0.99999994f };
        ColorRGBA32 out[4];

        SelectMinMaxGradient4(g)(g, kTimes, nearlyOne, out);
        for (const ColorRGBA32& c : out)
            EXPECT_EQ(Grey(255), c) << "mode 0 ignores times, randoms and minColor";

        g.SetMode(MinMaxGradient::ModeRandomBetweenTwoColors);
        SelectMinMaxGradient4(g)(g, kTimes, zeros, out);
        EXPECT_EQ(Grey(0), out[3]);
        SelectMinMaxGradient4(g)(g, kTimes, nearlyOne, out);
        // Weight 254 does not quite reach the max colour: (255 × 254 + 128) >> 8 = 64898 >> 8 =
        // 253.
        EXPECT_EQ(Grey(253), out[0]);

        g.SetMode(MinMaxGradient::ModeRandomColor);
        BlackToWhite(*g.GetOrCreateMaxGradient(), kGradientModeBlend);
        // In this mode the factors are positions in the max gradient: 0 and 1 land on its end
        // keys, and kTimes has no influence.
        const float factors[4] = { 0.5f, 0.5f, 0.0f, 1.0f };
        SelectMinMaxGradient4(g)(g, kTimes, factors, out);
        EXPECT_EQ(out[0], out[1]) << "different times, equal factors";
        EXPECT_EQ(Grey(128), out[0]);
        EXPECT_EQ(Grey(0), out[2]);
        EXPECT_EQ(Grey(255), out[3]);

        g.SetMode(MinMaxGradient::ModeRandomBetweenTwoGradients);
        // The max gradient still holds the same ramp from the step above, so both ends agree and
        // the differing random weights must drop out.
        BlackToWhite(*g.GetOrCreateMinGradient(), kGradientModeBlend);
        const float randoms[4] = { 0.1f, 0.4f, 0.7f, 0.9f };
        SelectMinMaxGradient4(g)(g, kTimes, randoms, out);
        ColorRGBA32 alone[4];
        g.GetMaxGradient().EvaluateColor32x4(kTimes, alone);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(alone[k], out[k]) << "equal gradients give that gradient exactly, lane " << k;
    }

    TEST(GradientKernels, TheVariantFollowsEachGradientsRule)
    {
        MinMaxGradient g;
        g.SetMode(MinMaxGradient::ModeRandomBetweenTwoGradients);
        BlackToWhite(*g.GetOrCreateMaxGradient(), kGradientModeFixed);
        BlackToWhite(*g.GetOrCreateMinGradient(), kGradientModeBlend);
        const float ones[4] = { 1, 1, 1, 1 };
        const float zeros[4] = { 0, 0, 0, 0 };
        const float mid[4] = { 0.5f, 0.5f, 0.5f, 0.5f };
        ColorRGBA32 out[4];
        const MinMaxGradient4Function evaluate = SelectMinMaxGradient4(g);
        // Fixed max and blending min must give the first flag true and the second false; swapped
        // template arguments would fail here.
        EXPECT_EQ(evaluate, (&EvaluateMinMaxGradient4<true, false>));
        evaluate(g, mid, zeros, out);
        EXPECT_EQ(Grey(128), out[0]) << "the min gradient blends";
        // A factor of 1 is the weight 255, which leaves 1/256 of the min colour: (128 × 1 + 255 ×
        // 255 + 128) >> 8 = 65281 >> 8 = 255.
        evaluate(g, mid, ones, out);
        EXPECT_EQ(Grey(255), out[0]) << "the fixed max gradient holds the next key";
        g.SetMode(MinMaxGradient::ModeRandomBetweenTwoColors);
        EXPECT_EQ(SelectMinMaxGradient4(g), (&EvaluateMinMaxGradient4<false, false>)) << "unused gradients count as blend";
    }

    // Builds the curve's segments and integrates them once or twice. The flag has to match the
    // evaluator used afterwards: EvaluateIntegrated for false, EvaluateDoubleIntegrated for true.
    SegmentedCubic Integrated(const AnimationCurve& curve, float scale, bool twice)
    {
        SegmentedCubic p;
        p.Build(curve, scale);
        if (twice)
            p.DoubleIntegrate();
        else
            p.Integrate();
        return p;
    }

    TEST(SegmentedCubicLanes, EachLaneTakesItsOwnSegment)
    {
        // A curve without keys is expected to act as the constant 1, so scale 3 integrates to 3t
        // and then 3t²/2: at t = 0.5 that is 1.5 and 0.375.
        AnimationCurve constant;
        const float t[4] = { 0.0f, 0.25f, 0.5f, 1.0f };
        float v[4];
        Integrated(constant, 3.0f, false).EvaluateIntegrated(t, v);
        for (int k = 0; k < 4; ++k)
            EXPECT_FLOAT_EQ(3.0f * t[k], v[k]);
        Integrated(constant, 3.0f, true).EvaluateDoubleIntegrated(t, v);
        for (int k = 0; k < 4; ++k)
            EXPECT_FLOAT_EQ(3.0f * t[k] * t[k] / 2.0f, v[k]);

        // Keys at 0, 0.5 and 1: segments ending at 0.5 and 1.01.
        Keyframe keys[3] = { Keyframe(0.0f, 1.0f), Keyframe(0.5f, 1.0f), Keyframe(1.0f, 1.0f) };
        // The slopes bend the second half while the first stays flat at 1, so a lane evaluated
        // with the wrong segment gives a different integral.
        keys[1].outSlope = keys[2].inSlope = 2.0f;
        AnimationCurve curve;
        curve.Assign(keys, keys + 3);
        const SegmentedCubic p = Integrated(curve, 1.0f, false);
        ASSERT_EQ(2, p.segmentCount);
        // The times are out of order on purpose of the check: segment 1, segment 0, far past the
        // end, and exactly on the border at 0.5.
        const float lanes[4] = { 0.9f, 0.2f, 5.0f, 0.5f };
        p.EvaluateIntegrated(lanes, v);
        for (int k = 0; k < 4; ++k)
            EXPECT_FLOAT_EQ(p.EvaluateIntegrated(lanes[k]), v[k]) << "lane " << k;
        EXPECT_FLOAT_EQ(0.2f, v[1]) << "segment 0 from 0";
        // Segments are evaluated in time local to their start, here 0.9 - 0.5, and the integral up
        // to that start is added from integralOffsets.
        const float x = 0.4f;
        EXPECT_FLOAT_EQ(p.integralOffsets[1] + x * EvaluateCubic(p.coefficients[1], x), v[0]) << "segment 1 from 0.5";
        // The local time is 4.5 and is not cut at the segment's end, so the last cubic is
        // extrapolated.
        const float past = 5.0f - 0.5f;
        EXPECT_FLOAT_EQ(p.integralOffsets[1] + past * EvaluateCubic(p.coefficients[1], past), v[2]) << "past the end: the last segment";
    }
}
