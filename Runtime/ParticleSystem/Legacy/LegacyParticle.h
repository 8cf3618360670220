#pragma once
// The legacy particle and the record its emitter rewrites every frame for
// the animator and the renderer.
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Vector3.h"

// An emitter holds at most this many particles.
enum { kMaxLegacyParticles = 16250 };
// Energies are clamped to [0, kLegacyMaxEnergy].
constexpr float kLegacyMaxEnergy = 1e20f;
// Half the diagonal of a unit square: a quad's reach from its centre.
constexpr float kLegacyHalfDiagonal = 0.70710677f;

struct LegacyParticle
{
    Vector3f position;   // world space, or the emitter's local space
    Vector3f velocity;   // units per second, same space
    float size;
    float rotation;         // radians
    float angularVelocity;  // radians per second
    float energy;           // life left in seconds; dead at 0 or below
    float startEnergy;
    ColorRGBA32 color;
};

struct ParticleEmitterInfo
{
    Vector3f boundsMin;
    Vector3f boundsMax;
    float maxSize;
    float maxParticleSize;  // the animator may raise it
    float maxEnergy;        // clamped to [0, 1e20]
    bool worldSpace;
    bool hasEmitted;        // set in any frame with emission on
    bool emit;

    void ResetBounds();
    void Encapsulate(const Vector3f& position);
};
