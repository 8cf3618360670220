#pragma once
// The OpenGL ES device's record of a texture id: its GL texture and what the
// device knows of it. Kept in the process-wide texture-id registry.
#include <cstdint>
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

struct TextureRecordGLES
{
    uint32_t name;              // 0 until the GL texture exists
    uint64_t lastGpuWriteEpoch; // the barrier tracker's epoch of the last GPU write
    uint32_t target;
    uint32_t formatIndex;       // row of the GL format table
    uint32_t width, height, depth;
    uint32_t mipCount;
    uint32_t imageFormat;
};

// The id's record, made (1 × 1 × 1 RGBA8 2D, no GL texture yet) and
// registered when absent; null only when the registry cannot take it.
TextureRecordGLES* GetOrCreateTextureRecordGLES(TextureID texture);
// The id's record, or null.
TextureRecordGLES* FindTextureRecordGLES(TextureID texture);
