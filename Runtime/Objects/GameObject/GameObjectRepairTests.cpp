/*
 * Fills component lists with the faults a loaded GameObject can have, runs CheckConsistency and
 * compares the list, the logged errors and the state of the objects. RepairFixture sets pairs and
 * back links directly, so the faults exist until the repair runs. Most situations are rows of one
 * table, each with a function that fills the fixture and may name the expected list, and an
 * optional further check. A separate test covers the scene root list.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Objects/GameObject/GameObjectTestSupport.h"
#include "Tests/Support/LogSink.h"

using Tarvo::Component;

namespace
{
    // A GameObject whose list is filled as a reader fills it: pairs and back
    // links set directly, nothing awoken.
    struct RepairFixture
    {
        TestGameObjects objects;
        // Made without a Transform, so each case decides which Transforms are listed and where.
        GameObject* gameObject = objects.MakeGameObject("Repaired", false);
        // The object whose CheckConsistency is called: the GameObject, unless a case puts a
        // component here to start the repair from that side.
        Object* checked = gameObject;
        // Objects that a case's fill function passes to its check; both are plain function
        // pointers and can't capture anything.
        std::vector<Object*> keep;
        // An ID and not a pointer, because the object is gone when the check asks for it.
        int32_t destroyedID = 0;

        // Adds only the list entry, with no back link and no check, so the same component or null
        // can be listed repeatedly.
        void List(Component* component)
        {
            gameObject->GetComponentContainerInternal().push_back(ComponentPair::FromComponent(component));
        }
        // Listed and linked back.
        template<class T>
        T* Attach()
        {
            T* component = objects.Make<T>();
            if constexpr (std::is_same_v<T, Transform>)
                component->Reset();
            List(component);
            component->SetGameObjectInternal(gameObject);
            return component;
        }
        // A child GameObject under the transform, as loading links it.
        GameObject* AddChild(Transform& parent, const char* name)
        {
            // Needs a Transform of its own for the link, unlike the fixture's GameObject.
            GameObject* child = objects.MakeGameObject(name);
            TestGameObjects::Link(parent, *child->FindTransform());
            return child;
        }
        // A copy of the list in order, so that one comparison covers content and positions.
        std::vector<Component*> Listed() const
        {
            std::vector<Component*> listed;
            for (int32_t i = 0; i < gameObject->GetComponentCount(); ++i)
                listed.push_back(gameObject->GetComponentAt(i));
            return listed;
        }
    };

    // The whole text logged by RemoveDuplicateComponents, with the fixture's GameObject name in
    // it.
    std::string Duplicate(const char* className)
    {
        return std::string("Object GameObject (named 'Repaired') has multiple entries of the same ") + className + " component. Removing it!";
    }

    TEST(GameObjectRepair, RepairsListsAsLoaded)
    {
        struct Case
        {
            const char* name;
            // Fills the fixture and checks the result after the repair.
            void (*fill)(RepairFixture& f, std::vector<Component*>& expected);
            // Errors the repair must log; an entry given twice is expected twice.
            std::vector<std::string> messages;
            void (*check)(RepairFixture& f);
        };
        const Case cases[] = {
            { "a component listed three times",
                [](RepairFixture& f, std::vector<Component*>& expected) {
                    Transform* transform = f.Attach<Transform>();
                    TestComponent* component = f.Attach<TestComponent>();
                    // Attach listed it once already, so there are three entries; two are removed,
                    // with one message each.
                    f.List(component);
                    f.List(component);
                    expected = { transform, component };
                },
                { Duplicate("TestComponent"), Duplicate("TestComponent") }, nullptr },
            { "a null entry",
                [](RepairFixture& f, std::vector<Component*>& expected) {
                    Transform* transform = f.Attach<Transform>();
                    f.List(nullptr);
                    TestComponent* component = f.Attach<TestComponent>();
                    expected = { transform, component };
                },
                { "Component could not be loaded when loading game object. Cleaning up!" }, nullptr },
            { "a null back link",
                [](RepairFixture& f, std::vector<Component*>& expected) {
                    Transform* transform = f.Attach<Transform>();
                    TestComponent* component = f.Attach<TestComponent>();
                    // Still listed but without an owner, which the repair takes as its own and
                    // links again.
                    component->SetGameObjectInternal(nullptr);
                    expected = { transform, component };
                },
                { "Component (TestComponent) has a broken GameObject reference. Fixing!" },
                [](RepairFixture& f) { EXPECT_EQ(f.gameObject, f.gameObject->GetComponentAt(1)->GetGameObject()); } },
            { "another GameObject's component",
                [](RepairFixture& f, std::vector<Component*>& expected) {
                    Transform* transform = f.Attach<Transform>();
                    TestComponent* component = f.Attach<TestComponent>();
                    GameObject* other = f.objects.MakeGameObject("Other");
                    // Listed here while its back link names Other, so it must leave this list but
                    // stay alive.
                    component->SetGameObjectInternal(other);
                    f.keep = { component, other };
                    expected = { transform };
                },
                { "Failed to load component (TestComponent)! Removing it!" },
                [](RepairFixture& f) {
                    Component* component = static_cast<Component*>(f.keep[0]);
                    EXPECT_TRUE(TestGameObjects::IsAlive(component->GetInstanceID()));
                    // The value of kHideFlagsForEngineObjects, set when the component is dropped
                    // from the list.
                    EXPECT_EQ(61u, component->GetHideFlags());
                    EXPECT_EQ(f.keep[1], component->GetGameObject());
                } },
            { "no Transform",
                [](RepairFixture& f, std::vector<Component*>& expected) {
                    TestComponent* component = f.Attach<TestComponent>();
                    // The null stands for the Transform that the repair will create; its address
                    // isn't known yet and is filled in after the repair.
                    expected = { nullptr, component };
                },
                { "Transform component could not be found on game object. Adding one!" },
                [](RepairFixture& f) {
                    // Handed to the fixture's objects, since the repair made this Transform and
                    // not they.
                    Transform* added = f.objects.Keep(f.gameObject->FindTransform());
                    EXPECT_EQ(f.gameObject->GetComponentAt(0), added);
                    EXPECT_EQ(f.gameObject, added->GetGameObject());
                } },
            { "a Transform after another component",
                [](RepairFixture& f, std::vector<Component*>& expected) {
                    TestComponent* component = f.Attach<TestComponent>();
                    Transform* transform = f.Attach<Transform>();
                    // Only the order changes and nothing is logged: a single Transform in the
                    // wrong place is moved to the front silently.
                    expected = { transform, component };
                },
                {}, nullptr },
            { "two Transforms",
                [](RepairFixture& f, std::vector<Component*>& expected) {
                    Transform* kept = f.Attach<Transform>();
                    TestComponent* component = f.Attach<TestComponent>();
                    Transform* merged = f.Attach<Transform>();
                    // One child under each Transform, to show that merging keeps kept's children
                    // and brings merged's along.
                    f.keep = { f.AddChild(*kept, "KeptChild"), f.AddChild(*merged, "MergedChild"), component };
                    f.destroyedID = merged->GetInstanceID();
                    expected = { kept, component };
                },
                { "GameObject has multiple Transform components! Merged into single one." },
                [](RepairFixture& f) {
                    Transform* kept = f.gameObject->FindTransform();
                    Transform* keptChild = static_cast<GameObject*>(f.keep[0])->FindTransform();
                    Transform* mergedChild = static_cast<GameObject*>(f.keep[1])->FindTransform();
                    // kept's own child stays first and the taken-over one is appended after it.
                    ASSERT_EQ(2, kept->GetChildrenCount());
                    EXPECT_EQ(keptChild, kept->GetChild(0));
                    EXPECT_EQ(mergedChild, kept->GetChild(1));
                    EXPECT_EQ(kept, mergedChild->GetParent());
                    // The moved child must share kept's rebuilt hierarchy, not just point to it as
                    // its parent.
                    EXPECT_EQ(kept->GetHierarchyInternal(), mergedChild->GetHierarchyInternal());
                    EXPECT_FALSE(TestGameObjects::IsAlive(f.destroyedID));
                    // Its removal was announced.
                    EXPECT_EQ(1, static_cast<TestComponent*>(f.keep[2])->removedNotifications);
                } },
            { "two Transforms on a persistent GameObject",
                [](RepairFixture& f, std::vector<Component*>& expected) {
                    f.gameObject->SetIsPersistent(true);
                    Transform* first = f.Attach<Transform>();
                    Transform* second = f.Attach<Transform>();
                    // Both stay, in their order, because merging stops before its first change on
                    // a persistent GameObject.
                    expected = { first, second };
                },
                { "Prefab has multiple Transform components! Removing them automatically would not be safe." }, nullptr },
            { "a component its GameObject does not list",
                [](RepairFixture& f, std::vector<Component*>& expected) {
                    Transform* transform = f.Attach<Transform>();
                    TestComponent* component = f.objects.Make<TestComponent>();
                    // The back link is set but the list has no entry, the reverse of the null back
                    // link case. Only the component can notice this, so the check starts from it.
                    component->SetGameObjectInternal(f.gameObject);
                    f.checked = component;
                    expected = { transform, component };
                },
                { "CheckConsistency: GameObject does not reference component TestComponent. Fixing." }, nullptr },
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            // A new fixture for every row, so no fault or object carries over to the next.
            RepairFixture fixture;
            std::vector<Component*> expected;
            c.fill(fixture, expected);
            // Starts after the fill, so only what the repair logs is captured.
            LogCapture capture;
            fixture.checked->CheckConsistency();
            for (const std::string& message : c.messages)
                capture.ExpectMessage(message, kLogTypeError);
            std::vector<Component*> listed = fixture.Listed();
            // Puts the created Transform in the null's place, so the comparison still checks the
            // length and the rest of the list.
            if (!expected.empty() && expected[0] == nullptr && !listed.empty())
                expected[0] = listed[0];
            EXPECT_EQ(expected, listed);
            // Each pair stores its component's type index as well; after the repair the two must
            // agree at every position.
            for (int32_t i = 0; i < fixture.gameObject->GetComponentCount(); ++i)
                EXPECT_EQ(fixture.gameObject->GetComponentAt(i)->GetRuntimeTypeIndex(),
                    static_cast<uint32_t>(fixture.gameObject->GetComponentTypeIndexAt(i)));
            if (c.check != nullptr)
                c.check(fixture);
        }
    }

    // Only the Transform that will be merged away is a scene root, so kept must enter the scene
    // through the merge.
    TEST(GameObjectRepair, TheKeptTransformTakesTheMergedOnesSceneRootPlace)
    {
        // Declared before the fixture, so the root lists outlive the GameObject and its
        // Transforms.
        TestSceneRoots sceneRoots;
        TestSceneRoots::Scene scene;
        RepairFixture fixture;
        Transform* kept = fixture.Attach<Transform>();
        // Attached second and of the same class, so this is the one that is merged and destroyed.
        Transform* merged = fixture.Attach<Transform>();
        sceneRoots.AddRootToScene(*TestSceneRoots::AsScene(scene), *merged);

        LogCapture capture;
        fixture.gameObject->CheckConsistency();
        capture.ExpectMessage("GameObject has multiple Transform components! Merged into single one.", kLogTypeError);
        EXPECT_EQ(TestSceneRoots::AsScene(scene), kept->GetScene());
        // kept at both the front and the back means that the destroyed Transform left no root
        // entry at either end.
        EXPECT_EQ(kept, scene.roots.front()->GetOwner());
        EXPECT_EQ(kept, scene.roots.back()->GetOwner());
    }
}
