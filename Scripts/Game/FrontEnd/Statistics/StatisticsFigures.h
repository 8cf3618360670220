#pragma once
// The figures the status panel and the statistics screen show, from the
// level's counters or from their lifetime keys: enemies killed (A), the
// player's kills (K, five counters), the sidekicks' kills (E, five), the
// player's deaths by cause (eight), prisoners freed (F) and sidekicks lost
// (L, eight); and the percentage texts both screens write.
#include <cstdint>
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptString.h"

namespace TarvoGame::StatisticsFigures
{
    constexpr int32_t kCauseCount = 8;

    struct Figures
    {
        int32_t killed = 0;
        int32_t playerKills = 0;
        int32_t sidekickKills = 0;
        int32_t freed = 0;
        int32_t lost = 0;
    };

    // The running level's figures, from the level flow's counters.
    Figures OfLevel();
    // The lifetime totals the level flow keeps in the preferences, with the
    // death counts by cause written into deaths (kCauseCount entries).
    Figures OfLifetime(int32_t (&deaths)[kCauseCount]);

    // part / whole * 100 in floating point, truncated toward zero; 0 when
    // the whole is below 1.
    int32_t Percentage(int32_t part, int32_t whole);
    // The percentage prefix, the value and the suffix.
    Ref<String> PercentageText(int32_t percentage);
    // The value followed by the survival suffix.
    Ref<String> SurvivalText(int32_t percentage);
}
