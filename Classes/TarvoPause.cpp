/*
 * Passes the shell's pause, focus and low-memory signals to the player entry. One static flag
 * links TarvoWillPause or TarvoWillResume to the next TarvoPause: whichever queues the message
 * sets it, and TarvoPause then leaves out its own broadcast so that the scripts hear of the change
 * once.
 */
#include "Classes/TarvoPause.h"

#include <cstdio>
#include "Classes/Engine/PlatformEvents.h"
#include "Classes/Engine/PlayerPrefs.h"
#include "Classes/PlayerEntry.h"
#include "Runtime/Core/Threads/CurrentThread.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageData.h"

static bool s_SkipDirectPauseMessage = false;

static void WarnUnlessMainThread()
{
    if (!CurrentThreadIsMainThread())
    {
        fputs("Warning: Calling TarvoPause functions should be done on the main thread!", stdout);
        fflush(stdout);
    }
}

void TarvoPause(int pause)
{
    WarnUnlessMainThread();
    if (!s_SkipDirectPauseMessage)
    {
        MessageData data = {};
        data.type = &TypeRecords::Bool;
        data.value.boolValue = pause == 1;
        BroadcastToActiveGameObjects(EngineMessages::OnApplicationPause, data);
    }
    // Cleared on every call, so one queued message holds back one direct broadcast and no more.
    s_SkipDirectPauseMessage = false;
    // Paused is state 2 for the player, the value TarvoIsPaused tests for; any non-zero argument
    // maps to it.
    GetPlayerEntry().SetPause(pause != 0 ? 2 : 0, true);
    PlayerPrefs::Sync();
}

bool TarvoIsPaused()
{
    return GetPlayerEntry().GetPause() == 2;
}

void TarvoWillPause()
{
    WarnUnlessMainThread();
    if (!TarvoIsPaused() && !IsResumePending())
    {
        s_SkipDirectPauseMessage = true;
        QueueApplicationPause();
    }
}

void TarvoWillResume()
{
    WarnUnlessMainThread();
    if (TarvoIsPaused() && !IsPausePending())
    {
        s_SkipDirectPauseMessage = true;
        QueueApplicationResume();
    }
}

void TarvoSetPlayerFocus(bool focus)
{
    GetPlayerEntry().SetFocus(focus);
}

void TarvoLowMemory()
{
    GetPlayerEntry().LowMemory();
}
