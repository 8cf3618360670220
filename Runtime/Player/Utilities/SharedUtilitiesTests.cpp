// The player's shared utilities: vertex welding, the four-box overlap, the
// generic property binding and user link lists.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>
#include "Runtime/Core/Utilities/CRC32.h"
#include "Runtime/Objects/GameObject/GameObjectTestSupport.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Player/Instantiation/CloneTestClasses.h"
#include "Runtime/Player/Utilities/BoxOverlap.h"
#include "Runtime/Player/Utilities/GenericPropertyBinding.h"
#include "Runtime/Player/Utilities/UserLinkList.h"
#include "Runtime/Player/Utilities/VertexWelding.h"

namespace
{
// A std::vector copy, which gtest compares with a literal and prints element by element on
// failure.
template<class T>
std::vector<T> Values(const dynamic_array<T>& array)
{
    return std::vector<T>(array.begin(), array.end());
}

// T is deduced when the elements already have the wanted type; the index lists name uint16_t
// because plain literals would deduce int.
template<class T>
dynamic_array<T> Array(std::initializer_list<T> values)
{
    dynamic_array<T> array(kMemTempAlloc);
    for (const T& value : values)
        array.push_back(value);
    return array;
}

// Bit for bit, so the sign of zero counts.
bool SameBits(const Vector3f& a, const Vector3f& b)
{
    // A float comparison would call 0.0f and -0.0f equal and hide which of the two was kept.
    return memcmp(&a, &b, sizeof(a)) == 0;
}

// Vertices 0 and 2 are equal, and 1 and 3 differ only in the signs of their zeros, so five
// vertices become three, numbered in order of first appearance.
TEST(WeldVertices, EqualPositionsMergeIncludingSignedZeros)
{
    dynamic_array<Vector3f> positions = Array({ Vector3f(1, 2, 3), Vector3f(0.0f, -0.0f, 5), Vector3f(1, 2, 3), Vector3f(-0.0f, 0.0f, 5), Vector3f(7, 7, 7) });
    dynamic_array<uint16_t> indices = Array<uint16_t>({ 0, 1, 2, 3, 4, 2 });
    dynamic_array<uint16_t> remap(kMemTempAlloc);
    ASSERT_TRUE(WeldVertices(positions, indices, remap));
    EXPECT_EQ((std::vector<uint16_t>{ 0, 1, 0, 1, 2 }), Values(remap));
    // Each index is replaced by its remap entry: old index 4 becomes 2, and the last index, 2,
    // becomes 0.
    EXPECT_EQ((std::vector<uint16_t>{ 0, 1, 0, 1, 2, 0 }), Values(indices));
    ASSERT_EQ(3u, positions.size());
    // The survivor of slot 4 has moved down to slot 2, so the array is compacted and not merely
    // cut short.
    EXPECT_TRUE(SameBits(positions[2], Vector3f(7, 7, 7)));
    // The first of a group is kept, with its own zero signs.
    EXPECT_TRUE(SameBits(positions[1], Vector3f(0.0f, -0.0f, 5)));
}

TEST(WeldVertices, AllDistinctReturnsFalseAndLeavesTheArrays)
{
    dynamic_array<Vector3f> positions = Array({ Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1) });
    dynamic_array<uint16_t> indices = Array<uint16_t>({ 2, 1, 0 });
    dynamic_array<uint16_t> remap(kMemTempAlloc);
    EXPECT_FALSE(WeldVertices(positions, indices, remap));
    // The remap is filled even when nothing merges; here it is the identity.
    EXPECT_EQ((std::vector<uint16_t>{ 0, 1, 2 }), Values(remap));
    EXPECT_EQ((std::vector<uint16_t>{ 2, 1, 0 }), Values(indices));
    EXPECT_EQ(3u, positions.size());
    // With no positions there is nothing to merge, which also counts as false.
    dynamic_array<Vector3f> none(kMemTempAlloc);
    EXPECT_FALSE(WeldVertices(none, indices, remap));
}

