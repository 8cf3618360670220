/*
 * Keeps one pointer to the installed hook and forwards calls to it; with none installed, the query
 * answers false and a render request does nothing.
 */
#include "Runtime/Rendering/Camera/ScriptableRenderPipelineHook.h"

namespace
{
const ScriptableRenderPipelineHook* s_ScriptableRenderPipelineHook = nullptr;
}

void SetScriptableRenderPipelineHook(const ScriptableRenderPipelineHook* hook)
{
    s_ScriptableRenderPipelineHook = hook;
}

bool IsScriptableRenderPipelineActive()
{
    return s_ScriptableRenderPipelineHook != nullptr && s_ScriptableRenderPipelineHook->isActive();
}

void RenderWithScriptableRenderPipeline(Camera* const* cameras, size_t count)
{
    if (s_ScriptableRenderPipelineHook != nullptr)
        s_ScriptableRenderPipelineHook->render(cameras, count);
}
