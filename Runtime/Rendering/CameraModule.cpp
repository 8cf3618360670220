/*
 * Links the engine's module callbacks and the player's frame steps to the rendering managers
 * through one static render-loop object. RegisterCameraModule hands the callbacks to the registry;
 * the initialize callback creates the render-buffer pool and the other shared rendering state and
 * installs the loop. From then on a call on the installed loop looks up the manager it needs at
 * that moment and forwards to it, so the loop keeps no state of its own. Cleanup withdraws the
 * loop before it destroys the managers and the pool.
 */
#include "Runtime/Rendering/CameraModule.h"

#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Immediate/MatrixStack.h"
#include "Runtime/Rendering/Immediate/ScriptPassState.h"
#include "Runtime/Rendering/Targets/RenderBufferManager.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopJobSettings.h"
#include "Runtime/Rendering/Managers/RenderManager.h"
#include "Runtime/Rendering/Camera/Setup/BillboardParams.h"
#include "Runtime/Rendering/Camera/Stacks/CameraStack.h"
#include "Runtime/Rendering/Managers/ScreenManager.h"
#include "Runtime/Rendering/Renderers/CanvasBatchIntermediateRenderer.h"
#include "Runtime/Rendering/Renderers/LODGroupManager.h"
#include "Runtime/Rendering/Renderers/RendererScene.h"
#include "Runtime/Rendering/Renderers/RendererUpdateTable.h"
#include "Runtime/Rendering/Sprites/SplashScreen.h"
#include "Runtime/Objects/Modules/RenderLoopModule.h"
#include "Runtime/Player/Registration/ModuleCallbackRegistry.h"

