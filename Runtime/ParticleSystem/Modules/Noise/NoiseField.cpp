/*
 * Computes the slopes of gradient noise in one, two or three dimensions for four points at a time,
 * and combines them into a curl vector. Each coordinate is scaled by the frequency and split into
 * a lattice cell and a fraction; the cell picks gradients through a permutation table, and the
 * fraction blends them. The octave sum repeats this at changing frequencies and returns a weighted
 * mean. NoiseCurl samples three such sums at rearranged coordinates and subtracts their slopes.
 * The slopes are those along a1 and a2, and the only shared data are constant tables, so calls may
 * come in any order.
 */
#include "Runtime/ParticleSystem/Modules/Noise/NoiseField.h"

#include <algorithm>

namespace
{
    // The reference permutation of improved gradient noise.
    constexpr int32_t kNoisePermutationOnce[256] = {
        151, 160, 137, 91, 90, 15, 131, 13, 201, 95, 96, 53, 194, 233, 7, 225,
        140, 36, 103, 30, 69, 142, 8, 99, 37, 240, 21, 10, 23, 190, 6, 148,
        247, 120, 234, 75, 0, 26, 197, 62, 94, 252, 219, 203, 117, 35, 11, 32,
        57, 177, 33, 88, 237, 149, 56, 87, 174, 20, 125, 136, 171, 168, 68, 175,
        74, 165, 71, 134, 139, 48, 27, 166, 77, 146, 158, 231, 83, 111, 229, 122,
        60, 211, 133, 230, 220, 105, 92, 41, 55, 46, 245, 40, 244, 102, 143, 54,
        65, 25, 63, 161, 1, 216, 80, 73, 209, 76, 132, 187, 208, 89, 18, 169,
        200, 196, 135, 130, 116, 188, 159, 86, 164, 100, 109, 198, 173, 186, 3, 64,
        52, 217, 226, 250, 124, 123, 5, 202, 38, 147, 118, 126, 255, 82, 85, 212,
        207, 206, 59, 227, 47, 16, 58, 17, 182, 189, 28, 42, 223, 183, 170, 213,
        119, 248, 152, 2, 44, 154, 163, 70, 221, 153, 101, 155, 167, 43, 172, 9,
        129, 22, 39, 253, 19, 98, 108, 110, 79, 113, 224, 232, 178, 185, 112, 104,
        218, 246, 97, 228, 251, 34, 242, 193, 238, 210, 144, 12, 191, 179, 162, 241,
        81, 51, 145, 235, 249, 14, 239, 107, 49, 192, 214, 31, 181, 199, 106, 157,
        184, 84, 204, 176, 115, 121, 50, 45, 127, 4, 150, 254, 138, 236, 205, 93,
        222, 114, 67, 29, 24, 72, 243, 141, 128, 195, 78, 66, 215, 61, 156, 180,
    };

    // A function cannot return a bare array, so the struct carries the table out of the constexpr
    // function.
    struct NoisePermutationTwice
    {
        int32_t entries[512];
    };

    // Writes the permutation twice in a row so that nested lookups need no masking: a table value
    // of at most 255 plus an upper cell index of at most 256 gives 511, the last entry.
    constexpr NoisePermutationTwice RepeatNoisePermutation()
    {
        NoisePermutationTwice table{};
        for (int32_t i = 0; i < 512; ++i)
            table.entries[i] = kNoisePermutationOnce[i & 255];
        return table;
    }

    constexpr NoisePermutationTwice kNoisePermutationTwice = RepeatNoisePermutation();
}

// Bound to a compile-time constant, so it can be read even during the start-up of other static
// objects.
const int32_t (&NoisePermutation)[512] = kNoisePermutationTwice.entries;

