#pragma once
// The inputs of the rendering-stage kernels, four particles a group: the
// normalized age, the curve time of the speed and the per-particle random
// value. The kernels write whole groups into the renderer's padded buffers,
// but read the particle streams only below the count: a lane past the
// count repeats the group's first particle.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include "Runtime/ParticleSystem/Geometry/ParticleVertexStreams.h"
#include "Runtime/ParticleSystem/Modules/SpeedRemap.h"
#include "Runtime/ParticleSystem/Storage/ParticleStorage.h"

inline size_t ParticleLaneIndex(size_t group, int lane, size_t count)
{
    const size_t i = group + size_t(lane);
    return i < count ? i : group;
}

// agePercent × 0.01.
inline void AgeTimes4(const ParticleStorage& p, size_t group, float t[4])
{
    const size_t count = p.Count();
    const float* age = p.agePercent.data();
    if (group + 4 <= count)
    {
        for (int k = 0; k < 4; ++k)
            t[k] = age[group + size_t(k)] * 0.01f;
        return;
    }
    for (int k = 0; k < 4; ++k)
        t[k] = age[ParticleLaneIndex(group, k, count)] * 0.01f;
}

// The speed of velocity + animated velocity mapped through the range.
inline void SpeedTimes4(const ParticleStorage& p, size_t group, const SpeedRemap& remap, float t[4])
{
    const size_t count = p.Count();
    for (int k = 0; k < 4; ++k)
    {
        const size_t i = ParticleLaneIndex(group, k, count);
        const float x = p.velocityX[i] + p.animatedVelocityX[i];
        const float y = p.velocityY[i] + p.animatedVelocityY[i];
        const float z = p.velocityZ[i] + p.animatedVelocityZ[i];
        t[k] = CurveTimeOfSpeed(std::sqrt(x * x + y * y + z * z), remap);
    }
}

inline void Randoms4(const ParticleStorage& p, size_t group, uint32_t offset, float r[4])
{
    const size_t count = p.Count();
    for (int k = 0; k < 4; ++k)
        r[k] = ParticleRandom(p.randomSeed[ParticleLaneIndex(group, k, count)], offset);
}

// Age of a single particle record: (start − remaining) / start, 0 for a
// start lifetime of 0.
inline float RecordAgeTime(const ParticleExportRecord& record)
{
    const float start = record.startLifetime;
    return start != 0.0f ? (start - record.remainingLifetime) / start : 0.0f;
}

inline float RecordSpeed(const ParticleExportRecord& record)
{
    const Vector3f v = record.velocity + record.animatedVelocity;
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}
