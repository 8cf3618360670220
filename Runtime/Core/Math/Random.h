#pragma once

#include <cstdint>

#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"

// Xorshift128 generator. Seeded sequences are reproducible bit for bit: the
// samplers below fix which raw draws map to which results.
class Rand
{
public:
    explicit constexpr Rand(uint32_t seed = 0) : x(0), y(0), z(0), w(0) { SetSeed(seed); }

    // Each word is the previous one times the multiplier plus one (mod 2^32).
    constexpr void SetSeed(uint32_t seed)
    {
        x = seed;
        y = x * kSeedMultiplier + 1;
        z = y * kSeedMultiplier + 1;
        w = z * kSeedMultiplier + 1;
    }

    uint32_t Get()
    {
        const uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ t ^ (t >> 8);
        return w;
    }

    // 0.0 to 1.0 inclusive from the low 23 bits of one draw.
    float GetFloat() { return ToFloat(Get()); }

    // t * a + (1 - t) * b: t = 0 gives b, t = 1 gives a.
    float RangeFloat(float a, float b)
    {
        const float t = GetFloat();
        return t * a + (1.0f - t) * b;
    }

    // [min, max) when min < max, (max, min] when min > max, min (without a
    // draw) when equal.
    int32_t RangeInt(int32_t min, int32_t max);

    static float ToFloat(uint32_t bits) { return static_cast<float>(bits & 0x7FFFFF) * (1.0f / 8388607.0f); }

    static constexpr uint32_t kSeedMultiplier = 1812433253u;

    uint32_t x, y, z, w;
};

// Four independent xorshift128 streams advanced together; lane k of each word
// belongs to generator k.
class Rand4
{
public:
    explicit Rand4(uint32_t seed = 0) { SetSeed(seed); }

    // Lane k is seeded as Rand::SetSeed(seed + 367 k).
    void SetSeed(uint32_t seed);

    void Get(uint32_t out[4])
    {
        for (int k = 0; k < 4; ++k)
        {
            const uint32_t t = x[k] ^ (x[k] << 11);
            x[k] = y[k];
            y[k] = z[k];
            z[k] = w[k];
            w[k] = w[k] ^ (w[k] >> 19) ^ t ^ (t >> 8);
            out[k] = w[k];
        }
    }

    void GetFloat(float out[4])
    {
        uint32_t bits[4];
        Get(bits);
        for (int k = 0; k < 4; ++k)
            out[k] = Rand::ToFloat(bits[k]);
    }

    uint32_t x[4], y[4], z[4], w[4];
};

// Samplers; each takes its draws in a fixed order (see the definitions).
Vector3f RandomPointInsideUnitSphere(Rand& rand);
Vector3f RandomPointOnUnitSphere(Rand& rand);
Vector2f RandomPointInsideUnitCircle(Rand& rand);

// The process-wide generator behind the script API's random functions; used
// from the main thread only.
Rand& GetGlobalRandom();

// Seeds the global generator from the clock (seconds, truncated to 32 bits).
// Runs once as a static initializer of the random module.
void InitGlobalRandom();
