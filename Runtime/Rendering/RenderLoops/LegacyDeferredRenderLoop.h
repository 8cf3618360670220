#pragma once
// The legacy deferred lighting loop: the opaque objects draw their normals
// and specular into one target, every light accumulates into a light
// buffer, and the objects draw again reading it. It shares the draw order,
// stencil bits, light-layer table and light volumes of the deferred shading
// loop; objects whose shader has no legacy subshader go back to the
// caller's forward list.
#include "Runtime/Rendering/RenderLoops/RenderObjectData.h"
#include "Runtime/Core/Containers/DynamicArray.h"

class CullResults;
class RenderLoopContext;
class RenderTexture;

// The outputs: the depth texture (the normals buffer, or on renderer id 8
// the base-pass depth or elsewhere a depth copy), the depth-normals
// texture, and whether the depth texture is a copy.
void DoLegacyDeferredRenderLoop(RenderLoopContext& context, const dynamic_array<RenderObjectData>& objects, dynamic_array<RenderObjectData>& forwardList,
    CullResults& results, RenderTexture*& depthTexture, RenderTexture*& depthNormalsTexture, bool& depthIsCopy);
