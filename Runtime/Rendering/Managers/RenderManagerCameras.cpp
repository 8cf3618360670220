// The render manager's frame: camera stacks rendered one after another,
// every camera culled then rendered with the stack's state current.
#include "Runtime/Rendering/Managers/RenderManager.h"

#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Culling/CullResults.h"
#include "Runtime/Rendering/Camera/ScriptableRenderPipelineHook.h"
#include "Runtime/Rendering/Camera/Stacks/CameraStack.h"
#include "Runtime/Rendering/Renderers/RendererScene.h"
#include "Runtime/Rendering/Renderers/RendererUpdateTable.h"
#include "Runtime/Objects/Modules/AbsentModules.h"
#include "Runtime/Objects/Modules/LightModule.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"

namespace
{
// The host has display 0 only.
bool IsCameraDisplayActive(int32_t display)
{
    return display == 0;
}
}

void RenderManager::PrepareRendering()
{
    // No particle or lighting module exists: the renderers alone update.
    if (RendererUpdateTable* table = GetRendererUpdateTable())
        table->UpdateAll(GetRendererScene());
}

// The state is a local, and m_CurrentStackState points at it only until the last line clears the
// pointer again. A return added in between would leave the manager with a dangling pointer.
void RenderManager::RenderStack(const CameraStack& stack, bool first, int32_t displayIndex, PostRenderCallback postRender)
{
    CameraStackState state;
    m_CurrentStackState = &state;
    state.InitFromStack(stack, first);
    RendererScene& scene = GetRendererScene();
    ShaderPassContext* context = ShaderPassContext::GetGlobal();
    bool stereo = false;
    // The stack holds IDs, resolved afresh at each turn. A camera that an earlier one's rendering
    // or callback has disabled is therefore skipped here, although its removal from the manager's
    // lists is still waiting.
    for (int32_t id : stack.cameraIDs)
    {
        Camera* camera = PPtr<Camera>(id);
        if (camera == nullptr || !camera->IsActive() || !camera->GetEnabled())
            continue;
        // With displayIndex 0, a camera aimed at display 1 is skipped. With displayIndex 1 it
        // matches but fails the active check, so displays other than 0 draw nothing. The
        // off-screen pass gives -1, which switches the whole test off.
        if (displayIndex >= 0 && (camera->GetTargetDisplay() != displayIndex || !IsCameraDisplayActive(camera->GetTargetDisplay())))
            continue;
        scene.RebuildStaticIfNeeded();
        state.SetCurrentCamera(camera);
        SetCurrentCamera(camera, &state);
        // Off-screen cameras (no display) never take the stereo path.
        if (displayIndex >= 0 && camera->GetStereoEnabled() && GetIVRDevice() != nullptr)
        {
            uint32_t flags = kCameraRenderSetViewport;
            camera->RenderStereo(&flags, 0, &Camera::DefaultPerformEyeRenderFunction);
            stereo = true;
        }
        else
        {
            CullResults results;
            camera->Cull(results, 0);
            // Enabled is asked a second time, so a camera switched off during its own culling is
            // not rendered. It still goes through the clean-up below.
            if (camera->GetEnabled() && context != nullptr)
            {
                camera->UpdateVelocity();
                camera->RenderFromManager(results, *context, kCameraRenderSetViewport);
            }
        }
        camera->ClearIntermediateRenderers();
        scene.ApplyPendingChanges();
        if (postRender != nullptr)
            postRender(scene);
    }
    // Stereo is ended once for the whole stack, and only if at least one of its cameras took that
    // path.
    if (stereo)
        state.EndStereo();
    state.ReleaseTemporaries();
    m_CurrentStackState = nullptr;
}

// The on-screen cameras of the display, handed to the script-side pipeline
// in one call between the scene's pending changes.
void RenderManager::RenderCamerasWithScriptableRenderPipeline(int32_t displayIndex)
{
    // The pointers are gathered, in the list's depth order, before the pipeline is called, so no
    // walk over the registry is in progress while it runs.
    dynamic_array<Camera*> cameras(kMemTempAlloc);
    for (int32_t id : m_OnscreenCameras)
    {
        Camera* camera = PPtr<Camera>(id);
        if (camera != nullptr && camera->GetTargetDisplay() == displayIndex && IsCameraDisplayActive(camera->GetTargetDisplay()))
            cameras.push_back(camera);
    }
    RendererScene& scene = GetRendererScene();
    scene.ApplyPendingChanges();
    scene.RebuildStaticIfNeeded();
    RenderWithScriptableRenderPipeline(cameras.data(), cameras.size());
    scene.ApplyPendingChanges();
}

void RenderManager::RenderCameras(int32_t displayIndex, PostRenderCallback postRender)
{
    if (IsScriptableRenderPipelineActive())
    {
        RenderCamerasWithScriptableRenderPipeline(displayIndex);
        return;
    }
    // The flag goes up before the stacks are built and stays up through the last one, so the list
    // they come from does not change meanwhile. It comes down before the waiting changes are
    // applied.
    m_InsideRendering = true;
    CameraStacks stacks;
    BuildCameraStacks(m_OnscreenCameras, stacks);
    for (size_t i = 0; i < stacks.size(); ++i)
        RenderStack(stacks[i], i == 0, displayIndex, postRender);
    m_InsideRendering = false;
    ApplyPendingCameraChanges();
}

void RenderManager::RenderOffscreenCameras()
{
    m_InsideRendering = true;
    CameraStacks stacks;
    BuildCameraStacks(m_OffscreenCameras, stacks);
    for (size_t i = 0; i < stacks.size(); ++i)
        RenderStack(stacks[i], i == 0, -1, nullptr);
    // The probes update while the flag is still up, so camera changes made by that step wait as
    // well.
    if (ILightModule* lights = GetLightModule())
        lights->UpdateReflectionProbes();
    m_InsideRendering = false;
    ApplyPendingCameraChanges();
}
