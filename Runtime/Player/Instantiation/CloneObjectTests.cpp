// Instantiation: copied hierarchies with their local poses, redirected and
// kept references, the returned object, placement under a parent, the wake
// order, stand-alone assets, rectangles, scripts and classes that cannot be
// produced.
#include <gtest/gtest.h>
#include <algorithm>
#include "Runtime/Core/Math/MathTestHelpers.h"
#include "Runtime/Objects/GameObject/GameObjectTestSupport.h"
#include "Runtime/Objects/Scripting/ScriptingBridgeTestSupport.h"
#include "Runtime/Objects/Transform/RectTransform.h"
#include "Runtime/Objects/Transform/TransformHierarchy.h"
#include "Runtime/Objects/Types/TestFactorySupport.h"
#include "Runtime/Player/Instantiation/CloneObject.h"
#include "Runtime/Player/Instantiation/CloneTestClasses.h"
#include "Runtime/Player/Instantiation/TempRemapTable.h"

namespace
{
// Builds small object trees and records what the test classes report. A test makes its objects
// with Make and Attach, calls Wake on each root, and passes every clone through Adopt so that it
// is destroyed with the fixture.
class CloneObjectTest : public ::testing::Test
{
protected:
    void SetUp() override { CloneEventLog::events = &events; }
    // Runs before the members are destroyed, so objects that die with the fixture find no vector
    // to write to.
    void TearDown() override { CloneEventLog::events = nullptr; }

    // The local position is set once Wake built the tree.
    GameObject& Make(const char* name, GameObject* parent, const Vector3f& local)
    {
        GameObject* gameObject = objects.MakeGameObject(name);
        // Every pose is remembered with its Transform until Wake is called for the root of its
        // tree.
        m_Poses.push_back(std::make_pair(gameObject->FindTransform(), local));
        if (parent != nullptr)
            TestGameObjects::Link(*parent, *gameObject);
        return *gameObject;
    }

    // Call it before Wake if the component is to wake with its tree. The target may be null.
    CloneTestComponent& Attach(GameObject& gameObject, Object* target, int32_t value)
    {
        CloneTestComponent* component = objects.Make<CloneTestComponent>();
        gameObject.AppendComponentPair(component);
        component->m_Target = PPtr<Object>(target);
        component->m_Value = value;
        return *component;
    }

    // The order matters: the hierarchy must exist before positions can be stored in it, and
    // activation comes last so that components wake with their poses in place.
    void Wake(GameObject& root)
    {
        TestGameObjects::BuildHierarchy(root);
        // m_Poses covers every tree of the test; those under another root wait for their own Wake.
        for (const auto& pose : m_Poses)
            if (&pose.first->GetRoot() == root.FindTransform())
                pose.first->SetLocalPosition(pose.second);
        root.Activate();
    }

    // Keeps the clone's objects for destruction with the test.
    template<class T>
    T* Adopt(Object* clone)
    {
        if (clone == nullptr)
            return nullptr;
        // Cloning a component makes a whole tree, so the tree is kept, starting from the
        // component's GameObject. An asset has no GameObject and is kept alone.
        GameObject* gameObject = clone->IsDerivedFrom(&TypeRecords::GameObject) ? static_cast<GameObject*>(clone)
            : clone->IsDerivedFrom(&TypeRecords::Component)                  ? static_cast<Tarvo::Component*>(clone)->GetGameObject()
                                                                              : nullptr;
        if (gameObject == nullptr)
            objects.Keep(clone);
        else
            AdoptTree(*gameObject->FindTransform());
        // The cast is unchecked, so the caller has to name the type that the clone really has.
        return static_cast<T*>(clone);
    }

    // Keeps the GameObject, the components in its container and then, recursively, its children.
    void AdoptTree(Transform& transform)
    {
        GameObject& gameObject = *transform.GetGameObject();
        objects.Keep(&gameObject);
        for (const ComponentPair& pair : gameObject.GetComponentContainer())
            objects.Keep(pair.component);
        for (int32_t i = 0; i < transform.GetChildrenCount(); ++i)
            AdoptTree(*transform.GetChild(i));
    }

    static GameObject& ChildObject(GameObject& gameObject, int32_t index)
    {
        return *gameObject.FindTransform()->GetChild(index)->GetGameObject();
    }

