#include "Runtime/Core/Math/Random.h"

#include <cmath>
#include <ctime>

#include "Runtime/Core/Math/MathUtility.h"

int32_t Rand::RangeInt(int32_t min, int32_t max)
{
    // Unsigned throughout: the span of two extreme bounds does not fit a
    // signed 32-bit value, and the final conversion wraps back into range.
    const uint32_t umin = static_cast<uint32_t>(min);
    const uint32_t umax = static_cast<uint32_t>(max);
    if (min < max)
        return static_cast<int32_t>(umin + Get() % (umax - umin));
    if (min > max)
        return static_cast<int32_t>(umin - Get() % (umin - umax));
    return min;
}

void Rand4::SetSeed(uint32_t seed)
{
    for (uint32_t k = 0; k < 4; ++k)
    {
        const Rand lane(seed + 367u * k);
        x[k] = lane.x;
        y[k] = lane.y;
        z[k] = lane.z;
        w[k] = lane.w;
    }
}

Vector3f RandomPointInsideUnitSphere(Rand& rand)
{
    const float cosTheta = 1.0f - 2.0f * rand.GetFloat();
    const float sinTheta = std::sqrt(1.0f - cosTheta * cosTheta);
    const float phi = (1.0f - rand.GetFloat()) * kTwoPI;
    const float radius = std::pow(rand.GetFloat(), 0.33333334f);
    return Vector3f(sinTheta * std::cos(phi) * radius, sinTheta * std::sin(phi) * radius, cosTheta * radius);
}

Vector3f RandomPointOnUnitSphere(Rand& rand)
{
    const float cosTheta = 1.0f - 2.0f * rand.GetFloat();
    const float sinTheta = std::sqrt(1.0f - cosTheta * cosTheta);
    const float phi = (1.0f - rand.GetFloat()) * kTwoPI;
    return Vector3f(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
}

Vector2f RandomPointInsideUnitCircle(Rand& rand)
{
    const float phi = (1.0f - rand.GetFloat()) * kTwoPI;
    const float radius = std::sqrt(1.0f - rand.GetFloat());
    return Vector2f(std::cos(phi) * radius, std::sin(phi) * radius);
}

namespace
{
    // Constant-initialised to the seed-0 state, so code in earlier static
    // initializers draws from a working generator rather than the all-zero
    // state, which would only ever return 0.
    constinit Rand s_GlobalRandom(0);

    struct GlobalRandomSeeder
    {
        GlobalRandomSeeder() { InitGlobalRandom(); }
    };
    // Lives beside GetGlobalRandom, so every program that draws from the
    // global generator links this initializer too.
    GlobalRandomSeeder s_GlobalRandomSeeder;
}

Rand& GetGlobalRandom()
{
    return s_GlobalRandom;
}

void InitGlobalRandom()
{
    s_GlobalRandom.SetSeed(static_cast<uint32_t>(std::time(nullptr)));
}
