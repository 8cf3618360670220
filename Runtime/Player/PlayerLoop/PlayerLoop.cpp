#include "Runtime/Player/PlayerLoop/PlayerLoop.h"

#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Player/Time/TimeManager.h"

// The slot of each step, in step order. Slot 96 belongs to no step.
static constexpr uint8_t kStepSlots[] = {
    0, 1, 3, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
    16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31,
    32, 33, 34, 46, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 47,
    48, 49, 50, 55, 51, 52, 53, 54, 56, 57, 58, 59, 60, 61, 62, 63,
    64, 65, 66, 67, 68, 69, 74, 75, 108, 76, 70, 71, 72, 77, 78, 79,
    80, 81, 82, 83, 84, 85, 86, 73, 87, 88, 89, 109, 90, 91, 92, 93,
    94, 95, 107, 97, 98, 99, 100, 101, 102, 103, 104, 105, 106,
};
static constexpr size_t kStepCount = sizeof(kStepSlots);
static_assert(kStepCount == 109, "the frame has 109 steps");
// Steps 1-34 run once before the fixed phase, steps 35-47 once per fixed step.
static constexpr size_t kFirstFixedStep = 34;
static constexpr size_t kFirstAfterFixedStep = 47;

static const char* const kRecursionMessage =
    "An abnormal situation has occurred: the PlayerLoop internal function has been called recursively. "
    "Please contact Customer Support with a sample project so that we can reproduce the problem and troubleshoot it.";

// Plain bytes: main thread only.
static bool s_LoopRunning = false;
bool g_GameWorldRunningThisFrame = false;
bool g_RenderingThisFrame = true;

namespace
{
    // Clears the running flag on every way out, an exception from a step too.
    struct LoopRunningScope
    {
        LoopRunningScope() { s_LoopRunning = true; }
        ~LoopRunningScope() { s_LoopRunning = false; }
    };
}

static void RunSteps(size_t first, size_t end)
{
    const PlayerLoopCallbacks& callbacks = GetPlayerLoopCallbacks();
    for (size_t step = first; step < end; ++step)
    {
        // Read at call time: an earlier step may have filled or cleared it.
        const PlayerLoopFunction function = callbacks.steps[kStepSlots[step]];
        if (function != nullptr)
            function();
    }
}

// Read on every test: a fixed step may take the manager away.
static bool StepFixedTime()
{
    TimeManager* timeManager = GetTimeManager();
    return timeManager != nullptr && timeManager->StepFixedTime();
}

void PlayerLoop()
{
    if (s_LoopRunning)
    {
        LogMessage(kRecursionMessage, 0, "", 51, kLogModeError, 0, 0, nullptr);
        return;
    }
    LoopRunningScope running;
    g_GameWorldRunningThisFrame = IsGameWorldRunning();
    RunSteps(0, kFirstFixedStep);
    while (StepFixedTime())
        RunSteps(kFirstFixedStep, kFirstAfterFixedStep);
    RunSteps(kFirstAfterFixedStep, kStepCount);
}

void PlayerLoopFrame(bool renderWithoutScreen)
{
    SetBatchMode(renderWithoutScreen);
    SetRenderingThisFrame(!renderWithoutScreen);
    PlayerLoop();
}

void SetRenderingThisFrame(bool rendering)
{
    g_RenderingThisFrame = rendering;
}
