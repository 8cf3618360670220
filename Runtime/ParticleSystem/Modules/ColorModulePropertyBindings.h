#pragma once
// The colour module's nine bindings: the flag and the eight components of
// the gradient's two constant colours (the keys are not bindable).
#include "Runtime/ParticleSystem/Modules/ParticleSystemPropertyBindings.h"

class ColorModulePropertyBindings final : public ParticleModuleBindingTable
{
public:
    enum { kBindingCount = 9 };

    ColorModulePropertyBindings();
    static const char* const kNames[kBindingCount];

private:
    ParticleBindingKind KindOf(int32_t index) const override;
    void* FieldOf(ParticleSystemBindingTarget& system, int32_t index) override;
};
