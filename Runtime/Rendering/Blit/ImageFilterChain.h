#pragma once
// The image-filter chain: a camera's image filters run one after another,
// ping-ponging between temporary render textures from the pool, after the
// opaque geometry or on the final image. A null texture is the back buffer.
// Main thread only.
#include <cstdint>
#include "Runtime/Rendering/RenderLoops/RenderLoop.h"

class RenderTexture;
struct RenderTextureDesc;

namespace ImageFilterChain
{
// Runs the filters from source to destination. Nothing at all without
// non-power-of-two render textures. Without filters a differing source is
// copied; a destination that is the chain's own source is written through a
// temporary copied back at the end.
void DoRender(RenderTexture* source, RenderTexture* destination, const dynamic_array<ImageFilter>& filters);
// The opaque chain over the current stack's source texture; answers the
// stack's current target (null without a current stack).
RenderTexture* RenderOpaqueFilters(const dynamic_array<ImageFilter>& filters);
// The final chain from the stack's source to its destination; answers the
// stack's final target for its last camera, else its current target.
RenderTexture* RenderFinalFilters(const dynamic_array<ImageFilter>& filters);

// Pooled temporaries named "ImageEffects Temp", upright, without depth
// unless asked, in the camera colour format for the HDR wish: one shaped
// like the descriptor, or one of the screen's size (halves on request).
RenderTexture* GetTempTextureLike(const RenderTextureDesc& desc, bool hdr);
RenderTexture* GetTempScreenTexture(bool depth, bool hdr, int32_t antiAliasing, bool halfWidth, bool halfHeight, bool textureArray);
// The texture's surfaces (created first; nothing when that fails) or the
// back buffer's: colour contents discarded, the depth's pending resolve
// cleared.
void PrepareTargetForOverwrite(RenderTexture* texture);
}

// Multisampled surfaces of the texture (or the back buffer) asked to be
// resolved (on) or not.
void SetSurfacesUseResolvedBuffer(RenderTexture* texture, bool on);
