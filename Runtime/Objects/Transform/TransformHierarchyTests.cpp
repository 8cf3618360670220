// Building, growing and tearing down hierarchies, mending broken loaded
// links, and the name queries.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Objects/GameObject/GameObjectTestSupport.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Transform/TransformHierarchy.h"
#include "Runtime/Objects/Transform/TransformTestSupport.h"
#include "Tests/Support/LogSink.h"

namespace
{
class TransformHierarchyTest : public TransformTestBase
{
protected:
    // The transforms in pre-order, from node 0 along m_NextIndex.
    static std::vector<Transform*> PreOrder(const TransformHierarchy& h)
    {
        std::vector<Transform*> order;
        // Relies on the links ending in -1; a loop among them would keep this walk from finishing.
        for (int32_t node = 0; node != -1; node = h.m_NextIndex[node])
            order.push_back(h.m_Transforms[node]);
        return order;
    }

    // Every invariant that ties the tree to its hierarchy.
    static void ExpectConsistent(const Transform& root)
    {
        // Must be given the root, since the walk starts at node 0 and expects the whole hierarchy
        // to be reached from there. Free slots are not looked at.
        const TransformHierarchy& h = *root.GetHierarchyInternal();
        int32_t count = 0;
        for (int32_t node = 0; node != -1; node = h.m_NextIndex[node], ++count)
        {
            Transform& t = *h.m_Transforms[node];
            EXPECT_EQ(&h, t.GetHierarchyInternal());
            EXPECT_EQ(node, t.GetHierarchyIndexInternal());
            // The transform's own parent pointer and the stored parent index are two records of
            // one link; a root has to show null in the first and -1 in the second.
            EXPECT_EQ(t.GetParent() != nullptr ? t.GetParent()->GetHierarchyIndexInternal() : -1, h.m_ParentIndex[node]);
            EXPECT_EQ(static_cast<uint32_t>(t.CountNodes()), h.m_SubtreeSize[node]);
        }
        // The number of nodes met along the links has to equal the root's subtree size, which
        // catches nodes dropped from the chain.
        EXPECT_EQ(static_cast<uint32_t>(count), h.m_SubtreeSize[0]);
    }
};

std::string Text(const char* format, int32_t instanceID)
{
    // The formatted text is copied into a std::string before the temporary it came from goes away.
    return Format(format, instanceID).c_str();
}
}

TEST_F(TransformHierarchyTest, LoadedTreeGetsExactCapacityInChildOrder)
{
    // Nodes are made in the order root, b, a, b1, a1 and are not named alphabetically, so the
    // expected order root, b, b1, a, a1 can only come from walking children depth first.
    Transform& root = Make("root");
    Transform& b = Make("b", &root);
    Transform& a = Make("a", &root);
    Transform& b1 = Make("b1", &b);
    Transform& a1 = Make("a1", &a);
    // Any transform of the tree may be awoken first.
    Build(a1);

    const TransformHierarchy& h = *root.GetHierarchyInternal();
    // Five transforms get five slots, which leaves no free slot and hence no head of the free
    // list.
    EXPECT_EQ(5u, h.m_Capacity);
    EXPECT_EQ(-1, h.m_FirstFree);
    EXPECT_EQ((std::vector<Transform*>{ &root, &b, &b1, &a, &a1 }), PreOrder(h));
    EXPECT_EQ(-1, h.m_PrevIndex[0]);
    // Node 1 is b, whose run holds b and b1. The last descendant is index plus size minus one: 1 +
    // 2 - 1 = 2 for b and 0 + 5 - 1 = 4 for the root.
    EXPECT_EQ(2u, h.m_SubtreeSize[1]);
    EXPECT_EQ(2, b.GetLastDescendantIndex());
    EXPECT_EQ(4, root.GetLastDescendantIndex());
    ExpectConsistent(root);
}

