/*
 * Describes the two statistics components and the cause-of-death enumeration to the script
 * runtime, with their fields, callable methods and named values. Each component is one chained
 * call that lists a field with either the setting or the run-time flags. The enumeration's names
 * come from the same table that the statistics screen searches when it looks up the display text
 * of a cause.
 */
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Game/FrontEnd/FrontEndScreensRegistration.h"
#include "Scripts/Game/FrontEnd/Statistics/CharacterStatusPanel.h"
#include "Scripts/Game/FrontEnd/Statistics/StatisticsScreen.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/UI/Core/Graphic.h"
#include "Scripts/UI/Graphics/Text.h"

namespace TarvoGame
{
    namespace
    {
        // For the members that may be set from outside the component: the display targets, the
        // frozen switch and the table of cause texts.
        constexpr uint32_t kStatisticsSetting = kFieldPublic;
        // For values the components work out or look up themselves while running. They are public
        // members in C++, but the runtime is told they are private and not serialized; Awake,
        // ShowCharacter and ShowStatistics fill them again.
        constexpr uint32_t kStatisticsRunTime = kFieldPrivate | kFieldNotSerialized;
    }

    void RegisterStatisticsScreens(ScriptRegistration& r, const char* ns)
    {
        // A new instance field needs its own line in this chain, with the flags that fit its use.
        // The static Instance is not listed.
        r.Class<CharacterStatusPanel>(ns, "CharacterStatusPanel")
            .TARVO_FIELD(CharacterStatusPanel, portraitTarget, kStatisticsSetting)
            .TARVO_FIELD(CharacterStatusPanel, nameText, kStatisticsSetting)
            .TARVO_FIELD(CharacterStatusPanel, gradeNameText, kStatisticsSetting)
            .TARVO_FIELD(CharacterStatusPanel, badgeTarget, kStatisticsSetting)
            .TARVO_FIELD(CharacterStatusPanel, xpBar, kStatisticsSetting)
            .TARVO_FIELD(CharacterStatusPanel, xpText, kStatisticsSetting)
            .TARVO_FIELD(CharacterStatusPanel, pointsText, kStatisticsSetting)
            .TARVO_FIELD(CharacterStatusPanel, pointsBadge, kStatisticsSetting)
            .TARVO_FIELD(CharacterStatusPanel, killsText, kStatisticsSetting)
            .TARVO_FIELD(CharacterStatusPanel, playerKillsText, kStatisticsSetting)
            .TARVO_FIELD(CharacterStatusPanel, playerKillsPercentText, kStatisticsSetting)
            .TARVO_FIELD(CharacterStatusPanel, otherKillsText, kStatisticsSetting)
            .TARVO_FIELD(CharacterStatusPanel, otherKillsPercentText, kStatisticsSetting)
            .TARVO_FIELD(CharacterStatusPanel, freedText, kStatisticsSetting)
            .TARVO_FIELD(CharacterStatusPanel, lostText, kStatisticsSetting)
            .TARVO_FIELD(CharacterStatusPanel, survivalText, kStatisticsSetting)
            .TARVO_FIELD(CharacterStatusPanel, frozen, kStatisticsSetting)
            .TARVO_FIELD(CharacterStatusPanel, selectedCharacter, kStatisticsRunTime)
            .TARVO_FIELD(CharacterStatusPanel, xp, kStatisticsRunTime)
            .TARVO_FIELD(CharacterStatusPanel, pointsEarned, kStatisticsRunTime)
            .TARVO_FIELD(CharacterStatusPanel, pointsSpent, kStatisticsRunTime)
            .TARVO_FIELD(CharacterStatusPanel, availablePoints, kStatisticsRunTime)
            .TARVO_FIELD(CharacterStatusPanel, roster, kStatisticsRunTime)
            .MessageMethods()
            .TARVO_METHOD(CharacterStatusPanel, ShowCharacter)
            .TARVO_METHOD(CharacterStatusPanel, ShowLevelStatistics)
            .TARVO_METHOD(CharacterStatusPanel, UpdatePointsBadge);
        // ShowMostFrequentCause asks the runtime for the name of a CauseOfDeath value, so the
        // values have to be registered here as well as defined in C++.
        auto causes = r.Class<CauseOfDeath>(ns, "CauseOfDeath");
        // The index is both the table position and the enumeration value, so the name table must
        // keep the order of CauseOfDeath: entry 1 becomes the name of Blast, entry 7 that of
        // Contact. The bound 8 equals kCauseCount and has to change with it.
        for (int32_t i = 0; i < 8; ++i)
            causes.Value(GameTexts::kCauseOfDeathNames[i], static_cast<CauseOfDeath>(i));
        r.Class<StatisticsScreen>(ns, "StatisticsScreen")
            .TARVO_FIELD(StatisticsScreen, totalKillsText, kStatisticsSetting)
            .TARVO_FIELD(StatisticsScreen, restKillsText, kStatisticsSetting)
            .TARVO_FIELD(StatisticsScreen, restPercentText, kStatisticsSetting)
            .TARVO_FIELD(StatisticsScreen, deathsText, kStatisticsSetting)
            .TARVO_FIELD(StatisticsScreen, causeText, kStatisticsSetting)
            .TARVO_FIELD(StatisticsScreen, sidekickKillsText, kStatisticsSetting)
            .TARVO_FIELD(StatisticsScreen, sidekickPercentText, kStatisticsSetting)
            .TARVO_FIELD(StatisticsScreen, freedText, kStatisticsSetting)
            .TARVO_FIELD(StatisticsScreen, lostText, kStatisticsSetting)
            .TARVO_FIELD(StatisticsScreen, survivalText, kStatisticsSetting)
            .TARVO_FIELD(StatisticsScreen, causeTexts, kStatisticsSetting)
            .TARVO_FIELD(StatisticsScreen, deathCounts, kStatisticsRunTime)
            .MessageMethods()
            .TARVO_METHOD(StatisticsScreen, ShowStatistics);
    }
}
