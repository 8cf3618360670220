// The composer: how it binds and creates its parts, scales them from its
// size, duration, detail and colour, shares its default materials and
// removes its object after the explosion.
#include "Scripts/Game/Effects/BlastTestSupport.h"

#include "Scripts/Engine/Time/Time.h"

namespace
{
    using namespace BlastTests;

    // The expected factor is the composer's size over 30 and the expected time scale its duration
    // over 3, so the first case is neutral. The second halves the size alone and shows that the
    // time scale doesn't follow it: velocity becomes 60 * 0.5 = 30 while the time scale stays 1.
    TEST_F(BlastTest, SizeAndDurationScaleEveryPartFromItsAuthoredValues)
    {
        struct Case
        {
            float size;
            float duration;
            float factor;
            float timeScale;
        };
        for (const Case& c : { Case{ 30.0f, 3.0f, 1.0f, 1.0f }, Case{ 15.0f, 3.0f, 0.5f, 1.0f }, Case{ 60.0f, 6.0f, 2.0f, 2.0f } })
        {
            SCOPED_TRACE(c.size);
            Ref<Blast> blast = MakeBlast([&](const Ref<Blast>& b) {
                b->size = c.size;
                b->duration = c.duration;
            });
            blast->fireball->force = Vector3(0.0f, -6.0f, 0.0f);
            blast->UpdateComponents();
            EXPECT_FLOAT_EQ(c.factor, blast->fireball->size);
            EXPECT_FLOAT_EQ(60.0f * c.factor, blast->fireball->velocity.x) << "authored (60, 60, 60)";
            EXPECT_FLOAT_EQ(-6.0f * c.factor, blast->fireball->force.y);
            EXPECT_FLOAT_EQ(c.timeScale, blast->fireball->timeScale);
            EXPECT_FLOAT_EQ(1.0f, blast->fireball->baseSize) << "the base values stay as authored";
        }
    }

    TEST_F(BlastTest, ExistingPartsAreKeptAndMissingOnesFollowThemInTheCreationOrder)
    {
        Ref<TE::GameObject> holder = MakeGameObject("Explosion");
        // The holder stays inactive while the parts are added and the create flags are set, so the
        // composer binds and creates only once everything is in place. Activating it earlier would
        // let it act on the default flags.
        holder->SetActive(false);
        Ref<BlastGlow> ownGlow = holder->AddComponent<BlastGlow>();
        Ref<BlastFireball> ownFireball = holder->AddComponent<BlastFireball>();
        Ref<Blast> blast = holder->GetComponent<Blast>();
        ASSERT_TRUE(blast) << "adding a part adds a composer";
        blast->createSmoke = false;
        blast->createHeatwave = true;
        holder->SetActive(true);

        EXPECT_EQ(1, holder->GetComponents<BlastFireball>()->GetLength());
        EXPECT_TRUE(blast->fireball == ownFireball);
        EXPECT_TRUE(blast->glow == ownGlow);
        EXPECT_TRUE(blast->smoke.IsNull());
        // The two parts already on the holder come first, in the order they were added, glow
        // before fireball. The five created ones follow, without smoke, whose flag is off, and
        // with heatwave, whose flag was turned on.
        const std::vector<const char*> expected = { "BlastGlow", "BlastFireball", "BlastSparks", "BlastShockwave", "BlastLight", "BlastForce", "BlastHeatwave" };
        ASSERT_EQ(int32_t(expected.size()), blast->parts->GetLength());
        for (int32_t i = 0; i < blast->parts->GetLength(); ++i)
            EXPECT_STREQ(expected[size_t(i)], blast->parts->Get(i)->GetClass()->name) << i;
        EXPECT_TRUE(holder->GetComponent<ParticleBurst>().IsNull()) << "the bursts live on the parts' children";
    }

    TEST_F(BlastTest, WithoutImageEffectsThereIsNoHeatwavePartNorMaterial)
    {
        // The switch goes off before the composer is made, because making it asks for the default
        // materials. The checks below are EXPECTs, which don't end the test on failure, so the
        // switch is turned back on either way.
        ImageEffects() = false;
        Ref<Blast> blast = MakeBlast([](const Ref<Blast>& b) { b->createHeatwave = true; });
        EXPECT_TRUE(blast->heatwave.IsNull());
        EXPECT_TRUE(blast->heatwaveMaterial.IsNull());
        EXPECT_TRUE(Blast::DefaultHeatwaveMaterial().IsNull());
        ImageEffects() = true;
        EXPECT_FALSE(Blast::DefaultHeatwaveMaterial().IsNull()) << "nothing was cached while unsupported";
    }

