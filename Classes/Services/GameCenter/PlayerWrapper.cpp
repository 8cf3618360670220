/*
 * Turns lists of players into script records and photos. Both entry points create a request that
 * the closures share through the asynchronous steps: finding the players, deciding who is a
 * friend, delivering the records, loading the photos. Framework answers are kept and moved to the
 * main thread before scripts are called. The request counts its photos, and the last one queues
 * its completion; a list without players completes directly.
 */
#include "Classes/Services/GameCenter/PlayerWrapper.h"

#include <atomic>
#include <memory>
#include <set>
#include "Classes/Services/GameCenter/GameCenterCallbacks.h"
#include "Classes/Services/GameCenter/GameCenterRecords.h"
#include "Classes/Services/GameCenter/GameCenterState.h"
#include "Classes/Services/GameCenter/GameKitLoading.h"
#include "Platform/GameKit/GKPlayer.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingStrings.h"

namespace
{
    // Kept alive by the closures that capture it, so it lasts until its last outstanding answer
    // has been handled.
    struct ListRequest
    {
        bool friends = false;
        ScriptingObjectHandle callback;
        std::atomic<int32_t> photosDone{ 0 };
    };
    typedef std::shared_ptr<ListRequest> Request;
    typedef std::function<int32_t(const GKPlayer& player)> IsFriend;
    typedef std::vector<core::string> Identifiers;

    // The strong handle keeps the callback object from being collected while the framework works.
    Request NewRequest(bool friends, ScriptingObjectPtr callback)
    {
        Request request = std::make_shared<ListRequest>();
        request->friends = friends;
        request->callback.AcquireStrong(callback);
        return request;
    }

    // The two script wrappers differ in their parameters: the friends one takes a result as well,
    // the users one does not.
    void Complete(const Request& request)
    {
        if (request->friends)
            QueueGameCenterCallbackWithResult("TriggerFriendsCallbackWrapper", request->callback, 1);
        else
            QueueGameCenterCallback("TriggerUsersCallbackWrapper", request->callback);
    }

    void DeliverIndexed(const char* name, void* record, ScriptingObjectPtr object, int32_t index)
    {
        ScriptArguments arguments;
        // A record takes precedence. With a null record the object is sent, and it may be null
        // itself.
        if (record != nullptr)
            arguments.AddStruct(record);
        else
            arguments.AddObject(object);
        arguments.AddInt(index);
        InvokeGameCenterCallback(name, arguments);
    }

    void LoadPhoto(const Request& request, const GKPlayer& player, int32_t index, int32_t size)
    {
        GKPlayerLoadPhotoForSize(player, kSmallPhotoSize, [request, index, size](const GKImage* photo, const GKError*) {
            std::shared_ptr<GKImage> kept = KeepGameKitAnswer(photo);
            RunGameCenterBlockOnMainThread([request, index, size, kept] {
                // The image goes out before the count is raised, so the completion cannot overtake
                // the last photo.
                DeliverIndexed(request->friends ? "SetFriendImage" : "SetUserImage", nullptr, TextureForPhoto(kept.get()), index);
                // An answer without a photo counts too, or one player without a picture would keep
                // the request open. With three players the third answer raises the count to 3 and
                // completes, in whatever order they arrive.
                if (++request->photosDone == size)
                    Complete(request);
            });
        });
    }

    // The list step, on the main thread.
    void ProcessUsers(const Request& request, const GKPlayerList* players, const IsFriend& isFriend)
    {
        // A missing list is handled as an empty one: scripts get a clear with size 0, then the
        // completion.
        const int32_t size = players != nullptr ? int32_t(players->size()) : 0;
        ScriptArguments clear;
        clear.AddInt(size);
        InvokeGameCenterCallback(request->friends ? "ClearFriends" : "ClearUsers", clear);
        for (int32_t i = 0; i < size; ++i)
        {
            GcUserProfileData record = MakeUserProfileData((*players)[i], isFriend((*players)[i]));
            DeliverIndexed(request->friends ? "SetFriends" : "SetUser", &record, nullptr, i);
            // Requested after the player's record, so the image finds its entry in place. Passing
            // the full size keeps early photos from completing a list whose records are still
            // being delivered.
            LoadPhoto(request, (*players)[i], i, size);
        }
        // No photo will arrive to complete an empty list, so it is done here.
        if (size == 0)
            Complete(request);
    }

    int32_t AlwaysFriend(const GKPlayer&) { return 1; }

