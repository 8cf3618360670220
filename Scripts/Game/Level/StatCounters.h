#pragma once
// Where each group of the level's 73 statistics counters starts (the level
// flow's counters and the lifetime keys of counters from
// kFirstLifetimeCounter on share the index). A group of per-type counters
// runs up to the next group's start.
#include <cstdint>

namespace TarvoGame::StatCounters
{
    enum StatCounter : int32_t
    {
        kKills = 0,
        kFreedPrisoners = 1,
        kXp = 2,
        kPlayerShots = 3,
        kPlayerHits = 8,
        kPlayerKillsByType = 13,
        kPlayerDeaths = 18,
        kSidekickShots = 26,
        kSidekickHits = 31,
        kSidekickKillsByType = 36,
        kSidekickDeaths = 41,
        kEnemyShots = 49,
        kEnemyHits = 54,
        kDeathsByEnemies = 60,
        kEnemyDeathsByType = 66,
        kFirstLifetimeCounter = 3
    };
}
