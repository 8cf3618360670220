#pragma once
// The texture sheet module's three bindings: the flag and the scalars of
// the frame over time and the start frame, written without the load's
// 0..0.9999 clamp.
#include "Runtime/ParticleSystem/Modules/ParticleSystemPropertyBindings.h"

class UVModulePropertyBindings final : public ParticleModuleBindingTable
{
public:
    enum { kBindingCount = 3 };

    UVModulePropertyBindings();
    static const char* const kNames[kBindingCount];

private:
    ParticleBindingKind KindOf(int32_t index) const override;
    void* FieldOf(ParticleSystemBindingTarget& system, int32_t index) override;
};
