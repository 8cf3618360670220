#pragma once
// The seam to the textures module: what the quality settings hand to every
// texture when a level is applied. Until the textures module installs itself
// callers skip the step.
#include <cstdint>

class ITextureModule
{
public:
    virtual ~ITextureModule() = default;

    // The level's "textureQuality": top mip levels skipped at upload; with
    // reload set, textures holding reloadable data are uploaded again.
    virtual void SetMasterTextureLimit(int32_t limit, bool reloadTextures) = 0;
    // The level's "anisotropicTextures": 0 off, 1 per texture, 2 forced on.
    virtual void SetAnisotropicFilteringMode(int32_t mode, bool force) = 0;
    // The custom render textures' frame update.
    virtual void UpdateCustomRenderTextures() {}
};

// Null until the textures module installs itself.
ITextureModule* GetTextureModule();
// Installs (or, with null, removes) the module; main thread.
void SetTextureModule(ITextureModule* module);