namespace
{
    constexpr float kNoiseRootTwo = 1.4142135f;
    constexpr float kNoiseDiagonal = 0.70710677f;
    const float kNoiseGradients1D[2] = { 1.0f, -1.0f };
    // All eight have length 1, the diagonals through the factor 0.7071, so no direction is
    // stronger than another.
    const float kNoiseGradients2D[8][2] = { { 1, 0 }, { -1, 0 }, { 0, 1 }, { 0, -1 }, { kNoiseDiagonal, kNoiseDiagonal }, { -kNoiseDiagonal, kNoiseDiagonal },
        { kNoiseDiagonal, -kNoiseDiagonal }, { -kNoiseDiagonal, -kNoiseDiagonal } };
    // The twelve edge directions of a cube, with four of them repeated to fill sixteen entries.
    // That lets a plain & 15 choose one without a modulo.
    const float kNoiseGradients3D[16][3] = { { 1, 1, 0 }, { -1, 1, 0 }, { 1, -1, 0 }, { -1, -1, 0 }, { 1, 0, 1 }, { -1, 0, 1 }, { 1, 0, -1 }, { -1, 0, -1 },
        { 0, 1, 1 }, { 0, -1, 1 }, { 0, 1, -1 }, { 0, -1, -1 }, { 1, 1, 0 }, { -1, 1, 0 }, { 0, -1, 1 }, { 0, -1, -1 } };
    // The largest float below 2^31: lattice values past it saturate, so the
    // noise is constant out there.
    constexpr float kNoiseLatticeLimit = 2147483520.0f;

    // One coordinate's lattice cell of one lane: the lower index (masked),
    // the upper (lower + 1) and the fraction.
    struct NoiseCell
    {
        // Only the lower index is masked, so i1 can be 256; the doubled table allows for it.
        int32_t i0, i1;
        float t;
    };

    // Splits a scaled coordinate into cell and fraction. Truncation rounds towards zero, so
    // negative values need a step down: -1.25 truncates to -1, becomes -2, is masked to 254 and
    // leaves the fraction 0.75.
    NoiseCell NoiseCellOf(float coordinate, float f)
    {
        float u = coordinate * f;
        // Must precede the conversion, which is undefined for values outside the integer range. A
        // NaN fails u == u and is treated as 0.
        u = u == u ? std::min(std::max(u, -kNoiseLatticeLimit), kNoiseLatticeLimit) : 0.0f;
        const int32_t truncated = int32_t(u);
        const int32_t fl = float(truncated) > u ? truncated - 1 : truncated;
        const int32_t i0 = fl & 255;
        // The fraction uses the unmasked floor; the masked index would be wrong outside the first
        // 256 cells.
        return NoiseCell{ i0, i0 + 1, u - float(fl) };
    }

    // Runs from 0 to 1 with a value of 0.5 in the middle, and is flat at both ends so that
    // neighbouring cells join smoothly.
    float NoiseFade(float t)
    {
        return t * t * t * (t * (6.0f * t - 15.0f) + 10.0f);
    }

    // The derivative of NoiseFade, 30t²(t - 1)²: 0 at both ends, 1.875 at 0.5. The two must change
    // together, and so must their four-lane copies in NoiseDerivatives3D.
    float NoiseFadeSlope(float t)
    {
        return 30.0f * t * t * (t * (t - 2.0f) + 1.0f);
    }

    // The first octave has weight 1 and is taken outside the loop, so a count of 1 or less gives
    // plain noise. Dividing by the summed weights keeps the strength from growing with the count:
    // a multiplier of 0.5 and three octaves give 1 + 0.5 + 0.25 = 1.75. The slopes already contain
    // their frequency, so a scale of 2 with a multiplier of 0.5 lets each octave weigh about the
    // same.
    template<class Derivatives>
    NoiseDerivativePair FractalNoiseSum(const NoisePoint& point, NoiseFloat4 f, int32_t octaves, NoiseFloat4 octaveScale, NoiseFloat4 octaveMultiplier,
        Derivatives derivatives)
    {
        NoiseDerivativePair r = derivatives(point, f);
        NoiseFloat4 total = NoiseLanes(1.0f), weight = NoiseLanes(1.0f), frequency = f;
        for (int32_t octave = 1; octave < octaves; ++octave)
        {
            frequency *= octaveScale;
            weight *= octaveMultiplier;
            const NoiseDerivativePair next = derivatives(point, frequency);
            r.first += weight * next.first;
            r.second += weight * next.second;
            total += weight;
        }
        r.first /= total;
        r.second /= total;
        return r;
    }
}

