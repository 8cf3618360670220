// The power-up indicators over the player's class-wide record: the timer
// bars' showing, scaling and hiding, the weapon indicator's icons, the
// invulnerability blink, and the depth keeper.
#include <cmath>
#include <functional>
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Game/Actors/ActorTestSupport.h"
#include "Scripts/Game/Actors/PowerUps/PowerUpIndicators.h"
#include "Tests/Support/LogSink.h"

namespace
{
    using namespace ActorTests;

    // The tests set the fields of Player::statics by hand and then run frames, so an elapsed time
    // stays where a test put it and each expected share can be worked out exactly.
    class IndicatorTest : public ActorTest
    {
    protected:
        // Frame step of the depth test, in seconds; 0.9 s makes 45 such frames and a further 0.12
        // s makes six.
        static constexpr double kStep = 0.02;

        // A woken component on a new object; it starts in the next frame.
        template<class T>
        Ref<T> MakeIndicator()
        {
            return MakeGameObject("Indicator")->AddComponent<T>();
        }

        // The object is switched on explicitly, so a later inactive state can only come from the
        // indicator that hid it.
        Ref<TE::GameObject> Shown(const char* name)
        {
            Ref<TE::GameObject> object = MakeGameObject(name);
            object->SetActive(true);
            return object;
        }

        // A live player for the fire-rate bar; it never wakes.
        void MakeLivePlayer()
        {
            // The holder is switched off before the component is added; the other way round the
            // player would wake as it was added.
            Ref<TE::GameObject> holder = MakeGameObject("Player");
            holder->SetActive(false);
            Player::instance = holder->AddComponent<Player>();
        }

        // Matches a part of the text, in whichever captured message has it, so a test need not
        // know the whole log line.
        static bool Messaged(const LogCapture& log, const std::string& text)
        {
            for (const CapturedLogMessage& message : log.GetMessages())
                if (message.message.find(text) != std::string::npos)
                    return true;
            return false;
        }
    };

    TEST_F(IndicatorTest, TimerBarsShowWhileTheirSlotRunsScaleByTheRemainingShareAndHideAtTheEnd)
    {
        // Holds references into the class-wide record, so a write through a row changes the very
        // fields the bar reads in its next Update.
        struct Slot
        {
            bool& active;
            float& duration;
            float& elapsed;
        };
        PlayerStatics& s = Player::statics;
        const struct
        {
            const char* kind;
            // A function rather than a finished bar: each indicator is made inside the loop, after
            // the record has been reset for its row.
            std::function<Ref<PowerUpTimerBar>()> make;
            Slot slot;
            bool needsPlayer;
        } rows[] = {
            { "damager", [&] { return Ref<PowerUpTimerBar>(MakeIndicator<DamagerTimerBar>()); }, { s.damagerActive, s.damagerDuration, s.damagerElapsed }, false },
            { "fire rate", [&] { return Ref<PowerUpTimerBar>(MakeIndicator<FireRateTimerBar>()); }, { s.fireRateActive, s.fireRateDuration, s.fireRateElapsed }, true },
            { "speed", [&] { return Ref<PowerUpTimerBar>(MakeIndicator<SpeedTimerBar>()); }, { s.speedActive, s.speedDuration, s.speedElapsed }, false },
        };
        for (const auto& row : rows)
        {
            ResetPlayerRecord();
            LogCapture log;
            Ref<PowerUpTimerBar> indicator = row.make();
            indicator->icon = Shown("Icon");
            indicator->frame = Shown("Frame");
            indicator->bar = Shown("Bar");
            // The first frame runs Start, which hides the icon and the frame.
            RunFrames(1);
            EXPECT_FALSE(indicator->icon->get_activeSelf()) << row.kind << ": hidden at start";
            EXPECT_FALSE(indicator->frame->get_activeSelf()) << row.kind;

            // A quarter of the slot is spent: (10 - 2.5) / 10 leaves 0.75, the x scale expected
            // once the bar shows.
            row.slot.active = true;
            row.slot.duration = 10.0f;
            row.slot.elapsed = 2.5f;
            RunFrames(1);
            // With no player yet, the fire-rate bar must stay hidden although its slot runs, while
            // the other two show in this same frame.
            EXPECT_EQ(row.needsPlayer ? false : true, indicator->shown) << row.kind << ": a live player decides";
            // Every row gets a player, but only the fire-rate bar changes because of it; the other
            // two are already shown and just step again.
            MakeLivePlayer();
            RunFrames(1);
            ASSERT_TRUE(indicator->shown) << row.kind;
            EXPECT_TRUE(indicator->icon->get_activeSelf()) << row.kind;
            EXPECT_TRUE(indicator->frame->get_activeSelf()) << row.kind;
            EXPECT_EQ(Describe(Vector3(0.75f, 1.0f, 1.0f)), Describe(indicator->bar->get_transform()->get_localScale())) << row.kind;

            // Elapsed equals duration, so the share is (10 - 10) / 10 = 0. The bar is not scaled
            // to zero but keeps its 0.75, and the share goes to the log.
            row.slot.elapsed = 10.0f;
            RunFrames(1);
            EXPECT_EQ(Describe(Vector3(0.75f, 1.0f, 1.0f)), Describe(indicator->bar->get_transform()->get_localScale())) << row.kind << ": a spent share is logged";
            EXPECT_TRUE(Messaged(log, "remaining 0")) << row.kind;

            // The bar is still shown, so this frame steps it once more, with a share of (10 - 0) /
            // 10 = 1, before it hides and resets its remaining share.
            row.slot.active = false;
            row.slot.elapsed = 0.0f;
            RunFrames(1);
            EXPECT_FALSE(indicator->shown) << row.kind;
            EXPECT_FALSE(indicator->icon->get_activeSelf()) << row.kind;
            EXPECT_FALSE(indicator->frame->get_activeSelf()) << row.kind;
            EXPECT_EQ(1.0f, indicator->remaining) << row.kind;
            // The player is dropped so that the next row starts without one. If the damager row
            // left its player behind, the fire-rate bar would show a frame early and fail its
            // first check.
            Player::instance = Ref<Player>();
        }
    }

