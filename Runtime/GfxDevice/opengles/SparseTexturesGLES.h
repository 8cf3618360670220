#pragma once
// Sparse (tiled) 2D textures: GL storage whose pages are committed tile by
// tile as data arrives, and the process-wide registry of their tile
// layouts, emptied at engine shut-down.
#include <cstddef>
#include <cstdint>
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class GfxDeviceGLES;

struct SparseTextureEntryGLES
{
    int32_t width, height;
    int32_t tileWidth, tileHeight;
    int32_t sparseMipCount;
    int32_t formatIndex; // row of the GL format table
    int32_t format;      // the texture format the tiles arrive in
};

// Makes the registry and its shut-down clean-up.
void RegisterSparseTexturesGLES();

// The tile size, or 1 x 1 (and no registry entry) when the storage could
// not be made. format: a texture format with a GL format row.
SparseTextureInfo CreateSparseTextureGLES(GfxDeviceGLES& device, TextureID texture, int32_t width, int32_t height, int32_t format, int32_t mipCount);
// Commits the tile's pages and uploads it (clamped to the mip's extent);
// null data uncommits them. Unknown textures, mips outside the sparse ones
// and data shorter than the tile are ignored (the last with a log).
void UploadSparseTextureTileGLES(GfxDeviceGLES& device, TextureID texture, int32_t tileX, int32_t tileY, int32_t mip, const uint8_t* data, size_t dataSize,
    int32_t rowPitch);
void DeleteSparseTextureGLES(TextureID texture);
// The registry's entry, or null.
const SparseTextureEntryGLES* FindSparseTextureGLES(TextureID texture);
