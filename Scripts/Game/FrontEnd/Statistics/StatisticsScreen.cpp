/*
 * Shows the player's totals over all levels as texts, refreshed whenever ShowStatistics is called.
 * Ctor builds the table of cause texts and the deathCounts array, which must exist before counts
 * are copied in. ShowStatistics fetches the figures and stores the deaths by cause in deathCounts,
 * and the search for the most frequent cause then works on that array.
 */
#include "Scripts/Game/FrontEnd/Statistics/StatisticsScreen.h"

#include "Platform/ScriptRuntime/Corlib/Boxing/Enum.h"
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Game/FrontEnd/FrontEndViews.h"
#include "Scripts/Game/FrontEnd/Statistics/StatisticsFigures.h"

namespace TarvoGame
{
    using namespace TarvoEngine;
    using namespace FrontEndViews;
    using namespace StatisticsFigures;

    namespace
    {
        void SetFigure(const Ref<TarvoUI::Text>& text, int32_t value) { SetText(text, Strings::Format(Utf16(GameTexts::kStatisticsNumberFormat), value)); }
    }

    void StatisticsScreen::Ctor()
    {
        causeTexts = Array<Ref<String>>::New(kCauseCount);
        for (int32_t i = 0; i < kCauseCount; ++i)
            causeTexts->Set(i, Utf16(GameTexts::kCauseOfDeathTexts[i]));
        deathCounts = Array<int32_t>::New(kCauseCount);
    }

    void StatisticsScreen::ShowStatistics()
    {
        int32_t deaths[kCauseCount];
        const Figures lifetime = OfLifetime(deaths);
        SetFigure(totalKillsText, lifetime.killed);
        int32_t deathTotal = 0;
        for (int32_t i = 0; i < kCauseCount; ++i)
        {
            (*deathCounts)[i] = deaths[i];
            deathTotal += deaths[i];
        }
        SetFigure(deathsText, deathTotal);
        ShowMostFrequentCause();

        const int32_t j = Percentage(lifetime.sidekickKills, lifetime.killed);
        // The four texts below change only when some kills belong to neither the player nor the
        // sidekicks. With 10 kills, 3 by sidekicks and 4 by the player, 10 > 7 holds: the
        // sidekicks show 3 and 30%, the rest, which includes the player's kills, 7 and 70%.
        if (lifetime.killed > lifetime.sidekickKills + lifetime.playerKills)
        {
            SetFigure(sidekickKillsText, lifetime.sidekickKills);
            SetText(sidekickPercentText, PercentageText(j));
            SetFigure(restKillsText, lifetime.killed - lifetime.sidekickKills);
            SetText(restPercentText, PercentageText(100 - j));
        }
        SetFigure(freedText, lifetime.freed);
        SetFigure(lostText, lifetime.lost);
        SetText(survivalText, SurvivalText(Percentage(lifetime.freed - lifetime.lost, lifetime.freed)));
        Debug::Log(Utf16(GameTexts::kStatisticsShownLog));
    }

    // The first strictly largest count names the cause; its enumeration
    // value's name picks the display text at the first cause name that
    // matches it, ignoring case.
    void StatisticsScreen::ShowMostFrequentCause()
    {
        int32_t most = 0;
        // Only a larger count moves most, so counts of 0, 3, 0, 3 stop at index 1.
        for (int32_t i = 1; i < kCauseCount; ++i)
            if ((*deathCounts)[i] > (*deathCounts)[most])
                most = i;
        // A largest count of 0 means no death has been recorded, and causeText keeps what it held.
        if ((*deathCounts)[most] == 0)
            return;
        Ref<String> name = Enum::ToString(Enum::ToObject(ScriptEnumClass<CauseOfDeath>(), most));
        for (int32_t k = 0; k < kCauseCount; ++k)
            if (Strings::Equals(name, Utf16(GameTexts::kCauseOfDeathNames[k]), StringComparison::OrdinalIgnoreCase))
            {
                Debug::Log(Strings::Format(Utf16(GameTexts::kCauseOfDeathLogFormat), most, (*causeTexts)[k]));
                SetText(causeText, (*causeTexts)[k]);
                return;
            }
    }
}
