/*
 * Gives the player loop its per-frame work as parameterless functions and enters them into the
 * shared table of steps, where the slot decides which step a function serves. The functions pass
 * almost nothing to each other: they fetch the engine's managers, modules and device when they
 * run, and a null pointer mostly means the work is skipped. What they do share is the frame's
 * state: whether the game world runs, whether rendering happens, batch mode, the pending present,
 * and a file-local flag carrying the text-field state from one input step to a later one.
 */
#include "Runtime/PlayerRuntime/LoopSteps/PlayerLoopSteps.h"

#include <cstdint>
#include "Classes/Engine/WWWAssetBundleStream.h"
#include "Platform/InputKit/InputKitManager.h"
#include "Runtime/Rendering/Managers/ScreenManager.h"
#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"
#include "Runtime/Core/Jobs/BackgroundWorkerQueue.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Objects/Managers/GameManager.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Modules/ParticleSystemModule.h"
#include "Runtime/Objects/Modules/ProceduralMaterials.h"
#include "Runtime/Objects/Modules/QualityUploadSettings.h"
#include "Runtime/Objects/Modules/RenderLoopModule.h"
#include "Runtime/Objects/Modules/ShaderModule.h"
#include "Runtime/Objects/Modules/TextureModule.h"
#include "Runtime/Objects/Scripting/ScriptingBridge.h"
#include "Runtime/Player/Behaviours/BehaviourManager.h"
#include "Runtime/Player/DelayedCalls/DelayedCallManager.h"
#include "Runtime/Player/GUIEvents/GUIEventManager.h"
#include "Runtime/Player/Input/InputManager.h"
#include "Runtime/PlayerRuntime/LoopSteps/FrameDevice.h"
#include "Runtime/PlayerRuntime/LoopSteps/PlayerRendering.h"
#include "Runtime/Player/PlayerLoop/PlayerLoop.h"
#include "Runtime/Player/Preload/PreloadManager.h"
#include "Runtime/Player/Settings/BuildSettings.h"
#include "Runtime/PlayerRuntime/Startup/NetworkManagerSlots.h"
#include "Runtime/Player/Time/TimeManager.h"

// Temporary render textures unused for this many frames are released.
static constexpr int32_t kTempRenderTextureFrames = 15;

// The input manager's text-field flag as step 50 saw it.
static bool s_TextFieldInputAtSample = false;

// Serves every delayed-call step; the mode tells the manager which kind of call is due at that
// point of the frame.
static void UpdateDelayedCalls(uint32_t mode)
{
    if (DelayedCallManager* calls = GetDelayedCallManager())
        calls->Update(mode);
}

// FrameDevice asks the global getters anew on each construction, so the answer holds for this
// moment only; a missing device or missing operations count as unusable.
static bool IsDeviceUsableNow()
{
    const FrameDevice gfx;
    return gfx && gfx.operations->IsDeviceUsable(*gfx.device);
}

static void PlayerLoopTimeUpdate()
{
    if (IRenderLoop* renderLoop = GetRenderLoop())
        renderLoop->UpdateMotionVectorFrame();
    if (TimeManager* time = GetTimeManager())
        time->Update();
}

static void PlayerLoopAsyncUploadUpdate()
{
    IGfxDevice* device = GetIGfxDevice();
    const GfxAsyncUploadFunction upload = GetGfxAsyncUploadFunction();
    const IQualityUploadSettings* quality = GetQualityUploadSettings();
    // Slice and buffer size are read on each run, so changed quality settings apply from the next
    // upload.
    if (device != nullptr && upload != nullptr && quality != nullptr)
        upload(*device, quality->GetAsyncUploadTimeSlice(), quality->GetAsyncUploadBufferSize());
}

static void PlayerLoopExecuteMainThreadJobs()
{
    if (BackgroundWorkerQueue* queue = GetBackgroundWorkerQueue())
        queue->ExecuteMainThreadCallbacks();
}

