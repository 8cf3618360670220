// The player: start-up health and skills, moving by the left stick, the
// power-up slots, aiming, hurting, dying and touching.
#include "Runtime/Rendering/Lines/LineRenderer.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Game/Actors/CombatTestSupport.h"
#include "Scripts/Game/Actors/AnimatorParameterIds.h"
#include "Scripts/Game/Actors/KeepAttached.h"
#include "Scripts/Game/Actors/UnarmedEnemy.h"
#include "Tests/Support/LogSink.h"

namespace
{
    using namespace ActorTests;

    // On the combat fixture: touches hand the player their collision records.
    class PlayerTest : public CombatTest
    {
    protected:
        // Frames of 1/8 s, exact in binary, so slot times add up exactly.
        static constexpr double kStep = 0.125;

        // MakePlayer alone only wakes the player. The frame run here also takes it through
        // start-up, which the tests of per-frame behaviour need before they change its state.
        Ref<Player> MakeStartedPlayer()
        {
            Ref<Player> player = MakePlayer();
            RunFrames(1);
            return player;
        }

        // Weapon 9 (new instances, no pool) every 0.25 s, its copies going
        // with the case.
        void UseGrenades(const Ref<Player>& player)
        {
            // The template is tagged before any shot, and since an instantiated copy takes over
            // the tag, each grenade can be found and removed afterwards.
            Ref<TE::GameObject> bullet = MakeGameObject("Grenade");
            bullet->set_tag(Text(kSpawnedTagName));
            // Zero recoil and spread leave the camera and the direction of the shot alone, so only
            // the interval matters to the tests.
            player->weapon9 = PlayerWeapon(0.25f, 0.0f, 0.0f);
            player->weapon9.bullet = bullet;
            Player::statics.currentWeapon = 9;
        }

        static Ref<TE::SpriteRenderer> AddSprite(const Ref<Player>& player, const char* name)
        {
            // Each sprite gets a child object of its own, so that it can carry its own tag or
            // marker component and be detached from the player separately.
            return Child(player->get_gameObject(), name)->AddComponent<TE::SpriteRenderer>();
        }
    };

    TEST_F(PlayerTest, StartingHealthFollowsTheDifficulty)
    {
        // From a base health of 10, difficulty 2 gives 10 x 1.3 = 13, and 1, 3 and 4 give 16, 9
        // and 6. The values 0 and 7 end up with the same health as 2.
        struct Case { int32_t difficulty; int32_t health; } cases[] = { { 2, 13 }, { 0, 13 }, { 7, 13 }, { 1, 16 }, { 3, 9 }, { 4, 6 } };
        for (const Case& c : cases)
        {
            // The preference has to be written before the player is made, because the health is
            // worked out while it wakes; no frame runs before the checks.
            SetPreference(GameTexts::kDifficultyKey, c.difficulty);
            Ref<Player> player = MakePlayer();
            EXPECT_EQ(c.health, player->get_Health()) << "difficulty " << c.difficulty;
            EXPECT_EQ(c.health, Player::statics.maxHealth) << "difficulty " << c.difficulty;
            EXPECT_TRUE(TE::Object::op_Equality(player, Player::get_Instance()));
            // The player is removed at once so that the instance check of the next case meets the
            // new player.
            TE::Object::DestroyImmediate(player->get_gameObject());
        }
    }

