// The captive companions on the manual clock: the item dropper, the help
// call and the bubble, before and after their captive is freed.
#include "Scripts/Game/Actors/CaptiveCompanions.h"
#include "Scripts/Game/Actors/SidekickTestSupport.h"

namespace
{
    using namespace SidekickTests;

    // Copies are counted by tag, so each prefab here carries kSpawnedTagName and its copies
    // inherit it. The tagged original is not counted: the tests expect 0 while it already exists.
    class CaptiveCompanionTest : public SidekickTest
    {
    protected:
        // A dropper beside the sidekick dropping a new copy of one prefab
        // every 0.1 s, once.
        Ref<SidekickItemDropper> MakeDropper(const Ref<Sidekick>& sidekick, bool sidekickActive)
        {
            Ref<SidekickItemDropper> dropper = MakeComponent<SidekickItemDropper>("Dropper");
            dropper->timedDrops = true;
            dropper->dropInterval = 0.1f;
            // The dropper sits on an object of its own and knows the sidekick only through this
            // reference, so it outlives a sidekick that a test destroys.
            dropper->sidekickObject = sidekick->get_gameObject();
            dropper->sidekickActive = sidekickActive;
            Ref<TE::GameObject> drop = MakeGameObject("Drop");
            drop->set_tag(Text(kSpawnedTagName));
            dropper->dropPrefabs = Array<Ref<TE::GameObject>>::New(1);
            dropper->dropPrefabs->Set(0, drop);
            return dropper;
        }

        static int32_t Drops() { return SpawnedCopies(kSpawnedTagName)->get_Count(); }
    };

    TEST_F(CaptiveCompanionTest, ADropperWaitsForItsCaptiveAndCountsFromTheFirstFrameAfterTheFreeing)
    {
        Ref<Sidekick> captive = MakeSidekick(Vector3(0.0f, 0.0f, 0.0f), [](const Ref<Sidekick>& s) { s->captive = true; });
        Ref<SidekickItemDropper> dropper = MakeDropper(captive, true);
        RunFor(1.0, kStep);
        EXPECT_EQ(0, Drops()) << "a waiting captive's dropper is idle, whatever the data said";
        EXPECT_FALSE(dropper->sidekickActive);
        // Update returns before it adds any frame time while the captive waits, so the full
        // interval is still ahead at freeing.
        EXPECT_EQ(0.0f, dropper->dropTimer);

        // The companions read active and not freed. captive stays true, because the dropper copies
        // active only from a sidekick that is still marked captive.
        captive->freed = captive->active = true;
        // The timer passes 0.1 in the sixth frame; the seventh drops.
        for (int32_t frame = 1; frame <= 10; ++frame)
        {
            RunFor(kStep, kStep);
            EXPECT_EQ(frame >= 7 ? 1 : 0, Drops()) << "frame " << frame;
        }
        EXPECT_FALSE(dropper->dropsActive) << "one drop without repeatDrops";
    }

    TEST_F(CaptiveCompanionTest, ADropperBesideAFreeSidekickKeepsTheValueOfTheData)
    {
        // The false pass has to come first. Its dropper stays in the scene after its sidekick is
        // destroyed and keeps sidekickActive false, so it adds nothing to the second count; a
        // dropper left from a true pass would go on dropping.
        for (bool fromData : { false, true })
        {
            Ref<Sidekick> sidekick = MakeSidekick(Vector3(0.0f, 0.0f, 0.0f), [](const Ref<Sidekick>& s) { s->holdPosition = true; });
            Ref<SidekickItemDropper> dropper = MakeDropper(sidekick, fromData);
            dropper->repeatDrops = true;
            RunFor(0.5, kStep);
            // A drop comes every seventh frame, as in the test above, because the frame that drops
            // adds no time. Half a second therefore holds fewer than the five drops that 0.5 / 0.1
            // suggests, and the check asks for three.
            EXPECT_EQ(fromData, Drops() >= 3) << "sidekickActive " << fromData;
            EXPECT_EQ(fromData, dropper->sidekickActive);
            // Copies left over from this pass would be counted in the next one.
            for (Ref<TE::GameObject> copy : SpawnedCopies(kSpawnedTagName))
                TE::Object::DestroyImmediate(copy);
            TE::Object::DestroyImmediate(sidekick->get_gameObject());
        }
    }

