#pragma once
// Test and fuzz helper: main settings stored as a particle system stores
// them, inside its own version 5.
#include "Runtime/ParticleSystem/Modules/ParticleSystemMainSettings.h"

struct StoredParticleSystemSettings
{
    ParticleSystemMainSettings settings;

    static const char* GetTypeString() { return "ParticleSystem"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(5);
        settings.Transfer(transfer);
    }
};
