#pragma once
// The points of a camera's render where outside code may run: the camera's
// render-event callbacks now, the command buffers once they exist.
#include <cstdint>

class Camera;
class RenderNodeQueue;
struct ShaderPassContext;

enum CameraEvent : int32_t
{
    kCameraEventBeforeForwardOpaque = 10,
    kCameraEventAfterForwardOpaque = 11,
    kCameraEventBeforeSkybox = 14,
    kCameraEventAfterSkybox = 15,
    kCameraEventBeforeForwardTransparent = 16,
    kCameraEventAfterForwardTransparent = 17
};

// Runs what is registered for the event on the camera (null: nothing).
void FireCameraEvent(Camera* camera, int32_t event, ShaderPassContext& context, const RenderNodeQueue* queue);
