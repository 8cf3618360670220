/*
 * Carries achievement requests from scripts to GameKit and the answers back to script callbacks.
 * Each request holds its callback in a shared handle, and its handler keeps the data it was given.
 * State in GetAchievements is then touched in blocks run on the main thread. Progress reports
 * depend on the cache: the first one loads it if need be, and later ones are compared with it
 * before anything is sent.
 */
#include "Classes/Services/GameCenter/AchievementWrapper.h"

#include <atomic>
#include <map>
#include <memory>
#include "Classes/Services/GameCenter/GameCenterCallbacks.h"
#include "Classes/Services/GameCenter/GameCenterRecords.h"
#include "Classes/Services/GameCenter/GameCenterShell.h"
#include "Classes/Services/GameCenter/GameCenterState.h"
#include "Classes/Services/GameCenter/GameKitLoading.h"
#include "Platform/GameKit/GKLeaderboard.h"
#include "Runtime/Core/Logging/Console.h"
#include "Runtime/Mono/ScriptClassCaches.h"
#include "Runtime/Mono/ScriptingArrays.h"

namespace
{
    // The values are shared references, so the cached achievement and the one handed to the
    // framework are the same object.
    typedef std::map<core::string, GKAchievementRef> AchievementCache;
    // The achievements view.
    constexpr int32_t kAchievementsViewState = 1;

    struct Achievements
    {
        // Null means not loaded yet, which differs from an empty map: only null makes a report
        // load first.
        std::unique_ptr<AchievementCache> cache;
        bool showsBanner = false;
        // Set while the view is up, which is also what stops a second one from opening.
        std::unique_ptr<GKGameCenterViewController> view;
    };

    Achievements& GetAchievements()
    {
        static Achievements s_Achievements;
        return s_Achievements;
    }

    // The strong handle keeps the callback alive until the answer comes. It is shared because the
    // lambdas holding it are copied into completions and blocks, and all copies must refer to one
    // handle.
    std::shared_ptr<ScriptingObjectHandle> Hold(ScriptingObjectPtr callback)
    {
        std::shared_ptr<ScriptingObjectHandle> handle = std::make_shared<ScriptingObjectHandle>();
        handle->AcquireStrong(callback);
        return handle;
    }

    void DeliverDescriptionImage(const GKImage& image, int32_t index)
    {
        ScriptArguments arguments;
        arguments.AddObject(TextureFromImage(image));
        arguments.AddInt(index);
        InvokeGameCenterCallback("SetAchievementDescriptionImage", arguments);
    }

    // On the main thread.
    void ProcessDescriptions(const std::shared_ptr<ScriptingObjectHandle>& callback, const std::vector<GKAchievementDescriptionState>* descriptions,
        const char* error)
    {
        // Null means the load failed; a successful load without descriptions is an empty vector
        // and takes the path below.
        if (descriptions == nullptr)
        {
            PrintToConsole("Failed to load achievement descriptions %s\n", error);
            // Both steps are queued, so the clear still comes before the callback.
            QueueGameCenterResult("ClearAchievementDescriptions", 0);
            return QueueGameCenterCallback("TriggerAchievementDescriptionCallback", *callback);
        }
        const int32_t size = int32_t(descriptions->size());
        ScriptArguments clear;
        clear.AddInt(size);
        InvokeGameCenterCallback("ClearAchievementDescriptions", clear);
        // Shared by the image blocks, which run after this function has returned. With three
        // descriptions the blocks count 1, 2, 3, and the third triggers the callback, whichever
        // image it carries.
        std::shared_ptr<std::atomic<int32_t>> imagesDone = std::make_shared<std::atomic<int32_t>>(0);
        for (int32_t i = 0; i < size; ++i)
        {
            // Passed by address, so it has to live until the invocation below returns.
            GcAchievementDescriptionData record = MakeAchievementDescriptionData((*descriptions)[i]);
            ScriptArguments arguments;
            arguments.AddStruct(&record);
            arguments.AddInt(i);
            InvokeGameCenterCallback("SetAchievementDescription", arguments);
            GKAchievementDescriptionLoadImage((*descriptions)[i], [callback, imagesDone, i, size](const GKImage* image, const GKError*) {
                // The block may run after the handler has returned, so it holds a shared pointer,
                // null when there is no image, instead of the handler's raw one.
                std::shared_ptr<GKImage> kept = KeepGameKitAnswer(image);
                RunGameCenterBlockOnMainThread([callback, imagesDone, i, size, kept] {
                    if (kept != nullptr)
                        DeliverDescriptionImage(*kept, i);
                    // Counted even without an image; otherwise one failed image would leave the
                    // total short of size and the callback would never be triggered.
                    if (++*imagesDone == size)
                        QueueGameCenterCallback("TriggerAchievementDescriptionCallback", *callback);
                });
            });
        }
        // With no descriptions no image block exists to trigger the callback, so it is done here.
        if (size == 0)
            QueueGameCenterCallback("TriggerAchievementDescriptionCallback", *callback);
    }

