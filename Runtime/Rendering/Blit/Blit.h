#pragma once
// Blits: a source texture drawn through a material into a destination render
// target with one full-screen quad per shader pass. Cameras copy their
// intermediate targets with them, the image-filter chain moves pictures
// between temporaries, and command buffers run their blit commands through
// BlitCore. Main thread only.
#include <cstdint>
#include "Runtime/Core/Math/Vector2.h"

class Material;
class RenderTexture;
class Shader;
class SharedMaterialData;
class Texture;
struct ShaderPassContext;

// Option bits of BlitWithMaterial and BlitCore.
enum BlitOptions : uint32_t
{
    // The destination becomes the render target.
    kBlitSetRenderTarget = 1u << 0,
    // The source (when there is one) is bound as _MainTex of the blit's own
    // sheet, with the blit's scale and offset.
    kBlitBindMainTex = 1u << 1,
    // Passed on to the render-target switch (the viewport is left alone).
    kBlitKeepViewport = 1u << 2
};

// The plain copy. A null source with a destination grabs the pixels of the
// current target (the current camera's render rectangle, else the whole
// destination) instead of drawing; source == destination does nothing. The
// material is the cached depth, texture-array or plain copy by the source.
void BlitTexture(Texture* source, RenderTexture* destination, int32_t depthSlice, bool keepViewport);

// Through a material: its shared data brought up to date, _MainTex bound
// when the material has one, then BlitCore with its shader and name.
void BlitWithMaterial(ShaderPassContext& context, Texture* source, RenderTexture* destination, int32_t depthSlice, Material& material,
    int32_t pass, uint32_t options, int32_t cubeFace, const Vector2f& scale, const Vector2f& offset);

// The common body. pass -1 draws every pass of the shader's active subshader
// in order; any other pass outside [0, pass count) logs an error and touches
// nothing. Device matrices, wireframe and the context's keywords are as
// before afterwards.
void BlitCore(ShaderPassContext& context, Texture* source, RenderTexture* destination, int32_t depthSlice, const SharedMaterialData& material,
    const char* materialName, Shader* shader, int32_t pass, uint32_t options, int32_t cubeFace, const Vector2f& scale, const Vector2f& offset);

// The cached copy materials, made on first use from the built-in shaders
// found by name (hide flags 61); null, with an error, while a shader is
// missing (retried on the next call).
Material* GetBlitCopyMaterial(bool fromTextureArray);
Material* GetBlitCopyDepthMaterial();
// Engine clean-up: the cached pointers are forgotten (the materials go with
// the other objects).
void ForgetBlitMaterials();
