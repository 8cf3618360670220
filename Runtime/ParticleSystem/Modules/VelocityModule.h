#pragma once
// VelocityModule: an extra velocity over each particle's life, one curve per
// axis, added to the animated velocity (which the initial module clears
// every update), so it moves particles without changing their own velocity.
#include <cstddef>
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/ParticleSystem/Curves/MinMaxCurve.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModule.h"

class ParticleStorage;
class ParticleSystemMainSettings;
struct PlaybackState;

class VelocityModule : public ParticleSystemModule
{
public:
    VelocityModule() { Reset(); }

    // Disabled, the three curves the constant 0, local space.
    void Reset();
    // The velocity at each particle's age into animatedVelocity of
    // [first, end).
    void Update(const ParticleSystemMainSettings& settings, const PlaybackState& state, ParticleStorage& particles, size_t first, size_t end);
    // Particles born with an age already: moved as far as the velocity
    // would have carried them, carrying it from now on.
    void IntegrateEmitted(const ParticleSystemMainSettings& settings, const PlaybackState& state, ParticleStorage& particles, size_t first, size_t end);
    // The box a particle can be displaced by over the longest lifetime.
    void CalculateProceduralBounds(Vector3f& lo, Vector3f& hi, const Matrix4x4f& worldToLocal, float longestLifetime) const;
    // Whether the closed-form (procedural) path can follow the curves.
    bool IsClosedFormCapable() const;

    static const char* GetTypeString() { return "VelocityModule"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    MinMaxCurve x;
    MinMaxCurve y;
    MinMaxCurve z;
    bool inWorldSpace = false;
};
