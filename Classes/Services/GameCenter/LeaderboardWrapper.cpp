/*
 * Sends scores and loads leaderboards through the game framework, and hands the answers to script
 * objects. A load runs in stages: create the leaderboard, configure it, ask for its scores, then
 * move the answer to the main thread, where DeliverScores calls into scripts. Handles carry the
 * script objects across those stages, since a raw object pointer is not kept between them. An
 * owner's load also stores a native record in the owner's field, which loading checks read and
 * disposal frees. The leaderboard view is separate state, with one instance at a time.
 */
#include "Classes/Services/GameCenter/LeaderboardWrapper.h"

#include <memory>
#include "Classes/Services/GameCenter/GameCenterCallbacks.h"
#include "Classes/Services/GameCenter/GameCenterRecords.h"
#include "Classes/Services/GameCenter/GameCenterShell.h"
#include "Classes/Services/GameCenter/GameKitLoading.h"
#include "Platform/GameKit/GKLeaderboard.h"
#include "Platform/ScriptRuntime/Metadata/ScriptMetadata.h"
#include "Runtime/Core/Logging/Console.h"
#include "Runtime/Mono/ScriptClassCaches.h"
#include "Runtime/Mono/ScriptInvocation.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingThinOperations.h"

namespace
{
    // All time, and the leaderboards view.
    constexpr int32_t kAllTime = 2;
    constexpr int32_t kLeaderboardsViewState = 0;

    // The pointer stays empty until the leaderboard has been created, which after a player lookup
    // is later than the moment the record enters the owner's field.
    struct NativeLeaderboard
    {
        std::shared_ptr<GKLeaderboard> leaderboard;
    };

    // Raised when a load stores its record and lowered when the record is disposed, so it returns
    // to its earlier value once the owners are disposed.
    int32_t s_NativeLeaderboards = 0;
    std::unique_ptr<GKGameCenterViewController> s_View;

    typedef std::shared_ptr<ScriptingObjectHandle> Handle;
    typedef std::vector<core::string> Identifiers;

    // The handle is shared because the completions that capture it are copied: the copies refer to
    // one handle, and a release through one of them counts for them all.
    Handle HoldHandle(ScriptingObjectPtr object, int32_t kind)
    {
        Handle handle = std::make_shared<ScriptingObjectHandle>();
        handle->Acquire(object, kind);
        return handle;
    }

    // The object's native-pointer field; null without one.
    intptr_t* RecordField(ScriptingObjectPtr owner)
    {
        // The result points into the script object itself, so it is looked up again for each use
        // and not carried across an asynchronous step.
        const ScriptFieldInfo* field = owner != nullptr ? Scripting::GetFieldByName(Scripting::GetObjectClass(owner), "m_NativeRecord") : nullptr;
        return field != nullptr && field->offset >= 0 ? reinterpret_cast<intptr_t*>(reinterpret_cast<char*>(owner) + field->offset) : nullptr;
    }

    // Null covers three cases alike: no owner, no such field, and a field that is zero because
    // nothing was loaded or the record was disposed.
    NativeLeaderboard* RecordOf(ScriptingObjectPtr owner)
    {
        intptr_t* field = RecordField(owner);
        return field != nullptr ? reinterpret_cast<NativeLeaderboard*>(*field) : nullptr;
    }

    // The setter is chosen by what the leaderboard responds to, so both framework generations
    // receive the same identifier.
    void SetIdentifier(GKLeaderboard& leaderboard, const core::string& identifier)
    {
        if (leaderboard.RespondsToSetIdentifier())
            leaderboard.SetIdentifier(identifier);
        else
            leaderboard.SetCategory(identifier);
    }

    Identifiers IdentifiersOf(ScriptingObjectPtr array)
    {
        Identifiers identifiers;
        const int32_t count = array != nullptr ? Scripting::GetArrayLength(array) : 0;
        for (int32_t i = 0; i < count; ++i)
        {
            // A null element becomes an empty string, which keeps the count equal to the script
            // array's length.
            ScriptingObjectPtr text = *static_cast<ScriptingObjectPtr*>(Scripting::GetArrayElementPtr(array, i, sizeof(ScriptingObjectPtr)));
            identifiers.push_back(text != nullptr ? Scripting::StringToUTF8(text) : core::string());
        }
        return identifiers;
    }

