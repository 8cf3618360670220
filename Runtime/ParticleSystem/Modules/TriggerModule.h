#pragma once
// TriggerModule: the reactions to trigger volumes.
// It holds what the module set constructs for it; its settings, reset,
// kernels and further stored fields come with the module itself. Until
// then it stays disabled and stores "enabled" only.
#include "Runtime/ParticleSystem/Modules/ParticleSystemModule.h"

class TriggerModule : public ParticleSystemModule
{
public:
    static const char* GetTypeString() { return "TriggerModule"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { TransferEnabled(transfer); }
};
