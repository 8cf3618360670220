#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>
#include "Runtime/Objects/BaseClasses/ObjectTestClasses.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObjectTestSupport.h"
#include "Runtime/Objects/Scripting/ScriptingBridgeTestSupport.h"
#include "Runtime/Objects/Transform/RectTransform.h"
#include "Runtime/Player/BatchDelete/BatchDeleteTestSupport.h"
#include "Tests/Support/LogSink.h"

using Tarvo::Component;

namespace
{
    // A component of a class whose module is not built yet: it reports the
    // class's record, so the rule tables and type tests treat it as one.
    template<TypeRecord& Record>
    class ComponentStandIn : public Component
    {
    public:
        ComponentStandIn(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
        const TypeRecord* GetTypeRecord() const override { return &Record; }
    };
    typedef ComponentStandIn<TypeRecords::MeshRenderer> MeshRendererStandIn;
    typedef ComponentStandIn<TypeRecords::TextMesh> TextMeshStandIn;

    // Reports the MonoBehaviour record, which sends it through the script checks and makes the
    // bridge decide whether it is already being destroyed. The manager hooks are empty, so
    // activating it registers it nowhere.
    class ScriptBehaviourStandIn : public Behaviour
    {
    public:
        ScriptBehaviourStandIn(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
        const TypeRecord* GetTypeRecord() const override { return &TypeRecords::MonoBehaviour; }
        void RegisterWithManager() override {}
        void UnregisterFromManager() override {}
    };

    // Notes the deactivate modes and destroy notifications it receives, in
    // counters that outlive it.
    class ProbeComponent : public TestComponent
    {
    public:
        ProbeComponent(MemoryLabel label, ObjectCreationMode mode) : TestComponent(label, mode) {}
        void Deactivate(DeactivateMode mode) override
        {
            // Noted before the base class acts, so the mode is on record whatever the base call
            // leads to. A null pointer means the test doesn't track modes.
            if (modes != nullptr)
                modes->push_back(mode);
            TestComponent::Deactivate(mode);
        }
        void OnComponentDestroying() override
        {
            if (destroyingCount != nullptr)
                ++*destroyingCount;
        }

        // Both point to variables of the test and must be set before the destruction under test;
        // the probe doesn't own them.
        std::vector<int32_t>* modes = nullptr;
        int32_t* destroyingCount = nullptr;
    };

    // Script behaviours as the bridge double describes them.
    class BehaviourBridge : public InstalledTestScriptingBridge
    {
    public:
        // Behaviours count as idle unless a test puts them into the set, so ordinary removals get
        // past this check.
        bool IsBehaviourBeingDestroyed(Object& behaviour) override { return destroying.count(&behaviour) != 0; }

        std::set<const Object*> destroying;
    };

    // Classes without a factory of their own are made through their test
    // class's factory.
    template<class T>
    T* MakeStandIn(TestGameObjects& objects)
    {
        // The cast relies on the factory of T making a T, since the allocation hands back a plain
        // Object.
        return objects.Keep(static_cast<T*>(Object::AllocateAndAssignInstanceID(ObjectFactoryOf<T>(kMemBaseObject, kCreateObjectDefault))));
    }

    template<class T>
    T* AttachStandIn(TestGameObjects& objects, GameObject& gameObject)
    {
        T* component = MakeStandIn<T>(objects);
        gameObject.AddComponentInternal(component);
        return component;
    }

    // Runs the component's destruction of the object when it is deactivated.
    void DestroyOnDeactivate(TestComponent& component, Object& target)
    {
        // The lambda captures nothing, so the target travels in userData. It is stored as an
        // Object pointer and cast back to that same type. This takes up userData and onDeactivate
        // of the component, so a component can have one such target at a time.
        component.userData = &target;
        component.onDeactivate = [](TestComponent& self) { DestroyObjectImmediate(static_cast<Object*>(self.userData)); };
    }

