#pragma once
// RotationModule: an angular velocity over each particle's life, about z or
// with separateAxes about x, y and z, turned by the particle's birth
// direction; the initial module clears the angular velocity every update.
#include <cstddef>
#include <cstdint>
#include <functional>
#include "Runtime/ParticleSystem/Curves/MinMaxCurve.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModule.h"

class ParticleStorage;

class RotationModule : public ParticleSystemModule
{
public:
    RotationModule() { Reset(); }

    // Disabled, z at 45° a second, x and y 0, z only.
    void Reset();
    // Adds the curves at each particle's age to its angular velocity;
    // signThreshold is the initial module's randomizeRotationDirection.
    void Update(ParticleStorage& particles, float signThreshold, size_t first, size_t end);
    // Particles born with an age already: the rotation they would have
    // turned through.
    void IntegrateEmitted(ParticleStorage& particles, float signThreshold, size_t first, size_t end);
    bool IsClosedFormCapable() const;

    static const char* GetTypeString() { return "RotationModule"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    MinMaxCurve x;
    MinMaxCurve y;
    MinMaxCurve curve;
    bool separateAxes = false;
};

// The direction a particle turns in, fixed at birth: −1 with the
// probability signThreshold.
float ParticleRotationSign(uint32_t seed, float signThreshold);

// What the two rotation modules share: their curves' defaults, and the
// angular velocity of [first, end) from the curves at the times timesOf
// gives for each group of four, turned by each particle's sign (z only
// without separateAxes or without 3D rotation streams).
typedef std::function<void(size_t first, size_t lanes, float t[4])> ParticleTimes;
void ResetRotationCurves(MinMaxCurve& x, MinMaxCurve& y, MinMaxCurve& z);
void AddAngularVelocity(ParticleStorage& particles, MinMaxCurve* const curves[3], bool separateAxes, size_t first, size_t end, float signThreshold,
    uint32_t randomOffset, const ParticleTimes& timesOf);

// The stored fields both rotation modules begin with after "enabled".
template<class TransferFunction>
void TransferRotationCurves(TransferFunction& transfer, MinMaxCurve& x, MinMaxCurve& y, MinMaxCurve& curve, bool& separateAxes)
{
    transfer.Transfer(x, "x");
    transfer.Transfer(y, "y");
    transfer.Transfer(curve, "curve");
    transfer.Transfer(separateAxes, "separateAxes");
    transfer.Align();
}
