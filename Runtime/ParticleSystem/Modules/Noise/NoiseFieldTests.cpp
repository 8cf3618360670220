// The noise field: the worked slopes of the three derivative routines, the
// octave sums, the lattice's period and wrap, the permutation, and the curl
// that reads the right coordinates and has no divergence.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <vector>
#include "Runtime/ParticleSystem/Modules/Noise/NoiseField.h"

namespace
{
    // The same coordinates go into all four lanes, so a test can read lane 0 alone.
    NoisePoint Point(float a1, float a2 = 0.0f, float a3 = 0.0f)
    {
        return NoisePoint{ NoiseLanes(a1), NoiseLanes(a2), NoiseLanes(a3) };
    }

    const NoiseFloat4 kOne = NoiseLanes(1.0f);

    TEST(NoiseField, TheDerivativeRoutinesGiveTheWorkedSlopes)
    {
        // Worked 1D case at 0.25 with gradients −1 at 0 and 1 at 1: the fade is 0.103516 and its
        // slope 1.054688, so the noise's slope is −1 + 2 × 0.103516 − 1.054688 × (0.75 − 0.25) =
        // −1.320313, and the routine's factor 2 makes it −2.640625. At 0.75 the same pair gives
        // the mirrored sign.
        struct Case
        {
            int dimensions;
            float a1, a2, a3, first, second;
        } cases[] = {
            { 1, 0.25f, 0, 0, -2.640625f, 0.0f },
            { 1, 0.75f, 0, 0, 2.640625f, 0.0f },
            { 1, 1.5f, 0, 0, 0.0f, 0.0f },
            { 2, 0.5f, 0.5f, 0, -0.9375f, 0.4375f },
            { 3, 0.5f, 0.5f, 0.5f, -1.03125f, 0.46875f },
        };
        for (const Case& c : cases)
        {
            const NoisePoint p = Point(c.a1, c.a2, c.a3);
            const NoiseDerivativePair r = c.dimensions == 1 ? NoiseDerivatives1D(p, kOne) : c.dimensions == 2 ? NoiseDerivatives2D(p, kOne) : NoiseDerivatives3D(p, kOne);
            EXPECT_NEAR(c.first, r.first[0], 1e-5f) << c.dimensions << "D at " << c.a1;
            EXPECT_NEAR(c.second, r.second[0], 1e-5f) << c.dimensions << "D at " << c.a1;
        }
        // Halfway between two opposite gradients the terms cancel, and 0.5 and its fade are exact
        // in binary, so the result is compared without a tolerance.
        EXPECT_EQ(0.0f, NoiseDerivatives1D(Point(1.5f), kOne).first[0]) << "exactly";
        // At a lattice point the fade and its slope are both 0, which leaves that point's own
        // gradient. Its sign depends on the permutation, hence the absolute value.
        EXPECT_EQ(2.0f, std::fabs(NoiseDerivatives1D(Point(3.0f), kOne).first[0])) << "a lattice point gives ±2f";
    }

