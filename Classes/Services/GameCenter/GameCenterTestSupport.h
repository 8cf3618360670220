/*
 * Two fixtures and the script classes they register let a test drive Game Center and compare plain
 * text. Platform and Board add lines to Calls, and Frames clears that list, dispatches and joins
 * what arrived. GameCenterCallbacks swaps Platform into the registry and later puts the old class
 * back; GameCenterWithKit adds an installed framework, a shell and a fresh service state.
 * Completions must run before a dispatch can deliver their results, so CompleteAndDispatch does
 * both in that order. Calls, Focus and Root are static and outlive a test, so the fixtures clear
 * them.
 */
#pragma once
// The Game Center tests' stand-in for the platform's script class: placed in
// the engine registry's entry, each result method writes what it received,
// and a frame of dispatch reads back as one line.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Classes/Services/GameCenter/GameCenterCallbacks.h"
#include "Classes/Services/GameCenter/GameCenterShell.h"
#include "Classes/Services/GameCenter/GameCenterState.h"
#include "Platform/GameKit/GameKitFramework.h"
#include "Platform/GameKit/GameKitWorld.h"
#include "Platform/Host/HostViewController.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Scripts/Engine/SocialPlatforms/GameCenterRecords.h"
#include "Tests/Support/EngineScriptRegistry.h"

namespace GameCenterTests
{
    namespace Script = TarvoEngine::SocialPlatforms::GameCenter;
    constexpr const char* kImage = "GameCenterTests.dll";

    // Static because the script methods that write here have no access to the fixture. SetUp
    // empties it, and Frames empties it again before each dispatch.
    inline std::vector<std::string>& Calls()
    {
        static std::vector<std::string> s_Calls;
        return s_Calls;
    }

    // Null becomes the word null, so a missing text can be told from an empty one in the expected
    // lines.
    inline std::string Utf8(const Ref<String>& text) { return text.IsNull() ? "null" : text->ToUTF8().c_str(); }

    // The kind brings its own trailing space: "friend " with player Lin, G:2, flag 1 and index 0
    // gives "friend Lin G:2 1 at 0". The profile's image is not written.
    inline void Profile(const char* kind, const Script::GcUserProfileData& data, int32_t index)
    {
        Calls().push_back(kind + Utf8(data.userName) + " " + Utf8(data.userID) + " " + std::to_string(data.isFriend) + " at " + std::to_string(index));
    }

    // Looks through the script wrapper at the native texture and writes its size, not its pixels.
    // A 76 by 76 placeholder at index 0 reads "friend image 76x76 at 0"; a wrapper without a
    // native texture reads "none".
    inline void Image(const char* kind, const Ref<ScriptObject>& image, int32_t index)
    {
        const Texture2D* texture = static_cast<const Texture2D*>(Scripting::GetWrapperNativePtr(ToScriptingObject(image.GetObject())));
        const std::string size = texture != nullptr ? std::to_string(texture->GetDataWidth()) + "x" + std::to_string(texture->GetDataHeight()) : "none";
        Calls().push_back(kind + size + " at " + std::to_string(index));
    }

    // A negative result is left out of the line, and the methods that receive no result pass -1
    // for that. So 1 gives "friends done callback 1", while the users' method gives "users done
    // callback".
    inline void Result(const char* kind, const Ref<ScriptObject>& callback, int32_t result)
    {
        Calls().push_back(kind + std::string(callback.IsNull() ? "no callback" : "callback") + (result >= 0 ? " " + std::to_string(result) : ""));
    }

