#pragma once
// Grab textures: temporary textures of the camera's pool, named
// "GrabPass Temp". A named grab keeps its texture until the camera's
// rendering ends (ReleaseGrabTextures) or the pool's frame clean-up
// (ForgetGrabTextures), so later grabs of the name reuse it; each default-
// name grab takes a fresh texture and returns the previous one. Main thread.
#include <cstdint>

class Camera;
class RenderTexture;
struct GrabPassMap;

namespace Varnith
{
class Pass;
}

// The texture for a grab into nameID by the camera: the whole active render
// texture's size, else the camera's viewport in pixels, in the camera's
// target format. A newly taken texture gets its surfaces, no flip and
// bilinear filtering, and when grabNow holds the current target's
// rectangle. reused tells that a named texture was taken again (no copy).
// Null when the pool gave none.
RenderTexture* GetGrabTexture(Camera& camera, int32_t nameID, bool isDefaultName, bool grabNow, bool& reused);

// The render loop's preparation of a grab pass: a sheet in the map for the
// pass's grab name, bound to its texture (also in the global pass context's
// sheet). True at once when the map has the name; false when no texture
// with a colour surface came.
bool PrepareGrabPass(GrabPassMap& grabMap, const Varnith::Pass& pass, Camera& camera);

// Returns every grab texture to the pool and empties the list.
void ReleaseGrabTextures();
// Drops them without returning them: the pool destroyed them already.
void ForgetGrabTextures();

// The immediate grab: GetGrabTexture with the rendering camera, copying
// now; null without a rendering camera or a texture with a colour surface.
RenderTexture* GrabTextureNow(int32_t nameID, bool isDefaultName);