    void NewCache(const GKAchievementList& achievements)
    {
        // Built completely before it replaces the old cache. If an identifier occurs twice, the
        // later achievement wins.
        std::unique_ptr<AchievementCache> cache = std::make_unique<AchievementCache>();
        for (const GKAchievementRef& achievement : achievements)
            (*cache)[achievement->identifier] = achievement;
        GetAchievements().cache = std::move(cache);
    }

    // On the main thread: the array handed to the callback, the cache
    // replaced on success.
    void ProcessAchievements(const std::shared_ptr<ScriptingObjectHandle>& callback, const GKAchievementList* achievements, const char* error)
    {
        if (achievements == nullptr)
            PrintToConsole("Failed to load achievements %s\n", error);
        // A failed load goes on with size 0: the callback still runs, and the cache is left as it
        // was.
        const int32_t size = achievements != nullptr ? int32_t(achievements->size()) : 0;
        ScriptingObjectPtr array = NewGameCenterRecordArray(kEngineScript_GcAchievementData, sizeof(GcAchievementData), size);
        // Done before the callback is invoked, so a script that reports progress from inside it is
        // already measured against the new achievements.
        if (achievements != nullptr)
            NewCache(*achievements);
        // The array can be null, in which case no element is written but the callback is still
        // invoked.
        for (int32_t i = 0; i < size && array != nullptr; ++i)
        {
            const GKAchievement& achievement = *(*achievements)[i];
            PrintToConsole("Nr %d: %s - %d - %s\n", i, achievement.identifier.c_str(), achievement.IsCompleted() ? 1 : 0,
                GameKitNumber(achievement.lastReportedDate).c_str());
            *static_cast<GcAchievementData*>(Scripting::GetArrayElementPtr(array, i, sizeof(GcAchievementData))) = MakeAchievementData(achievement);
        }
        ScriptArguments arguments;
        arguments.AddObject(callback->GetTarget());
        arguments.AddArray(array);
        InvokeGameCenterCallback("AchievementCallbackWrapper", arguments);
        // Released last, because the invocation takes its target from this handle.
        callback->Release();
    }

    typedef std::function<void(int32_t result)> ProgressCompletion;

    void ReportSingleAchievement(const GKAchievementRef& achievement, const ProgressCompletion& completion)
    {
        // Turns the outcome into the number the script gets, 1 without an error and 0 with one,
        // and moves to the main thread before completion runs.
        GKErrorCompletion sent = [completion](const GKError* error) {
            const int32_t result = error == nullptr ? 1 : 0;
            RunGameCenterBlockOnMainThread([completion, result] { completion(result); });
        };
        if (GKAchievementRespondsToReportAchievements())
            GKAchievementReportAchievements(GKAchievementList{ achievement }, sent);
        else
            GKAchievementReportWithCompletion(achievement, sent);
    }

    // The progress rule: only a raise of an achievement not complete yet
    // is sent; the cache takes the new progress first.
    void ReportWithCache(const core::string& identifier, double progress, const ProgressCompletion& completion)
    {
        // The cache must exist here, as it is dereferenced unchecked; both callers make sure of
        // it.
        Achievements& achievements = GetAchievements();
        AchievementCache& cache = *achievements.cache;
        AchievementCache::iterator found = cache.find(identifier);
        GKAchievementRef achievement;
        if (found != cache.end())
        {
            achievement = found->second;
            // With 50 cached, 40 and 50 are refused and 60 goes on; at 100 even 120 is refused.
            // Writing the test as a negated greater-than also refuses NaN, which compares false
            // with everything.
            if (achievement->percentComplete >= 100.0 || !(progress > achievement->percentComplete))
                return completion(0);
        }
        else
        {
            // An unknown identifier skips the comparison, so its first report is sent whatever the
            // progress, even 0.
            achievement = GKAchievementInitWithIdentifier(identifier);
            cache[achievement->identifier] = achievement;
        }
        achievement->showsCompletionBanner = achievements.showsBanner;
        // The cache shares this object, so the assignment updates it too, before the framework has
        // answered.
        achievement->percentComplete = progress;
        ReportSingleAchievement(achievement, completion);
    }

