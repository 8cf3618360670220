#pragma once
// The velocity module's four bindings: the flag and the three curves' scalars.
#include "Runtime/ParticleSystem/Modules/ParticleSystemPropertyBindings.h"

class VelocityModulePropertyBindings final : public ParticleModuleBindingTable
{
public:
    enum { kBindingCount = 4 };

    VelocityModulePropertyBindings();
    static const char* const kNames[kBindingCount];

private:
    ParticleBindingKind KindOf(int32_t index) const override;
    void* FieldOf(ParticleSystemBindingTarget& system, int32_t index) override;
};
