/*
 * Checks the order and lifetime of what reaches the script methods, whether queued, delivered
 * directly or handed over by a worker thread, and the layout and conversions of the records they
 * receive. Frames gives one text per dispatched frame, empty when nothing was delivered, and Calls
 * gives what has been recorded so far. Full collections are forced between queueing and delivery,
 * so an object that no handle held could be lost.
 */
#include <gtest/gtest.h>
#include <cstddef>
#include <string>
#include <thread>
#include <vector>
#include "Classes/Services/GameCenter/GameCenterTestSupport.h"
#include "Classes/Services/GameCenter/GameCenterRecords.h"
#include "Platform/ScriptRuntime/GarbageCollector.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingThinOperations.h"
#include "Scripts/Engine/SocialPlatforms/GameCenterRecords.h"
#include "Tests/Support/EngineScriptRegistry.h"
#include "Tests/Support/LogSink.h"

namespace GameCenterTests
{
    TEST_F(GameCenterCallbacks, QueuedResultsArriveOnePerFrameInOrder)
    {
        ScriptingObjectHandle progress;
        progress.AcquireStrong(ToScriptingObject(New<Callback>().GetObject()));
        // Kept as a plain number so that the test can ask, after the record has been released,
        // whether the handle still leads to an object.
        const uint64_t progressHandle = progress.handle;
        QueueGameCenterResultWithText("AuthenticateCallbackWrapper", 0, "no network");
        QueueGameCenterResultWithText("AuthenticateCallbackWrapper", 1, nullptr);
        QueueGameCenterCallbackWithResult("ProgressCallbackWrapper", progress, 1);
        EXPECT_EQ(3u, GetQueuedGameCenterResultCount());
        // What the records carry survives a collection.
        ScriptRuntime::FullGarbageCollect();
        EXPECT_EQ((std::vector<std::string>{ "authenticate 0 no network", "authenticate 1 null" }), Frames(2));
        // Two of the three records are gone, but the progress record is still waiting, so its
        // handle must still resolve.
        EXPECT_NE(nullptr, Scripting::GetHandleTarget(progressHandle));
        EXPECT_EQ((std::vector<std::string>{ "progress callback 1", "" }), Frames(2));
        EXPECT_EQ(nullptr, Scripting::GetHandleTarget(progressHandle)); // released right after delivery

        // A direct delivery on the main thread runs before the call returns.
        ScriptArguments arguments;
        arguments.AddInt(1);
        // A null text given through AddString is reported as empty, unlike the null string object
        // of the queued result above, so the expected call ends in a space.
        arguments.AddString(nullptr);
        InvokeGameCenterCallback("AuthenticateCallbackWrapper", arguments);
        EXPECT_EQ((std::vector<std::string>{ "authenticate 1 " }), Calls());
    }

    TEST_F(GameCenterCallbacks, AFailingOrQueueingResultMethodLeavesTheQueueGoing)
    {
        LogCapture log(LogCapture::kAllowErrors);
        QueueGameCenterResult("TriggerResetAchievementCallback", 13);
        QueueGameCenterResult("TriggerResetAchievementCallback", 7);
        // The test never queues 8 itself: the method does so while handling 7. The new record
        // joins the back of the list during that delivery and waits for the next frame, and the
        // fourth frame is empty. The failure looked for below costs no later result its turn.
        EXPECT_EQ((std::vector<std::string>{ "reset 13", "reset 7", "reset 8", "" }), Frames(4));
        bool logged = false;
        for (const CapturedLogMessage& message : log.GetMessages())
            logged = logged || message.message.find("reset failed") != std::string::npos;
        EXPECT_TRUE(logged);
    }

