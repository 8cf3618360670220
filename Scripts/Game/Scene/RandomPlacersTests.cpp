/*
 * Checks the random placers by removing the chance from them: replaying the generator from a saved
 * state, narrowing a range to one value, or testing just the bounds of the result. Placers are
 * configured after they are added and before a frame runs, because they read their ranges when
 * they start. The follower case instead steps single frames to pin down when a new player is
 * picked up.
 */
#include "Runtime/Core/Math/Random.h"
#include "Scripts/Engine/Random/Random.h"
#include "Scripts/Game/FrontEnd/FrontEndTestSupport.h"
#include "Scripts/Game/Scene/RandomPlacers.h"

namespace RandomPlacerTests
{
    using namespace FrontEndTests;
    using TE::Vector3;

    class RandomPlacerTest : public FrontEndTest
    {
    protected:
        void SetUp() override
        {
            FrontEndTest::SetUp();
            // The four anchor tags are registered before a case runs, so that objects can carry
            // them and be found by them.
            const char* const tags[] = { GameTexts::kPlacerAnchorTagA, GameTexts::kPlacerAnchorTagB, GameTexts::kPlacerAnchorTagC, GameTexts::kPlacerAnchorTagD };
            for (uint32_t i = 0; i < 4; ++i)
                m_Tags->RegisterTag(TagManager::kFirstUserTag + 20 + i, tags[i]);
        }

        Ref<TE::GameObject> Placed(const char* name, Vector3 position)
        {
            Ref<TE::GameObject> object = MakeGameObject(name);
            object->get_transform()->set_position(position);
            return object;
        }

        // A component of T on a new object at the position, set up before it starts.
        template<class T, class Configure>
        Ref<T> Placer(Vector3 position, Configure configure)
        {
            // The component starts with the next frame, so values set here are in place when its
            // Start draws.
            Ref<T> placer = Placed("Placed", position)->template AddComponent<T>();
            configure(placer);
            return placer;
        }

        // Reads the world position even where the placer wrote a local one, so a parent's position
        // is part of the result.
        static Vector3 Where(const Ref<TE::Component>& component) { return component->get_transform()->get_position(); }
    };

    TEST_F(RandomPlacerTest, TheBoxPlacerRedrawsThreeTimesAtMostInsideItsExclusion)
    {
        struct Case
        {
            bool excludeAll;
            int32_t draws;
        };
        // Inside the exclusion there is one placement plus three redraws, so 4 draws; with the
        // default ranges the first draw stands.
        for (const Case& c : { Case{ true, 4 }, Case{ false, 1 } })
        {
            // A copy of the generator's state, taken before the placer draws, so the same sequence
            // can be replayed later.
            const Rand seeded = GetGlobalRandom();
            Ref<BoxPlacer> placer = Placer<BoxPlacer>(Vector3(0, 0, 0), [&](const Ref<BoxPlacer>& box) {
                if (!c.excludeAll)
                    return;
                // Every x from 0 to 10 lies strictly within -1 to 11, and likewise y, so no redraw
                // can escape and the limit is what ends the loop.
                box->xMin = 0, box->xMax = 10, box->xExcludeMin = -1, box->xExcludeMax = 11;
                // The y bounds are given in reverse, which also covers a range whose minimum is
                // the larger.
                box->yMin = 10, box->yMax = 0, box->yExcludeMin = -1, box->yExcludeMax = 11;
            });
            RunFor(0.02);
            const Vector3 placed = Where(placer);
            // The same draws again, in the placer's order.
            GetGlobalRandom() = seeded;
            Vector3 expected;
            // Each pass overwrites the last, leaving the final draw, as the placer does. The
            // earlier passes still matter because they advance the generator.
            for (int32_t draw = 0; draw < c.draws; ++draw)
            {
                expected.x = TE::Random::Range(placer->xMin, placer->xMax);
                expected.y = TE::Random::Range(placer->yMin, placer->yMax);
                expected.z = TE::Random::Range(placer->zMin, placer->zMax);
            }
            // Exact comparison is right here: the same state and the same bounds give the same
            // floats.
            EXPECT_EQ(placed.x, expected.x) << c.draws;
            EXPECT_EQ(placed.y, expected.y) << c.draws;
            EXPECT_EQ(placed.z, expected.z) << c.draws;
            EXPECT_EQ(placer->x, placed.x);
            TE::Object::DestroyImmediate(placer->get_gameObject());
        }
    }

    TEST_F(RandomPlacerTest, ScattersLandInTheirRanges)
    {
        Ref<TE::GameObject> parent = Placed("Parent", Vector3(3, 4, 5));
        for (int32_t run = 0; run < 20; ++run)
        {
            Ref<TE::GameObject> dot = Child(parent, "Dot");
            // Starts away from the parent's origin on all three axes, so ending at (3, 4, 5) shows
            // that Start wrote each of them, z included.
            dot->get_transform()->set_localPosition(Vector3(7, 7, 7));
            Ref<CircleScatter> circle = dot->AddComponent<CircleScatter>();
            // A radius of zero shrinks the disc to its centre, which is the parent's position
            // whatever point is drawn.
            circle->minRadius = circle->maxRadius = 0;
            Ref<OffsetScatter> offset = Placer<OffsetScatter>(Vector3(5, 5, 5), [](const Ref<OffsetScatter>&) {});
            // The minimum is larger than the maximum on purpose; the distance must still stay
            // within 10.
            Ref<CircleScatter> wide = Placer<CircleScatter>(Vector3(0, 0, 0), [](const Ref<CircleScatter>& c) { c->minRadius = 10, c->maxRadius = 2; });
            RunFor(0.02);
            const Vector3 atParent = Where(circle), scattered = Where(offset), ring = Where(wide);
            EXPECT_EQ(atParent.x, 3.0f);
            EXPECT_EQ(atParent.y, 4.0f);
            EXPECT_EQ(atParent.z, 5.0f);
            // The default offsets of 1 to 10 are added to 5, giving 6 to 15 in x and y. The z is
            // the draw itself, so it stays within 1 to 10.
            EXPECT_TRUE(scattered.x >= 6 && scattered.x <= 15 && scattered.y >= 6 && scattered.y <= 15) << scattered.x << ", " << scattered.y;
            EXPECT_TRUE(scattered.z >= 1 && scattered.z <= 10) << scattered.z;
            EXPECT_LE(std::sqrt(ring.x * ring.x + ring.y * ring.y), 10.0f) << "either radius bound may be the larger";
            EXPECT_EQ(ring.z, 0.0f);
            // Removes this run's objects and keeps the parent, which the next run uses again.
            for (const Ref<TE::Component>& placed : { Ref<TE::Component>(circle), Ref<TE::Component>(offset), Ref<TE::Component>(wide) })
                TE::Object::DestroyImmediate(placed->get_gameObject());
        }
    }

