#pragma once
// A behaviour that walks the social platform through Game Center and
// writes each answer with its frame ("GameCenterNotes.<Answer> ..."): it
// authenticates in Start (and writes "Returned" once the call is back);
// signed out it asks for achievements, which answer at once; signed in it
// loads friends, achievements, reports 40 and 60 percent of "lap", reports
// 5000000000 to "laps", loads its top score, loads ranks 11 to 20 of
// "laps" and shows the leaderboards.
#include "Scripts/Engine/SocialPlatforms/GameCenterPlatform.h"
#include "Tests/PlayerTestBuild/PlayerTestScripts.h"

class ScriptRegistration;

namespace PlayerTests
{
    class GameCenterNotes : public Messenger
    {
        TARVO_CLASS_NAMED(GameCenterNotes, Messenger, "GameCenterNotes", kNamespace, kImage)
    public:
        void Start();
        void OnApplicationFocus(bool focus) { Messenger::OnApplicationFocus(focus); }

        void OnAuthenticated(bool success, Ref<String> error);
        void OnFriends(bool success);
        void OnAchievements(Ref<Array<Ref<TarvoEngine::SocialPlatforms::Achievement>>> achievements);
        void OnFirstProgress(bool sent);
        void OnSecondProgress(bool sent);
        void OnScoreSent(bool sent);
        void OnTopScore(Ref<Array<Ref<TarvoEngine::SocialPlatforms::Score>>> scores);
        void OnLeaderboard(bool loaded);

        Ref<TarvoEngine::SocialPlatforms::GameCenter::GameCenterPlatform> platform;
        Ref<TarvoEngine::SocialPlatforms::Leaderboard> board;
    };

    void RegisterGameCenterNotes(ScriptRegistration& r);
}