    // Stands in the registry entry of the platform class: each result method
    // writes what it received.
    class Platform : public ScriptObject
    {
        TARVO_CLASS_NAMED(Platform, ScriptObject, "Platform", "GameCenterTests", kImage)
    public:
        static void AuthenticateCallbackWrapper(int32_t result, Ref<String> error)
        {
            // A success without an error text reads "authenticate 1 null".
            Calls().push_back("authenticate " + std::to_string(result) + " " + Utf8(error));
        }
        static void SetFriends(Script::GcUserProfileData data, int32_t index) { Profile("friend ", data, index); }
        static void SetUser(Script::GcUserProfileData data, int32_t index) { Profile("user ", data, index); }
        static void ClearFriends(int32_t size) { Calls().push_back("clear friends " + std::to_string(size)); }
        static void ClearUsers(int32_t size) { Calls().push_back("clear users " + std::to_string(size)); }
        static void ClearAchievementDescriptions(int32_t size) { Calls().push_back("clear descriptions " + std::to_string(size)); }
        static void SetFriendImage(Ref<ScriptObject> image, int32_t index) { Image("friend image ", image, index); }
        static void SetUserImage(Ref<ScriptObject> image, int32_t index) { Image("user image ", image, index); }
        static void SetAchievementDescriptionImage(Ref<ScriptObject> image, int32_t index) { Image("description image ", image, index); }
        static void SetAchievementDescription(Script::GcAchievementDescriptionData data, int32_t index)
        {
            // The image and the two longer description texts are left out, so a mistake in them
            // does not show in this line.
            Calls().push_back("description " + Utf8(data.m_Identifier) + " " + Utf8(data.m_Title) + " hidden " + std::to_string(data.m_Hidden) +
                " points " + std::to_string(data.m_Points) + " at " + std::to_string(index));
        }
        static void TriggerFriendsCallbackWrapper(Ref<ScriptObject> callback, int32_t result) { Result("friends done ", callback, result); }
        static void TriggerUsersCallbackWrapper(Ref<ScriptObject> callback) { Result("users done ", callback, -1); }
        static void TriggerAchievementDescriptionCallback(Ref<ScriptObject> callback) { Result("descriptions done ", callback, -1); }
        static void ProgressCallbackWrapper(Ref<ScriptObject> callback, int32_t result) { Result("progress ", callback, result); }
        static void ScoreCallbackWrapper(Ref<ScriptObject> callback, int32_t result) { Result("score sent ", callback, result); }
        static void LeaderboardCallbackWrapper(Ref<ScriptObject> callback, int32_t result) { Result("leaderboard ", callback, result); }
        static void AchievementCallbackWrapper(Ref<ScriptObject> callback, Ref<Array<Script::GcAchievementData>> achievements)
        {
            std::string line = std::string("achievements ") + (callback.IsNull() ? "no callback" : "callback");
            // The percentage is cut to a whole number, so 99.9 reads 99. One entry gives, for
            // example, "achievements callback lap 10 done 0"; an empty array leaves only the
            // opening words.
            for (int64_t i = 0; i < achievements->GetLength(); ++i)
                line += " " + Utf8((*achievements)[i].m_Identifier) + " " + std::to_string(int((*achievements)[i].m_PercentCompleted)) + " done " +
                    std::to_string((*achievements)[i].m_Completed);
            Calls().push_back(line);
        }
        // The callback is ignored, so this line cannot tell whether one was passed.
        static void ScoreLoaderCallbackWrapper(Ref<ScriptObject>, Ref<Array<Script::GcScoreData>> scores)
        {
            std::string line = "scores";
            // The value is read as one 64-bit field, although native code fills it as two halves.
            // Halves in the wrong order would show up here as a different number.
            for (int64_t i = 0; i < scores->GetLength(); ++i)
                line += " " + std::to_string((*scores)[i].m_Value) + " " + Utf8((*scores)[i].m_LeaderboardID) + " " + Utf8((*scores)[i].m_PlayerID) +
                    " rank " + std::to_string((*scores)[i].m_Rank);
            Calls().push_back(line);
        }
        // 13 raises; 7 queues a result of its own.
        static void TriggerResetAchievementCallback(int32_t result)
        {
            // Written before the exception is raised, so a frame that ends in one still shows
            // "reset 13".
            Calls().push_back("reset " + std::to_string(result));
            if (result == 13)
                Raise(New<Exception>(String::NewFromUTF8("reset failed")));
            // Queues from inside a dispatch, to exercise a queue that grows while it is being
            // served. The follow-up value 8 neither raises nor queues, so the chain ends after one
            // step.
            if (result == 7)
                QueueGameCenterResult("TriggerResetAchievementCallback", 8);
        }
    };