TEST(WeldVertices, WhatTheRemapCannotNumberIsRefusedUnchanged)
{
    // 65,537 equal positions: 16-bit remap entries cannot name them all.
    dynamic_array<Vector3f> positions(kMemTempAlloc);
    // The positions are all equal, so the false below comes from their number and not from a lack
    // of duplicates.
    positions.resize_initialized(0x10001, Vector3f(1, 1, 1));
    dynamic_array<uint16_t> indices = Array<uint16_t>({ 0, 1 });
    dynamic_array<uint16_t> remap(kMemTempAlloc);
    EXPECT_FALSE(WeldVertices(positions, indices, remap));
    EXPECT_EQ(0x10001u, positions.size());
    // Skin records must be one per position.
    positions.resize_uninitialized(2);
    // One skin record against two positions.
    dynamic_array<BoneWeights4> skin = Array({ BoneWeights4{ { 1, 0, 0, 0 }, { 0, 0, 0, 0 } } });
    EXPECT_FALSE(WeldVerticesWithSkin(positions, skin, indices, remap));
    EXPECT_EQ(2u, positions.size());
    EXPECT_EQ((std::vector<uint16_t>{ 0, 1 }), Values(indices));
}

TEST(WeldVertices, SkinWeightsMergeWithin1e6AndBonesMustMatch)
{
    // Floats near 0.5 lie about 6e-8 apart, so adding 0.5e-6 moves the weight by some eight steps:
    // it really differs from 0.5 but stays within the tolerance. Adding 4e-6 goes clearly beyond
    // it.
    const struct
    {
        const char* name;
        float otherWeight;
        int32_t otherBone;
        bool merged;
    } cases[] = {
        { "same", 0.5f, 3, true },
        { "weight within 1e-6", 0.5f + 0.5e-6f, 3, true },
        { "weight further apart", 0.5f + 4e-6f, 3, false },
        { "other bone", 0.5f, 4, false },
    };
    for (const auto& test : cases)
    {
        // The positions are equal in every case, so the skin record alone decides whether the two
        // vertices merge.
        dynamic_array<Vector3f> positions = Array({ Vector3f(1, 1, 1), Vector3f(1, 1, 1) });
        dynamic_array<BoneWeights4> skin = Array({ BoneWeights4{ { 0.5f, 0.5f, 0, 0 }, { 3, 1, 0, 0 } },
            BoneWeights4{ { test.otherWeight, 0.5f, 0, 0 }, { test.otherBone, 1, 0, 0 } } });
        dynamic_array<uint16_t> indices = Array<uint16_t>({ 0, 1 });
        dynamic_array<uint16_t> remap(kMemTempAlloc);
        EXPECT_EQ(test.merged, WeldVerticesWithSkin(positions, skin, indices, remap)) << test.name;
        // The skin array must shrink together with the positions to stay one record per vertex.
        EXPECT_EQ(test.merged ? 1u : 2u, skin.size()) << test.name;
        EXPECT_EQ(test.merged ? 1u : 2u, positions.size()) << test.name;
    }
}

TEST(AnyBoxOverlaps4, TouchingFacesOverlapAndAnEmptyListDoesNot)
{
    const float cx[4] = { 0, 100, 200, 300 }, cy[4] = { 0, 0, 0, 0 }, cz[4] = { 0, 0, 0, 0 };
    const float ex[4] = { 1, 1, 1, 1 }, ey[4] = { 1, 1, 1, 1 }, ez[4] = { 1, 1, 1, 1 };
    // All half extents are 1, so boxes meet up to a centre distance of 2 on each axis. From 300 to
    // 302 is exactly 2 and touches, while 302.01 is too far. A z distance of 2.5 separates boxes
    // whose x and y coincide. In the two-entry case the box at x 50 is 50 away from its nearest
    // neighbours, so the loop has to reach the second entry, which meets the second box.
    const struct
    {
        const char* name;
        std::vector<float> boxes;
        bool overlaps;
    } cases[] = {
        { "touching the fourth box's face", { 302, 0, 0, 1, 1, 1 }, true },
        { "just apart", { 302.01f, 0, 0, 1, 1, 1 }, false },
        { "apart on one axis only", { 0, 0, 2.5f, 1, 1, 1 }, false },
        { "second entry overlaps", { 50, 0, 0, 1, 1, 1, 100, 1.5f, 0, 1, 1, 1 }, true },
        { "count 0", {}, false },
    };
    // Six floats make one entry, so 12 floats give a count of 2. The empty vector gives 0, and its
    // data pointer is not read.
    for (const auto& test : cases)
        EXPECT_EQ(test.overlaps, AnyBoxOverlaps4(cx, cy, cz, ex, ey, ez, test.boxes.data(), test.boxes.size() / 6)) << test.name;
}

