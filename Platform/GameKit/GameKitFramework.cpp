#include "Platform/GameKit/GameKitFramework.h"

#include <cstring>
#include <deque>
#include <thread>
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Threads/Mutex.h"

const char kGameKitFrameworkPath[] = "/System/Library/Frameworks/GameKit.framework";
const char kGKLocalPlayerClass[] = "GKLocalPlayer";
const char kGKPlayerClass[] = "GKPlayer";
const char kGKAchievementClass[] = "GKAchievement";
const char kGKAchievementDescriptionClass[] = "GKAchievementDescription";
const char kGKScoreClass[] = "GKScore";
const char kGKLeaderboardClass[] = "GKLeaderboard";
const char kGKGameCenterViewControllerClass[] = "GKGameCenterViewController";

namespace
{
    // A class's position here is also its index into Framework::removed, whose size follows from
    // this table.
    const char* const kClasses[] = { kGKLocalPlayerClass, kGKPlayerClass, kGKAchievementClass, kGKAchievementDescriptionClass, kGKScoreClass,
        kGKLeaderboardClass, kGKGameCenterViewControllerClass };
    constexpr size_t kClassCount = sizeof(kClasses) / sizeof(kClasses[0]);

    struct PendingBlock
    {
        GameKitBlock block;
        // Runs still to sit out: a block queued with 2 is passed over in two runs and called in
        // the third.
        int32_t laterRuns = 0;
    };

    struct Framework
    {
        bool installed = false;
        bool removed[kClassCount] = {};
        GameKitGeneration generation = kGameKitNewer;
        void (*threadEndHook)() = nullptr;
        Mutex mutex;
        std::deque<PendingBlock, stl_allocator<PendingBlock, kMemDefault>> completions;
    };

    Framework& GetFramework()
    {
        static Framework s_Framework;
        return s_Framework;
    }

    // The class's index in kClasses, or -1 for null and for names not in the table.
    int32_t ClassIndex(const char* name)
    {
        for (size_t i = 0; name != nullptr && i < kClassCount; ++i)
        {
            if (strcmp(kClasses[i], name) == 0)
                return int32_t(i);
        }
        return -1;
    }

    // The oldest due completion; false when none is left. Those waiting
    // stay, in order.
    bool TakeDueCompletion(GameKitBlock& block)
    {
        Framework& framework = GetFramework();
        ScopedMutexLock lock(framework.mutex);
        for (auto it = framework.completions.begin(); it != framework.completions.end(); ++it)
        {
            // A waiting block does not hold up those behind it: with waits 2, 0, 1 the second is
            // taken first.
            if (it->laterRuns > 0)
                continue;
            block = std::move(it->block);
            // Erasing invalidates the iterator, so the function returns at once and the next call
            // scans again from the front.
            framework.completions.erase(it);
            return true;
        }
        return false;
    }

    void CountDownWaitingCompletions()
    {
        Framework& framework = GetFramework();
        ScopedMutexLock lock(framework.mutex);
        // Must follow a full drain: the blocks left then have a count of at least 1, so none drops
        // below 0.
        for (PendingBlock& pending : framework.completions)
            --pending.laterRuns;
    }
}

void SetGameKitInstalled(bool installed) { GetFramework().installed = installed; }

bool LoadGameKitFramework(const char* path) { return GetFramework().installed && path != nullptr && strcmp(path, kGameKitFrameworkPath) == 0; }

bool GameKitClassExists(const char* name)
{
    // Looks at the class table and removal flags alone; the installed switch plays no part.
    const int32_t index = ClassIndex(name);
    return index >= 0 && !GetFramework().removed[index];
}

void RemoveGameKitClass(const char* name)
{
    const int32_t index = ClassIndex(name);
    if (index >= 0)
        GetFramework().removed[index] = true;
}

void RestoreGameKitClasses()
{
    for (bool& removed : GetFramework().removed)
        removed = false;
}

void SetGameKitGeneration(GameKitGeneration generation) { GetFramework().generation = generation; }
GameKitGeneration GetGameKitGeneration() { return GetFramework().generation; }

void QueueGameKitCompletion(GameKitCompletion completion, void* userData)
{
    // The pointer is captured as it is, so userData must stay valid until the completion has run.
    QueueGameKitBlock([completion, userData] { completion(userData); });
}

void QueueGameKitBlock(GameKitBlock block, int32_t laterRuns)
{
    Framework& framework = GetFramework();
    ScopedMutexLock lock(framework.mutex);
    framework.completions.push_back(PendingBlock{ std::move(block), laterRuns });
}

void RunGameKitCompletions()
{
    std::thread worker([] {
        GameKitBlock block;
        // The lock is released before the block is called, so a block may queue more. One queued
        // with no wait runs in this same run; a block that always requeues itself that way would
        // keep the loop from ending.
        while (TakeDueCompletion(block))
            block();
        // Blocks queued during this run are counted down too, so one queued with a wait of 1 is
        // due in the next run.
        CountDownWaitingCompletions();
        if (GetFramework().threadEndHook != nullptr)
            GetFramework().threadEndHook();
    });
    // Joining makes the call synchronous: the completions and the hook have finished when it
    // returns.
    worker.join();
}

void SetGameKitThreadEndHook(void (*hook)()) { GetFramework().threadEndHook = hook; }

size_t GetPendingGameKitCompletionCount()
{
    Framework& framework = GetFramework();
    ScopedMutexLock lock(framework.mutex);
    return framework.completions.size();
}
