#pragma once
// The clamp-velocity module's six bindings; the magnitude curve's scalar is
// bound under the curve's own name.
#include "Runtime/ParticleSystem/Modules/ParticleSystemPropertyBindings.h"

class ClampVelocityModulePropertyBindings final : public ParticleModuleBindingTable
{
public:
    enum { kBindingCount = 6 };

    ClampVelocityModulePropertyBindings();
    static const char* const kNames[kBindingCount];

private:
    ParticleBindingKind KindOf(int32_t index) const override;
    void* FieldOf(ParticleSystemBindingTarget& system, int32_t index) override;
};