TEST_F(TransformHierarchyTest, CapacityGrowsToTwiceTheNeed)
{
    Transform& root = Make("root");
    std::vector<Transform*> nodes{ &root };
    // The parent (i - 1) / 2 makes a small binary tree: 1 and 2 under 0, 3 and 4 under 1, and 5
    // under 2. Growth is thus tested with branches, not just a chain.
    for (int i = 1; i < 6; ++i)
        nodes.push_back(&Make("n", nodes[(i - 1) / 2]));
    Build(root);
    // A different value per node shows up any transform that is matched to the wrong slot after
    // the storage grows.
    for (size_t i = 0; i < nodes.size(); ++i)
        nodes[i]->SetLocalPosition(Vector3f(float(i), 0.0f, 0.0f));

    // Six nodes in eight slots leave 6 and 7 free, so the free list starts at 6.
    root.ResizeHierarchy(8);
    EXPECT_EQ(8u, root.GetHierarchyInternal()->m_Capacity);
    EXPECT_EQ(6, root.GetHierarchyInternal()->m_FirstFree);
    // Two more nodes just fit, 6 + 2 = 8, so the capacity must stay. Three more need 9 slots, and
    // the capacity becomes twice that, 18.
    root.EnsureHierarchyCapacity(2);
    EXPECT_EQ(8u, root.GetHierarchyInternal()->m_Capacity);
    root.EnsureHierarchyCapacity(3);
    // Taken only after the last growth, so the reference cannot belong to a hierarchy that the
    // growth replaced.
    const TransformHierarchy& h = *root.GetHierarchyInternal();
    EXPECT_EQ(18u, h.m_Capacity);
    EXPECT_EQ(6, h.m_FirstFree);
    EXPECT_EQ(-1, h.m_PrevIndex[6]);
    ExpectConsistent(root);
    for (size_t i = 0; i < nodes.size(); ++i)
        EXPECT_EQ(Vector3f(float(i), 0.0f, 0.0f), nodes[i]->GetLocalPosition());
    // The changed flag of a node moved before the growth must still read true afterwards.
    EXPECT_TRUE(nodes[5]->GetHasChanged());
}

TEST_F(TransformHierarchyTest, TearDownWritesValuesBack)
{
    Transform& root = Make("root");
    Transform& child = Make("child", &root);
    Build(root);
    // The new values are set after the build, so they have to be carried back into the transforms
    // when the hierarchy goes away.
    child.SetLocalPosition(Vector3f(1.0f, 2.0f, 3.0f));
    child.SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
    root.TearDownHierarchy();
    // With no hierarchy left, the second build has only the transforms' own fields to read the
    // values from.
    EXPECT_EQ(nullptr, root.GetHierarchyInternal());
    EXPECT_EQ(nullptr, child.GetHierarchyInternal());
    EXPECT_EQ(-1, child.GetHierarchyIndexInternal());
    // Rebuilt from the serialized fields.
    Build(root);
    EXPECT_EQ(Vector3f(1.0f, 2.0f, 3.0f), child.GetLocalPosition());
    EXPECT_EQ(Vector3f(2.0f, 2.0f, 2.0f), child.GetLocalScale());
}

