// Reparenting, sibling order, detaching for destruction and the repair of
// loaded links.
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <string>
#include <vector>
#include "Runtime/Core/Math/MathTestHelpers.h"
#include "Runtime/Core/Math/Random.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Objects/GameObject/GameObjectTestSupport.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Transform/TransformHierarchy.h"
#include "Runtime/Objects/Transform/TransformTestClasses.h"
#include "Runtime/Objects/Transform/TransformTestSupport.h"
#include "Tests/Support/LogSink.h"

namespace
{
typedef TransformMessageRecorder ReparentRecorder;
typedef HierarchyChangeLog::Call HierarchyCall;

// The recorder and the change log are static, so what they hold outlives a test. The fixture
// empties them, and tests that loop over cases call SetUp again for each case.
class TransformReparentingTest : public TransformTestBase
{
protected:
    void SetUp() override
    {
        ReparentRecorder::events.clear();
        ReparentRecorder::watched = nullptr;
        HierarchyChangeLog::Calls().clear();
    }

    // Builds the tree of root with room for capacity nodes, every node
    // interested in the recording hierarchy systems.
    static void Build(Transform& root, uint32_t capacity = 0)
    {
        // Waking the root builds the hierarchy that the next steps work on. Resizing comes before
        // the interest is set, so InterestAll runs on the storage the test will use. A capacity of
        // 0 keeps the size the build chose.
        root.AwakeAfterLoad(kDidLoadFromDisk);
        if (capacity != 0)
            root.ResizeHierarchy(capacity);
        HierarchyChangeLog::InterestAll(*root.GetHierarchyInternal());
    }

    // Adds a recorder to the transform's GameObject, so that messages reaching it land in the
    // shared event list.
    void Listen(Transform& transform) { objects.AddComponent<ReparentRecorder>(*transform.GetGameObject()); }

    // Reads the list through the public accessors, so a comparison covers both the count and the
    // order.
    static std::vector<Transform*> Children(const Transform& t)
    {
        std::vector<Transform*> children;
        for (int32_t i = 0; i < t.GetChildrenCount(); ++i)
            children.push_back(t.GetChild(i));
        return children;
    }
};

// One dispatch as the log should show it: its kind and the transforms it reported, in order.
struct ExpectedCall
{
    uint32_t kind;
    std::vector<Transform*> transforms;
};

// Compares count, kinds, transforms and order. The size check is an ASSERT, so a mismatch leaves
// this helper before the loop could index past the recorded calls. It does not end the calling
// test.
void ExpectCalls(const std::vector<ExpectedCall>& expected, const char* context)
{
    const std::vector<HierarchyCall>& calls = HierarchyChangeLog::Calls();
    ASSERT_EQ(expected.size(), calls.size()) << context;
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(expected[i].kind, calls[i].kind) << context << " call " << i;
        EXPECT_EQ(expected[i].transforms, calls[i].transforms) << context << " call " << i;
    }
}

// Builds the full expected log text, since the instance ID is known only at run time.
std::string ReparentText(const char* format, int32_t instanceID)
{
    return Format(format, instanceID).c_str();
}
}

