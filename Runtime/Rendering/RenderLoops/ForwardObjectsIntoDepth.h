#pragma once
// Objects the forward loop drew, drawn again into the camera's depth and
// depth-normals textures, so that those textures hold what the deferred
// buffers left out (and, on the forward path, nothing: it has no textures
// to hand over).
#include "Runtime/Rendering/RenderLoops/RenderObjectData.h"
#include "Runtime/Core/Containers/DynamicArray.h"

class RenderLoopContext;
class RenderTexture;
struct ShaderPassContext;

// Nothing without a depth texture or objects. Depth: unless skipDepth, when
// depth textures carry stencil and the camera asks for depth, the depth
// pass over the objects into the depth texture (with the camera's depth
// surface when useCameraDepthSurface). Depth-normals: when the texture is
// given, the camera asks for it and the settings name a loadable
// depth-normals shader, the replacement pass by "RenderType" into it with
// the camera's depth surface. Each is followed by a fresh camera setup
// (viewport only after a deferred path).
void RenderForwardObjectsIntoDepth(RenderLoopContext& context, RenderTexture* depthTexture, RenderTexture* depthNormalsTexture,
    const dynamic_array<RenderObjectData>& objects, bool useCameraDepthSurface, bool skipDepth, bool afterDeferred,
    ShaderPassContext& passContext);
