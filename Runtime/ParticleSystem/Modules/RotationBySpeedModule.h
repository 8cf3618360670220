#pragma once
// RotationBySpeedModule: an angular velocity by each particle's speed
// mapped from range to curve time 0..1, about z or with separateAxes about
// x, y and z, turned by the particle's birth direction.
#include <cstddef>
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/ParticleSystem/Curves/MinMaxCurve.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModule.h"

class ParticleStorage;

class RotationBySpeedModule : public ParticleSystemModule
{
public:
    RotationBySpeedModule() { Reset(); }

    // Disabled, z at 45° a second, x and y 0, z only, range (0, 1).
    void Reset();
    // The range's top at least 0.001 above its bottom.
    void CheckConsistency();
    void Update(ParticleStorage& particles, float signThreshold, size_t first, size_t end);

    static const char* GetTypeString() { return "RotationBySpeedModule"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    MinMaxCurve x;
    MinMaxCurve y;
    MinMaxCurve curve;
    bool separateAxes = false;
    Vector2f range = Vector2f(0.0f, 1.0f);
};
