#pragma once
// ClampVelocityModule: slows particles faster than a limit over their life,
// the speed or each axis (in world or local space); a dampen share of the
// excess goes per 1/30 s. Only the particles' own velocity is rewritten,
// so that it and the animated velocity together keep the limit.
#include <cstddef>
#include "Runtime/ParticleSystem/Curves/MinMaxCurve.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModule.h"

class ParticleStorage;
class ParticleSystemMainSettings;
struct PlaybackState;

class ClampVelocityModule : public ParticleSystemModule
{
public:
    ClampVelocityModule() { Reset(); }

    // Disabled, speed mode in local space, dampen 1; the curves are kept.
    void Reset();
    // dampen within 0..1, the limits' scalars at least 0.
    void CheckConsistency();
    void Update(const ParticleSystemMainSettings& settings, const PlaybackState& state, ParticleStorage& particles, size_t first, size_t end, float step);

    static const char* GetTypeString() { return "ClampVelocityModule"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    MinMaxCurve x;
    MinMaxCurve y;
    MinMaxCurve z;
    MinMaxCurve magnitude;
    bool inWorldSpace = false;
    bool separateAxis = false;
    // The share of the excess speed removed per 1/30 s.
    float dampen = 1.0f;
};
