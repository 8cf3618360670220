#pragma once
// The hook through which a cull reaches the camera's script-side
// "OnPreCull" handlers; none while the script bridge does not install one.
class Camera;

typedef void (*CameraPreCullScriptHook)(Camera& camera);

// Main thread; null removes it.
void SetCameraPreCullScriptHook(CameraPreCullScriptHook hook);