TEST_F(TransformHierarchyTest, FreeSlotCopyAndRunLinks)
{
    // Works on bare slots without any transforms, so the link helpers are tested apart from the
    // build code.
    TransformHierarchy& h = *TransformHierarchy::Create(6);
    TransformHierarchy::TakeLeadingSlots(h, 2);
    EXPECT_EQ(2, h.m_FirstFree);
    EXPECT_EQ(-1, h.m_NextIndex[1]);
    // Run [2, 3] linked after node 0, then taken out again.
    TransformHierarchy::TakeLeadingSlots(h, 4);
    // Cuts the four taken slots into two separate lists, 0 to 1 and 2 to 3. LinkAfter is given a
    // run whose outer ends are open.
    h.m_NextIndex[1] = -1;
    h.m_NextIndex[3] = -1;
    h.m_PrevIndex[2] = -1;
    // The order becomes 0, 2, 3, 1: the run goes between node 0 and its old successor, and node 1
    // must point back to 3.
    TransformHierarchy::LinkAfter(h, 0, 2, 3);
    EXPECT_EQ((std::vector<int32_t>{ 2, 3, 1 }), (std::vector<int32_t>{ h.m_NextIndex[0], h.m_NextIndex[2], h.m_NextIndex[3] }));
    EXPECT_EQ(3, h.m_PrevIndex[1]);
    // Node 0 and node 1 must be joined again, and both outer ends of the run reset to -1 so that
    // it can be linked in elsewhere.
    TransformHierarchy::UnlinkRun(h, 2, 3);
    EXPECT_EQ(1, h.m_NextIndex[0]);
    EXPECT_EQ(0, h.m_PrevIndex[1]);
    EXPECT_EQ(-1, h.m_PrevIndex[2]);
    EXPECT_EQ(-1, h.m_NextIndex[3]);

    // Parents and sizes are filled in by hand because the size update climbs the parent links.
    // Adding 3 at node 1 changes that node as well as the root: 1 + 3 = 4 and 2 + 3 = 5.
    h.m_ParentIndex[0] = -1;
    h.m_ParentIndex[1] = 0;
    h.m_SubtreeSize[0] = 2;
    h.m_SubtreeSize[1] = 1;
    TransformHierarchy::AddToSubtreeSizes(h, 1, 3);
    EXPECT_EQ(5u, h.m_SubtreeSize[0]);
    EXPECT_EQ(4u, h.m_SubtreeSize[1]);
    // This hierarchy was made directly and belongs to no transform, so the test has to destroy it.
    TransformHierarchy::Destroy(&h);
}

TEST_F(TransformHierarchyTest, FindFollowsRelativePaths)
{
    Transform& root = Make("root");
    // Two siblings share the name "a" but only the second has a child "b". Finding "a/b" therefore
    // needs the search to go on after the first match fails, while plain "a" must give the first.
    Transform& firstA = Make("a", &root);
    Transform& secondA = Make("a", &root);
    Transform& b = Make("b", &secondA);
    Make("c", &firstA);
    Build(root);

    struct Case
    {
        Transform* from;
        const char* path;
        Transform* expected;
    };
    // The empty path gives the starting transform, going up from a root gives null, and "ab" shows
    // that a relative name must match as a whole.
    const Case cases[] = {
        { &root, "", &root },
        { &b, "..", &secondA },
        { &root, "..", nullptr },
        { &root, "a", &firstA },
        { &root, "a/b", &b },
        { &b, "../../a/c", firstA.GetChild(0) },
        { &root, "a/x", nullptr },
        { &root, "ab", nullptr },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, c.from->Find(c.path)) << c.path;

    // The path leaves out the transform it is relative to; with null it runs from the top and
    // includes the root's name. A transform relative to itself gives an empty path.
    EXPECT_EQ("a/b", std::string(b.GetPath(&root).c_str()));
    EXPECT_EQ("root/a/b", std::string(b.GetPath(nullptr).c_str()));
    EXPECT_EQ("", std::string(root.GetPath(&root).c_str()));
}

TEST_F(TransformHierarchyTest, FindRefusesMoreThan2000NestedCalls)
{
    Transform& root = Make("root");
    Transform* tail = &root;
    // The chain is one node deeper than the longest path that is accepted, so the failing search
    // names a transform that does exist and the null can only come from the limit.
    for (int i = 0; i < 2001; ++i)
        tail = &Make("a", tail);
    Build(root);
    std::string path = "a";
    // Starts at 1 because the path already holds one name, which makes 2000 names in all.
    for (int i = 1; i < 2000; ++i)
        path += "/a";
    Transform* depth2000 = root.Find(path.c_str());
    ASSERT_NE(nullptr, depth2000);
    EXPECT_EQ(2000, depth2000->GetDepth());
    EXPECT_EQ(nullptr, root.Find((path + "/a").c_str()));
    // The nesting count is back at 0: the same search succeeds again.
    EXPECT_EQ(depth2000, root.Find(path.c_str()));
}

