/*
 * Lets the shader code reach grab textures and the variant warm-up through a table of hooks
 * instead of calling them directly. Initialising fills in both hooks, and cleaning up returns the
 * grab textures and resets the whole table; registration hands these steps to the module registry.
 */
#include "Runtime/Rendering/ShaderRendering/ShaderRenderingModule.h"
#include "Runtime/Graphics/RenderTexture/RenderTexture.h"
#include "Runtime/Player/Registration/ModuleCallbackRegistry.h"
#include "Runtime/Rendering/ShaderRendering/GrabTextures.h"
#include "Runtime/Rendering/ShaderRendering/ShaderVariantCollection.h"
#include "Runtime/Shaders/ShaderRenderingHooks.h"

namespace
{
// Gives GrabTextureNow the hook's signature, converting the texture to the interface that shaders
// bind.
const IShaderTexture* GrabTextureNowForShaders(int32_t nameID, bool isDefaultName)
{
    return GrabTextureNow(nameID, isDefaultName);
}

void ShaderRenderingModuleNoStep() {}
}

void ShaderRenderingModuleInitialize()
{
    ShaderRenderingHooks& hooks = GetShaderRenderingHooks();
    hooks.grabTextureNow = GrabTextureNowForShaders;
    hooks.warmUpVariantCollection = WarmUpShaderVariants;
}

void ShaderRenderingModuleCleanup()
{
    ReleaseGrabTextures();
    GetShaderRenderingHooks() = ShaderRenderingHooks();
}

void RegisterShaderRenderingModule()
{
    ModuleCallbackRegistry& registry = GetModuleCallbackRegistry();
    registry.initialize.Register(&ShaderRenderingModuleInitialize);
    registry.perModule.Register(&ShaderRenderingModuleNoStep);
    registry.cleanup.Register(&ShaderRenderingModuleCleanup);
}
