// The walk under an animator: path ids as the CRC-32 of the joined names,
// siblings of one name in walk order, and the avatar nodes they stand for.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/Animation/Binding/AnimatorHierarchy.h"
#include "Runtime/Animation/Binding/ExposedTransforms.h"
#include "Runtime/Animation/Binding/SkeletonBindings.h"
#include "Runtime/Animation/Motus/Memory/MotusAllocator.h"
#include "Runtime/Animation/Motus/Avatar/AvatarRecords.h"
#include "Runtime/Animation/Motus/Avatar/SkeletonTestSupport.h"
#include "Runtime/Core/Utilities/CRC32.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObjectTestSupport.h"

namespace AnimatorHierarchyTests
{
// Hashes the joined path in one call, so comparing it with the walk's ids also checks that feeding
// names and separators piece by piece gives the same CRC.
uint32_t Hash(const char* text)
{
    return CRCDone(CRCFeed(CRCBegin(), text, std::strlen(text)));
}

TEST(AnimatorHierarchy, PathIDsAreTheCRCOfTheJoinedNamesAndTheFirstSiblingOfANameIsFound)
{
    TestGameObjects objects;
    GameObject* root = objects.MakeGameObject("Hero");
    GameObject* a = objects.MakeGameObject("a");
    GameObject* b = objects.MakeGameObject("b");
    GameObject* twin = objects.MakeGameObject("a");
    GameObject* twinChild = objects.MakeGameObject("b");
    // The first a is linked to the root before its twin, which makes it the first of the two in
    // the walk.
    TestGameObjects::Link(*root, *a);
    TestGameObjects::Link(*a, *b);
    TestGameObjects::Link(*root, *twin);
    TestGameObjects::Link(*twin, *twinChild);
    TestGameObjects::BuildHierarchy(*root);

    // The skeleton knows the root and "a/b"; the name list "a" only.
    SkeletonTestSupport::TestSkeleton skeleton({ -1, 0 }, { 0, Hash("a/b") });
    std::vector<uint32_t> names = { Hash("a") };
    motus::AvatarConstant avatar;
    avatar.m_AvatarSkeleton.Reset(&skeleton.skeleton);
    avatar.m_SkeletonNameIDCount = uint32_t(names.size());
    avatar.m_SkeletonNameIDs.Reset(names.data());

    dynamic_array<AnimatorHierarchyEntry> entries;
    WalkHierarchy(*root->FindTransform(), avatar, true, entries);
    ASSERT_EQ(5u, entries.size());
    // Depth first, so the first a is followed by its own b before the twin comes. The twins'
    // branches have identical ids; only the transforms tell them apart.
    const uint32_t expectedIDs[] = { 0, Hash("a"), Hash("a/b"), Hash("a"), Hash("a/b") };
    const Transform* expectedTransforms[] = { root->FindTransform(), a->FindTransform(), b->FindTransform(), twin->FindTransform(),
        twinChild->FindTransform() };
    // The index follows from the id alone, so both transforms at "a/b" get node 1, while "a" is no
    // skeleton node and gets -1.
    const int32_t expectedNodes[] = { 0, -1, 1, -1, 1 };
    for (size_t i = 0; i < entries.size(); ++i)
    {
        EXPECT_EQ(expectedIDs[i], entries[i].pathID) << i;
        EXPECT_EQ(expectedTransforms[i], entries[i].transform) << i;
        EXPECT_EQ(expectedNodes[i], entries[i].avatarIndex) << i;
    }
    EXPECT_EQ(b->FindTransform(), FindHierarchyEntry(entries, Hash("a/b"))->transform);
    // The animator's own name is not part of any path, so "Hero/a" finds nothing where "a" would.
    EXPECT_EQ(nullptr, FindHierarchyEntry(entries, Hash("Hero/a")));

    // Reuses the filled array: the walk clears it first, so the size is 5 again and not 10. The
    // indices now come from the name list, which lacks the root's id 0 and "a/b".
    WalkHierarchy(*root->FindTransform(), avatar, false, entries);
    ASSERT_EQ(5u, entries.size());
    EXPECT_EQ(-1, entries[0].avatarIndex);
    EXPECT_EQ(0, entries[1].avatarIndex) << "by the name list";
    EXPECT_EQ(-1, entries[2].avatarIndex);
}
}

