#pragma once
// The inherit velocity module's two bindings: the flag and the share's
// scalar; the mode has none.
#include "Runtime/ParticleSystem/Modules/ParticleSystemPropertyBindings.h"

class InheritVelocityModulePropertyBindings final : public ParticleModuleBindingTable
{
public:
    enum { kBindingCount = 2 };

    InheritVelocityModulePropertyBindings();
    static const char* const kNames[kBindingCount];

private:
    ParticleBindingKind KindOf(int32_t index) const override;
    void* FieldOf(ParticleSystemBindingTarget& system, int32_t index) override;
};