static void PlayerLoopUpdateCursorInsideScreen()
{
    if (IsBatchMode())
        return;
    const InputManager* input = GetInputManager();
    ScreenManager* screen = GetScreenManagerPtr();
    if (input == nullptr || screen == nullptr)
        return;
    const Vector2f& mouse = input->GetMousePosition();
    // Both edges count as inside: on a screen 1136 wide, x = 0 and x = 1136 pass, 1137 does not.
    const bool inside = mouse.x >= 0.0f && mouse.y >= 0.0f && mouse.x <= float(screen->GetWidth()) && mouse.y <= float(screen->GetHeight());
    screen->SetCursorInsideScreen(inside);
}

// For devices that do not present at the loop's end: the finished frame is shown here, on a later
// pass of the loop, and only if a present is still pending. PlayerLoopScreenManagerUpdate can
// withdraw it in between.
static void PlayerLoopPresentPreviousFrame()
{
    if (IsBatchMode())
        return;
    const FrameDevice gfx;
    if (gfx && !gfx.operations->PresentsAtLoopEnd(*gfx.device) && IsPresentPending())
        PresentFrameNow();
}

// Forms a pair with PlayerLoopResetFrameStatsAtFrameEnd. Their opposite tests on PresentsAtLoopEnd
// mean a device's statistics are cleared by one of the two, on the side of the frame where its
// present falls.
static void PlayerLoopResetFrameStatsAtFrameStart()
{
    const FrameDevice gfx;
    if (gfx && !gfx.operations->PresentsAtLoopEnd(*gfx.device))
        gfx.operations->ResetFrameStats(*gfx.device);
}

static void PlayerLoopCompleteWWWRequests()
{
    CompleteWWWAssetBundleStreams();
}

// The preload manager comes by reference, without a null test, so it has to exist before the loop
// runs this step.
static void PlayerLoopUpdateAsyncOperations()
{
    GetPreloadManager().UpdatePreloading();
}

static void PlayerLoopRendererSceneBeginFrame()
{
    if (!IsRenderingThisFrame())
        return;
    if (IRenderLoop* renderLoop = GetRenderLoop())
        renderLoop->RendererSceneBeginFrame();
}

static void PlayerLoopGarbageCollectTempRenderTextures()
{
    if (IRenderLoop* renderLoop = GetRenderLoop())
        renderLoop->GarbageCollectRenderBuffers(kTempRenderTextureFrames);
    // Optional hook, read when the step runs, so it can be installed after the steps are
    // registered; it does not depend on a render loop.
    if (PlayerLoopFunction collect = GetPlayerLoopCallbacks().collectTextRenderingCaches)
        collect();
}

static void PlayerLoopInputNewFrame()
{
    if (!IsGameWorldRunningThisFrame())
        return;
    if (InputManager* input = GetInputManager())
        input->NewFrame();
}

// The controller-input kit advances once a frame, after the input manager's
// new frame and before the fixed steps that read it. Its clock is unscaled:
// controllers still answer while the game is paused.
static void PlayerLoopInputKitUpdate()
{
    if (!IsGameWorldRunningThisFrame())
        return;
    const TimeManager* time = GetTimeManager();
    // Without a time manager the kit still advances, by zero seconds.
    InputKitManager::Update(time != nullptr ? time->GetUnscaledDeltaTime() : 0.0f);
}

// The kit's key bindings read the input manager's held keys.
static bool IsEngineKeyHeld(int32_t keyCode)
{
    const InputManager* input = GetInputManager();
    return input != nullptr && input->GetKey(keyCode);
}

// The kit's mouse bindings read the input manager's mouse motion.
static Vector2f EngineMouseMotion()
{
    const InputManager* input = GetInputManager();
    return input != nullptr ? input->GetMouseDelta() : Vector2f(0.0f, 0.0f);
}

// Not gated by the game world, in contrast to the fixed-step calls.
static void PlayerLoopDelayedCallsFrameStart()
{
    UpdateDelayedCalls(kDelayedCallFrameStart);
}

static void PlayerLoopFixedBehaviourUpdate()
{
    if (IsGameWorldRunningThisFrame())
        GetFixedBehaviourManager().Update();
}

static void PlayerLoopDelayedCallsFixedUpdate()
{
    if (IsGameWorldRunningThisFrame())
        UpdateDelayedCalls(kDelayedCallFixedStep);
}

