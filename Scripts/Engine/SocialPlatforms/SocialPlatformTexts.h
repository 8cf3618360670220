#pragma once
// The fixed texts of the social-platform data classes: their defaults and
// the formats of their text forms. The platform compares the local user's
// id with kDefaultUserID to tell a user it has not filled in yet.

namespace TarvoEngine::SocialPlatforms::Texts
{
    constexpr const char* kDefaultUserName = "Uninitialized";
    constexpr const char* kDefaultUserID = "0";
    constexpr const char* kDefaultAchievementID = "unknown";
    constexpr const char* kDefaultFormattedScore = "";
    constexpr const char* kDefaultLeaderboard = "unnamed";

    // A date in a text form.
    constexpr const char* kDateFormat = "{0:D4}-{1:D2}-{2:D2} {3:D2}:{4:D2}:{5:D2}";
    // id, user name, friend flag, state.
    constexpr const char* kUserProfileFormat = "{0} - {1} - friend: {2} - state: {3}";
    // id, percent completed, completed, hidden, last reported date.
    constexpr const char* kAchievementFormat = "{0} - {1}% - completed: {2} - hidden: {3} - reported: {4}";
    // id, title, achieved and unachieved descriptions, points, hidden.
    constexpr const char* kAchievementDescriptionFormat = "{0} - {1} - achieved: {2} - unachieved: {3} - points: {4} - hidden: {5}";
    // rank, value, leaderboard id, user id, date.
    constexpr const char* kScoreFormat = "rank {0} - value {1} - leaderboard {2} - user {3} - date {4}";
    // id, title, loading, first rank, count, maximum range, scores, user
    // scope, time scope, player filter entries.
    constexpr const char* kLeaderboardFormat = "{0} - {1} - loading: {2} - ranks {3} + {4} of {5} - scores: {6} - user scope: {7} - time scope: {8} - "
                                               "filter: {9}";
}

namespace TarvoEngine::SocialPlatforms::GameCenterTexts
{
    // What a request refused while the local user is not authenticated logs.
    constexpr const char* kNotAuthenticated = "Game Center request refused: the local user is not authenticated.";
    constexpr const char* kNoAchievementDescriptions = "Game Center answered no achievement descriptions.";
    constexpr const char* kNoAchievements = "Game Center answered no achievements.";
    // An index outside the receiving array: the index and the array's length.
    constexpr const char* kUserIndexOutOfRange = "Game Center user record dropped: index {0} is outside the {1} users.";
    constexpr const char* kImageIndexOutOfRange = "Game Center image dropped: index {0} is outside the {1} entries.";
}
