#pragma once
// The shape module's twenty bindings. The type, the modes, the placement
// mode and the mesh references have none; a write neither repairs nor
// rebuilds anything.
#include "Runtime/ParticleSystem/Modules/ParticleSystemPropertyBindings.h"

class ShapeModulePropertyBindings final : public ParticleModuleBindingTable
{
public:
    enum { kBindingCount = 20 };

    ShapeModulePropertyBindings();
    static const char* const kNames[kBindingCount];

private:
    ParticleBindingKind KindOf(int32_t index) const override;
    void* FieldOf(ParticleSystemBindingTarget& system, int32_t index) override;
};