    TEST_F(IndicatorTest, TheWeaponIndicatorShowsTheTypesIconSwapsItAndWarnsForATypeWithoutOne)
    {
        Ref<WeaponTimerBar> indicator = MakeIndicator<WeaponTimerBar>();
        indicator->weaponIcon2 = Shown("Icon2");
        indicator->weaponIcon4 = Shown("Icon4");
        indicator->weaponIcon5 = Shown("Icon5");
        indicator->weaponIcon6 = Shown("Icon6");
        indicator->panel = Shown("Panel");
        indicator->bar = Shown("Bar");
        // The order fixes the digits in the expected strings: types 2, 4, 5 and 6 from left to
        // right, so "0100" means that only the icon for type 4 is on.
        const Ref<TE::GameObject> icons[] = { indicator->weaponIcon2, indicator->weaponIcon4, indicator->weaponIcon5, indicator->weaponIcon6 };
        RunFrames(1);
        // Puts icons and panel into one string, so a single comparison also catches an old icon
        // left on after a swap.
        auto shownIcons = [&] {
            std::string shown;
            for (const Ref<TE::GameObject>& icon : icons)
                shown += icon->get_activeSelf() ? "1" : "0";
            return shown + (indicator->panel->get_activeSelf() ? " panel" : "");
        };
        EXPECT_EQ("0000", shownIcons());

        PlayerStatics& s = Player::statics;
        s.weaponActive = true;
        // The share is (8 - 2) / 8 = 0.75 for every row, since a change of weapon type does not
        // touch the slot's times.
        s.weaponDuration = 8.0f;
        s.weaponElapsed = 2.0f;
        const struct
        {
            int32_t type;
            const char* shown;
            bool warns;
        } rows[] = { { 2, "1000 panel", false }, { 4, "0100 panel", false }, { 3, "0000 panel", true }, { 5, "0010 panel", false }, { 7, "0000 panel", true }, { 6, "0001 panel", false } };
        // Each type differs from the one before, so after the first row every frame goes through
        // the swap. Types 3 and 7 have no icon: the old one must go and the panel stay, with a
        // warning. The types after them show that the indicator recovers.
        for (const auto& row : rows)
        {
            LogCapture log;
            s.currentWeapon = row.type;
            RunFrames(1);
            EXPECT_EQ(row.shown, shownIcons()) << "type " << row.type << " on the next frame";
            EXPECT_EQ(row.type, indicator->shownWeapon);
            EXPECT_EQ(row.warns, Messaged(log, "No power-up icon for weapon type " + std::to_string(row.type) + ".")) << row.type;
            log.Clear();
            EXPECT_EQ(Describe(Vector3(0.75f, 1.0f, 1.0f)), Describe(indicator->bar->get_transform()->get_localScale()));
        }
        // Duration and elapsed stay at 8 and 2, so the remaining share of 1 checked below comes
        // from the reset on hiding and not from the division.
        s.weaponActive = false;
        RunFrames(1);
        EXPECT_EQ("0000", shownIcons());
        EXPECT_FALSE(indicator->shown);
        EXPECT_EQ(1.0f, indicator->remaining);
    }

