#pragma once
// InitialModule: the start values of new particles and the particle limit.
// It holds what the module set constructs for it; its settings, reset,
// kernels and further stored fields come with the module itself. Until
// then it stays disabled and stores "enabled" only.
#include "Runtime/ParticleSystem/Curves/MinMaxCurve.h"
#include "Runtime/ParticleSystem/Curves/MinMaxGradient.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModule.h"

class InitialModule : public ParticleSystemModule
{
public:
    static const char* GetTypeString() { return "InitialModule"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { TransferEnabled(transfer); }

    MinMaxCurve startLifetime;
    MinMaxCurve startSpeed;
    MinMaxGradient startColor;
    MinMaxCurve startSize;
    MinMaxCurve startSizeY;
    MinMaxCurve startSizeZ;
    MinMaxCurve startRotationX;
    MinMaxCurve startRotationY;
    MinMaxCurve startRotation;
    MinMaxCurve gravityModifier;
    // Every lane seeded with 0, without the lanes' offsets.
    Rand4 random = Rand4WithEveryLaneSeeded(0);
};
