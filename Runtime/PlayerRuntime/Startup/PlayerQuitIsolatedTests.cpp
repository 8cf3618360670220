// Quitting stops the preload thread for good, so these cases run in an
// executable of their own.
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Player/Input/InputTestSupport.h"
#include "Runtime/Player/Settings/BuildSettings.h"
#include "Runtime/Player/Settings/PlayerSettings.h"
#include "Runtime/PlayerRuntime/Startup/PlayerRunning.h"
#include "Runtime/PlayerRuntime/Startup/PlayerShutdown.h"
#include "Tests/PlayerTestBuild/PlayerTestClasses.h"

void RegisterTestClasses()
{
    RegisterPlayerTestClasses();
}

namespace
{
// RecordPause is static and has no fixture object to write to, so the recorded values sit at file
// level and the fixture empties them for each test.
std::vector<bool> s_PauseCallbacks;

class PlayerQuitTest : public testing::Test
{
protected:
    // The manager members are built before this body runs. Both settings are needed: without
    // player settings NotifyPlayerQuit returns true before it broadcasts, and without build
    // settings SetPlayerPause ignores the call.
    PlayerQuitTest()
    {
        // The count is static and would otherwise carry over from the test before.
        QuitCanceller::s_Calls = 0;
        s_PauseCallbacks.clear();
        GetGlobalCallbacks().playerPauseChanged.Register(&RecordPause);
    }
    ~PlayerQuitTest() override { GetGlobalCallbacks().playerPauseChanged.Unregister(&RecordPause); }

    static void RecordPause(bool paused) { s_PauseCallbacks.push_back(paused); }

    ScopedGlobalManager<PlayerSettings> settings{ kPlayerSettingsSlot, &TypeRecords::PlayerSettings };
    ScopedGlobalManager<BuildSettings> build{ kBuildSettingsSlot, &TypeRecords::BuildSettings };
    ScopedInputManager input;
};

TEST_F(PlayerQuitTest, AQuitCancelledByScriptKeepsThePlayerRunningInThePauseStateItHad)
{
    GameObject* canceller = CreateGameObject("Canceller", { "Transform", "QuitCanceller" });
    ASSERT_NE(nullptr, canceller);
    for (int32_t pausedBefore : { 0, 2 })
    {
        SCOPED_TRACE(pausedBefore);
        SetPlayerPause(pausedBefore, true);
        // Drops the callback that the pause just above may have sent, so that what is left comes
        // from PlayerCleanup alone.
        s_PauseCallbacks.clear();
        // A cancelled quit returns before anything is torn down, which is why the loop can go
        // round twice with the same canceller.
        EXPECT_FALSE(PlayerCleanup(false));
        EXPECT_EQ(pausedBefore, GetPlayerPause());
        EXPECT_TRUE(s_PauseCallbacks.empty());
        // A player paused before can still be resumed.
        SetPlayerPause(0, true);
        EXPECT_EQ(0, GetPlayerPause());
        // Starting from 2, the resume is a real change and sends one false; starting from 0, it
        // equals the current state and sends nothing.
        EXPECT_EQ(pausedBefore == 2 ? std::vector<bool>{ false } : std::vector<bool>{}, s_PauseCallbacks);
    }
    EXPECT_EQ(2, QuitCanceller::s_Calls);
    DestroyObjectImmediate(canceller);
}

TEST_F(PlayerQuitTest, TheQuitBytesAreSetBeforeTheBroadcastAndAForcedQuitCannotBeCancelled)
{
    // No canceller exists yet, so both flags are still set after the broadcast and the quit goes
    // ahead.
    EXPECT_TRUE(NotifyPlayerQuit(false));
    EXPECT_TRUE(input->GetShouldStop());
    EXPECT_TRUE(input->GetShouldExit());

    GameObject* canceller = CreateGameObject("Canceller", { "Transform", "QuitCanceller" });
    ASSERT_NE(nullptr, canceller);
    EXPECT_FALSE(NotifyPlayerQuit(false));
    EXPECT_TRUE(NotifyPlayerQuit(true));
    // The forced quit broadcasts too, so the canceller is called both times; force only makes the
    // answer of the flags irrelevant.
    EXPECT_EQ(2, QuitCanceller::s_Calls);
    DestroyObjectImmediate(canceller);
}
}
