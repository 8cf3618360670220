/*
 * Takes the player from a quit request to a torn-down engine. PlayerCleanup first asks
 * NotifyPlayerQuit, which lets scripts cancel; up to that answer all can be put back, and after it
 * nothing is. Then come the callbacks and saved preferences, CleanupEngine with the objects and
 * graphics, and at the end the script runtime and the file services that the earlier steps may
 * still need.
 */
#include "Runtime/PlayerRuntime/Startup/PlayerShutdown.h"

#include "Classes/Engine/PlayerPrefs.h"
#include "Classes/Engine/ScreenManagerIPhone.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Logging/Console.h"
#include "Runtime/Files/Async/AsyncReadManager.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Managers/GameManager.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageData.h"
#include "Runtime/Objects/Modules/AudioModule.h"
#include "Runtime/Objects/Modules/GfxDeviceModule.h"
#include "Runtime/Objects/Scripting/ScriptingBridge.h"
#include "Runtime/Objects/Types/TypeRegistry.h"
#include "Runtime/Player/BatchDelete/BatchDelete.h"
#include "Runtime/Player/Input/InputManager.h"
#include "Runtime/Player/Preload/PreloadManager.h"
#include "Runtime/Player/Registration/ModuleCallbackRegistry.h"
#include "Runtime/Player/Scenes/RuntimeSceneManager.h"
#include "Runtime/Player/Settings/PlayerSettings.h"
#include "Runtime/PlayerRuntime/Startup/CleanupAllObjects.h"
#include "Runtime/PlayerRuntime/Startup/NetworkManagerSlots.h"
#include "Runtime/PlayerRuntime/Startup/PlayerRunSummary.h"
#include "Runtime/PlayerRuntime/Startup/PlayerRunning.h"
#include "Runtime/PlayerRuntime/Startup/PlayerStartup.h"
#include "Runtime/Serialization/PersistentManager/PersistentManagerStartup.h"

static constexpr int32_t kPausedState = 2;

// An empty slot is skipped. The cast is unchecked, so the slots passed in must hold game managers.
static void CloseNetworkConnections(int32_t slot)
{
    if (GameManager* manager = static_cast<GameManager*>(GetGlobalManager(slot)))
        manager->NetworkQuit();
}

// True means the quit goes ahead, false that it was cancelled. Without player settings it returns
// true at once, with no broadcast and none of the stops below.
bool NotifyPlayerQuit(bool forceQuit)
{
    if (GetPlayerSettingsPtr() == nullptr)
        return true;
    InputManager* input = GetInputManager();
    // Requested before the broadcast, so that a script's handler can take the request back while
    // it runs.
    if (input != nullptr)
        input->RequestQuit();
    BroadcastToActiveGameObjects(EngineMessages::OnApplicationQuit, MessageData{});
    // A cancel needs both flags cleared: if one is still set, the quit goes on. Without an input
    // manager there are no flags to clear, so the quit can't be cancelled.
    if (!forceQuit && input != nullptr && !input->GetShouldStop() && !input->GetShouldExit())
        return false;
    // From here on the steps aren't undone, so they must stay below the cancel check.
    if (IAudio* audio = GetIAudio())
        audio->NotifyQuit();
    CloseNetworkConnections(kNetworkManagerSlot);
    CloseNetworkConnections(kMasterServerInterfaceSlot);
    if (ScreenManager* screen = GetScreenManagerPtr())
    {
        screen->SetShowCursor(true);
        screen->SetCursorInsideScreen(false);
        screen->SetCursorLockState(0);
        screen->SetCursorLockAllowed(false);
    }
    StopPreloadManager();
    if (RuntimeSceneManager* scenes = GetRuntimeSceneManager())
        scenes->ReleaseLoadingScenes();
    return true;
}

bool PlayerCleanup(bool forceQuit)
{
    // A cancelled quit puts back the state the player had, so that a player
    // paused before can still be resumed.
    const int32_t previousPause = GetPlayerPause();
    // Quit handlers that ask for the pause state get 2, while audio, time and the pause callbacks
    // notice nothing, so a cancel has just this one value to restore.
    StorePlayerPauseState(kPausedState);
    if (!NotifyPlayerQuit(forceQuit))
    {
        StorePlayerPauseState(previousPause);
        return false;
    }
    // The run's closing line, while its level is still there to name.
    PrintToConsole("%s\n", DescribePlayerRun().c_str());
    GetGlobalCallbacks().beforeApplicationQuit.Invoke();
    ReleasePreloadManager();
    PlayerPrefs::Sync();
    // The script images go with the engine: nothing may call into them now.
    GetGlobalCallbacks().beforeScriptDomainUnload.Invoke();
    // The script runtime must outlive this call, because CleanupAllObjects still tells the bridge
    // about behaviours being unloaded.
    CleanupEngine();
    if (ScriptingBridge* bridge = GetScriptingBridge())
        bridge->CleanupScriptRuntime();
    // The job system goes with the core's process-cleanup callback. The
    // persistent manager's files close through the asynchronous reads, so it
    // goes first.
    CleanupPersistentManager();
    DestroyAsyncReadManager();
    return true;
}

void CleanupEngine()
{
    if (IGfxDevice* device = GetIGfxDevice())
    {
        // Rendering is finished while the objects it may use still exist; the next step destroys
        // them.
        if (IGfxDeviceFrameOperations* operations = GetGfxDeviceFrameOperations())
            operations->FinishRendering(*device);
    }
    CleanupAllObjects();
    // The unload notices in CleanupAllObjects are sorted by execution order, so the table may go
    // only after them.
    if (ScriptingBridge* bridge = GetScriptingBridge())
        bridge->DestroyExecutionOrderTable();
    GetTypeRegistry().CallCleanupClassHooks();
    GetModuleCallbackRegistry().cleanup.Invoke();
    // Stays behind CleanupAllObjects, which still calls the render loop and the shader module.
    CleanupEngineGraphics();
    StopBatchDeleteThread();
    ReleaseScreenManager();
}
