#pragma once
// The colour-by-speed module's eleven bindings: the flag, the eight
// components of the gradient's two constant colours and the two ends of the
// speed range, written unrepaired.
#include "Runtime/ParticleSystem/Modules/ParticleSystemPropertyBindings.h"

class ColorBySpeedModulePropertyBindings final : public ParticleModuleBindingTable
{
public:
    enum { kBindingCount = 11 };

    ColorBySpeedModulePropertyBindings();
    static const char* const kNames[kBindingCount];

private:
    ParticleBindingKind KindOf(int32_t index) const override;
    void* FieldOf(ParticleSystemBindingTarget& system, int32_t index) override;
};
