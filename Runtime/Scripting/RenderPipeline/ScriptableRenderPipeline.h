#pragma once
// The native side of the scriptable render pipeline hand-off: whether the
// graphics settings' pipeline asset is active, and the call of the script
// RenderPipelineManager that renders a camera list through it. Installed
// into the camera code's hand-off seam while the script bridge is up.
#include <cstddef>

class Camera;

// The scripting manager exists and the graphics settings' render-pipeline
// asset resolves to an object.
bool IsScriptRenderPipelineAssetActive();
// Without the scripting manager nothing happens. Otherwise one call of
// "DoRenderLoop_Internal" with the asset's script object (or null), the
// cameras' script objects and the address of a new render context; then
// each camera's intermediate renderers are emptied and the context ends.
void RenderCamerasWithScriptRenderPipeline(Camera* const* cameras, size_t count);

void InstallScriptableRenderPipelineHook();
void RemoveScriptableRenderPipelineHook();
