#include <gtest/gtest.h>
#include <cstddef>
#include <string>
#include <thread>
#include <vector>
#include "Classes/Services/GameCenter/GameCenterCallbacks.h"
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
    namespace Script = TarvoEngine::SocialPlatforms::GameCenter;
    constexpr const char* kImage = "GameCenterTests.dll";

    std::vector<std::string>& Calls()
    {
        static std::vector<std::string> s_Calls;
        return s_Calls;
    }

    std::string Utf8(const Ref<String>& text) { return text.IsNull() ? "null" : text->ToUTF8().c_str(); }

    // Stands in the registry entry of the platform class: each result method
    // writes what it received.
    class Platform : public ScriptObject
    {
        TARVO_CLASS_NAMED(Platform, ScriptObject, "Platform", "GameCenterTests", kImage)
    public:
        static void AuthenticateCallbackWrapper(int32_t result, Ref<String> error)
        {
            Calls().push_back("authenticate " + std::to_string(result) + " " + Utf8(error));
        }
        static void SetFriends(Script::GcUserProfileData data, int32_t index)
        {
            Calls().push_back("friend " + Utf8(data.userName) + " " + Utf8(data.userID) + " " + std::to_string(data.isFriend) + " at " +
                std::to_string(index));
        }
        static void ProgressCallbackWrapper(Ref<ScriptObject> callback, int32_t result)
        {
            Calls().push_back(std::string("progress ") + (callback.IsNull() ? "no callback " : "callback ") + std::to_string(result));
        }
        static void ScoreLoaderCallbackWrapper(Ref<ScriptObject>, Ref<Array<Script::GcScoreData>> scores)
        {
            const Script::GcScoreData& score = (*scores)[0];
            Calls().push_back("score " + std::to_string(score.m_Value) + " " + Utf8(score.m_LeaderboardID));
        }
        // 13 raises; 7 queues a result of its own.
        static void TriggerResetAchievementCallback(int32_t result)
        {
            Calls().push_back("reset " + std::to_string(result));
            if (result == 13)
                Raise(New<Exception>(String::NewFromUTF8("reset failed")));
            if (result == 7)
                QueueGameCenterResult("TriggerResetAchievementCallback", 8);
        }
    };

    class Callback : public ScriptObject
    {
        TARVO_CLASS_NAMED(Callback, ScriptObject, "Callback", "GameCenterTests", kImage)
    };

    class GameCenterCallbacks : public testing::Test
    {
    protected:
        void SetUp() override
        {
            static const int32_t s_Errors = [] {
                ScriptRegistration r(kImage);
                r.Class<Platform>("GameCenterTests", "Platform")
                    .TARVO_METHOD(Platform, AuthenticateCallbackWrapper)
                    .TARVO_METHOD(Platform, SetFriends)
                    .TARVO_METHOD(Platform, ProgressCallbackWrapper)
                    .TARVO_METHOD(Platform, ScoreLoaderCallbackWrapper)
                    .TARVO_METHOD(Platform, TriggerResetAchievementCallback);
                r.Class<Callback>("GameCenterTests", "Callback");
                return r.GetErrorCount();
            }();
            ASSERT_EQ(0, s_Errors);
            m_Registry = &EnsureEngineScriptRegistry();
            m_Saved = m_Registry->classes[kEngineScript_GameCenterPlatform];
            m_Registry->classes[kEngineScript_GameCenterPlatform] = Platform::StaticClass();
            Calls().clear();
        }
        void TearDown() override
        {
            while (GetQueuedGameCenterResultCount() != 0)
                DispatchGameCenterCallback();
            m_Registry->classes[kEngineScript_GameCenterPlatform] = m_Saved;
        }

        // Frames of dispatch, each followed by what it delivered.
        std::vector<std::string> Frames(int32_t count)
        {
            std::vector<std::string> frames;
            for (int32_t i = 0; i < count; ++i)
            {
                Calls().clear();
                DispatchGameCenterCallback();
                std::string frame;
                for (const std::string& call : Calls())
                    frame += (frame.empty() ? "" : "; ") + call;
                frames.push_back(frame);
            }
            return frames;
        }

        EngineScriptClasses* m_Registry = nullptr;
        const ScriptClass* m_Saved = nullptr;
    };

    TEST_F(GameCenterCallbacks, QueuedResultsArriveOnePerFrameInOrder)
    {
        ScriptingObjectHandle progress;
        progress.AcquireStrong(ToScriptingObject(New<Callback>().GetObject()));
        const uint64_t progressHandle = progress.handle;
        QueueGameCenterResultWithText("AuthenticateCallbackWrapper", 0, "no network");
        QueueGameCenterResultWithText("AuthenticateCallbackWrapper", 1, nullptr);
        QueueGameCenterCallbackWithResult("ProgressCallbackWrapper", progress, 1);
        EXPECT_EQ(3u, GetQueuedGameCenterResultCount());
        // What the records carry survives a collection.
        ScriptRuntime::FullGarbageCollect();
        EXPECT_EQ((std::vector<std::string>{ "authenticate 0 no network", "authenticate 1 null" }), Frames(2));
        EXPECT_NE(nullptr, Scripting::GetHandleTarget(progressHandle));
        EXPECT_EQ((std::vector<std::string>{ "progress callback 1", "" }), Frames(2));
        EXPECT_EQ(nullptr, Scripting::GetHandleTarget(progressHandle)); // released right after delivery

        // A direct delivery on the main thread runs before the call returns.
        ScriptArguments arguments;
        arguments.AddInt(1);
        arguments.AddString(nullptr);
        InvokeGameCenterCallback("AuthenticateCallbackWrapper", arguments);
        EXPECT_EQ((std::vector<std::string>{ "authenticate 1 " }), Calls());
    }

    TEST_F(GameCenterCallbacks, AFailingOrQueueingResultMethodLeavesTheQueueGoing)
    {
        LogCapture log(LogCapture::kAllowErrors);
        QueueGameCenterResult("TriggerResetAchievementCallback", 13);
        QueueGameCenterResult("TriggerResetAchievementCallback", 7);
        EXPECT_EQ((std::vector<std::string>{ "reset 13", "reset 7", "reset 8", "" }), Frames(4));
        bool logged = false;
        for (const CapturedLogMessage& message : log.GetMessages())
            logged = logged || message.message.find("reset failed") != std::string::npos;
        EXPECT_TRUE(logged);
    }

    TEST_F(GameCenterCallbacks, DeliveriesFromAnotherThreadRunHereBeforeTheFramesResult)
    {
        QueueGameCenterResult("TriggerResetAchievementCallback", 1);
        std::thread worker([] {
            Scripting::AttachCurrentThreadIfNeeded();
            for (int32_t index = 0; index < 2; ++index)
            {
                GcUserProfileData data;
                ScriptArguments arguments;
                {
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
            Scripting::DetachThread();
        });
        worker.join();
        EXPECT_TRUE(Calls().empty()); // nothing ran on the worker
        ScriptRuntime::FullGarbageCollect();
        EXPECT_EQ((std::vector<std::string>{ "friend Ada p1 1 at 0; friend Lin p2 1 at 1; reset 1", "reset 2" }), Frames(2));
    }

    TEST_F(GameCenterCallbacks, RecordsMatchTheScriptLayoutAndSplitTheScoreValue)
    {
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
        EXPECT_EQ(5, score.m_Value[0]);
        EXPECT_EQ(1, score.m_Value[1]);
        ScriptingObjectPtr scores = Scripting::NewArray(Script::GcScoreData::StaticClass(), sizeof(GcScoreData), 1);
        memcpy(Scripting::GetArrayElementPtr(scores, 0, sizeof(GcScoreData)), &score, sizeof(score));
        ScriptArguments arguments;
        arguments.AddObject(nullptr);
        arguments.AddArray(scores);
        InvokeGameCenterCallback("ScoreLoaderCallbackWrapper", arguments);
        EXPECT_EQ((std::vector<std::string>{ "score 4294967301 laps" }), Calls());

        // Dates: seconds since 1970, truncated toward zero.
        const double kUnixEpoch = -978307200.0;
        const struct
        {
            double secondsSinceReference;
            int32_t expected;
        } dates[] = { { kUnixEpoch - 0.5, 0 }, { kUnixEpoch + 1.9, 1 }, { kUnixEpoch - 1.5, -1 }, { 0.0, 978307200 }, { 1e12, INT32_MAX } };
        for (const auto& date : dates)
            EXPECT_EQ(date.expected, GameCenterDateSeconds(date.secondsSinceReference)) << date.secondsSinceReference;
    }
}
