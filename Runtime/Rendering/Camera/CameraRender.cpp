// One camera's render: the explicit render with its own stack and frame,
// the pre- and post-render notifications, the depth textures and the hand-
// over to the render-loop dispatcher, guarded against re-entry.
#include "Runtime/Rendering/Camera/Camera.h"

#include "Runtime/Rendering/CommandBuffers/CommandBufferEventTable.h"
#include "Runtime/Rendering/Culling/CullResults.h"
#include "Runtime/Rendering/Camera/DeviceStateSnapshot.h"
#include "Runtime/Rendering/LegacyGUI/GUILayer.h"
#include "Runtime/Rendering/RenderLoops/CameraEvents.h"
#include "Runtime/Rendering/RenderLoops/RenderLoop.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopContext.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopDispatch.h"
#include "Runtime/Rendering/RenderLoops/RenderImageEffects.h"
#include "Runtime/Rendering/Managers/RenderManager.h"
#include "Runtime/Rendering/Camera/ScriptableRenderPipelineHook.h"
#include "Runtime/Rendering/Camera/Stacks/CameraStack.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/Rendering/Renderers/RenderNodeQueue.h"
#include "Runtime/Rendering/Renderers/RendererScene.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageData.h"
#include "Runtime/Objects/Scripting/ScriptingBridge.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"

namespace
{
// While set, destroying the object is refused.
const uint32_t kCameraHideFlagDontDestroyNow = 0x40;

// While the camera's own render handlers run, the render goes on with the
// camera and its GameObject afterwards: both refuse destruction ("Destroying
// object "%s" is not allowed at this time."). Each gets its hide flags back
// as they were, keeping the mark only when it had it already. The mark is
// each object's own: a GameObject's flags are otherwise handed on to its
// components.
class ScopedRenderDestroyRefusal
{
public:
    // A camera without a GameObject leaves the second slot null, and both loops skip it.
    explicit ScopedRenderDestroyRefusal(Camera& camera)
        : m_Objects{ &camera, camera.GetGameObject() }
    {
        for (int i = 0; i < 2; ++i)
        {
            if (m_Objects[i] == nullptr)
                continue;
            // Remembered for each object apart: flags 0 become 0x40 here and 0 again afterwards,
            // while flags that already hold 0x40 keep it after the scope.
            m_HadMark[i] = (m_Objects[i]->GetHideFlags() & kCameraHideFlagDontDestroyNow) != 0;
            // The qualified name calls Object's own version instead of an override, so marking the
            // GameObject does not mark its components.
            m_Objects[i]->Object::SetHideFlags(m_Objects[i]->GetHideFlags() | kCameraHideFlagDontDestroyNow);
        }
    }
    ~ScopedRenderDestroyRefusal()
    {
        // Takes one bit off the flags as they are now instead of writing back a saved value, so
        // other flags that a handler changed in the meantime stay changed.
        for (int i = 0; i < 2; ++i)
            if (m_Objects[i] != nullptr && !m_HadMark[i])
                m_Objects[i]->Object::SetHideFlags(m_Objects[i]->GetHideFlags() & ~kCameraHideFlagDontDestroyNow);
    }
    // A copy would clear the marks when it is destroyed, while the first scope still needs them.
    ScopedRenderDestroyRefusal(const ScopedRenderDestroyRefusal&) = delete;
    ScopedRenderDestroyRefusal& operator=(const ScopedRenderDestroyRefusal&) = delete;

private:
    // Not owned. The camera is in slot 0 and its GameObject in slot 1.
    Object* m_Objects[2];
    bool m_HadMark[2] = {};
};

void SendCameraRenderMessage(Camera& camera, const MessageIdentifier& message)
{
    const MessageData noData = {};
    camera.SendComponentMessage(message, noData);
}

// The script side's camera hooks (pre- and post-render).
void FireCameraScriptHook(Camera& camera, const char* methodName)
{
    if (ScriptingBridge* bridge = GetScriptingBridge())
        bridge->InvokeEngineStaticMethod("Camera", methodName, camera);
}

// An explicit render runs these hooks itself, before culling, so that canvases and begin-render
// listeners have done their work when the camera looks for what is visible. Each canvas hook may
// be unset.
void RunStandaloneBeforeRenderHooks(Camera& camera)
{
    const PlayerLoopCallbacks& hooks = GetPlayerLoopCallbacks();
    if (hooks.canvasWillRenderBegin != nullptr)
        hooks.canvasWillRenderBegin();
    if (hooks.canvasWillRenderEnd != nullptr)
        hooks.canvasWillRenderEnd();
    GetGlobalCallbacks().cameraBeginRender.Invoke(camera);
}
}

// The built-in way to draw. DoRender calls it through the PerformRenderFunction interface, which
// lets a caller put another function in its place without touching the steps around it.
void Camera::DefaultPerformRenderFunction::operator()(Camera* camera, int32_t renderingPath, CullResults* results)
{
    if (camera == nullptr || results == nullptr)
        return;
    DoRenderLoop(*camera->GetRenderLoop(), renderingPath, *results, camera->GetShadowMapCache(), false);
}