// Refused calls change nothing and send nothing; only the activation
// conflict is logged.
TEST_F(TransformReparentingTest, SetParentGuards)
{
    enum Guard { kSameParent, kUnderOwnGrandchild, kMovingIsDestroyed, kParentIsDestroyed, kOldParentDeactivating, kNewParentDeactivating };
    for (Guard guard : { kSameParent, kUnderOwnGrandchild, kMovingIsDestroyed, kParentIsDestroyed, kOldParentDeactivating, kNewParentDeactivating })
    {
        // Each guard starts with empty logs and its own objects, so a leftover event can't be
        // blamed on the next guard.
        SetUp();
        TestGameObjects local;
        auto make = [&](const char* name, Transform* parent) -> Transform& { return MakeTransform(local, name, parent); };
        // The tree is root, t, child, grandchild in one chain, with other as a second tree to move
        // to.
        Transform& root = make("root", nullptr);
        Transform& t = make("t", &root);
        Transform& child = make("child", &t);
        Transform& grandchild = make("grandchild", &child);
        Transform& other = make("other", nullptr);
        Build(root);
        Build(other);
        local.AddComponent<ReparentRecorder>(*t.GetGameObject());
        local.AddComponent<ReparentRecorder>(*child.GetGameObject());

        // The callback below captures nothing, so it gets its inputs through userData and hands
        // the result back the same way.
        struct Attempt
        {
            Transform* moving;
            Transform* parent;
            bool result;
        };
        // Starts as false, the answer expected from every guard but kSameParent.
        Attempt attempt{ &t, nullptr, false };
        bool expected = false;
        const char* message = nullptr;
        // Runs SetParent from inside a deactivation. The object is activated first, so that
        // SetActive(false) is a real transition that reaches onDeactivate while the activation
        // state still shows the change in progress.
        auto attemptDuringDeactivation = [&](GameObject& deactivating, Transform* parent) {
            deactivating.SetActive(true);
            TestComponent* component = local.AddComponent<TestComponent>(deactivating);
            attempt.parent = parent;
            component->userData = &attempt;
            component->onDeactivate = [](TestComponent& self) {
                Attempt& a = *static_cast<Attempt*>(self.userData);
                a.result = a.moving->SetParent(a.parent, kWorldPositionStays);
            };
            // Drops what the activation above may have recorded, so that only the attempt itself
            // is judged.
            ReparentRecorder::events.clear();
            deactivating.SetActive(false);
        };
        LogCapture log;
        switch (guard)
        {
            case kSameParent:
                // The one guard that succeeds: the request is already fulfilled.
                attempt.result = t.SetParent(&root, kWorldPositionStays);
                expected = true;
                break;
            case kUnderOwnGrandchild:
                // The grandchild lies in t's own subtree, so accepting it would close a cycle.
                attempt.result = t.SetParent(&grandchild, kLocalValuesStay);
                break;
            case kMovingIsDestroyed:
                // Marks the object as being destroyed while its transform is still linked, which
                // is the state the guard asks about.
                t.GetGameObject()->WillDestroyGameObject();
                attempt.result = t.SetParent(&other, kWorldPositionStays);
                break;
            case kParentIsDestroyed:
                other.GetGameObject()->WillDestroyGameObject();
                attempt.result = t.SetParent(&other, kWorldPositionStays);
                break;
            case kOldParentDeactivating:
                // The root is t's current father and goes inactive while t tries to leave it.
                attemptDuringDeactivation(*root.GetGameObject(), &other);
                message = "Cannot change GameObject hierarchy while activating or deactivating the parent.";
                break;
            case kNewParentDeactivating:
                // Here the deactivating object is also the requested parent.
                attemptDuringDeactivation(*other.GetGameObject(), &other);
                message = "Cannot change GameObject hierarchy while activating or deactivating the parent.";
                break;
        }
        EXPECT_EQ(expected, attempt.result) << guard;
        if (message != nullptr)
            log.ExpectMessage(message, kLogTypeError);
        // Checks the number of messages too, so the silent guards fail if they log anything.
        EXPECT_EQ(message != nullptr ? 1u : 0u, log.GetMessages().size()) << guard;
        EXPECT_TRUE(ReparentRecorder::events.empty()) << guard;
        EXPECT_TRUE(HierarchyChangeLog::Calls().empty()) << guard;
        // Father link, child list and node layout are checked separately, since a half-done move
        // could change one without the others.
        EXPECT_EQ(&root, t.GetParent()) << guard;
        EXPECT_EQ(std::vector<Transform*>{ &t }, Children(root)) << guard;
        ExpectHierarchyInvariants(root);
        ExpectHierarchyInvariants(other);
    }
}

