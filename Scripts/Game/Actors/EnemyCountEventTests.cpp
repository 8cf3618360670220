// The enemy-count events: quiet during their start delay, set off by few
// enough armed enemies, the event's one-time sequence and the loader's one
// delayed load.
#include "Scripts/Game/Actors/ActorTestSupport.h"
#include "Scripts/Game/Actors/EnemyCountEvents.h"
#include "Tests/Support/LogSink.h"

namespace
{
    using namespace ActorTests;

    // Effects are told apart by tag: the first prefab's copies are counted under "Effect" and the
    // second's under the spawned tag, which shows how far an event's sequence has come.
    class EnemyCountTest : public ActorTest
    {
    protected:
        static constexpr uint32_t kClearTag = TagManager::kFirstUserTag + 10;
        static constexpr uint32_t kRemoveTag = TagManager::kFirstUserTag + 11;

        void SetUp() override
        {
            ActorTest::SetUp();
            // Both tags are registered before a case gives them to an object or a component
            // searches for them.
            m_Tags->RegisterTag(kClearTag, GameTexts::kClearTag);
            m_Tags->RegisterTag(kRemoveTag, GameTexts::kRemoveTag);
        }

        // An event at (1, 2, 0) counting after 1 s, with two effect prefabs.
        Ref<EnemyCountEvent> MakeEvent(int32_t threshold)
        {
            // The fields are set before the next frame runs Start, which reads startDelay once for
            // its wait.
            Ref<EnemyCountEvent> event = MakeComponent<EnemyCountEvent>("EnemyCount");
            event->get_transform()->set_position(Vector3(1.0f, 2.0f, 0.0f));
            event->watchEnemies = true;
            event->enemyThreshold = threshold;
            event->startDelay = 1.0f;
            event->revealDelay = 0.5f;
            event->firstPrefab = Tagged("Flash", "Effect");
            event->secondPrefab = Tagged("Door", kSpawnedTagName);
            return event;
        }

        Ref<TE::GameObject> Tagged(const char* name, const char* tag)
        {
            Ref<TE::GameObject> object = MakeGameObject(name);
            object->set_tag(Text(tag));
            return object;
        }

        static int32_t Count(const char* tag) { return SpawnedCopies(tag)->get_Count(); }
    };

    TEST_F(EnemyCountTest, TheEventFiresOnceAtItsThresholdAfterTheStartDelayAndRunsItsSequenceOnce)
    {
        // The first case is at its threshold from the beginning. The other two have one enemy too
        // many, so destroying a single one (1 to 0, 3 to 2) must set the event off.
        const struct { int32_t threshold; int32_t enemies; } cases[] = { { 0, 0 }, { 0, 1 }, { 2, 3 } };
        for (const auto& c : cases)
        {
            Ref<List<Ref<TE::GameObject>>> enemies = New<List<Ref<TE::GameObject>>>();
            for (int32_t i = 0; i < c.enemies; ++i)
                enemies->Add(MakeEnemy());
            Ref<TE::GameObject> clearA = Tagged("Rubble", GameTexts::kClearTag);
            Ref<TE::GameObject> clearB = Tagged("Smoke", GameTexts::kClearTag);
            Ref<TE::GameObject> removeA = Tagged("GateA", GameTexts::kRemoveTag);
            Ref<TE::GameObject> removeB = Tagged("GateB", GameTexts::kRemoveTag);
            Ref<EnemyCountEvent> event = MakeEvent(c.threshold);
            // 0.9 s is still inside the start delay of 1 s; the 0.5 s that follow reach 1.4 s,
            // past the delay but short of the reveal.
            RunFor(0.9, 0.1);
            EXPECT_FALSE(event->fired) << "not during the start delay, even without enemies: " << c.threshold;
            EXPECT_TRUE(clearA);
            RunFor(0.5, 0.1);
            if (c.enemies > c.threshold)
            {
                EXPECT_FALSE(event->fired) << "too many enemies";
                TE::Object::DestroyImmediate(enemies->get_Item(0));
                // One frame is enough, since Update searches for the armed enemies anew each
                // frame.
                RunFor(0.1, 0.1);
            }
            ASSERT_TRUE(event->fired) << c.threshold << " with " << c.enemies;
            // The event keeps the result of its last search, so its length is the number of
            // enemies left: 0, 0 and 2 in the three cases.
            EXPECT_EQ(c.threshold, event->enemies->GetLength());
            ASSERT_EQ(1, Count("Effect"));
            // The event stands at z = 0 and its effect appears at z = -1, one unit in front of it.
            EXPECT_EQ(Describe(Vector3(1.0f, 2.0f, -1.0f)), Describe(SpawnedCopies("Effect")->get_Item(0)->get_transform()->get_position()));
            EXPECT_FALSE(clearA);
            EXPECT_FALSE(clearB);
            // A destroyed object reads as false, so unequal values mean that exactly one of the
            // two gates is gone, whichever the search found first.
            EXPECT_NE(static_cast<bool>(removeA), static_cast<bool>(removeB)) << "only the first remove-tagged object goes";
            EXPECT_EQ(0, Count(kSpawnedTagName)) << "the reveal waits";
            // The event fired at most 0.4 s ago, so 0.6 s more is sure to pass the reveal delay of
            // 0.5 s.
            RunFor(0.6, 0.1);
            ASSERT_EQ(1, Count(kSpawnedTagName));
            EXPECT_EQ(Describe(Vector3(1.0f, 2.0f, -1.0f)), Describe(SpawnedCopies(kSpawnedTagName)->get_Item(0)->get_transform()->get_position()));
            RunFor(1.0, 0.1);
            EXPECT_EQ(1, Count("Effect")) << "once, though the condition holds";
            EXPECT_EQ(1, Count(kSpawnedTagName));

            // The scene is shared by the three cases. A leftover gate, enemy or copy would change
            // the next case's searches and counts.
            TE::Object::DestroyImmediate(event->get_gameObject());
            for (Ref<TE::GameObject> left : TE::GameObject::FindGameObjectsWithTag(Text(GameTexts::kRemoveTag)))
                TE::Object::DestroyImmediate(left);
            for (Ref<TE::GameObject> enemy : TE::GameObject::FindGameObjectsWithTag(Text(GameTexts::kEnemyTag)))
                TE::Object::DestroyImmediate(enemy);
            for (const char* tag : { "Effect", kSpawnedTagName })
                for (Ref<TE::GameObject> copy : SpawnedCopies(tag))
                    TE::Object::DestroyImmediate(copy);
        }
    }