// Two active roots named "Root", an inactive one and a nested "Root" under
// an active root, made in either order and activated in either order: the
// walk follows activation, so the first activated root answers, and neither
// the inactive root nor the nested one is ever taken for "/Root".
TEST_F(TransformHierarchyTest, FindAbsoluteStartsAtActiveRootsInActivationOrder)
{
    struct Case
    {
        bool nestedMadeFirst;
        bool laterMadeActivatedFirst;
    };
    for (const Case c : { Case{ true, false }, Case{ true, true }, Case{ false, false }, Case{ false, true } })
    {
        SCOPED_TRACE(testing::Message() << "nested made first " << c.nestedMadeFirst << ", later-made root activated first " << c.laterMadeActivatedFirst);
        // Declared inside the loop so that each of the four combinations works with its own set of
        // objects.
        TestGameObjects local;
        GameObject* other = nullptr;
        GameObject* nested = nullptr;
        auto makeNested = [&] {
            other = local.MakeGameObject("Other");
            nested = local.MakeGameObject("Root");
            TestGameObjects::Link(*other, *nested);
            TestGameObjects::BuildHierarchy(*other);
            // Only sets the nested object's own flag; it becomes active together with its root
            // when that is activated further down.
            nested->SetActive(true);
        };
        // A root with a self-active child of the given name.
        auto makeRoot = [&](const char* childName) {
            GameObject& root = *local.MakeGameObject("Root");
            GameObject& child = *local.MakeGameObject(childName);
            TestGameObjects::Link(root, child);
            TestGameObjects::BuildHierarchy(root);
            child.SetActive(true);
            // The root is returned without being activated, so the caller decides the order of
            // activation.
            return &root;
        };
        if (c.nestedMadeFirst)
            makeNested();
        // Made before the other two and given a "Child" as well, so a search that went by creation
        // or ignored the active state would pick it for "/Root/Child".
        GameObject* inactiveRoot = makeRoot("Child");
        GameObject* madeFirst = makeRoot("x");
        GameObject* madeLater = makeRoot("Child");
        if (!c.nestedMadeFirst)
            makeNested();
        // The nested "Root" joins the active lists before the real roots.
        other->Activate();
        // Swapping the two roots keeps creation order fixed while activation order changes, which
        // tells the two apart.
        GameObject* first = c.laterMadeActivatedFirst ? madeLater : madeFirst;
        GameObject* second = c.laterMadeActivatedFirst ? madeFirst : madeLater;
        first->Activate();
        second->Activate();
        // The lookups below prove nothing unless the decoys are in the intended state, so a wrong
        // state stops the test here.
        ASSERT_FALSE(inactiveRoot->IsActive());
        ASSERT_TRUE(nested->IsActive());

        // The child is "x" when the first-made root is activated first and "Child" otherwise, so
        // the expected path below is built from its real name.
        Transform* firstChild = first->FindTransform()->GetChild(0);
        EXPECT_EQ(first->FindTransform(), Transform::FindAbsolute("/Root"));
        // The nested "Root" may start a path without the leading "/", but
        // has no child of that name: the walk goes on to the first root.
        EXPECT_EQ(firstChild, Transform::FindAbsolute(("Root/" + std::string(firstChild->GetName())).c_str()));
        // "x" exists only under madeFirst and "Child" only under madeLater:
        // the walk goes on past a root without the rest of the path.
        Transform* x = madeFirst->FindTransform()->GetChild(0);
        Transform* child = madeLater->FindTransform()->GetChild(0);
        // After the root's name the separator may be missing: the rest "x" is looked up just as
        // for "/Root/x".
        EXPECT_EQ(x, Transform::FindAbsolute("/Rootx"));
        EXPECT_EQ(x, Transform::FindAbsolute("/Root/x"));
        EXPECT_EQ(child, Transform::FindAbsolute("/Root/Child"));
        // A leading "/" makes Find ignore the transform it is called on; the nested object has no
        // "x" of its own.
        EXPECT_EQ(x, nested->FindTransform()->Find("/Root/x"));
        EXPECT_EQ(nullptr, Transform::FindAbsolute("/"));
        EXPECT_EQ(nullptr, Transform::FindAbsolute("/Nothing"));
    }
}