    TEST_F(PlayerTest, SkillLevelsOfTheSelectedCharacterGiveTheBonusesAndTheStatics)
    {
        SetPreference(GameTexts::kSelectedCharacterKey, 3);
        // Skills 1 to 5 get levels 2 to 6. As every level is different, a bonus computed from the
        // wrong skill would give another result.
        for (int32_t skill = 1; skill <= 5; ++skill)
            SetPreference(("Character3Skill" + std::to_string(skill)).c_str(), skill + 1);
        SetPreference("Character0Skill1", 9); // another character's
        Player::statics.fireRateActive = true;
        Ref<Player> player = MakePlayer([](const Ref<Player>& p) {
            // Level 2 x 5 gives the health bonus of 10, which is added to the base of 10 before
            // the difficulty factor is applied.
            p->healthPerPoint = 5;
            p->armourPerPoint = 0.5f;      // 3 x 0.5 = 1.5: 1
            p->fireRatePerPoint = 0.05f;   // 4 x 0.05 = 0.2
            p->damagePerPoint = -0.7f;     // 5 x -0.7 = -3.5: -3, towards zero
            // Level 6 x 0.25 = 1.5, which is exact in binary and can be compared without a
            // tolerance.
            p->sidekickHealthPerPoint = 0.25f;
        });
        EXPECT_EQ(3, player->selectedCharacter);
        EXPECT_EQ(10, player->healthBonus);
        EXPECT_EQ(20, player->baseHealth);
        EXPECT_EQ(26, player->get_Health()) << "(10 + 10) x 1.3";
        EXPECT_EQ(1, player->armour);
        EXPECT_NEAR(0.2f, player->fireRateReduction, 1e-6f);
        EXPECT_EQ(-3, player->damageBonus);
        EXPECT_EQ(-3, Player::statics.damageBonus);
        EXPECT_EQ(1.5f, Player::statics.sidekickHealthFactor);
        EXPECT_TRUE(Player::statics.skillsLoaded);
        EXPECT_FALSE(Player::statics.fireRateActive) << "waking clears what a death left";
        // The fire interval is checked only after a frame, unlike the bonuses above, which are
        // ready as soon as the player is awake.
        RunFrames(1);
        // The reduction is a share of the interval and not a number of seconds: 0.5 x (1 - 0.2) =
        // 0.4, where a plain subtraction would give 0.3.
        EXPECT_NEAR(0.4f, player->currentFireInterval, 1e-6f) << "weapon 0's 0.5 less the fire-rate skill";
    }

    TEST_F(PlayerTest, AHealthOfNothingDiesWhileWaking)
    {
        // The manager comes first because the player already dies inside MakePlayer, and that
        // death ends the level.
        MakeManager();
        // The callback sets the field before the player wakes, so the starting health is computed
        // from zero.
        Ref<Player> player = MakePlayer([](const Ref<Player>& p) { p->baseHealth = 0; });
        EXPECT_TRUE(player->dead);
        EXPECT_EQ(0, player->get_Health());
        // The dead player is still there right after waking; it is gone as the instance once a
        // frame has passed.
        RunFrames(1);
        EXPECT_FALSE(Player::get_Instance());
        EXPECT_EQ(1u, Record().Starting("music clip game over").size()) << "the level ends";
    }

    TEST_F(PlayerTest, TheLeftStickMovesTheBodyThroughTheMotorAboveFourTenths)
    {
        InputKitDevice& pad = AddPad();
        // The threshold is exclusive, so a deflection of exactly 0.4 does not move the body. With
        // the speed slot, 8 x 2 would be 16 per second, which the motor's limit cuts to 12.
        struct Case { const char* name; Vector2f stick; bool speedSlot; float perSecond; } cases[] = {
            { "full stick", Vector2f(1, 0), false, 8.0f },
            { "exactly 0.4 stops", Vector2f(0.4f, 0), false, 0.0f },
            { "the speed slot x 2, capped by the motor at 12", Vector2f(0, -1), true, 12.0f },
        };
        for (const Case& c : cases)
        {
            Ref<Player> player = MakeStartedPlayer();
            // A limit of 12 lies between the plain speed of 8 and the doubled 16, so it affects
            // the last case only.
            player->motor->maxSpeed = 12.0f;
            player->animator = StandIn<TE::Animator>("animator");
            Player::statics.speedActive = c.speedSlot;
            Player::statics.speedMultiplier = 2.0f;
            // The duration is far longer than the 1.5 s that the case runs, so the slot cannot
            // expire during the measurement.
            Player::statics.speedDuration = 100.0f;
            m_Pads->SetStick(pad, kInputKitLeftStick, c.stick);
            // The first half second lets the motor settle, and the distance is measured only
            // afterwards.
            RunFor(0.5, kStep);
            const Vector3 start = player->get_transform()->get_position();
            // Measuring over exactly one second makes the distance moved equal to the speed per
            // second.
            RunFor(1.0, kStep);
            const float moved = (player->get_transform()->get_position() - start).get_magnitude();
            EXPECT_NEAR(c.perSecond, moved, 0.05f) << c.name;
            const std::string moving = "animator bool " + std::to_string(AnimatorParameterIds::Get(AnimatorParameterIds::kMoving));
            // The record also holds entries from the earlier cases and frames, so only the latest
            // one tells the current state.
            EXPECT_EQ(moving + (c.perSecond > 0 ? " on" : " off"), Record().Texts("animator").back()) << c.name;
            TE::Object::DestroyImmediate(player->get_gameObject());
        }
    }