// Must run before PlayerLoopInputResetIfNotSampled, which compares the flag as it stands then with
// this copy; no input manager counts as no text field.
static void PlayerLoopInputSampleFlag()
{
    const InputManager* input = GetInputManager();
    s_TextFieldInputAtSample = input != nullptr && input->GetTextFieldInput();
}

static void PlayerLoopSendMouseEvents()
{
    if (!IsGameWorldRunningThisFrame())
        return;
    const BuildSettings* settings = GetBuildSettingsPtr();
    ScriptingBridge* bridge = GetScriptingBridge();
    if (settings == nullptr || !settings->usesOnMouseEvents || bridge == nullptr)
        return;
    // The method's one integer argument, handed over by address and count.
    const int32_t mouseEventsFromScreen = 1;
    bridge->InvokeEngineStaticMethodWithIntegers("SendMouseEvents", "DoSendMouseEvents", &mouseEventsFromScreen, 1);
}

// Carries no gate of its own, while the fixed-step counterpart runs only with the game world.
static void PlayerLoopBehaviourUpdate()
{
    GetBehaviourManager().Update();
}

static void PlayerLoopDelayedCallsAfterUpdate()
{
    UpdateDelayedCalls(kDelayedCallFrame);
}

// The table is indexed by slot and the cast is unchecked, so callers may pass only slots that hold
// a GameManager. An empty slot is skipped.
static void UpdateNetworkManager(int32_t slot)
{
    if (!IsGameWorldRunningThisFrame())
        return;
    if (GameManager* manager = static_cast<GameManager*>(GetGlobalManager(slot)))
        manager->NetworkUpdate();
}

static void PlayerLoopNetworkManagerUpdate()
{
    UpdateNetworkManager(kNetworkManagerSlot);
}

static void PlayerLoopMasterServerUpdate()
{
    UpdateNetworkManager(kMasterServerInterfaceSlot);
}

static void PlayerLoopLateBehaviourUpdate()
{
    GetLateBehaviourManager().Update();
}

// Uses the same mode as the step after the update, so the manager is asked for this kind of call
// at two points of the frame.
static void PlayerLoopDelayedCallsAfterLateUpdate()
{
    UpdateDelayedCalls(kDelayedCallFrame);
}

static void PlayerLoopCanvasWillRender()
{
    CallCanvasWillRenderHooks();
}

static void PlayerLoopProceduralMaterialsUpdate()
{
    if (IProceduralMaterials* materials = GetProceduralMaterials())
        materials->Update(false);
}

static void PlayerLoopCustomRenderTexturesUpdate()
{
    if (!IsRenderingThisFrame() || !IsDeviceUsableNow())
        return;
    if (ITextureModule* textures = GetTextureModule())
        textures->UpdateCustomRenderTextures();
}

static void PlayerLoopUpdateAllRenderers()
{
    // Renderers read the particles the update jobs wrote.
    if (IParticleSystem* particles = GetIParticleSystem())
        particles->SyncAllParticleSystems();
    if (IRenderLoop* renderLoop = GetRenderLoop())
        renderLoop->UpdateAllRenderers();
}

// The hook named pass 2 is called before pass 1. Either may be unset without stopping the other.
static void PlayerLoopCanvasPrepareRendering()
{
    const PlayerLoopCallbacks& callbacks = GetPlayerLoopCallbacks();
    if (callbacks.canvasPrepareRenderingPass2 != nullptr)
        callbacks.canvasPrepareRenderingPass2();
    if (callbacks.canvasPrepareRenderingPass1 != nullptr)
        callbacks.canvasPrepareRenderingPass1();
}

// Shares the rendered frames with PlayerLoopUpdateCamerasWithoutRendering: batch mode sends the
// cameras there, otherwise they are drawn here. With rendering off neither acts.
static void PlayerLoopRenderFrame()
{
    if (IsRenderingThisFrame() && !IsBatchMode())
        PlayerRenderAllDisplays(false);
}

static void PlayerLoopUpdateCamerasWithoutRendering()
{
    if (!IsRenderingThisFrame() || !IsBatchMode())
        return;
    if (IRenderLoop* renderLoop = GetRenderLoop())
        renderLoop->UpdateCamerasWithoutRendering();
}

// Batch mode does not hold these calls back, but a frame without rendering does.
static void PlayerLoopEndOfFrameCalls()
{
    if (IsRenderingThisFrame())
        UpdateDelayedCalls(kDelayedCallEndOfFrame);
}

