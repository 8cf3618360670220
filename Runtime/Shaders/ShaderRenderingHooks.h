#pragma once
// What the shader code asks of its own services built into the camera
// library (Runtime/Rendering/ShaderRendering/): those take textures from the
// camera's temporary pool and draw with the camera's matrix helpers, so the
// graphics library reaches them through these entries. Null until the
// camera library installs them: an immediate grab then grabs nothing and a
// warm-up warms nothing.
#include <cstdint>

class IShaderTexture;
class ShaderVariantCollection;

struct ShaderRenderingHooks
{
    // The texture of an immediate grab into nameID, copied from the current
    // target; null when no camera renders or the pool gave none.
    const IShaderTexture* (*grabTextureNow)(int32_t nameID, bool isDefaultName) = nullptr;
    void (*warmUpVariantCollection)(ShaderVariantCollection& collection) = nullptr;
};

ShaderRenderingHooks& GetShaderRenderingHooks();
