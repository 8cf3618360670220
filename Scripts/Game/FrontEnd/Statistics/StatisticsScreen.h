#pragma once
// "TarvoGame.StatisticsScreen": the lifetime totals the level flow keeps:
// enemies killed, the sidekicks' share and the rest, the player's deaths
// with the most frequent cause, prisoners freed and lost. It fills its
// texts once, when it starts.
#include <cstdint>
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoUI
{
    class Text;
}

namespace TarvoGame
{
    // The causes of the player's death, in the order of the level flow's
    // death counters.
    enum class CauseOfDeath : int32_t
    {
        Shot = 0,
        Blast = 1,
        Blade = 2,
        Fire = 3,
        Poison = 4,
        Shock = 5,
        Other = 6,
        Contact = 7
    };

    class StatisticsScreen : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(StatisticsScreen, TarvoEngine::MonoBehaviour, "StatisticsScreen", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Ctor();
        void Start() { ShowStatistics(); }
        void ShowStatistics();

        Ref<TarvoUI::Text> totalKillsText;
        Ref<TarvoUI::Text> restKillsText;
        Ref<TarvoUI::Text> restPercentText;
        Ref<TarvoUI::Text> deathsText;
        Ref<TarvoUI::Text> causeText;
        Ref<TarvoUI::Text> sidekickKillsText;
        Ref<TarvoUI::Text> sidekickPercentText;
        Ref<TarvoUI::Text> freedText;
        Ref<TarvoUI::Text> lostText;
        Ref<TarvoUI::Text> survivalText;
        // The display text of each cause, in cause order.
        Ref<Array<Ref<String>>> causeTexts;
        Ref<Array<int32_t>> deathCounts;

    private:
        void ShowMostFrequentCause();
    };
}