    TEST(NoiseField, OctavesSumByTheirWeightsAndTheLatticeWraps)
    {
        const NoisePoint p = Point(0.3f, 1.7f, 2.9f);
        const NoiseFloat4 f = NoiseLanes(0.8f);
        const NoiseDerivativePair sum = FractalNoise3D(p, f, 4, NoiseLanes(2.0f), NoiseLanes(0.5f));
        // The same sum by hand: weights 1, 0.5, 0.25 and 0.125 at frequencies 0.8, 1.6, 3.2 and
        // 6.4. The weights add up to 1.875, the divisor below.
        float expected = 0.0f, weight = 1.0f, frequency = 0.8f;
        for (int octave = 0; octave < 4; ++octave, weight *= 0.5f, frequency *= 2.0f)
            expected += weight * NoiseDerivatives3D(p, NoiseLanes(frequency)).first[0];
        EXPECT_NEAR(expected / 1.875f, sum.first[0], 1e-5f);
        // Two ways to be left with the first octave alone: a single octave, whose multiplier has
        // no effect, and three octaves whose multiplier 0 removes the later ones from both the sum
        // and the divisor.
        for (int32_t octaves : { 1, 3 })
        {
            const NoiseDerivativePair first = FractalNoise2D(p, f, octaves, NoiseLanes(2.0f), NoiseLanes(octaves == 1 ? 0.7f : 0.0f));
            EXPECT_EQ(NoiseDerivatives2D(p, f).first[0], first.first[0]) << octaves << " octaves";
        }

        // Moving every coordinate by 256 lands on the same lattice values. Adding 256 costs the
        // fraction some float precision, so the tolerance is wider here than for the worked
        // slopes.
        for (float u : { 0.3f, -5.6f, 17.25f })
        {
            const NoiseDerivativePair a = NoiseDerivatives3D(Point(u, u * 0.5f, 2.0f), kOne);
            const NoiseDerivativePair b = NoiseDerivatives3D(Point(u + 256.0f, u * 0.5f + 256.0f, 258.0f), kOne);
            EXPECT_NEAR(a.first[0], b.first[0], 1e-3f) << u;
            EXPECT_NEAR(a.second[0], b.second[0], 1e-3f) << u;
        }
        // u = −0.25 is cell 255 at fraction 0.75: the same as u = 255.75.
        EXPECT_EQ(NoiseDerivatives1D(Point(255.75f), kOne).first[0], NoiseDerivatives1D(Point(-0.25f), kOne).first[0]);

        // Sorted, the first half must read 0 to 255, which proves that each value occurs exactly
        // once. The second half must repeat the first.
        std::vector<int32_t> values(NoisePermutation, NoisePermutation + 256);
        std::sort(values.begin(), values.end());
        for (int32_t i = 0; i < 256; ++i)
        {
            ASSERT_EQ(i, values[size_t(i)]);
            ASSERT_EQ(NoisePermutation[i], NoisePermutation[i + 256]);
        }
    }

    TEST(NoiseField, TheCurlReadsItsCoordinatesAndHasNoDivergence)
    {
        const NoiseFloat4 f = NoiseLanes(0.7f), scale = NoiseLanes(2.0f), multiplier = NoiseLanes(0.5f), scroll = NoiseLanes(0.3f);
        // One dimension: x only through y, y through z, z through x.
        const NoisePoint base = NoiseCurl(Point(1.1f, 2.2f, 3.3f), scroll, 1, f, 2, scale, multiplier);
        // Only y differs from the base point, so only the x velocity may change.
        const NoisePoint moved = NoiseCurl(Point(1.1f, 2.9f, 3.3f), scroll, 1, f, 2, scale, multiplier);
        EXPECT_NE(base.a1[0], moved.a1[0]);
        EXPECT_EQ(base.a2[0], moved.a2[0]);
        EXPECT_EQ(base.a3[0], moved.a3[0]);

        // Central differences: each component is sampled h before and after the point along its
        // own axis, and the three differences are summed before the division by 2h. The tolerance
        // takes up the rounding that dividing by so small a step enlarges.
        const float h = 1e-3f;
        for (int32_t dimensions : { 1, 2, 3 })
            for (const NoisePoint& at : { Point(0.4f, 1.3f, -2.2f), Point(7.7f, -3.1f, 0.6f) })
            {
                auto velocity = [&](float dx, float dy, float dz) {
                    return NoiseCurl(NoisePoint{ at.a1 + dx, at.a2 + dy, at.a3 + dz }, scroll, dimensions, f, 2, scale, multiplier);
                };
                const float divergence = (velocity(h, 0, 0).a1[0] - velocity(-h, 0, 0).a1[0]) + (velocity(0, h, 0).a2[0] - velocity(0, -h, 0).a2[0]) +
                    (velocity(0, 0, h).a3[0] - velocity(0, 0, -h).a3[0]);
                EXPECT_NEAR(0.0f, divergence / (2.0f * h), 0.05f) << dimensions << " dimensions";
            }
    }
}
