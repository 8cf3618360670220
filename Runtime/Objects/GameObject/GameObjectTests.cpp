/*
 * Drives GameObjects through activation, tagging, layer changes, messages and behaviour
 * registration, and checks what their components saw. Each test builds its objects in a
 * TestGameObjects, acts through the GameObject or component, then reads the counters, logs and
 * flags that TestComponent and TestBehaviour keep. Hooks on TestComponent run code from inside a
 * callback, which is how the tests re-enter SetActive or remove and destroy objects in the middle
 * of a message. Where a test links a parent and child, it does so before BuildHierarchy and
 * activates them afterwards.
 */
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>
#include "Runtime/Objects/GameObject/GameObjectTestSupport.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageData.h"
#include "Tests/Support/LogSink.h"

using Tarvo::Component;

namespace
{
    // Destroys a GameObject with its components, the way a receiver might.
    void DestroyGameObjectNow(GameObject& gameObject)
    {
        // Going down from the last index keeps the remaining indices valid when a destroyed
        // component leaves the list.
        for (int32_t i = gameObject.GetComponentCount() - 1; i >= 0; --i)
            DestroySingleObject(gameObject.GetComponentAt(i));
        // Goes last because the loop above still reads its component list. The caller's reference
        // is dead from here on.
        DestroySingleObject(&gameObject);
    }

    MessageData NoData()
    {
        // The empty braces zero the fields, so no receiver sees leftover stack contents.
        MessageData data = {};
        return data;
    }

    TEST(GameObjectActivation, ActiveChildOfInactiveParentWaitsAndIsQueuedFirst)
    {
        TestGameObjects objects;
        AwakeLog log;
        GameObject* parent = objects.MakeGameObject("Parent");
        GameObject* child = objects.MakeGameObject("Child");
        TestGameObjects::Link(*parent, *child);
        TestGameObjects::BuildHierarchy(*parent);
        TestComponent* parentComponent = objects.AddComponent<TestComponent>(*parent);
        TestComponent* childComponent = objects.AddComponent<TestComponent>(*child);
        // The logs are attached after AddComponent, so they hold only what the SetActive calls
        // below cause.
        parentComponent->awakeLog = &log;
        childComponent->awakeLog = &log;
        // FindWithTag finds active objects only, so the tag makes the child's move in and out of
        // the active list visible.
        child->SetTag(5);

        // Sets the child's own flag only. IsActive also depends on the parent, so nothing is
        // awoken and the tag lookup still finds nothing.
        child->SetActive(true);
        EXPECT_TRUE(child->IsSelfActive());
        EXPECT_FALSE(child->IsActive());
        EXPECT_EQ(nullptr, GameObject::FindWithTag(5));
        EXPECT_TRUE(log.empty());

        parent->SetActive(true);
        EXPECT_TRUE(child->IsActive());
        EXPECT_EQ(child, GameObject::FindWithTag(5));
        // One call on the parent awakes both components, the child's before the parent's.
        EXPECT_EQ((AwakeLog{ childComponent->GetInstanceID(), parentComponent->GetInstanceID() }), log);

        // Deactivating the parent takes the child out of the list again.
        parent->SetActive(false);
        EXPECT_FALSE(child->IsActive());
        EXPECT_EQ(nullptr, GameObject::FindWithTag(5));
        // The child was never switched off itself; its component hears of it through the parent,
        // and exactly once.
        EXPECT_EQ(1, childComponent->deactivateCount);
    }

    TEST(GameObjectActivation, PersistentGameObjectsAreNeverActive)
    {
        TestGameObjects objects;
        GameObject* gameObject = objects.MakeGameObject("Prefab");
        // Needs no undoing at the end, as TestGameObjects clears persistence before it destroys an
        // object.
        gameObject->SetIsPersistent(true);
        // The object's own flag is still stored; only the effective state stays off.
        gameObject->SetActive(true);
        EXPECT_TRUE(gameObject->IsSelfActive());
        EXPECT_FALSE(gameObject->IsActive());
    }

