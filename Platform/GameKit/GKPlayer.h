#pragma once
// Players: the local player's friends (the newer form hands players, the
// older their identifiers), players by identifier, and their photos. The
// answers come from the world (GameKitWorld.h) on the stand-in's thread.
#include <functional>
#include "Platform/GameKit/GameKitWorld.h"

typedef std::function<void(const GKPlayerList* players, const GKError* error)> GKPlayersCompletion;
typedef std::function<void(const std::vector<core::string>* identifiers, const GKError* error)> GKIdentifiersCompletion;
typedef std::function<void(const GKImage* image, const GKError* error)> GKImageCompletion;

// The friends probe of the local player: the newer generation answers yes.
bool LocalPlayerRespondsToLoadFriendPlayers();
void LocalPlayerLoadFriendPlayers(GKPlayersCompletion completion);
void LocalPlayerLoadFriends(GKIdentifiersCompletion completion);

// The class's probe answers yes in the newer generation; the call itself
// answers in both. An identifier the world does not know fails the whole
// request.
bool GKPlayerRespondsToLoadPlayersForIdentifiers();
void GKPlayerLoadPlayersForIdentifiers(const std::vector<core::string>& identifiers, GKPlayersCompletion completion);

// The photo, or an error without one when the player's photo fails.
void GKPlayerLoadPhotoForSize(const GKPlayer& player, int32_t size, GKImageCompletion completion);