    // Active scene: Root > (Middle > Leaf, Sibling), and Panel with a
    // RectTransform. Leaf holds a MeshRenderer, a TextMesh that requires it,
    // a script behaviour and a TestComponent.
    struct Scene
    {
        Scene()
        {
            root = objects.MakeGameObject("Root");
            middle = objects.MakeGameObject("Middle");
            leaf = objects.MakeGameObject("Leaf");
            sibling = objects.MakeGameObject("Sibling");
            // Links are made in this order so that Middle comes before Sibling among Root's
            // children. The case about a parent deactivating its children needs Leaf to be reached
            // while Sibling is still untouched.
            TestGameObjects::Link(*root, *middle);
            TestGameObjects::Link(*middle, *leaf);
            TestGameObjects::Link(*root, *sibling);
            TestGameObjects::BuildHierarchy(*root);
            panel = objects.MakeGameObject("Panel", false);
            RectTransform* rect = objects.Make<RectTransform>();
            rect->Reset();
            panel->AppendComponentPair(rect);
            TestGameObjects::BuildHierarchy(*panel);
            meshRenderer = AttachStandIn<MeshRendererStandIn>(objects, *leaf);
            textMesh = AttachStandIn<TextMeshStandIn>(objects, *leaf);
            behaviour = AttachStandIn<ScriptBehaviourStandIn>(objects, *leaf);
            leafComponent = objects.AddComponent<TestComponent>(*leaf);
            // Runs after all components are attached, so they are in place when their GameObject
            // becomes active. Children are switched on before their parents.
            for (GameObject* gameObject : { leaf, middle, sibling, root, panel })
                gameObject->SetActive(true);
        }

        // Every GameObject with its components and child GameObjects, by ID.
        std::vector<std::vector<int32_t>> Shape() const
        {
            // Reads through the stored pointers, so it may be called only while all five
            // GameObjects exist. Whether they are active is not recorded. Root gives four IDs:
            // itself, its Transform, Middle and Sibling. Leaf gives six: itself and its five
            // components, with no children.
            std::vector<std::vector<int32_t>> shape;
            for (const GameObject* gameObject : { root, middle, leaf, sibling, panel })
            {
                std::vector<int32_t> entry{ gameObject->GetInstanceID() };
                for (int32_t i = 0; i < gameObject->GetComponentCount(); ++i)
                    entry.push_back(gameObject->GetComponentAt(i)->GetInstanceID());
                const Transform* transform = gameObject->FindTransform();
                for (int32_t i = 0; i < transform->GetChildrenCount(); ++i)
                    entry.push_back(transform->GetChild(i)->GetGameObject()->GetInstanceID());
                shape.push_back(entry);
            }
            return shape;
        }

        // Members are destroyed in reverse order, so the bridge goes first, then the objects, and
        // the scene roots last. All three are ready before the constructor body makes the first
        // GameObject.
        TestSceneRoots roots;
        TestGameObjects objects;
        BehaviourBridge bridge;
        GameObject* root;
        GameObject* middle;
        GameObject* leaf;
        GameObject* sibling;
        GameObject* panel;
        MeshRendererStandIn* meshRenderer;
        TextMeshStandIn* textMesh;
        ScriptBehaviourStandIn* behaviour;
        TestComponent* leafComponent;
    };

    // Runs the destruction with immediate destruction forbidden.
    void DestroyWhileRestricted(Object* object)
    {
        // The flag is added to those already set, and the earlier value is put back afterwards, so
        // the restriction doesn't leak into later tests.
        const int32_t previous = SetDisableImmediateDestruction(IsImmediateDestructionDisabled() | kDisableImmediateDestruction);
        DestroyObjectImmediate(object);
        SetDisableImmediateDestruction(previous);
    }

    // Spelled out again instead of shared with the implementation, so a change to the logged text
    // makes these tests fail.
    const char kMultipleTimes[] = "Destroying object multiple times. Don't use DestroyImmediate on the same object in OnDisable or OnDestroy.";

