#pragma once
// The force module's five bindings: the flag, the three curves' scalars and
// the per-frame switch; the space has none.
#include "Runtime/ParticleSystem/Modules/ParticleSystemPropertyBindings.h"

class ForceModulePropertyBindings final : public ParticleModuleBindingTable
{
public:
    enum { kBindingCount = 5 };

    ForceModulePropertyBindings();
    static const char* const kNames[kBindingCount];

private:
    ParticleBindingKind KindOf(int32_t index) const override;
    void* FieldOf(ParticleSystemBindingTarget& system, int32_t index) override;
};
