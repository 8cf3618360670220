/*
 * Fills the scripted world with fixed data, so that requests for players, achievements and
 * leaderboards have something to answer. InstallGameKitSample first empties the world, then sets
 * the sign-in script, the friends and the scores; the helpers build the parts that repeat.
 */
#include "Platform/GameKit/GameKitSample.h"

#include <cstdio>
#include "Platform/GameKit/GKLeaderboard.h"
#include "Platform/GameKit/GameKitFramework.h"

namespace
{
    // A 4 x 4 red square.
    const uint8_t kPhotoPNG[] = { 0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00,
        0x04, 0x00, 0x00, 0x00, 0x04, 0x08, 0x06, 0x00, 0x00, 0x00, 0xa9, 0xf1, 0x9e, 0x7e, 0x00, 0x00, 0x00, 0x12, 0x49, 0x44, 0x41, 0x54, 0x78,
        0x9c, 0x63, 0x38, 0xa1, 0xa1, 0xf1, 0x1f, 0x19, 0x33, 0x90, 0x2e, 0x00, 0x00, 0x6c, 0x38, 0x21, 0x71, 0x4b, 0x5e, 0xd7, 0x1c, 0x00, 0x00,
        0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82 };
    constexpr int32_t kPhotoSize = 4;
    constexpr int32_t kSignInViewRuns = 5;
    constexpr int32_t kScores = 30;
    // Must lie between 1 and kScores, since it indexes the score list unchecked.
    constexpr int32_t kLocalPlayerRank = 12;

    GKImage Photo()
    {
        GKImage photo;
        // The size is set by hand, not read from the image bytes, so it has to change along with
        // them.
        photo.width = kPhotoSize;
        photo.height = kPhotoSize;
        photo.png.assign(kPhotoPNG, kPhotoPNG + sizeof(kPhotoPNG));
        return photo;
    }

    GKPlayer Friend(const char* alias, const char* id, int32_t photoLaterRuns)
    {
        GKPlayer player;
        player.alias = alias;
        player.playerID = id;
        player.isFriend = true;
        player.photo = Photo();
        player.photoLaterRuns = photoLaterRuns;
        return player;
    }
}

void InstallGameKitSample()
{
    // Comes first because it replaces the whole world and would wipe anything set before it.
    ResetGameKit();
    SetGameKitInstalled(true);
    GameKitSignInScript signIn;
    signIn.showsView = true;
    signIn.outcomeLaterRuns = kSignInViewRuns;
    signIn.alias = "Ada";
    signIn.playerID = "G:1";
    signIn.photo = Photo();
    GKLocalPlayer::LocalPlayer().SetSignInScript(signIn);

    GameKitWorld& world = GetGameKitWorld();
    // The last argument is the photo's wait. Asked for together, the photos arrive as Kai in the
    // first run, Bo in the second and Lin in the third.
    world.friends = { Friend("Lin", "G:2", 2), Friend("Kai", "G:3", 0), Friend("Bo", "G:4", 1) };
    // Lookup by identifier searches players, not friends, so the friends have to be listed in
    // both.
    world.players = world.friends;
    GKAchievementState lap;
    lap.identifier = "lap";
    lap.percentComplete = 50.0;
    world.achievements = { lap };
    world.viewLaterRuns = 2;

    GKLeaderboardState laps;
    laps.identifier = "laps";
    // The title is a bare pointer; a literal outlives the world that holds it.
    laps.title = "Laps";
    for (int32_t rank = 1; rank <= kScores; ++rank)
    {
        GKScore score;
        score.leaderboardID = "laps";
        // Values fall as the rank grows: rank 2 has 99998 and rank 30 has 99970. The first does
        // not fit in 32 bits, so a reader that narrows the value shows up.
        score.value = rank == 1 ? 5000000000LL : 100000 - rank;
        char id[16];
        // Gives "G:101" to "G:130", clear of the "G:1" to "G:4" used above.
        snprintf(id, sizeof(id), "G:%d", 100 + rank);
        score.playerID = id;
        score.formattedValue = GameKitNumber(double(score.value));
        score.rank = rank;
        laps.scores.push_back(score);
    }
    laps.hasLocalPlayerScore = true;
    // Ranks start at 1 and the vector at 0, so rank 12 is element 11, with the value 99988.
    laps.localPlayerScore = laps.scores[kLocalPlayerRank - 1];
    world.leaderboards = { laps };
}
