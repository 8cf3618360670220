// The effect components and movers: shattering, the random variations, the
// power-up reset, the periodic movers' paths and the sidekick's leash.
// The prefab pool first: the sidekick fixture reads it.
#include "Scripts/Game/Pooling/PrefabPool.h"
#include <cmath>
#include <functional>
#include "Scripts/Game/Actors/PowerUps/PowerUpReset.h"
#include "Scripts/Game/Actors/Props/EffectComponents.h"
#include "Scripts/Game/Actors/Props/Movers.h"
#include "Scripts/Game/Actors/SidekickTestSupport.h"

namespace
{
    using namespace SidekickTests;

    // Recorder for set_pitch. It writes a line such as "source pitch 1.100000"; std::to_string
    // gives six decimals, so the expected strings are built with it too.
    void RecordPitch(ScriptObject* source, float pitch) { Record().Add(Record().Label(source) + " pitch " + std::to_string(pitch)); }
    // Recorder for setting an animator float by name. The name arrives as a plain script object
    // and is turned back into a string for the record.
    void RecordFloat(ScriptObject* animator, ScriptObject* name, float value)
    {
        Record().Add(Record().Label(animator) + " float " + Utf8(Ref<String>::FromObject(name)) + " " + std::to_string(value));
    }

    // Fixture for the effect and mover tests: the sidekick fixture with the shatter tag added and
    // with recorders for pitch and animator floats, so that sounds and animation can be checked as
    // text.
    class EffectTest : public SidekickTest
    {
    protected:
        static constexpr uint32_t kShatterTag = TagManager::kFirstUserTag + 14;

        void SetUp() override
        {
            // The base set-up comes first, since m_Tags and m_Recorders, both extended below,
            // belong to it.
            SidekickTest::SetUp();
            m_Tags->RegisterTag(kShatterTag, GameTexts::kShatterTag);
            m_Recorders.Add("TarvoEngine.AudioSource::set_pitch", &RecordPitch).Add("TarvoEngine.Animator::SetFloatString", &RecordFloat);
        }

        // Makes a prefab with the tag "Effect". Copies carry the tag too, which is how the tests
        // find them again.
        Ref<TE::GameObject> Loose(const char* name)
        {
            Ref<TE::GameObject> prefab = MakeGameObject(name);
            prefab->set_tag(Text("Effect"));
            return prefab;
        }

        // The recorded calls of the sources and animators the case made.
        std::vector<std::string> Calls()
        {
            // The result is grouped by label, all "source" calls first, then "variant", then
            // "animator". Its order therefore says nothing about which of two sources played
            // first.
            std::vector<std::string> calls;
            for (const char* label : { "source", "variant", "animator" })
                for (const auto& call : Record().Starting(std::string(label) + " "))
                    calls.push_back(call.what);
            return calls;
        }
    };