NoiseDerivativePair NoiseDerivatives1D(const NoisePoint& point, NoiseFloat4 f)
{
    // Noise along a1 alone has no slope along a2, so second stays zero.
    NoiseDerivativePair r{ NoiseLanes(0.0f), NoiseLanes(0.0f) };
    for (int k = 0; k < 4; ++k)
    {
        const NoiseCell c = NoiseCellOf(point.a1[k], f[k]);
        const float g0 = kNoiseGradients1D[NoisePermutation[c.i0] & 1], g1 = kNoiseGradients1D[NoisePermutation[c.i1] & 1];
        const float t = c.t, s = NoiseFade(t);
        // The product rule on the blend of g0 × t and g1 × (t - 1): first the blended gradients,
        // then the change of the blend itself.
        const float slope = g0 + s * (g1 - g0) + NoiseFadeSlope(t) * (g1 * (t - 1.0f) - g0 * t);
        r.first[k] = 2.0f * f[k] * slope;
    }
    return r;
}

NoiseDerivativePair NoiseDerivatives2D(const NoisePoint& point, NoiseFloat4 f)
{
    NoiseDerivativePair r;
    for (int k = 0; k < 4; ++k)
    {
        const NoiseCell x = NoiseCellOf(point.a1[k], f[k]), y = NoiseCellOf(point.a2[k], f[k]);
        // The x index is hashed first and y is added to the result, so each corner has a fixed
        // gradient that neighbouring cells look up identically. Another nesting order would be
        // another noise.
        const float* g00 = kNoiseGradients2D[NoisePermutation[NoisePermutation[x.i0] + y.i0] & 7];
        const float* g10 = kNoiseGradients2D[NoisePermutation[NoisePermutation[x.i1] + y.i0] & 7];
        const float* g01 = kNoiseGradients2D[NoisePermutation[NoisePermutation[x.i0] + y.i1] & 7];
        const float* g11 = kNoiseGradients2D[NoisePermutation[NoisePermutation[x.i1] + y.i1] & 7];
        const float tx = x.t, ty = y.t;
        const float d00 = g00[0] * tx + g00[1] * ty;
        const float d10 = g10[0] * (tx - 1.0f) + g10[1] * ty;
        const float d01 = g01[0] * tx + g01[1] * (ty - 1.0f);
        const float d11 = g11[0] * (tx - 1.0f) + g11[1] * (ty - 1.0f);
        const float sx = NoiseFade(tx), sy = NoiseFade(ty);
        const float m = d00 - d10 - d01 + d11;
        const float scale = kNoiseRootTwo * f[k];
        // The noise is d00 + sx(d10 - d00) + sy(d01 - d00) + sx × sy × m. Its slope along x is the
        // same blend of the gradients' x parts, plus the fade's slope times (d10 - d00 + sy × m);
        // the line for y swaps the roles.
        r.first[k] = scale * (g00[0] + sx * (g10[0] - g00[0]) + sy * (g01[0] - g00[0] + sx * (g00[0] - g01[0] - g10[0] + g11[0])) + NoiseFadeSlope(tx) * (d10 - d00 + sy * m));
        r.second[k] = scale * (g00[1] + sx * (g10[1] - g00[1]) + sy * (g01[1] - g00[1] + sx * (g00[1] - g01[1] - g10[1] + g11[1])) + NoiseFadeSlope(ty) * (d01 - d00 + sx * m));
    }
    return r;
}

