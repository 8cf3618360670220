#include "Classes/TarvoStartup.h"

#include <csignal>
#include <cstdlib>
#include "Classes/DesktopWindowInput.h"
#include "Classes/Engine/NativeMessageQueue.h"
#include "Classes/Engine/PlatformEvents.h"
#include "Classes/Engine/ScreenManagerIPhone.h"
#include "Classes/MotionSensors.h"
#include "Classes/PlayerEntry.h"
#include "Classes/Services/GameCenter/GameCenterCallbacks.h"
#include "Classes/Services/GameCenter/GameCenterShell.h"
#include "Classes/ShellDisplays.h"
#include "Classes/ShellGraphics.h"
#include "Classes/ShellVersionFlags.h"
#include "Classes/StartupTimes.h"
#include "Classes/UI/KeyboardDelegate.h"
#include "Classes/UI/TarvoViewControllers.h"
#include "Platform/Host/Application.h"
#include "Platform/Host/DeviceDescription.h"
#include "Platform/Host/HeadlessInputSource.h"
#include "Platform/Host/HostLog.h"
#include "Platform/Host/TimeSinceStartup.h"
#include "Platform/Host/VirtualClock.h"
#include "Platform/InputKit/ScriptableDeviceSource.h"
#include "Runtime/Core/Logging/Console.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Files/AssetCatalog/AssetCatalogFileSystemHandler.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Objects/Modules/OnScreenKeyboard.h"
#include "Runtime/Objects/Scripting/ScriptingBridge.h"
#include "Runtime/Player/Preload/AsyncOperation.h"
#include "Runtime/Player/Settings/PlayerSettings.h"

static HostUncaughtExceptionHandler s_PreviousExceptionHandler = nullptr;
static bool s_GyroscopeFeatureEnabled = false;
static bool s_StylusEnabled = false;
static bool s_CleanupRan = false;
// Set when the first scene's files cannot be read: the run ends after its
// start through the normal shutdown, and the program's status is
// kDataFaultExitStatus. A start file reported corrupt gives that status
// too, at the end of a run that went on without what was damaged.
static bool s_FirstSceneUnreadable = false;
static constexpr int kDataFaultExitStatus = 1;
static AssetCatalogFileSystemHandler* s_AssetCatalogHandler = nullptr;
// The first scene loading behind the splash screen, until it activated.
static AsyncOperation* s_FirstSceneOperation = nullptr;

[[noreturn]] static void StartFailed(const char* message)
{
    PrintToConsole("   %s\n", message);
    exit(1);
}

// Paths under "res:" are served from the application's asset catalog.
// Without a file system there is nothing to mount it in.
static void MountAssetCatalog()
{
    FileSystem* fileSystem = GetFileSystem();
    if (fileSystem == nullptr || s_AssetCatalogHandler != nullptr)
        return;
    s_AssetCatalogHandler = new (kMemPermanent, 16, __FILE__, __LINE__) AssetCatalogFileSystemHandler("res:");
    if (s_AssetCatalogHandler != nullptr)
        fileSystem->Mount(s_AssetCatalogHandler);
}

// Game Center presents its views on the root view controller and takes the
// player's focus while they show.
static void InstallGameCenterShell()
{
    GameCenterShell shell;
    shell.rootViewController = []() -> HostViewController* { return GetTarvoViewControllers().GetRootController(); };
    shell.setPlayerFocus = [](bool hasFocus) { GetPlayerEntry().SetFocus(hasFocus); };
    SetGameCenterShell(shell);
}

static void UnmountAssetCatalog()
{
    if (s_AssetCatalogHandler == nullptr)
        return;
    if (FileSystem* fileSystem = GetFileSystem())
        fileSystem->Unmount(s_AssetCatalogHandler);
    DeleteWithLabel(s_AssetCatalogHandler, kMemPermanent);
    s_AssetCatalogHandler = nullptr;
}

