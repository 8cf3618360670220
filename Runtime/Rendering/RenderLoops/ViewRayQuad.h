#pragma once
// The full-screen (or light-rectangle) quad of passes that rebuild
// positions from depth: each corner carries, as its normal, the camera-space
// point of that viewport corner at a depth.
#include <cstdint>
#include "Runtime/Core/Math/Rect.h"

class Camera;
class GfxDevice;

// An immediate quad over the rectangle (viewport units, in the 0..1
// orthographic space the caller loaded), each corner's normal the camera's
// ViewportToCameraPoint of that corner at depth.
void DrawViewRayQuad(GfxDevice& device, const Camera& camera, uint32_t channels, const Rectf& rect, float depth);
