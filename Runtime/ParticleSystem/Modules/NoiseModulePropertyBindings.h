#pragma once
// The noise module's twelve bindings: the flag, the strength, scroll and
// remap scalars, the frequency, octave multiplier and scale (stored
// unclamped) and damping, which any value but 0 turns on.
#include "Runtime/ParticleSystem/Modules/ParticleSystemPropertyBindings.h"

class NoiseModulePropertyBindings final : public ParticleModuleBindingTable
{
public:
    enum { kBindingCount = 12 };

    NoiseModulePropertyBindings();
    static const char* const kNames[kBindingCount];

private:
    ParticleBindingKind KindOf(int32_t index) const override;
    void* FieldOf(ParticleSystemBindingTarget& system, int32_t index) override;
};
