/*
 * Collects kill, rescue and loss counts into one Figures value and turns counts into percentage
 * texts. OfLevel reads counters from the level's array and OfLifetime from the preferences, and
 * both hand their reader to Gather, which adds up the ranges by type and by cause. The same
 * counter numbers from StatCounters serve both sources.
 */
#include "Scripts/Game/FrontEnd/Statistics/StatisticsFigures.h"

#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Scripts/Engine/Application/PlayerPrefs.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Game/Level/LevelManager.h"
#include "Scripts/Game/Level/LevelProgress.h"
#include "Scripts/Game/Level/StatCounters.h"

namespace TarvoGame::StatisticsFigures
{
    using namespace TarvoEngine;

    namespace
    {
        constexpr int32_t kKillTypeCount = 5;

        Ref<String> FigureText(const char* text) { return String::NewFromUTF8(text); }

        // Adds the counters from first up to, but not including, first + count. The reader decides
        // where a value comes from, so one sum serves both sources.
        template<class Read>
        int32_t SumOf(Read read, int32_t first, int32_t count)
        {
            int32_t sum = 0;
            for (int32_t k = first; k < first + count; ++k)
                sum += read(k);
            return sum;
        }

        // The two totals arrive as ready values because the lifetime ones have preference keys of
        // their own; the summed ranges go through read.
        template<class Read>
        Figures Gather(Read read, int32_t killed, int32_t freed)
        {
            Figures figures;
            figures.killed = killed;
            figures.playerKills = SumOf(read, StatCounters::kPlayerKillsByType, kKillTypeCount);
            figures.sidekickKills = SumOf(read, StatCounters::kSidekickKillsByType, kKillTypeCount);
            figures.freed = freed;
            figures.lost = SumOf(read, StatCounters::kSidekickDeaths, kCauseCount);
            return figures;
        }

        int32_t LifetimeCounter(int32_t counter) { return PlayerPrefs::GetInt(LevelProgress::LifetimeCounterKey(counter)); }
    }

    Figures OfLevel()
    {
        Ref<Array<int32_t>> counters = LevelManager::GetStatCounters();
        auto read = [&counters](int32_t counter) { return (*counters)[counter]; };
        return Gather(read, read(StatCounters::kKills), read(StatCounters::kFreedPrisoners));
    }

    Figures OfLifetime(int32_t (&deaths)[kCauseCount])
    {
        // Figures has no place for the player's deaths, so they leave through the caller's array.
        for (int32_t i = 0; i < kCauseCount; ++i)
            deaths[i] = LifetimeCounter(StatCounters::kPlayerDeaths + i);
        return Gather(&LifetimeCounter, PlayerPrefs::GetInt(FigureText(GameTexts::kLifetimeKillsKey)),
            PlayerPrefs::GetInt(FigureText(GameTexts::kLifetimeFreedPrisonersKey)));
    }

    int32_t Percentage(int32_t part, int32_t whole)
    {
        if (whole < 1)
            return 0;
        // Both operands become float before the division, since 2 / 3 in integers would already be
        // 0; here it gives about 66.67, which the cast cuts to 66.
        return static_cast<int32_t>(static_cast<float>(part) / static_cast<float>(whole) * 100.0f);
    }

    Ref<String> PercentageText(int32_t percentage)
    {
        return Strings::Format(FigureText("{0}{1}{2}"), FigureText(GameTexts::kPercentPrefix), percentage, FigureText(GameTexts::kPercentSuffix));
    }

    Ref<String> SurvivalText(int32_t percentage) { return Strings::Format(FigureText("{0}{1}"), percentage, FigureText(GameTexts::kSurvivalSuffix)); }
}
