/*
 * Checks the pause state with its callbacks, the low-memory report and the target frame rate's
 * hook. The callbacks are plain functions or lambdas without captures, so what they record lands
 * in file-level variables that the tests reset or overwrite before reading. Tests that change
 * global state put it back, since they share one process.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Objects/Scripting/ScriptingBridgeTestSupport.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/PlayerRuntime/LoopSteps/PlayerLoopTestSupport.h"
#include "Runtime/Player/Settings/BuildSettings.h"
#include "Runtime/PlayerRuntime/Startup/PlayerRunning.h"
#include "Runtime/Player/Time/TargetFrameRate.h"

namespace
{
std::vector<bool> s_PauseCallbacks;
void RecordPause(bool paused)
{
    s_PauseCallbacks.push_back(paused);
}

// Records the pause callbacks of its scope and leaves the player running.
class PauseRecording
{
public:
    PauseRecording()
    {
        s_PauseCallbacks.clear();
        GetGlobalCallbacks().playerPauseChanged.Register(&RecordPause);
    }
    // The callback is removed first, then the state is stored directly. SetPlayerPause would do
    // nothing here in a test without build settings, and would touch audio, time and cursor in the
    // others.
    ~PauseRecording()
    {
        GetGlobalCallbacks().playerPauseChanged.Unregister(&RecordPause);
        StorePlayerPauseState(0);
    }
};

TEST(PlayerRunning, PausingTwiceChangesStateAndCallsBackOnceEachWay)
{
    ScopedGlobalManager<BuildSettings> settings(kBuildSettingsSlot, &TypeRecords::BuildSettings);
    TestScreenManager screen;
    PauseRecording recording;
    // Set to true first, so that the false expected below can only come from the pause.
    screen.SetCursorInsideScreen(true);

    SetPlayerPause(2, true);
    SetPlayerPause(2, true);
    EXPECT_EQ(2, GetPlayerPause());
    // The second call asks for the state already held and returns early, hence one entry for two
    // calls.
    EXPECT_EQ(std::vector<bool>{ true }, s_PauseCallbacks);
    EXPECT_FALSE(screen.GetCursorInsideScreen());
    EXPECT_FALSE(screen.GetCursorLockAllowed());

    // The silent resume changes the state without a callback. The call after it then finds 0
    // already set, so it sends nothing either, and the list stays at one entry.
    SetPlayerPause(0, false);
    SetPlayerPause(0, true);
    EXPECT_EQ(0, GetPlayerPause());
    EXPECT_EQ(std::vector<bool>{ true }, s_PauseCallbacks);
    SetPlayerPause(2, true);
    SetPlayerPause(0, true);
    EXPECT_EQ((std::vector<bool>{ true, true, false }), s_PauseCallbacks);
}

TEST(PlayerRunning, APauseBeforeTheManagersExistIsIgnored)
{
    // If another test had left build settings behind, the pause would take effect and this case
    // would test something else, so it stops here.
    ASSERT_EQ(nullptr, GetBuildSettingsPtr());
    PauseRecording recording;
    SetPlayerPause(2, true);
    EXPECT_EQ(0, GetPlayerPause());
    EXPECT_TRUE(s_PauseCallbacks.empty());
}

int s_LowMemoryCalls = 0;
class LowMemoryBridge : public InstalledTestScriptingBridge
{
public:
    void InvokeEngineStaticMethodWithoutArgument(const char* className, const char* methodName) override
    {
        // Joins both names with a dot, so the low-memory call would be recorded as
        // "Application.CallLowMemory".
        calls.push_back(std::string(className) + "." + methodName);
    }
    std::vector<std::string> calls;
};

TEST(PlayerRunning, LowMemoryInvokesItsCallbacksAndNoScriptWithoutTheScriptManager)
{
    s_LowMemoryCalls = 0;
    auto count = [] { ++s_LowMemoryCalls; };
    // The same variable is passed to Register and Unregister, so both refer to the same function;
    // a second lambda with the same body would not match.
    GetGlobalCallbacks().lowMemory.Register(count);
    // There to catch a script call: PlayerLowMemory returns at the empty script manager slot
    // before it asks for a bridge.
    LowMemoryBridge bridge;
    PlayerLowMemory();
    GetGlobalCallbacks().lowMemory.Unregister(count);
    EXPECT_EQ(1, s_LowMemoryCalls);
    EXPECT_TRUE(bridge.calls.empty());
}

int32_t s_ReportedFrameRate = 0;
TEST(PlayerRunning, TheTargetFrameRateReachesTheShell)
{
    SetTargetFrameRateChangedHook([](int32_t rate) { s_ReportedFrameRate = rate; });
    SetTargetFrameRate(45);
    // Removed before the rate is set back at the end, so that last change isn't reported.
    SetTargetFrameRateChangedHook(nullptr);
    EXPECT_EQ(45, s_ReportedFrameRate);
    EXPECT_EQ(45, GetTargetFrameRate());
    SetTargetFrameRate(-1);
}
}
