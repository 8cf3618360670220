#pragma once
// LightsModule: the lights that follow particles.
// It holds what the module set constructs for it; its settings, reset,
// kernels and further stored fields come with the module itself. Until
// then it stays disabled and stores "enabled" only.
#include "Runtime/Core/Math/Random.h"
#include "Runtime/ParticleSystem/Curves/MinMaxCurve.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModule.h"

class LightsModule : public ParticleSystemModule
{
public:
    static const char* GetTypeString() { return "LightsModule"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { TransferEnabled(transfer); }

    MinMaxCurve rangeCurve;
    MinMaxCurve intensityCurve;
    // Seeded with 0.
    Rand random;
};