    TEST_F(PlayerTest, AFireRateSlotHalvesTheIntervalUntilTheFrameAfterItsTimeIsUp)
    {
        InputKitDevice& pad = AddPad();
        Ref<Player> player = MakeStartedPlayer();
        // Weapon 9 fires every 0.25 s; halved by the slot that is 0.125 s, which is exactly one
        // frame of this test.
        UseGrenades(player);
        Player::statics.fireRateActive = true;
        Player::statics.fireRateMultiplier = 2.0f;
        Player::statics.fireRateDuration = 5.0f;
        m_Pads->SetButton(pad, kInputControlAction1, true);

        // Elapsed reaches 5 in frame 40; frame 41 still fires at the halved
        // interval and then expires the slot.
        size_t shots = 0;
        for (int32_t frame = 1; frame <= 48; ++frame)
        {
            RunFor(kStep, kStep);
            // Fire emits the muzzle flash before anything else, so a higher count of these entries
            // means that a shot was fired in this frame.
            const size_t now = Record().Starting("muzzle flash emit").size();
            if (now != shots)
            {
                // The time left until the next shot, read in the frame of a shot, is the interval
                // that shot used. It is checked only in such frames, since it shrinks in between.
                EXPECT_NEAR(frame <= 41 ? 0.125f : 0.25f, player->nextFireTime - TE::Time::get_time(), 1e-4f) << "frame " << frame;
            }
            shots = now;
            EXPECT_EQ(frame < 41, Player::statics.fireRateActive) << "frame " << frame;
        }
        // The interval is compared only when a shot occurs, so this lower bound keeps the loop
        // from passing without any shots.
        EXPECT_GT(shots, 15u);
        // An expired slot is reset for its next use: multiplier 1, duration 5 and no elapsed time.
        EXPECT_EQ(1.0f, Player::statics.fireRateMultiplier);
        EXPECT_EQ(5.0f, Player::statics.fireRateDuration);
        EXPECT_EQ(0.0f, Player::statics.fireRateElapsed);
    }