    TEST_F(BlastTest, DetailScalesEveryPartAndSilencesThoseAboveTheirThreshold)
    {
        Ref<Blast> blast = MakeBlast([](const Ref<Blast>& b) { b->detail = 0.5f; });
        // The threshold of 0.6 lies above the composer's 0.5, so the flame emits nothing, though
        // the part still receives the 0.5. The sparks scale their count instead: 50 * 0.5 = 25.
        blast->fireball->minDetail = 0.6f;
        blast->Explode();
        EXPECT_FLOAT_EQ(0.5f, blast->fireball->detail);
        EXPECT_FLOAT_EQ(0.5f, blast->sparks->detail);
        EXPECT_EQ(0, Emitted(blast->fireball->flameABurst)) << "silenced below its threshold";
        EXPECT_EQ(25, Emitted(blast->sparks->sparksBurst)) << "50 at detail 1";
    }

    TEST_F(BlastTest, TwoComposersShareTheDefaultMaterialsAndADestroyedOneIsBuiltAgain)
    {
        Ref<Blast> first = MakeBlast();
        Ref<Blast> second = MakeBlast();
        EXPECT_TRUE(first->fireballMaterialA == second->fireballMaterialA);
        EXPECT_TRUE(first->glow->glowMaterial == second->glow->glowMaterial);
        // One object each: a tint set on one composer's shows in the other's.
        EXPECT_TRUE(first->shockwaveMaterial == second->shockwaveMaterial);
        EXPECT_FALSE(first->fireballMaterialA == first->fireballMaterialB) << "one material per half of the sheet";
        EXPECT_EQ("BlastFireballB", Utf8(second->fireballMaterialB->get_name()));

        // Both composers hold the same sparks material, so destroying it through one leaves the
        // other with a destroyed object too. The next request has to create a new one, which is
        // why it must differ from second's.
        TE::Object::DestroyImmediate(first->sparksMaterial);
        Ref<TE::Material> rebuilt = Blast::DefaultSparksMaterial();
        EXPECT_TRUE(rebuilt) << "the cache follows the null rule";
        EXPECT_FALSE(rebuilt == second->sparksMaterial);
    }

    TEST_F(BlastTest, TheColourReplacesEachPartsColourByItsAlpha)
    {
        struct Case
        {
            float alpha;
            float expectedRed;
        };
        // The glow is authored black, the composer's colour is red.
        for (const Case& c : { Case{ 0.0f, 0.0f }, Case{ 0.5f, 0.5f }, Case{ 1.0f, 1.0f } })
        {
            SCOPED_TRACE(c.alpha);
            Ref<Blast> blast = MakeBlast([&](const Ref<Blast>& b) { b->color = TE::Color(1.0f, 0.0f, 0.0f, c.alpha); });
            blast->UpdateComponents();
            EXPECT_FLOAT_EQ(c.expectedRed, blast->glow->color.r);
            // The composer's alpha is both the target and the blend weight: 1 + (a - 1) * a. At
            // 0.5 that gives 0.75, while 0 and 1 both give 1, so only the middle case tells the
            // blend from an alpha left at 1.
            EXPECT_FLOAT_EQ(1.0f - c.alpha + c.alpha * c.alpha, blast->glow->color.a) << "alpha too blends from the glow's 1 toward the composer's";
        }
    }

    TEST_F(BlastTest, TheObjectGoesDestroyDelayAfterTheExplosionAndNeverWithoutADelay)
    {
        Ref<Blast> kept = MakeBlast([](const Ref<Blast>& b) {
            b->destroyDelay = 0.0f;
            b->playOnStart = true;
        });
        Ref<Blast> timed = MakeBlast([](const Ref<Blast>& b) {
            b->destroyDelay = 0.5f;
            b->playOnStart = true;
        });
        Ref<Blast> idle = MakeBlast([](const Ref<Blast>& b) { b->destroyDelay = 0.5f; });
        // After 0.25 the timed blast is still within its 0.5 delay; the next run brings the total
        // to 0.75 and past it. A delay of 0 means no removal, so kept outlives both runs.
        RunFor(0.25);
        EXPECT_TRUE(timed);
        RunFor(0.5);
        EXPECT_FALSE(timed) << "its whole object is gone";
        EXPECT_TRUE(kept);
        EXPECT_TRUE(idle) << "never exploded: it waits for game time 1000.5";
        idle->lastExplosionTime = TE::Time::get_time() - 0.5f;
        RunFor(0.04);
        EXPECT_FALSE(idle);
    }
}
