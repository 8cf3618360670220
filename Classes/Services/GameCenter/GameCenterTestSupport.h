#pragma once
// The Game Center tests' stand-in for the platform's script class: placed in
// the engine registry's entry, each result method writes what it received,
// and a frame of dispatch reads back as one line.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Classes/Services/GameCenter/GameCenterCallbacks.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Scripts/Engine/SocialPlatforms/GameCenterRecords.h"
#include "Tests/Support/EngineScriptRegistry.h"

namespace GameCenterTests
{
    namespace Script = TarvoEngine::SocialPlatforms::GameCenter;
    constexpr const char* kImage = "GameCenterTests.dll";

    inline std::vector<std::string>& Calls()
    {
        static std::vector<std::string> s_Calls;
        return s_Calls;
    }

    inline std::string Utf8(const Ref<String>& text) { return text.IsNull() ? "null" : text->ToUTF8().c_str(); }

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

}