namespace
{
// Has no fields: managers are looked up on each call, so one that appears or goes away between
// frames leaves no stale pointer here.
class CameraRenderLoop : public IRenderLoop
{
public:
    void GarbageCollectRenderBuffers(int32_t frames) override
    {
        if (RenderBufferManager* pool = GetRenderBufferManager())
            pool->GarbageCollect(frames);
    }
    void CleanupRenderBuffers() override
    {
        if (RenderBufferManager* pool = GetRenderBufferManager())
            pool->Cleanup();
    }
    // The leading :: is needed: without it the name would mean this member, which would call
    // itself without end.
    void UpdateAllRenderers() override { ::UpdateAllRenderers(); }
    void UpdateMotionVectorFrame() override
    {
        RenderManager* manager = GetRenderManagerPtr();
        if (manager == nullptr)
            return;
        // The renderers' motion-vector frame advances only when some camera needs motion vectors;
        // otherwise the table is left as it is.
        if (manager->AnyCameraNeedsMotionVectors())
            if (RendererUpdateTable* table = GetRendererUpdateTable())
                table->IncrementMotionVectorFrame();
        // Every listed camera keeps last frame's view-projection, motion
        // vectors or not.
        manager->UpdateCameraMatrices();
    }
    // Drops the cameras' intermediate renderers, so those queued for a frame that isn't drawn
    // don't pile up.
    void UpdateCamerasWithoutRendering() override
    {
        if (RenderManager* manager = GetRenderManagerPtr())
            manager->ClearCameraIntermediateRenderers();
    }
    void RenderOffscreenCameras() override
    {
        if (RenderManager* manager = GetRenderManagerPtr())
            manager->RenderOffscreenCameras();
    }
    void RenderDisplayCameras(int32_t displayIndex) override
    {
        if (RenderManager* manager = GetRenderManagerPtr())
            manager->RenderCameras(displayIndex, nullptr);
    }
    // Only a splash the shell began is drawn.
    void DrawSplashScreen() override
    {
        if (SplashScreen::GetState().state != kSplashNotStarted)
            SplashScreen::DrawFrame();
    }
    void RendererSceneBeginFrame() override { GetRendererScene().BeginFrame(); }
    // Does nothing when there is no scene.
    void RendererSceneEndFrame() override
    {
        if (RendererScene* scene = GetRendererScenePtr())
            scene->EndFrame();
    }
    void ForgetCameraRenderSurface(RenderSurfaceBase* surface, RenderTexture* texture) override { Camera::OnRenderTextureSurfacesReleased(surface, texture); }
    // Clears the texture from the cameras first, then from the key of the stack being rendered,
    // which holds its own pointer to it.
    void ReleaseCameraTargetTexture(RenderTexture* texture) override
    {
        Camera::OnRenderTextureDestroyed(texture);
        // The stack rendering now must not keep the texture as its target.
        const RenderManager* manager = GetRenderManagerPtr();
        CameraStackState* state = manager != nullptr ? manager->GetCurrentStackState() : nullptr;
        // The null test on the texture matters: a stack without a target texture would otherwise
        // match a null argument.
        if (state != nullptr && texture != nullptr && state->key.targetTexture == texture)
            state->SetKeyTargetTexture(nullptr);
    }
    RenderTexture* GetCurrentTargetTexture() override
    {
        Camera* camera = CurrentCamera();
        return camera != nullptr ? camera->GetCurrentTargetTexture() : nullptr;
    }
    void ClearCurrentTargetTexture() override
    {
        if (Camera* camera = CurrentCamera())
            camera->SetCurrentTargetTexture(nullptr);
    }
    // On false the viewport is left untouched, so the caller must test the result before using it.
    // A current camera that isn't rendering at the moment counts as none.
    bool GetRenderingCameraViewport(RectInt& viewport) override
    {
        Camera* camera = CurrentCamera();
        if (camera == nullptr || !camera->IsRendering())
            return false;
        viewport = camera->GetScreenViewportRectInt();
        return true;
    }
    // Gives 0 by 0 when there is no screen manager.
    void GetScreenSize(int32_t& width, int32_t& height) override
    {
        const ScreenManager* screen = GetScreenManagerPtr();
        width = screen != nullptr ? screen->GetWidth() : 0;
        height = screen != nullptr ? screen->GetHeight() : 0;
    }

private:
    // Null both without a render manager and without a current camera, so callers need a single
    // test.
    static Camera* CurrentCamera()
    {
        const RenderManager* manager = GetRenderManagerPtr();
        return manager != nullptr ? manager->GetCurrentCameraPtr() : nullptr;
    }
};

// Its address is what the module installs and later compares against, so there must be just this
// one instance.
CameraRenderLoop s_CameraRenderLoop;

// The module has no per-module step.
void CameraModuleNoStep() {}
}

// The render-buffer pool is made before the loop that forwards to it is installed.
void CameraModuleInitialize()
{
    InitializeRenderBufferManager();
    SetRenderLoop(&s_CameraRenderLoop);
    InitializeGLMatrixStacks();
    InstallScriptPassState();
    InitializeBillboardParams();
    CreateLODGroupManager();
    CreateCanvasBatchRendererPool();
    InstallRenderLoopJobSettings();
}

// The loop is withdrawn before the LOD groups, the canvas batch pool and the render-buffer pool
// are destroyed, so no frame step reaches them through it meanwhile.
void CameraModuleCleanup()
{
    RemoveScriptPassState();
    RemoveRenderLoopJobSettings();
    // Withdraws the loop only if it is still this module's; one that somebody else installed since
    // then stays in place.
    if (GetRenderLoop() == &s_CameraRenderLoop)
        SetRenderLoop(nullptr);
    DestroyLODGroupManager();
    DestroyCanvasBatchRendererPool();
    CleanupRenderBufferManager();
}

// Just stores function pointers; nothing is created until the registry runs the initialize
// callbacks.
void RegisterCameraModule()
{
    ModuleCallbackRegistry& registry = GetModuleCallbackRegistry();
    registry.initialize.Register(&CameraModuleInitialize);
    registry.perModule.Register(&CameraModuleNoStep);
    registry.cleanup.Register(&CameraModuleCleanup);
}