    // Refused activations change nothing and say why.
    TEST(GameObjectActivation, RefusedActivationsChangeNothing)
    {
        struct Case
        {
            const char* name;
            // Brings the object into the state and asks for activation.
            void (*run)(TestGameObjects& objects, GameObject& gameObject);
            const char* message;
        };
        // Each case must end with the object inactive, by its own deactivation in the first and by
        // never having been activated in the second, so the loop can check both alike.
        const Case cases[] = {
            { "re-entered from a component during the object's own pass",
                [](TestGameObjects& objects, GameObject& gameObject) {
                    gameObject.SetActive(true);
                    TestComponent* component = objects.AddComponent<TestComponent>(gameObject);
                    // Runs while SetActive(false) below is still going through the components. The
                    // nested call is refused with the error and the outer one completes, leaving
                    // both flags false.
                    component->onDeactivate = [](TestComponent& self) { self.GetGameObject()->SetActive(true); };
                    gameObject.SetActive(false);
                },
                "GameObject is already being activated or deactivated." },
            { "being destroyed",
                [](TestGameObjects& objects, GameObject& gameObject) {
                    // Without the destruction state the recomputed mask would contain this 4, so
                    // the 0 expected below is not just an empty result.
                    objects.AddComponent<TestComponent>(gameObject)->messageMask = 4;
                    // Enters the destruction state without freeing the object, which is why it can
                    // still be called and queried afterwards.
                    gameObject.WillDestroyGameObject();
                    gameObject.SetActive(true);
                    // The destruction state keeps the mask at 0.
                    gameObject.SetSupportedMessagesDirty();
                    EXPECT_EQ(0u, gameObject.GetSupportedMessages());
                },
                "GameObjects can not be made active when they are being destroyed." },
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            TestGameObjects objects;
            GameObject* gameObject = objects.MakeGameObject("Refused");
            TestGameObjects::BuildHierarchy(*gameObject);
            // Opened before the case runs, since the error is logged inside run.
            LogCapture capture;
            c.run(objects, *gameObject);
            capture.ExpectMessage(c.message, kLogTypeError);
            EXPECT_FALSE(gameObject->IsSelfActive());
            EXPECT_FALSE(gameObject->IsActive());
        }
    }

    TEST(GameObjectTags, UntaggingMovesTheObjectOutOfTheTaggedList)
    {
        TestGameObjects objects;
        std::vector<GameObject*> tagged;
        for (const char* name : { "First", "Second", "Third" })
        {
            GameObject* gameObject = objects.MakeGameObject(name);
            TestGameObjects::BuildHierarchy(*gameObject);
            // Tagged while inactive, so activation is what puts the object among the tagged ones.
            gameObject->SetTag(3);
            gameObject->SetActive(true);
            tagged.push_back(gameObject);
        }
        dynamic_array<GameObject*> found;
        GameObject::FindAllWithTag(3, found);
        // The order of the results is the order of activation, and FindWithTag returns the first
        // of them.
        EXPECT_EQ(tagged, std::vector<GameObject*>(found.begin(), found.end()));
        EXPECT_EQ(tagged[0], GameObject::FindWithTag(3));

        // Tag 0 means untagged. With First gone the lookup moves on to Second, and once all three
        // are untagged it finds nothing.
        tagged[0]->SetTag(0);
        EXPECT_EQ(tagged[1], GameObject::FindWithTag(3));
        tagged[1]->SetTag(0);
        tagged[2]->SetTag(0);
        EXPECT_EQ(nullptr, GameObject::FindWithTag(3));
        // Losing the tag doesn't deactivate the object; it only changes where the active object is
        // listed.
        EXPECT_TRUE(tagged[0]->IsActive());
    }