    TEST_F(PlayerTest, TheSlotsExpireOnTheirFrameAndRestoreTheirDefaults)
    {
        Ref<Player> player = MakeStartedPlayer();
        // The player holds no reference to this object; its tag alone links it to the damager
        // slot.
        Ref<TE::GameObject> damager = MakeGameObject("Damager");
        damager->set_tag(Text(GameTexts::kDamagerTag));
        // Weapon 4 differs from the slot's weapon 7, so the change back is visible when the slot
        // expires.
        player->defaultWeapon = 4;
        // The durations rise in steps of 0.25 s, two frames each, so no two slots expire in the
        // same frame. All are multiples of 0.125 and add up without rounding.
        Player::statics.speedActive = true, Player::statics.speedMultiplier = 3.0f, Player::statics.speedDuration = 0.25f;
        Player::statics.fireRateActive = true, Player::statics.fireRateMultiplier = 2.0f, Player::statics.fireRateDuration = 0.5f;
        Player::statics.damagerActive = true, Player::statics.damagerDuration = 0.75f;
        Player::statics.sizeActive = true, Player::statics.sizeScale = 2.0f, Player::statics.normalScale = 1.5f, Player::statics.sizeDuration = 1.0f;
        Player::statics.weaponActive = true, Player::statics.currentWeapon = 7, Player::statics.weaponDuration = 1.25f;

        // A slot of duration d expires in frame d / 0.125 + 1.
        struct Expiry { const char* slot; const bool* active; int32_t frame; } expiries[] = {
            { "speed", &Player::statics.speedActive, 3 }, { "fire rate", &Player::statics.fireRateActive, 5 }, { "damager", &Player::statics.damagerActive, 7 },
            { "size", &Player::statics.sizeActive, 9 }, { "weapon", &Player::statics.weaponActive, 11 },
        };
        for (int32_t frame = 1; frame <= 12; ++frame)
        {
            RunFor(kStep, kStep);
            for (const Expiry& e : expiries)
                EXPECT_EQ(frame < e.frame, *e.active) << e.slot << " in frame " << frame;
            if (frame == 1)
            {
                // The size slot scales x and y to sizeScale and leaves z at normalScale, hence 2,
                // 2 and 1.5.
                EXPECT_EQ(Vector3(2, 2, 1.5f), player->get_transform()->get_localScale()) << "the size slot's first frame";
                // Changing the scale while the slot is running shows in the next frame that the
                // slot applies it once, at its beginning.
                Player::statics.sizeScale = 5.0f;
            }
            if (frame == 2)
            {
                EXPECT_EQ(Vector3(2, 2, 1.5f), player->get_transform()->get_localScale()) << "later scales wait for the next slot";
            }
            if (frame == 7)
            {
                // A reference to a destroyed engine object tests as false, though the variable
                // itself was never cleared.
                EXPECT_FALSE(damager) << "the damager's object goes with its slot";
            }
        }
        EXPECT_EQ(1.0f, Player::statics.speedMultiplier);
        EXPECT_EQ(5.0f, Player::statics.speedDuration);
        EXPECT_EQ(0.0f, Player::statics.speedElapsed);
        EXPECT_EQ(1.0f, Player::statics.fireRateMultiplier);
        // The damager and weapon slots go back to a duration of 0, whereas speed, fire rate and
        // size go back to 5.
        EXPECT_EQ(0.0f, Player::statics.damagerDuration);
        EXPECT_EQ(1.0f, Player::statics.sizeScale);
        EXPECT_EQ(5.0f, Player::statics.sizeDuration);
        // All three axes return to normalScale, not to 1.
        EXPECT_EQ(Vector3(1.5f, 1.5f, 1.5f), player->get_transform()->get_localScale());
        EXPECT_EQ(4, Player::statics.currentWeapon) << "the default weapon is back";
        EXPECT_EQ(0.0f, Player::statics.weaponDuration);
    }

