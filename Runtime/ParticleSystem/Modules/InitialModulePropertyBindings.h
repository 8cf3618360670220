#pragma once
// The initial module's 21 bindings; the first three write the system's main
// settings (looping, simulation speed, start delay).
#include "Runtime/ParticleSystem/Modules/ParticleSystemPropertyBindings.h"

class InitialModulePropertyBindings final : public ParticleModuleBindingTable
{
public:
    enum { kBindingCount = 21 };

    InitialModulePropertyBindings();
    static const char* const kNames[kBindingCount];

private:
    ParticleBindingKind KindOf(int32_t index) const override;
    void* FieldOf(ParticleSystemBindingTarget& system, int32_t index) override;
};
