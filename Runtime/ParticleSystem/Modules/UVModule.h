#pragma once
// UVModule: the texture sheet animation.
// It holds what the module set constructs for it; its settings, reset,
// kernels and further stored fields come with the module itself. Until
// then it stays disabled and stores "enabled" only.
#include "Runtime/ParticleSystem/Curves/MinMaxCurve.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModule.h"

class UVModule : public ParticleSystemModule
{
public:
    static const char* GetTypeString() { return "UVModule"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { TransferEnabled(transfer); }

    MinMaxCurve frameOverTime;
    MinMaxCurve startFrame;
};
