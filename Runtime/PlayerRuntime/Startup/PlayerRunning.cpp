/*
 * Passes pause, focus and low-memory reports on to the engine's modules, callbacks and scripts.
 * The pause state is one file-level value: SetPlayerPause changes it with all effects,
 * StorePlayerPauseState without any.
 */
#include "Runtime/PlayerRuntime/Startup/PlayerRunning.h"

#include "Runtime/Rendering/Managers/ScreenManager.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageData.h"
#include "Runtime/Objects/Modules/AudioModule.h"
#include "Runtime/Objects/Scripting/ScriptingBridge.h"
#include "Runtime/Player/Settings/BuildSettings.h"
#include "Runtime/Player/Time/TimeManager.h"

static int32_t s_PauseState = 0;

void SetPlayerPause(int32_t state, bool sendCallbacks)
{
    if (state == s_PauseState || GetBuildSettingsPtr() == nullptr)
        return;
    const bool paused = state != 0;
    // Audio and time are told before the new state is stored, so a GetPlayerPause call made from
    // there still gives the old one; the pause callbacks below already see the new one.
    if (IAudio* audio = GetIAudio())
        audio->SetPause(paused);
    if (TimeManager* time = GetTimeManager())
        time->OnPauseChanged();
    // Resuming doesn't undo this: going back to 0 leaves both cursor settings as they are.
    if (state == 2)
    {
        if (ScreenManager* screen = GetScreenManagerPtr())
        {
            screen->SetCursorInsideScreen(false);
            screen->SetCursorLockAllowed(false);
        }
    }
    s_PauseState = state;
    if (sendCallbacks)
        GetGlobalCallbacks().playerPauseChanged.Invoke(state == 2);
}

int32_t GetPlayerPause()
{
    return s_PauseState;
}

void StorePlayerPauseState(int32_t state)
{
    s_PauseState = state;
}

void SetPlayerFocus(bool hasFocus)
{
    if (GetBuildSettingsPtr() == nullptr)
        return;
    MessageData data{};
    data.type = &TypeRecords::Bool;
    data.value.boolValue = hasFocus;
    BroadcastToActiveGameObjects(EngineMessages::OnApplicationFocus, data);
}

void PlayerLowMemory()
{
    // These callbacks run even without a script manager; the checks below hold back just the
    // script call.
    GetGlobalCallbacks().lowMemory.Invoke();
    // The script manager is the bridge's.
    if (GetGlobalManager(kScriptManagerSlot) == nullptr)
        return;
    if (ScriptingBridge* bridge = GetScriptingBridge())
        bridge->InvokeEngineStaticMethodWithoutArgument("Application", "CallLowMemory");
}
