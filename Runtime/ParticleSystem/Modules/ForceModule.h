#pragma once
// ForceModule: the force over a particle's life.
// It holds what the module set constructs for it; its settings, reset,
// kernels and further stored fields come with the module itself. Until
// then it stays disabled and stores "enabled" only.
#include "Runtime/ParticleSystem/Curves/MinMaxCurve.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModule.h"

class ForceModule : public ParticleSystemModule
{
public:
    static const char* GetTypeString() { return "ForceModule"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { TransferEnabled(transfer); }

    MinMaxCurve x;
    MinMaxCurve y;
    MinMaxCurve z;
    // Every lane seeded with 0, without the lanes' offsets.
    Rand4 frameRandom = Rand4WithEveryLaneSeeded(0);
};
