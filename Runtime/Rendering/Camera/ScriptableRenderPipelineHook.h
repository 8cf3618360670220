#pragma once
// The seam through which cameras hand their rendering to a script-side
// render pipeline: while the graphics settings name a pipeline asset and
// the script bridge is up, the script bridge's hook renders them instead of
// the built-in loop. Without a hook no pipeline is active.
#include <cstddef>

class Camera;

struct ScriptableRenderPipelineHook
{
    bool (*isActive)();
    // Renders the cameras in one call and empties each camera's
    // intermediate renderers afterwards.
    void (*render)(Camera* const* cameras, size_t count);
};

// Main thread; null removes it. The record must outlive its installation.
void SetScriptableRenderPipelineHook(const ScriptableRenderPipelineHook* hook);
bool IsScriptableRenderPipelineActive();
void RenderWithScriptableRenderPipeline(Camera* const* cameras, size_t count);
