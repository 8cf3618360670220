// The sidekick: freeing a captive by touch, the skill bonus, mirroring the
// stick and catching up along a path, and the damage entry with its death.
#include "Scripts/Engine/Math/Color.h"
#include "Scripts/Game/Actors/AnimatorParameterIds.h"
#include "Scripts/Game/Actors/CameraMover.h"
#include "Scripts/Game/Actors/Enemy.h"
#include "Scripts/Game/Actors/SidekickTestSupport.h"
#include "Scripts/Game/Actors/XpPopup.h"
#include "Tests/Support/LogSink.h"

namespace
{
    using namespace SidekickTests;

    // The captive's freeing XP by difficulty 1-4.
    void SetFreeingXp(const Ref<Sidekick>& s)
    {
        // The four amounts differ, so the XP counter alone shows which field was read. Difficulty
        // 0 has no amount of its own: the test below expects 20 there, the same as at difficulty
        // 2.
        s->freeingXpDifficulty1 = 10;
        s->freeingXpDifficulty2 = 20;
        s->freeingXpDifficulty3 = 30;
        s->freeingXpDifficulty4 = 40;
    }

    // Each case builds a waiting captive, checks its locked state, brings a toucher into contact
    // twice and compares the counters, layer, weapon, meter, sound and effect. The same
    // expectations serve both outcomes through c.frees, so a touch that must not free is checked
    // against every effect that a freeing one has.
    TEST_F(SidekickTest, ATouchFreesAWaitingCaptiveOnceWhenThePlayerOrAFreeSidekickTouchesIt)
    {
        // The last three are sidekicks that differ only in two flags: placed free has captive off,
        // a freed captive has captive and freed on, and a waiting captive has captive on and freed
        // off. Only the last must be unable to free another.
        enum Toucher { kPlayer, kFreeSidekick, kFreedCaptive, kWaitingCaptive };
        struct Case { const char* name; Toucher toucher; int32_t difficulty; bool unarmed; bool frees; int32_t xp; } cases[] = {
            { "the player at difficulty 2", kPlayer, 2, false, true, 20 },
            { "the player at difficulty 0", kPlayer, 0, false, true, 20 },
            { "the player at difficulty 1", kPlayer, 1, false, true, 10 },
            { "the player at difficulty 3", kPlayer, 3, false, true, 30 },
            { "the player at difficulty 4, unarmed", kPlayer, 4, true, true, 40 },
            { "a sidekick placed free", kFreeSidekick, 2, false, true, 20 },
            { "a freed captive", kFreedCaptive, 2, false, true, 20 },
            { "a waiting captive", kWaitingCaptive, 2, false, false, 0 },
        };
        // The player starts far to the left, out of contact with the captives, which stand at x 10
        // to 80. One player serves the whole table and is moved by the first five cases.
        Ref<Player> player = MakeIdlePlayer(Vector3(-100.0f, 0.0f, 0.0f));
        Ref<TE::GameObject> effect = MakeGameObject("FreedEffect");
        // Copies take the tag along, which is how SpawnedCopies finds them later.
        effect->set_tag(Text("Effect"));
        float x = 0.0f;
        for (const Case& c : cases)
        {
            // Every case gets its own spot 10 units on, clear of whatever the case before left
            // behind, the player included.
            x += 10.0f;
            SetPreference(GameTexts::kDifficultyKey, c.difficulty);
            Ref<TE::AudioSource> sound = StandIn<TE::AudioSource>("freed sound");
            Ref<Sidekick> captive = MakeSidekick(Vector3(x, 0.0f, 0.0f), [&](const Ref<Sidekick>& s) {
                s->captive = true;
                s->unarmed = c.unarmed;
                // The last three captives are freed well away from the player, which stays near x
                // 50 after the fifth case. The huge pathDistance keeps them from setting off after
                // it, or being teleported, while they are checked.
                s->pathDistance = 1e6f;
                s->freedEffectPrefab = effect;
                s->freedSound = sound;
                s->freedObject = Child(s->get_gameObject(), "Freed");
                s->freedObject->SetActive(false);
                SetFreeingXp(s);
            });
            Ref<TE::GameObject> toucher = player->get_gameObject();
            // The toucher waits 5 units above the captive, so the locked state can be checked
            // before there is a contact. It holds its position, so only the test moves it.
            if (c.toucher != kPlayer)
                toucher = MakeSidekick(Vector3(x, 5.0f, 0.0f), [&](const Ref<Sidekick>& s) {
                    s->holdPosition = true;
                    s->captive = c.toucher != kFreeSidekick;
                    s->freed = c.toucher == kFreedCaptive;
                })->get_gameObject();
            // One step lets the captive put itself into its waiting state, which the next four
            // checks read.
            RunFor(kStep, kStep);
            EXPECT_EQ(Sidekick::kPrisonerLayer, captive->get_gameObject()->get_layer()) << c.name;
            EXPECT_FALSE(captive->weaponObject->get_activeSelf()) << c.name;
            EXPECT_FALSE(captive->healthBar->get_transform()->get_parent()->get_gameObject()->get_activeSelf()) << c.name << ": the meter";
            EXPECT_FALSE(captive->active) << c.name;

            // The counters run on from case to case, so the expectation is built on a reading
            // taken just before the touch. The first value counts prisoners and the second their
            // XP: at difficulty 3 a reading of {2, 30} must become {3, 60}.
            const std::vector<int32_t> before = Counters(kFreedPrisoners, 2);
            // Half a unit to the side is close enough for the two bodies to touch, and the steps
            // that follow let the contact be reported.
            toucher->get_transform()->set_position(Vector3(x + 0.5f, 0.0f, 0.0f));
            RunFor(4 * kStep, kStep);
            // Apart and together again: a new contact.
            toucher->get_transform()->set_position(Vector3(x, 5.0f, 0.0f));
            // The steps spent apart end the first contact. Without them the second approach would
            // be the same touch going on, and the test could not show that a freed captive ignores
            // a new one.
            RunFor(2 * kStep, kStep);
            toucher->get_transform()->set_position(Vector3(x + 0.5f, 0.0f, 0.0f));
            RunFor(2 * kStep, kStep);
            std::vector<int32_t> expected = before;
            if (c.frees)
                expected = { before[0] + 1, before[1] + c.xp };
            EXPECT_EQ(expected, Counters(kFreedPrisoners, 2)) << c.name << ": one freed prisoner and its XP, once";
            EXPECT_EQ(c.frees, captive->freed) << c.name;
            EXPECT_EQ(c.frees, captive->active) << c.name;
            EXPECT_EQ(c.frees ? Sidekick::kFreedLayer : Sidekick::kPrisonerLayer, captive->get_gameObject()->get_layer()) << c.name;
            // Being freed brings the weapon out only for an armed sidekick; the unarmed case is
            // freed in every other respect.
            EXPECT_EQ(c.frees && !c.unarmed, captive->weaponObject->get_activeSelf()) << c.name;
            EXPECT_EQ(c.frees, captive->healthBar->get_transform()->get_parent()->get_gameObject()->get_activeSelf()) << c.name << ": the meter";
            EXPECT_EQ(c.frees, captive->freedObject->get_activeSelf()) << c.name;
            EXPECT_EQ(c.frees ? 1u : 0u, Record().Starting("freed sound play").size()) << c.name;
            EXPECT_EQ(c.xp, captive->lastFreeingXp) << c.name;
            EXPECT_EQ(c.frees ? 1 : 0, SpawnedCopies("Effect")->get_Count()) << c.name << ": the freed effect";
            // Another second takes the effect past its lifetime. The prefab carries the same tag
            // and still exists, so the zero is a count of copies alone.
            RunFor(1.0, kStep);
            EXPECT_EQ(0, SpawnedCopies("Effect")->get_Count()) << c.name << ": it lives 1 s";
            // The sound check counts calls by their opening text, so calls left over from this
            // case would be added to the next one's.
            Record().calls.clear();
            TE::Object::DestroyImmediate(captive->get_gameObject());
            // The player is used again by later cases and has to stay; a sidekick toucher belongs
            // to this case only.
            if (c.toucher != kPlayer)
                TE::Object::DestroyImmediate(toucher);
        }
    }