    // A vase prop with two shards and a base under its attached instance,
    // and a shatter-tagged body dropped onto it.
    TEST_F(EffectTest, AShatterFreesItsListedPartsAndLetsThemAndItsEffectGoAfterTheirDelays)
    {
        // The first pass has an empty part list, the second lists two real shards and one
        // stranger. Base is never listed.
        for (bool listParts : { false, true })
        {
            Ref<TE::GameObject> holder = MakeGameObject("Vase");
            holder->SetActive(false);
            holder->AddComponent<TE::BoxCollider>();
            Ref<ShatterOnCollision> shatter = holder->AddComponent<ShatterOnCollision>();
            shatter->breakEffectPrefab = Loose("Dust");
            shatter->attachedPrefab = MakeGameObject("Pieces");
            for (const char* name : { "ShardA", "ShardB", "Base" })
                Child(shatter->attachedPrefab, name)->set_tag(Text("Effect"));
            shatter->attachedPrefab->SetActive(false);
            shatter->breakDirection = Vector3(1.0f, 0.0f, 0.0f);
            // An empty array rather than a null one, so the first pass runs the part loop zero
            // times.
            shatter->parts = Array<Ref<TE::Object>>::New(listParts ? 3 : 0);
            if (listParts)
            {
                shatter->parts->Set(0, shatter->attachedPrefab->get_transform()->Find(Text("ShardA"))->get_gameObject());
                shatter->parts->Set(1, shatter->attachedPrefab->get_transform()->Find(Text("ShardB"))->get_gameObject());
                // No child of the attached instance has this name, so the lookup fails and the
                // entry must be skipped without stopping the rest.
                shatter->parts->Set(2, MakeGameObject("NotAPart"));
            }
            holder->SetActive(true);
            // One frame lets Start run. It replaces the attachedPrefab field with the instance, so
            // the reference read next is the copy and not the template.
            RunFor(kStep, kStep);
            Ref<TE::GameObject> attached = shatter->attachedPrefab;
            ASSERT_TRUE(attached);
            EXPECT_EQ(holder->get_transform(), attached->get_transform()->get_parent());
            // The shards are looked up before the impact, because afterwards their parent is gone
            // and they couldn't be found by name.
            Ref<TE::GameObject> shardA = attached->get_transform()->Find(Text("ShardA"))->get_gameObject();
            Ref<TE::GameObject> shardB = attached->get_transform()->Find(Text("ShardB"))->get_gameObject();

            Ref<TE::GameObject> stone = MakeGameObject("Stone");
            stone->set_tag(Text(GameTexts::kShatterTag));
            stone->AddComponent<TE::SphereCollider>();
            AddBody(stone);
            // High enough to be outside the box with its centre and low enough to touch it, so the
            // collision comes within the next steps.
            stone->get_transform()->set_position(Vector3(0.0f, 0.6f, 0.0f));
            RunFor(2 * kStep, kStep);
            EXPECT_FALSE(shatter) << "destroyed at once";
            EXPECT_FALSE(stone) << "a shatter-tagged body goes";
            // The instance has a delayed destruction of its own, but it is still a child of the
            // vase and goes when the vase does.
            EXPECT_FALSE(attached) << "the attached instance goes with its parent";
            Ref<List<Ref<TE::GameObject>>> dust = SpawnedCopies("Effect");
            ASSERT_EQ(1, dust->get_Count()) << listParts << ": the break effect";
            // Compared by distance, because the rotation that turns up onto the x axis carries
            // float error.
            EXPECT_LT((dust->get_Item(0)->get_transform()->get_up() - Vector3(1.0f, 0.0f, 0.0f)).get_magnitude(), 1e-5f) << "up turned onto the break direction";
            EXPECT_EQ(listParts, static_cast<bool>(shardA)) << "only listed parts are freed";
            EXPECT_EQ(listParts, static_cast<bool>(shardB));
            if (listParts)
            {
                EXPECT_FALSE(shardA->get_transform()->get_parent()) << "detached";
            }
            // With the two steps above, the time since the impact is at most 2.94 s, just short of
            // the parts' 3 s.
            RunFor(2.9, kStep);
            EXPECT_EQ(listParts, static_cast<bool>(shardA));
            // Now at least 3.1 s have passed since the impact. In the first pass the shards were
            // already gone, so these checks only say something new when parts are listed.
            RunFor(0.2, kStep);
            EXPECT_FALSE(shardA) << "the parts go after 3 s";
            EXPECT_FALSE(shardB);
            // The effect has outlived the parts, so the two delays are separate.
            EXPECT_EQ(1, SpawnedCopies("Effect")->get_Count());
            // Brings the time since the impact to over 5 s.
            RunFor(2.0, kStep);
            EXPECT_EQ(0, SpawnedCopies("Effect")->get_Count()) << "the effect after 5 s";
        }
    }