    // Members are destroyed in reverse order: objects goes first, while scenes and events still
    // exist.
    std::vector<std::pair<Transform*, Vector3f>> m_Poses;
    std::vector<std::string> events;
    TestSceneRoots scenes;
    TestGameObjects objects;
};

// A tree Root (component → C) / A (component → Outside) / B (component →
// an asset) / C below B, awoken and active.
struct SampleTree
{
    GameObject* root;
    GameObject* a;
    GameObject* b;
    GameObject* c;
    GameObject* outside;
    CloneTestAsset* asset;
    CloneTestComponent* rootComponent;
};

class CloneTreeTest : public CloneObjectTest
{
protected:
    SampleTree MakeTree()
    {
        SampleTree tree;
        tree.asset = objects.Make<CloneTestAsset>();
        // A root of its own, so the reference from A leads out of the copied set when Root is
        // cloned.
        tree.outside = &Make("Outside", nullptr, Vector3f(0, 0, 0));
        tree.root = &Make("Root", nullptr, Vector3f(1, 2, 3));
        tree.a = &Make("A", tree.root, Vector3f(0, 1, 0));
        tree.b = &Make("B", tree.root, Vector3f(4, 0, 0));
        tree.c = &Make("C", tree.b, Vector3f(0, 0, 5));
        tree.rootComponent = &Attach(*tree.root, tree.c, 7);
        Attach(*tree.a, tree.outside, 8);
        Attach(*tree.b, tree.asset, 9);
        Wake(*tree.outside);
        Wake(*tree.root);
        // A unit quaternion about the y axis (0.36 + 0.64 = 1). It turns C's local (0, 0, 5) into
        // (4.8, 0, 1.4), so C stands at world (9.8, 2, 4.4), and a lost rotation would show in the
        // position of the copied C.
        tree.b->FindTransform()->SetLocalRotation(Quaternionf(0.0f, 0.6f, 0.0f, 0.8f));
        return tree;
    }

