#pragma once
// GPU post-processing of cube render textures with built-in shaders, one
// full-face quad per face and mip: a blend of two cubes ("Hidden/CubeBlend")
// and the chain of ever blurrier mips that rough reflections sample
// ("Hidden/CubeBlur", "Hidden/CubeCopy"). Main thread only.
#include <cstdint>

class GfxDevice;
class Material;
class RenderTexture;
class ShaderPropertySheet;

// What CubemapConvolve did. Failure is its own status, so that a failed call
// never reads as a filter set back to trilinear.
enum CubemapConvolveStatus : int32_t
{
    kCubemapConvolveFailed = -1,
    kCubemapConvolveUnchanged = 0,
    // A's filtering (and, after a full convolution, B's) is trilinear again.
    kCubemapConvolveTrilinear = 1
};

// The material and pass quads are drawn with, and the sheet of the next
// quad's values.
struct CubeFaceDrawRecord
{
    Material* material;
    uint32_t channels;
    ShaderPropertySheet* sheet;
};

// One face quad into (mip, face) of the texture at the depth: the record's
// sheet applied and emptied, its corners sampling the face's directions.
void DrawCubeFace(GfxDevice& device, CubeFaceDrawRecord& record, RenderTexture& texture, int32_t mip, int32_t face, float depth);

// destination = A and B mixed by blend (clamped to 0..1), every mip (only mip
// 0 with automatic mips or without mips). 0 while the shader is missing, else 1.
int32_t CubemapBlend(RenderTexture* a, RenderTexture* b, RenderTexture* destination, float blend);

// Blurs mips first..last (-1: all) of A for the faces of the mask, ping-
// ponging with B so that no pass reads the mip it writes; options bit 0 skips
// the copy of mip first - 1. A full convolution (once the 1x1 mip was
// reached) copies the chain into B and rebuilds A's mips from it with widening
// lobes. Failed, without drawing, for a null texture or a missing shader.
CubemapConvolveStatus CubemapConvolve(RenderTexture* a, RenderTexture* b, uint32_t options, uint32_t faceMask, int32_t firstMip, int32_t lastMip,
    bool fullConvolution);

// Engine clean-up: the cached materials are forgotten.
void ForgetCubemapFilterMaterials();