    // The invocation runs before this returns, so the fill functions may capture the caller's
    // locals by reference.
    void CallOwner(ScriptingObjectPtr owner, const char* method, const std::function<void(ScriptArguments&)>& fill)
    {
        ScriptInvocation invocation(owner, method);
        fill(invocation);
        invocation.Invoke();
    }

    // On the main thread: the loaded scores into the owner, or to the plain
    // load's callback.
    void DeliverScores(const std::shared_ptr<GKLeaderboard>& leaderboard, const Handle& owner, const Handle& callback, const GKScoreList* scores,
        const core::string& error)
    {
        // A failed load counts as size zero, so the array below is requested with no elements and
        // the loop does not run.
        const int32_t size = scores != nullptr ? int32_t(scores->size()) : 0;
        ScriptingObjectPtr array = NewGameCenterRecordArray(kEngineScript_GcScoreData, sizeof(GcScoreData), size);
        if (scores == nullptr)
            PrintToConsole("Failed to load scores %s\n", error.c_str());
        // The array test also ends the loop when no array could be made.
        for (int32_t i = 0; i < size && array != nullptr; ++i)
        {
            const GKScore& score = (*scores)[i];
            PrintToConsole("Nr %d: %s - %s - %s\n", i, score.playerID.c_str(), score.formattedValue.c_str(), GameKitNumber(score.date).c_str());
            *static_cast<GcScoreData*>(Scripting::GetArrayElementPtr(array, i, sizeof(GcScoreData))) = MakeScoreData(score);
        }
        // A plain load has no owner handle. Its callback receives the array directly, with no
        // elements after a failure, and its handle is released here because no queued completion
        // needs it afterwards.
        if (owner == nullptr)
        {
            ScriptArguments arguments;
            arguments.AddObject(callback->GetTarget());
            arguments.AddArray(array);
            InvokeGameCenterCallback("ScoreLoaderCallbackWrapper", arguments);
            return callback->Release();
        }
        // The weak handle gives null if the owner was collected during the load; the setters are
        // then skipped, but the completion is still queued.
        ScriptingObjectPtr target = owner->GetTarget();
        owner->Release();
        if (scores != nullptr && target != nullptr)
        {
            CallOwner(target, "SetScores", [&](ScriptArguments& arguments) { arguments.AddArray(array); });
            // A leaderboard without a local score makes no SetLocalScore call, so the owner keeps
            // whatever it had.
            if (const GKScore* local = leaderboard->GetLocalPlayerScore())
            {
                GcScoreData record = MakeScoreData(*local);
                CallOwner(target, "SetLocalScore", [&](ScriptArguments& arguments) { arguments.AddStruct(&record); });
            }
            // The unsigned value's bits in the 32-bit slot its parameter reads.
            const int32_t maxRange = static_cast<int32_t>(leaderboard->GetMaxRange());
            CallOwner(target, "SetMaxRange", [&](ScriptArguments& arguments) { arguments.AddInt(maxRange); });
            const char* title = leaderboard->GetTitle();
            CallOwner(target, "SetTitle", [&](ScriptArguments& arguments) { arguments.AddString(title != nullptr ? title : ""); });
        }
        // Queued after the setters, so the script callback finds the owner already filled. The
        // result is 1 for a list of scores, even an empty one, and 0 when there is none.
        QueueGameCenterCallbackWithResult("LeaderboardCallbackWrapper", *callback, scores != nullptr ? 1 : 0);
    }

    void LoadScores(const std::shared_ptr<GKLeaderboard>& leaderboard, const Handle& owner, const Handle& callback)
    {
        // The capture holds the leaderboard until the answer is delivered, even if the owner's
        // record is deleted meanwhile. The framework's raw pointers are turned into a kept list
        // and a text here, and only those travel on to the main thread.
        leaderboard->LoadScores([leaderboard, owner, callback](const GKScoreList* scores, const GKError* error) {
            std::shared_ptr<GKScoreList> kept = KeepGameKitAnswer(scores);
            const core::string text = GameCenterErrorText(error);
            RunGameCenterBlockOnMainThread([leaderboard, owner, callback, kept, text] { DeliverScores(leaderboard, owner, callback, kept.get(), text); });
        });
    }

