#pragma once
// The legacy particles' three process-wide generators: the shape generator
// (seed 3) places new particles, the emission generator (seed 5) draws the
// emission rate and the animator generator (seed 2) the random forces. Each
// class re-seeds its generator whenever a scene load completes.
#include "Runtime/Core/Math/Random.h"

enum LegacyParticleRandomKind
{
    kLegacyShapeRandom = 0,
    kLegacyEmissionRandom = 1,
    kLegacyAnimatorRandom = 2,
    kLegacyRandomKindCount = 3
};

Rand& GetLegacyParticleRandom(LegacyParticleRandomKind kind);
// The generator back at its seed.
void ReseedLegacyParticleRandom(LegacyParticleRandomKind kind);
// The generator is re-seeded whenever a scene load completes (its class's
// initialisation), and no longer (its cleanup).
void ReseedLegacyParticleRandomOnSceneLoad(LegacyParticleRandomKind kind, bool reseed);
// [0, 1): the low 23 bits of one draw times 1.192093e-7.
float LegacyRandom01(Rand& random);