    // Every refusal is logged and leaves every object where it was.
    TEST(DestroyObjectImmediate, RefusalsDestroyNothing)
    {
        // The action is a plain function pointer, so its lambda can't capture anything and gets
        // the scene as its argument.
        struct Case
        {
            const char* name;
            void (*run)(Scene& scene);
            const char* message;
        };
        const Case cases[] = {
            { "a Transform", [](Scene& s) { DestroyObjectImmediate(s.leaf->FindTransform()); },
                "Can't destroy Transform component of 'Leaf'. If you want to destroy the game object, please call 'Destroy' on "
                "the game object instead. Destroying the transform component is not allowed." },
            { "a RectTransform", [](Scene& s) { DestroyObjectImmediate(s.panel->FindTransform()); },
                "Can't destroy RectTransform component of 'Panel'. If you want to destroy the game object, please call 'Destroy' "
                "on the game object instead. Destroying the RectTransform component is not allowed." },
            { "a component another one requires", [](Scene& s) { DestroyObjectImmediate(s.meshRenderer); },
                "Can't remove MeshRenderer because TextMesh depends on it" },
            { "a component while immediate destruction is forbidden", [](Scene& s) { DestroyWhileRestricted(s.textMesh); },
                "Destroying components immediately is not permitted during physics trigger/contact, animation event callbacks "
                "or OnValidate. You must use Destroy instead." },
            { "a GameObject while immediate destruction is forbidden", [](Scene& s) { DestroyWhileRestricted(s.middle); },
                "Destroying GameObjects immediately is not permitted during physics trigger/contact, animation event callbacks "
                "or OnValidate. You must use Destroy instead." },
            { "a script behaviour already being destroyed",
                [](Scene& s) {
                    // The behaviour is attached to an active GameObject that is not being
                    // destroyed, so only the bridge's answer can cause this refusal.
                    s.bridge.destroying.insert(s.behaviour);
                    DestroyObjectImmediate(s.behaviour);
                },
                kMultipleTimes },
            { "a component of a GameObject being destroyed",
                [](Scene& s) {
                    // Marks Sibling without deleting it. The component is a Transform, yet the
                    // message is the one about repeated destruction, because that check comes
                    // before the Transform rule.
                    s.sibling->WillDestroyGameObject();
                    DestroyObjectImmediate(s.sibling->FindTransform());
                },
                kMultipleTimes },
            { "a GameObject being destroyed",
                [](Scene& s) {
                    // The same mark, now with the GameObject itself as the target.
                    s.sibling->WillDestroyGameObject();
                    DestroyObjectImmediate(s.sibling);
                },
                kMultipleTimes },
            { "a component of a GameObject in its activation pass",
                [](Scene& s) {
                    // Nothing requires the TextMesh, so it could normally be removed. Deactivating
                    // Middle also deactivates Leaf, and the request arrives in the middle of
                    // Leaf's pass.
                    DestroyOnDeactivate(*s.leafComponent, *s.textMesh);
                    s.middle->SetActive(false);
                },
                "Cannot destroy Component while GameObject is being activated or deactivated." },
            { "a GameObject in its own activation pass",
                [](Scene& s) {
                    // Middle, the parent, is in a pass as well, but the object's own state is
                    // tested first and decides the message.
                    DestroyOnDeactivate(*s.leafComponent, *s.leaf);
                    s.middle->SetActive(false);
                },
                "Cannot destroy GameObject while it is being activated or deactivated." },
            { "a GameObject whose parent deactivates its children",
                [](Scene& s) {
                    // Leaf is reached through Middle, before Sibling's turn. Sibling is therefore
                    // not in a pass of its own, and the refusal comes from the state of its
                    // parent, Root.
                    DestroyOnDeactivate(*s.leafComponent, *s.sibling);
                    s.root->SetActive(false);
                },
                "Cannot destroy GameObject while it's parent is being activated or deactivated." },
            // The root itself is idle, but its pass-running descendants would
            // be left with links to freed objects.
            { "a GameObject with a descendant in an activation pass",
                [](Scene& s) {
                    // Root has no parent and runs no pass, so it gets past the first checks.
                    // DestroyGameObject then searches the subtree and refuses because of the pass
                    // below Root.
                    DestroyOnDeactivate(*s.leafComponent, *s.root);
                    s.middle->SetActive(false);
                },
                "Cannot destroy GameObject while it is being activated or deactivated." },
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            // Built anew for each case, since the cases leave marks, hooks and inactive
            // GameObjects behind.
            Scene scene;
            const std::vector<std::vector<int32_t>> shape = scene.Shape();
            LogCapture capture;
            c.run(scene);
            capture.ExpectMessage(c.message, kLogTypeError);
            // Cases that deactivate a GameObject still compare equal, because the shape holds only
            // components and children.
            EXPECT_EQ(shape, scene.Shape());
        }
    }