// The four ways nodes move, each leaving both trees consistent and
// dispatching the subtree's kind, then kind 2 for the old parent's chain,
// then for the new one's.
TEST_F(TransformReparentingTest, SetParentMovesNodesInEveryCase)
{
    // Named for where the nodes go: from a root's own hierarchy into another, out into a new one,
    // inside one, or between two that both live on.
    enum Move { kRootUnderParent, kChildToRoot, kWithinHierarchy, kAcrossHierarchies };
    for (Move move : { kRootUnderParent, kChildToRoot, kWithinHierarchy, kAcrossHierarchies })
    {
        SetUp();
        TestGameObjects local;
        auto make = [&](const char* name, Transform* parent) -> Transform& { return MakeTransform(local, name, parent); };
        Transform& rootP = make("rootP", nullptr);
        Transform& p = make("p", &rootP);
        Transform& q = make("q", &rootP);
        make("qChild", &q);
        Transform& rootQ = make("rootQ", nullptr);
        Transform& r = make("r", &rootQ);
        Transform& loose = make("loose", nullptr);
        Transform& looseChild = make("looseChild", &loose);
        Transform& t = make("t", &p);
        Transform& tc = make("tc", &t);
        // Room for 16 nodes means no move has to grow a target. The first tree has 6 nodes and
        // gains at most 2, so a storage call for the target's own nodes would be an error.
        Build(rootP, 16);
        Build(rootQ, 16);
        Build(loose);
        HierarchyChangeLog::Calls().clear();

        Transform* moving = &t;
        Transform* parent = nullptr;
        std::vector<ExpectedCall> expected;
        std::vector<Transform*> roots;
        switch (move)
        {
            case kRootUnderParent:
                moving = &loose;
                parent = &p;
                // Kind 1 reports new storage and kind 4 a new parent, both for the moved subtree.
                // Loose had no old father, so just one ancestor chain follows with kind 2.
                expected = { { 1, { &loose, &looseChild } }, { 4, { &loose, &looseChild } }, { 2, { &p, &rootP } } };
                roots = { &rootP };
                break;
            case kChildToRoot:
                // With no new parent, only the old chain is reported. Afterwards t heads a tree of
                // its own and is checked as a root.
                expected = { { 1, { &t, &tc } }, { 4, { &t, &tc } }, { 2, { &p, &rootP } } };
                roots = { &rootP, &t };
                break;
            case kWithinHierarchy:
                parent = &q;
                // The nodes stay in the same storage, so kind 1 is missing. rootP appears twice
                // because it is an ancestor of both p and q.
                expected = { { 4, { &t, &tc } }, { 2, { &p, &rootP } }, { 2, { &q, &rootP } } };
                roots = { &rootP };
                break;
            case kAcrossHierarchies:
                parent = &r;
                // The full set: both subtree kinds, then the old chain in one tree and the new
                // chain in the other.
                expected = { { 1, { &t, &tc } }, { 4, { &t, &tc } }, { 2, { &p, &rootP } }, { 2, { &r, &rootQ } } };
                roots = { &rootP, &rootQ };
                break;
        }
        // Taken before the move, because SetParent may rebind the transform to other storage.
        TransformHierarchy* before = moving->GetHierarchyInternal();
        EXPECT_TRUE(moving->SetParent(parent, kWorldPositionStays)) << move;
        EXPECT_EQ(parent, moving->GetParent());
        if (parent != nullptr)
        {
            // SetParent appends, so the moved transform must be the last child.
            EXPECT_EQ(moving, parent->GetChild(parent->GetChildrenCount() - 1));
            EXPECT_EQ(parent->GetHierarchyInternal(), moving->GetHierarchyInternal());
        }
        if (move == kWithinHierarchy)
        {
            EXPECT_EQ(before, moving->GetHierarchyInternal());
        }
        ExpectCalls(expected, "move");
        for (Transform* root : roots)
            ExpectHierarchyInvariants(*root);
    }
}

// Random reparenting and sibling moves over three trees of 30 transforms;
// every tree stays consistent after every operation.
TEST_F(TransformReparentingTest, RandomOperationsKeepInvariants)
{
    // A fixed seed repeats the same sequence, so a failing step can be reproduced.
    Rand random(8086);
    std::vector<Transform*> nodes;
    for (int tree = 0; tree < 3; ++tree)
    {
        Transform& root = Make("root");
        nodes.push_back(&root);
        // Picks a father among the nodes already made for this tree, which are the last i entries.
        // For the fourth node of the second tree, i is 3 and the size 13, so the index falls
        // between 10 and 12.
        for (int i = 1; i < 10; ++i)
            nodes.push_back(&Make("node", nodes[nodes.size() - 1 - random.Get() % i]));
        Build(root);
    }
    for (int step = 0; step < 400; ++step)
    {
        // The picks are not filtered. A node may be offered itself, a descendant or its present
        // father, and the results are ignored because a refused call must keep the trees
        // consistent too.
        Transform& t = *nodes[random.Get() % nodes.size()];
        // Half of the steps reparent under a random node; a quarter each detach or change the
        // sibling order. Sibling indices run from -2 to 5, so both the negative and the too large
        // case occur.
        const uint32_t op = random.Get() % 4;
        if (op == 0)
            t.SetParent(nullptr, kLocalValuesStay);
        else if (op == 1)
            t.SetSiblingIndex(static_cast<int32_t>(random.Get() % 8) - 2, (random.Get() & 1) != 0);
        else
            t.SetParent(nodes[random.Get() % nodes.size()], (random.Get() & 1) != 0 ? kWorldPositionStays : kLocalValuesStay);
        // The set of roots changes as the steps run, so it is found anew each time: whatever has
        // no father heads a tree.
        for (Transform* node : nodes)
        {
            if (node->GetParent() == nullptr)
                ExpectHierarchyInvariants(*node);
        }
        // Stops at the first bad step, since later failures would only follow from it.
        ASSERT_FALSE(HasFailure()) << "after step " << step;
    }
}