    TEST_F(GameCenterCallbacks, DeliveriesFromAnotherThreadRunHereBeforeTheFramesResult)
    {
        // Queued before the worker even starts, yet expected after both of its deliveries, because
        // dispatch empties the handed-over list first.
        QueueGameCenterResult("TriggerResetAchievementCallback", 1);
        std::thread worker([] {
            Scripting::AttachCurrentThreadIfNeeded();
            for (int32_t index = 0; index < 2; ++index)
            {
                // Lives on the worker's stack and is gone before the delivery, so the script can
                // only see the boxed copy made when the call was handed over.
                GcUserProfileData data;
                ScriptArguments arguments;
                {
                    // Covers making the strings and storing them in the record, and closes before
                    // the delivery, which opens a scope of its own.
                    ScriptAccessScope access;
                    data.userName = Scripting::NewString(index == 0 ? "Ada" : "Lin");
                    data.userID = Scripting::NewString(index == 0 ? "p1" : "p2");
                    data.isFriend = 1;
                    arguments.AddStruct(&data);
                    arguments.AddInt(index);
                }
                InvokeGameCenterCallback("SetFriends", arguments);
            }
            QueueGameCenterResult("TriggerResetAchievementCallback", 2);
            // Handing a call over leaves the thread attached, so the worker detaches itself before
            // it ends.
            Scripting::DetachThread();
        });
        // Joined before the first frame, so everything is already waiting and the expected order
        // does not depend on timing.
        worker.join();
        EXPECT_TRUE(Calls().empty()); // nothing ran on the worker
        ScriptRuntime::FullGarbageCollect();
        EXPECT_EQ((std::vector<std::string>{ "friend Ada p1 1 at 0; friend Lin p2 1 at 1; reset 1", "reset 2" }), Frames(2));
    }

    TEST_F(GameCenterCallbacks, RecordsMatchTheScriptLayoutAndSplitTheScoreValue)
    {
        // Records cross between native code and scripts as raw bytes, as the memcpy below does, so
        // sizes and field offsets have to agree on both sides.
        EXPECT_EQ(sizeof(Script::GcUserProfileData), sizeof(GcUserProfileData));
        EXPECT_EQ(offsetof(Script::GcUserProfileData, image), offsetof(GcUserProfileData, image));
        EXPECT_EQ(sizeof(Script::GcAchievementDescriptionData), sizeof(GcAchievementDescriptionData));
        EXPECT_EQ(offsetof(Script::GcAchievementDescriptionData, m_Points), offsetof(GcAchievementDescriptionData, m_Points));
        EXPECT_EQ(sizeof(Script::GcAchievementData), sizeof(GcAchievementData));
        EXPECT_EQ(offsetof(Script::GcAchievementData, m_LastReportedDate), offsetof(GcAchievementData, m_LastReportedDate));
        EXPECT_EQ(sizeof(Script::GcScoreData), sizeof(GcScoreData));
        EXPECT_EQ(offsetof(Script::GcScoreData, m_Value), offsetof(GcScoreData, m_Value));
        EXPECT_EQ(offsetof(Script::GcScoreData, m_Rank), offsetof(GcScoreData, m_Rank));

        // 2^32 + 5 in halves reads back whole, through a queued-free direct
        // delivery of a score array.
        GcScoreData score;
        score.m_LeaderboardID = Scripting::NewString("laps");
        score.SetValue((int64_t(1) << 32) + 5);
        // The low half comes first: 4294967301 = 1 * 4294967296 + 5, so element 0 holds 5 and
        // element 1 holds 1.
        EXPECT_EQ(5, score.m_Value[0]);
        EXPECT_EQ(1, score.m_Value[1]);
        ScriptingObjectPtr scores = Scripting::NewArray(Script::GcScoreData::StaticClass(), sizeof(GcScoreData), 1);
        memcpy(Scripting::GetArrayElementPtr(scores, 0, sizeof(GcScoreData)), &score, sizeof(score));
        ScriptArguments arguments;
        arguments.AddObject(nullptr);
        arguments.AddArray(scores);
        InvokeGameCenterCallback("ScoreLoaderCallbackWrapper", arguments);
        EXPECT_EQ((std::vector<std::string>{ "scores 4294967301 laps null rank 0" }), Calls());

        // Dates: seconds since 1970, truncated toward zero.
        const double kUnixEpoch = -978307200.0;
        // Half a second before 1970 gives 0 and one and a half gives -1, where rounding down would
        // give -1 and -2. An input of 0 lies 978307200 seconds after 1970, and 1e12, too large for
        // 32 bits, is held at INT32_MAX.
        const struct
        {
            double secondsSinceReference;
            int32_t expected;
        } dates[] = { { kUnixEpoch - 0.5, 0 }, { kUnixEpoch + 1.9, 1 }, { kUnixEpoch - 1.5, -1 }, { 0.0, 978307200 }, { 1e12, INT32_MAX } };
        for (const auto& date : dates)
            EXPECT_EQ(date.expected, GameCenterDateSeconds(date.secondsSinceReference)) << date.secondsSinceReference;
    }
}
