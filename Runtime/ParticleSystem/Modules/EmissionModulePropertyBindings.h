#pragma once
// The emission module's 44 bindings: enabled, the two rates' scalars, then
// each burst field for the eight slots in slot order, and the burst count,
// which a write keeps within the eight slots.
#include "Runtime/ParticleSystem/Modules/ParticleSystemPropertyBindings.h"

class EmissionModulePropertyBindings final : public ParticleModuleBindingTable
{
public:
    enum { kBindingCount = 44 };

    EmissionModulePropertyBindings();
    static const char* const kNames[kBindingCount];

private:
    ParticleBindingKind KindOf(int32_t index) const override;
    void* FieldOf(ParticleSystemBindingTarget& system, int32_t index) override;
    void AfterWrite(ParticleSystemModules& modules, int32_t index) override;
};
