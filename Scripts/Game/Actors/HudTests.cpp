/*
 * Drives the HUD through whole frames against a hand-made live player and the level's own
 * counters, then reads back sprites, scales and the recorded UI calls. LivePlayer supplies the
 * player, and MakeMeter wires up a meter on an inactive object before waking it. The health checks
 * depend on frame order: Start runs in the meter's first frame, and the first frame that finds a
 * live player is spent on the maximum instead of on drawing.
 */
#include <algorithm>
#include "Scripts/Game/Actors/WeaponIndicator.h"
#include "Scripts/Game/FrontEnd/FrontEndRegistration.h"
#include "Scripts/Game/FrontEnd/FrontEndTestSupport.h"
#include "Tests/Support/LogSink.h"

namespace FrontEndTests
{
    class HudTest : public FrontEndTest
    {
    protected:
        static constexpr int32_t kHearts = 3;

        // A player that never wakes, made the live one, at the health.
        Ref<Player> LivePlayer(int32_t health)
        {
            Ref<TE::GameObject> holder = MakeGameObject(GameTexts::kPlayerObjectName);
            // An inactive object keeps Awake from running, so the player needs none of its usual
            // set-up. That is also why the live instance is assigned by hand below.
            holder->SetActive(false);
            Ref<Player> player = holder->AddComponent<Player>();
            player->health = health;
            Player::instance = player;
            return player;
        }

        // A meter with three hearts, two message labels, every optional
        // label and holder, and a mirror; configure changes it before it
        // wakes. It starts in the next frame.
        template<class Configure>
        Ref<HealthMeter> MakeMeter(Configure configure)
        {
            Ref<TE::GameObject> holder = MakeGameObject("Hud");
            // Delays the meter's Awake until its fields are filled and configure has run.
            holder->SetActive(false);
            Ref<HealthMeter> meter = holder->AddComponent<HealthMeter>();
            meter->heartRenderers = Array<Ref<TE::SpriteRenderer>>::New(kHearts);
            for (int32_t i = 0; i < kHearts; ++i)
                meter->heartRenderers->Set(i, Child(holder, ("Heart" + std::to_string(i)).c_str())->AddComponent<TE::SpriteRenderer>());
            meter->fullHeartSprite = RealSprite("full");
            meter->emptyHeartSprite = RealSprite("empty");
            meter->messageLabels = Array<Ref<TarvoUI::Text>>::New(2);
            meter->messageLabels->Set(0, TextElement("Message"));
            meter->messageLabels->Set(1, TextElement("MessageShadow"));
            meter->healthBarObject = MakeGameObject("Bar");
            meter->hideOnLevelEnd = MakeGameObject("Hint");
            meter->killsLabel = TextElement("Kills");
            meter->prisonersLabel = TextElement("Prisoners");
            meter->difficultyLabel = TextElement("Difficulty");
            meter->portraitHolder = ImageElement("Portrait");
            meter->badgeHolder = ImageElement("Badge");
            meter->characterNameLabel = TextElement("Name");
            meter->portraitSprites = Sprites({ "portrait 0", "portrait 1" });
            meter->badgeSprites = Sprites({ "badge 0", "badge 1", "badge 2" });
            meter->mirrorSource = MakeGameObject("Mirrored");
            meter->mirrorLabel = TextElement("Mirror");
            // Runs last before waking, so a test can override what was set above.
            configure(meter);
            holder->SetActive(true);
            return meter;
        }

        Ref<HealthMeter> MakeMeter() { return MakeMeter([](const Ref<HealthMeter>&) {}); }

        // One letter for each heart, so FFe is two full and one empty. A sprite other than the
        // full one reads as e.
        static std::string Hearts(const Ref<HealthMeter>& meter)
        {
            std::string shown;
            for (int32_t i = 0; i < kHearts; ++i)
                shown += SpriteName((*meter->heartRenderers)[i]->get_sprite()) == "full" ? 'F' : 'e';
            return shown;
        }

        // Counts the recorded writes instead of comparing texts, so a needless rewrite of the same
        // text is noticed. The equals sign closes the label's name, which keeps MessageShadow out
        // of a count for Message.
        static size_t Writes(const std::string& label) { return Ui().Starting("text " + label + " =").size(); }
    };

