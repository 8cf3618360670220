/*
 * Gives each particle a float key, then sorts by the key's bits in descending order.
 */
#include "Runtime/ParticleSystem/Rendering/ParticleSort.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include "Runtime/ParticleSystem/Storage/ParticleStorage.h"

namespace
{
    // As unsigned numbers, negative floats rank above positive ones and grow with their magnitude,
    // so -10 comes before -2.
    uint32_t KeyBits(float key)
    {
        uint32_t bits;
        std::memcpy(&bits, &key, sizeof(bits));
        return bits;
    }
}

void SortParticles(ParticleSortMode mode, const ParticleStorage& p, const Matrix4x4f& simulationToView, ParticleSortEntry* out)
{
    const size_t count = p.Count();
    if (count == 0)
        return;
    // The view axis through the particles' space, normalised, and the
    // camera's offset along it.
    const Vector3f row(simulationToView.Get(2, 0), simulationToView.Get(2, 1), simulationToView.Get(2, 2));
    const float length = Magnitude(row);
    // A degenerate view axis gives every particle the same key instead of dividing by zero.
    const float scale = length > 0.0f ? 1.0f / length : 0.0f;
    const Vector3f n = row * scale;
    const float d = simulationToView.Get(2, 3) * scale;
    for (size_t i = 0; i < count; ++i)
    {
        float key = 0.0f;
        switch (mode)
        {
            case ParticleSortMode::ByDistance:
                // Depth 3 behind the camera is capped to the shared key, whose bits are smaller
                // than those of -2.
                key = std::min(n.x * p.positionX[i] + n.y * p.positionY[i] + n.z * p.positionZ[i] + d, kParticleBehindCameraKey);
                break;
            // A negative key would sort first because of its sign bit, hence the floor at zero.
            case ParticleSortMode::OldestInFront: key = std::max(100.0f - p.agePercent[i], 0.0f); break;
            case ParticleSortMode::YoungestInFront: key = p.agePercent[i]; break;
            default: break;
        }
        out[i] = ParticleSortEntry{ uint32_t(i), KeyBits(key) };
    }
    // Stability keeps equal keys in storage order.
    std::stable_sort(out, out + count, [](const ParticleSortEntry& a, const ParticleSortEntry& b) { return a.key > b.key; });
    std::fill(out + count, out + (count + 3) / 4 * 4, out[count - 1]);
}
