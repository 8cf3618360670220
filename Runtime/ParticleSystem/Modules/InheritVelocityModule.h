#pragma once
// InheritVelocityModule: particles of a world-space system take a share of
// the emitter's motion: in mode 0 its velocity at birth (once into the own
// velocity for a constant share, or kept per particle and applied every
// update for a share over the life), in mode 1 its current velocity every
// update. Local and custom spaces inherit nothing.
#include <cstddef>
#include <cstdint>
#include "Runtime/ParticleSystem/Curves/MinMaxCurve.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModule.h"

class ParticleStorage;
class ParticleSystemMainSettings;
struct PlaybackState;

class InheritVelocityModule : public ParticleSystemModule
{
public:
    InheritVelocityModule() { Reset(); }

    // Disabled, mode 0, the share the constant 0.
    void Reset();
    // The share's scalar within ±100000.
    void CheckConsistency();
    // Whether particles keep their birth velocity of the emitter.
    bool KeepsBirthVelocity() const;
    // The birth step for new particles [first, end) born at normalised
    // system time birthTime.
    void ApplyAtBirth(const ParticleSystemMainSettings& settings, const PlaybackState& state, ParticleStorage& particles, size_t first, size_t end,
        float birthTime);
    void Update(const ParticleSystemMainSettings& settings, const PlaybackState& state, ParticleStorage& particles, size_t first, size_t end);

    static const char* GetTypeString() { return "InheritVelocityModule"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    int32_t m_Mode = 0;
    MinMaxCurve m_Curve;
};
