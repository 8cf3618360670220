#pragma once
// The external forces module's two bindings: the flag and the multiplier.
#include "Runtime/ParticleSystem/Modules/ParticleSystemPropertyBindings.h"

class ExternalForcesModulePropertyBindings final : public ParticleModuleBindingTable
{
public:
    enum { kBindingCount = 2 };

    ExternalForcesModulePropertyBindings();
    static const char* const kNames[kBindingCount];

private:
    ParticleBindingKind KindOf(int32_t index) const override;
    void* FieldOf(ParticleSystemBindingTarget& system, int32_t index) override;
};
