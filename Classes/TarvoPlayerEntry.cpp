/*
 * Binds the shell's player interface to the player runtime's functions and prepares the process
 * for the shell's program entry. TarvoPlayerEntry holds no state and mostly forwards each call.
 * RunTarvoPlayer reads the capture options, installs the entry and the graphics functions, and
 * hands control to TarvoMain, which reaches the player through what was installed here.
 */
#include "Classes/TarvoPlayerEntry.h"

#include "Classes/Displays/DisplayManager.h"
#include "Classes/Displays/FrameCapture.h"
#include "Classes/OpenGLESContextBridge.h"
#include "Classes/PlayerAudio.h"
#include "Classes/PlayerEntry.h"
#include "Classes/ShellGraphics.h"
#include "Classes/TarvoAppController.h"
#include "Classes/TarvoFrame.h"
#include "Classes/TarvoStartup.h"
#include "Platform/Host/Application.h"
#include "Platform/Host/Window/HostWindow.h"
#include "Runtime/Core/CoreModuleRegistration.h"
#include "Runtime/GfxDevice/GfxDeviceCreation.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GfxDeviceHooks.h"
#include "Runtime/GfxDevice/GfxDeviceModule.h"
#include "Runtime/Rendering/Sprites/SplashScreen.h"
#include "Runtime/Objects/ObjectsStartup.h"
#include "Runtime/Player/Preload/PreloadManagerOperation.h"
#include "Runtime/PlayerRuntime/Startup/PlayerRunning.h"
#include "Runtime/PlayerRuntime/Startup/PlayerShutdown.h"
#include "Runtime/PlayerRuntime/Startup/PlayerStartup.h"

namespace
{
class TarvoPlayerEntry final : public IPlayerEntry
{
public:
    void InitializeProcess() override
    {
        // The process-initialisation callbacks of the libraries the player
        // links, in their order.
        RegisterCoreModuleCallbacks();
        RegisterObjectModelCallbacks();
        RegisterGfxDeviceModuleCallbacks();
        PlayerInitializeProcess();
    }
    bool InitEngineNoGraphics(const char* dataFolder, const char* applicationFolder) override
    {
        return PlayerInitEngineNoGraphics(core::string(dataFolder), core::string(applicationFolder));
    }
    bool InitEngineGraphics() override { return PlayerInitEngineGraphics(); }
    // filesRead comes back through the pointer; TarvoLoadApplication ends the run when it is
    // false.
    AsyncOperation* LoadFirstScene(bool async, bool& filesRead) override { return PlayerLoadFirstScene(async, &filesRead); }
    bool StartFilesReportedCorrupt() const override { return PlayerStartFilesReportedCorrupt(); }
    void SetPause(int32_t state, bool notify) override { SetPlayerPause(state, notify); }
    int32_t GetPause() const override { return GetPlayerPause(); }
    void SetFocus(bool focus) override { SetPlayerFocus(focus); }
    void LowMemory() override { PlayerLowMemory(); }
    bool Cleanup(bool force) override
    {
        const bool quit = PlayerCleanup(force);
        // The frame report and the end of the audio wait until the player agrees to quit; after a
        // refused clean-up neither has happened.
        if (quit)
        {
            ReportFramesNotReached();
            FinishPlayerAudio();
        }
        return quit;
    }
    void CleanupProcess() override { PlayerCleanupProcess(); }
    bool IsSplashScreenEnabled() override { return SplashScreen::IsEnabled(); }
    void BeginSplashScreen() override { SplashScreen::Begin(); }
    // The answer is whether the splash screen has finished, so true means done, not that a step
    // was made.
    bool UpdateSplashScreen() override { return SplashScreen::IsFinished(); }
    // Also true once the splash screen has finished, so a caller waiting for the fade does not
    // miss one that is already over.
    bool IsSplashScreenFading() override { return SplashScreen::IsFadingOrFinished(); }
    void BeginSplashScreenFade() override { SplashScreen::BeginFadeOut(); }
    void PauseSplashScreenTimer(bool paused) override { SplashScreen::SetPaused(paused); }
};

// The shell's graphics start-up and clean-up: the process's device on the
// API the shell selected, told to the controller once it exists.
bool CreateShellGfxDevice(bool forceDirect)
{
    // Must come before the device is created. TarvoInitRuntime has parsed the threading options by
    // then, so a forced direct mode is set after them.
    if (forceDirect)
        SetGfxThreadingMode(kGfxThreadingDirect);
    // The hook is in place before the device is created, so a report made during the creation
    // already reaches the controller.
    GetGfxDeviceHooks().gfxInited = &TarvoGfxInitedCallback;
    return InitializeGfxDevice(0) != nullptr;
}

void BeginShellFrameStats()
{
    if (GfxDevice* device = GetGfxDeviceUnchecked())
        device->BeginFrameStats();
}

// The initialiser is positional: parse, create, destroy and frame statistics must stay in the
// order of the struct's members. The shell is given its address, so it has static lifetime.
const ShellGraphicsModule kShellGraphics = { &ParseGfxThreadingOptions, &CreateShellGfxDevice, &DestroyGfxDevice, &BeginShellFrameStats };
}

IPlayerEntry& GetTarvoPlayerEntry()
{
    static TarvoPlayerEntry s_Entry;
    return s_Entry;
}

int RunTarvoPlayer(int argc, char** argv, IPlayerEntry& entry)
{
    FrameCaptureOptions capture;
    // Both option readers run before the entry is installed, so a malformed option returns the
    // usage status with no part of the player started.
    if (!ReadFrameCaptureOptions(argc, const_cast<const char**>(argv), capture))
        return kHostUsageExitStatus;
    SetFrameCaptureOptions(capture);
    AudioCaptureOptions audioCapture;
    if (!ReadAudioCaptureOptions(argc, const_cast<const char**>(argv), audioCapture))
        return kHostUsageExitStatus;
    SetPlayerAudioOutput(ChooseHostBackEnd(argc, const_cast<const char**>(argv)) == kHostBackEndHeadless, audioCapture);
    // The entry and the graphics module must be set before TarvoMain, whose runtime start-up
    // parses the threading options and initialises the process through them.
    SetPlayerEntry(&entry);
    InstallOpenGLESContextBridge();
    DisplayManager::Initialize();
    SetShellGraphicsModule(&kShellGraphics);
    // Lives on this stack frame, which outlasts the whole application loop because TarvoMain
    // returns only after it.
    TarvoAppController controller(GetHostRenderingAPIProbes());
    ReportRetiredControllerHooks<TarvoAppController>();
    return TarvoMain(argc, argv, controller);
}
