/*
 * Polls the live player and the level's counters once a frame and pushes them into labels, sprites
 * and a scale. Start writes the texts that need no player; health waits until a player is live,
 * and the first frame that finds one only tries to read the maximum. The last shown counts are
 * kept to tell whether a label needs writing. Character and message calls come from outside the
 * frame loop and take effect at once.
 */
#include "Scripts/Game/Actors/HealthMeter.h"

#include "Platform/ScriptRuntime/Corlib/Collections/CollectionIteration.h"
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Scripts/Engine/Application/PlayerPrefs.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Actors/Player.h"
#include "Scripts/Game/FrontEnd/ImageHolders.h"
#include "Scripts/Game/Level/LevelManager.h"
#include "Scripts/UI/Graphics/Text.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    namespace
    {
        Ref<String> HudText(const char* text) { return String::NewFromUTF8(text); }

        // Where the level's armed-enemy kill and freed-prisoner counters sit.
        constexpr int32_t kKillCounter = 0;
        constexpr int32_t kFreedCounter = 1;
    }

    const char* HealthMeter::DifficultyName(int32_t value)
    {
        switch (value)
        {
            case 1: return GameTexts::kDifficultyNames[0];
            case 3: return GameTexts::kDifficultyNames[2];
            case 4: return GameTexts::kDifficultyNames[3];
            default: return GameTexts::kDifficultyNames[1];
        }
    }

    void HealthMeter::Awake() { Instance = RefTo(this); }

    void HealthMeter::Start()
    {
        Init();
        if (killsLabel)
            killsLabel->set_text(HudText(GameTexts::kHudCounterInitialText));
        if (prisonersLabel)
            prisonersLabel->set_text(HudText(GameTexts::kHudCounterInitialText));
        // Matches counters of 0, so the initial text stays until a count differs from that.
        shownKills = 0;
        shownPrisoners = 0;
        difficulty = PlayerPrefs::GetInt(HudText(GameTexts::kDifficultyKey));
        difficultyLabel->set_text(HudText(DifficultyName(difficulty)));
    }

    void HealthMeter::Init()
    {
        const int32_t playerMaxHealth = Player::statics.maxHealth;
        // A maximum below 1 changes nothing and leaves maxHealthKnown as it was, which keeps the
        // bar from dividing by 0.
        if (playerMaxHealth < 1)
            return;
        maxHealth = static_cast<float>(playerMaxHealth);
        Debug::Log(Strings::Format(HudText(GameTexts::kHudMaxHealthLogFormat), maxHealth));
        maxHealthKnown = true;
    }

    void HealthMeter::ShowHealth()
    {
        if (!initialized)
        {
            if (Player::get_Instance())
            {
                Init();
                // Set even when Init found no usable maximum. The bar then retries through
                // maxHealthKnown, while the hearts do not need the maximum.
                initialized = true;
            }
            return;
        }
        if (!useBar)
        {
            const int32_t health = Player::get_Instance()->get_Health();
            const int32_t count = heartRenderers->GetLength();
            // At health 2 hearts 0 and 1 are full and heart 2 is empty. Health beyond the row
            // fills all of it; 0 or less empties it.
            for (int32_t i = 0; i < count; ++i)
                (*heartRenderers)[i]->set_sprite(i < health ? fullHeartSprite : emptyHeartSprite);
            return;
        }
        if (!maxHealthKnown)
        {
            Init();
            return;
        }
        // Health 4 of 10 gives 0.4. The ratio is not clamped, so health above the maximum
        // stretches the bar past its full length.
        healthRatio = static_cast<float>(Player::get_Instance()->get_Health()) / maxHealth;
        healthBarObject->get_transform()->set_localScale(Vector3(healthRatio, 1.0f, 1.0f));
    }

    void HealthMeter::ShowCounters()
    {
        Ref<Array<int32_t>> counters = LevelManager::GetStatCounters();
        const int32_t kills = (*counters)[kKillCounter];
        const int32_t freed = (*counters)[kFreedCounter];
        if (killsLabel && kills != shownKills)
        {
            killsLabel->set_text(Strings::Format(HudText("{0}"), kills));
            shownKills = kills;
        }
        if (prisonersLabel && freed != shownPrisoners)
        {
            prisonersLabel->set_text(Strings::Format(HudText("{0}"), freed));
            shownPrisoners = freed;
        }
    }

    void HealthMeter::Update()
    {
        ShowHealth();
        ShowCounters();
        // The flag only hides the object; nothing in this class shows it again.
        if (LevelManager::levelComplete)
            hideOnLevelEnd->SetActive(false);
        mirrorLabel->set_text(mirrorSource->ToString());
    }

    void HealthMeter::ShowCharacter(int32_t character, const Ref<String>& name, int32_t grade)
    {
        // A portrait index out of range throws before anything is shown, a bad badge index only
        // after the portrait and name have changed.
        ImageHolders::ShowSprite(portraitHolder, (*portraitSprites)[character]);
        characterNameLabel->set_text(name);
        ImageHolders::ShowSprite(badgeHolder, (*badgeSprites)[grade]);
    }

    void HealthMeter::set_MessageText(const Ref<String>& text)
    {
        for (Ref<TarvoUI::Text> label : messageLabels)
            label->set_text(text);
    }

    Ref<String> HealthMeter::get_MessageText() { return (*messageLabels)[0]->get_text(); }
}