    TEST(DestroyObjectImmediate, RemovesAComponentAfterDeactivatingAndTellingIt)
    {
        Scene scene;
        std::vector<int32_t> modes;
        int32_t destroying = 0;
        ProbeComponent* probe = MakeStandIn<ProbeComponent>(scene.objects);
        probe->modes = &modes;
        probe->destroyingCount = &destroying;
        scene.leaf->AddComponentInternal(probe);
        // Read now, because the probe is freed by the call below.
        const int32_t id = probe->GetInstanceID();
        const int32_t count = scene.leaf->GetComponentCount();

        DestroyObjectImmediate(probe);
        EXPECT_FALSE(TestGameObjects::IsAlive(id));
        EXPECT_EQ(count - 1, scene.leaf->GetComponentCount());
        // Exactly one entry: the probe was deactivated once, and with the mode for removing a
        // component, not the one for destroying a GameObject.
        EXPECT_EQ(std::vector<int32_t>{ kWillRemoveComponentDeactivate }, modes);
        EXPECT_EQ(1, destroying);
        // The components that stay on Leaf hear of the removal; this one was told once.
        EXPECT_EQ(1, scene.leafComponent->removedNotifications);

        // Without the dependency check the required component goes too.
        const int32_t rendererID = scene.meshRenderer->GetInstanceID();
        // RefusalsDestroyNothing shows the same removal being refused without the flag. TextMesh
        // stays behind although the component it requires is gone.
        DestroyObjectImmediate(scene.meshRenderer, true);
        EXPECT_FALSE(TestGameObjects::IsAlive(rendererID));
        EXPECT_EQ(nullptr, scene.leaf->FindComponentOfType(&TypeRecords::MeshRenderer));
        EXPECT_TRUE(TestGameObjects::IsAlive(scene.textMesh->GetInstanceID()));
    }

    TEST(DestroyObjectImmediate, ComponentThatDestroysItselfWhenDeactivatedGoesOnce)
    {
        Scene scene;
        const int32_t id = scene.leafComponent->GetInstanceID();
        const int32_t count = scene.leaf->GetComponentCount();
        // The outer call deactivates the component, and this hook starts a second destruction of
        // it. That one deactivates again, finds userData set, and carries on to remove and delete
        // the component. Back in the outer call, the ID no longer leads to the component, so it
        // returns at once.
        scene.leafComponent->onDeactivate = [](TestComponent& self) {
            if (self.userData != nullptr)
                return;
            // Set before the nested call, as it is what ends the recursion. Nothing may touch self
            // after that call, which frees it.
            self.userData = &self;
            DestroyObjectImmediate(&self);
        };
        // Fails on "Component Removing internal failure" or any other error.
        LogCapture capture;
        DestroyObjectImmediate(scene.leafComponent);
        EXPECT_FALSE(TestGameObjects::IsAlive(id));
        // One less, not two: the outer call did not remove anything a second time.
        EXPECT_EQ(count - 1, scene.leaf->GetComponentCount());
    }