    TEST_F(CaptiveCompanionTest, TheBubbleShowsTwoSecondsOfEveryFourWhileWaitingAndHidesForGoodAtFreeing)
    {
        Ref<Sidekick> captive = MakeSidekick(Vector3(0.0f, 0.0f, 0.0f), [](const Ref<Sidekick>& s) { s->captive = true; });
        // The default ranges are kept: wait 4 to 4 and show 2 to 2, so the random picks are fixed
        // and the pattern can be predicted.
        Ref<CaptiveBubble> bubble = captive->get_gameObject()->AddComponent<CaptiveBubble>();
        bubble->bubble = MakeGameObject("Bubble");
        // Samples every 0.25 s, off the edges at 2 s and 4 s.
        RunFor(0.1, 0.1);
        int32_t shown = 0;
        for (int32_t sample = 0; sample < 32; ++sample)
        {
            const bool visible = bubble->bubble->get_activeSelf();
            // Sample n falls near 0.1 + 0.25n s: sample 7 at 1.85 s is still shown, sample 8 at
            // 2.1 s is hidden, and sample 16 at 4.1 s is shown again by the next Loop.
            EXPECT_EQ(sample % 16 < 8, visible) << "sample " << sample;
            shown += visible ? 1 : 0;
            RunFor(0.25, 0.25);
        }
        EXPECT_EQ(16, shown);
        EXPECT_TRUE(TE::Object::op_Equality(bubble->bubble->get_transform()->get_parent(), captive->get_transform()));

        captive->freed = captive->active = true;
        RunFor(0.25, 0.25);
        EXPECT_TRUE(bubble->stopped);
        // 32 samples cover 8 s, two full loop periods, so a Loop that still had an effect would be
        // seen.
        for (int32_t sample = 0; sample < 32; ++sample)
        {
            EXPECT_FALSE(bubble->bubble->get_activeSelf()) << "after freeing, sample " << sample;
            RunFor(0.25, 0.25);
        }
        EXPECT_TRUE(bubble->IsInvoking(Text(GameTexts::kCaptiveLoopMethodName))) << "the loop fires on without effect";
    }

    TEST_F(CaptiveCompanionTest, AHelpCallCallsOnlyWhileItsCaptiveWaits)
    {
        Ref<TE::GameObject> help = MakeGameObject("Help");
        help->set_tag(Text(kSpawnedTagName));
        struct Case { const char* name; bool captive; int32_t calls; } cases[] = { { "a captive", true, 1 }, { "a sidekick placed free", false, 0 } };
        for (const Case& c : cases)
        {
            Ref<Sidekick> sidekick = MakeSidekick(Vector3(0.0f, 0.0f, 0.0f), [&](const Ref<Sidekick>& s) {
                s->captive = c.captive;
                s->holdPosition = true;
            });
            Ref<CaptiveHelpCall> call = sidekick->get_gameObject()->AddComponent<CaptiveHelpCall>();
            call->helpPrefab = help;
            call->delayMin = call->delayMax = 0.5f;
            // Calls come at the start and 0.5 s after it; the third would be due 1 s after the
            // start, beyond this run.
            RunFor(0.75, 0.25);
            EXPECT_EQ(c.calls * 2, Drops()) << c.name << ": one at start, one after 0.5 s";
            for (Ref<TE::GameObject> copy : SpawnedCopies(kSpawnedTagName))
                EXPECT_TRUE(TE::Object::op_Equality(copy->get_transform()->get_parent(), sidekick->get_transform())) << c.name;
            sidekick->freed = sidekick->active = true;
            RunFor(2.0, 0.25);
            EXPECT_EQ(c.calls * 2, Drops()) << c.name << ": none after freeing";
            // For the sidekick placed free, Start never enters Loop, so there is no timer to find.
            EXPECT_EQ(c.captive, call->IsInvoking(Text(GameTexts::kCaptiveLoopMethodName))) << c.name << ": the loop fires on";
            // The help copies are children of the sidekick and go with it, so the next case counts
            // from zero.
            TE::Object::DestroyImmediate(sidekick->get_gameObject());
        }
    }
}