static void PlayerLoopPresentFrame()
{
    if (!IsRenderingThisFrame() || IsBatchMode())
        return;
    const FrameDevice gfx;
    // Without a device there is nothing rendered to present.
    if (!gfx)
        return;
    // Asked while the frame may still be open; the same answer is used after EndFrame.
    const bool presentsAtLoopEnd = gfx.operations->PresentsAtLoopEnd(*gfx.device);
    // A frame still open on the device is closed before anything is presented.
    if (gfx.operations->IsInsideFrame(*gfx.device))
        gfx.operations->EndFrame(*gfx.device);
    PresentAtLoopEndIfDue(presentsAtLoopEnd);
}

// Unlike the begin step, this one does not ask whether the frame renders.
static void PlayerLoopRendererSceneEndFrame()
{
    if (IRenderLoop* renderLoop = GetRenderLoop())
        renderLoop->RendererSceneEndFrame();
}

static void PlayerLoopScreenManagerUpdate()
{
    ScreenManager* screen = GetScreenManagerPtr();
    if (screen != nullptr && screen->Update())
    {
        // Drops the pending present, so the next PlayerLoopPresentPreviousFrame does not show a
        // frame from before the screen change unless another present is requested meanwhile.
        SetPresentPending(false);
        SetPresentAfterScreenChange(true);
    }
}

// Not tied to the game world, unlike PlayerLoopInputNewFrame: an input frame is also ended when no
// new one was begun.
static void PlayerLoopInputEndFrame()
{
    if (InputManager* input = GetInputManager())
        input->EndFrame();
}

// Events still queued when this step runs are dropped, not kept for the next frame.
static void PlayerLoopClearGUIEventQueue()
{
    if (GUIEventManager* events = GetGUIEventManager())
        events->Clear();
}

static void PlayerLoopProcessPendingShaders()
{
    if (IShaderModule* shaders = GetShaderModule())
        shaders->ProcessPendingShaders();
}

// Resets the axes only when a text field took over input after the sample: false then and true now
// resets; true at both times, or false now, leaves them alone.
static void PlayerLoopInputResetIfNotSampled()
{
    InputManager* input = GetInputManager();
    if (input != nullptr && input->GetTextFieldInput() && !s_TextFieldInputAtSample)
        input->ResetInputAxes();
}

static void PlayerLoopMemoryFrameMaintenance()
{
    GetMemoryManager().FrameMaintenance(false);
}

static void PlayerLoopResetFrameStatsAtFrameEnd()
{
    const FrameDevice gfx;
    if (gfx && gfx.operations->PresentsAtLoopEnd(*gfx.device))
        gfx.operations->ResetFrameStats(*gfx.device);
}

