/*
 * The fixture creates the manager before a test body runs, and MakeCustom adds textures that it
 * keeps track of. On destruction the textures go first and the manager last.
 */
#pragma once
// Test support for custom render textures: the manager for the case, and
// textures made directly (configured, then awoken into the manager's lists)
// and destroyed with the case.
#include <functional>
#include <vector>
#include "Runtime/Rendering/Blit/BlitShaderTestSupport.h"
#include "Runtime/Rendering/CustomRenderTextures/CustomRenderTexture.h"
#include "Runtime/Rendering/CustomRenderTextures/CustomRenderTextureManager.h"

class CustomRenderTextureTest : public BlitTest
{
protected:
    CustomRenderTextureTest() { CreateCustomRenderTextureManager(); }
    ~CustomRenderTextureTest() override
    {
        // Textures are destroyed while the manager still exists. The list holds raw pointers, so a
        // test must not destroy a texture from MakeCustom itself, or it would be destroyed twice.
        for (CustomRenderTexture* texture : m_Custom)
            DestroySingleObject(texture);
        DestroyCustomRenderTextureManager();
    }

    // The size and the caller's settings are applied after Reset, which would otherwise overwrite
    // them, and before AwakeAfterLoad, so the texture awakes already configured.
    CustomRenderTexture* MakeCustom(int32_t width, int32_t height, const std::function<void(CustomRenderTexture&)>& configure = nullptr)
    {
        CustomRenderTexture* texture = static_cast<CustomRenderTexture*>(ObjectFactoryOf<CustomRenderTexture>(kMemBaseObject, kCreateObjectDefault));
        Object::AllocateAndAssignInstanceID(texture);
        texture->Reset();
        texture->SetWidth(width);
        texture->SetHeight(height);
        if (configure)
            configure(*texture);
        texture->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        m_Custom.push_back(texture);
        return texture;
    }

    CustomRenderTextureManager& Manager() { return *GetCustomRenderTextureManager(); }

private:
    std::vector<CustomRenderTexture*> m_Custom;
};
