#pragma once
// The trail module's 25 bindings: its flags, the ratio, the vertex
// distance, the lifetime and width scalars and both colours of its two
// gradients.
#include "Runtime/ParticleSystem/Modules/ParticleSystemPropertyBindings.h"

class TrailModulePropertyBindings final : public ParticleModuleBindingTable
{
public:
    enum { kBindingCount = 25 };

    TrailModulePropertyBindings();
    static const char* const kNames[kBindingCount];

private:
    ParticleBindingKind KindOf(int32_t index) const override;
    void* FieldOf(ParticleSystemBindingTarget& system, int32_t index) override;
};
