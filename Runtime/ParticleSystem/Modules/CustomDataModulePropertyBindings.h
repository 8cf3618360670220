#pragma once
// The custom data module's 25 bindings: the flag, the scalars of both
// streams' four curves, and the components of both streams' two constant
// colours; modes and component counts are not bindable.
#include "Runtime/ParticleSystem/Modules/ParticleSystemPropertyBindings.h"

class CustomDataModulePropertyBindings final : public ParticleModuleBindingTable
{
public:
    enum { kBindingCount = 25 };

    CustomDataModulePropertyBindings();
    static const char* const kNames[kBindingCount];

private:
    ParticleBindingKind KindOf(int32_t index) const override;
    void* FieldOf(ParticleSystemBindingTarget& system, int32_t index) override;
};