    TEST_F(EffectTest, RandomVariationsDrawWithinTheirBoundsAndTheSoundsSkipWithoutASource)
    {
        Ref<TE::GameObject> holder = MakeGameObject("Prop");
        holder->SetActive(false);
        Ref<TE::GameObject> child = Child(holder, "Depth");
        // Non-zero x and y show that RandomDepth clears them: the expected result is (0, 0, 40),
        // not (5, 6, 40).
        child->get_transform()->set_localPosition(Vector3(5.0f, 6.0f, 7.0f));
        Ref<RandomDepth> depth = child->AddComponent<RandomDepth>();
        // Equal bounds leave one possible draw, so the result can be checked exactly.
        depth->minDepth = depth->maxDepth = 40.0f;
        Ref<KeepRandomDepth> keep = Child(holder, "Keep")->AddComponent<KeepRandomDepth>();
        keep->minDepth = 2.0f;
        keep->maxDepth = 3.0f;
        Ref<RandomRoll> roll = Child(holder, "Roll")->AddComponent<RandomRoll>();
        // The x and y angles must survive while only z is drawn.
        roll->get_transform()->set_localEulerAngles(Vector3(10.0f, 20.0f, 0.0f));
        roll->minAngle = roll->maxAngle = 45.0f;
        Ref<RandomScale> scale = Child(holder, "Scale")->AddComponent<RandomScale>();
        Ref<RandomPitchSound> sound = holder->AddComponent<RandomPitchSound>();
        sound->source = StandIn<TE::AudioSource>("source");
        sound->clips = Array<Ref<TE::AudioClip>>::New(2);
        sound->clips->Set(0, Labelled<TE::AudioClip>("a"));
        sound->clips->Set(1, Labelled<TE::AudioClip>("b"));
        sound->minPitch = sound->maxPitch = 1.1f;
        // This second sound has no source. It must skip quietly, and the count of six calls below
        // would show it if it played.
        holder->AddComponent<RandomPitchSound>();
        Ref<RandomPitchSoundVariant> variant = holder->AddComponent<RandomPitchSoundVariant>();
        variant->source = StandIn<TE::AudioSource>("variant");
        variant->clips = sound->clips;
        holder->AddComponent<RandomPitchSoundVariant>();
        // Activation runs Awake at once but leaves Start for the next frame, so the variant's
        // pitch can be read between its two draws.
        holder->SetActive(true);
        const float drawnInAwake = variant->pitch;
        EXPECT_TRUE(drawnInAwake >= 0.8f && drawnInAwake <= 1.2f) << drawnInAwake;
        RunFor(kStep, kStep);

        EXPECT_EQ(Describe(Vector3(0.0f, 0.0f, 40.0f)), Describe(child->get_transform()->get_localPosition()));
        EXPECT_TRUE(keep->depth >= 2.0f && keep->depth <= 3.0f) << keep->depth;
        // Moves the object off its depth. One frame later x and y must still be 1 while z is back
        // at the drawn depth, which shows it is applied every frame and not just once.
        keep->get_transform()->set_localPosition(Vector3(1.0f, 1.0f, 50.0f));
        RunFor(kStep, kStep);
        EXPECT_EQ(Describe(Vector3(1.0f, 1.0f, keep->depth)), Describe(keep->get_transform()->get_localPosition()));
        const Vector3 euler = roll->get_transform()->get_localEulerAngles();
        EXPECT_NEAR(10.0f, euler.x, 1e-3f);
        EXPECT_NEAR(20.0f, euler.y, 1e-3f);
        EXPECT_NEAR(45.0f, euler.z, 1e-3f);
        EXPECT_TRUE(scale->scale >= 0.85f && scale->scale <= 1.15f) << scale->scale;
        EXPECT_EQ(Describe(Vector3(scale->scale, scale->scale, scale->scale)), Describe(scale->get_transform()->get_localScale()));

        const std::vector<std::string> calls = Calls();
        // Two components with a source, each giving three calls: pitch, clip and play.
        ASSERT_EQ(6u, calls.size());
        EXPECT_EQ("source pitch " + std::to_string(1.1f), calls[0]);
        // The clip is a random pick from two, so either is accepted.
        EXPECT_TRUE(calls[1] == "source clip a" || calls[1] == "source clip b") << calls[1];
        EXPECT_EQ("source play", calls[2]);
        EXPECT_EQ("variant pitch " + std::to_string(variant->pitch), calls[3]) << "the pitch drawn in Start";
        // Shows that Start draws again instead of playing the value from Awake.
        EXPECT_NE(drawnInAwake, variant->pitch);
        EXPECT_EQ("variant play", calls[5]);
    }

    TEST_F(EffectTest, TheAnimatorFloatIsDrawnWhenItsStateIsEntered)
    {
        Ref<RandomAnimatorFloat> behaviour = TE::ScriptableObject::CreateInstance<RandomAnimatorFloat>();
        behaviour->minValue = behaviour->maxValue = 0.9f;
        behaviour->OnStateEnter(StandIn<TE::Animator>("animator"), TE::AnimatorStateInfo(), 0);
        EXPECT_EQ(std::vector<std::string>{ std::string("animator float ") + GameTexts::kRandomFloatParameter + " " + std::to_string(0.9f) }, Calls());
    }