    TEST_F(HudTest, HeartsAreFullBelowThePlayersHealthAndEmptyFromIt)
    {
        Ref<Player> player = LivePlayer(0);
        Ref<HealthMeter> meter = MakeMeter();
        // This frame starts the meter and sets initialized; the hearts are first drawn in the next
        // one.
        RunFrames(1);
        EXPECT_TRUE(meter->initialized);
        // Health 7 is more than the three hearts can show, and the final 1 checks that full hearts
        // empty again when health falls.
        const std::pair<int32_t, const char*> cases[] = { { 0, "eee" }, { 1, "Fee" }, { 2, "FFe" }, { 3, "FFF" }, { 7, "FFF" }, { 1, "Fee" } };
        for (const auto& [health, shown] : cases)
        {
            player->health = health;
            RunFrames(1);
            EXPECT_EQ(shown, Hearts(meter)) << health;
        }
    }

    TEST_F(HudTest, TheBarRereadsAnUnknownMaximumEveryFrameAndScalesOnceItIsKnown)
    {
        LivePlayer(4);
        Ref<HealthMeter> meter = MakeMeter([](const Ref<HealthMeter>& m) { m->useBar = true; });
        // The first frame calls Init on finding the player, the later ones because the maximum is
        // still unknown. It stays below 1 throughout, so the bar's scale is not touched.
        RunFrames(5);
        EXPECT_FALSE(meter->maxHealthKnown);
        EXPECT_EQ(1.0f, meter->healthBarObject->get_transform()->get_localScale().x);
        Player::statics.maxHealth = 10;
        // This frame only picks up the maximum of 10. The bar is scaled in the frame after it, to
        // 4 / 10 = 0.4.
        RunFrames(1);
        EXPECT_TRUE(meter->maxHealthKnown);
        EXPECT_EQ(10.0f, meter->maxHealth);
        RunFrames(1);
        EXPECT_FLOAT_EQ(0.4f, meter->healthRatio);
        EXPECT_EQ("(0.4, 1, 1)", ActorTests::Describe(meter->healthBarObject->get_transform()->get_localScale()));
    }

    TEST_F(HudTest, CountersKeepTheirFirstTextUntilTheirValueChangesAndAreWrittenOnlyOnChange)
    {
        LivePlayer(3);
        Ref<HealthMeter> meter = MakeMeter();
        RunFrames(3);
        // The single write is the one from Start: the counters are 0, which equals the shown
        // counts.
        EXPECT_EQ(1u, Writes("Kills"));
        EXPECT_EQ(GameTexts::kHudCounterInitialText, Ui().texts["Kills"]);
        EXPECT_EQ(1u, Writes("Prisoners"));
        // Two kills between frames are one change to the meter, so the label goes from one write
        // to two and jumps straight to 2.
        LevelManager::CountKill();
        LevelManager::CountKill();
        RunFrames(3);
        EXPECT_EQ(2u, Writes("Kills"));
        EXPECT_EQ("2", Ui().texts["Kills"]);
        EXPECT_EQ(1u, Writes("Prisoners"));
        LevelManager::CountFreedPrisoner();
        RunFrames(2);
        EXPECT_EQ("1", Ui().texts["Prisoners"]);
        EXPECT_EQ(2u, Writes("Prisoners"));
        EXPECT_EQ(2u, Writes("Kills"));

        // The level end hides its object; the mirror follows its source.
        EXPECT_TRUE(meter->hideOnLevelEnd->get_activeSelf());
        LevelManager::levelComplete = true;
        RunFrames(1);
        EXPECT_FALSE(meter->hideOnLevelEnd->get_activeSelf());
        EXPECT_EQ(Utf8(meter->mirrorSource->ToString()), Ui().texts["Mirror"]);
    }