    // Without enemies and with a threshold of 0 the count condition holds, and 2 s outlast the
    // start delay, so watchEnemies alone holds the event back. Counting is still switched on,
    // because Start does not look at that flag.
    TEST_F(EnemyCountTest, AnEventThatDoesNotWatchNeverFires)
    {
        Ref<EnemyCountEvent> event = MakeEvent(0);
        event->watchEnemies = false;
        RunFor(2.0, 0.1);
        EXPECT_TRUE(event->counting);
        EXPECT_FALSE(event->fired);
    }

    TEST_F(EnemyCountTest, TheLoaderLoadsItsSceneOnceAfterTheLoadDelay)
    {
        LogCapture log(LogCapture::kAllowErrors);
        MakeEnemy();
        Ref<EnemyCountSceneLoader> loader = MakeComponent<EnemyCountSceneLoader>("Loader");
        loader->watchEnemies = true;
        loader->enemyThreshold = 1;
        loader->startDelay = 0.5f;
        loader->loadDelay = 1.0f;
        loader->sceneName = Text("Outro");
        // Each attempt to load the scene leaves one error, so counting the errors counts the
        // loads. Searching with rfind from position 0 accepts only messages that begin with the
        // text.
        auto requests = [&] {
            int32_t count = 0;
            for (const CapturedLogMessage& message : log.GetMessages())
                count += message.message.rfind("Scene 'Outro' couldn't be loaded", 0) == 0 ? 1 : 0;
            return count;
        };
        RunFor(0.4, 0.1); // it starts counting 0.5 s after its Start, in the first frame
        EXPECT_FALSE(loader->loadStarted);
        // Now at 0.7 s, past the 0.5 s counted from Start in the first frame.
        RunFor(0.3, 0.1);
        EXPECT_TRUE(loader->loadStarted) << "one enemy is at the threshold";
        // Now at 1.5 s. The load began its wait of 1 s at about 0.6 s and is due at about 1.6 s,
        // between this check and the next one at 1.9 s.
        RunFor(0.8, 0.1);
        EXPECT_EQ(0, requests()) << "before the load delay";
        RunFor(0.4, 0.1);
        EXPECT_EQ(1, requests());
        RunFor(2.0, 0.1);
        EXPECT_EQ(1, requests()) << "one load, though the condition holds";
    }
}
