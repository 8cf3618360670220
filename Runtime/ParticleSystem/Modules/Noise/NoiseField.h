#pragma once
// The noise field the noise module adds to particle velocities: gradient
// noise with a quintic fade and analytic derivatives, summed over octaves,
// and combined as the curl of three such noises so that the field has no
// divergence. Pure computation on constant tables, four lanes at a time:
// any number of jobs may evaluate it at once.
#include <cstdint>

typedef float NoiseFloat4 __attribute__((vector_size(16)));

// Three coordinates of four lanes.
struct NoisePoint
{
    NoiseFloat4 a1, a2, a3;
};

// The partial derivatives of one noise along its first and second
// coordinates.
struct NoiseDerivativePair
{
    NoiseFloat4 first, second;
};

// The lattice's permutation, stored twice so indices up to 511 need no wrap.
extern const int32_t (&NoisePermutation)[512];

inline NoiseFloat4 NoiseLanes(float value)
{
    return NoiseFloat4{ value, value, value, value };
}

// 2f × the slope of 1D noise at a1 × f; second 0.
NoiseDerivativePair NoiseDerivatives1D(const NoisePoint& point, NoiseFloat4 f);
// √2 f × the slopes of 2D noise at (a1, a2) × f.
NoiseDerivativePair NoiseDerivatives2D(const NoisePoint& point, NoiseFloat4 f);
// f × the slopes of 3D noise at (a1, a2, a3) × f along a1 and a2.
NoiseDerivativePair NoiseDerivatives3D(const NoisePoint& point, NoiseFloat4 f);

// The octave sums: each octave at octaveScale times the frequency and
// octaveMultiplier times the weight, divided by the summed weights.
NoiseDerivativePair FractalNoise1D(const NoisePoint& point, NoiseFloat4 f, int32_t octaves, NoiseFloat4 octaveScale, NoiseFloat4 octaveMultiplier);
NoiseDerivativePair FractalNoise2D(const NoisePoint& point, NoiseFloat4 f, int32_t octaves, NoiseFloat4 octaveScale, NoiseFloat4 octaveMultiplier);
NoiseDerivativePair FractalNoise3D(const NoisePoint& point, NoiseFloat4 f, int32_t octaves, NoiseFloat4 octaveScale, NoiseFloat4 octaveMultiplier);

// The velocity at p = (x, y, z) = (p.a1, p.a2, p.a3), as (a1, a2, a3) = (x,
// y, z) of the result, for 1, 2 or 3 dimensions; scroll moves the last
// coordinate each noise reads.
NoisePoint NoiseCurl(const NoisePoint& p, NoiseFloat4 scroll, int32_t dimensions, NoiseFloat4 f, int32_t octaves, NoiseFloat4 octaveScale,
    NoiseFloat4 octaveMultiplier);
