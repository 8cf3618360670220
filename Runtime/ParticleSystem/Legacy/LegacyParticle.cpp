/*
 * Grows an axis-aligned box over particle positions, one point at a time.
 */
#include "Runtime/ParticleSystem/Legacy/LegacyParticle.h"

#include <algorithm>
#include <limits>

void ParticleEmitterInfo::ResetBounds()
{
    // The box starts inside out, so the first point encapsulated becomes both corners; with none,
    // the minimum stays above the maximum.
    const float inf = std::numeric_limits<float>::infinity();
    boundsMin = Vector3f(inf, inf, inf);
    boundsMax = Vector3f(-inf, -inf, -inf);
}

void ParticleEmitterInfo::Encapsulate(const Vector3f& position)
{
    boundsMin = Vector3f(std::min(boundsMin.x, position.x), std::min(boundsMin.y, position.y), std::min(boundsMin.z, position.z));
    boundsMax = Vector3f(std::max(boundsMax.x, position.x), std::max(boundsMax.y, position.y), std::max(boundsMax.z, position.z));
}
