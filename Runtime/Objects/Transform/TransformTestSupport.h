#pragma once
// Test helpers for structural changes: the invariants that tie a tree to its
// hierarchy, and recording hierarchy-change systems on the engine's dispatch.
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Objects/GameObject/GameObjectTestSupport.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Transform/TransformHierarchy.h"
#include "Runtime/Objects/Transform/TransformHierarchyChangeDispatch.h"
#include "Runtime/Objects/Transform/TransformTestClasses.h"

// A GameObject with a Transform made in objects, linked below parent when
// one is given; its tree is not built yet.
inline Transform& MakeTransform(TestGameObjects& objects, const char* name, Transform* parent = nullptr)
{
    Transform& transform = *objects.MakeGameObject(name)->FindTransform();
    if (parent != nullptr)
        TestGameObjects::Link(*parent, transform);
    return transform;
}

// The set-up the transform fixtures share: objects made and destroyed with
// the test, trees built the way loaded ones are.
class TransformTestBase : public ::testing::Test
{
protected:
    Transform& Make(const char* name, Transform* parent = nullptr) { return MakeTransform(objects, name, parent); }

    static void Build(Transform& root) { root.AwakeAfterLoad(kDidLoadFromDisk); }

    TransformChangeRecorder& Record(Transform& transform)
    {
        return *objects.AddComponent<TransformChangeRecorder>(*transform.GetGameObject());
    }

    TestGameObjects objects;
};

// One root at node 0; every transform's hierarchy and index point back to
// its node; parent indices match m_Father; subtree sizes match CountNodes;
// the depth-first run follows m_Children order; the used run and the free
// chain cover every slot once, with consistent back links.
inline void ExpectHierarchyInvariants(const Transform& root)
{
    ASSERT_EQ(nullptr, root.GetParent());
    ASSERT_NE(nullptr, root.GetHierarchyInternal());
    const TransformHierarchy& h = *root.GetHierarchyInternal();
    EXPECT_EQ(0, root.GetHierarchyIndexInternal());

    std::vector<const Transform*> expected;
    std::vector<const Transform*> pending{ &root };
    while (!pending.empty())
    {
        const Transform* t = pending.back();
        pending.pop_back();
        expected.push_back(t);
        for (int32_t i = t->GetChildrenCount(); i-- > 0;)
            pending.push_back(t->GetChild(i));
    }

    std::vector<int> seen(h.m_Capacity, 0);
    size_t used = 0;
    int32_t previous = -1;
    for (int32_t node = 0; node != -1; previous = node, node = h.m_NextIndex[node], ++used)
    {
        ASSERT_TRUE(node >= 0 && static_cast<uint32_t>(node) < h.m_Capacity);
        ASSERT_EQ(0, seen[node]++) << "slot used twice: " << node;
        ASSERT_LT(used, expected.size());
        EXPECT_EQ(previous, h.m_PrevIndex[node]);
        const Transform& t = *h.m_Transforms[node];
        EXPECT_EQ(expected[used], &t) << "depth-first position " << used;
        EXPECT_EQ(&h, t.GetHierarchyInternal());
        EXPECT_EQ(node, t.GetHierarchyIndexInternal());
        EXPECT_EQ(t.GetParent() != nullptr ? t.GetParent()->GetHierarchyIndexInternal() : -1, h.m_ParentIndex[node]);
        EXPECT_EQ(static_cast<uint32_t>(t.CountNodes()), h.m_SubtreeSize[node]);
        EXPECT_EQ(node == 0, t.GetParent() == nullptr);
    }
    EXPECT_EQ(expected.size(), used);
    EXPECT_EQ(used, h.m_SubtreeSize[0]);

    size_t free = 0;
    previous = -1;
    for (int32_t node = h.m_FirstFree; node != -1; previous = node, node = h.m_NextIndex[node], ++free)
    {
        ASSERT_TRUE(node >= 0 && static_cast<uint32_t>(node) < h.m_Capacity);
        ASSERT_EQ(0, seen[node]++) << "free slot also used or listed twice: " << node;
        EXPECT_EQ(previous, h.m_PrevIndex[node]);
    }
    EXPECT_EQ(h.m_Capacity, used + free);
}

// Four systems on the engine's hierarchy-change dispatch, one per kind,
// registered once per process (indices are never released). Each call is
// recorded with the kind of the system and the transforms it was given.
class HierarchyChangeLog
{
public:
    struct Call
    {
        uint32_t kind;
        std::vector<Transform*> transforms;
    };

    static std::vector<Call>& Calls()
    {
        static std::vector<Call> calls;
        return calls;
    }

    // Every node of the hierarchy becomes interested in the four systems.
    static void InterestAll(TransformHierarchy& h)
    {
        const int32_t* systems = Systems();
        for (int32_t node = 0; node != -1; node = h.m_NextIndex[node])
        {
            for (int i = 0; i < 4; ++i)
                TransformHierarchyChangeDispatch::SetHierarchyInterest(h, node, systems[i], true);
        }
    }

    static int32_t SystemFor(uint32_t kind)
    {
        const int32_t* systems = Systems();
        return systems[kind == 1 ? 0 : kind == 2 ? 1 : kind == 4 ? 2 : 3];
    }

private:
    template<uint32_t Kind>
    static void Record(const TransformAccess* nodes, uint32_t count)
    {
        Call call{ Kind, {} };
        for (uint32_t i = 0; i < count; ++i)
            call.transforms.push_back(nodes[i].hierarchy->m_Transforms[nodes[i].index]);
        Calls().push_back(call);
    }

    static const int32_t* Systems()
    {
        static const int32_t systems[4] = {
            GetTransformHierarchyChangeDispatch()->RegisterSystem(1, &Record<1>),
            GetTransformHierarchyChangeDispatch()->RegisterSystem(2, &Record<2>),
            GetTransformHierarchyChangeDispatch()->RegisterSystem(4, &Record<4>),
            GetTransformHierarchyChangeDispatch()->RegisterSystem(8, &Record<8>),
        };
        return systems;
    }
};
