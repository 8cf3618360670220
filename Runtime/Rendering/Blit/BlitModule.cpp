/*
 * Hooks the blits into the engine's module callbacks: clean-up empties the cached material slots,
 * while the initialise and per-module steps do nothing.
 */
#include "Runtime/Rendering/Blit/BlitModule.h"

#include "Runtime/Rendering/Blit/Blit.h"
#include "Runtime/Player/Registration/ModuleCallbackRegistry.h"

namespace
{
void BlitModuleInitialize() {}
void BlitModuleNoStep() {}
}

void RegisterBlitModule()
{
    ModuleCallbackRegistry& registry = GetModuleCallbackRegistry();
    registry.initialize.Register(&BlitModuleInitialize);
    registry.perModule.Register(&BlitModuleNoStep);
    registry.cleanup.Register(&ForgetBlitMaterials);
}
