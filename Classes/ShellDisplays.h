#pragma once
// What the frame driving and the shutdown need of the display manager: the
// main display's rendering context around each frame, the per-frame
// rendering and present over every display, and the release of their engine
// surfaces and contexts. Null until the display manager provides it: frames then run
// without a context scope and nothing is presented or released.

class HostGLContext;

struct ShellDisplayModule
{
    // Creates the main display's surface (nothing when it exists).
    void (*initMainDisplayRendering)();
    // Makes the main display's rendering context current on the calling
    // thread; the answer goes back to leaveMainDisplayContext, which makes
    // the context that was current before current again.
    void* (*enterMainDisplayContext)();
    void (*leaveMainDisplayContext)(void* previous);
    // Around each frame's rendering, and its present, on the thread that
    // runs the graphics device.
    void (*startFrameRendering)();
    void (*endFrameRendering)();
    void (*present)();
    // Releases the engine render surfaces of every display (shutdown).
    void (*releaseDisplaySurfaces)();
    // The context of the main display's surface; null before it exists.
    HostGLContext* (*mainDisplayContext)();
    // Deletes every display's GL objects and then its context (shutdown,
    // after the device deleted its own objects in that context).
    void (*releaseDisplayContexts)();
};

// Null until installed.
const ShellDisplayModule* GetShellDisplayModule();
void SetShellDisplayModule(const ShellDisplayModule* module);