    TEST(GameObjectLayers, OnlyLayersUpTo31AreTakenAndAnnounced)
    {
        struct Case
        {
            uint32_t layer;
            uint32_t expectedLayer;
            int32_t expectedNotifications;
        };
        // The two ends of the valid range, then the first value past it and the largest uint32_t.
        // The refused ones keep the starting layer 7 and announce nothing.
        const Case cases[] = { { 31, 31, 1 }, { 0, 0, 1 }, { 32, 7, 0 }, { 0xFFFFFFFFu, 7, 0 } };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.layer);
            TestGameObjects objects;
            GameObject* gameObject = objects.MakeGameObject("Layered");
            TestComponent* component = objects.AddComponent<TestComponent>(*gameObject);
            // A start of 7 differs from every layer tried, so a kept layer can't be mistaken for a
            // new one.
            gameObject->SetLayer(7);
            // Setting layer 7 was itself announced, so the count starts again from zero.
            component->layersChangedCount = 0;
            LogCapture capture;
            gameObject->SetLayer(c.layer);
            if (c.expectedNotifications == 0)
                capture.ExpectMessage("A game object can only be in one layer. The layer needs to be in the range [0...31]", kLogTypeError);
            EXPECT_EQ(c.expectedLayer, gameObject->GetLayer());
            EXPECT_EQ(c.expectedNotifications, component->layersChangedCount);
        }
    }

    TEST(GameObjectMessages, ReachHandlersOnlyAndSurviveARemovalByAReceiver)
    {
        TestGameObjects objects;
        GameObject* gameObject = objects.MakeGameObject("Receiver");
        TestComponent* first = objects.AddComponent<TestComponent>(*gameObject);
        TestBehaviour* removed = objects.AddComponent<TestBehaviour>(*gameObject);
        TestComponent* last = objects.AddComponent<TestComponent>(*gameObject);
        // The components now stand as Transform 0, first 1, removed 2, last 3. While first handles
        // the message it takes out index 2, and last slides from 3 to 2. Going on by plain index
        // would then skip last.
        first->userData = removed;
        first->onLayersChanged = [](TestComponent& self) {
            GameObject* owner = self.GetGameObject();
            // The index is looked up at the time of the call, because removals shift the positions
            // behind them.
            owner->RemoveComponentAtIndex(owner->GetComponentIndex(static_cast<Component*>(self.userData)));
        };

        gameObject->SendComponentMessage(EngineMessages::OnLayersChanged, NoData());
        EXPECT_EQ(1, first->layersChangedCount);
        // Exactly one: neither skipped by the shift nor called twice.
        EXPECT_EQ(1, last->layersChangedCount);
        EXPECT_EQ(3, gameObject->GetComponentCount());
        // Removal only detaches the component. It stays alive, and TestGameObjects destroys it
        // later by its ID.
        EXPECT_EQ(nullptr, removed->GetGameObject());
        // The removal was announced to the components that remained.
        EXPECT_EQ(1, first->removedNotifications);
        // The removal notice reaches last too, although the layer message had not got to it yet.
        EXPECT_EQ(1, last->removedNotifications);
        // First and last still have a callback for this message, while no component here has one
        // for OnApplicationQuit.
        EXPECT_TRUE(gameObject->WillHandleMessage(EngineMessages::OnLayersChanged));
        EXPECT_FALSE(gameObject->WillHandleMessage(EngineMessages::OnApplicationQuit));
    }

    TEST(GameObjectMessages, BroadcastSkipsObjectsAnEarlierReceiverDestroyed)
    {
        TestGameObjects objects;
        std::vector<GameObject*> active;
        std::vector<TestComponent*> receivers;
        for (int i = 0; i < 3; ++i)
        {
            GameObject* gameObject = objects.MakeGameObject("Broadcast");
            TestGameObjects::BuildHierarchy(*gameObject);
            gameObject->SetActive(true);
            TestComponent* component = objects.AddComponent<TestComponent>(*gameObject);
            // The first receiver, whichever it is, destroys all the others.
            component->userData = &active;
            // All three hooks share the vector active through userData. Whichever runs first
            // destroys the other two objects with their components and empties the vector, so no
            // later use can follow a dead pointer.
            component->onLayersChanged = [](TestComponent& self) {
                auto& all = *static_cast<std::vector<GameObject*>*>(self.userData);
                for (GameObject* other : all)
                    if (other != self.GetGameObject())
                        DestroyGameObjectNow(*other);
                all.clear();
            };
            active.push_back(gameObject);
            receivers.push_back(component);
        }
        GameObject* inactive = objects.MakeGameObject("Inactive");
        TestComponent* inactiveReceiver = objects.AddComponent<TestComponent>(*inactive);

        // The IDs are copied before the broadcast, since two of the three receiver pointers dangle
        // after it. An ID can still be looked up and gives null for a destroyed object.
        const std::vector<int32_t> ids = { receivers[0]->GetInstanceID(), receivers[1]->GetInstanceID(), receivers[2]->GetInstanceID() };
        BroadcastToActiveGameObjects(EngineMessages::OnLayersChanged, NoData());
        int32_t survivors = 0;
        for (int32_t id : ids)
        {
            if (!TestGameObjects::IsAlive(id))
                continue;
            ++survivors;
            // The survivor is the receiver that ran first, and it got the message once.
            EXPECT_EQ(1, static_cast<TestComponent*>(InstanceIDToObject(id))->layersChangedCount);
        }
        EXPECT_EQ(1, survivors);
        // This receiver has the same callback but its GameObject was never activated, so the
        // broadcast passes it by.
        EXPECT_EQ(0, inactiveReceiver->layersChangedCount);
    }

    TEST(ComponentBase, NamesEnabledFlagAndMessageMask)
    {
        TestGameObjects objects;
        // With no GameObject a component answers with its class name. Once attached it uses the
        // GameObject's name, and SetName on it renames the GameObject.
        Transform* detached = objects.MakeTransform();
        EXPECT_STREQ("Transform", detached->GetName());
        GameObject* gameObject = objects.MakeGameObject("Named");
        EXPECT_STREQ("Named", gameObject->FindTransform()->GetName());
        gameObject->FindTransform()->SetName("Renamed");
        EXPECT_STREQ("Renamed", gameObject->GetName());

        TestComponent* component = objects.AddComponent<TestComponent>(*gameObject);
        EXPECT_FALSE(component->HasEnabledFlag());
        {
            LogCapture capture;
            component->SetEnabled(false);
            capture.ExpectMessage("Component of class 'TestComponent' does not support SetEnabled calls. Do not call SetEnabled on this class.",
                kLogTypeWarning);
        }
        // The refused call changed nothing: a component without an enabled flag counts as enabled.
        EXPECT_TRUE(component->GetEnabled());

        // The GameObject's mask is the OR of its components' masks.
        component->messageMask = 0x6;
        // 0x6 is binary 0110 and 0x9 is 1001, so together they give 1111, or 0xF.
        objects.AddComponent<TestComponent>(*gameObject)->messageMask = 0x9;
        // The masks were written straight into the fields after AddComponent, so the GameObject
        // has to be told to work out its own again.
        gameObject->SetSupportedMessagesDirty();
        // Only the low four bits are compared, which leaves room for bits from other sources.
        EXPECT_EQ(0xFu, gameObject->GetSupportedMessages() & 0xFu);
    }

    TEST(BehaviourRegistration, RegisteredExactlyWhileEnabledAndActive)
    {
        struct Step
        {
            const char* action;
            std::function<void(GameObject&, TestBehaviour&)> run;
            // This total and the next run on from the first step and are not counts for a single
            // step.
            int32_t registers;
            int32_t unregisters;
            bool enabled;
        };
        // The steps build on one another, so their order matters. Repeating a state leaves the
        // totals alone, as with "enable again" at 1 and 0. Deactivating the GameObject unregisters
        // the behaviour but keeps it enabled, which is why "reactivate" registers it a second
        // time, giving 2 and 1.
        const Step steps[] = {
            { "disable under an inactive GameObject", [](GameObject&, TestBehaviour& b) { b.SetEnabled(false); }, 0, 0, false },
            { "activate while disabled", [](GameObject& g, TestBehaviour&) { g.SetActive(true); }, 0, 0, false },
            { "enable", [](GameObject&, TestBehaviour& b) { b.SetEnabled(true); }, 1, 0, true },
            { "enable again", [](GameObject&, TestBehaviour& b) { b.SetEnabled(true); }, 1, 0, true },
            { "deactivate the GameObject", [](GameObject& g, TestBehaviour&) { g.SetActive(false); }, 1, 1, true },
            { "deactivate again", [](GameObject& g, TestBehaviour&) { g.SetActive(false); }, 1, 1, true },
            { "reactivate", [](GameObject& g, TestBehaviour&) { g.SetActive(true); }, 2, 1, true },
            { "disable while active", [](GameObject&, TestBehaviour& b) { b.SetEnabled(false); }, 2, 2, false },
        };
        TestGameObjects objects;
        GameObject* gameObject = objects.MakeGameObject("Driven");
        TestGameObjects::BuildHierarchy(*gameObject);
        TestBehaviour* behaviour = objects.AddComponent<TestBehaviour>(*gameObject);
        for (const Step& step : steps)
        {
            SCOPED_TRACE(step.action);
            step.run(*gameObject, *behaviour);
            EXPECT_EQ(step.registers, behaviour->registerCount);
            EXPECT_EQ(step.unregisters, behaviour->unregisterCount);
            EXPECT_EQ(step.enabled, behaviour->GetEnabled());
            // The rule behind the whole table, checked after each step. After "deactivate the
            // GameObject", for example, enabled is true but IsActive is false, so the behaviour
            // must not be with the manager.
            EXPECT_EQ(step.enabled && gameObject->IsActive(), behaviour->IsAddedToManager());
        }
        // The flag changed before each manager call.
        EXPECT_TRUE(behaviour->addedSeenByRegister);
        // Both fields start at the opposite of the value expected here, so the checks can't pass
        // unless the calls took place. They hold what the latest call saw.
        EXPECT_FALSE(behaviour->addedSeenByUnregister);
    }
}