NoiseDerivativePair NoiseDerivatives3D(const NoisePoint& point, NoiseFloat4 f)
{
    // The lattice cells and the gradient lookups lane by lane, the rest in
    // four-lane arithmetic.
    int32_t lower[3][4];
    NoiseFloat4 t[3];
    const NoiseFloat4* coordinates[3] = { &point.a1, &point.a2, &point.a3 };
    for (int a = 0; a < 3; ++a)
        for (int k = 0; k < 4; ++k)
        {
            const NoiseCell cell = NoiseCellOf((*coordinates[a])[k], f[k]);
            lower[a][k] = cell.i0;
            t[a][k] = cell.t;
        }
    const NoiseFloat4 one = NoiseLanes(1.0f);
    NoiseFloat4 s[3];
    for (int a = 0; a < 3; ++a)
        s[a] = t[a] * t[a] * t[a] * (t[a] * (6.0f * t[a] - 15.0f) + 10.0f);
    // The fade's slope is needed for x and y alone, as no slope along the third axis is returned.
    const NoiseFloat4 slopeX = 30.0f * t[0] * t[0] * (t[0] * (t[0] - 2.0f) + 1.0f);
    const NoiseFloat4 slopeY = 30.0f * t[1] * t[1] * (t[1] * (t[1] - 2.0f) + 1.0f);
    NoiseFloat4 dx = NoiseLanes(0.0f), dy = NoiseLanes(0.0f);
    for (int corner = 0; corner < 8; ++corner)
    {
        // Bits 0, 1 and 2 of the corner choose the upper side in x, y and z: corner 5 is upper in
        // x and z, lower in y.
        const int upper[3] = { corner & 1, (corner >> 1) & 1, (corner >> 2) & 1 };
        NoiseFloat4 g[3];
        for (int k = 0; k < 4; ++k)
        {
            const float* gradient = kNoiseGradients3D[NoisePermutation[NoisePermutation[NoisePermutation[lower[0][k] + upper[0]] + lower[1][k] + upper[1]] +
                lower[2][k] + upper[2]] & 15];
            for (int a = 0; a < 3; ++a)
                g[a][k] = gradient[a];
        }
        NoiseFloat4 w[3], d = NoiseLanes(0.0f);
        for (int a = 0; a < 3; ++a)
        {
            // The weight of an upper corner grows with the fade and that of a lower one shrinks,
            // hence the opposite signs of the slopes below.
            w[a] = upper[a] ? s[a] : one - s[a];
            d += g[a] * (t[a] - float(upper[a]));
        }
        dx += w[0] * w[1] * w[2] * g[0] + (upper[0] ? slopeX : -slopeX) * w[1] * w[2] * d;
        dy += w[0] * w[1] * w[2] * g[1] + (upper[1] ? slopeY : -slopeY) * w[0] * w[2] * d;
    }
    // The chain rule brings in the frequency, as the sums were taken in lattice units.
    return NoiseDerivativePair{ f * dx, f * dy };
}

NoiseDerivativePair FractalNoise1D(const NoisePoint& point, NoiseFloat4 f, int32_t octaves, NoiseFloat4 octaveScale, NoiseFloat4 octaveMultiplier)
{
    return FractalNoiseSum(point, f, octaves, octaveScale, octaveMultiplier, &NoiseDerivatives1D);
}

NoiseDerivativePair FractalNoise2D(const NoisePoint& point, NoiseFloat4 f, int32_t octaves, NoiseFloat4 octaveScale, NoiseFloat4 octaveMultiplier)
{
    return FractalNoiseSum(point, f, octaves, octaveScale, octaveMultiplier, &NoiseDerivatives2D);
}

NoiseDerivativePair FractalNoise3D(const NoisePoint& point, NoiseFloat4 f, int32_t octaves, NoiseFloat4 octaveScale, NoiseFloat4 octaveMultiplier)
{
    return FractalNoiseSum(point, f, octaves, octaveScale, octaveMultiplier, &NoiseDerivatives3D);
}

// Treats three noise sums as the components of a vector field and returns its curl, which has no
// divergence, so particles swirl rather than gather.
NoisePoint NoiseCurl(const NoisePoint& p, NoiseFloat4 scroll, int32_t dimensions, NoiseFloat4 f, int32_t octaves, NoiseFloat4 octaveScale,
    NoiseFloat4 octaveMultiplier)
{
    const NoiseFloat4 hundred = NoiseLanes(100.0f);
    // The order of the coordinates decides what each slope means: the first sample yields d/dz and
    // d/dy, the second d/dx and d/dz, the third d/dy and d/dx. The return statement relies on
    // exactly this arrangement.
    NoisePoint points[3] = { { p.a3, p.a2, p.a1 }, { p.a1 + hundred, p.a3, p.a2 }, { p.a2, p.a1 + hundred, p.a3 } };
    NoiseDerivativePair (*fractal)(const NoisePoint&, NoiseFloat4, int32_t, NoiseFloat4, NoiseFloat4) =
        dimensions == 1 ? &FractalNoise1D : dimensions == 2 ? &FractalNoise2D : &FractalNoise3D;
    NoiseDerivativePair r[3];
    for (int n = 0; n < 3; ++n)
    {
        NoiseFloat4* coordinates[3] = { &points[n].a1, &points[n].a2, &points[n].a3 };
        *coordinates[dimensions == 1 ? 0 : dimensions == 2 ? 1 : 2] += scroll;
        // The scroll was added to the last coordinate in use, so the noise moves in one dimension
        // along a1, in two along a2 and otherwise along a3. The choice must match that of the
        // fractal function above.
        r[n] = fractal(points[n], f, octaves, octaveScale, octaveMultiplier);
    }
    return NoisePoint{ r[2].first - r[1].second, r[0].first - r[2].second, r[1].first - r[0].second };
}
