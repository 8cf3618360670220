// Change systems, pending notifications and hierarchy-change dispatch.
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Objects/GameObject/GameObjectTestSupport.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Transform/TransformChangeDispatch.h"
#include "Runtime/Objects/Transform/TransformHierarchy.h"
#include "Runtime/Objects/Transform/TransformHierarchyChangeDispatch.h"
#include "Runtime/Objects/Transform/TransformTestClasses.h"
#include "Runtime/Objects/Transform/TransformTestSupport.h"
#include "Runtime/Player/Instantiation/CloneObject.h"
#include "Tests/Support/LogSink.h"

namespace
{
typedef TransformTestBase TransformChangeSystemsTest;

// A change system of the engine's dispatch for rotation only, registered once.
int32_t RotationOnlySystem()
{
    static const int32_t system = GetTransformChangeDispatch()->RegisterSystem(kChangeKindRotation);
    return system;
}

// And one for position only.
int32_t PositionOnlySystem()
{
    static const int32_t system = GetTransformChangeDispatch()->RegisterSystem(kChangeKindPosition);
    return system;
}

// The transforms a collection handed out. Tests start no engine job queue,
// so collections run on the calling thread.
void RecordCollected(void* userData, uint32_t, const TransformAccess* nodes, uint32_t count)
{
    std::vector<Transform*>& collected = *static_cast<std::vector<Transform*>*>(userData);
    for (uint32_t i = 0; i < count; ++i)
        collected.push_back(nodes[i].hierarchy->m_Transforms[nodes[i].index]);
}

// Clears every mark of the systems. A rotation change of the transform
// queues its hierarchy, so the collections run over a queue and leave
// exactly the systems of the hierarchies they keep: no bit that an earlier
// case's hierarchy left when it went stays counted as queued.
void ClearSystems(TransformChangeDispatch& dispatch, Transform& queued, std::initializer_list<int32_t> systems)
{
    queued.SetLocalRotation(Quaternionf(0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_GE(queued.GetHierarchyInternal()->m_QueueIndex, 0);
    std::vector<Transform*> collected;
    for (int32_t system : systems)
        dispatch.GetAndClearChangedTransforms(system, &RecordCollected, &collected, nullptr);
}

bool IsMarked(const Transform& t, int32_t system)
{
    return (t.GetHierarchyInternal()->m_ChangedSystems[t.GetHierarchyIndexInternal()] & (1u << system)) != 0;
}

// Calls of the systems of a local dispatch: which system, which transforms.
struct LocalCall
{
    int system;
    std::vector<Transform*> transforms;
};
std::vector<LocalCall> s_LocalCalls;

template<int System>
void RecordLocal(const TransformAccess* nodes, uint32_t count)
{
    LocalCall call{ System, {} };
    for (uint32_t i = 0; i < count; ++i)
        call.transforms.push_back(nodes[i].hierarchy->m_Transforms[nodes[i].index]);
    s_LocalCalls.push_back(call);
}
}

TEST(TransformHierarchyChangeDispatchTest, Registers31SystemsAndIgnoresAFailedIndex)
{
    TransformHierarchyChangeDispatch dispatch;
    for (int32_t expected = 0; expected < TransformHierarchyChangeDispatch::kMaxSystems; ++expected)
        EXPECT_EQ(expected, dispatch.RegisterSystem(kHierarchyChildrenChanged, &RecordLocal<0>));
    LogCapture log;
    EXPECT_EQ(-1, dispatch.RegisterSystem(kHierarchyChildrenChanged, &RecordLocal<0>));
    log.ExpectMessage("TransformHierarchyChangeDispatch only supports up to 31 systems", kLogTypeError);

    // A caller that kept -1 gets nothing and changes nothing.
    TransformHierarchy* h = TransformHierarchy::Create(1);
    TransformHierarchy::TakeLeadingSlots(*h, 1);
    h->m_HierarchyInterest[0] = 0;
    h->m_InterestedSystems[0] = 0;
    h->m_ChangedSystems[0] = 0x5;
    TransformHierarchyChangeDispatch::SetHierarchyInterest(*h, 0, -1, true);
    TransformChangeDispatch changeDispatch;
    changeDispatch.SetSystemInterested(*h, 0, -1, true);
    changeDispatch.SetSystemInterested(*h, 0, -1, false);
    EXPECT_EQ(0u, h->m_HierarchyInterest[0]);
    EXPECT_EQ(0u, h->m_InterestedSystems[0]);
    EXPECT_EQ(0x5u, h->m_ChangedSystems[0]);
    EXPECT_FALSE(TransformChangeDispatch::IsSystemInterested(*h, 0, -1));
    EXPECT_FALSE(TransformHierarchyChangeDispatch::HasHierarchyInterest(*h, 0, 31));
    TransformHierarchy::Destroy(h);
}

// A rotation-only system: rotation and scale setters mark it (on the whole
// subtree), position setters do not; switching interest off clears the bit.
TEST_F(TransformChangeSystemsTest, RotationSystemIsMarkedByRotationAndScaleOnly)
{
    Transform& root = Make("root");
    Transform& child = Make("child", &root);
    Build(root);
    const int32_t system = RotationOnlySystem();
    TransformHierarchy& h = *root.GetHierarchyInternal();
    // A hierarchy built before the system registered holds stale kind masks.
    h.m_RotationSystems = 0;
    h.m_ScaleSystems = 0;

    struct Case
    {
        const char* name;
        void (*set)(Transform&, float);
        bool marks;
    };
    const Case cases[] = {
        { "local position", [](Transform& t, float v) { t.SetLocalPosition(Vector3f(v, 0.0f, 0.0f)); }, false },
        { "world position", [](Transform& t, float v) { t.SetPosition(Vector3f(0.0f, v, 0.0f)); }, false },
        { "local rotation", [](Transform& t, float v) { t.SetLocalRotation(Quaternionf(v, 0.0f, 0.0f, 1.0f)); }, true },
        { "world rotation", [](Transform& t, float v) { t.SetRotation(Quaternionf(0.0f, v, 0.0f, 1.0f)); }, true },
        { "local scale", [](Transform& t, float v) { t.SetLocalScale(Vector3f(v, 1.0f, 1.0f)); }, true },
    };
    float value = 0.1f;
    for (const Case& c : cases)
    {
        for (Transform* t : { &root, &child })
        {
            GetTransformChangeDispatch()->SetSystemInterested(h, t->GetHierarchyIndexInternal(), system, false);
            EXPECT_FALSE(TransformChangeDispatch::IsSystemInterested(h, t->GetHierarchyIndexInternal(), system));
            GetTransformChangeDispatch()->SetSystemInterested(h, t->GetHierarchyIndexInternal(), system, true);
        }
        c.set(root, value += 0.1f);
        EXPECT_EQ(c.marks, IsMarked(root, system)) << c.name;
        EXPECT_EQ(c.marks, IsMarked(child, system)) << c.name;
        if (!c.marks)
            continue;
        GetTransformChangeDispatch()->SetSystemInterested(h, child.GetHierarchyIndexInternal(), system, false);
        EXPECT_FALSE(IsMarked(child, system)) << c.name;
        EXPECT_TRUE(IsMarked(root, system)) << c.name;
    }
}

// Notification-free setters on a parent and its child, then one send from
// the root: one notification for the parent's subtree.
TEST_F(TransformChangeSystemsTest, SendPendingChangesSendsGatheredFlags)
{
    struct Case
    {
        uint32_t extra;
        uint32_t parentBits;
        uint32_t childBits;
    };
    for (const Case& c : { Case{ 0, 0x01, 0x03 }, Case{ 0x40, 0x41, 0x43 }, Case{ 0x3F | 0x40, 0x41, 0x43 } })
    {
        Transform& root = Make("root");
        Transform& parent = Make("parent", &root);
        Transform& child = Make("child", &parent);
        Build(root);
        TransformChangeRecorder& rootLog = Record(root);
        TransformChangeRecorder& parentLog = Record(parent);
        TransformChangeRecorder& childLog = Record(child);

        parent.SetLocalPositionWithoutNotification(Vector3f(1.0f, 0.0f, 0.0f));
        child.SetLocalRotationWithoutNotification(Quaternionf(0.0f, 1.0f, 0.0f, 1.0f));
        EXPECT_TRUE(parentLog.received.empty());
        root.SendPendingChanges(c.extra);

        EXPECT_TRUE(rootLog.received.empty());
        EXPECT_EQ(std::vector<uint32_t>{ c.parentBits }, parentLog.received) << c.extra;
        EXPECT_EQ(std::vector<uint32_t>{ c.childBits }, childLog.received) << c.extra;
        const TransformHierarchy& h = *root.GetHierarchyInternal();
        for (int32_t node = 0; node != -1; node = h.m_NextIndex[node])
            EXPECT_EQ(0, h.m_ChangeFlags[node]);
        root.SendPendingChanges(c.extra);
        EXPECT_EQ(1u, childLog.received.size());
    }
}

// A setter without notification on a hierarchy that is queued already
// makes no queueing call; the systems it marks must still count as queued,
// or a caller that skips collections by them would miss the node.
TEST_F(TransformChangeSystemsTest, NotificationFreeMarksOnAQueuedHierarchyCountAsQueued)
{
    TransformChangeDispatch& dispatch = *GetTransformChangeDispatch();
    const int32_t rotation = RotationOnlySystem();
    const int32_t position = PositionOnlySystem();
    Transform& root = Make("root");
    Build(root);
    TransformHierarchy& h = *root.GetHierarchyInternal();
    dispatch.SetSystemInterested(h, 0, rotation, true);
    dispatch.SetSystemInterested(h, 0, position, true);
    ClearSystems(dispatch, root, { rotation, position });
    std::vector<Transform*> collected;
    const uint32_t rotationBit = 1u << rotation;

    root.SetLocalPosition(Vector3f(1.0f, 0.0f, 0.0f));
    ASSERT_GE(h.m_QueueIndex, 0);
    EXPECT_EQ(0u, dispatch.GetSystemsWithQueuedChanges() & rotationBit);
    root.SetLocalRotationWithoutNotification(Quaternionf(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_NE(0u, dispatch.GetSystemsWithQueuedChanges() & rotationBit);

    collected.clear();
    dispatch.GetAndClearChangedTransforms(rotation, &RecordCollected, &collected, nullptr);
    EXPECT_EQ(std::vector<Transform*>{ &root }, collected);
    EXPECT_EQ(0u, dispatch.GetSystemsWithQueuedChanges() & rotationBit);
    dispatch.GetAndClearChangedTransforms(position, &RecordCollected, &collected, nullptr);
}

// Cloning under a parent copies the source's marks into the parent's
// hierarchy with no queueing call after the copy; when that hierarchy is
// queued already, the copied systems must count as queued, or a caller that
// skips collections by them would miss the cloned node.
TEST_F(TransformChangeSystemsTest, MarksClonedIntoAQueuedHierarchyCountAsQueued)
{
    TransformChangeDispatch& dispatch = *GetTransformChangeDispatch();
    const int32_t rotation = RotationOnlySystem();
    const int32_t position = PositionOnlySystem();
    Transform& parent = Make("parent");
    Transform& source = Make("source");
    Transform& sourceChild = Make("sourceChild", &source);
    Build(parent);
    Build(source);
    // Room for the clone, so that it lands in the queued hierarchy itself.
    parent.EnsureHierarchyCapacity(2);
    TransformHierarchy& h = *parent.GetHierarchyInternal();
    dispatch.SetSystemInterested(h, 0, position, true);
    dispatch.SetSystemInterested(*source.GetHierarchyInternal(), sourceChild.GetHierarchyIndexInternal(), rotation, true);
    ClearSystems(dispatch, sourceChild, { rotation, position });
    std::vector<Transform*> collected;
    const uint32_t rotationBit = 1u << rotation;

    // The parent's hierarchy is queued for position only; the source's node
    // carries a rotation mark, its hierarchy unqueued.
    parent.SetLocalPosition(Vector3f(1.0f, 0.0f, 0.0f));
    sourceChild.SetLocalRotationWithoutNotification(Quaternionf(0.0f, 1.0f, 0.0f, 1.0f));
    ASSERT_GE(h.m_QueueIndex, 0);
    ASSERT_TRUE(IsMarked(sourceChild, rotation));
    ASSERT_LT(source.GetHierarchyInternal()->m_QueueIndex, 0);
    ASSERT_EQ(0u, dispatch.GetSystemsWithQueuedChanges() & rotationBit);

    GameObject* clone = static_cast<GameObject*>(CloneObjectWithParent(*source.GetGameObject(), parent, false));
    ASSERT_NE(nullptr, clone);
    Transform& copy = *clone->FindTransform();
    ASSERT_EQ(1, copy.GetChildrenCount());
    Transform& copyChild = *copy.GetChild(0);
    for (Transform* t : { &copy, &copyChild })
    {
        objects.Keep(t->GetGameObject());
        objects.Keep(t);
    }
    ASSERT_EQ(&h, copy.GetHierarchyInternal());
    EXPECT_NE(0u, dispatch.GetSystemsWithQueuedChanges() & rotationBit);

    collected.clear();
    dispatch.GetAndClearChangedTransforms(rotation, &RecordCollected, &collected, nullptr);
    EXPECT_EQ(std::vector<Transform*>{ &copyChild }, collected);
    dispatch.GetAndClearChangedTransforms(position, &RecordCollected, &collected, nullptr);
}

// Systems see only their kinds and only nodes that set their interest.
TEST_F(TransformChangeSystemsTest, DispatchReachesInterestedNodesOfRegisteredKinds)
{
    Transform& root = Make("root");
    Transform& a = Make("a", &root);
    Transform& b = Make("b", &a);
    Transform& c = Make("c", &a);
    std::vector<Transform*> wide;
    for (int i = 0; i < 200; ++i)
        wide.push_back(&Make("leaf", &root));
    Build(root);
    TransformHierarchy& h = *root.GetHierarchyInternal();
    TransformHierarchyChangeDispatch dispatch;
    const int32_t x = dispatch.RegisterSystem(kHierarchyChildrenChanged | kHierarchyDestroyed, &RecordLocal<0>);
    const int32_t y = dispatch.RegisterSystem(kHierarchyParentChanged, &RecordLocal<1>);
    const int32_t all = dispatch.RegisterSystem(kHierarchyStorageChanged, &RecordLocal<2>);
    TransformHierarchyChangeDispatch::SetHierarchyInterest(h, a.GetHierarchyIndexInternal(), x, true);
    TransformHierarchyChangeDispatch::SetHierarchyInterest(h, c.GetHierarchyIndexInternal(), x, true);
    TransformHierarchyChangeDispatch::SetHierarchyInterest(h, b.GetHierarchyIndexInternal(), y, false);
    for (int32_t node = 0; node != -1; node = h.m_NextIndex[node])
        TransformHierarchyChangeDispatch::SetHierarchyInterest(h, node, all, true);

    struct Case
    {
        const char* name;
        Transform* from;
        bool ancestors;
        uint32_t kinds;
        std::vector<int> systems;
        std::vector<Transform*> first;
    };
    const Case cases[] = {
        { "no node interested", &root, false, kHierarchyParentChanged, {}, {} },
        { "other kind", &b, true, kHierarchyParentChanged, {}, {} },
        { "subtree", &root, false, kHierarchyDestroyed, { 0 }, { &a, &c } },
        { "ancestors", &c, true, kHierarchyChildrenChanged, { 0 }, { &c, &a } },
        { "uninterested start", &b, true, kHierarchyChildrenChanged | kHierarchyDestroyed, { 0 }, { &a } },
        { "two systems", &b, true, kHierarchyStorageChanged | kHierarchyChildrenChanged, { 0, 2 }, { &a } },
    };
    for (const Case& k : cases)
    {
        s_LocalCalls.clear();
        if (k.ancestors)
            dispatch.DispatchAncestors(h, k.from->GetHierarchyIndexInternal(), k.kinds);
        else
            dispatch.DispatchSubtree(h, k.from->GetHierarchyIndexInternal(), k.kinds);
        ASSERT_EQ(k.systems.size(), s_LocalCalls.size()) << k.name;
        for (size_t i = 0; i < k.systems.size(); ++i)
            EXPECT_EQ(k.systems[i], s_LocalCalls[i].system) << k.name;
        if (!k.systems.empty())
        {
            EXPECT_EQ(k.first, s_LocalCalls[0].transforms) << k.name;
        }
    }

    // More pairs than fit the stack.
    s_LocalCalls.clear();
    dispatch.DispatchSubtree(h, 0, kHierarchyStorageChanged);
    ASSERT_EQ(1u, s_LocalCalls.size());
    ASSERT_EQ(204u, s_LocalCalls[0].transforms.size());
    EXPECT_EQ(wide.back(), s_LocalCalls[0].transforms.back());
}

// Rebuilding and resizing renumber nodes: kind 1 for the whole tree, in
// depth-first order.
TEST_F(TransformChangeSystemsTest, RebuildAndResizeEndWithStorageChange)
{
    for (bool resize : { false, true })
    {
        TestGameObjects local;
        auto make = [&](const char* name, Transform* parent) -> Transform& { return MakeTransform(local, name, parent); };
        Transform& root = make("root", nullptr);
        Transform& a = make("a", &root);
        Transform& b = make("b", &a);
        Transform& c = make("c", &root);
        Build(root);
        HierarchyChangeLog::InterestAll(*root.GetHierarchyInternal());
        HierarchyChangeLog::Calls().clear();
        if (resize)
            b.ResizeHierarchy(16);
        else
            b.RebuildHierarchy();
        ASSERT_EQ(1u, HierarchyChangeLog::Calls().size()) << resize;
        EXPECT_EQ(1u, HierarchyChangeLog::Calls()[0].kind);
        EXPECT_EQ((std::vector<Transform*>{ &root, &a, &b, &c }), HierarchyChangeLog::Calls()[0].transforms);
        ExpectHierarchyInvariants(root);
    }
}