// Option 1 keeps the world placement, option 2 the local values.
TEST_F(TransformReparentingTest, SetParentOptions)
{
    for (SetParentOption option : { kWorldPositionStays, kLocalValuesStay })
    {
        TestGameObjects local;
        Transform& scaled = *local.MakeGameObject("scaled")->FindTransform();
        Transform& plain = *local.MakeGameObject("plain")->FindTransform();
        Transform& child = *local.MakeGameObject("child")->FindTransform();
        TestGameObjects::Link(scaled, child);
        Build(scaled);
        Build(plain);
        // A father scaled by 2 makes world and local values differ: world (1, 2, 3) is local (0.5,
        // 1, 1.5). A mix-up of the two options therefore shows.
        scaled.SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
        child.SetPosition(Vector3f(1.0f, 2.0f, 3.0f));
        EXPECT_TRUE(VectorsNear(Vector3f(0.5f, 1.0f, 1.5f), child.GetLocalPosition(), 1e-6f));

        EXPECT_TRUE(child.SetParent(&plain, option));
        const bool world = option == kWorldPositionStays;
        // Plain has no offset or scale, so the kept local position is also the new world position
        // when local values stay.
        EXPECT_TRUE(VectorsNear(world ? Vector3f(1.0f, 2.0f, 3.0f) : Vector3f(0.5f, 1.0f, 1.5f), child.GetPosition(), 1e-5f)) << option;
        // Keeping the world size under an unscaled father requires the child to take over the
        // factor 2 itself.
        EXPECT_TRUE(VectorsNear(world ? Vector3f(2.0f, 2.0f, 2.0f) : Vector3f(1.0f, 1.0f, 1.0f), child.GetLocalScale(), 1e-5f)) << option;
        EXPECT_TRUE(VectorsNear(world ? Vector3f(1.0f, 2.0f, 3.0f) : Vector3f(0.5f, 1.0f, 1.5f), child.GetLocalPosition(), 1e-5f)) << option;
    }
}