    // May run before CreateLeaderboard returns or, after a player lookup, later on the main
    // thread; it must therefore own what it captures.
    typedef std::function<void(const std::shared_ptr<GKLeaderboard>& leaderboard)> Created;

    // A leaderboard of the players when identifiers are given: by loaded
    // players where the class can load them, else by their identifiers.
    void CreateLeaderboard(const Identifiers* identifiers, const Created& created)
    {
        if (identifiers == nullptr)
            return created(GKLeaderboard::Init());
        if (!GKPlayerRespondsToLoadPlayersForIdentifiers())
            return created(GKLeaderboard::InitWithPlayerIDs(*identifiers));
        GKPlayerLoadPlayersForIdentifiers(*identifiers, [created](const GKPlayerList* players, const GKError* error) {
            std::shared_ptr<GKPlayerList> kept = KeepGameKitAnswer(players);
            const core::string text = GameCenterErrorText(error);
            RunGameCenterBlockOnMainThread([created, kept, text] {
                // Both outcomes call created, so a failed lookup still leads to a load and to the
                // script's completion.
                if (kept != nullptr)
                    return created(GKLeaderboard::InitWithPlayers(*kept));
                PrintToConsole("Failed to init leaderboard with player ids %s\n", text.c_str());
                created(GKLeaderboard::Init());
            });
        });
    }

    void FinishLeaderboardView(GKGameCenterViewController*)
    {
        RunGameCenterBlockOnMainThread([] {
            // Taking the view out of s_View first lets a new one be shown; the local then keeps
            // the old one alive through its dismissal and destroys it at the end of the block.
            std::unique_ptr<GKGameCenterViewController> view = std::move(s_View);
            if (view != nullptr)
                DismissGameCenterView(*view);
        });
    }
}

void ReportScore(int64_t value, const char* leaderboardID, ScriptingObjectPtr callback)
{
    if (GetGameKitClass(kGameKitScore) == nullptr)
        return;
    GKScore score;
    const core::string identifier = leaderboardID != nullptr ? leaderboardID : "";
    if (GKScoreRespondsToInitWithLeaderboardIdentifier())
        GKScoreInitWithLeaderboardIdentifier(score, identifier);
    else
        GKScoreInitWithCategory(score, identifier);
    score.value = value;
    // Strong, because the script may hold no other reference to the callback while the score is
    // being sent.
    Handle handle = HoldHandle(callback, kScriptingHandleStrong);
    // One completion serves both ways of reporting. Having no error is what counts as success and
    // gives 1.
    GKErrorCompletion sent = [handle](const GKError* error) {
        QueueGameCenterCallbackWithResult("ScoreCallbackWrapper", *handle, error == nullptr ? 1 : 0);
    };
    if (GKScoreRespondsToReportScores())
        GKScoreReportScores(GKScoreList{ score }, sent);
    else
        GKScoreReportWithCompletion(score, sent);
}

void LoadTopScore(const char* leaderboardID, ScriptingObjectPtr callback)
{
    if (GetGameKitClass(kGameKitLeaderboard) == nullptr)
        return;
    std::shared_ptr<GKLeaderboard> leaderboard = GKLeaderboard::Init();
    SetIdentifier(*leaderboard, leaderboardID != nullptr ? leaderboardID : "");
    leaderboard->SetTimeScope(kAllTime);
    // Starts at rank 1 with a length of 1, so just the best score is asked for.
    leaderboard->SetRange(GKRange{ 1, 1 });
    // The null owner is what makes DeliverScores take the plain path.
    LoadScores(leaderboard, nullptr, HoldHandle(callback, kScriptingHandleStrong));
}

