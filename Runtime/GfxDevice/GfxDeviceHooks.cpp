/*
 * Holds the process-wide hook table, resource callbacks and default texture ids; a dimension
 * outside 0 to 6 reads as 0 and is ignored on write.
 */
#include "Runtime/GfxDevice/GfxDeviceHooks.h"

namespace
{
GfxDeviceHooks s_Hooks;
TextureID s_DefaultTextures[7] = {};
}

GfxDeviceHooks& GetGfxDeviceHooks()
{
    return s_Hooks;
}

GfxDeviceResourceCallbacks& GetGfxDeviceResourceCallbacks()
{
    // Constant initialisation lets static initialisers elsewhere register callbacks in any order.
    static constinit GfxDeviceResourceCallbacks s_ResourceCallbacks;
    return s_ResourceCallbacks;
}

TextureID GetDefaultTextureForDimension(int32_t dimension)
{
    return dimension >= 0 && dimension < 7 ? s_DefaultTextures[dimension] : 0;
}

void SetDefaultTextureForDimension(int32_t dimension, TextureID texture)
{
    if (dimension >= 0 && dimension < 7)
        s_DefaultTextures[dimension] = texture;
}
