/*
 * Checks which bucket a class gets, the order of both walks, the skipping of destroyed objects,
 * the destruction restriction and the publishing of loaded objects. Most tests build a
 * QueueFixture, whose objects write their instance IDs to a shared log as they awake, so an
 * expected log states the exact order of calls. ExecutionOrderBridge supplies script orders where
 * a test needs them.
 */
#include <gtest/gtest.h>
#include <map>
#include <vector>
#include "Runtime/Objects/GameObject/AwakeAfterLoadQueue.h"
#include "Runtime/Objects/GameObject/GameObjectTestSupport.h"
#include "Runtime/Objects/Scripting/ScriptingBridgeTestSupport.h"
#include "Runtime/Objects/Types/ClassTable.h"

namespace
{
    TEST(AwakeAfterLoadQueue, ChoosesTheBucketByTheFirstRuleThatHolds)
    {
        struct Case
        {
            const TypeRecord* type;
            int32_t bucket;
        };
        // RectTransform, BoxCollider2D and Cubemap reach their buckets through a base class, so
        // they cover the rules that accept derived classes. Mesh and MonoScript match no rule and
        // cover the default of 7.
        const Case cases[] = {
            { &TypeRecords::Transform, 2 }, { &TypeRecords::RectTransform, 2 }, { &TypeRecords::MonoBehaviour, 15 },
            { &TypeRecords::GameObject, 1 }, { &TypeRecords::Animator, 13 }, { &TypeRecords::Rigidbody, 9 },
            { &TypeRecords::Rigidbody2D, 9 }, { &TypeRecords::BoxCollider2D, 11 }, { &TypeRecords::Canvas, 8 },
            { &TypeRecords::Camera, 12 }, { &TypeRecords::Behaviour, 12 }, { &TypeRecords::QualitySettings, 0 },
            { &TypeRecords::RenderSettings, 0 }, { &TypeRecords::Material, 5 }, { &TypeRecords::Shader, 4 },
            { &TypeRecords::Texture2D, 3 }, { &TypeRecords::Cubemap, 3 }, { &TypeRecords::Mesh, 7 },
            { &TypeRecords::MonoScript, 7 }, { TestComponent::GetStaticTypeRecord(), 12 },
        };
        for (const Case& c : cases)
            EXPECT_EQ(c.bucket, GetAwakeBucket(c.type)) << c.type->className;
    }

    // A bridge that knows only execution orders.
    class ExecutionOrderBridge : public InstalledTestScriptingBridge
    {
    public:
        explicit ExecutionOrderBridge(std::map<int32_t, int32_t> orders) : m_Orders(std::move(orders)) {}

        // The map's index operator inserts 0 for an unknown ID, so a script that is not listed has
        // order 0.
        int32_t GetExecutionOrder(int32_t instanceID, const TypeRecord*) override { return m_Orders[instanceID]; }

    private:
        std::map<int32_t, int32_t> m_Orders;
    };

    // Two components in the component bucket, the newer (lower ID) added
    // last, and three script stand-ins with IDs 8, 10 and 6 whose bridge
    // orders are 0, -100 and 0.
    struct QueueFixture
    {
        // Members are built in the order they are declared: objects must precede the components
        // made from it, and older must precede newer to receive the higher ID.
        TestGameObjects objects;
        AwakeLog log;
        AwakeAfterLoadQueue queue{ kMemTempAlloc };
        TestComponent* older = objects.Make<TestComponent>();
        TestComponent* newer = objects.Make<TestComponent>();

        QueueFixture()
        {
            older->awakeLog = &log;
            newer->awakeLog = &log;
            queue.Add(*older);
            queue.Add(*newer);
            // The insertion order 8, 10, 6 differs from both expected results, 10, 8, 6 and 6, 8,
            // 10, so a walk that left the script bucket unsorted would fail.
            for (int32_t instanceID : { 8, 10, 6 })
            {
                TestScriptStandIn* script = objects.Make<TestScriptStandIn>(instanceID);
                script->awakeLog = &log;
                queue.Add(*script);
            }
        }
    };