    TEST_F(IndicatorTest, TheBlinkRunsBetweenItsColoursEveryTwoPeriodsWhileTheDamagerSlotRuns)
    {
        Ref<TE::GameObject> holder = MakeGameObject("Character");
        Ref<TE::SpriteRenderer> sprite = holder->AddComponent<TE::SpriteRenderer>();
        Ref<InvulnerabilityBlink> blink = holder->AddComponent<InvulnerabilityBlink>();
        // Both colours have no green, so a green of 1 can only be the white used outside the slot.
        // Red, blue and alpha each differ between the two, which lets every one of them reveal the
        // blend.
        blink->colorA = TE::Color(1.0f, 0.0f, 0.0f, 1.0f);
        blink->colorB = TE::Color(0.0f, 0.0f, 1.0f, 0.5f);
        RunFor(0.1, 0.025);
        EXPECT_EQ(1.0f, sprite->get_color().g) << "white outside the slot";
        Player::statics.damagerActive = true;
        // Twelve frames of 0.025 s cover 0.3 s, one and a half full cycles, so both the rise and
        // the fall are checked.
        for (int frame = 0; frame < 12; ++frame)
        {
            RunFor(0.025, 0.025);
            // Colour A at whole multiples of 0.2 s, B half-way, between on the way.
            const double phase = std::fmod(static_cast<double>(TE::Time::get_time()), 0.2);
            // The blend rises over the first 0.1 s and falls over the second: phase 0.05 gives
            // 0.5, and phase 0.15 gives (0.2 - 0.15) / 0.1 = 0.5 again. Both expect red 0.5, blue
            // 0.5 and alpha 0.75.
            const float t = static_cast<float>(phase <= 0.1 ? phase / 0.1 : (0.2 - phase) / 0.1);
            const TE::Color colour = sprite->get_color();
            EXPECT_NEAR(1.0f - t, colour.r, 2e-3f) << TE::Time::get_time();
            EXPECT_NEAR(t, colour.b, 2e-3f) << TE::Time::get_time();
            EXPECT_NEAR(1.0f - 0.5f * t, colour.a, 2e-3f) << TE::Time::get_time();
        }
        Player::statics.damagerActive = false;
        RunFor(0.025, 0.025);
        const TE::Color white = sprite->get_color();
        EXPECT_EQ(Describe(Vector3(1.0f, 1.0f, 1.0f)), Describe(Vector3(white.r, white.g, white.b)));
        EXPECT_EQ(1.0f, white.a);
    }

    TEST_F(IndicatorTest, TheDepthKeeperResetsDepthAtOnceAndThenEverySecond)
    {
        Ref<DepthKeeper> keeper = MakeIndicator<DepthKeeper>();
        Ref<TE::Transform> own = keeper->get_transform();
        // Set before the first frame, so the first pass of the coroutine has a wrong depth to
        // correct.
        own->set_position(Vector3(1.0f, 2.0f, 5.0f));
        RunFor(kStep, kStep);
        EXPECT_EQ(Describe(Vector3(1.0f, 2.0f, 0.75f)), Describe(own->get_position())) << "the first time at once";
        own->set_position(Vector3(3.0f, 4.0f, 9.0f));
        // 0.9 s is short of the one-second wait, so the new depth of 9 must still stand.
        RunFor(0.9, kStep);
        EXPECT_EQ(9.0f, own->get_position().z);
        // This brings the time since the first reset to about 1.02 s, just past the wait; x and y
        // must keep the values set in between.
        RunFor(0.12, kStep);
        EXPECT_EQ(Describe(Vector3(3.0f, 4.0f, 0.75f)), Describe(own->get_position()));
    }
}
