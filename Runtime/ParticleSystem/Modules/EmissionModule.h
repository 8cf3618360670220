#pragma once
// EmissionModule: how many particles are born over time and distance.
// It holds what the module set constructs for it; its settings, reset,
// kernels and further stored fields come with the module itself. Until
// then it stays disabled and stores "enabled" only.
#include "Runtime/ParticleSystem/Curves/MinMaxCurve.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModule.h"

class EmissionModule : public ParticleSystemModule
{
public:
    static const char* GetTypeString() { return "EmissionModule"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { TransferEnabled(transfer); }

    MinMaxCurve rateOverTime;
    MinMaxCurve rateOverDistance;
};