    TEST(DestroyObjectImmediate, DetachedComponentsAndOtherObjectsGoAtOnce)
    {
        TestGameObjects objects;
        int32_t destroying = 0;
        ProbeComponent* detached = MakeStandIn<ProbeComponent>(objects);
        detached->destroyingCount = &destroying;
        const int32_t detachedID = detached->GetInstanceID();
        TestObject* other = ProduceTestObject<TestObject>();
        const int32_t otherID = other->GetInstanceID();

        // No message is expected from here on, so an error logged by any of the three calls fails
        // the test.
        LogCapture capture;
        DestroyObjectImmediate(nullptr);
        DestroyObjectImmediate(detached);
        DestroyObjectImmediate(other);
        // A component without a GameObject is still told that it is being destroyed.
        EXPECT_EQ(1, destroying);
        EXPECT_FALSE(TestGameObjects::IsAlive(detachedID));
        EXPECT_FALSE(TestGameObjects::IsAlive(otherID));
    }

    TEST(DestroyObjectImmediate, DestroysAGameObjectTree)
    {
        Scene scene;
        std::vector<int32_t> modes;
        int32_t destroying = 0;
        ProbeComponent* probe = MakeStandIn<ProbeComponent>(scene.objects);
        probe->modes = &modes;
        probe->destroyingCount = &destroying;
        scene.leaf->AddComponentInternal(probe);
        // Marked as not destroyable now: reported, and destroyed all the same.
        scene.textMesh->SetHideFlags(64);
        // Collected before the destruction, since neither the GameObjects nor their component
        // lists can be read after it.
        std::vector<int32_t> ids;
        for (const GameObject* gameObject : { scene.middle, scene.leaf })
        {
            ids.push_back(gameObject->GetInstanceID());
            for (int32_t i = 0; i < gameObject->GetComponentCount(); ++i)
                ids.push_back(gameObject->GetComponentAt(i)->GetInstanceID());
        }

        LogCapture capture;
        DestroyObjectImmediate(scene.middle);
        // The flag is on the TextMesh, but the message shows "Leaf", the name of the GameObject it
        // belongs to.
        capture.ExpectMessage("Destroying object \"Leaf\" is not allowed at this time.", kLogTypeError);
        for (int32_t id : ids)
            EXPECT_FALSE(TestGameObjects::IsAlive(id)) << id;
        // A tree takes the other deactivate mode, and the probe gets it once although it sits one
        // level below the destroyed GameObject.
        EXPECT_EQ(std::vector<int32_t>{ kWillDestroyGameObjectDeactivate }, modes);
        EXPECT_EQ(1, destroying);
        const Transform* rootTransform = scene.root->FindTransform();
        // Must stop the test on failure, because the next line reads child 0.
        ASSERT_EQ(1, rootTransform->GetChildrenCount());
        EXPECT_EQ(scene.sibling, rootTransform->GetChild(0)->GetGameObject());
        EXPECT_TRUE(scene.root->IsActive());
    }

    // A GameObject tree from a file, once destroyed, is recorded destroyed
    // there: reading the file again must not bring it back. Objects made at
    // run time have no file to tell.
    TEST(DestroyObjectImmediate, ATreeFromAFileIsRecordedDestroyedInIt)
    {
        Scene scene;
        UnpersistRecordingManager manager;
        Transform* leafTransform = scene.leaf->FindTransform();
        // Only Leaf and its Transform are marked as coming from a file. Middle and Leaf's other
        // components are destroyed too, but must not appear in the calls.
        for (Object* object : { static_cast<Object*>(scene.leaf), static_cast<Object*>(leafTransform) })
            object->SetIsPersistent(true);
        const int32_t leafID = scene.leaf->GetInstanceID(), transformID = leafTransform->GetInstanceID();
        DestroyObjectImmediate(scene.middle);
        // The Transform comes first because components are added to the batch before their
        // GameObject. The extra parentheses keep the macro from splitting its arguments at the
        // commas.
        EXPECT_EQ((std::vector<std::pair<int32_t, UnpersistMode>>{ { transformID, kDestroyFromFile }, { leafID, kDestroyFromFile } }), manager.calls);
    }

