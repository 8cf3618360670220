#pragma once
// What the halo and lens flare passes share: their built-in material, the
// block their geometry jobs are allocated in, and the device matrices they
// draw with.
#include <cstdint>

class GfxDevice;
class Material;
struct ChunkFillJob;

// The material of the graphics settings' built-in shader of the type (at
// least one pass), made on first use and kept by instance id in materialID,
// so that a destroyed one is made again. Null without the shader.
Material* GetEffectMaterial(int32_t builtinShaderType, int32_t& materialID);

// The completion of a batch of geometry jobs whose pointer array starts the
// one block holding the pointers and the records.
void FreeEffectJobBlock(ChunkFillJob** jobs, int32_t count);

// World identity, and view identity unless the geometry is in world space
// (stereo cameras). Callers keep the matrices in a DeviceMatricesScope.
void SetEffectMatrices(GfxDevice& device, bool worldSpace);
