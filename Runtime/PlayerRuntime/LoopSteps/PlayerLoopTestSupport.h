/*
 * Replaces the process-wide graphics device, its frame operations and the screen manager with
 * doubles a test can steer through public fields. Frame steps reach the doubles through the usual
 * global getters, and the device writes the calls that matter for frame order to its log. Each
 * double remembers what it displaced and puts it back on destruction, so nested scopes must end in
 * reverse order. ScopedPlayerLoopState does the same for the callback table and the flags, and
 * should be created before a test changes them.
 */
#pragma once
// Test doubles for the player's frame steps: a graphics device whose frame
// operations are written to a log, and a screen manager whose update reports
// a change when told to. Each installs itself for its scope.
#include <string>
#include <vector>
#include "Runtime/Rendering/Managers/ScreenManager.h"
#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Objects/Modules/GfxDeviceModule.h"
#include "Runtime/PlayerRuntime/LoopSteps/PlayerRendering.h"
#include "Runtime/Player/PlayerLoop/PlayerLoop.h"

// One object plays both roles, the device and its operations, so the device argument of the
// operations can be ignored.
class TestFrameDevice : public IGfxDevice, public IGfxDeviceFrameOperations
{
public:
    // The initializers read the current globals before the body overwrites them; reading them
    // later would save this object as its own predecessor.
    TestFrameDevice() : m_PreviousDevice(GetIGfxDevice()), m_PreviousOperations(GetGfxDeviceFrameOperations())
    {
        SetIGfxDevice(this);
        SetGfxDeviceFrameOperations(this);
    }
    ~TestFrameDevice() override
    {
        SetIGfxDevice(m_PreviousDevice);
        SetGfxDeviceFrameOperations(m_PreviousOperations);
    }
    // The globals hold this object's address, and a copy's destructor would restore them a second
    // time.
    TestFrameDevice(const TestFrameDevice&) = delete;
    TestFrameDevice& operator=(const TestFrameDevice&) = delete;

    void InvalidateState() override {}
    void BeginNativePluginCall() override {}
    void EndNativePluginCall() override {}

    bool PresentsAtLoopEnd(IGfxDevice&) override { return presentsAtLoopEnd; }
    bool IsInsideFrame(IGfxDevice&) override { return insideFrame; }
    // Tracks the open frame as well as logging it, since rendering asks IsInsideFrame before it
    // begins another.
    void BeginFrame(IGfxDevice&) override { insideFrame = true; log.push_back("begin"); }
    void EndFrame(IGfxDevice&) override { insideFrame = false; log.push_back("end"); }
    void PresentFrameWithVSync(IGfxDevice&, int32_t) override { log.push_back("present"); }
    void SetProjectionFlipY(IGfxDevice&, bool) override {}
    bool IsDeviceUsable(IGfxDevice&) override { return usable; }
    bool TryRecoverDevice(IGfxDevice&) override
    {
        log.push_back("recover");
        // Must agree with IsDeviceUsable: rendering retries while recovery succeeds, so returning
        // true with usable still false would loop forever.
        return usable;
    }
    void ResetFrameStats(IGfxDevice&) override { log.push_back("stats"); }
    void SetActiveDisplay(IGfxDevice&, int32_t) override {}
    void FinishBufferFillJobs(IGfxDevice&) override {}
    bool AreGraphicsJobsDisabled(IGfxDevice&) override { return graphicsJobsDisabled; }
    void EndDynamicVBOFrame(IGfxDevice&) override { log.push_back("dynamic frame end"); }
    bool GetSRGBWrite(IGfxDevice&) override { return sRGBWrite; }
    void SetSRGBWrite(IGfxDevice&, bool enable) override { sRGBWrite = enable; }
    void FinishRendering(IGfxDevice&) override {}

    // The log since the last call, emptied.
    std::vector<std::string> TakeLog()
    {
        std::vector<std::string> taken;
        // The swap leaves the log empty, so the next call returns only what was recorded in
        // between.
        taken.swap(log);
        return taken;
    }

    bool presentsAtLoopEnd = true;
    bool insideFrame = false;
    bool usable = true;
    // Off: the rendering step leaves the dynamic-geometry frame end alone.
    bool graphicsJobsDisabled = false;
    bool sRGBWrite = true;
    std::vector<std::string> log;

private:
    IGfxDevice* m_PreviousDevice;
    IGfxDeviceFrameOperations* m_PreviousOperations;
};

class TestScreenManager : public ScreenManager
{
public:
    TestScreenManager() : m_Previous(GetScreenManagerPtr()) { SetScreenManager(this); }
    ~TestScreenManager() override { SetScreenManager(m_Previous); }

    // Reports a change once per request, so the frame after it runs as an ordinary one.
    bool Update() override
    {
        const bool changed = reportChange;
        reportChange = false;
        return changed;
    }
    // Cursor tests rely on this size: a mouse at (10, 10) lies inside 320 by 240.
    int32_t GetWidth() const override { return 320; }
    int32_t GetHeight() const override { return 240; }

    bool reportChange = false;

private:
    ScreenManager* m_Previous;
};

// Keeps the loop's record, the present flags and the frame flags as a test
// found them, and starts each test with both present flags clear.
class ScopedPlayerLoopState
{
public:
    ScopedPlayerLoopState()
        : m_Callbacks(GetPlayerLoopCallbacks()), m_PresentPending(IsPresentPending()), m_AfterScreenChange(IsPresentAfterScreenChange()),
          m_BatchMode(IsBatchMode()), m_Rendering(IsRenderingThisFrame())
    {
        // The flags start true in a new process. Left so, the first frame on a deferring device
        // would present at its start and again at its end, and results would depend on which test
        // ran first.
        SetPresentPending(false);
        SetPresentAfterScreenChange(false);
    }
    ~ScopedPlayerLoopState()
    {
        GetPlayerLoopCallbacks() = m_Callbacks;
        SetPresentPending(m_PresentPending);
        SetPresentAfterScreenChange(m_AfterScreenChange);
        SetBatchMode(m_BatchMode);
        SetRenderingThisFrame(m_Rendering);
    }
    ScopedPlayerLoopState(const ScopedPlayerLoopState&) = delete;
    ScopedPlayerLoopState& operator=(const ScopedPlayerLoopState&) = delete;

private:
    // A copy of the whole table, not a reference, so it keeps its values while the test rewrites
    // the live one.
    PlayerLoopCallbacks m_Callbacks;
    bool m_PresentPending;
    bool m_AfterScreenChange;
    bool m_BatchMode;
    bool m_Rendering;
};