int TarvoMain(int argc, char** argv, IHostApplicationDelegate& delegate)
{
    // A malformed host option ends the program before anything starts.
    if (!CheckHostCommandLine(argc, const_cast<const char**>(argv)))
        return kHostUsageExitStatus;
    BeginStartupTimes();
    s_FirstSceneUnreadable = false;
    // The headless host's frames follow its virtual clock, which must be in
    // place before the first reading fixes time zero.
    InstallVirtualClock();
    GetTimeSinceStartup();
    TarvoInitShell();
    TarvoInitRuntime(argc, argv);
    RegisterScriptModules();
    RegisterFeatureSwitches();
    MarkStartupPhaseEnd(kStartupProcess);
    signal(SIGPIPE, SIG_IGN);
    // No touches on this host; the height is the screen manager's.
    static HeadlessInputSource s_InputSource([] {
        const ScreenManager* screen = GetScreenManagerPtr();
        return screen != nullptr ? screen->GetHeight() : 0;
    });
    SetInputSource(&s_InputSource);
    // Every source of this shell answers with the one keyboard.
    SetHostKeyboardController(&KeyboardDelegate::Instance());
    SetOnScreenKeyboard(&KeyboardDelegate::Instance());
    ReadTouchEmulation(argc, const_cast<const char**>(argv));
    // Game controllers of a headless run are scripted.
    ScriptableDeviceSource deviceSource;
    SetHostDeviceSource(&deviceSource);
    const int status = HostApplicationMain(argc, const_cast<const char**>(argv), delegate);
    SetHostDeviceSource(nullptr);
    DetachWindowInput();
    SetInputSource(nullptr);
    SetHostKeyboardController(nullptr);
    SetOnScreenKeyboard(nullptr);
    if (status == 0 && (s_FirstSceneUnreadable || GetPlayerEntry().StartFilesReportedCorrupt()))
        return kDataFaultExitStatus;
    return status;
}

bool ShouldRouteConsoleToSystemLog(FILE* stream)
{
    fputc('\n', stream);
    return ftell(stream) < 0;
}

void TarvoInitShell()
{
    s_PreviousExceptionHandler = HostGetUncaughtExceptionHandler();
    HostSetUncaughtExceptionHandler(&TarvoUncaughtExceptionHandler);
    SetShellVersionFlags(ComputeShellVersionFlags(GetDeviceSystemVersion()));
    if (ShouldRouteConsoleToSystemLog(stdout))
        SetConsoleHook(&TarvoLogHandler);
}

void TarvoInitRuntime(int argc, char** argv)
{
    // The command line is stored, not copied: argv outlives every query.
    SetupCommandLine(argc, const_cast<const char**>(argv));
    if (const ShellGraphicsModule* graphics = GetShellGraphicsModule())
        graphics->parseThreadingOptions();
    GetPlayerEntry().InitializeProcess();
}

void RegisterScriptModules()
{
}

void RegisterFeatureSwitches()
{
    s_GyroscopeFeatureEnabled = true;
    s_StylusEnabled = true;
}

bool IsGyroscopeFeatureEnabled()
{
    return s_GyroscopeFeatureEnabled;
}

bool IsStylusFeatureEnabled()
{
    return s_StylusEnabled;
}

void RequestDefaultScreenOrientation(int defaultScreenOrientation)
{
    ScreenManager* screen = GetScreenManagerPtr();
    if (screen == nullptr)
        return;
    if (defaultScreenOrientation == 4)
        screen->SetRequestedOrientation(kAutoRotation);
    else
        screen->ApplyDefaultOrientation(defaultScreenOrientation);
}

void TarvoInitApplicationNoGraphics(const char* bundlePath)
{
    // A started engine may be shut down once more.
    s_CleanupRan = false;
    const core::string dataFolder = JoinPath(core::string(bundlePath), "Data");
    const core::string managedFolder = JoinPath(dataFolder, "Managed");
    if (ScriptingBridge* bridge = GetScriptingBridge(); bridge != nullptr && !bridge->InitializeScriptRuntime(managedFolder.c_str()))
        StartFailed("script runtime intialization failed");
    MarkStartupPhaseEnd(kStartupScriptRuntime);
    MountAssetCatalog();
    if (!GetPlayerEntry().InitEngineNoGraphics(dataFolder.c_str(), bundlePath))
        StartFailed("engine intialization failed");
    MarkStartupPhaseEnd(kStartupGlobalManagers);
    InstallPlatformEventsStep();
    InstallQueuedMessagesStep();
    InstallGameCenterCallbackDispatch();
    InstallGameCenterShell();
    if (ScreenManager* screen = GetScreenManagerPtr())
        screen->ApplyAutorotationSettings();
    if (const PlayerSettings* settings = GetPlayerSettingsPtr())
        RequestDefaultScreenOrientation(settings->defaultScreenOrientation);
}

