#pragma once
// The seam to the camera and render loop module: what a finished scene load
// and the player's frame steps ask of it. Null until the module installs
// itself; the steps are skipped.
#include <cstdint>

class IRenderLoop
{
public:
    virtual ~IRenderLoop() = default;

    // Releases the pooled temporary render textures unused for that many
    // frames (0: every one).
    virtual void GarbageCollectRenderBuffers(int32_t frames) = 0;
    // Brings every renderer's per-type state and bounds up to date.
    virtual void UpdateAllRenderers() = 0;
    // The renderer scene's begin-frame bookkeeping and end-of-frame pass.
    virtual void RendererSceneBeginFrame() {}
    virtual void RendererSceneEndFrame() {}
    // Every camera updates its state without drawing (batch mode).
    virtual void UpdateCamerasWithoutRendering() {}
    // The cameras that render into textures, then those of one display.
    virtual void RenderOffscreenCameras() {}
    virtual void RenderDisplayCameras(int32_t displayIndex) { (void)displayIndex; }
};

// Null until the module installs itself.
IRenderLoop* GetRenderLoop();
// Installs (or, with null, removes) the module; main thread.
void SetRenderLoop(IRenderLoop* renderLoop);
