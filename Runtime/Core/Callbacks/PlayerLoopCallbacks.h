#pragma once
// The player loop's record of step functions. A subsystem that runs once per
// frame (or once per fixed step) stores its function in the slot named for it
// and writes null back at its cleanup; the loop decides the order, not the
// registration. The record also carries hooks that the player's own step and
// render functions call. Filled and read on the main thread only.
#include <cstdint>

typedef void (*PlayerLoopFunction)();
// Hooks that take the index of the display being rendered.
typedef void (*PlayerLoopDisplayFunction)(int32_t displayIndex);

// Step slots named for the steps that fill them. Slots without a name keep
// their place so the frame order stays fixed.
enum PlayerLoopSlot : int32_t
{
    kPlayerLoopTimeUpdateSlot = 0,
    kPlayerLoopAsyncUploadUpdateSlot = 1,
    kPlayerLoopConnectClientUpdateSlot = 8,
    kPlayerLoopCloudWebServicesUpdateSlot = 9,
    kPlayerLoopWebRequestsUpdateSlot = 11,
    kPlayerLoopExecuteMainThreadJobsSlot = 12,
    kPlayerLoopUpdateCursorInsideScreenSlot = 13,
    kPlayerLoopPresentPreviousFrameSlot = 16,
    kPlayerLoopResetFrameStatsAtFrameStartSlot = 17,
    kPlayerLoopCompleteWWWRequestsSlot = 18,
    kPlayerLoopUpdateAsyncOperationsSlot = 19,
    kPlayerLoopRendererSceneBeginFrameSlot = 20,
    kPlayerLoopGarbageCollectTempRenderTexturesSlot = 21,
    kPlayerLoopCanvasUpdateSlot = 23,
    kPlayerLoopInputNewFrameSlot = 24,
    kPlayerLoopInputKitUpdateSlot = 25,
    kPlayerLoopDelayedCallsFrameStartSlot = 27,
    kPlayerLoopDisplaysUpdateSlot = 29,
    kPlayerLoopDirectorPrepareFrameSlot = 31,
    kPlayerLoopPhysicsFrameUpdateSlot = 32,
    kPlayerLoopDirectorPrepareFixedFrameSlot = 35,
    kPlayerLoopAudioFixedUpdateSlot = 36,
    kPlayerLoopFixedBehaviourUpdateSlot = 37,
    kPlayerLoopDirectorPhase0Slot = 38,
    kPlayerLoopAnimationFixedUpdateSlot = 39,
    kPlayerLoopPhysicsFixedUpdateSlot = 41,
    kPlayerLoopPhysics2DFixedUpdateSlot = 42,
    kPlayerLoopDirectorPhase1Slot = 43,
    kPlayerLoopDelayedCallsFixedUpdateSlot = 44,
    kPlayerLoopPhysicsUpdateSlot = 47,
    kPlayerLoopPhysics2DUpdateSlot = 48,
    kPlayerLoopInputSampleFlagSlot = 49,
    kPlayerLoopIMGUIUpdateSlot = 50,
    kPlayerLoopSendMouseEventsSlot = 51,
    kPlayerLoopSpeedTreeWindUpdateSlot = 53,
    kPlayerLoopBehaviourUpdateSlot = 56,
    kPlayerLoopDirectorPhase2Slot = 57,
    kPlayerLoopDelayedCallsAfterUpdateSlot = 58,
    kPlayerLoopDirectorPhase3Slot = 60,
    kPlayerLoopAnimationUpdateSlot = 61,
    kPlayerLoopDirectorPhase4Slot = 62,
    kPlayerLoopNetworkManagerUpdateSlot = 63,
    kPlayerLoopMasterServerUpdateSlot = 64,
    kPlayerLoopGfxEndFrameWithoutRenderingSlot = 66,
    kPlayerLoopParticleSystemsBeginUpdateSlot = 67,
    kPlayerLoopLateBehaviourUpdateSlot = 68,
    kPlayerLoopCanvasUpdateAfterLateUpdateSlot = 70,
    kPlayerLoopCanvasWillRenderSlot = 71,
    kPlayerLoopAudioUpdateSlot = 72,
    kPlayerLoopDirectorPhase5Slot = 74,
    kPlayerLoopDelayedCallsAfterLateUpdateSlot = 75,
    kPlayerLoopDirectorUpdateWhenNotPlayingSlot = 76,
    kPlayerLoopLegacyParticlesUpdateSlot = 77,
    kPlayerLoopParticleSystemsEndUpdateSlot = 78,
    kPlayerLoopProceduralMaterialsUpdateSlot = 79,
    kPlayerLoopCustomRenderTexturesUpdateSlot = 80,
    kPlayerLoopUpdateAllRenderersSlot = 81,
    kPlayerLoopGIUpdateSlot = 82,
    kPlayerLoopSkinnedMeshUpdateSlot = 83,
    kPlayerLoopDispatchQueuedMessagesSlot = 84,
    kPlayerLoopIOSTrackedObjectsUpdateSlot = 85,
    kPlayerLoopAudioModuleRenderStepSlot = 86,
    kPlayerLoopDirectorPhase6Slot = 87,
    kPlayerLoopCanvasPrepareRenderingSlot = 89,
    kPlayerLoopRenderFrameSlot = 90,
    kPlayerLoopUpdateCamerasWithoutRenderingSlot = 91,
    kPlayerLoopEndOfFrameCallsSlot = 92,
    kPlayerLoopPresentFrameSlot = 94,
    kPlayerLoopRendererSceneEndFrameSlot = 95,
    kPlayerLoopScreenManagerUpdateSlot = 97,
    kPlayerLoopInputEndFrameSlot = 98,
    kPlayerLoopClearGUIEventQueueSlot = 99,
    kPlayerLoopProcessPendingShadersSlot = 100,
    kPlayerLoopInputResetIfNotSampledSlot = 101,
    kPlayerLoopMemoryFrameMaintenanceSlot = 104,
    kPlayerLoopDispatchIOSServiceCallbacksSlot = 105,
    kPlayerLoopResetFrameStatsAtFrameEndSlot = 106,
    // The script runtime's end-of-frame safepoint: the collector runs here,
    // after everything else of the frame has touched script objects.
    kPlayerLoopScriptSafepointSlot = 103,
    kPlayerLoopStepSlotCount = 110
};

struct PlayerLoopCallbacks
{
    PlayerLoopFunction steps[kPlayerLoopStepSlotCount];  // 0-109
    PlayerLoopFunction slot110;
    PlayerLoopFunction canvasWillRenderBegin;                // 111
    PlayerLoopFunction canvasWillRenderEnd;                  // 112
    PlayerLoopFunction canvasPrepareRenderingPass1;          // 113
    PlayerLoopFunction canvasPrepareRenderingPass2;          // 114
    PlayerLoopDisplayFunction renderDisplayOverlayCanvases;  // 115
    PlayerLoopDisplayFunction renderDisplayIMGUI;            // 116
    PlayerLoopFunction slot117;
    PlayerLoopFunction slot118;
    PlayerLoopFunction collectTextRenderingCaches;           // 119
};

// The one record; every slot is null before any code runs.
PlayerLoopCallbacks& GetPlayerLoopCallbacks();
