/*
 * Resolves the game framework's classes to their names through one process-wide table. A lookup
 * that meets an empty slot triggers the load, which checks the known class names and then marks
 * the table as attempted. Forgetting the load resets the table, so the next lookup starts over.
 */
#include "Classes/Services/GameCenter/GameKitLoading.h"

#include "Platform/GameKit/GameKitFramework.h"
#include "Runtime/Mono/ScriptingThinOperations.h"

namespace
{
    // The order must match GameKitClassSlot, because the slot number indexes both this array and
    // the table.
    const char* const kClassNames[kGameKitClassCount] = { kGKLocalPlayerClass, kGKPlayerClass, kGKAchievementClass,
        kGKAchievementDescriptionClass, kGKScoreClass, kGKLeaderboardClass, kGKGameCenterViewControllerClass };

    struct ClassTable
    {
        bool loadAttempted = false;
        const char* classes[kGameKitClassCount] = {};
    };

    ClassTable& GetClassTable()
    {
        static ClassTable s_Table;
        return s_Table;
    }
}

void LoadGameKit()
{
    ClassTable& table = GetClassTable();
    if (table.loadAttempted)
        return;
    if (LoadGameKitFramework(kGameKitFrameworkPath))
    {
        // Completions attach the framework's thread to hand their answers
        // over; it lets go before it ends.
        SetGameKitThreadEndHook(&Scripting::DetachThread);
        for (int32_t slot = 0; slot < kGameKitClassCount; ++slot)
            table.classes[slot] = GameKitClassExists(kClassNames[slot]) ? kClassNames[slot] : nullptr;
    }
    table.loadAttempted = true;
}

const char* GetGameKitClass(GameKitClassSlot slot)
{
    ClassTable& table = GetClassTable();
    if (slot < 0 || slot >= kGameKitClassCount)
        return nullptr;
    // A class the framework lacks also leaves its slot null; the attempted flag makes the repeated
    // call return at once.
    if (table.classes[slot] == nullptr)
        LoadGameKit();
    return table.classes[slot];
}

void ForgetGameKitLoad()
{
    GetClassTable() = ClassTable();
}