// Getter and Setter are plain function pointers, so the lambdas below cannot capture and keep
// their value here.
float g_Stored = 0.0f;

TEST(GenericPropertyBinding, PathsBindByHashAndReferenceCurvesNeverBind)
{
    GenericPropertyBinding binding;
    binding.AddProperty("m_Intensity", &TypeRecords::Float, [](Object&, const BoundCurve&) { return g_Stored; },
        [](Object&, const BoundCurve&, float value) { g_Stored = value; });
    // The constant 7 shows which getter ran, as the other one returns g_Stored.
    binding.AddProperty("m_Enabled", &TypeRecords::Bool, [](Object&, const BoundCurve&) { return 7.0f; }, [](Object&, const BoundCurve&, float) {});

    GenericBinding generic{ 0 };
    // The path is a registered one, so only the reference flag can cause the refusal.
    EXPECT_FALSE(binding.GenerateBinding(core::string("m_Enabled"), true, generic));
    EXPECT_FALSE(binding.GenerateBinding(core::string("m_Range"), false, generic));
    ASSERT_TRUE(binding.GenerateBinding(core::string("m_Enabled"), false, generic));
    // The length 9 leaves out the terminator, as strlen does in AddProperty; counting it would
    // give another hash.
    EXPECT_EQ(CRCDone(CRCFeed(CRCBegin(), "m_Enabled", 9)), generic.attribute);
    // Starts at a value no entry has, so the 1 expected below must have been written by BindValue.
    uint32_t index = 99;
    EXPECT_EQ(&TypeRecords::Bool, binding.BindValue(generic, index));
    EXPECT_EQ(1u, index);
    // The attribute still matches an entry; the null comes from the flag alone.
    generic.isPPtrCurve = true;
    EXPECT_EQ(nullptr, binding.BindValue(generic, index));

    TestGameObjects objects;
    CloneTestAsset* target = objects.Make<CloneTestAsset>();
    // Index 1 is m_Enabled, the second property added.
    BoundCurve curve{ target, 1 };
    EXPECT_EQ(7.0f, binding.GetFloatValue(curve));
    curve.propertyIndex = 0;
    binding.SetFloatValue(curve, 2.5f);
    EXPECT_EQ(2.5f, binding.GetFloatValue(curve));
    // An index the binding never handed out does nothing.
    curve.propertyIndex = 5;
    // The target is still valid and only two properties exist, so the 0 comes from the index
    // check.
    EXPECT_EQ(0.0f, binding.GetFloatValue(curve));
    EXPECT_EQ(0, binding.GetPPtrValue(curve));
}

TEST(GenericPropertyBindingDeathTest, MoreThanSixteenPropertiesIsAProgrammingError)
{
#ifdef NDEBUG
    // Without the assert the extra AddProperty call returns quietly and there is no death to
    // expect.
    GTEST_SKIP() << "asserts are compiled out";
#else
    GenericPropertyBinding binding;
    // Null functions do no harm here because none is called, and the repeated path is accepted
    // because AddProperty does not look for duplicates.
    for (int i = 0; i < 16; ++i)
        binding.AddProperty("p", &TypeRecords::Float, nullptr, nullptr);
    // The pattern matches the number in the assert's message.
    EXPECT_DEATH(binding.AddProperty("p", &TypeRecords::Float, nullptr, nullptr), "16");
#endif
}

// Owners receiving OnTransformChildrenChanged through CloneTestComponent's
// handler, logged by GameObject name.
class UserLinkListTest : public ::testing::Test
{
protected:
    void SetUp() override { CloneEventLog::events = &events; }
    // Runs before the fixture's members are destroyed, so the log pointer does not outlive the
    // vector.
    void TearDown() override { CloneEventLog::events = nullptr; }

    // Returns the component and not its GameObject, because the component has the handler that a
    // message to the owner must reach.
    Object* Owner(const char* name)
    {
        GameObject* gameObject = objects.MakeGameObject(name, false);
        CloneTestComponent* component = objects.Make<CloneTestComponent>();
        gameObject->AppendComponentPair(component);
        return component;
    }