    TEST_F(HudTest, TheDifficultyLabelNamesDifficultiesOneThreeAndFourAndTwoForAnyOther)
    {
        const std::pair<int32_t, const char*> cases[] = { { 1, "Easy" }, { 2, "Normal" }, { 3, "Hard" }, { 4, "Insane" }, { 0, "Normal" }, { 7, "Normal" } };
        for (const auto& [difficulty, name] : cases)
        {
            // Each case needs fresh preferences and a new meter, because the difficulty is read
            // only once, in Start.
            FreshPreferences();
            SetPref(GameTexts::kDifficultyKey, difficulty);
            Ref<HealthMeter> meter = MakeMeter();
            RunFrames(1);
            EXPECT_EQ(name, Ui().texts["Difficulty"]) << difficulty;
            EXPECT_EQ(difficulty, meter->difficulty);
            // Removes this meter before the next case, so that two of them do not write to the
            // same recorded label.
            TE::Object::DestroyImmediate(meter->get_gameObject());
        }
    }

    TEST_F(HudTest, TheCharacterAndTheMessageLineReachEveryElement)
    {
        Ref<HealthMeter> meter = MakeMeter();
        EXPECT_EQ(meter, HealthMeter::get_Instance());
        meter->ShowCharacter(1, Text("Ann"), 2);
        // No frame has run since the meter woke, so Start has written nothing yet and the list
        // holds just the three calls of ShowCharacter, in their order.
        EXPECT_EQ((std::vector<std::string>{ "image Portrait = portrait 1", "text Name = Ann", "image Badge = badge 2" }), Ui().calls);
        // There are two portraits, so 2 is the first index past the end.
        EXPECT_THROW(meter->ShowCharacter(2, Text("Bo"), 0), IndexOutOfRangeException*);

        meter->set_MessageText(Text("Wave 1"));
        EXPECT_EQ("Wave 1", Ui().texts["Message"]);
        EXPECT_EQ("Wave 1", Ui().texts["MessageShadow"]);
        EXPECT_EQ("Wave 1", Utf8(meter->get_MessageText()));
    }

    TEST_F(HudTest, TheWeaponIndicatorLightsTheCurrentTypeAndLogsAnInvalidOneOnce)
    {
        Ref<TE::GameObject> holder = MakeGameObject("Weapons");
        holder->SetActive(false);
        Ref<WeaponIndicator> indicator = holder->AddComponent<WeaponIndicator>();
        // The indicator brings its own icon array, so the test only fills the slots.
        for (int32_t i = 0; i < WeaponIndicator::kIconCount; ++i)
            indicator->weaponIcons->Set(i, Child(holder, ("Icon" + std::to_string(i)).c_str()));
        holder->SetActive(true);
        // Lists the index of each active icon, so a result of 3 also shows that the icon lit
        // before has gone out.
        auto lit = [&] {
            std::string on;
            for (int32_t i = 0; i < WeaponIndicator::kIconCount; ++i)
                if ((*indicator->weaponIcons)[i]->get_activeSelf())
                    on += std::to_string(i);
            return on;
        };
        LogCapture log(LogCapture::kAllowErrors);
        // The steps cover a return to type 0, the last valid type 9, a bad type set twice in a
        // row, a negative one, and the recovery to 2 afterwards.
        const std::pair<int32_t, const char*> steps[] = { { 0, "0" }, { 3, "3" }, { 0, "0" }, { 9, "9" }, { 10, "" }, { 10, "" }, { -1, "" }, { 2, "2" } };
        for (const auto& [weapon, shown] : steps)
        {
            Player::statics.currentWeapon = weapon;
            // Two frames for each step give an unchanged invalid type the chance to be logged
            // again, which must not happen.
            RunFrames(2);
            EXPECT_EQ(shown, lit()) << weapon;
            EXPECT_EQ(weapon, indicator->shownWeapon);
        }
        std::vector<std::string> errors;
        for (const CapturedLogMessage& message : log.GetMessages())
            if (message.type == kLogTypeError)
                errors.push_back(message.message);
        // Type 10 stays set for two steps, four frames in all, and yet gives one message. The -1
        // is a different invalid value and gets its own.
        EXPECT_EQ((std::vector<std::string>{ "Invalid weapon type 10.", "Invalid weapon type -1." }), errors);
    }
}