    TEST_F(EffectTest, ThePowerUpResetEndsItsSlotsLeavesFireRateActiveAndSizeAloneAndHidesTheIcons)
    {
        Ref<CollectedItems> column = MakeColumn(2);
        // The column gets its first frame before the icons are switched on, so that its start code
        // can't be what hides them.
        RunFor(kStep, kStep);
        for (Ref<TE::GameObject> icon : column->icons)
            icon->SetActive(true);
        // The power-up state is static and not held by a player object, so it is filled in
        // directly and no player is needed.
        PlayerStatics& s = Player::statics;
        s.weaponActive = s.fireRateActive = s.speedActive = s.damagerActive = s.sizeActive = true;
        // Every slot starts active with 4 s left, so whatever the reset doesn't touch stays
        // visible.
        s.weaponDuration = s.fireRateDuration = s.speedDuration = s.damagerDuration = s.sizeDuration = 4.0f;
        MakeGameObject("Reset")->AddComponent<PowerUpReset>()->EndPowerUps();
        EXPECT_FALSE(s.weaponActive);
        EXPECT_FALSE(s.speedActive);
        EXPECT_FALSE(s.damagerActive);
        // Fire rate is the mixed case: its flag stays on while its duration is cleared, as the sum
        // below shows.
        EXPECT_TRUE(s.fireRateActive);
        EXPECT_TRUE(s.sizeActive);
        // Each of the four began at 4, so a single one left alone would make the sum 4.
        EXPECT_EQ(0.0f, s.weaponDuration + s.fireRateDuration + s.speedDuration + s.damagerDuration);
        EXPECT_EQ(4.0f, s.sizeDuration);
        for (Ref<TE::GameObject> icon : column->icons)
            EXPECT_FALSE(icon->get_activeSelf());
    }

    TEST_F(EffectTest, MoversFollowTheirPathsFromTheOriginBySpeedTimesFrameTime)
    {
        // An origin with three different non-zero parts shows that the path is added to the
        // starting position and that no axes are swapped.
        const Vector3 origin(1.0f, 2.0f, 3.0f);
        // Speed 2 and amplitude 3 (drawn from equal bounds), radius 2, x scale 2,
        // vertical amplitude 4: after three frames of 0.02 s the position
        // is the row's path at the angle 0.08.
        const struct
        {
            // Each row attaches one mover and gives its expected offset from the origin as a
            // function of the angle.
            const char* kind;
            std::function<void(const Ref<TE::GameObject>&)> add;
            std::function<Vector3(float)> path;
        } rows[] = {
            { "circle", [](const Ref<TE::GameObject>& o) { o->AddComponent<CircleMover>(); }, [](float a) { return Vector3(std::sin(a) * 2.0f, 0.0f, std::cos(a) * 2.0f); } },
            { "sway x",
              [](const Ref<TE::GameObject>& o) {
                  Ref<SwayX> m = o->AddComponent<SwayX>();
                  m->minSpeed = m->maxSpeed = 2.0f;
                  m->minAmplitude = m->maxAmplitude = 3.0f;
              },
              [](float a) { return Vector3(std::sin(a) * 3.0f, 0.0f, 0.0f); } },
            { "sway z",
              [](const Ref<TE::GameObject>& o) {
                  Ref<SwayZ> m = o->AddComponent<SwayZ>();
                  m->minSpeed = m->maxSpeed = 2.0f;
                  m->minAmplitude = m->maxAmplitude = 3.0f;
              },
              [](float a) { return Vector3(0.0f, 0.0f, std::sin(a) * 3.0f); } },
            { "bob y",
              [](const Ref<TE::GameObject>& o) {
                  Ref<BobY> m = o->AddComponent<BobY>();
                  m->minSpeed = m->maxSpeed = 2.0f;
                  m->minAmplitude = m->maxAmplitude = 3.0f;
              },
              [](float a) { return Vector3(0.0f, std::sin(a) * 3.0f, 0.0f); } },
            { "figure",
              [](const Ref<TE::GameObject>& o) {
                  // At the angle 0.08 the figure's offset is sin(0.08) * 3 * 2, about 0.48, in x
                  // and sin(0.8) * 4, about 2.87, in y. The vertical wave runs ten times as fast,
                  // and z is a fixed 0.1.
                  Ref<FigureMover> m = o->AddComponent<FigureMover>();
                  m->xScale = 2.0f;
                  m->minSpeed = m->maxSpeed = 2.0f;
                  m->minAmplitude = m->maxAmplitude = 3.0f;
                  m->minVerticalAmplitude = m->maxVerticalAmplitude = 4.0f;
              },
              [](float a) { return Vector3(std::sin(a) * 3.0f * 2.0f, std::sin(a * 10.0f) * 4.0f, 0.1f); } },
            { "orbit figure",
              [](const Ref<TE::GameObject>& o) {
                  // The same x and y as the figure, but z follows the cosine, so the object is
                  // already 3 units off the origin in the first frame.
                  Ref<OrbitFigureMover> m = o->AddComponent<OrbitFigureMover>();
                  m->xScale = 2.0f;
                  m->minSpeed = m->maxSpeed = 2.0f;
                  m->minAmplitude = m->maxAmplitude = 3.0f;
                  m->minVerticalAmplitude = m->maxVerticalAmplitude = 4.0f;
              },
              [](float a) { return Vector3(std::sin(a) * 3.0f * 2.0f, std::sin(a * 10.0f) * 4.0f, std::cos(a) * 3.0f); } },
        };
        for (const auto& row : rows)
        {
            Ref<TE::GameObject> object = MakeGameObject(row.kind);
            object->get_transform()->set_position(origin);
            row.add(object);
            for (int frame = 0; frame < 3; ++frame)
            {
                RunFor(kStep, kStep);
                // Each frame adds 2 * 0.02 = 0.04 to the angle. The first frame is drawn at angle
                // 0, so the position is written before the angle moves on.
                const Vector3 expected = origin + row.path(static_cast<float>(frame) * 0.04f);
                EXPECT_LT((object->get_transform()->get_position() - expected).get_magnitude(), 1e-4f)
                    << row.kind << " frame " << frame << ": " << Describe(object->get_transform()->get_position());
            }
            TE::Object::DestroyImmediate(object);
        }
    }