// Room is made at twice the need; a detached subtree gets a hierarchy of
// exactly its size, its old run heads the old free chain, and it joins its
// former root's scene unless it is persistent.
TEST_F(TransformReparentingTest, GrowthAndDetaching)
{
    // Replaces the scene list for this test, with two scenes, so that it can tell the former
    // root's scene from the active one.
    TestSceneRoots scenes;
    TestSceneRoots::Scene first;
    TestSceneRoots::Scene second;
    scenes.activeScene = TestSceneRoots::AsScene(first);

    Transform& root = Make("root");
    Transform* previous = &root;
    for (int i = 1; i < 6; ++i)
        previous = &Make("node", previous);
    // Six nodes in a chain with room for 8. The mover brings three more, so 9 are needed and the
    // capacity becomes 18.
    Build(root, 8);
    Transform& mover = Make("mover");
    Make("moverChild", &Make("moverChild", &mover));
    Build(mover);
    ASSERT_EQ(TestSceneRoots::AsScene(first), mover.GetScene());
    EXPECT_TRUE(mover.SetParent(&root, kLocalValuesStay));
    EXPECT_EQ(18u, root.GetHierarchyInternal()->m_Capacity);
    // Under a father the mover is no longer a scene root.
    EXPECT_FALSE(mover.GetSceneRootNode().IsInList());
    ExpectHierarchyInvariants(root);

    // From here on a detached transform would land in the second scene if the active scene were
    // used instead of the old father's.
    scenes.activeScene = TestSceneRoots::AsScene(second);
    for (bool persistent : { false, true })
    {
        // First the three mover nodes leave, then the rest of the chain below root, five nodes,
        // marked persistent.
        Transform& child = persistent ? *root.GetChild(0) : mover;
        child.SetIsPersistent(persistent);
        // Read before the move, which gives the child a new index in its own hierarchy.
        const int32_t formerNode = child.GetHierarchyIndexInternal();
        // The reference stays valid across the detach, as root keeps living in this hierarchy and
        // just one run of it is freed.
        TransformHierarchy& old = *root.GetHierarchyInternal();
        EXPECT_TRUE(child.SetParent(nullptr, kWorldPositionStays));
        // Capacity equals the node count: a new root's hierarchy has no spare slots.
        EXPECT_EQ(static_cast<uint32_t>(child.CountNodes()), child.GetHierarchyInternal()->m_Capacity) << persistent;
        EXPECT_EQ(formerNode, old.m_FirstFree) << persistent;
        EXPECT_EQ(!persistent, child.GetSceneRootNode().IsInList()) << persistent;
        EXPECT_EQ(persistent ? nullptr : TestSceneRoots::AsScene(first), child.GetScene()) << persistent;
        ExpectHierarchyInvariants(root);
        ExpectHierarchyInvariants(child);
    }
}

// One SetParent's messages, in order; the root list changes last.
TEST_F(TransformReparentingTest, SetParentMessageOrder)
{
    // The two cases differ in whether an old parent exists to be told, and in whether the
    // transform starts in the root list.
    for (bool fromRoot : { true, false })
    {
        SetUp();
        TestSceneRoots scenes;
        TestSceneRoots::Scene scene;
        scenes.activeScene = TestSceneRoots::AsScene(scene);
        TestGameObjects local;
        auto make = [&](const char* name, Transform* parent) -> Transform& {
            Transform& t = MakeTransform(local, name, parent);
            local.AddComponent<ReparentRecorder>(*t.GetGameObject());
            return t;
        };
        Transform& oldParent = make("old", nullptr);
        Transform& newParent = make("new", nullptr);
        Transform& t = make("t", fromRoot ? nullptr : &oldParent);
        Transform& tc = make("tc", &t);
        Build(oldParent);
        Build(newParent);
        // As a root, t has a hierarchy of its own that must be built separately. Otherwise it is
        // part of oldParent's tree.
        if (fromRoot)
            Build(t);
        // Set after the builds, together with clearing the events, so that every event compared
        // below has been recorded with t as the watched transform.
        ReparentRecorder::watched = &t;
        ReparentRecorder::events.clear();
        ASSERT_EQ(fromRoot, t.GetSceneRootNode().IsInList());

        EXPECT_TRUE(t.SetParent(&newParent, kWorldPositionStays));
        const GameObject* T = t.GetGameObject();
        const GameObject* TC = tc.GetGameObject();
        // Each of the three rounds reaches the whole subtree, father before child, before the next
        // one starts. The parents hear last, the old one before the new one.
        std::vector<std::pair<const GameObject*, ReparentRecorder::Kind>> expected = {
            { T, ReparentRecorder::kBeforeParentChanged }, { TC, ReparentRecorder::kBeforeParentChanged },
            { T, ReparentRecorder::kChanged }, { TC, ReparentRecorder::kChanged },
            { T, ReparentRecorder::kParentChanged }, { TC, ReparentRecorder::kParentChanged },
        };
        if (!fromRoot)
            expected.push_back({ oldParent.GetGameObject(), ReparentRecorder::kChildrenChanged });
        expected.push_back({ newParent.GetGameObject(), ReparentRecorder::kChildrenChanged });
        ASSERT_EQ(expected.size(), ReparentRecorder::events.size()) << fromRoot;
        for (size_t i = 0; i < expected.size(); ++i)
        {
            EXPECT_EQ(expected[i].first, ReparentRecorder::events[i].receiver) << i;
            EXPECT_EQ(expected[i].second, ReparentRecorder::events[i].kind) << i;
            // Each event stores whether t was in the root list when it arrived. Coming from a
            // root, it must still be listed at the very last message, which proves that the
            // removal happens after all of them.
            EXPECT_EQ(fromRoot, ReparentRecorder::events[i].watchedInRootList) << i;
        }
        // Events 2 and 3 are the change messages of t and its child. The child's mask has one bit
        // more, 0x10.
        EXPECT_EQ(0x8Bu, ReparentRecorder::events[2].bits);
        EXPECT_EQ(0x9Bu, ReparentRecorder::events[3].bits);
        EXPECT_FALSE(t.GetSceneRootNode().IsInList());
        // The pointer is static and t goes away with this iteration's objects.
        ReparentRecorder::watched = nullptr;
    }
}