void TarvoInitApplicationGraphics(bool forceDirectGraphics)
{
    // Without a graphics module there is no device to create: the engine
    // runs as in batch mode, drawing and presenting nothing.
    if (const ShellGraphicsModule* graphics = GetShellGraphicsModule(); graphics != nullptr && !graphics->createDevice(forceDirectGraphics))
        StartFailed("gfx device intialization failed");
    if (!GetPlayerEntry().InitEngineGraphics())
        StartFailed("gfx intialization failed");
    MarkStartupPhaseEnd(kStartupGraphics);
    StartMotionSensors(IsGyroscopeFeatureEnabled());
    if (GetPlayerEntry().IsSplashScreenEnabled())
        GetPlayerEntry().BeginSplashScreen();
}

void TarvoLoadApplication()
{
    // Behind a splash screen the first scene loads asynchronously and waits
    // for the frame step to let it activate.
    IPlayerEntry& player = GetPlayerEntry();
    bool filesRead = true;
    if (player.IsSplashScreenEnabled())
    {
        s_FirstSceneOperation = player.LoadFirstScene(true, filesRead);
        if (s_FirstSceneOperation != nullptr)
            s_FirstSceneOperation->SetAllowSceneActivation(false);
    }
    else if (AsyncOperation* operation = player.LoadFirstScene(false, filesRead))
        operation->Release();
    // Without its first scene there is no game to run: the load has named
    // the file, and the run ends through the normal shutdown.
    if (!filesRead)
    {
        s_FirstSceneUnreadable = true;
        if (HostApplication* application = HostApplication::Shared())
            application->RequestTermination();
    }
    MarkStartupPhaseEnd(kStartupFirstScene);
    if (const ShellGraphicsModule* graphics = GetShellGraphicsModule())
        graphics->beginFrameStats();
}

AsyncOperation* GetFirstSceneOperation()
{
    return s_FirstSceneOperation;
}

void ReleaseFirstSceneOperation()
{
    if (s_FirstSceneOperation != nullptr)
        s_FirstSceneOperation->Release();
    s_FirstSceneOperation = nullptr;
}

void TarvoCleanup()
{
    if (s_CleanupRan)
        return;
    s_CleanupRan = true;
    UnmountAssetCatalog();
    ReleaseFirstSceneOperation();
    GetPlayerEntry().Cleanup(true);
    if (const ShellDisplayModule* displays = GetShellDisplayModule())
        displays->releaseDisplaySurfaces();
    if (const ShellGraphicsModule* graphics = GetShellGraphicsModule())
        graphics->destroyDevice();
    // The contexts go after the device deleted its objects in them, the
    // master context that the others share with last.
    if (const ShellDisplayModule* displays = GetShellDisplayModule(); displays != nullptr && displays->releaseDisplayContexts != nullptr)
        displays->releaseDisplayContexts();
    TarvoDestroyMasterEAGLContext();
    GetPlayerEntry().CleanupProcess();
}

bool HasTarvoCleanupRun()
{
    return s_CleanupRan;
}

bool TarvoLogHandler(int, const char* format, va_list args)
{
    HostLogv(format, args);
    return true;
}

void TarvoUncaughtExceptionHandler(const HostException& exception)
{
    HostLog("Uncaught exception: %s: %s\n%s", exception.name, exception.reason, exception.callStackSymbols);
    if (s_PreviousExceptionHandler != nullptr)
        s_PreviousExceptionHandler(exception);
}

void TarvoCrashTrap()
{
    __builtin_trap();
}