Camera::DefaultPerformRenderFunction& Camera::DefaultPerformRenderFunction::Instance()
{
    // Holds no state of its own, so one instance created on first use serves all cameras.
    static DefaultPerformRenderFunction instance;
    return instance;
}

// The caller has already culled and set up the stack. Without kCameraRenderExplicit in the flags,
// image effects and the GUI layer depend on the camera being enabled.
void Camera::RenderFromManager(CullResults& results, ShaderPassContext& context, uint32_t flags)
{
    Render(results, context, nullptr, flags, DefaultPerformRenderFunction::Instance());
}

void Camera::StandaloneRender(uint32_t flags, Shader* replacementShader, const char* replacementTag)
{
    StandaloneRenderWith(flags, replacementShader, replacementTag, DefaultPerformRenderFunction::Instance());
}

// Does alone what the render manager otherwise does around a camera: prepares rendering, runs the
// hooks, opens a stack, culls, begins a frame if none is open, renders, then restores the device
// state.
void Camera::StandaloneRenderWith(uint32_t flags, Shader* replacementShader, const char* replacementTag, PerformRenderFunction& perform)
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    ShaderPassContext* context = ShaderPassContext::GetGlobal();
    // Checked before anything is changed, so a nested explicit render of the same camera returns
    // without a message or a side effect.
    if (m_IsStandaloneRendering || device == nullptr || context == nullptr)
        return;
    m_IsStandaloneRendering = true;
    GetRenderManager().PrepareRendering();
    RunStandaloneBeforeRenderHooks(*this);
    const bool keepDeviceState = (flags & kCameraRenderKeepDeviceState) != 0;
    DeviceStateSnapshot snapshot;
    if (!keepDeviceState)
        SaveDeviceState(snapshot, *context);
    // A frame begun here ends when the render leaves, however it leaves.
    bool beganFrame = false;
    {
        // The inner block closes the stack before the device state is restored and the frame
        // ended.
        CameraStackScope stack(*this);
        if (m_ImplicitAspect)
            ResetAspect();
        CullResults results;
        // Culling comes before the frame begins. It also sends OnPreCull, so that message is seen
        // even when Render then refuses to go on.
        StandaloneCull(replacementShader, replacementTag, results);
        // Inside a frame that a caller opened, beganFrame stays false and the caller remains the
        // one to end it.
        if (!device->IsInsideFrame())
        {
            device->BeginFrame();
            beganFrame = true;
            if (!device->IsDeviceUsable())
            {
                device->EndFrame();
                m_IsStandaloneRendering = false;
                return;
            }
        }
        UpdateVelocity();
        // The explicit flag lets a disabled camera draw its effects and GUI. The replacement flag
        // is added only with a replacement shader, and it turns off the pre- and post-render
        // messages.
        Render(results, *context, nullptr, flags | kCameraRenderExplicit | (replacementShader != nullptr ? uint32_t(kCameraRenderReplacement) : 0u), perform);
        ClearIntermediateRenderers();
    }
    if (!keepDeviceState)
        RestoreDeviceState(snapshot, *context);
    m_IsStandaloneRendering = false;
    if (beganFrame)
        device->EndFrame();
}

