#pragma once
// The points of a camera's render where outside code may run: the camera's
// render-event callbacks and its command buffers.
#include <cstdint>

class Camera;
class RenderNodeQueue;
struct ShaderPassContext;

enum CameraEvent : int32_t
{
    kCameraEventBeforeGBuffer = 4,
    kCameraEventAfterGBuffer = 5,
    kCameraEventBeforeLighting = 6,
    kCameraEventAfterLighting = 7,
    kCameraEventBeforeFinalPass = 8,
    kCameraEventAfterFinalPass = 9,
    kCameraEventBeforeForwardOpaque = 10,
    kCameraEventAfterForwardOpaque = 11,
    kCameraEventBeforeSkybox = 14,
    kCameraEventAfterSkybox = 15,
    kCameraEventBeforeForwardTransparent = 16,
    kCameraEventAfterForwardTransparent = 17,
    kCameraEventAfterCameraRender = 20,
    kCameraEventBeforeReflections = 21,
    kCameraEventAfterReflections = 22
};

// Runs what is registered for the event on the camera (null: nothing): the
// render-event callbacks of events 10, 16 and 17 first, then the event's
// command buffers with the render's node queue (null: none to draw into).
void FireCameraEvent(Camera* camera, int32_t event, ShaderPassContext& context, RenderNodeQueue* queue);