void LoadLeaderboardScores(ScriptingObjectPtr owner, const char* leaderboardID, int32_t firstRank, int32_t rankCount, ScriptingObjectPtr playerFilter,
    int32_t playerScope, int32_t timeScope, ScriptingObjectPtr callback)
{
    intptr_t* field = RecordField(owner);
    if (field == nullptr || GetGameKitClass(kGameKitLeaderboard) == nullptr)
        return;
    // Stored before the leaderboard exists, so the owner can be disposed while a player lookup is
    // still running.
    NativeLeaderboard* record = new NativeLeaderboard();
    ++s_NativeLeaderboards;
    *field = reinterpret_cast<intptr_t>(record);
    // The script side keeps the owner alive; a load only observes it.
    Handle ownerHandle = HoldHandle(owner, kScriptingHandleWeak);
    Handle callbackHandle = HoldHandle(callback, kScriptingHandleStrong);
    const core::string identifier = leaderboardID != nullptr ? leaderboardID : "";
    // Copied into native strings now, since a player lookup may outlast the script array.
    const Identifiers filter = IdentifiersOf(playerFilter);
    // An empty filter array means the same as null: the whole leaderboard, not a leaderboard of
    // nobody.
    CreateLeaderboard(playerFilter != nullptr && !filter.empty() ? &filter : nullptr,
        [ownerHandle, callbackHandle, identifier, firstRank, rankCount, playerScope, timeScope](const std::shared_ptr<GKLeaderboard>& leaderboard) {
            // Looked up again through the handle, because the owner may have been collected or
            // disposed since the call. Then no record is updated, but the load goes on and its
            // callback still completes.
            if (NativeLeaderboard* current = RecordOf(ownerHandle->GetTarget()))
                current->leaderboard = leaderboard;
            SetIdentifier(*leaderboard, identifier);
            leaderboard->SetTimeScope(timeScope);
            leaderboard->SetPlayerScope(playerScope);
            // A first rank and a length, not a last rank: 11 and 10 ask for ranks 11 to 20.
            leaderboard->SetRange(GKRange{ uint32_t(firstRank), uint32_t(rankCount) });
            LoadScores(leaderboard, ownerHandle, callbackHandle);
        });
}

bool IsLeaderboardLoading(ScriptingObjectPtr owner)
{
    const NativeLeaderboard* record = RecordOf(owner);
    // False while a player lookup is still running, because the record has no leaderboard yet.
    return record != nullptr && record->leaderboard != nullptr && record->leaderboard->IsLoading();
}

void DisposeLeaderboard(ScriptingObjectPtr owner)
{
    intptr_t* field = RecordField(owner);
    if (field == nullptr || *field == 0)
        return;
    // Drops only the record's share of the leaderboard; a load in flight holds its own and still
    // delivers. Zeroing the field afterwards makes a second disposal do nothing.
    delete reinterpret_cast<NativeLeaderboard*>(*field);
    --s_NativeLeaderboards;
    *field = 0;
}

void ShowLeaderboardView(const char* leaderboardID, int32_t timeScope)
{
    // A view that has not finished yet blocks a second one; FinishLeaderboardView clears s_View
    // and so allows the next.
    if (GetGameKitClass(kGameKitGameCenterViewController) == nullptr || s_View != nullptr)
        return;
    s_View = std::make_unique<GKGameCenterViewController>();
    s_View->SetGameCenterDelegate(&FinishLeaderboardView);
    s_View->SetViewState(kLeaderboardsViewState);
    if (leaderboardID != nullptr)
    {
        // The time scope is set after either branch, so the older category setter gets it as well.
        if (s_View->RespondsToSetLeaderboardIdentifier())
            s_View->SetLeaderboardIdentifier(leaderboardID);
        else
            s_View->SetLeaderboardCategory(leaderboardID);
        s_View->SetLeaderboardTimeScope(timeScope);
    }
    PresentGameCenterView(*s_View);
}

int32_t GetNativeLeaderboardCount() { return s_NativeLeaderboards; }

// Destroys the view without dismissing it, unlike the delegate's path.
void ForgetLeaderboardView() { s_View.reset(); }
