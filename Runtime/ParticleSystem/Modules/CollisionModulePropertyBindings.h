#pragma once
// The collision module's nine bindings: its flag, the three factors' scalars,
// the kill speeds, the two collider switches and the radius scale.
#include "Runtime/ParticleSystem/Modules/ParticleSystemPropertyBindings.h"

class CollisionModulePropertyBindings final : public ParticleModuleBindingTable
{
public:
    enum { kBindingCount = 9 };

    CollisionModulePropertyBindings();
    static const char* const kNames[kBindingCount];

private:
    ParticleBindingKind KindOf(int32_t index) const override;
    void* FieldOf(ParticleSystemBindingTarget& system, int32_t index) override;
};
