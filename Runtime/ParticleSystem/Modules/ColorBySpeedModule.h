#pragma once
// ColorBySpeedModule: the colour by speed.
// It holds what the module set constructs for it; its settings, reset,
// kernels and further stored fields come with the module itself. Until
// then it stays disabled and stores "enabled" only.
#include "Runtime/ParticleSystem/Curves/MinMaxGradient.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModule.h"

class ColorBySpeedModule : public ParticleSystemModule
{
public:
    static const char* GetTypeString() { return "ColorBySpeedModule"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { TransferEnabled(transfer); }

    MinMaxGradient gradient;
};
