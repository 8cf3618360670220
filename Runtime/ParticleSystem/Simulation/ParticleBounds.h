#pragma once
// The local bounds of a particle system, in its simulation space: the
// particles' positions grown by the largest size (and for world-space
// systems without particles, a box around the emitter), plus the extra
// margin; kept in the run state.
#include "Runtime/Core/Math/Vector3.h"

class ParticleSystem;

void ComputeBounds(ParticleSystem& system);
void LocalBoundsAsCentreExtent(const ParticleSystem& system, Vector3f& centre, Vector3f& extent);
