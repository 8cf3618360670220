/*
 * Draws a frame for each active display and keeps the two flags that decide when it reaches the
 * screen. PlayerRenderAllDisplays marks the frame as pending, and PresentFrameNow clears the mark,
 * either at once or from a later step of the loop. PresentAtLoopEndIfDue adds the present that
 * follows a screen change on devices that otherwise defer. Device work is skipped when there is no
 * device, while the render loop, the hooks and the flags work on regardless.
 */
#include "Runtime/PlayerRuntime/LoopSteps/PlayerRendering.h"

#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/PlayerRuntime/LoopSteps/FrameDevice.h"
#include "Runtime/Objects/Modules/RenderLoopModule.h"

// Both start true, so the first loop-end decision on a deferring device
// presents at once.
static bool s_PresentPending = true;
static bool s_PresentAfterScreenChange = true;

// The platform reports display 0 as its only active display.
static constexpr int32_t kActiveDisplayCount = 1;

void PlayerRenderAllDisplays(bool presentImmediately)
{
    const FrameDevice gfx;
    if (gfx)
    {
        // A successful recovery is checked again before drawing; the first failed one gives up the
        // frame, leaving present pending as it was.
        while (!gfx.operations->IsDeviceUsable(*gfx.device))
        {
            if (!gfx.operations->TryRecoverDevice(*gfx.device))
            {
                LogString("Skipped rendering frame because GfxDevice is in invalid state (device lost)");
                return;
            }
        }
    }
    IRenderLoop* renderLoop = GetRenderLoop();
    if (renderLoop != nullptr)
        renderLoop->RenderOffscreenCameras();
    // The back buffer is the active target whenever no render texture is
    // set, and none can be until the texture module exists.
    if (gfx && !gfx.operations->IsInsideFrame(*gfx.device))
        gfx.operations->BeginFrame(*gfx.device);
    const PlayerLoopCallbacks& callbacks = GetPlayerLoopCallbacks();
    for (int32_t display = 0; display < kActiveDisplayCount; ++display)
    {
        if (gfx)
            gfx.operations->SetActiveDisplay(*gfx.device, display);
        if (renderLoop != nullptr)
            renderLoop->RenderDisplayCameras(display);
        // Overlay canvases come after the display's cameras and before its immediate-mode GUI, so
        // each draws over the one before.
        if (callbacks.renderDisplayOverlayCanvases != nullptr)
            callbacks.renderDisplayOverlayCanvases(display);
        RenderDisplayOverlays(display);
    }
    if (renderLoop != nullptr)
        renderLoop->DrawSplashScreen();
    if (gfx)
    {
        gfx.operations->FinishBufferFillJobs(*gfx.device);
        // With graphics jobs on, the frame-end step after the render jobs
        // ends the dynamic-geometry frame instead.
        if (gfx.operations->AreGraphicsJobsDisabled(*gfx.device))
            gfx.operations->EndDynamicVBOFrame(*gfx.device);
    }
    // Set before the immediate branch because PresentFrameNow clears it; the other way round, a
    // frame already presented would stay marked as pending. Without that branch the device frame
    // stays open for a later step to end.
    s_PresentPending = true;
    if (presentImmediately)
    {
        if (gfx)
            gfx.operations->EndFrame(*gfx.device);
        PresentFrameNow();
    }
}

void RenderDisplayOverlays(int32_t displayIndex)
{
    const FrameDevice gfx;
    // Saved so that the caller's setting returns after the GUI, whether it was on or off.
    const bool sRGBWrite = gfx && gfx.operations->GetSRGBWrite(*gfx.device);
    if (gfx)
        gfx.operations->SetSRGBWrite(*gfx.device, false);
    if (PlayerLoopDisplayFunction imgui = GetPlayerLoopCallbacks().renderDisplayIMGUI)
        imgui(displayIndex);
    if (gfx)
        gfx.operations->SetSRGBWrite(*gfx.device, sRGBWrite);
}

void PresentFrameNow()
{
    if (const FrameDevice gfx; gfx)
    {
        gfx.operations->SetProjectionFlipY(*gfx.device, false);
        gfx.operations->PresentFrameWithVSync(*gfx.device, -1);
    }
    // Cleared even without a device, so the mark does not linger.
    s_PresentPending = false;
}

void PresentAtLoopEndIfDue(bool presentsAtLoopEnd)
{
    if (presentsAtLoopEnd || s_PresentAfterScreenChange)
        PresentFrameNow();
    // Makes the extra present happen once: on a deferring device, the loop end after that one
    // presents nothing unless the flag is set again.
    s_PresentAfterScreenChange = false;
}

void CallCanvasWillRenderHooks()
{
    const PlayerLoopCallbacks& callbacks = GetPlayerLoopCallbacks();
    if (callbacks.canvasWillRenderBegin != nullptr)
        callbacks.canvasWillRenderBegin();
    if (callbacks.canvasWillRenderEnd != nullptr)
        callbacks.canvasWillRenderEnd();
}

bool IsPresentPending()
{
    return s_PresentPending;
}

void SetPresentPending(bool pending)
{
    s_PresentPending = pending;
}

bool IsPresentAfterScreenChange()
{
    return s_PresentAfterScreenChange;
}

void SetPresentAfterScreenChange(bool present)
{
    s_PresentAfterScreenChange = present;
}