    TEST(DestroyObjectImmediate, TreeOf300ObjectsGoesInBatchesOf256And44)
    {
        TestSceneRoots roots;
        TestGameObjects objects;
        GameObject* root = objects.MakeGameObject("Root");
        std::vector<int32_t> ids{ root->GetInstanceID(), root->FindTransform()->GetInstanceID() };
        std::vector<Object*> expectedOrder;
        // Root and 149 children make 150 GameObjects, each with one Transform: 300 objects, which
        // is 256 + 44.
        for (int i = 0; i < 149; ++i)
        {
            GameObject* child = objects.MakeGameObject("Child");
            TestGameObjects::Link(*root, *child);
            ids.push_back(child->GetInstanceID());
            ids.push_back(child->FindTransform()->GetInstanceID());
            expectedOrder.push_back(child->FindTransform());
            expectedOrder.push_back(child);
        }
        // Root goes last, as children are added to the batch before their parent and a Transform
        // before its GameObject.
        expectedOrder.push_back(root->FindTransform());
        expectedOrder.push_back(root);
        TestGameObjects::BuildHierarchy(*root);
        root->SetActive(true);

        // Has to exist before the destruction, so that it receives the batches.
        RecordedBatchDeleteStream stream;
        DestroyObjectImmediate(root);
        for (int32_t id : ids)
            EXPECT_FALSE(TestGameObjects::IsAlive(id));
        // The second batch is opened for 256; its unused slots stay null.
        std::vector<size_t> objectCounts;
        std::vector<Object*> order;
        for (const RecordedBatchDeleteStream::Record& record : stream.TakeRecords())
        {
            // Holds for both batches: the second has 44 objects and 212 null slots, which the loop
            // below leaves out.
            EXPECT_EQ(256u, record.size());
            objectCounts.push_back(0);
            for (Object* object : record)
                if (object != nullptr)
                {
                    ++objectCounts.back();
                    order.push_back(object);
                }
        }
        EXPECT_EQ((std::vector<size_t>{ 256, 44 }), objectCounts);
        // Compares addresses only; the objects behind them are already freed.
        EXPECT_EQ(expectedOrder, order);
    }

    TEST(CanDestroyObjectNow, RefusesObjectsMarkedNotToBeDestroyedNow)
    {
        TestGameObjects objects;
        GameObject* gameObject = objects.MakeGameObject("Player");
        EXPECT_TRUE(CanDestroyObjectNow(nullptr));
        EXPECT_TRUE(CanDestroyObjectNow(gameObject));
        gameObject->SetHideFlags(64);
        LogCapture capture;
        EXPECT_FALSE(CanDestroyObjectNow(gameObject));
        capture.ExpectMessage("Destroying object \"Player\" is not allowed at this time.", kLogTypeError);
    }

    TEST(CanRemoveComponent, NeedsTheComponentListedAndNoLoneRequiredKind)
    {
        Scene scene;
        // Starts with a text to show that it is cleared even when the call gives no reason.
        core::string error = "stale";
        ProbeComponent* detached = MakeStandIn<ProbeComponent>(scene.objects);
        // False with an empty error: the component is on no GameObject, so there is no rule to
        // report.
        EXPECT_FALSE(CanRemoveComponent(*detached, error));
        EXPECT_EQ("", error);
        EXPECT_FALSE(CanRemoveComponent(*scene.meshRenderer, error));
        EXPECT_EQ("Can't remove MeshRenderer because TextMesh depends on it", error);
        // A second component of the required kind may go.
        AttachStandIn<MeshRendererStandIn>(scene.objects, *scene.leaf);
        // Two MeshRenderers are now on Leaf, so TextMesh keeps one whichever goes. The message of
        // the refusal above must be gone as well.
        EXPECT_TRUE(CanRemoveComponent(*scene.meshRenderer, error));
        EXPECT_EQ("", error);
        // The dependency runs one way: TextMesh requires MeshRenderer, and nothing on Leaf
        // requires TextMesh.
        EXPECT_TRUE(CanRemoveComponent(*scene.textMesh, error));
    }
}