    // An empty object to pass wherever a script callback is expected. The result methods only
    // report whether it arrived, so it needs no members.
    class Callback : public ScriptObject
    {
        TARVO_CLASS_NAMED(Callback, ScriptObject, "Callback", "GameCenterTests", kImage)
    };

    // Stands in a script leaderboard load: its native record and the
    // methods the load fills it through, each writing what it received.
    class Board : public ScriptObject
    {
        TARVO_CLASS_NAMED(Board, ScriptObject, "Board", "GameCenterTests", kImage)
    public:
        // The player comes before the value here and the leaderboard is left out, unlike in the
        // score loader's line: "board scores G:2 5000000000 rank 1".
        void SetScores(Ref<Array<Script::GcScoreData>> scores)
        {
            std::string line = "board scores";
            for (int64_t i = 0; i < scores->GetLength(); ++i)
                line += " " + Utf8((*scores)[i].m_PlayerID) + " " + std::to_string((*scores)[i].m_Value) + " rank " + std::to_string((*scores)[i].m_Rank);
            Calls().push_back(line);
        }
        void SetLocalScore(Script::GcScoreData score) { Calls().push_back("board local score " + std::to_string(score.m_Value)); }
        void SetMaxRange(uint32_t maxRange) { Calls().push_back("board max range " + std::to_string(maxRange)); }
        // The quotes make an empty title visible as "".
        void SetTitle(Ref<String> title) { Calls().push_back("board title \"" + Utf8(title) + "\""); }

        // An integer as wide as a pointer, zero in a new board. SetUp registers it as a private
        // script field beside the methods.
        intptr_t m_NativeRecord = 0;
    };

