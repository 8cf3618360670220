/*
 * Connects the director to the player loop. A table pairs loop slots with plain functions; the
 * manager's constructor installs it and its destructor empties the same slots. Two steps pass the
 * time manager's values to the frame records, and the others run phases and clean-up, with checks
 * on whether the world runs or a frame is rendered.
 */
#include "Runtime/Animation/Director/DirectorPlayerLoop.h"
#include "Runtime/Animation/Director/DirectorManager.h"
#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"
#include "Runtime/Objects/Modules/GfxDeviceModule.h"
#include "Runtime/Player/PlayerLoop/PlayerLoop.h"
#include "Runtime/Player/Time/TimeManager.h"

namespace
{
void PlayerLoopDirectorPrepareFrame()
{
    const TimeManager* time = GetTimeManager();
    // Without a time manager the record of the last call stays and no graph moves to a new frame
    // here.
    if (time != nullptr)
        GetDirectorManager().PrepareFrame(time->GetTimeScale(), time->GetDeltaTime(), time->GetUnscaledDeltaTime());
}

void PlayerLoopDirectorPrepareFixedFrame()
{
    const TimeManager* time = GetTimeManager();
    if (time != nullptr)
        GetDirectorManager().PrepareFixedFrame(time->GetTimeScale(), time->GetFixedDeltaTime(), time->GetUnscaledDeltaTime());
}

// A template, since a loop step takes no argument: each phase number yields its own function for
// the table.
template<int32_t Phase> void PlayerLoopDirectorPhase()
{
    if (IsGameWorldRunningThisFrame())
        GetDirectorManager().RunPhase(Phase);
}

void PlayerLoopDirectorPhase5()
{
    DirectorManager& director = GetDirectorManager();
    if (IsGameWorldRunningThisFrame())
        director.RunPhase(5);
    // Outside the check, so pending destructions and queued commands are handled even in frames
    // where the world does not run.
    director.FinishFrame();
}

void PlayerLoopDirectorUpdateWhenNotPlaying()
{
    if (!IsGameWorldRunningThisFrame())
        GetDirectorManager().UpdateWhenNotPlaying();
}

// Depends on rendering and not on the running world, so it may run while the game is stopped. The
// null checks must come before IsDeviceUsable, as that call dereferences both pointers.
void PlayerLoopDirectorPhase6()
{
    IGfxDevice* device = GetIGfxDevice();
    IGfxDeviceFrameOperations* operations = GetGfxDeviceFrameOperations();
    if (IsRenderingThisFrame() && device != nullptr && operations != nullptr && operations->IsDeviceUsable(*device))
        GetDirectorManager().RunPhase(6);
}

struct DirectorStep
{
    PlayerLoopSlot slot;
    PlayerLoopFunction function;
};

const DirectorStep kDirectorSteps[] = {
    {kPlayerLoopDirectorPrepareFrameSlot, &PlayerLoopDirectorPrepareFrame},
    {kPlayerLoopDirectorPrepareFixedFrameSlot, &PlayerLoopDirectorPrepareFixedFrame},
    {kPlayerLoopDirectorPhase0Slot, &PlayerLoopDirectorPhase<0>},
    {kPlayerLoopDirectorPhase1Slot, &PlayerLoopDirectorPhase<1>},
    {kPlayerLoopDirectorPhase2Slot, &PlayerLoopDirectorPhase<2>},
    {kPlayerLoopDirectorPhase3Slot, &PlayerLoopDirectorPhase<3>},
    {kPlayerLoopDirectorPhase4Slot, &PlayerLoopDirectorPhase<4>},
    {kPlayerLoopDirectorPhase5Slot, &PlayerLoopDirectorPhase5},
    {kPlayerLoopDirectorUpdateWhenNotPlayingSlot, &PlayerLoopDirectorUpdateWhenNotPlaying},
    {kPlayerLoopDirectorPhase6Slot, &PlayerLoopDirectorPhase6},
};
}

void InstallDirectorPlayerLoopSteps()
{
    PlayerLoopCallbacks& callbacks = GetPlayerLoopCallbacks();
    for (const DirectorStep& step : kDirectorSteps)
        callbacks.steps[step.slot] = step.function;
}

void RemoveDirectorPlayerLoopSteps()
{
    PlayerLoopCallbacks& callbacks = GetPlayerLoopCallbacks();
    for (const DirectorStep& step : kDirectorSteps)
        callbacks.steps[step.slot] = nullptr;
}
