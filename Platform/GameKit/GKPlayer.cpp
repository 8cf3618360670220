/*
 * Answers requests for friends, players by identifier and photos by copying data out of the
 * scripted world and queueing the copy with QueueGameKitAnswer. The completion does not run inside
 * the request but in a later RunGameKitCompletions. Answer and error are both settled at request
 * time, so changing the world afterwards does not alter an answer already queued. The list or
 * image pointer a completion receives points into the queued block, so the completion must copy
 * what it wants to keep.
 */
#include "Platform/GameKit/GKPlayer.h"

#include "Platform/GameKit/GameKitFramework.h"

namespace
{
    const char kUnknownPlayer[] = "The requested operation could not be completed because one or more parameters are invalid.";
    const char kNoPhoto[] = "The player has no photo.";
}

bool LocalPlayerRespondsToLoadFriendPlayers() { return GetGameKitGeneration() == kGameKitNewer; }

void LocalPlayerLoadFriendPlayers(GKPlayersCompletion completion)
{
    // Under the older generation the request ends here: the refusal is journaled and the
    // completion is never called.
    if (!GameKitAnswersNewer("loadFriendPlayersWithCompletionHandler:"))
        return;
    WriteGameKitJournal("GKLocalPlayer loadFriendPlayersWithCompletionHandler:");
    const GameKitWorld& world = GetGameKitWorld();
    const GKPlayerList friends = world.friends;
    const GKError* error = world.friendsError != nullptr ? GameKitError(world.friendsError) : nullptr;
    QueueGameKitAnswer(completion, friends, error, world.answerLaterRuns);
}

void LocalPlayerLoadFriends(GKIdentifiersCompletion completion)
{
    if (!GameKitAnswersOlder("loadFriendsWithCompletionHandler:"))
        return;
    WriteGameKitJournal("GKLocalPlayer loadFriendsWithCompletionHandler:");
    const GameKitWorld& world = GetGameKitWorld();
    std::vector<core::string> identifiers;
    for (const GKPlayer& player : world.friends)
        identifiers.push_back(player.playerID);
    const GKError* error = world.friendsError != nullptr ? GameKitError(world.friendsError) : nullptr;
    QueueGameKitAnswer(completion, identifiers, error, world.answerLaterRuns);
}

bool GKPlayerRespondsToLoadPlayersForIdentifiers() { return GetGameKitGeneration() == kGameKitNewer; }

void GKPlayerLoadPlayersForIdentifiers(const std::vector<core::string>& identifiers, GKPlayersCompletion completion)
{
    core::string line = "GKPlayer loadPlayersForIdentifiers:";
    const GameKitWorld& world = GetGameKitWorld();
    GKPlayerList players;
    // Stays true for an empty request, which is answered with an empty list and no error.
    bool known = true;
    for (const core::string& identifier : identifiers)
    {
        line += " " + identifier;
        bool found = false;
        for (const GKPlayer& player : world.players)
        {
            if (player.playerID == identifier)
            {
                // Players come out in the order asked, and an identifier given twice yields its
                // player twice.
                players.push_back(player);
                found = true;
                break;
            }
        }
        // One miss settles the outcome, but the loop goes on so that the journal line names all
        // identifiers. With "G:2" known and "G:9" not, players holds one entry, yet the completion
        // gets null and the error.
        known = known && found;
    }
    WriteGameKitJournal(line);
    const GKError* error = known ? nullptr : GameKitError(kUnknownPlayer);
    QueueGameKitAnswer(completion, players, error, world.answerLaterRuns);
}

// The size is ignored and the photo is passed on as stored. The wait is the player's own
// photoLaterRuns, not the world's answerLaterRuns, so photos can arrive in another order than they
// were asked for.
void GKPlayerLoadPhotoForSize(const GKPlayer& player, int32_t, GKImageCompletion completion)
{
    const GKError* error = player.photoFails ? GameKitError(kNoPhoto) : nullptr;
    const GKImage photo = player.photo;
    QueueGameKitAnswer(completion, photo, error, player.photoLaterRuns);
}
