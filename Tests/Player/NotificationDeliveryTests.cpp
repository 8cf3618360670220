// Notifications in a whole player run: the test build's
// "-deliver-notifications" launches with a local notification in the
// options and has the host deliver a remote payload, a device token and a
// registration error; its listener writes each post, and the store's
// contents follow. A script behaviour sets every field of a local
// notification and reads each back through the engine.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Tests/Player/GameLevelLog.h"
#include "Tests/Player/PlayerBundle.h"
#include "Tests/Player/PlayerLog.h"
#include "tools/DataBuilder/ScriptedData.h"

namespace
{
ScriptedLevel MakeNotesLevel()
{
    ScriptedLevel level;
    level.objects = { { "Notes", nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) } };
    level.behaviours = { { "Notes", "PlayerTests.NotificationNotes", true } };
    return level;
}

TEST(NotificationDelivery, WhatTheHostDeliversIsPostedAndStoredAndScriptsReadEveryField)
{
    PlayerBundle bundle;
    ASSERT_TRUE(BuildScriptedData(core::string(bundle.DataFolder().c_str()), MakeNotesLevel()));
    const ChildProcessResult run = bundle.Run(TARVO_PLAYER_TEST_BUILD, 8, { "-deliver-notifications" });
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(0, run.exitStatus) << run.output;

    // The launch options' notification goes to the store without a post;
    // what arrives later is posted, then stored.
    EXPECT_EQ((std::vector<std::string>{
                  "kTarvoDidReceiveRemoteNotification aps,rival,laps",
                  "kTarvoDidRegisterForRemoteNotificationsWithDeviceToken 4 bytes",
                  "kTarvoDidFailToRegisterForRemoteNotificationsWithError (no description)",
              }),
        LinesStartingWith(run.output, "posted "));
    EXPECT_EQ((std::vector<std::string>{ "local 1 \"Welcome back\" remote 1 \"Rematch?\" hasAction 0 badge 2 sound horn user rival,laps token 4 bytes "
                                         "error \"unknown error\"" }),
        LinesStartingWith(run.output, "store "));

    // 2021-06-21 09:30 UTC; the badge of -3 is kept as 0; calendar 8 is the
    // Persian one, week repeats are 256.
    EXPECT_EQ((std::vector<std::string>{
                  "fireDate 9:30 ticks 637598646000000000 frame 1",
                  "timeZone Europe/Helsinki frame 1",
                  "repeatInterval 256 frame 1",
                  "repeatCalendar 8 frame 1",
                  "alertBody Race tonight frame 1",
                  "alertAction Join frame 1",
                  "hasAction False frame 1",
                  "alertLaunchImage Splash frame 1",
                  "applicationIconBadgeNumber 0 frame 1",
                  "soundName UILocalNotificationDefaultSoundName frame 1",
                  "userInfo laps 3 frame 1",
              }),
        LinesStartingWith(run.output, "Notes NotificationNotes.Field "));
    EXPECT_EQ(MissingEngineScriptEntries(), LoggedErrors(run.output));
}
}