    // Base fixture for tests of the result queue. It needs no framework: results are queued,
    // Frames delivers them to Platform, and the returned lines are compared.
    class GameCenterCallbacks : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // The registration runs once per process, on the first test, and its error count is
            // kept. Later tests check the same count, so a failed registration fails each of them
            // and not just the first.
            static const int32_t s_Errors = [] {
                ScriptRegistration r(kImage);
                r.Class<Platform>("GameCenterTests", "Platform")
                    .TARVO_METHOD(Platform, AuthenticateCallbackWrapper)
                    .TARVO_METHOD(Platform, SetFriends)
                    .TARVO_METHOD(Platform, SetUser)
                    .TARVO_METHOD(Platform, ClearFriends)
                    .TARVO_METHOD(Platform, ClearUsers)
                    .TARVO_METHOD(Platform, ClearAchievementDescriptions)
                    .TARVO_METHOD(Platform, SetFriendImage)
                    .TARVO_METHOD(Platform, SetUserImage)
                    .TARVO_METHOD(Platform, SetAchievementDescriptionImage)
                    .TARVO_METHOD(Platform, SetAchievementDescription)
                    .TARVO_METHOD(Platform, TriggerFriendsCallbackWrapper)
                    .TARVO_METHOD(Platform, TriggerUsersCallbackWrapper)
                    .TARVO_METHOD(Platform, TriggerAchievementDescriptionCallback)
                    .TARVO_METHOD(Platform, ProgressCallbackWrapper)
                    .TARVO_METHOD(Platform, ScoreCallbackWrapper)
                    .TARVO_METHOD(Platform, LeaderboardCallbackWrapper)
                    .TARVO_METHOD(Platform, AchievementCallbackWrapper)
                    .TARVO_METHOD(Platform, ScoreLoaderCallbackWrapper)
                    .TARVO_METHOD(Platform, TriggerResetAchievementCallback);
                r.Class<Callback>("GameCenterTests", "Callback");
                r.Class<Board>("GameCenterTests", "Board")
                    .TARVO_FIELD(Board, m_NativeRecord, kFieldPrivate)
                    .TARVO_METHOD(Board, SetScores)
                    .TARVO_METHOD(Board, SetLocalScore)
                    .TARVO_METHOD(Board, SetMaxRange)
                    .TARVO_METHOD(Board, SetTitle);
                return r.GetErrorCount();
            }();
            ASSERT_EQ(0, s_Errors);
            m_Registry = &EnsureEngineScriptRegistry();
            // The entry is saved before it is overwritten, because TearDown has to restore exactly
            // what was there, even null.
            m_Saved = m_Registry->classes[kEngineScript_GameCenterPlatform];
            m_Registry->classes[kEngineScript_GameCenterPlatform] = Platform::StaticClass();
            Calls().clear();
        }
        void TearDown() override
        {
            // The queue outlives the test, so leftovers are delivered now. This has to happen
            // before the entry is restored, or they would go to the saved class instead of
            // Platform.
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
                // Clearing per frame ties each line to the dispatch that caused it. Two calls in
                // one frame are joined as "a; b", and a frame that delivers nothing becomes an
                // empty string, so the result has count elements in any case.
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


    // With the framework installed and its world empty: the shell presents
    // on a root controller of the test's own and writes focus changes.
    class GameCenterWithKit : public GameCenterCallbacks
    {
    protected:
        void SetUp() override
        {
            GameCenterCallbacks::SetUp();
            // The list is static and may still hold the previous test's changes.
            Focus().clear();
            GameCenterShell shell;
            // The shell stores plain function pointers, so these lambdas cannot capture the
            // fixture. That is why Root and Focus are static.
            shell.rootViewController = [] { return &Root(); };
            shell.setPlayerFocus = [](bool focus) { Focus().push_back(focus ? "focus" : "no focus"); };
            SetGameCenterShell(shell);
            ResetGameKit();
            SetGameKitGeneration(kGameKitNewer);
            SetGameKitInstalled(true);
            // Comes after the installation: the state looks for the framework only when it is
            // made, so one left from earlier would keep its old answer.
            ForgetGameCenterState();
        }
        void TearDown() override
        {
            // A completion can start another request, so this repeats until none is pending. It
            // runs while the framework is still installed, and the results it queues are drained
            // by the base TearDown.
            while (GetPendingGameKitCompletionCount() != 0)
                RunGameKitCompletions();
            SetGameKitInstalled(false);
            // Also releases the strong handle on the local player's picture, which would otherwise
            // keep that texture alive into the next test.
            ForgetGameCenterState();
            ResetGameKit();
            RestoreGameKitClasses();
            Root().ForgetPresentations();
            // An empty shell, so that tests without the kit no longer reach Root or Focus.
            SetGameCenterShell(GameCenterShell());
            GameCenterCallbacks::TearDown();
        }

        static std::vector<std::string>& Focus()
        {
            static std::vector<std::string> s_Focus;
            return s_Focus;
        }
        static HostViewController& Root()
        {
            static HostViewController s_Root;
            return s_Root;
        }

        // The framework's completions, then a frame of dispatch.
        std::string CompleteAndDispatch()
        {
            // Completions queue results and the dispatch delivers them; the other way round, the
            // results would show up one call late. Only one frame is dispatched, so further
            // results wait for the next call.
            RunGameKitCompletions();
            return Frames(1)[0];
        }

        // The journal's lines, and a fresh journal.
        static std::vector<std::string> TakeJournal()
        {
            // The lines are copied before the journal is cleared, and become std::string so they
            // compare directly with a test's expected list.
            std::vector<std::string> lines;
            for (const core::string& line : GetGameKitJournal())
                lines.push_back(line.c_str());
            ClearGameKitJournal();
            return lines;
        }
    };
}