    TEST_F(PlayerTest, TheReticleStaysWithinReachAndTheCharacterFacesIt)
    {
        Ref<Player> player = MakeStartedPlayer();
        Ref<TE::Transform> body = player->get_transform();
        const Vector3 reticleBefore = player->reticle->get_position();
        m_Input->SetMousePosition(Vector2f(1000, 600));
        RunFor(kStep, kStep);
        EXPECT_EQ(reticleBefore, player->reticle->get_position()) << "without a pixel camera nothing changes";

        // The same mouse position is run again with a camera present, which the aiming needs to
        // turn pixels into a place in the world.
        Ref<Camera2DKit::PixelCamera> pixelCamera = MakePixelCamera();
        RunFor(kStep, kStep);
        const TE::Vector2 view = pixelCamera->get_WorldViewSize();
        // The reach is taken from the shorter side of the view, so it depends on the camera and
        // not on fixed numbers.
        const float reach = std::min(view.x, view.y);
        // With a reach of zero the bounds below would say nothing about the clamping, so the test
        // stops here in that case.
        ASSERT_GT(reach, 0.0f);
        struct Case { const char* name; Vector2f mouse; } cases[] = { { "far corner", Vector2f(1130, 635) }, { "near the middle", Vector2f(600, 330) } };
        for (const Case& c : cases)
        {
            m_Input->SetMousePosition(c.mouse);
            RunFor(kStep, kStep);
            const Vector3 toReticle = player->reticle->get_position() - body->get_position();
            // The reticle may be at most 1.4 times the reach from the body, measured in the plane;
            // the small addition only allows for rounding.
            EXPECT_LE(TE::Vector2(toReticle.x, toReticle.y).get_magnitude(), reach * 1.4f + 1e-4f) << c.name;
            EXPECT_EQ(-1.0f, player->reticle->get_position().z) << c.name;
            // The dot product of two unit vectors is 1 only when they point the same way, so the
            // body's up axis aims at the reticle. The depth is left out because the reticle sits
            // at z = -1.
            EXPECT_NEAR(1.0f, TE::Vector3::Dot(body->get_up(), TE::Vector3(toReticle.x, toReticle.y, 0).get_normalized()), 1e-4f) << c.name;
        }

        // One stick use: stick aiming from now on, within the stick radius
        // (the stick fires too: new grenades).
        UseGrenades(player);
        InputKitDevice& pad = AddPad();
        m_Pads->SetStick(pad, kInputKitRightStick, Vector2f(0, 1));
        RunFor(1.0, kStep);
        EXPECT_EQ(1, player->aimMode);
        // At full deflection the offset has the length of the stick radius, 4.
        EXPECT_NEAR(4.0f, player->reticleOffset.get_magnitude(), 1e-4f);
        m_Pads->SetStick(pad, kInputKitRightStick, Vector2f(0, 0));
        // The position is taken after the stick is released but before another frame runs, so the
        // later comparison also shows that releasing the stick does not pull the reticle back.
        const Vector3 held = player->reticle->get_position();
        m_Input->SetMousePosition(Vector2f(10, 10));
        RunFor(0.5, kStep);
        EXPECT_EQ(held, player->reticle->get_position()) << "the mouse no longer moves it";

        // The aim line runs aimLineLength along the facing from its own place.
        const Vector3 lineStart = player->aimLine->get_transform()->get_position();
        const Vector3 lineEnd = lineStart + body->get_up() * 8.0f;
        // The points are read from the native renderer, which holds what will be drawn, and are
        // compared as world positions.
        const dynamic_array<Vector3f>& points = Native<::LineRenderer>(player->aimLine)->GetPositions();
        ASSERT_EQ(2u, points.size());
        EXPECT_NEAR(0.0f, (Vector3(points[0].x, points[0].y, points[0].z) - lineStart).get_magnitude(), 1e-5f);
        EXPECT_NEAR(0.0f, (Vector3(points[1].x, points[1].y, points[1].z) - lineEnd).get_magnitude(), 1e-5f);
    }

