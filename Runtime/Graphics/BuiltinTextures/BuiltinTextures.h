#pragma once
// The small textures the renderer makes in code once per process (white,
// black, normal-map default, dither masks, attenuation and specular look-up
// tables, the per-dimension defaults), their binding to the device's
// built-in texture properties, and the per-dimension default tables.
#include <cstdint>
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class Texture;
class Texture2D;

// A texture environment: a device texture and its dimension.
struct BuiltinTexEnv
{
    TextureID textureID = 0;
    int32_t dimension = 0;
};

enum { kBuiltinDefaultDimensionCount = 7, kBuiltinBoundTextureCount = 21 };

// Creates the textures on the first call (later calls only bind again),
// fills the default tables, then BindBuiltinTextures. 3D, 2D-array and
// cube-array textures only where the device supports them.
void InitializeBuiltinTextures();
// The device's built-in texture properties 0-20 get their textures' IDs
// and dimensions.
void BindBuiltinTextures();
// Destroys the textures still alive and forgets them; the next
// initialisation makes them again (texture-class clean-up).
void CleanupBuiltinTextures();

Texture2D* GetWhiteTexture();
Texture2D* GetBlackTexture();
Texture2D* GetAttenuationTexture();
Texture2D* GetHaloTexture();
Texture* GetBlackCubeTexture();
TextureID GetBlackTextureID();
TextureID GetBlackCubeTextureID();
// By texture dimension (0-6); 0 / empty outside that range.
TextureID GetDefaultTextureID(int32_t dimension);
BuiltinTexEnv GetDefaultTexEnv(int32_t dimension);