// Sibling moves relink the depth-first run without marking any system.
TEST_F(TransformReparentingTest, SetSiblingIndex)
{
    // Mover and order use the children's original positions: { 1, 2, 0 } means b, c, a.
    struct Case
    {
        const char* name;
        int mover;
        int32_t index;
        bool notify;
        std::vector<int> order;
    };
    const Case cases[] = {
        { "negative means last", 0, -1, false, { 1, 2, 0 } },
        { "beyond the end means last", 1, 7, false, { 0, 2, 1 } },
        { "first stays first", 0, 0, true, { 0, 1, 2 } },
        { "move with notification", 2, 0, true, { 2, 0, 1 } },
        { "into the middle", 0, 1, true, { 1, 0, 2 } },
    };
    for (const Case& c : cases)
    {
        SetUp();
        TestGameObjects local;
        auto make = [&](const char* name, Transform* parent) -> Transform& {
            Transform& t = MakeTransform(local, name, parent);
            local.AddComponent<ReparentRecorder>(*t.GetGameObject());
            return t;
        };
        Transform& root = make("root", nullptr);
        Transform& parent = make("parent", &root);
        Transform* children[3] = { &make("a", &parent), &make("b", &parent), &make("c", &parent) };
        // Gives the first child a subtree, so moving it, or moving another child behind it, must
        // treat several nodes as one run.
        make("grandchild", children[0]);
        Build(root);
        TransformHierarchy& h = *root.GetHierarchyInternal();
        // Copies the marks of every slot, free ones included, to show that a sibling move leaves
        // all of them alone.
        std::vector<uint32_t> changed(h.m_ChangedSystems, h.m_ChangedSystems + h.m_Capacity);
        const uint32_t pending = h.m_PendingSystems;
        ReparentRecorder::events.clear();

        Transform& mover = *children[c.mover];
        mover.SetSiblingIndex(c.index, c.notify);
        std::vector<Transform*> order;
        for (int i : c.order)
            order.push_back(children[i]);
        EXPECT_EQ(order, Children(parent)) << c.name;
        ExpectHierarchyInvariants(root);
        EXPECT_EQ(changed, std::vector<uint32_t>(h.m_ChangedSystems, h.m_ChangedSystems + h.m_Capacity)) << c.name;
        EXPECT_EQ(pending, h.m_PendingSystems) << c.name;

        // A call that asks for the present place is silent even with notify set, and a real move
        // is silent without it.
        const bool moved = c.order != std::vector<int>{ 0, 1, 2 };
        if (!moved || !c.notify)
        {
            EXPECT_TRUE(ReparentRecorder::events.empty()) << c.name;
            EXPECT_TRUE(HierarchyChangeLog::Calls().empty()) << c.name;
            continue;
        }
        // Only the father's chain is reported. The moved subtree gets no call, as neither its
        // parent nor its storage changed.
        ExpectCalls({ { 2, { &parent, &root } } }, c.name);
        // Checks the first and last events and leaves open how many come between them. The mover
        // hears first and its father last.
        ASSERT_LE(2u, ReparentRecorder::events.size()) << c.name;
        EXPECT_EQ(mover.GetGameObject(), ReparentRecorder::events.front().receiver);
        EXPECT_EQ(ReparentRecorder::kChanged, ReparentRecorder::events.front().kind);
        EXPECT_EQ(0x200u, ReparentRecorder::events.front().bits);
        EXPECT_EQ(parent.GetGameObject(), ReparentRecorder::events.back().receiver);
        EXPECT_EQ(ReparentRecorder::kChildrenChanged, ReparentRecorder::events.back().kind);
    }
}

