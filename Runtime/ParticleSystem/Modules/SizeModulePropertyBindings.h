#pragma once
// The size module's four bindings: the flag and the three curves' scalars.
#include "Runtime/ParticleSystem/Modules/ParticleSystemPropertyBindings.h"

class SizeModulePropertyBindings final : public ParticleModuleBindingTable
{
public:
    enum { kBindingCount = 4 };

    SizeModulePropertyBindings();
    static const char* const kNames[kBindingCount];

private:
    ParticleBindingKind KindOf(int32_t index) const override;
    void* FieldOf(ParticleSystemBindingTarget& system, int32_t index) override;
};
