/*
 * Registers the bindings and counts the internal calls under the Game Center name prefix, so a
 * dropped or added registration shows up as a wrong total.
 */
#include <gtest/gtest.h>
#include <string>
#include "Classes/Services/GameCenter/GameCenterBindings.h"
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"

TEST(GameCenterBindings, EveryCallOfThePlatformAndItsLeaderboardIsRegistered)
{
    RegisterGameCenterBindings();
    int32_t registered = 0;
    InternalCalls::ForEach(
        [](const InternalCallEntry& entry, void* count) {
            // Searching backwards from position 0 can match only at the very start of the name.
            if (std::string(entry.name).rfind("TarvoEngine.SocialPlatforms.GameCenter.", 0) == 0)
                ++*static_cast<int32_t*>(count);
        },
        &registered);
    // 18 of the platform, 3 of the leaderboard.
    EXPECT_EQ(21, registered);
}