// Only p has a recorder, so a single event proves that it is told once. A sibling after t makes
// the removal take the search path and not the shortcut for the last child.
TEST_F(TransformReparentingTest, DetachSubtreeForDestroy)
{
    Transform& root = Make("root");
    Transform& p = Make("p", &root);
    Transform& t = Make("t", &p);
    Transform& tc = Make("tc", &t);
    Transform& sibling = Make("sibling", &p);
    Listen(p);
    Build(root);
    HierarchyChangeLog::Calls().clear();
    ReparentRecorder::events.clear();
    // Kept so that the freed run can be recognized as the head of the free chain.
    const int32_t formerNode = t.GetHierarchyIndexInternal();

    t.DetachSubtreeForDestroy();
    // The destroyed subtree is reported first with kind 8, then the ancestors that lost a child.
    ExpectCalls({ { 8, { &t, &tc } }, { 2, { &p, &root } } }, "detach");
    EXPECT_EQ(std::vector<Transform*>{ &sibling }, Children(p));
    // The father link survives the detach; only the parent's side is cut.
    EXPECT_EQ(&p, t.GetParent());
    EXPECT_EQ(formerNode, root.GetHierarchyInternal()->m_FirstFree);
    ASSERT_EQ(1u, ReparentRecorder::events.size());
    EXPECT_EQ(p.GetGameObject(), ReparentRecorder::events[0].receiver);
    EXPECT_EQ(ReparentRecorder::kChildrenChanged, ReparentRecorder::events[0].kind);
    ExpectHierarchyInvariants(root);
}

// The repair of values and links as a file left them.
TEST_F(TransformReparentingTest, CheckConsistencyRepairsLoadedValuesAndLinks)
{
    // Builds the broken links directly, bypassing SetParent. The list of t becomes { a, null, b,
    // a, stranger }, where stranger doesn't name t as its father, and orphan names a father that
    // doesn't list it.
    Transform& t = Make("t");
    Transform& a = Make("a");
    Transform& b = Make("b");
    Transform& stranger = Make("stranger");
    Transform& orphanParent = Make("orphanParent");
    Transform& orphan = Make("orphan");
    a.SetParentInternal(&t);
    b.SetParentInternal(&t);
    t.GetChildrenInternal().push_back(&a);
    t.GetChildrenInternal().push_back(nullptr);
    t.GetChildrenInternal().push_back(&b);
    t.GetChildrenInternal().push_back(&a);
    t.GetChildrenInternal().push_back(&stranger);
    orphan.SetParentInternal(&orphanParent);

    {
        LogCapture log;
        t.CheckConsistency();
        // A at index 0 drops its repeat first; then the null entry, then the stranger.
        const char* const texts[] = {
            "CheckConsistency: Transform child is linked multiple times to parent; removed extraneous links from parent",
            "CheckConsistency: Transform child can't be loaded",
            "CheckConsistency: Transform child has another parent",
        };
        const std::vector<CapturedLogMessage> messages = log.GetMessages();
        ASSERT_EQ(3u, messages.size());
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(kLogTypeError, messages[i].type);
            // Position 0 means the message begins with this text; whatever follows it is left
            // open.
            EXPECT_EQ(0u, messages[i].message.find(texts[i])) << messages[i].message;
            // Passes back the captured text itself, so the sink can match the full message.
            log.ExpectMessage(messages[i].message, kLogTypeError);
        }
    }
    // Each real child remains once, in its original order.
    EXPECT_EQ((std::vector<Transform*>{ &a, &b }), Children(t));
    // The opposite repair: a child missing from its father's list is added there.
    orphan.CheckConsistency();
    EXPECT_EQ(std::vector<Transform*>{ &orphan }, Children(orphanParent));

    // Values: written as a reader would (into a tree-less transform), then repaired.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        Vector3f position;
        Quaternionf rotation;
        Vector3f expectedPosition;
        Quaternionf expectedRotation;
    };
    // An all-zero rotation becomes identity, and (0, 2, 0, 0) is scaled to unit length. Non-finite
    // position parts become 0 one by one, so the finite 2 beside them survives. A rotation
    // containing NaN ends as identity.
    const Case cases[] = {
        { Vector3f(1.0f, 2.0f, 3.0f), Quaternionf(0.0f, 0.0f, 0.0f, 0.0f), Vector3f(1.0f, 2.0f, 3.0f), Quaternionf(0.0f, 0.0f, 0.0f, 1.0f) },
        { Vector3f(nan, 2.0f, -inf), Quaternionf(0.0f, 2.0f, 0.0f, 0.0f), Vector3f(0.0f, 2.0f, 0.0f), Quaternionf(0.0f, 1.0f, 0.0f, 0.0f) },
        { Vector3f(inf, 0.0f, 0.0f), Quaternionf(nan, 0.0f, 0.0f, 2.0f), Vector3f(0.0f, 0.0f, 0.0f), Quaternionf(0.0f, 0.0f, 0.0f, 1.0f) },
    };
    for (const Case& c : cases)
    {
        Transform& loaded = Make("loaded");
        loaded.EnsureHierarchy();
        LocalTRS& trs = loaded.GetHierarchyInternal()->m_LocalTRS[0];
        trs.position = c.position;
        trs.rotation = c.rotation;
        loaded.TearDownHierarchy();
        loaded.CheckConsistency();
        // Waking comes after the repair and rebuilds a hierarchy, so the getters show the values
        // that the repair left.
        loaded.AwakeAfterLoad(kDefaultAwakeFromLoad);
        const Vector3f position = loaded.GetLocalPosition();
        const Quaternionf rotation = loaded.GetLocalRotation();
        // Exact comparison works because the expected values, 2 / 2 = 1 among them, have no
        // rounding error.
        EXPECT_EQ(c.expectedPosition.x, position.x);
        EXPECT_EQ(c.expectedPosition.y, position.y);
        EXPECT_EQ(c.expectedPosition.z, position.z);
        EXPECT_EQ(c.expectedRotation.x, rotation.x);
        EXPECT_EQ(c.expectedRotation.y, rotation.y);
        EXPECT_EQ(c.expectedRotation.z, rotation.z);
        EXPECT_EQ(c.expectedRotation.w, rotation.w);
    }
}

