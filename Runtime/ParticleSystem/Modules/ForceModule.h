#pragma once
// ForceModule: a force over each particle's life, one curve per axis, added
// to the particles' own velocity times the step, so its effect accumulates.
// With randomizePerFrame the random modes draw new factors every update
// from the module's generator instead of the particle's fixed ones.
#include <cstddef>
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/ParticleSystem/Curves/MinMaxCurve.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModule.h"

class ParticleStorage;
class ParticleSystemMainSettings;
struct PlaybackState;

class ForceModule : public ParticleSystemModule
{
public:
    ForceModule() { Reset(); }

    // The three curves the constant 0, local space, fixed factors; enabled
    // and the generator are kept.
    void Reset();
    void Reseed(uint32_t randomSeed) { frameRandom.SetSeed(randomSeed); }
    // Force × step into the velocity of [first, end).
    void Update(const ParticleSystemMainSettings& settings, const PlaybackState& state, ParticleStorage& particles, size_t first, size_t end, float step);
    // Particles born with an age already: the velocity and the distance the
    // force would have given them over that age.
    void IntegrateEmitted(const ParticleSystemMainSettings& settings, const PlaybackState& state, ParticleStorage& particles, size_t first, size_t end);
    void CalculateProceduralBounds(Vector3f& lo, Vector3f& hi, const Matrix4x4f& worldToLocal, float longestLifetime) const;
    bool IsClosedFormCapable() const;

    static const char* GetTypeString() { return "ForceModule"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    MinMaxCurve x;
    MinMaxCurve y;
    MinMaxCurve z;
    bool inWorldSpace = false;
    bool randomizePerFrame = false;
    // Every lane seeded with 0, without the lanes' offsets.
    Rand4 frameRandom = Rand4WithEveryLaneSeeded(0);
};