    TEST_F(PlayerTest, LosingHealthPlaysAHurtClipAndFlashesFiveTimes)
    {
        // The last step of this test kills the player, which ends the level and needs the manager.
        MakeManager();
        Ref<Player> player = MakeStartedPlayer();
        Ref<TE::SpriteRenderer> body = AddSprite(player, "Body");
        Ref<TE::SpriteRenderer> badge = AddSprite(player, "Badge");
        badge->get_gameObject()->set_tag(Text(GameTexts::kFlashExemptTag));

        // The player starts with 13, so the first value changes nothing and the second is a gain;
        // neither may sound. The 20 is also kept although it is above the starting health.
        for (int32_t value : { 13, 20 })
        {
            player->SetHealth(value);
            EXPECT_TRUE(Record().Starting("hurt source").empty()) << value;
        }
        EXPECT_EQ(20, player->get_Health());

        player->SetHealth(12);
        EXPECT_EQ((std::vector<std::string>{ "hurt source one shot ouch" }), Record().Texts("hurt source"));
        // A flash is counted when the colour turns red, not for each red frame, so its length does
        // not matter. The hundred frames of 0.01 s cover one second, at the end of which the
        // sprite must be white again.
        int32_t redPhases = 0;
        bool red = false;
        for (int32_t frame = 0; frame < 100; ++frame)
        {
            const bool nowRed = TE::Color::op_Equality(body->get_color(), TE::Color::get_red());
            if (nowRed && !red)
                ++redPhases;
            red = nowRed;
            EXPECT_TRUE(TE::Color::op_Equality(TE::Color::get_white(), badge->get_color())) << "the exempt sprite keeps its colour";
            RunFor(0.01, 0.01);
        }
        EXPECT_EQ(5, redPhases);
        EXPECT_TRUE(TE::Color::op_Equality(TE::Color::get_white(), body->get_color()));

        // With an empty clip array there is nothing to pick, so the hurt step has to skip the
        // sound without reading an element.
        player->hurtClips = Array<Ref<TE::AudioClip>>::New(0);
        // A negative value is stored as 0 and counts as a death.
        player->SetHealth(-4);
        EXPECT_EQ(0, player->get_Health()) << "no clip, no sound, and the health still drops";
        EXPECT_EQ(1u, Record().Texts("hurt source").size());
        EXPECT_TRUE(player->dead);
    }

    TEST_F(PlayerTest, DyingBreaksTheSpritesIntoPiecesAndEndsTheLevelOnce)
    {
        MakeManager();
        // The death shakes the camera, so one must exist for the jolt to be seen.
        Ref<GameCamera> camera = MakeComponent<GameCamera>("GameCamera");
        Ref<Player> player = MakeStartedPlayer();
        player->get_transform()->set_position(Vector3(3, 4, 0));
        Ref<TE::SpriteRenderer> body = AddSprite(player, "Body");
        Ref<TE::SpriteRenderer> gun = AddSprite(player, "Gun");
        // This component marks the sprite as one that stays on the player when the others break
        // off.
        gun->get_gameObject()->AddComponent<KeepAttached>();
        // Durations other than zero make the resets visible; the size slot gets the same value to
        // show that dying leaves it alone.
        Player::statics.weaponDuration = Player::statics.speedDuration = Player::statics.damagerDuration = 3.0f;
        Player::statics.sizeDuration = 3.0f;

        player->Die();
        // Both a null reference and an empty engine handle mean that the piece has no parent any
        // more.
        EXPECT_TRUE(body->get_transform()->get_parent().IsNull() || !body->get_transform()->get_parent());
        EXPECT_TRUE(body->get_gameObject()->GetComponent<TE::SphereCollider>());
        EXPECT_TRUE(body->get_gameObject()->GetComponent<TE::Rigidbody>());
        EXPECT_EQ(kDeadPiecesLayer, body->get_gameObject()->get_layer());
        EXPECT_TRUE(TE::Color::op_Equality(TE::Color::get_red(), body->get_color()));
        EXPECT_TRUE(TE::Object::op_Equality(gun->get_transform()->get_parent(), player->get_transform())) << "the marked sprite stays";
        EXPECT_FALSE(gun->get_gameObject()->GetComponent<TE::Rigidbody>());
        EXPECT_GT(camera->shakeOffset.get_magnitude(), 0.0f) << "the shake's first jolt";
        EXPECT_EQ(0.0f, Player::statics.weaponDuration);
        EXPECT_EQ(0.0f, Player::statics.speedDuration);
        EXPECT_EQ(3.0f, Player::statics.sizeDuration) << "the size slot is left alone";
        EXPECT_TRUE(Player::statics.fireRateActive);
        // The multiplier divides the interval, as 2 halves it, so this tiny value stretches an
        // interval of 0.5 s to about 750 s.
        EXPECT_EQ(0.000666f, Player::statics.fireRateMultiplier);
        EXPECT_EQ(666.0f, Player::statics.fireRateDuration);
        Ref<List<Ref<TE::GameObject>>> effects = SpawnedCopies("Effect");
        ASSERT_EQ(1, effects->get_Count());
        // The effect appears at the player's place but at z = -1.
        EXPECT_EQ(Vector3(3, 4, -1), effects->get_Item(0)->get_transform()->get_position());

        // Refilling the duration shows that the second call runs the resets again, while the
        // checks below show that the effect and the level's end happen only once.
        Player::statics.weaponDuration = 3.0f;
        player->Die();
        EXPECT_EQ(0.0f, Player::statics.weaponDuration) << "a second death repeats the first steps";
        RunFrames(1);
        EXPECT_FALSE(Player::get_Instance());
        EXPECT_EQ(1u, Record().Starting("music clip game over").size());
        EXPECT_EQ(1, SpawnedCopies("Effect")->get_Count()) << "one death effect";
        // The piece was detached by the death and no longer goes with the player's object, so the
        // test has to destroy it itself.
        TE::Object::DestroyImmediate(body->get_gameObject());
    }

