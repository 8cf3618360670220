/*
 * Holds platform events in file-level variables until the player loop, or the shell's repaint for
 * the keyboard, delivers them. The queueing side only records; the delivering side acts on the
 * record and clears it. A flag keeps no count, so repeated events of one kind before a delivery
 * reach scripts as one.
 */
#include "Classes/Engine/PlatformEvents.h"

#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageData.h"
#include "Runtime/Objects/Scripting/ScriptingBridge.h"

static bool s_DisplayListChanged = false;
static bool s_PausePending = false;
static bool s_ResumePending = false;
static KeyboardShowFunction s_PendingKeyboardShow = nullptr;

void SetDisplayListChanged()
{
    s_DisplayListChanged = true;
}

void QueueApplicationPause()
{
    s_PausePending = true;
}

void QueueApplicationResume()
{
    s_ResumePending = true;
}

bool IsPausePending()
{
    return s_PausePending;
}

bool IsResumePending()
{
    return s_ResumePending;
}

static void BroadcastApplicationPause(bool paused)
{
    MessageData data = {};
    data.type = &TypeRecords::Bool;
    data.value.boolValue = paused;
    BroadcastToActiveGameObjects(EngineMessages::OnApplicationPause, data);
}

// The order is fixed: displays, pause, resume. When both are pending, scripts get true and then
// false, whichever was queued first.
void DeliverPendingPlatformEvents()
{
    if (s_DisplayListChanged)
    {
        if (ScriptingBridge* bridge = GetScriptingBridge())
            bridge->InvokeEngineStaticMethodWithoutArgument("Display", "FireDisplaysUpdated");
        // Cleared even when there was no bridge, so the notice is then dropped and not kept for a
        // later frame.
        s_DisplayListChanged = false;
    }
    if (s_PausePending)
    {
        BroadcastApplicationPause(true);
        s_PausePending = false;
    }
    if (s_ResumePending)
    {
        BroadcastApplicationPause(false);
        s_ResumePending = false;
    }
}

void InstallPlatformEventsStep()
{
    GetPlayerLoopCallbacks().steps[kPlayerLoopDisplaysUpdateSlot] = &DeliverPendingPlatformEvents;
}

void QueueKeyboardShow(KeyboardShowFunction show)
{
    s_PendingKeyboardShow = show;
}

void DeliverPendingKeyboardShow()
{
    const KeyboardShowFunction show = s_PendingKeyboardShow;
    // Cleared before the call, so a show queued from inside show() is kept for the next delivery.
    s_PendingKeyboardShow = nullptr;
    if (show != nullptr)
        show();
}
