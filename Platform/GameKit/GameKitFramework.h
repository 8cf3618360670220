#pragma once
// The game-service framework stand-in: whether it loads (a host switch,
// off by default, as on a device without it), its classes by name (each
// removable, as on a system that lacks one), and which generation of calls
// its objects answer to. Completions run on the stand-in's own thread when
// RunGameKitCompletions pumps them. Main thread, but for the completions.
#include <cstdint>
#include <functional>

extern const char kGameKitFrameworkPath[];
extern const char kGKLocalPlayerClass[];
extern const char kGKPlayerClass[];
extern const char kGKAchievementClass[];
extern const char kGKAchievementDescriptionClass[];
extern const char kGKScoreClass[];
extern const char kGKLeaderboardClass[];
extern const char kGKGameCenterViewControllerClass[];

enum GameKitGeneration : int32_t
{
    // The newer calls answer: every probe of the adapter table says yes.
    kGameKitNewer,
    // Only the older calls.
    kGameKitOlder
};

// The host's switch: whether the framework is installed (tests, the test
// build); off by default.
void SetGameKitInstalled(bool installed);
// Whether the framework at the path loads: only the installed one does.
bool LoadGameKitFramework(const char* path);
// Whether the loaded framework has a class of this name; false for null.
bool GameKitClassExists(const char* name);
// The framework lacks the class from now on; unknown names are ignored.
void RemoveGameKitClass(const char* name);
void RestoreGameKitClasses();

void SetGameKitGeneration(GameKitGeneration generation);
GameKitGeneration GetGameKitGeneration();

// A completion the stand-in runs later, on its thread: a block, as the
// framework's completion handlers are.
typedef std::function<void()> GameKitBlock;
typedef void (*GameKitCompletion)(void* userData);
void QueueGameKitCompletion(GameKitCompletion completion, void* userData);
// The block waits for `laterRuns` further runs first (a slow answer).
void QueueGameKitBlock(GameKitBlock block, int32_t laterRuns = 0);
// Runs every queued completion that is due, in order, on the stand-in's
// thread (also those the completions queue), and returns when they have
// run; each waiting one comes one run closer.
void RunGameKitCompletions();
// Runs on the stand-in's thread after each run's completions, before the
// thread ends (the user of the framework lets go of what it attached the
// thread to); null for none.
void SetGameKitThreadEndHook(void (*hook)());
// Completions not run yet (tests).
size_t GetPendingGameKitCompletionCount();
