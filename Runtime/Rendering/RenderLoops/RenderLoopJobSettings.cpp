/*
 * Keeps one process-wide settings object and hooks a worker-count query into the device; the query
 * reads the switch at each call, so changing it needs no new install.
 */
#include "Runtime/Rendering/RenderLoops/RenderLoopJobSettings.h"

#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/GfxDevice/GfxDeviceHooks.h"

RenderLoopJobSettings& GetRenderLoopJobSettings()
{
    static RenderLoopJobSettings s_Settings;
    return s_Settings;
}

int32_t GetRenderLoopJobWorkerCount()
{
    return GetRenderLoopJobSettings().graphicsJobs ? GetWorkerThreadCount() : 0;
}

void InstallRenderLoopJobSettings()
{
    GetGfxDeviceHooks().renderJobWorkerCount = &GetRenderLoopJobWorkerCount;
}

void RemoveRenderLoopJobSettings()
{
    // Withdrawn only while it is still this function, so a hook installed by others stays.
    GfxDeviceHooks& hooks = GetGfxDeviceHooks();
    if (hooks.renderJobWorkerCount == &GetRenderLoopJobWorkerCount)
        hooks.renderJobWorkerCount = nullptr;
}