    void FinishAchievementsView(GKGameCenterViewController*)
    {
        RunGameCenterBlockOnMainThread([] {
            // Moving the view out empties the state, so the view can be shown again and a second
            // finish finds null and does nothing. The local keeps it alive through the dismissal.
            std::unique_ptr<GKGameCenterViewController> view = std::move(GetAchievements().view);
            if (view != nullptr)
                DismissGameCenterView(*view);
        });
    }
}

void LoadAchievementDescriptions(ScriptingObjectPtr callback)
{
    // Checked before the handle is taken: without the class no request starts and the callback is
    // not invoked.
    if (GetGameKitClass(kGameKitAchievementDescription) == nullptr)
        return;
    std::shared_ptr<ScriptingObjectHandle> handle = Hold(callback);
    GKAchievementDescriptionLoadDescriptions([handle](const std::vector<GKAchievementDescriptionState>* descriptions, const GKError* error) {
        std::shared_ptr<std::vector<GKAchievementDescriptionState>> kept = KeepGameKitAnswer(descriptions);
        // Copied as text in the handler, so the block does not need the error object; the captured
        // string also keeps c_str valid during processing.
        const core::string text = GameCenterErrorText(error);
        RunGameCenterBlockOnMainThread([handle, kept, text] { ProcessDescriptions(handle, kept.get(), text.c_str()); });
    });
}

void LoadAchievements(ScriptingObjectPtr callback)
{
    if (GetGameKitClass(kGameKitAchievement) == nullptr)
        return;
    std::shared_ptr<ScriptingObjectHandle> handle = Hold(callback);
    GKAchievementLoadAchievements([handle](const GKAchievementList* achievements, const GKError* error) {
        std::shared_ptr<GKAchievementList> kept = KeepGameKitAnswer(achievements);
        const core::string text = GameCenterErrorText(error);
        RunGameCenterBlockOnMainThread([handle, kept, text] { ProcessAchievements(handle, kept.get(), text.c_str()); });
    });
}

void ReportAchievementProgress(const char* identifier, double progress, ScriptingObjectPtr callback)
{
    if (GetGameKitClass(kGameKitAchievement) == nullptr)
        return;
    std::shared_ptr<ScriptingObjectHandle> handle = Hold(callback);
    // One answer path for every outcome: 1 for a report sent without error, 0 for one refused,
    // failed, or stopped by a failed load.
    ProgressCompletion completion = [handle](int32_t result) { QueueGameCenterCallbackWithResult("ProgressCallbackWrapper", *handle, result); };
    // Copied because the load below can answer after this call has returned, when the caller's
    // characters may be gone.
    const core::string id = identifier != nullptr ? identifier : "";
    if (GetAchievements().cache != nullptr)
        return ReportWithCache(id, progress, completion);
    GKAchievementLoadAchievements([id, progress, completion](const GKAchievementList* achievements, const GKError*) {
        std::shared_ptr<GKAchievementList> kept = KeepGameKitAnswer(achievements);
        RunGameCenterBlockOnMainThread([id, progress, completion, kept] {
            // The cache stays null, so the next report tries the load again.
            if (kept == nullptr)
                return completion(0);
            // Two reports made before the first load answers each start a load. The second block
            // finds the cache already made and keeps it, since replacing it would drop the
            // progress the first one recorded.
            if (GetAchievements().cache == nullptr)
                NewCache(*kept);
            ReportWithCache(id, progress, completion);
        });
    });
}

void ResetAllAchievements()
{
    if (GetGameKitClass(kGameKitAchievement) == nullptr)
        return;
    // Queues its result straight from the handler, as no state of this wrapper changes.
    GKAchievementResetAchievements(
        [](const GKError* error) { QueueGameCenterResult("TriggerResetAchievementCallback", error == nullptr ? 1 : 0); });
}

void ShowDefaultAchievementBanner(bool show) { GetAchievements().showsBanner = show; }

void ShowAchievementsView()
{
    Achievements& achievements = GetAchievements();
    if (GetGameKitClass(kGameKitGameCenterViewController) == nullptr || achievements.view != nullptr)
        return;
    // Stored before it is presented, because FinishAchievementsView looks for it there.
    achievements.view = std::make_unique<GKGameCenterViewController>();
    achievements.view->SetGameCenterDelegate(&FinishAchievementsView);
    achievements.view->SetViewState(kAchievementsViewState);
    PresentGameCenterView(*achievements.view);
}

// The cache becomes null again, so the next report loads it afresh.
void ForgetAchievements() { GetAchievements() = Achievements(); }
