#include "Tests/Player/PlayerLog.h"

std::vector<std::string> LoggedErrors(const std::string& output)
{
    return LinesStartingWith(output, "logged error: ");
}

std::vector<std::string> MissingEngineScriptEntries()
{
    return {
        // The director's playables are not built.
        "Unable to find type [TarvoEngine.dll]TarvoEngine.Experimental.Director.Playable",
        "Unable to find type [TarvoEngine.dll]TarvoEngine.Experimental.Director.ScriptPlayable",
        // The notification services are not built.
        "Unable to find type [TarvoEngine.dll]TarvoEngine.iOS.LocalNotification",
        "Unable to find type [TarvoEngine.dll]TarvoEngine.iOS.RemoteNotification",
        // The player connection is not built.
        "Unable to find method ConnectedCallbackInternal in [TarvoEngine.dll]TarvoEngine.Networking.PlayerConnection.PlayerConnection",
        "Unable to find method DisconnectedCallback in [TarvoEngine.dll]TarvoEngine.Networking.PlayerConnection.PlayerConnection",
        "Unable to find method MessageCallbackInternal in [TarvoEngine.dll]TarvoEngine.Networking.PlayerConnection.PlayerConnection",
        // The social platform's game service is not built: its class, each
        // callback method the registry names and its data types.
        "Unable to find type [TarvoEngine.dll]TarvoEngine.SocialPlatforms.GameCenter.GameCenterPlatform",
        "Unable to find method AchievementCallbackWrapper in [TarvoEngine.dll]TarvoEngine.SocialPlatforms.GameCenter.GameCenterPlatform",
        "Unable to find method AuthenticateCallbackWrapper in [TarvoEngine.dll]TarvoEngine.SocialPlatforms.GameCenter.GameCenterPlatform",
        "Unable to find method ClearAchievementDescriptions in [TarvoEngine.dll]TarvoEngine.SocialPlatforms.GameCenter.GameCenterPlatform",
        "Unable to find method ClearFriends in [TarvoEngine.dll]TarvoEngine.SocialPlatforms.GameCenter.GameCenterPlatform",
        "Unable to find method ClearUsers in [TarvoEngine.dll]TarvoEngine.SocialPlatforms.GameCenter.GameCenterPlatform",
        "Unable to find method LeaderboardCallbackWrapper in [TarvoEngine.dll]TarvoEngine.SocialPlatforms.GameCenter.GameCenterPlatform",
        "Unable to find method PopulateLocalUser in [TarvoEngine.dll]TarvoEngine.SocialPlatforms.GameCenter.GameCenterPlatform",
        "Unable to find method ProgressCallbackWrapper in [TarvoEngine.dll]TarvoEngine.SocialPlatforms.GameCenter.GameCenterPlatform",
        "Unable to find method SafeSetUserImage in [TarvoEngine.dll]TarvoEngine.SocialPlatforms.GameCenter.GameCenterPlatform",
        "Unable to find method ScoreCallbackWrapper in [TarvoEngine.dll]TarvoEngine.SocialPlatforms.GameCenter.GameCenterPlatform",
        "Unable to find method ScoreLoaderCallbackWrapper in [TarvoEngine.dll]TarvoEngine.SocialPlatforms.GameCenter.GameCenterPlatform",
        "Unable to find method SetAchievementDescription in [TarvoEngine.dll]TarvoEngine.SocialPlatforms.GameCenter.GameCenterPlatform",
        "Unable to find method SetAchievementDescriptionImage in [TarvoEngine.dll]TarvoEngine.SocialPlatforms.GameCenter.GameCenterPlatform",
        "Unable to find method SetFriendImage in [TarvoEngine.dll]TarvoEngine.SocialPlatforms.GameCenter.GameCenterPlatform",
        "Unable to find method SetFriends in [TarvoEngine.dll]TarvoEngine.SocialPlatforms.GameCenter.GameCenterPlatform",
        "Unable to find method SetUser in [TarvoEngine.dll]TarvoEngine.SocialPlatforms.GameCenter.GameCenterPlatform",
        "Unable to find method SetUserImage in [TarvoEngine.dll]TarvoEngine.SocialPlatforms.GameCenter.GameCenterPlatform",
        "Unable to find method TriggerAchievementDescriptionCallback in [TarvoEngine.dll]TarvoEngine.SocialPlatforms.GameCenter.GameCenterPlatform",
        "Unable to find method TriggerFriendsCallbackWrapper in [TarvoEngine.dll]TarvoEngine.SocialPlatforms.GameCenter.GameCenterPlatform",
        "Unable to find method TriggerResetAchievementCallback in [TarvoEngine.dll]TarvoEngine.SocialPlatforms.GameCenter.GameCenterPlatform",
        "Unable to find method TriggerUsersCallbackWrapper in [TarvoEngine.dll]TarvoEngine.SocialPlatforms.GameCenter.GameCenterPlatform",
        "Unable to find type [TarvoEngine.dll]TarvoEngine.SocialPlatforms.GameCenter.GcAchievementData",
        "Unable to find type [TarvoEngine.dll]TarvoEngine.SocialPlatforms.GameCenter.GcAchievementDescriptionData",
        "Unable to find type [TarvoEngine.dll]TarvoEngine.SocialPlatforms.GameCenter.GcScoreData",
        "Unable to find type [TarvoEngine.dll]TarvoEngine.SocialPlatforms.GameCenter.GcUserProfileData",
    };
}
