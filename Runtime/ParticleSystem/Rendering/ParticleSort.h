#pragma once
// The draw order of a sorted particle renderer: a key per particle by the
// sort mode, the larger key bit pattern (as an unsigned number) first, the
// list padded to a multiple of four by repeating its last entry.
#include <cstddef>
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/ParticleSystem/Geometry/ParticleGeometryJob.h"

class ParticleStorage;

// The key every particle behind the camera shares: they come last.
constexpr float kParticleBehindCameraKey = -1.1920929e-7f;

// out holds the count rounded up to four entries. By distance, the key is
// the particle's depth along the view axis (negative in front), so that
// the farthest comes first.
void SortParticles(ParticleSortMode mode, const ParticleStorage& particles, const Matrix4x4f& simulationToView, ParticleSortEntry* out);
