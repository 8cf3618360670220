#pragma once
// The game-service framework, loaded at run time: the player links none of
// it, so it starts where the framework is missing. The framework is loaded
// once; its classes are reached only through GetGameKitClass.

enum GameKitClassSlot
{
    kGameKitLocalPlayer,
    kGameKitPlayer,
    kGameKitAchievement,
    kGameKitAchievementDescription,
    kGameKitScore,
    kGameKitLeaderboard,
    kGameKitGameCenterViewController,
    kGameKitClassCount
};

// Loads the framework and fills the class table, once per process; a
// failed load is never retried.
void LoadGameKit();
// The class (its name), loading the framework first while its slot is
// empty; null when the framework or the class is missing.
const char* GetGameKitClass(GameKitClassSlot slot);
// Forgets the load: the next use loads again (tests of both kinds of
// device in one process).
void ForgetGameKitLoad();
