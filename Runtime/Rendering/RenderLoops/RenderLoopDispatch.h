#pragma once
// DoRenderLoop: the entry every camera's render ends in. It copies what the
// loops read into the render's context, builds the draw records, draws the
// opaque objects, the skybox and then the transparent objects with the
// forward loop.
#include <cstdint>

class Camera;
class CullResults;
struct RenderLoop;

// The loop's context must exist (CreateRenderLoopContext). The deferred
// paths draw their opaque objects forward until their loops exist.
void DoRenderLoop(RenderLoop& loop, int32_t renderingPath, CullResults& results, void* shadowMapCache, bool skipRenderQueueCallbacks);

// The device's view and projection from the camera; without the jittered
// projection a stored non-jittered one is used instead.
void SetCameraMatricesForPass(Camera& camera, bool useJitteredProjection);