    // Without friends the set is empty; identifiers compare bytewise.
    void ProcessNonFriendUsers(const Request& request, const GKPlayerList& players, const GKPlayerList* friends)
    {
        std::shared_ptr<std::set<core::string>> identifiers = std::make_shared<std::set<core::string>>();
        // The null test is part of the loop condition, so a failed friends lookup leaves the set
        // empty and every player is marked 0.
        for (size_t i = 0; friends != nullptr && i < friends->size(); ++i)
            identifiers->insert((*friends)[i].playerID);
        ProcessUsers(request, &players, [identifiers](const GKPlayer& player) { return identifiers->count(player.playerID) != 0 ? 1 : 0; });
    }

    // Players of a user list: friends marked by the newer generation's
    // friend players, or by what the older tells of each.
    void ProcessLoadedUsers(const Request& request, const GKPlayerList& players)
    {
        // The older way of loading friends also comes through here, with identifiers already known
        // to be friends, so no second lookup is needed.
        if (request->friends)
            return ProcessUsers(request, &players, &AlwaysFriend);
        if (!LocalPlayerRespondsToLoadFriendPlayers())
            return ProcessUsers(request, &players, [](const GKPlayer& player) { return player.isFriend ? 1 : 0; });
        // Copied because the reference belongs to the caller's answer, which may be gone by the
        // time the friends arrive.
        std::shared_ptr<GKPlayerList> loaded = std::make_shared<GKPlayerList>(players);
        LocalPlayerLoadFriendPlayers([request, loaded](const GKPlayerList* friends, const GKError*) {
            std::shared_ptr<GKPlayerList> kept = KeepGameKitAnswer(friends);
            RunGameCenterBlockOnMainThread([request, loaded, kept] { ProcessNonFriendUsers(request, *loaded, kept.get()); });
        });
    }

    void LoadUserIds(const Request& request, const Identifiers& identifiers)
    {
        // Tested before the class, so an empty list completes even where the framework is missing.
        if (identifiers.empty())
            return Complete(request);
        if (GetGameKitClass(kGameKitPlayer) == nullptr)
            return;
        GKPlayerLoadPlayersForIdentifiers(identifiers, [request](const GKPlayerList* players, const GKError*) {
            std::shared_ptr<GKPlayerList> kept = KeepGameKitAnswer(players);
            RunGameCenterBlockOnMainThread([request, kept] {
                // A failed lookup and one that finds nobody end the same way, with the completion
                // alone.
                if (kept == nullptr || kept->empty())
                    return Complete(request);
                ProcessLoadedUsers(request, *kept);
            });
        });
    }
}

void LoadFriends(ScriptingObjectPtr callback)
{
    if (!GetGameCenterState().supported)
        return;
    Request request = NewRequest(true, callback);
    // The newer call returns players directly. The older one returns only identifiers, which need
    // a lookup through LoadUserIds before there are names and photos to deliver.
    if (LocalPlayerRespondsToLoadFriendPlayers())
    {
        LocalPlayerLoadFriendPlayers([request](const GKPlayerList* players, const GKError*) {
            std::shared_ptr<GKPlayerList> kept = KeepGameKitAnswer(players);
            RunGameCenterBlockOnMainThread([request, kept] { ProcessUsers(request, kept.get(), &AlwaysFriend); });
        });
        return;
    }
    LocalPlayerLoadFriends([request](const Identifiers* identifiers, const GKError*) {
        // A failed answer becomes an empty list, which LoadUserIds completes at once.
        std::shared_ptr<Identifiers> kept = std::make_shared<Identifiers>(identifiers != nullptr ? *identifiers : Identifiers());
        RunGameCenterBlockOnMainThread([request, kept] { LoadUserIds(request, *kept); });
    });
}

void LoadUsers(ScriptingObjectPtr identifiers, ScriptingObjectPtr callback)
{
    Identifiers list;
    const int32_t count = identifiers != nullptr ? Scripting::GetArrayLength(identifiers) : 0;
    for (int32_t i = 0; i < count; ++i)
    {
        ScriptingObjectPtr identifier = *static_cast<ScriptingObjectPtr*>(Scripting::GetArrayElementPtr(identifiers, i, sizeof(ScriptingObjectPtr)));
        // Null elements stay in the list as empty strings, so an array holding only nulls still
        // goes to the framework instead of counting as empty.
        list.push_back(identifier != nullptr ? Scripting::StringToUTF8(identifier) : core::string());
    }
    LoadUserIds(NewRequest(false, callback), list);
}
