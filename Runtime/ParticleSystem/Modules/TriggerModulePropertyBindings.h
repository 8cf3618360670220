#pragma once
// The trigger module's two bindings: its flag and the radius scale.
#include "Runtime/ParticleSystem/Modules/ParticleSystemPropertyBindings.h"

class TriggerModulePropertyBindings final : public ParticleModuleBindingTable
{
public:
    enum { kBindingCount = 2 };

    TriggerModulePropertyBindings();
    static const char* const kNames[kBindingCount];

private:
    ParticleBindingKind KindOf(int32_t index) const override;
    void* FieldOf(ParticleSystemBindingTarget& system, int32_t index) override;
};