    TEST_F(RandomPlacerTest, TagAnchoredPlacersStandByTheirAnchorTagAndFailWithoutIt)
    {
        // Tag D is registered but no object carries it, which leaves the fifth placer without an
        // anchor.
        const std::pair<const char*, float> anchors[] = { { GameTexts::kPlacerAnchorTagA, 100 }, { GameTexts::kPlacerAnchorTagB, 200 }, { GameTexts::kPlacerAnchorTagC, 300 } };
        for (const auto& [tag, x] : anchors)
            Placed(tag, Vector3(x, 50, 9))->set_tag(Text(tag));
        // Equal bounds leave one possible draw, so the results are exact: 100 + 1 = 101 in x, 50 +
        // 2 = 52 in y, and 3 in z instead of 9 + 3.
        auto fixed = [](const Ref<TagAnchoredPlacer>& placer) {
            placer->offsetMin = Vector3(1, 2, 3);
            placer->offsetMax = Vector3(1, 2, 3);
        };
        struct Case
        {
            Ref<TagAnchoredPlacer> placer;
            float x;
        };
        // The first and third placers share tag A, so both land at 101.
        const Case cases[] = { { Placer<TagAnchoredPlacer1>(Vector3(0, 0, 0), fixed), 101 }, { Placer<TagAnchoredPlacer2>(Vector3(0, 0, 0), fixed), 201 },
            { Placer<TagAnchoredPlacer3>(Vector3(0, 0, 0), fixed), 101 }, { Placer<TagAnchoredPlacer4>(Vector3(0, 0, 0), fixed), 301 } };
        // Starts at -7 on each axis, a place no anchor would give, so an unchanged position shows
        // that nothing was written.
        Ref<TagAnchoredPlacer5> lost = Placer<TagAnchoredPlacer5>(Vector3(-7, -7, -7), fixed);
        // Capturing begins before the frame, because the exception is raised in the placer's Start
        // and reaches the test through the log.
        LogCapture log(LogCapture::kAllowErrors);
        RunFor(0.02);
        for (const Case& c : cases)
        {
            EXPECT_EQ(Where(c.placer).x, c.x) << c.placer->AnchorTag();
            EXPECT_EQ(Where(c.placer).y, 52.0f);
            EXPECT_EQ(Where(c.placer).z, 3.0f) << "z is absolute";
        }
        EXPECT_EQ(Where(lost).x, -7.0f) << "no anchor: nothing placed";
        bool raised = false;
        for (const CapturedLogMessage& message : log.GetMessages())
            raised |= message.message.find("NullReferenceException") != std::string::npos;
        EXPECT_TRUE(raised);
    }

    // Two followers watch the same player, one copying position and one the whole pose, while the
    // player is replaced by another.
    TEST_F(RandomPlacerTest, FollowersPickUpANewPlayerOnTheFrameAfterItAppears)
    {
        Ref<TE::GameObject> first = Placed("First", Vector3(1, 2, 3));
        first->set_tag(Text(GameTexts::kPlayerTag));
        Ref<FollowTaggedPosition> position = MakeComponent<FollowTaggedPosition>("Position");
        Ref<FollowTaggedPose> pose = MakeComponent<FollowTaggedPose>("Pose");
        // The rotation tells the two followers apart: the pose follower must end at 30 degrees and
        // the other stay at 0.
        first->get_transform()->set_rotation(TE::Quaternion::Euler(0, 0, 30));
        RunFor(0.02);
        RunFor(0.02);
        EXPECT_EQ(Where(position).x, 1.0f);
        EXPECT_EQ(Where(pose).y, 2.0f);
        EXPECT_NEAR(pose->get_transform()->get_eulerAngles().z, 30.0f, 1e-3f);
        EXPECT_NEAR(position->get_transform()->get_eulerAngles().z, 0.0f, 1e-3f) << "the position follower keeps its rotation";
        // Both followers now hold a destroyed target, which tests as null. Their next update skips
        // the copy and just searches, so they stay at the old player's position for that frame.
        TE::Object::DestroyImmediate(first);
        Placed("Second", Vector3(-4, -5, -6))->set_tag(Text(GameTexts::kPlayerTag));
        RunFor(0.02);
        EXPECT_EQ(Where(position).x, 1.0f) << "found this frame, followed from the next";
        RunFor(0.02);
        EXPECT_EQ(Where(position).x, -4.0f);
        EXPECT_EQ(Where(pose).z, -6.0f);
    }
}
