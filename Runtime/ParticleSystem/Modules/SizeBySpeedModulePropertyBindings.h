#pragma once
// The size-by-speed module's six bindings: the flag, the three curves'
// scalars and the two ends of the speed range, written unrepaired.
#include "Runtime/ParticleSystem/Modules/ParticleSystemPropertyBindings.h"

class SizeBySpeedModulePropertyBindings final : public ParticleModuleBindingTable
{
public:
    enum { kBindingCount = 6 };

    SizeBySpeedModulePropertyBindings();
    static const char* const kNames[kBindingCount];

private:
    ParticleBindingKind KindOf(int32_t index) const override;
    void* FieldOf(ParticleSystemBindingTarget& system, int32_t index) override;
};