// Writes straight into the shared table, so a slot not assigned here keeps its contents and a
// second call stores the same pointers again. A new step needs both its function and an assignment
// to its slot here.
void RegisterPlayerLoopCallbacks()
{
    // Steps 30 (display changes), 85 (queued native messages) and 108 (iOS
    // services) belong to the subsystems that bring them.
    PlayerLoopFunction* steps = GetPlayerLoopCallbacks().steps;
    steps[kPlayerLoopTimeUpdateSlot] = &PlayerLoopTimeUpdate;
    steps[kPlayerLoopAsyncUploadUpdateSlot] = &PlayerLoopAsyncUploadUpdate;
    steps[kPlayerLoopExecuteMainThreadJobsSlot] = &PlayerLoopExecuteMainThreadJobs;
    steps[kPlayerLoopUpdateCursorInsideScreenSlot] = &PlayerLoopUpdateCursorInsideScreen;
    steps[kPlayerLoopPresentPreviousFrameSlot] = &PlayerLoopPresentPreviousFrame;
    steps[kPlayerLoopResetFrameStatsAtFrameStartSlot] = &PlayerLoopResetFrameStatsAtFrameStart;
    steps[kPlayerLoopCompleteWWWRequestsSlot] = &PlayerLoopCompleteWWWRequests;
    steps[kPlayerLoopUpdateAsyncOperationsSlot] = &PlayerLoopUpdateAsyncOperations;
    steps[kPlayerLoopRendererSceneBeginFrameSlot] = &PlayerLoopRendererSceneBeginFrame;
    steps[kPlayerLoopGarbageCollectTempRenderTexturesSlot] = &PlayerLoopGarbageCollectTempRenderTextures;
    steps[kPlayerLoopInputNewFrameSlot] = &PlayerLoopInputNewFrame;
    steps[kPlayerLoopInputKitUpdateSlot] = &PlayerLoopInputKitUpdate;
    // The readers look the input manager up on each call, so it need not exist yet at
    // registration.
    InputKitManager::SetKeyReader(&IsEngineKeyHeld);
    InputKitManager::SetMouseReader(&EngineMouseMotion);
    steps[kPlayerLoopDelayedCallsFrameStartSlot] = &PlayerLoopDelayedCallsFrameStart;
    steps[kPlayerLoopFixedBehaviourUpdateSlot] = &PlayerLoopFixedBehaviourUpdate;
    steps[kPlayerLoopDelayedCallsFixedUpdateSlot] = &PlayerLoopDelayedCallsFixedUpdate;
    steps[kPlayerLoopInputSampleFlagSlot] = &PlayerLoopInputSampleFlag;
    steps[kPlayerLoopSendMouseEventsSlot] = &PlayerLoopSendMouseEvents;
    steps[kPlayerLoopBehaviourUpdateSlot] = &PlayerLoopBehaviourUpdate;
    steps[kPlayerLoopDelayedCallsAfterUpdateSlot] = &PlayerLoopDelayedCallsAfterUpdate;
    steps[kPlayerLoopNetworkManagerUpdateSlot] = &PlayerLoopNetworkManagerUpdate;
    steps[kPlayerLoopMasterServerUpdateSlot] = &PlayerLoopMasterServerUpdate;
    steps[kPlayerLoopLateBehaviourUpdateSlot] = &PlayerLoopLateBehaviourUpdate;
    steps[kPlayerLoopDelayedCallsAfterLateUpdateSlot] = &PlayerLoopDelayedCallsAfterLateUpdate;
    steps[kPlayerLoopCanvasWillRenderSlot] = &PlayerLoopCanvasWillRender;
    steps[kPlayerLoopProceduralMaterialsUpdateSlot] = &PlayerLoopProceduralMaterialsUpdate;
    steps[kPlayerLoopCustomRenderTexturesUpdateSlot] = &PlayerLoopCustomRenderTexturesUpdate;
    steps[kPlayerLoopUpdateAllRenderersSlot] = &PlayerLoopUpdateAllRenderers;
    steps[kPlayerLoopCanvasPrepareRenderingSlot] = &PlayerLoopCanvasPrepareRendering;
    steps[kPlayerLoopRenderFrameSlot] = &PlayerLoopRenderFrame;
    steps[kPlayerLoopUpdateCamerasWithoutRenderingSlot] = &PlayerLoopUpdateCamerasWithoutRendering;
    steps[kPlayerLoopEndOfFrameCallsSlot] = &PlayerLoopEndOfFrameCalls;
    steps[kPlayerLoopPresentFrameSlot] = &PlayerLoopPresentFrame;
    steps[kPlayerLoopRendererSceneEndFrameSlot] = &PlayerLoopRendererSceneEndFrame;
    steps[kPlayerLoopScreenManagerUpdateSlot] = &PlayerLoopScreenManagerUpdate;
    steps[kPlayerLoopInputEndFrameSlot] = &PlayerLoopInputEndFrame;
    steps[kPlayerLoopClearGUIEventQueueSlot] = &PlayerLoopClearGUIEventQueue;
    steps[kPlayerLoopProcessPendingShadersSlot] = &PlayerLoopProcessPendingShaders;
    steps[kPlayerLoopInputResetIfNotSampledSlot] = &PlayerLoopInputResetIfNotSampled;
    steps[kPlayerLoopMemoryFrameMaintenanceSlot] = &PlayerLoopMemoryFrameMaintenance;
    // Both statistics resets are registered whatever the device is, since each asks the current
    // device when it runs.
    steps[kPlayerLoopResetFrameStatsAtFrameEndSlot] = &PlayerLoopResetFrameStatsAtFrameEnd;
}
