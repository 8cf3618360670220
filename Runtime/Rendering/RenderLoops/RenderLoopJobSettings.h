#pragma once
// RenderLoopJobSettings: the process-wide switch that lets the render loops
// split their draws over the job system's workers. The device asks it for
// its render job count through its hook while the camera module runs.
#include <cstdint>

struct RenderLoopJobSettings
{
    bool graphicsJobs = false;
};

RenderLoopJobSettings& GetRenderLoopJobSettings();

// The job system's worker count while graphics jobs are on, else 0 (the
// device then runs one job).
int32_t GetRenderLoopJobWorkerCount();

// Installs (and withdraws) the device hook answering the worker count.
void InstallRenderLoopJobSettings();
void RemoveRenderLoopJobSettings();
