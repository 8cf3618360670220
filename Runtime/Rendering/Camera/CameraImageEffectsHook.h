#pragma once
// The hook through which a camera made from code or instantiated has the
// enabled script components of its GameObject add their "OnRenderImage"
// filters to it; none while the script bridge does not install one.
class Camera;

typedef void (*CameraImageEffectsHook)(Camera& camera);

// Main thread; null removes it.
void SetCameraImageEffectsHook(CameraImageEffectsHook hook);
CameraImageEffectsHook GetCameraImageEffectsHook();