    TEST_F(PlayerTest, TouchingAWallReachesThePlayersCollisionMessages)
    {
        Ref<Player> player = MakeStartedPlayer();
        player->get_gameObject()->AddComponent<TE::SphereCollider>();
        // The timer counts only while the touch damage is above zero, so this has to be set before
        // the frames run.
        player->touchDamage = 1;
        player->touchInterval = 0.5f;
        RunFor(1.0, kStep);
        EXPECT_GT(player->touchTimer, 0.5f) << "nothing touched yet";
        Ref<TE::GameObject> wall = MakeGameObject("Wall");
        wall->AddComponent<TE::BoxCollider>();
        // Placing the wall right on the player makes the two colliders overlap, so the contact
        // comes from the physics and not from a direct call.
        wall->get_transform()->set_position(player->get_transform()->get_position());
        RunFor(1.0, kStep);
        // The timer can pass the interval by at most one step before a contact resets it; without
        // contacts it would have reached about 2 s.
        EXPECT_LE(player->touchTimer, 0.5f + kStep) << "each contact past the interval restarts the timer";
    }

    TEST_F(PlayerTest, AReadyTouchTimerRestartsOnAnyContact)
    {
        Ref<Player> player = MakeStartedPlayer();
        player->touchDamage = 1;
        RunFor(1.0, kStep);
        // Eight frames of 0.125 s give 1.0. That is still below the default interval, while the
        // 2.5 reached after the next run is above it.
        const float counted = player->touchTimer;
        EXPECT_NEAR(1.0f, counted, 1e-5f);
        // The contact is built by hand and passed straight to the messages, so the result does not
        // depend on when the physics steps run.
        Ref<TE::Collision> contact = New<TE::Collision>();
        contact->m_Collider = MakeGameObject("Wall")->AddComponent<TE::BoxCollider>();
        player->OnCollisionEnter(contact);
        EXPECT_EQ(counted, player->touchTimer) << "not ready yet";
        RunFor(1.5, kStep);
        // Enter and stay messages share the same timer, so a contact that began too early still
        // counts once the timer is ready.
        player->OnCollisionStay(contact);
        EXPECT_EQ(0.0f, player->touchTimer);
        player->touchDamage = 0;
        RunFor(0.5, kStep);
        EXPECT_EQ(0.0f, player->touchTimer) << "without touch damage the timer stands";
    }

