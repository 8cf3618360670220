/*
 * Draws one immediate-mode quad at a fixed depth just in front of the view, passing each corner's
 * camera-space point through the normal channel.
 */
#include "Runtime/Rendering/RenderLoops/ViewRayQuad.h"

#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/GfxDevice/GfxDevice.h"

void DrawViewRayQuad(GfxDevice& device, const Camera& camera, uint32_t channels, const Rectf& rect, float depth)
{
    const float right = rect.x + rect.width;
    const float top = rect.y + rect.height;
    // The corners run round the edge, (x, y), (x, top), (right, top), (right, y); swapping two
    // neighbours would fold the quad.
    const float corners[4][2] = { { rect.x, rect.y }, { rect.x, top }, { right, top }, { right, rect.y } };
    // Just in front of the view: inside a near plane of 0 as of -1.
    const float z = -0.1f;
    device.ImmediateBegin(kPrimitiveQuads, channels);
    for (const float* corner : corners)
    {
        const Vector3f ray = camera.ViewportToCameraPoint(Vector3f(corner[0], corner[1], depth));
        device.ImmediateNormal(ray.x, ray.y, ray.z);
        device.ImmediateVertex(corner[0], corner[1], z);
    }
    device.ImmediateEnd();
}