namespace AnimatorHierarchyTests
{
// Hero/Hips/Spine over a three-node skeleton whose human maps hips and
// spine; a generic avatar (no human map) binds nothing.
TEST(SkeletonBindings, TheHumanChainBindsItsDefaultPoseIsReadAndADestroyedTransformIsSkipped)
{
    TestGameObjects objects;
    GameObject* root = objects.MakeGameObject("Hero");
    GameObject* hips = objects.MakeGameObject("Hips");
    GameObject* spine = objects.MakeGameObject("Spine");
    TestGameObjects::Link(*root, *hips);
    TestGameObjects::Link(*hips, *spine);
    TestGameObjects::BuildHierarchy(*root);
    // These positions must be set before the bindings are made, because the default pose is read
    // from the scene at that time.
    hips->FindTransform()->SetLocalPositionWithoutNotification(Vector3f(0, 1, 0));
    spine->FindTransform()->SetLocalPositionWithoutNotification(Vector3f(0, 0.5f, 0));

    SkeletonTestSupport::TestSkeleton skeleton({ -1, 0, 1 }, { 0, Hash("Hips"), Hash("Hips/Spine") });
    motus::AvatarConstant avatar;
    avatar.m_AvatarSkeleton.Reset(&skeleton.skeleton);
    motus::memory::MotusAllocator allocator(kMemAnimation);

    // Without a human map the bindings are still created, with one null transform per node and an
    // empty change mask, so callers need no special case for such an avatar.
    SkeletonBindings* generic = CreateSkeletonBindings(*root->FindTransform(), avatar, allocator);
    ASSERT_NE(nullptr, generic);
    EXPECT_EQ(0, generic->changeMask);
    for (uint32_t i = 0; i < generic->nodeCount; ++i)
        EXPECT_EQ(nullptr, generic->transforms[i]) << i;
    DestroySkeletonBindings(generic, allocator);

    // Maps human bones to skeleton nodes 1 and 2. Node 0 is not listed, yet it is bound below
    // because it is the parent of a mapped node.
    std::vector<int32_t> humanToAvatar = { 1, 2 };
    avatar.m_HumanToAvatarCount = uint32_t(humanToAvatar.size());
    avatar.m_HumanToAvatar.Reset(humanToAvatar.data());
    SkeletonBindings* bindings = CreateSkeletonBindings(*root->FindTransform(), avatar, allocator);
    ASSERT_NE(nullptr, bindings);
    EXPECT_EQ(3, bindings->changeMask);
    EXPECT_EQ(root->FindTransform(), bindings->transforms[0]) << "the hips' ancestor";
    EXPECT_EQ(hips->FindTransform(), bindings->transforms[1]);
    EXPECT_EQ(spine->FindTransform(), bindings->transforms[2]);
    EXPECT_EQ(0.5f, bindings->defaultPose->m_X.Get()[2].t[1]);

    motus::SkeletonPose* pose = motus::CreateSkeletonPose(skeleton.skeleton, allocator);
    ASSERT_NE(nullptr, pose);
    // Every node gets y = 2, the root's included, so a write that started too early would show on
    // the root.
    for (uint32_t i = 0; i < pose->m_Count; ++i)
        pose->m_X.Get()[i].t = motus::float4{ 0.0f, 2.0f, 0.0f, 0.0f };
    // The pose still has a value for node 2, so the write below must notice the cleared slot and
    // pass over it.
    DestroyObjectImmediate(spine);
    EXPECT_EQ(nullptr, bindings->transforms[2]);
    // The last argument is the first node to write: from 1 on, the hips take y = 2 and the root at
    // node 0 keeps its 0.
    WriteSkeletonPose(*bindings, *pose, 1);
    EXPECT_EQ(2.0f, hips->FindTransform()->GetLocalPosition().y);
    EXPECT_EQ(0.0f, root->FindTransform()->GetLocalPosition().y) << "before the first node written";
    motus::DestroySkeletonPose(pose, allocator);
    // The spine's slot is already null here, so the cleanup also has to cope with a binding whose
    // transform is gone.
    DestroySkeletonBindings(bindings, allocator);
}
}

namespace AnimatorHierarchyTests
{
// Hero's children "Hips" and "Prop", and "Hips/Spine": only a direct child
// whose name the avatar lists is kept, for the node of that name.
TEST(ExposedTransforms, DirectChildrenNamedByTheAvatarAreKeptAndADestroyedOneIsForgotten)
{
    TestGameObjects objects;
    GameObject* root = objects.MakeGameObject("Hero");
    GameObject* hips = objects.MakeGameObject("Hips");
    GameObject* spine = objects.MakeGameObject("Spine");
    GameObject* prop = objects.MakeGameObject("Prop");
    TestGameObjects::Link(*root, *hips);
    TestGameObjects::Link(*hips, *spine);
    TestGameObjects::Link(*root, *prop);
    TestGameObjects::BuildHierarchy(*root);

    // The skeleton calls its nodes Pelvis and Pelvis/Spine, so the scene's "Hips" can be matched
    // only through the name list.
    SkeletonTestSupport::TestSkeleton skeleton({ -1, 0, 1 }, { 0, Hash("Pelvis"), Hash("Pelvis/Spine") });
    // A position in this list is a node index. "Hips" comes third and so stands for node 2,
    // whatever the skeleton calls that node.
    std::vector<uint32_t> names = { Hash(""), Hash("Spine"), Hash("Hips") };
    motus::AvatarConstant avatar;
    avatar.m_AvatarSkeleton.Reset(&skeleton.skeleton);
    avatar.m_SkeletonNameIDCount = uint32_t(names.size());
    avatar.m_SkeletonNameIDs.Reset(names.data());
    motus::memory::MotusAllocator allocator(kMemAnimation);

    ExposedTransforms* exposed = CreateExposedTransforms(*root->FindTransform(), avatar, allocator);
    ASSERT_NE(nullptr, exposed);
    // Spine's name is listed, but its path id is that of "Hips/Spine" and it is no direct child.
    // Prop's name is not listed, so its index is -1 and it is dropped.
    ASSERT_EQ(1u, exposed->count) << "not the root, not the grandchild, not the unnamed child";
    EXPECT_EQ(hips->FindTransform(), exposed->entries[0].transform);
    // The two indices are equal because no skinned mesh on Hips names another root bone.
    EXPECT_EQ(2, exposed->entries[0].pathAvatarIndex);
    EXPECT_EQ(2, exposed->entries[0].avatarIndex);

    // The entry is cleared in place and the count stays 1, so the destroy call below meets a null
    // transform.
    DestroyObjectImmediate(hips);
    EXPECT_EQ(nullptr, exposed->entries[0].transform);
    DestroyExposedTransforms(exposed, allocator);
}
}