    // Follows each link out and back: a node must hold the position of its entry, and the reverse
    // entry in a peer list must point to the entry the walk started from.
    static void ExpectConsistent(const UserLinkList& list)
    {
        for (size_t i = 0; i < list.GetCount(); ++i)
        {
            const UserLinkList::Entry& entry = list.GetEntry(i);
            if (entry.backIndex == -1)
                EXPECT_EQ(int32_t(i), static_cast<UserLinkNode*>(entry.peer)->index);
            else
                EXPECT_EQ(int32_t(i), static_cast<UserLinkList*>(entry.peer)->GetEntry(size_t(entry.backIndex)).backIndex);
        }
    }

    // Declared before the objects and so destroyed after them.
    std::vector<std::string> events;
    TestGameObjects objects;
};

// After the four additions asset holds a, node, b; a holds asset, b; and b holds asset, a. The
// reverse positions are 0 and 0 between asset and a, 2 and 0 between asset and b, and 1 and 1
// between a and b.
TEST_F(UserLinkListTest, LinksStayMutualThroughRemovalsAndClears)
{
    UserLinkList asset(Owner("asset"));
    UserLinkList a(Owner("a"));
    UserLinkList b(Owner("b"));
    UserLinkNode node(Owner("node"));
    asset.AddUser(a);
    asset.AddUserNode(node);
    asset.AddUser(b);
    b.AddUser(a);
    ExpectConsistent(asset);
    ExpectConsistent(a);
    ExpectConsistent(b);

    // The last entry (b) moves into a's place.
    a.Clear();
    EXPECT_EQ(2u, asset.GetCount());
    EXPECT_EQ(&b, asset.GetEntry(0).peer);
    ExpectConsistent(asset);
    ExpectConsistent(b);
    // Clearing a also took its entry out of b, which leaves only the link to asset.
    EXPECT_EQ(1u, b.GetCount());

    // A node moves between lists.
    b.AddUserNode(node);
    EXPECT_EQ(1u, asset.GetCount());
    EXPECT_EQ(&b, node.list);
    ExpectConsistent(b);
    // Drops the reverse entry in asset and resets the node, so both kinds of link are covered.
    b.Clear();
    EXPECT_FALSE(node.IsLinked());
    EXPECT_EQ(-1, node.index);
    EXPECT_EQ(0u, asset.GetCount());
}

std::vector<std::unique_ptr<UserLinkNode>>* g_Nodes = nullptr;

TEST_F(UserLinkListTest, AHandlerRemovingItsEntryStillLetsEveryOtherEntryHearOnce)
{
    UserLinkList asset(Owner("asset"));
    // The list stores node addresses and nodes cannot be copied, so the vector holds pointers and
    // may grow freely. Being declared after asset, the nodes are destroyed first and unlink from a
    // list that still exists.
    std::vector<std::unique_ptr<UserLinkNode>> nodes;
    for (const char* name : { "n0", "n1", "n2", "n3", "n4" })
    {
        nodes.push_back(std::make_unique<UserLinkNode>(Owner(name)));
        asset.AddUserNode(*nodes.back());
    }
    // Notified last to first: n4 unlinks itself and n3 (never notified
    // then), n2 unlinks itself.
    g_Nodes = &nodes;
    CloneEventLog::onEvent = [](const std::string& event) {
        if (event == "children changed n4")
        {
            (*g_Nodes)[4]->Clear();
            (*g_Nodes)[3]->Clear();
        }
        if (event == "children changed n2")
            (*g_Nodes)[2]->Clear();
    };
    // After n4's handler three entries are left and the walk goes on at min(3, 4) = 3, which is
    // n2. That one removes itself, and min(2, 2) = 2 leads to n1.
    asset.SendMessage(EngineMessages::OnTransformChildrenChanged);
    // Reset before g_Nodes points to a destroyed vector, so a later event cannot reach it.
    CloneEventLog::onEvent = nullptr;
    EXPECT_EQ((std::vector<std::string>{ "children changed n4", "children changed n2", "children changed n1", "children changed n0" }), events);
    EXPECT_EQ(2u, asset.GetCount());
    ExpectConsistent(asset);
}
}
