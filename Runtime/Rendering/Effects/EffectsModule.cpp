/*
 * Registers two empty callbacks and the clean-up that forgets the cube-filter materials with the
 * module callback registry; only the clean-up does any work.
 */
#include "Runtime/Rendering/Effects/EffectsModule.h"

#include "Runtime/Rendering/Effects/CubemapFilter.h"
#include "Runtime/Player/Registration/ModuleCallbackRegistry.h"

namespace
{
void EffectsModuleInitialize() {}
void EffectsModuleNoStep() {}
}

void RegisterEffectsModule()
{
    ModuleCallbackRegistry& registry = GetModuleCallbackRegistry();
    registry.initialize.Register(&EffectsModuleInitialize);
    registry.perModule.Register(&EffectsModuleNoStep);
    registry.cleanup.Register(&ForgetCubemapFilterMaterials);
}