// Runs the stages in a fixed order: pre-render handlers, a second validity check, then the
// pipeline or the built-in loop, then GUI, the last command buffers and clean-up. Results must
// already be culled.
void Camera::Render(CullResults& results, ShaderPassContext& context, const CameraViewParams* params, uint32_t flags, PerformRenderFunction& perform)
{
    (void)params;
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (device == nullptr || !IsValidToRender() || !results.isCulled)
        return;
    // Catches a handler that renders its own camera again. The outer render goes on unharmed,
    // since nothing has been changed yet.
    if (m_IsRendering)
    {
        WarningString("Attempting to render from a camera that is currently rendering. Create a copy of the camera (Camera.CopyFrom) if you wish to do this.", GetInstanceID());
        return;
    }
    // A frame begun here is left open for the caller to end.
    if (!device->IsInsideFrame())
        device->BeginFrame();
    m_IsRendering = true;
    GetGlobalCallbacks().cameraWillRender.Invoke(*this);
    if ((flags & kCameraRenderReplacement) == 0)
    {
        RendererScene& scene = GetRendererScene();
        scene.Lock(true);
        {
            ScopedRenderDestroyRefusal refusal(*this);
            // A handler may give the camera another target. The viewport depends on the target, so
            // it is then set again.
            RenderTexture* targetBefore = m_CurrentTargetTexture;
            SendCameraRenderMessage(*this, EngineMessages::OnPreRender);
            if (m_CurrentTargetTexture != targetBefore)
                SetViewportForRender();
            FireCameraScriptHook(*this, "FireOnPreRender");
        }
        scene.Lock(false);
    }
    // Handlers can change the camera. One that sets the viewport rectangle to zero size, for
    // example, ends the render here, and m_IsRendering must be reset or the camera would never
    // render again.
    if (!IsValidToRender())
    {
        m_IsRendering = false;
        WarningString("After executing OnPreRender callback Camera is no longer valid to render.", GetInstanceID());
        return;
    }
    GetRenderManager().PrepareRendering();
    SharedRendererScene* shared = results.GetSharedRendererScene();
    if (shared == nullptr)
    {
        m_IsRendering = false;
        return;
    }
    // Read again after the handlers. In the built-in loop the current stack's target then takes
    // precedence.
    m_CurrentTargetTexture = GetTargetTexture();

    // A preview camera always takes the built-in loop.
    const bool scriptPipeline = m_CameraType != kCameraTypePreview && IsScriptableRenderPipelineActive();
    // Evaluated once, after OnPreRender, so a camera disabled later in the loop still gets its
    // effects and GUI.
    const bool explicitOrEnabled = (flags & kCameraRenderExplicit) != 0 || GetEnabled();
    if (scriptPipeline)
    {
        // The pipeline takes an array of cameras; a single one is passed as an array of length
        // one.
        Camera* const self = this;
        RenderWithScriptableRenderPipeline(&self, 1);
    }
    else
    {
        // Comes before the stack's target is selected and the camera is set up for its main
        // render.
        UpdateDepthTextures(results, *shared);
        if (CameraStackState* stack = GetRenderManager().GetCurrentStackState())
            m_CurrentTargetTexture = stack->GetCurrentTarget();
        SetupRender(context, GetViewParams(), flags);
        DoRender(results, flags, perform);
        if (explicitOrEnabled)
        {
            RenderHalosAndFlares(results, context);
            SetupTemporaryStereoMode();
            // The final filters. The opaque ones have already run inside the loop.
            RenderImageEffects(*m_RenderLoop, false);
        }
        // A camera disabled while it rendered still gives its context back.
        CleanupRenderLoop(*m_RenderLoop);
    }

    if (!GetStereoEnabled())
        m_CurrentTargetTexture = GetTargetTexture();
    // Reset before the GUI and the last command buffers, so the re-entry guard does not cover
    // those two.
    m_IsRendering = false;
    if (explicitOrEnabled)
    {
        if ((flags & kCameraRenderReplacement) == 0)
            RenderLegacyGUI(context);
        RenderNodeQueue afterRenderQueue(kMemRenderer);
        m_CommandBuffers->Execute(kCameraEventAfterCameraRender, 0xFFFFFFFFu, context, &afterRenderQueue);
    }
    // Both fences are waited for before returning, because the caller may destroy the results at
    // once, as StandaloneRenderWith does with its local.
    WaitForJobFence(results.sceneCullingFence);
    WaitForJobFence(results.visibleListFence);
    if (!GetStereoEnabled())
        ClearShadowMapCache();
    CleanupAfterRendering();
}

// The layer found on the GameObject only decides whether to draw: Render is static and gets the
// camera's culling mask and viewport.
void Camera::RenderLegacyGUI(ShaderPassContext& context)
{
    GameObject* gameObject = GetGameObject();
    const GUILayer* layer = gameObject != nullptr ? static_cast<const GUILayer*>(gameObject->FindComponentOfType(GUILayer::GetStaticTypeRecord())) : nullptr;
    if (layer != nullptr && layer->GetEnabled())
        GUILayer::Render(GetCullingMask(), context, GetScreenViewportRect());
}

void Camera::DoRender(CullResults& results, uint32_t flags, PerformRenderFunction& perform)
{
    if (!IsValidToRender())
        return;
    RunRenderLoopPrologue(results);
    perform(this, GetRenderingPath(), &results);
    PostRender(flags);
}

// Gives the render loop a fresh context before the perform function uses it. An earlier context is
// cleaned up first.
void Camera::RunRenderLoopPrologue(CullResults& results)
{
    SharedRendererScene* shared = results.GetSharedRendererScene();
    if (shared == nullptr)
        return;
    CleanupRenderLoop(*m_RenderLoop);
    CreateRenderLoopContext(this, *shared, *m_RenderLoop);
    const CameraStackState* stack = GetRenderManager().GetCurrentStackState();
    if (stack == nullptr || stack->targetType == kCameraTargetTexture || stack->targetType == kCameraTargetBackBuffer)
        return;
    // Later cameras of a stack draw over what the first one left, so only the first may need the
    // screen's pixels. A first camera that clears to a solid colour would overwrite them anyway.
    if (static_cast<Camera*>(stack->firstCamera) == this && (m_ClearFlags == kCameraClearDepthOnly || m_ClearFlags == kCameraClearNothing))
        CopyPreviousContentsToTarget();
}

// Reached only through DoRender, so a camera handed to the scriptable pipeline sends no
// OnPostRender from here.
void Camera::PostRender(uint32_t flags)
{
    if ((flags & kCameraRenderReplacement) == 0)
    {
        ScopedRenderDestroyRefusal refusal(*this);
        SendCameraRenderMessage(*this, EngineMessages::OnPostRender);
        FireCameraScriptHook(*this, "FireOnPostRender");
    }
    // The real-time GI module, which updates per camera here, is absent.
    GetGfxDevice().SetMirroredWinding(false);
}