// Rings of father links from the loading path: each ring is cut once, and
// SetParent on the repaired tree ends.
TEST_F(TransformReparentingTest, CheckConsistencyCutsParentRings)
{
    // Two is the shortest ring of distinct transforms; three adds a member that is neither father
    // nor child of the cut link's owner alone.
    for (int ringSize : { 2, 3 })
    {
        TestGameObjects local;
        std::vector<Transform*> ring;
        for (int i = 0; i < ringSize; ++i)
            ring.push_back(local.MakeGameObject("ring")->FindTransform());
        // ring[i]'s father is ring[i + 1].
        for (int i = 0; i < ringSize; ++i)
            TestGameObjects::Link(*ring[(i + 1) % ringSize], *ring[i]);

        LogCapture log;
        // The whole ring is checked before anything wakes, since building a hierarchy needs a tree
        // with an end. The first check cuts ring[0]'s link, and the rest then find an open chain.
        for (Transform* t : ring)
            t->CheckConsistency();
        for (Transform* t : ring)
            t->AwakeAfterLoad(kDidLoadFromDisk);
        log.ExpectMessage(ReparentText("Transform (instance ID %d) closes a cycle of parent links. Its parent link was cut.", ring[0]->GetInstanceID()), kLogTypeError);
        // A second message would mean that the ring was cut twice and fell into more pieces than
        // necessary.
        EXPECT_EQ(1u, log.GetMessages().size()) << ringSize;

        // With three members the remaining chain is ring[0], ring[2], ring[1] from the root down.
        EXPECT_EQ(nullptr, ring[0]->GetParent());
        ExpectHierarchyInvariants(*ring[0]);
        // ring[1] is a descendant of ring[0], so this must be refused. The ancestor walk behind
        // that answer ends only because the ring is open.
        EXPECT_FALSE(ring[0]->SetParent(ring[1], kWorldPositionStays));
        // Detaching splits the chain, so both halves are checked as trees of their own.
        EXPECT_TRUE(ring[1]->SetParent(nullptr, kWorldPositionStays));
        ExpectHierarchyInvariants(*ring[0]);
        ExpectHierarchyInvariants(*ring[1]);
    }
}
