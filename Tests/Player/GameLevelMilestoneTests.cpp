// The game's level in the player's test build, run twice as a child process
// on the same seed and input script: start-up, the player's movement and
// the walls, the armed enemy's path and shots, the player's bullets and the
// statistics, the alarm and its spawner, the pickups, the goal and the
// follow-up scene, read from the log in order; both runs log the same
// probe lines.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>
#include "Tests/Player/GameLevelProbeLog.h"
#include "Tests/Player/PlayerBundle.h"
#include "Tests/Player/PlayerLog.h"

namespace
{
constexpr uint32_t kSeed = 125;
// The run reaches the goal well before the cap; a run that never does
// fails at the cap instead of hanging.
constexpr int kFrameCap = 600;
// The headless display link ticks at the default 30 frames a second; the
// fixed step is the level's.
constexpr double kFrameSeconds = 1.0 / 30.0;
constexpr double kFixedStep = 0.02;

// The statistics counters the checks read (the level flow's order).
constexpr size_t kKillsCounter = 0;
constexpr size_t kXpCounter = 2;
// Projectile kind 0 is damage type 1: the first counter of its families.
constexpr size_t kPlayerHitsOfKind0 = 8;
constexpr size_t kEnemyHitsOfKind0 = 54;
constexpr size_t kArmedEnemyDeathsOfType1 = 66;
constexpr size_t kFirstLifetimeCounter = 3;
constexpr size_t kCounterCount = 73;

bool WriteTextFile(const std::string& path, const std::string& text)
{
    FILE* file = fopen(path.c_str(), "w");
    if (file == nullptr)
        return false;
    const bool written = fputs(text.c_str(), file) >= 0;
    return fclose(file) == 0 && written;
}
}