    TEST_F(PlayerTest, AReadyTouchHurtsArmedAndUnarmedEnemiesAsNobody)
    {
        struct Case { const char* tag; bool armed; } cases[] = { { GameTexts::kArmedEnemyTag, true }, { GameTexts::kUnarmedEnemyTag, false } };
        for (const Case& c : cases)
        {
            Ref<Player> player = MakeStartedPlayer();
            player->get_transform()->set_position(Vector3(1.0f, 2.0f, 0.0f));
            player->touchDamage = 2;
            // Setting the timer past the interval makes the very first contact hurt, without
            // running frames to get there.
            player->touchTimer = player->touchInterval + 1.0f;
            Ref<TE::GameObject> enemy = MakeGameObject("Touched");
            enemy->set_tag(Text(c.tag));
            Ref<UnarmedEnemy> unarmed;
            if (c.armed)
                enemy->AddComponent<RecordingEnemy>()->set_enabled(false);
            else
                unarmed = enemy->AddComponent<UnarmedEnemy>();
            // The enemy goes through its start-up first, and its health is set afterwards so that
            // start-up cannot replace the 10.
            RunFrames(1);
            if (unarmed)
                unarmed->SetHealth(10);
            // The list of hits is static and shared by the cases, so it is emptied before the
            // contact.
            RecordingReceiver::Hits().clear();
            Ref<TE::Collision> contact = New<TE::Collision>();
            contact->m_Collider = enemy->AddComponent<TE::BoxCollider>();
            contact->m_RelativeVelocity = Vector3(0.0f, 3.0f, 0.0f);
            player->OnCollisionEnter(contact);
            if (c.armed)
            {
                ASSERT_EQ(1u, RecordingReceiver::Hits().size()) << c.tag;
                const ReceivedHit& hit = RecordingReceiver::Hits()[0];
                EXPECT_EQ(2, hit.amount);
                // The hit carries the neutral tag and not the player's, so it is credited to
                // nobody.
                EXPECT_EQ(GameTexts::kNeutralAttackerTag, hit.attackerTag);
                EXPECT_EQ(0, hit.damageType);
                EXPECT_EQ(Describe(Vector3(1.0f, 2.0f, 0.0f)), Describe(hit.hitPoint)) << "the player's position";
                EXPECT_EQ(Describe(Vector3(0.0f, 3.0f, 0.0f)), Describe(hit.force)) << "the relative velocity";
            }
            else
            {
                // The unarmed enemy's loss is read from its health: 10 - 2 = 8.
                EXPECT_EQ(8, unarmed->GetHealth()) << c.tag;
            }
            EXPECT_EQ(0.0f, player->touchTimer) << c.tag;
            // No frame runs between the two messages, so the timer is still 0 and the second
            // contact must not hurt.
            player->OnCollisionStay(contact);
            // The bound fits both cases: the armed enemy has recorded one hit and the unarmed one
            // records none.
            EXPECT_LE(RecordingReceiver::Hits().size(), 1u) << "the timer restarted: " << c.tag;
            if (unarmed)
            {
                EXPECT_EQ(8, unarmed->GetHealth()) << "the timer restarted";
            }
            TE::Object::DestroyImmediate(player->get_gameObject());
            TE::Object::DestroyImmediate(enemy);
        }
    }
}

namespace
{
    using namespace ActorTests;

    TEST_F(ActorTest, TheLevelsEndClearsEveryPowerUpFlagAndTheGameOverTriggerIsTheSharedOne)
    {
        // Pointers to the five static flags let one loop set them and another check them, so a
        // flag that is not cleared is caught.
        bool* const flags[] = { &Player::statics.fireRateActive, &Player::statics.speedActive, &Player::statics.damagerActive, &Player::statics.sizeActive, &Player::statics.weaponActive };
        for (bool* flag : flags)
            *flag = true;
        Player::statics.weaponDuration = 4.0f;
        Player::statics.ClearPowerUpFlags();
        for (bool* flag : flags)
            EXPECT_FALSE(*flag);
        EXPECT_EQ(4.0f, Player::statics.weaponDuration) << "the flags only";
        // The identifier must equal the hash of entry 4 in the name table, which ties the order of
        // the names to that of the identifiers.
        EXPECT_EQ(TE::Animator::StringToHash(Text(GameTexts::kAnimatorParameterNames[4])), AnimatorParameterIds::Get(AnimatorParameterIds::kGameOver));
    }
}