    TEST(AwakeAfterLoadQueue, OrdersBucketsByInsertionOrExecutionOrderOrInstanceID)
    {
        ExecutionOrderBridge bridge({ { 8, 0 }, { 10, -100 }, { 6, 0 } });
        {
            QueueFixture f;
            EXPECT_EQ(2u, f.queue.GetBucketSize(12));
            EXPECT_EQ(3u, f.queue.GetBucketSize(15));
            f.queue.AwakeInActivationOrder(kActivateAwakeFromLoad, false);
            // The component bucket keeps insertion order, older then newer. Among the scripts, 10
            // leads with order -100, and 8 precedes 6 because the higher ID wins a tie.
            EXPECT_EQ((AwakeLog{ f.older->GetInstanceID(), f.newer->GetInstanceID(), 10, 8, 6 }), f.log);
        }
        {
            QueueFixture f;
            f.queue.AwakeAll();
            // Both buckets now go by ascending ID: newer has the lower ID and moves ahead of
            // older, and script 10 comes last despite its order of -100.
            EXPECT_EQ((AwakeLog{ f.newer->GetInstanceID(), f.older->GetInstanceID(), 6, 8, 10 }), f.log);
        }
    }

    TEST(AwakeAfterLoadQueue, WithoutBridgeEveryExecutionOrderIsZero)
    {
        QueueFixture f;
        f.queue.AwakeInActivationOrder(kActivateAwakeFromLoad, false);
        // With all orders equal, descending instance ID alone decides among the scripts.
        EXPECT_EQ((AwakeLog{ f.older->GetInstanceID(), f.newer->GetInstanceID(), 10, 8, 6 }), f.log);
    }

    TEST(AwakeAfterLoadQueue, ObjectsDestroyedByAnEarlierCallAreSkipped)
    {
        for (bool all : { false, true })
        {
            SCOPED_TRACE(all ? "AwakeAll" : "AwakeInActivationOrder");
            QueueFixture f;
            // The victim must still be waiting when the first component awakes. AwakeAll reaches
            // newer first and the other walk older first, so the roles swap with the walk.
            TestComponent* first = all ? f.newer : f.older;
            first->userData = all ? f.older : f.newer;
            first->onAwake = [](TestComponent& self) { DestroySingleObject(static_cast<Object*>(self.userData)); };
            if (all)
                f.queue.AwakeAll();
            else
                f.queue.AwakeInActivationOrder(kActivateAwakeFromLoad, false);
            ASSERT_FALSE(f.log.empty());
            EXPECT_EQ(first->GetInstanceID(), f.log[0]);
            // Five records were queued and one object was destroyed before its turn, which leaves
            // one component and three scripts.
            EXPECT_EQ(4u, f.log.size());
        }
    }

    TEST(AwakeAfterLoadQueue, AwakeAllRestrictsDestructionForGameObjectsOnly)
    {
        TestGameObjects objects;
        GameObject* gameObject = objects.MakeGameObject("Loaded", false);
        // Listed without the mask update, so the awake changes the mask.
        TestComponent* observer = objects.Make<TestComponent>();
        // The observer is never queued. It takes part only as a listed component of the game
        // object, which tells it about the mask going from 0 to 1 and so lets it note the
        // restriction in force at that moment.
        observer->messageMask = 1;
        gameObject->AppendComponentPair(observer);
        TestComponent* component = objects.Make<TestComponent>();

        AwakeAfterLoadQueue queue(kMemTempAlloc);
        // The component is added first but still awakes after the game object, because bucket 12
        // follows bucket 1.
        queue.Add(*component);
        queue.Add(*gameObject);
        // A restriction is set beforehand so that the test can tell restoring the previous value
        // from clearing it.
        const int32_t previous = SetDisableImmediateDestruction(kDisableImmediateDestruction);
        queue.AwakeAll();
        // The exchange returns what AwakeAll left behind and also puts back the setting from
        // before the test.
        EXPECT_EQ(kDisableImmediateDestruction, SetDisableImmediateDestruction(previous));
        EXPECT_EQ(kAwakeFromLoadInProgress, observer->restrictionSeenByMaskChange);
        // The component awakes after bucket 1 is done, so it sees the outer restriction again.
        EXPECT_EQ(kDisableImmediateDestruction, component->restrictionSeenByAwake);
        EXPECT_EQ(1u, gameObject->GetSupportedMessages());
    }

    TEST(AwakeAfterLoadQueue, RegistersUnpublishedObjects)
    {
        TestGameObjects objects;
        const int32_t instanceID = 20;
        // Produced with this mode, the object is not yet findable by its ID, as the next check
        // confirms; the queue has to publish it.
        Object* loaded = Object::Produce(TestComponent::GetStaticTypeRecord(), instanceID, kMemBaseObject, kCreateObjectFromNonMainThread);
        ASSERT_NE(nullptr, loaded);
        EXPECT_FALSE(TestGameObjects::IsAlive(instanceID));
        AwakeAfterLoadQueue queue(kMemTempAlloc);
        queue.Reserve(4);
        queue.Add(*loaded);
        queue.RegisterObjectsInInstanceIDMap();
        EXPECT_EQ(loaded, InstanceIDToObject(instanceID));
        objects.Keep(loaded);
    }
}