// Loaded links that loop or repeat: the build must end, place each transform
// once and log every cut with the instance ID it concerns.
TEST_F(TransformHierarchyTest, BrokenLoadedLinksAreCut)
{
    enum Shape { kSelfParent, kTwoCycle, kCycleWithTail, kRepeatedChild, kForeignChild };
    for (Shape shape : { kSelfParent, kTwoCycle, kCycleWithTail, kRepeatedChild, kForeignChild })
    {
        TestGameObjects local;
        // The return type is spelled out because a lambda would otherwise deduce a plain Transform
        // and try to copy it.
        auto make = [&](const char* name) -> Transform& { return *local.MakeGameObject(name)->FindTransform(); };
        Transform& a = make("a");
        Transform& b = make("b");
        Transform& c = make("c");
        Transform& t = make("t");
        Transform* expectedRoot = nullptr;
        int32_t expectedCount = 0;
        std::string message;
        switch (shape)
        {
            case kSelfParent:
                // Makes a its own parent and its own child. Cutting the link must leave a single
                // root that is placed once.
                TestGameObjects::Link(a, a);
                expectedRoot = &a;
                expectedCount = 1;
                message = Text("Transform (instance ID %d) closes a cycle of parent links. Its parent link was cut.", a.GetInstanceID());
                break;
            case kTwoCycle:
                TestGameObjects::Link(a, b);
                TestGameObjects::Link(b, a);
                // The walk from a meets a again through b's parent link.
                expectedRoot = &b;
                // Cutting b's parent link makes b the root with a below it, so both transforms are
                // kept.
                expectedCount = 2;
                message = Text("Transform (instance ID %d) closes a cycle of parent links. Its parent link was cut.", b.GetInstanceID());
                break;
            case kCycleWithTail:
                // Link takes the parent first, so from t the way up is a, b, c and a again. The
                // start lies outside the loop and is never met twice, yet the loop must be found;
                // c's link closes it, which leaves c, b, a, t in one line.
                TestGameObjects::Link(a, t);
                TestGameObjects::Link(b, a);
                TestGameObjects::Link(c, b);
                TestGameObjects::Link(a, c);
                expectedRoot = &c;
                expectedCount = 4;
                message = Text("Transform (instance ID %d) closes a cycle of parent links. Its parent link was cut.", c.GetInstanceID());
                break;
            case kRepeatedChild:
                TestGameObjects::Link(a, t);
                TestGameObjects::Link(a, b);
                // The child list of a is now t, b, t. The second t has to go while b stays,
                // leaving three nodes.
                a.GetChildrenInternal().push_back(&t);
                expectedRoot = &a;
                expectedCount = 3;
                message = Text("Transform (instance ID %d) is listed more than once as a child. The extra entry was removed.", t.GetInstanceID());
                break;
            case kForeignChild:
                TestGameObjects::Link(a, t);
                TestGameObjects::Link(b, c);
                // c still has b as its parent, so the entry in a is the wrong side of the
                // mismatch. The tree of a keeps only a and t.
                a.GetChildrenInternal().push_back(&c);
                expectedRoot = &a;
                expectedCount = 2;
                message = Text("Transform (instance ID %d) is listed as a child of a transform that is not its parent. The entry was removed.", c.GetInstanceID());
                break;
        }
        // Has to exist before the build, because the message is logged while the build runs.
        LogCapture log;
        // The tail case starts at t so that the walk enters the loop from outside; in the other
        // cases it starts at a.
        Build(shape == kCycleWithTail ? t : a);
        log.ExpectMessage(message, kLogTypeError);
        // One broken link must give one message: neither a repeat nor a follow-up error is
        // accepted.
        EXPECT_EQ(1u, log.GetMessages().size()) << shape;

        EXPECT_EQ(nullptr, expectedRoot->GetParent()) << shape;
        const TransformHierarchy& h = *expectedRoot->GetHierarchyInternal();
        EXPECT_EQ(expectedRoot, h.m_Transforms[0]) << shape;
        // The capacity has to match the mended tree, so removed entries must not be counted when
        // the slots are allotted.
        EXPECT_EQ(static_cast<uint32_t>(expectedCount), h.m_Capacity) << shape;
        ExpectConsistent(*expectedRoot);
    }
}
