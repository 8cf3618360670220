// The pool loggers: the created callback names the watched pool, once it
// is made after the logger started; the spawn and despawn lines name the
// instance and its pool.
#include "Scripts/Game/FrontEnd/Utilities/PoolExamples.h"
#include "Scripts/Game/Pooling/PoolingTestSupport.h"
#include "Tests/Support/LogSink.h"

namespace
{
    using namespace PoolingTests;

    TEST_F(PoolingTest, TheLoggersNameTheWatchedPoolAndEachInstanceWithItsPool)
    {
        MakeComponent<PoolCreatedLogger>("CreatedLogger");
        RunFrames(1);
        {
            LogCapture log;
            MakePool("Other");
            MakePool(GameTexts::kWatchedPoolName);
            const std::vector<CapturedLogMessage> lines = log.GetMessages();
            ASSERT_EQ(1u, lines.size());
            EXPECT_EQ("Pool created: Delayed", lines[0].message);
        }
        Ref<SpawnPool> pool = PoolManager::get_Pools()->get_Item(Text(GameTexts::kWatchedPoolName));
        Ref<TE::GameObject> prefab = MakeGameObject("Shard");
        prefab->AddComponent<SpawnMessageLogger>();
        LogCapture log;
        Ref<TE::Transform> instance = pool->Spawn(prefab);
        ASSERT_FALSE(instance.IsNull());
        instance->get_gameObject()->set_name(Text("Shard7"));
        pool->Despawn(instance);
        EXPECT_TRUE(log.ExpectMessage("Shard(Clone)001 spawned by pool Delayed", kLogTypeLog));
        EXPECT_TRUE(log.ExpectMessage("Shard7 despawned by pool Delayed", kLogTypeLog));
    }
}