    TEST_F(EffectTest, BobbingKeepsMotionAddedByOtherCode)
    {
        Ref<TE::GameObject> object = MakeGameObject("Buoy");
        Ref<BobY> bob = object->AddComponent<BobY>();
        bob->minSpeed = bob->maxSpeed = 2.0f;
        bob->minAmplitude = bob->maxAmplitude = 3.0f;
        // This frame uses up angle 0, where the bob's offset is zero, so the loop below can start
        // counting at 1.
        RunFor(kStep, kStep);
        for (int frame = 1; frame <= 4; ++frame)
        {
            Ref<TE::Transform> own = object->get_transform();
            // Plays the part of another script that moves the object between the bob's frames.
            own->set_position(own->get_position() + Vector3(0.5f, 0.25f, 0.0f));
            RunFor(kStep, kStep);
            // Both motions must add up. After four frames that is x = 4 * 0.5 = 2 and y = 4 * 0.25
            // + sin(0.16) * 3, about 1.48. A bob that wrote an absolute height would lose the 0.25
            // steps.
            const Vector3 expected = Vector3(0.5f, 0.25f, 0.0f) * static_cast<float>(frame) + Vector3(0.0f, std::sin(static_cast<float>(frame) * 0.04f) * 3.0f, 0.0f);
            EXPECT_LT((own->get_position() - expected).get_magnitude(), 1e-4f) << frame << ": " << Describe(own->get_position());
        }
    }

    TEST_F(EffectTest, TheLeashActsOnlyStrictlyBeyondItsDistanceAndNotForAWaitingCaptive)
    {
        // The player stands at the origin, so a sidekick's x is also its distance from the player.
        MakeIdlePlayer(Vector3(0.0f, 0.0f, 0.0f));
        const struct
        {
            float x;
            bool captive;
            // At exactly 10 nothing happens. At 12 one frame divides the offset by 1.9, giving
            // about 6.32, which is inside the limit again. The captive stays at 12.
            float after;
        } rows[] = { { 10.0f, false, 10.0f }, { 12.0f, false, 12.0f / 1.9f }, { 12.0f, true, 12.0f } };
        for (const auto& row : rows)
        {
            Ref<Sidekick> sidekick = MakeSidekick(Vector3(row.x, 0.0f, 0.0f), [&](const Ref<Sidekick>& s) {
                s->captive = row.captive;
                // The same in every row, so the rows differ only in distance and captivity.
                s->holdPosition = true;
            });
            sidekick->get_gameObject()->AddComponent<SidekickLeash>();
            RunFor(kStep, kStep);
            EXPECT_NEAR(row.after, sidekick->get_transform()->get_position().x, 1e-4f) << row.x << " captive " << row.captive;
            TE::Object::DestroyImmediate(sidekick->get_gameObject());
        }
    }
}
