#pragma once
// The lights module's eight bindings: its flags, the ratio and the scalars
// of the range and intensity curves.
#include "Runtime/ParticleSystem/Modules/ParticleSystemPropertyBindings.h"

class LightsModulePropertyBindings final : public ParticleModuleBindingTable
{
public:
    enum { kBindingCount = 8 };

    LightsModulePropertyBindings();
    static const char* const kNames[kBindingCount];

private:
    ParticleBindingKind KindOf(int32_t index) const override;
    void* FieldOf(ParticleSystemBindingTarget& system, int32_t index) override;
};
