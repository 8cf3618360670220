/*
 * Ties the custom render texture manager to the module callbacks. Initialisation creates the
 * manager and then installs the frame update and the device-created reset; clean-up takes both
 * hooks away before destroying it. The hooks are plain functions that look the manager up on each
 * call and do nothing when there is none.
 */
#include "Runtime/Rendering/CustomRenderTextures/CustomRenderTextureModule.h"

#include "Runtime/Rendering/CustomRenderTextures/CustomRenderTextureManager.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Graphics/Texture/TextureSeams.h"
#include "Runtime/Player/Registration/ModuleCallbackRegistry.h"

namespace
{
void UpdateCustomRenderTexturesOfFrame()
{
    if (CustomRenderTextureManager* manager = GetCustomRenderTextureManager())
        manager->Update(false);
}

void ResetCustomRenderTextures()
{
    if (CustomRenderTextureManager* manager = GetCustomRenderTextureManager())
        manager->OnGraphicsReset();
}

void CustomRenderTextureModuleInitialize()
{
    CreateCustomRenderTextureManager();
    SetCustomRenderTexturesUpdate(&UpdateCustomRenderTexturesOfFrame);
    GetGlobalCallbacks().afterGfxDeviceCreated.Register(&ResetCustomRenderTextures);
}

void CustomRenderTextureModuleCleanup()
{
    // Undoes initialisation in reverse, so neither hook is still installed once the manager is
    // gone.
    GetGlobalCallbacks().afterGfxDeviceCreated.Unregister(&ResetCustomRenderTextures);
    SetCustomRenderTexturesUpdate(nullptr);
    DestroyCustomRenderTextureManager();
}

// Fills the registry's perModule slot, as this module has no work there.
void CustomRenderTextureModuleNoStep() {}
}

void RegisterCustomRenderTextureModule()
{
    ModuleCallbackRegistry& registry = GetModuleCallbackRegistry();
    registry.initialize.Register(&CustomRenderTextureModuleInitialize);
    registry.perModule.Register(&CustomRenderTextureModuleNoStep);
    registry.cleanup.Register(&CustomRenderTextureModuleCleanup);
}