    TEST_F(SidekickTest, AWaitingCaptiveAimsAtTheReticleAndCanBeHurt)
    {
        // The second vector is the point the captive is expected to aim at, seen from its place at
        // the origin.
        MakeIdlePlayer(Vector3(-20.0f, 0.0f, 0.0f), Vector3(3.0f, 3.0f, 0.0f));
        Ref<Sidekick> captive = MakeSidekick(Vector3(0.0f, 0.0f, 0.0f), [](const Ref<Sidekick>& s) {
            s->captive = true;
            s->pathDistance = 1e6f;
        });
        RunFor(2 * kStep, kStep);
        // Euler angles are read back from 0 up to 360, so a turn of -45 degrees comes out as 315,
        // and 315 - 360 gives -45 again.
        EXPECT_NEAR(-45.0f, captive->get_transform()->get_eulerAngles().z - 360.0f, 1e-3f) << "up points at (3, 3)";
        // Waiting is no protection: 4 of the 10 health points go, which leaves 6.
        captive->TakeDamage(4, Text(GameTexts::kArmedEnemyTag), 1, Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 0.0f));
        EXPECT_EQ(6, captive->health);
    }

    // The first half runs with skills loaded but no player, the second with both. Several steps
    // are run each time, so a bonus applied at every step would show up as a maximum beyond 15.
    TEST_F(SidekickTest, TheSkillBonusRaisesTheMaximumOnceAndNeedsAPlayer)
    {
        Player::statics.skillsLoaded = true;
        Player::statics.sidekickHealthFactor = 0.5f;
        Ref<Sidekick> alone = MakeSidekick(Vector3(0.0f, 0.0f, 0.0f));
        RunFor(3 * kStep, kStep);
        EXPECT_EQ(10, alone->maxHealth) << "no player, no bonus";
        EXPECT_FALSE(alone->healthBonusApplied);
        // The first sidekick must go before the player appears, or it would gain the bonus too and
        // be a second sidekick in the scene.
        TE::Object::DestroyImmediate(alone->get_gameObject());

        MakeIdlePlayer(Vector3(0.0f, 0.0f, 0.0f));
        // Setting the factor again after the player is made keeps the expected 15 independent of
        // anything that making the player does to the statics.
        Player::statics.sidekickHealthFactor = 0.5f;
        Ref<Sidekick> sidekick = MakeSidekick(Vector3(2.0f, 0.0f, 0.0f), [](const Ref<Sidekick>& s) { s->pathDistance = 1e6f; });
        // Health is lowered before the bonus is applied, so that the later 15 proves a refill and
        // not just a raised maximum.
        sidekick->SetHealth(4);
        RunFor(3 * kStep, kStep);
        EXPECT_EQ(15, sidekick->maxHealth) << "10 x 1.5, once";
        EXPECT_EQ(15, sidekick->health) << "refilled";
        EXPECT_EQ(15, sidekick->meterMaximum);
    }

    // Speed is measured as the distance covered in one second with the stick fully to the right.
    // The player's multiplier is 3 and the sidekick's 2, so reading the wrong slot would give 15
    // rather than 5 or 10.
    TEST_F(SidekickTest, AFreeSidekickMirrorsTheLeftStickAtItsOwnSpeedSlot)
    {
        InputKitDevice& pad = AddPad();
        MakeIdlePlayer(Vector3(0.0f, 0.0f, 0.0f));
        struct Case { const char* name; bool ownSlot; bool playersSlot; float perSecond; } cases[] = {
            { "the stick x moveSpeed", false, false, 5.0f },
            { "the player's speed slot is not the sidekick's", false, true, 5.0f },
            { "its own speed slot x 2", true, false, 10.0f },
        };
        for (const Case& c : cases)
        {
            Ref<Sidekick> sidekick = MakeSidekick(Vector3(0.0f, 3.0f, 0.0f), [](const Ref<Sidekick>& s) { s->pathDistance = 1e6f; });
            Sidekick::statics.speedActive = c.ownSlot;
            Sidekick::statics.speedMultiplier = 2.0f;
            // The slot must outlast the measurement; if it ran out during the second, the distance
            // would fall between 5 and 10.
            Sidekick::statics.speedDuration = 100.0f;
            Player::statics.speedActive = c.playersSlot;
            Player::statics.speedMultiplier = 3.0f;
            m_Pads->SetStick(pad, kInputKitLeftStick, Vector2f(1.0f, 0.0f));
            // A short run-in lets the sidekick reach its steady speed, so the start-up does not
            // shorten the measured distance.
            RunFor(0.2, kStep);
            sidekick->animator = StandIn<TE::Animator>("animator");
            const Vector3 start = sidekick->get_transform()->get_position();
            RunFor(1.0, kStep);
            EXPECT_NEAR(c.perSecond, (sidekick->get_transform()->get_position() - start).get_magnitude(), 0.05f) << c.name;
            EXPECT_EQ("animator bool " + std::to_string(AnimatorParameterIds::Get(AnimatorParameterIds::kMoving)) + " on", Record().Texts("animator").back()) << c.name;
            // The stick is shared by all the cases, so it goes back to rest and the next sidekick
            // is not made under a pushed stick.
            m_Pads->SetStick(pad, kInputKitLeftStick, Vector2f(0.0f, 0.0f));
            TE::Object::DestroyImmediate(sidekick->get_gameObject());
        }
    }

    // Unit tiles: a wall between the top and the bottom row, open at its
    // right end, so the path from the top runs right, down and back left.
    const std::vector<std::string> kBend = {
        "....................",
        "....................",
        "....................",
        "##############......",
        "##############......",
        "##############......",
        "##############......",
        "##############......",
        "....................",
        "....................",
        "....................",
    };
    // Columns run right from x 0 and rows run down from y 0, with tile centres at the halves. The
    // start is therefore column 10 of row 1 and the end column 0 of row 9. The wall fills columns
    // 0 to 13 of rows 3 to 7, so a path has to pass through column 14 or further right.
    const Vector3 kBendStart(10.5f, -1.5f, 0.0f);
    const Vector3 kBendEnd(0.5f, -9.5f, 0.0f);

    // Both outcomes of being too far away are tested by the same method: the sidekick is held for
    // one step to settle, then released, and UpdateMovement is called by hand so that exactly one
    // decision is looked at.
    TEST_F(SidekickTest, FarFromThePlayerASidekickFollowsAPathOrIsTeleportedOntoThePlayer)
    {
        Ref<Player> player = MakeIdlePlayer(Vector3(0.5f, -2.5f, 0.0f));
        // 6.5 units away across a wall that closes the map: no path.
        Ref<TilePathService> closed = MakePathMap({ "..........", "##########", ".........." });
        // Without the hold, the step that follows could already make the decision under test.
        Ref<Sidekick> stranded = MakeSidekick(Vector3(7.0f, -0.5f, 0.0f), [](const Ref<Sidekick>& s) { s->holdPosition = true; });
        RunFor(kStep, kStep);
        stranded->holdPosition = false;
        stranded->UpdateMovement();
        EXPECT_FALSE(stranded->followingPath);
        EXPECT_EQ(Describe(player->get_transform()->get_position()), Describe(stranded->get_transform()->get_position())) << "teleported";
        // The sidekick, the map and the player all go before the second half, so that its path
        // search and its distance check meet only the new map and the new player.
        TE::Object::DestroyImmediate(stranded->get_gameObject());
        TE::Object::DestroyImmediate(closed->get_gameObject());
        TE::Object::DestroyImmediate(player->get_gameObject());

        // The bend: the path goes round the wall, less its start tile.
        MakePathMap(kBend);
        player = MakeIdlePlayer(kBendEnd);
        Ref<Sidekick> sidekick = MakeSidekick(kBendStart, [](const Ref<Sidekick>& s) { s->holdPosition = true; });
        RunFor(kStep, kStep);
        sidekick->holdPosition = false;
        sidekick->UpdateMovement();
        EXPECT_TRUE(sidekick->followingPath);
        Ref<List<Vector3>> path = New<List<Vector3>>();
        // The reference path comes from the same service and the same two end points, so the test
        // does not depend on which of several equally short routes the search picks.
        ASSERT_TRUE(TilePathService::FindPathStatic(path, kBendStart, kBendEnd));
        // The path's first entry is the tile the sidekick already stands on and is left out, so
        // waypoint 0 is path entry 1. The assertion stops the test before the loop could index
        // past either list.
        ASSERT_EQ(path->get_Count() - 1, sidekick->waypoints->get_Count());
        for (int32_t i = 0; i < sidekick->waypoints->get_Count(); ++i)
            EXPECT_EQ(Describe(path->get_Item(i + 1)), Describe(sidekick->waypoints->get_Item(i))) << "waypoint " << i;
    }

    // Waypoints are put in by hand on an open map, and the sidekick is run one step at a time to
    // see how near it comes to each before it leaves the list.
    TEST_F(SidekickTest, FollowingDropsEachWaypointWithinThreeAndEndsWithTheList)
    {
        MakePathMap(std::vector<std::string>(11, std::string(20, '.')));
        MakeIdlePlayer(kBendEnd);
        // pathStopDistance below the fixed reach; no new path once done.
        Ref<Sidekick> sidekick = MakeSidekick(Vector3(0.5f, -1.5f, 0.0f), [](const Ref<Sidekick>& s) {
            s->holdPosition = true;
            // At 0.5 this lies well below the fixed reach of 3, so the measured distances tell
            // which of the two limits drops a waypoint.
            s->pathStopDistance = 0.5f;
            s->pathDistance = 1e6f;
        });
        RunFor(kStep, kStep);
        // The route leads 10 units right and then 8 down. When the first point is dropped, the
        // second is still more than 8 units off, so one step cannot drop both.
        const Vector3 points[] = { Vector3(10.5f, -1.5f, 0.0f), Vector3(10.5f, -9.5f, 0.0f) };
        for (Vector3 point : points)
            sidekick->waypoints->Add(point);
        sidekick->followingPath = true;
        sidekick->holdPosition = false;
        // The distance to each waypoint at the start of the step that dropped it.
        std::vector<float> dropped;
        // The step limit ends the loop if a waypoint is never reached; the check after it then
        // fails instead of hanging.
        for (int32_t steps = 0; steps < 500 && sidekick->followingPath; ++steps)
        {
            const int32_t left = sidekick->waypoints->get_Count();
            const Vector3 before = sidekick->get_transform()->get_position();
            RunFor(kStep, kStep);
            // The index follows from the count before the step: with 2 left the dropped one is
            // points[0], with 1 left it is points[1].
            if (sidekick->waypoints->get_Count() < left)
                dropped.push_back(TE::Vector3::Distance(before, points[2 - left]));
        }
        EXPECT_FALSE(sidekick->followingPath) << "the list used up";
        ASSERT_EQ(2u, dropped.size());
        for (float distance : dropped)
        {
            // A waypoint goes in the first step that starts inside 3, so the distance is short of
            // 3 by no more than one step's travel, for which 0.15 is allowed. Waiting for
            // pathStopDistance would have given values near 0.5.
            EXPECT_GT(distance, 2.85f) << "dropped within 3, not within pathStopDistance";
            EXPECT_LT(distance, 3.0f);
        }
        // With the list used up and no stick pushed, nothing drives the sidekick any more; a small
        // drift is allowed for slowing down.
        const Vector3 stop = sidekick->get_transform()->get_position();
        RunFor(0.2, kStep);
        EXPECT_LT(TE::Vector3::Distance(stop, sidekick->get_transform()->get_position()), 0.15f) << "back to the resting stick";
    }

    // The sidekick is moved into the wall while it follows a path, and FollowPath is then called
    // once by hand, so the teleport and the steering after it are seen to come from the same call.
    TEST_F(SidekickTest, OnABlockedCellAFollowingSidekickIsTeleportedAndGoesOn)
    {
        MakePathMap(kBend);
        MakeIdlePlayer(kBendEnd);
        // Nothing holds this one, so its first step starts the path: the player is 10 units across
        // and 8 down, about 12.8 away.
        Ref<Sidekick> sidekick = MakeSidekick(kBendStart);
        RunFor(kStep, kStep);
        ASSERT_TRUE(sidekick->followingPath);
        sidekick->get_transform()->set_position(Vector3(5.5f, -5.5f, 0.0f)); // in the wall
        sidekick->FollowPath();
        EXPECT_FALSE(sidekick->followingPath);
        EXPECT_EQ(Describe(kBendEnd), Describe(sidekick->get_transform()->get_position())) << "teleported";
        // The teleport does not cut the call short: following is off, yet the motor has still been
        // given a speed.
        EXPECT_GT(sidekick->motor->get_Speed(), 0.0f) << "the step goes on towards the waypoint";
    }

    // Two conditions must hold together, a stick off its rest and a player close by. The first
    // case has both, the second lacks the stick, and the third lacks the closeness, being 4 units
    // from the player instead of 2.
    TEST_F(SidekickTest, NearThePlayerAMovedStickEndsPathFollowing)
    {
        InputKitDevice& pad = AddPad();
        MakePathMap(kBend);
        MakeIdlePlayer(kBendEnd);
        struct Case { Vector2f stick; Vector3 position; bool following; } cases[] = {
            { Vector2f(0.5f, 0.0f), Vector3(2.5f, -9.5f, 0.0f), false },
            { Vector2f(0.0f, 0.0f), Vector3(2.5f, -9.5f, 0.0f), true },
            { Vector2f(0.0f, -0.5f), Vector3(4.5f, -9.5f, 0.0f), true },
        };
        for (const Case& c : cases)
        {
            // The hold keeps the sidekick at the chosen distance during the settling step, so the
            // direct call below starts from c.position.
            Ref<Sidekick> sidekick = MakeSidekick(c.position, [](const Ref<Sidekick>& s) { s->holdPosition = true; });
            m_Pads->SetStick(pad, kInputKitLeftStick, c.stick);
            RunFor(kStep, kStep);
            sidekick->followingPath = true;
            sidekick->waypoints->Clear();
            // The single waypoint lies at least 15 units away, far outside the reach of 3. The
            // list cannot run out in this call, so only the stick can end the following.
            sidekick->waypoints->Add(Vector3(19.5f, -9.5f, 0.0f));
            sidekick->FollowPath();
            EXPECT_EQ(c.following, sidekick->followingPath) << "stick (" << c.stick.x << ", " << c.stick.y << ") at x " << c.position.x;
            TE::Object::DestroyImmediate(sidekick->get_gameObject());
        }
    }

    // Both are given every cause to move: the stick is pushed fully right, and they stand more
    // than 8 units from the player, with a closed wall in the held one's way. A free sidekick
    // would walk or be teleported.
    TEST_F(SidekickTest, AHeldSidekickAndAWaitingCaptiveNeverMove)
    {
        InputKitDevice& pad = AddPad();
        MakePathMap({ "..........", "##########", ".........." });
        MakeIdlePlayer(Vector3(0.5f, -2.5f, 0.0f));
        m_Pads->SetStick(pad, kInputKitLeftStick, Vector2f(1.0f, 0.0f));
        Ref<Sidekick> held = MakeSidekick(Vector3(8.5f, -0.5f, 0.0f), [](const Ref<Sidekick>& s) { s->holdPosition = true; });
        Ref<Sidekick> captive = MakeSidekick(Vector3(8.5f, 2.5f, 0.0f), [](const Ref<Sidekick>& s) { s->captive = true; });
        RunFor(0.5, kStep);
        // Positions are compared as text after half a second, with no tolerance for drift.
        EXPECT_EQ(Describe(Vector3(8.5f, -0.5f, 0.0f)), Describe(held->get_transform()->get_position()));
        EXPECT_EQ(Describe(Vector3(8.5f, 2.5f, 0.0f)), Describe(captive->get_transform()->get_position()));
    }

    // The same hit is dealt with no guard on and then with each guard on alone. The first case
    // proves that the hit does land, 10 - 4 = 6, without which the three unchanged values of 10
    // would show nothing.
    TEST_F(SidekickTest, NoDamageWhileTheDamagerRunsTheLevelIsCompleteOrTheCameraGlides)
    {
        Ref<TE::GameObject> hit = MakeGameObject("HitEffect");
        hit->set_tag(Text("Effect"));
        Ref<TE::GameObject> camera = MakeGameObject("Camera");
        camera->set_tag(Text(GameTexts::kMainCameraTag));
        Ref<CameraMover> mover = camera->AddComponent<CameraMover>();
        struct Case { const char* name; bool damager; bool complete; bool gliding; int32_t health; } cases[] = {
            { "no guard", false, false, false, 6 },
            { "the player's damager slot", true, false, false, 10 },
            { "the level complete", false, true, false, 10 },
            { "the camera gliding", false, false, true, 10 },
        };
        for (const Case& c : cases)
        {
            Ref<Sidekick> sidekick = MakeSidekick(Vector3(0.0f, 0.0f, 0.0f), [&](const Ref<Sidekick>& s) { s->hitEffectPrefab = hit; });
            Player::statics.damagerActive = c.damager;
            LevelManager::levelComplete = c.complete;
            // All three guards are set in every case, so none carries over from the case before.
            mover->set_IsMoving(c.gliding);
            sidekick->TakeDamage(4, Text(GameTexts::kArmedEnemyTag), 1, Vector3(1.0f, 2.0f, 0.0f), Vector3(0.0f, 0.0f, 0.0f));
            EXPECT_EQ(c.health, sidekick->health) << c.name;
            Ref<List<Ref<TE::GameObject>>> effects = SpawnedCopies("Effect");
            // A health below 10 stands for a hit that landed: it then calls for one effect and the
            // two sound calls, and otherwise for none of them.
            ASSERT_EQ(c.health < 10 ? 1 : 0, effects->get_Count()) << c.name;
            if (effects->get_Count() > 0)
            {
                // The effect appears at the hit point but one unit lower in z, at -1.
                EXPECT_EQ(Describe(Vector3(1.0f, 2.0f, -1.0f)), Describe(effects->get_Item(0)->get_transform()->get_position())) << c.name;
                // Removed by hand, or the next case would count this copy as its own.
                TE::Object::DestroyImmediate(effects->get_Item(0));
            }
            EXPECT_EQ(c.health < 10 ? 2u : 0u, Record().Starting("hurt source").size()) << c.name << ": the clip and its play";
            Record().calls.clear();
            TE::Object::DestroyImmediate(sidekick->get_gameObject());
        }
        // Statics outlive the test, so the guards are switched off for whatever runs next.
        Player::statics.damagerActive = false;
        LevelManager::levelComplete = false;
        mover->set_IsMoving(false);
    }

    // Every case hits twice in one frame with more damage than the sidekick has health. The second
    // hit falls on one that is dead but not yet removed, so every counter must still have moved by
    // one death only.
    TEST_F(SidekickTest, AKillingHitAwardsTheDeathXpAndCountsTheDeathOnce)
    {
        Ref<TE::GameObject> popup = PoolPrefab("XpPopup", nullptr, [](const Ref<TE::GameObject>& prefab) { prefab->AddComponent<XpPopup>(); });
        // Copies lose the stand-ins, so the one parked copy gets them.
        Ref<TE::Transform> parked = s_Pool.Get()->Spawn(popup);
        Ref<XpPopup> shown = parked->GetComponent<XpPopup>();
        shown->popupAnimator = StandIn<TE::Animator>("popup animator");
        shown->xpText = StandIn<TE::TextMesh>("xp");
        shown->alternateXpText = StandIn<TE::TextMesh>("alternate");
        // Returned to the pool, this copy is the one handed out when the dying sidekick spawns its
        // popup, so its text ends up in the record.
        s_Pool.Get()->Despawn(parked);
        Ref<GameCamera> camera = MakeComponent<GameCamera>("GameCamera");
        // Offsets are places within a row of counters. Types 2 and 7 land at 1 and 6, one below
        // the type, while type 0 lands in the last place, 7. A byEnemyOffset of -1 means that no
        // enemy counter may move, as for type 7 and for a hit by the player.
        struct Case { const char* attacker; int32_t type; int32_t deathOffset; int32_t byEnemyOffset; } cases[] = {
            { GameTexts::kArmedEnemyTag, 2, 1, 1 },
            { GameTexts::kArmedEnemyTag, 7, 6, -1 },
            { GameTexts::kPlayerTag, 0, 7, -1 },
        };
        for (const Case& c : cases)
        {
            Ref<Sidekick> sidekick = MakeSidekick(Vector3(3.0f, 4.0f, 0.0f), [](const Ref<Sidekick>& s) {
                s->maxHealth = 3;
                // Only the difficulty 2 amount is set, and it is the one expected in both the XP
                // counter and the popup text.
                s->deathXpDifficulty2 = 7;
                s->showXpPopup = true;
            });
            sidekick->xpPopupPrefab = popup;
            Ref<TE::SpriteRenderer> body = Child(sidekick->get_gameObject(), "Body")->AddComponent<TE::SpriteRenderer>();
            const std::vector<int32_t> xpBefore = Counters(kXp, 1);
            const std::vector<int32_t> deathsBefore = Counters(kSidekickDeaths, 8);
            const std::vector<int32_t> byEnemiesBefore = Counters(kDeathsByEnemies, 6);
            for (int32_t hit = 0; hit < 2; ++hit)
                sidekick->TakeDamage(5, Text(c.attacker), c.type, Vector3(0.0f, 0.0f, 0.0f), Vector3(1.0f, 0.0f, 0.0f));
            // Damage of 5 against 3 health ends at 0, not at -2.
            EXPECT_EQ(0, sidekick->health);
            EXPECT_EQ(xpBefore[0] + 7, Counter(kXp)) << c.attacker << " " << c.type << ": the death XP once";
            std::vector<int32_t> deaths = deathsBefore;
            ++deaths[c.deathOffset];
            EXPECT_EQ(deaths, Counters(kSidekickDeaths, 8)) << c.attacker << " " << c.type;
            // The whole row is compared and not just one entry, so a death booked in a wrong place
            // fails as well.
            std::vector<int32_t> byEnemies = byEnemiesBefore;
            if (c.byEnemyOffset >= 0)
                ++byEnemies[c.byEnemyOffset];
            EXPECT_EQ(byEnemies, Counters(kDeathsByEnemies, 6)) << c.attacker << " " << c.type;
            EXPECT_EQ((std::vector<std::string>{ std::string("alternate text 7") + GameTexts::kXpSuffix }), Record().Texts("alternate")) << "one popup";
            EXPECT_EQ(kDeadPiecesLayer, body->get_gameObject()->get_layer()) << "broken off";
            EXPECT_TRUE(body->get_gameObject()->GetComponent<TE::Rigidbody>());
            EXPECT_GT(camera->shakeOffset.get_magnitude(), 0.0f);
            // Destruction takes effect at the end of the frame, so the instance can still be
            // reached here and is gone only after the next step.
            EXPECT_TRUE(Sidekick::get_Instance()) << "alive to the end of the frame";
            RunFor(kStep, kStep);
            EXPECT_FALSE(sidekick);
            EXPECT_FALSE(Sidekick::get_Instance()) << "none once the object is gone";
            // The broken-off piece is no longer part of the sidekick and can outlive it, so it is
            // removed separately.
            if (body)
                TE::Object::DestroyImmediate(body->get_gameObject());
            s_Pool.Get()->Despawn(parked); // the data's timed despawn
            Record().calls.clear();
        }
    }

    // Two sidekicks are alive, and the static calls must reach the one that awoke last. The stored
    // health may exceed the maximum, while the ratio shown on the meter stops at 1.
    TEST_F(SidekickTest, TheStaticsActOnTheRegisteredSidekickAndTheMeterNeverPassesFull)
    {
        MakeIdlePlayer(Vector3(0.0f, 0.0f, 0.0f));
        MakeSidekick(Vector3(1.0f, 0.0f, 0.0f));
        Ref<Sidekick> registered = MakeSidekick(Vector3(2.0f, 0.0f, 0.0f), [](const Ref<Sidekick>& s) { s->showHealthBar = true; });
        EXPECT_TRUE(TE::Object::op_Equality(registered->get_transform(), Sidekick::get_Instance())) << "the last awoken";
        Sidekick::SetHealthStatic(20);
        // The value is kept as given, 20 against a maximum of 10; only the ratio, which would be
        // 2, is limited.
        EXPECT_EQ(20, Sidekick::GetRegisteredValue());
        RunFor(kStep, kStep);
        EXPECT_EQ(1.0f, registered->healthRatio) << "20 of 10";
        EXPECT_EQ(Describe(Vector3(1.0f, 1.0f, 1.0f)), Describe(registered->healthBar->get_transform()->get_localScale()));
        Sidekick::SetHealthStatic(4);
        RunFor(kStep, kStep);
        EXPECT_FLOAT_EQ(0.4f, registered->healthRatio);
        // The bar shrinks along x alone: 4 of 10 gives a scale of 0.4, with y and z left at 1.
        EXPECT_EQ(Describe(Vector3(0.4f, 1.0f, 1.0f)), Describe(registered->healthBar->get_transform()->get_localScale()));
    }

    // Three sprites tell the rules apart: body flashes, badge is exempt by its tag, and late is
    // added once the flash has begun and so is not in its list.
    TEST_F(SidekickTest, TheHurtFlashRunsFivePhasesOverTheSpritesTakenAtItsStart)
    {
        Ref<Sidekick> sidekick = MakeSidekick(Vector3(0.0f, 0.0f, 0.0f));
        Ref<TE::SpriteRenderer> body = Child(sidekick->get_gameObject(), "Body")->AddComponent<TE::SpriteRenderer>();
        Ref<TE::SpriteRenderer> badge = Child(sidekick->get_gameObject(), "Badge")->AddComponent<TE::SpriteRenderer>();
        badge->get_gameObject()->set_tag(Text(GameTexts::kFlashExemptTag));
        sidekick->SetHealth(12);
        EXPECT_TRUE(Record().Starting("hurt source").empty()) << "a rise plays nothing";
        // From 12 down to 8 is a loss, so this call plays the sound and starts the flash; the rise
        // to 12 before it did neither.
        sidekick->SetHealth(8);
        EXPECT_EQ((std::vector<std::string>{ "hurt source clip ouch", "hurt source play" }), Record().Texts("hurt source"));
        Ref<TE::SpriteRenderer> late = Child(sidekick->get_gameObject(), "Late")->AddComponent<TE::SpriteRenderer>();
        int32_t redPhases = 0;
        // Holding the last frame's state makes a red phase count once, on the change to red,
        // however many frames it lasts.
        bool red = false;
        // One second is sampled in frames of 0.01 s. The colours are read before each step, so the
        // state straight after the hit is seen too.
        for (int32_t frame = 0; frame < 100; ++frame)
        {
            const bool nowRed = TE::Color::op_Equality(body->get_color(), TE::Color::get_red());
            if (nowRed && !red)
                ++redPhases;
            red = nowRed;
            EXPECT_TRUE(TE::Color::op_Equality(TE::Color::get_white(), badge->get_color())) << "exempt";
            EXPECT_TRUE(TE::Color::op_Equality(TE::Color::get_white(), late->get_color())) << "not in the list taken at the start";
            RunFor(0.01, 0.01);
        }
        EXPECT_EQ(5, redPhases);
        EXPECT_TRUE(TE::Color::op_Equality(TE::Color::get_white(), body->get_color()));
    }

    // No damage call is made by the test: the enemy's own contact has to deal it, and the counters
    // then show under which tag and type the hits were reported.
    TEST_F(SidekickTest, AnArmedEnemysTouchHurtsASidekickAsTheEnemyWithTypeNothing)
    {
        Ref<Sidekick> sidekick = MakeSidekick(Vector3(0.0f, 0.0f, 0.0f), [](const Ref<Sidekick>& s) {
            // Two points of health take two touches to use up, so the repeat after the interval is
            // tested along with the first hit.
            s->maxHealth = 2;
            s->holdPosition = true;
        });
        Ref<TE::GameObject> holder = MakeGameObject("Enemy");
        // The enemy is put together while inactive and switched on last, so it begins to run with
        // its tag, place and touch interval already set.
        holder->SetActive(false);
        holder->set_tag(Text(GameTexts::kArmedEnemyTag));
        holder->get_transform()->set_position(Vector3(0.9f, 0.0f, 0.0f));
        AddBody(holder);
        holder->AddComponent<TE::BoxCollider>();
        holder->AddComponent<MovementMotor>();
        Ref<Enemy> enemy = holder->AddComponent<Enemy>();
        enemy->touchDamageInterval = 0.1f;
        holder->SetActive(true);
        const std::vector<int32_t> deathsBefore = Counters(kSidekickDeaths, 8);
        const std::vector<int32_t> byEnemiesBefore = Counters(kDeathsByEnemies, 6);
        // The loop ends as soon as the sidekick is destroyed; the limit of 100 steps only bounds a
        // failing run.
        for (int32_t frame = 0; frame < 100 && sidekick; ++frame)
            RunFor(kStep, kStep);
        EXPECT_FALSE(sidekick) << "two touches past the interval";
        std::vector<int32_t> deaths = deathsBefore;
        ++deaths[7];
        EXPECT_EQ(deaths, Counters(kSidekickDeaths, 8)) << "type 0";
        std::vector<int32_t> byEnemies = byEnemiesBefore;
        // Type 0 goes to the last of the six places. The same type from the player moves none of
        // them, so the tag decides.
        ++byEnemies[5];
        EXPECT_EQ(byEnemies, Counters(kDeathsByEnemies, 6)) << "by the armed-enemy tag";
    }

    // Weapon, damager and size slots get 0.1 s each and are checked after one step and again after
    // 0.2 s more. The player's weapon slot gets the same time, so a sidekick that counted down the
    // wrong statics would switch it off.
    TEST_F(SidekickTest, TheSidekicksOwnSlotsRunOutAndLeaveThePlayersAlone)
    {
        MakeIdlePlayer(Vector3(0.0f, -5.0f, 0.0f));
        Ref<Sidekick> sidekick = MakeSidekick(Vector3(0.0f, 0.0f, 0.0f), [](const Ref<Sidekick>& s) {
            s->holdPosition = true;
            s->startWeapon = 2;
        });
        // The start weapon must be in place before currentWeapon is changed to 6; otherwise the
        // later return to 2 could be mere initialisation.
        RunFor(kStep, kStep);
        Ref<TE::GameObject> damager = MakeGameObject("Damager");
        damager->set_tag(Text(GameTexts::kDamagerTag));
        sidekick->currentWeapon = 6;
        SidekickStatics& slots = Sidekick::statics;
        slots.weaponActive = true, slots.weaponDuration = 0.1f;
        slots.damagerActive = true, slots.damagerDuration = 0.1f;
        slots.sizeActive = true, slots.sizeScale = 2.0f, slots.normalScale = 1.0f, slots.sizeDuration = 0.1f;
        Player::statics.weaponActive = true, Player::statics.weaponDuration = 0.1f;
        RunFor(kStep, kStep);
        // The size slot scales x and y and leaves z at 1.
        EXPECT_EQ(Describe(Vector3(2.0f, 2.0f, 1.0f)), Describe(sidekick->get_transform()->get_localScale()));
        RunFor(0.2, kStep);
        EXPECT_FALSE(slots.weaponActive);
        EXPECT_EQ(2, sidekick->currentWeapon) << "back to the start weapon";
        EXPECT_FALSE(slots.damagerActive);
        EXPECT_FALSE(damager) << "the damager's object goes with the slot";
        EXPECT_FALSE(slots.sizeActive);
        EXPECT_EQ(Describe(Vector3(1.0f, 1.0f, 1.0f)), Describe(sidekick->get_transform()->get_localScale()));
        EXPECT_TRUE(Player::statics.weaponActive) << "the player's slot is the player's to count";
    }
}