    // Only for objects that were given a component, as the result is dereferenced unchecked; C has
    // none.
    static CloneTestComponent& ComponentOf(GameObject& gameObject)
    {
        return *static_cast<CloneTestComponent*>(gameObject.FindComponentOfType(CloneTestComponent::GetStaticTypeRecord()));
    }
};

TEST_F(CloneTreeTest, AGameObjectIsCopiedWithItsSubtreeAndReferencesInsideFollowTheCopy)
{
    SampleTree tree = MakeTree();
    // Drops the wake events of the source tree, so that only those of the clone are compared.
    events.clear();

    GameObject* clone = Adopt<GameObject>(CloneObject(*tree.root));
    ASSERT_NE(nullptr, clone);
    EXPECT_NE(tree.root, clone);
    EXPECT_STREQ("Root(Clone)", clone->GetName());
    EXPECT_TRUE(clone->IsActive());
    Transform& cloneTransform = *clone->FindTransform();
    ASSERT_EQ(2, cloneTransform.GetChildrenCount());
    GameObject& cloneA = ChildObject(*clone, 0);
    GameObject& cloneB = ChildObject(*clone, 1);
    ASSERT_EQ(1, cloneB.FindTransform()->GetChildrenCount());
    GameObject& cloneC = ChildObject(cloneB, 0);
    EXPECT_STREQ("A", cloneA.GetName());
    EXPECT_STREQ("B", cloneB.GetName());
    EXPECT_STREQ("C", cloneC.GetName());
    EXPECT_NE(tree.c, &cloneC);

    // A hierarchy of its own holding exactly the copy.
    TransformHierarchy* hierarchy = cloneTransform.GetHierarchyInternal();
    EXPECT_NE(tree.root->FindTransform()->GetHierarchyInternal(), hierarchy);
    // Root, A, B and C: the copy is in no hierarchy with its source or with anything else.
    EXPECT_EQ(4u, hierarchy->m_SubtreeSize[cloneTransform.GetHierarchyIndexInternal()]);
    EXPECT_EQ(hierarchy, cloneC.FindTransform()->GetHierarchyInternal());
    EXPECT_EQ(cloneB.FindTransform(), cloneC.FindTransform()->GetParent());
    EXPECT_EQ(cloneB.FindTransform()->GetHierarchyIndexInternal(), hierarchy->m_ParentIndex[cloneC.FindTransform()->GetHierarchyIndexInternal()]);

    // Local values are copied, not computed, so the tolerance is zero. World positions are
    // computed through the parents and get a small one.
    EXPECT_TRUE(VectorsNear(Vector3f(1, 2, 3), cloneTransform.GetLocalPosition(), 0.0f));
    EXPECT_TRUE(VectorsNear(Vector3f(0, 0, 5), cloneC.FindTransform()->GetLocalPosition(), 0.0f));
    EXPECT_TRUE(SameRotation(Quaternionf(0.0f, 0.6f, 0.0f, 0.8f), cloneB.FindTransform()->GetLocalRotation(), 1e-6f));
    EXPECT_TRUE(VectorsNear(tree.c->FindTransform()->GetPosition(), cloneC.FindTransform()->GetPosition(), 1e-5f));

    // Inside the copy: redirected. Outside: kept. The sources stay as they were.
    EXPECT_EQ(cloneC.GetInstanceID(), ComponentOf(*clone).m_Target.GetInstanceID());
    EXPECT_EQ(7, ComponentOf(*clone).m_Value);
    EXPECT_EQ(tree.outside->GetInstanceID(), ComponentOf(cloneA).m_Target.GetInstanceID());
    EXPECT_EQ(tree.asset->GetInstanceID(), ComponentOf(cloneB).m_Target.GetInstanceID());
    // Redirecting must work on the clone only; the source still points to the original C.
    EXPECT_EQ(tree.c->GetInstanceID(), tree.rootComponent->m_Target.GetInstanceID());
    EXPECT_NE(&ComponentOf(*tree.root), &ComponentOf(*clone));
    EXPECT_EQ(clone, ComponentOf(*clone).GetGameObject());

    // Awake already sees the new name; only the returned object has it.
    std::sort(events.begin(), events.end());
    // Sorted because the order among siblings is not what this test checks. C has no component to
    // report for it.
    EXPECT_EQ((std::vector<std::string>{ "awake A", "awake B", "awake Root(Clone)" }), events);
}

TEST_F(CloneTreeTest, CloningAComponentCopiesItsGameObjectAndReturnsTheSameTypeComponent)
{
    SampleTree tree = MakeTree();

    CloneTestComponent* clone = Adopt<CloneTestComponent>(CloneObject(*tree.rootComponent));
    ASSERT_NE(nullptr, clone);
    EXPECT_NE(tree.rootComponent, clone);
    // The type record is compared as well, since the cast in Adopt would hide a component of
    // another type.
    EXPECT_EQ(CloneTestComponent::GetStaticTypeRecord(), clone->GetTypeRecord());
    ASSERT_NE(nullptr, clone->GetGameObject());
    EXPECT_STREQ("Root(Clone)", clone->GetGameObject()->GetName());
    EXPECT_EQ(2, clone->GetGameObject()->FindTransform()->GetChildrenCount());
    EXPECT_STREQ("Root", tree.root->GetName());

    // A Transform comes back as the Transform of the copied GameObject.
    Transform* transform = Adopt<Transform>(CloneObject(*tree.b->FindTransform()));
    ASSERT_NE(nullptr, transform);
    EXPECT_STREQ("B(Clone)", transform->GetGameObject()->GetName());
    EXPECT_EQ(transform, transform->GetGameObject()->FindTransform());
    // B has a parent, but its clone was made without one and is therefore a root.
    EXPECT_EQ(nullptr, transform->GetParent());
}

// One way of putting a clone under a parent, with the world and local position it should end up
// at.
struct ParentCase
{
    const char* name;
    enum { kCloneLocal, kCloneWorld, kInstantiate } operation;
    Vector3f world;
    Vector3f local;
};

// GoogleTest finds this overload and shows the case by its name instead of its bytes.
void PrintTo(const ParentCase& param, std::ostream* os)
{
    *os << param.name;
}

class CloneUnderParentTest : public CloneObjectTest, public ::testing::WithParamInterface<ParentCase>
{
};

// Parent at (10, 0, 0) scaled by 2, with one child already; the source a
// root at (1, 2, 3) with one child at (0, 1, 0).
TEST_P(CloneUnderParentTest, TheCloneBecomesTheLastChildAndTheParentHearsOfItAfterTheWake)
{
    const ParentCase& param = GetParam();
    GameObject& parent = Make("Parent", nullptr, Vector3f(10, 0, 0));
    Make("Existing", &parent, Vector3f(0, 0, 0));
    // Gives the parent a component that can record the message; the one on the source records the
    // wake.
    Attach(parent, nullptr, 0);
    GameObject& source = Make("Root", nullptr, Vector3f(1, 2, 3));
    Make("Child", &source, Vector3f(0, 1, 0));
    Attach(source, nullptr, 0);
    Wake(parent);
    Wake(source);
    Transform& parentTransform = *parent.FindTransform();
    // The scale of 2 makes local and world values differ by more than an offset, so a mix-up of
    // the two cannot pass.
    parentTransform.SetLocalScale(Vector3f(2, 2, 2));
    events.clear();

    // Only the instantiating case passes a position; the other two differ in whether the world
    // pose stays.
    Object* made = param.operation == ParentCase::kInstantiate
        ? InstantiateObjectWithParent(source, parentTransform, Vector3f(5, 5, 5), Quaternionf(0, 0, 0, 1))
        : CloneObjectWithParent(source, parentTransform, param.operation == ParentCase::kCloneWorld);
    GameObject* clone = Adopt<GameObject>(made);
    ASSERT_NE(nullptr, clone);
    Transform& transform = *clone->FindTransform();
    EXPECT_EQ(&parentTransform, transform.GetParent());
    ASSERT_EQ(2, parentTransform.GetChildrenCount());
    EXPECT_EQ(&transform, parentTransform.GetChild(1));
    TransformHierarchy& hierarchy = *parentTransform.GetHierarchyInternal();
    EXPECT_EQ(&hierarchy, transform.GetHierarchyInternal());
    // Parent, Existing, the clone and its child.
    EXPECT_EQ(4u, hierarchy.m_SubtreeSize[parentTransform.GetHierarchyIndexInternal()]);
    EXPECT_EQ(transform.GetHierarchyIndexInternal(), hierarchy.m_ParentIndex[transform.GetChild(0)->GetHierarchyIndexInternal()]);
    // As the last child, the clone's subtree ends the parent's, so its own child is the last
    // descendant of all.
    EXPECT_EQ(parentTransform.GetLastDescendantIndex(), transform.GetChild(0)->GetHierarchyIndexInternal());

    EXPECT_TRUE(VectorsNear(param.world, transform.GetPosition(), 1e-4f));
    EXPECT_TRUE(VectorsNear(param.local, transform.GetLocalPosition(), 1e-4f));
    // Placing the clone changes its root only; the child keeps its local value in all three cases.
    EXPECT_TRUE(VectorsNear(Vector3f(0, 1, 0), transform.GetChild(0)->GetLocalPosition(), 0.0f));
    // Not sorted, because here the order is the point: the clone wakes first, then the parent
    // hears of its new child.
    EXPECT_EQ((std::vector<std::string>{ "awake Root(Clone)", "children changed Parent" }), events);
}

// Worked out for the parent at (10, 0, 0) with scale 2. Local values give 10 + 2 * 1 = 12, 4 and
// 6. A kept world position gives (1 - 10) / 2 = -4.5, 1 and 1.5. An instantiated one gives (5 -
// 10) / 2 = -2.5, 2.5 and 2.5. The names become part of the test names, so they hold letters only.
INSTANTIATE_TEST_SUITE_P(Operations, CloneUnderParentTest,
    ::testing::Values(ParentCase{ "LocalValuesStay", ParentCase::kCloneLocal, Vector3f(12, 4, 6), Vector3f(1, 2, 3) },
        ParentCase{ "WorldPositionStays", ParentCase::kCloneWorld, Vector3f(1, 2, 3), Vector3f(-4.5f, 1, 1.5f) },
        ParentCase{ "InstantiatedAtAPosition", ParentCase::kInstantiate, Vector3f(5, 5, 5), Vector3f(-2.5f, 2.5f, 2.5f) }),
    [](const ::testing::TestParamInfo<ParentCase>& info) { return std::string(info.param.name); });

TEST_F(CloneTreeTest, ACloneUnderANodeOfItsOwnTreeSharesThatHierarchy)
{
    SampleTree tree = MakeTree();
    Transform& b = *tree.b->FindTransform();

    // A comes before B among the children, so the copies of B and C have to be inserted in the
    // middle of the pre-order, not at its end.
    GameObject* clone = Adopt<GameObject>(CloneObjectWithParent(*tree.b, *tree.a->FindTransform(), false));
    ASSERT_NE(nullptr, clone);
    Transform& transform = *clone->FindTransform();
    TransformHierarchy& hierarchy = *tree.root->FindTransform()->GetHierarchyInternal();
    EXPECT_EQ(&hierarchy, transform.GetHierarchyInternal());
    // The four nodes of the tree plus the copies of B and C.
    EXPECT_EQ(6u, hierarchy.m_SubtreeSize[0]);
    // Every node's parent index names its father, in pre-order.
    int32_t node = 0;
    // Follows the next-index chain, since a node's place in the arrays need not match its place in
    // pre-order.
    for (uint32_t i = 0; i < hierarchy.m_SubtreeSize[0]; ++i, node = hierarchy.m_NextIndex[node])
    {
        Transform* father = hierarchy.m_Transforms[node]->GetParent();
        // The root has no father and holds -1.
        EXPECT_EQ(father != nullptr ? father->GetHierarchyIndexInternal() : -1, hierarchy.m_ParentIndex[node]) << "node " << node;
        // Each Transform must also know the index under which the hierarchy stores it.
        EXPECT_EQ(node, hierarchy.m_Transforms[node]->GetHierarchyIndexInternal());
    }
    // The chain ends after exactly as many steps as the subtree size says, so no node is missing
    // or left over.
    EXPECT_EQ(-1, node);
    ASSERT_EQ(1, transform.GetChildrenCount());
    EXPECT_NE(b.GetChild(0), transform.GetChild(0));
    EXPECT_TRUE(VectorsNear(b.GetChild(0)->GetLocalPosition(), transform.GetChild(0)->GetLocalPosition(), 0.0f));
}

TEST_F(CloneObjectTest, AStandAloneAssetIsCopiedAloneAndItsSelfReferenceFollows)
{
    CloneTestAsset* first = objects.Make<CloneTestAsset>();
    CloneTestAsset* second = objects.Make<CloneTestAsset>();
    first->SetName("Asset");
    // A reference to itself lies inside the copied set, while the one from second to first lies
    // outside it when second is cloned.
    first->m_Reference = PPtr<Object>(first);
    first->m_Value = 5;
    second->m_Reference = PPtr<Object>(first);

    // Calls the inner step directly so that the table can be inspected; this clone is neither
    // renamed nor awoken.
    TempRemapTable table;
    CloneTestAsset* clone = Adopt<CloneTestAsset>(CloneObjectImpl(*first, nullptr, table));
    ASSERT_NE(nullptr, clone);
    EXPECT_EQ(1u, table.Size());
    EXPECT_EQ(clone->GetInstanceID(), clone->m_Reference.GetInstanceID());
    EXPECT_EQ(5, clone->m_Value);

    CloneTestAsset* secondClone = Adopt<CloneTestAsset>(CloneObject(*second));
    ASSERT_NE(nullptr, secondClone);
    // Cloning second does not bring first into the copied set, so the reference keeps the original
    // and not a clone of it.
    EXPECT_EQ(first->GetInstanceID(), secondClone->m_Reference.GetInstanceID());
    // The source has no name, which leaves the suffix alone.
    EXPECT_STREQ("(Clone)", secondClone->GetName());
    CloneTestAsset* named = Adopt<CloneTestAsset>(CloneObject(*first));
    ASSERT_NE(nullptr, named);
    EXPECT_STREQ("Asset(Clone)", named->GetName());
}

TEST_F(CloneObjectTest, ARectTransformKeepsItsRectangle)
{
    // Made without the usual Transform, so that the RectTransform attached below takes its place.
    GameObject* gameObject = objects.MakeGameObject("Panel", false);
    RectTransform* rect = objects.Make<RectTransform>();
    rect->Reset();
    gameObject->AppendComponentPair(rect);
    Wake(*gameObject);
    // Anchors, size, pivot and position all get different values, so fields that were swapped in
    // the copy would be noticed.
    rect->SetAnchorMin(Vector2f(0.2f, 0.3f));
    rect->SetAnchorMax(Vector2f(0.6f, 0.7f));
    rect->SetSizeDelta(Vector2f(30, 40));
    rect->SetPivot(Vector2f(0.25f, 0.75f));
    rect->SetAnchoredPosition(Vector2f(5, 6));

    GameObject* clone = Adopt<GameObject>(CloneObject(*gameObject));
    ASSERT_NE(nullptr, clone);
    ASSERT_EQ(&TypeRecords::RectTransform, clone->FindTransform()->GetTypeRecord());
    RectTransform& copy = *static_cast<RectTransform*>(clone->FindTransform());
    // Compared exactly, as the fields pass through the data copy without being recomputed.
    EXPECT_EQ(rect->GetAnchorMin(), copy.GetAnchorMin());
    EXPECT_EQ(rect->GetAnchorMax(), copy.GetAnchorMax());
    EXPECT_EQ(rect->GetSizeDelta(), copy.GetSizeDelta());
    EXPECT_EQ(rect->GetPivot(), copy.GetPivot());
    EXPECT_EQ(rect->GetAnchoredPosition(), copy.GetAnchoredPosition());
    EXPECT_EQ(rect->GetRect(), copy.GetRect());
}

// Copies the stand-in script number from the source behaviour.
class ScriptCopyingBridge : public InstalledTestScriptingBridge
{
public:
    // The casts hold because the factory installed in the test below makes every MonoBehaviour a
    // CloneTestBehaviour.
    void CopyScriptFrom(Object& clone, Object& source) override
    {
        static_cast<CloneTestBehaviour&>(clone).script = static_cast<CloneTestBehaviour&>(source).script;
    }
};

TEST_F(CloneObjectTest, AClonedBehaviourHasItsScriptBeforeItsDataIsRead)
{
    // Must be in place before the source is produced, and stays for the clone, which is produced
    // through the same type record.
    ScopedTestFactory factory(TypeRecords::MonoBehaviour, &ObjectFactoryOf<CloneTestBehaviour>);
    ScriptCopyingBridge bridge;
    GameObject& source = Make("Scripted", nullptr, Vector3f(0, 0, 0));
    // Produced by type record and not with objects.Make, so that the source comes from the factory
    // just as its clone will.
    CloneTestBehaviour* behaviour = objects.Keep(static_cast<CloneTestBehaviour*>(Object::Produce(&TypeRecords::MonoBehaviour, 0, kMemBaseObject, kCreateObjectDefault)));
    behaviour->script = 42;
    behaviour->m_Value = 3;
    source.AppendComponentPair(behaviour);
    Wake(source);

    CloneTestBehaviour* clone = Adopt<CloneTestBehaviour>(CloneObject(*behaviour));
    ASSERT_NE(nullptr, clone);
    // Holds the script number at the time the data was read. It would not be 42 if the data were
    // copied before the scripts were handed over.
    EXPECT_EQ(42, clone->scriptSeenByRead);
    EXPECT_EQ(3, clone->m_Value);
}

// A factory that always fails, standing in for a class that cannot be instantiated.
Object* NoObject(MemoryLabel, ObjectCreationMode)
{
    return nullptr;
}

TEST_F(CloneTreeTest, AClassThatCannotBeProducedGivesNullAndLeavesNothingBehind)
{
    SampleTree tree = MakeTree();
    // Counts the objects of every type once the source tree is complete, so that the later count
    // differs only by what cloning left behind.
    dynamic_array<Object*> before(kMemTempAlloc);
    Object::FindObjectsOfType(&TypeRecords::Object, before, false);

    // Installed after MakeTree, which needs the real factory for its own components.
    ScopedTestFactory factory(CloneTestComponent::s_TypeRecord, &NoObject);
    EXPECT_EQ(nullptr, CloneObject(*tree.root));
    // Tried under a parent too, where a failure could also leave a child or hierarchy nodes
    // behind.
    EXPECT_EQ(nullptr, CloneObjectWithParent(*tree.root, *tree.outside->FindTransform(), true));

    dynamic_array<Object*> after(kMemTempAlloc);
    Object::FindObjectsOfType(&TypeRecords::Object, after, false);
    // GameObjects and Transforms can still be produced here, so equal counts mean that none of
    // them survived the failure.
    EXPECT_EQ(before.size(), after.size());
    EXPECT_EQ(0, tree.outside->FindTransform()->GetChildrenCount());
    // Only the node of Outside itself remains in its hierarchy.
    EXPECT_EQ(1u, tree.outside->FindTransform()->GetHierarchyInternal()->m_SubtreeSize[0]);
}
}
