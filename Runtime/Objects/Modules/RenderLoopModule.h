#pragma once
// The seam to the camera and render loop module: what a finished scene load
// and the player's frame steps ask of it. Null until the module installs
// itself; the steps are skipped.
#include <cstdint>

class RenderTexture;
struct RectInt;
struct RenderSurfaceBase;

class IRenderLoop
{
public:
    virtual ~IRenderLoop() = default;

    // Releases the pooled temporary render textures unused for that many
    // frames (0: every one).
    virtual void GarbageCollectRenderBuffers(int32_t frames) = 0;
    // Destroys every pooled temporary render texture, in use or not
    // (shutdown, while objects are destroyed).
    virtual void CleanupRenderBuffers() {}
    // Brings every renderer's per-type state and bounds up to date.
    virtual void UpdateAllRenderers() = 0;
    // Frame start: when a camera wants motion vectors, the renderers'
    // motion-vector frame advances; every camera keeps its view-projection
    // as the previous one.
    virtual void UpdateMotionVectorFrame() {}
    // The renderer scene's begin-frame bookkeeping and end-of-frame pass.
    virtual void RendererSceneBeginFrame() {}
    virtual void RendererSceneEndFrame() {}
    // Every camera updates its state without drawing (batch mode).
    virtual void UpdateCamerasWithoutRendering() {}
    // The cameras that render into textures, then those of one display.
    virtual void RenderOffscreenCameras() {}
    virtual void RenderDisplayCameras(int32_t displayIndex) { (void)displayIndex; }
    // The start-up splash screen over the main display, until it finished.
    virtual void DrawSplashScreen() {}

    // What render textures ask of the cameras. A surface going away: every
    // camera holding it, or the texture, as a target forgets its cached
    // targets.
    virtual void ForgetCameraRenderSurface(RenderSurfaceBase* surface, RenderTexture* texture) { (void)surface, (void)texture; }
    // Every camera whose target texture it is drops it.
    virtual void ReleaseCameraTargetTexture(RenderTexture* texture) { (void)texture; }
    // The render manager's current target texture, and clearing it.
    virtual RenderTexture* GetCurrentTargetTexture() { return nullptr; }
    virtual void ClearCurrentTargetTexture() {}
    // While a current camera is in the middle of rendering: its viewport in
    // pixels, and true. Otherwise false.
    virtual bool GetRenderingCameraViewport(RectInt& viewport) { (void)viewport; return false; }
    // The screen manager's size in pixels.
    virtual void GetScreenSize(int32_t& width, int32_t& height) { width = height = 0; }
};

// Read inline, as the frame steps ask for it many times a frame.
extern IRenderLoop* g_RenderLoop;

// Null until the module installs itself.
inline IRenderLoop* GetRenderLoop() { return g_RenderLoop; }
// Installs (or, with null, removes) the module; main thread.
void SetRenderLoop(IRenderLoop* renderLoop);
