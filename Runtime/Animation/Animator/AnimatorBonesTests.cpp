// The skeleton nodes a skinned mesh's bones stand for, and the fence it
// chains after.
#include <gtest/gtest.h>
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/Animator/AnimatorBones.h"
#include "Runtime/Animation/Module/MotusAnimation.h"
#include "Runtime/Animation/Motus/Avatar/SkeletonTestSupport.h"
#include "Runtime/Objects/GameObject/GameObjectTestSupport.h"
#include "Tests/Support/LogSink.h"

namespace AnimatorBonesTests
{
// The NULL in parentheses is the name the lookups below pass in, so the whole text has to match,
// name included.
const char kMismatch[] = "The input bones do not match the skeleton of the Avatar(NULL).\nPlease check if the Avatar is generated in optimized mode, or "
                         "if the Avatar is valid for the attached SkinnedMeshRenderer.";

// A good lookup runs first, then one whose third id is unknown, so both outcomes are checked
// against the same skeleton.
TEST(AnimatorBones, TheFirstMissingBoneStopsTheLookupWithOneError)
{
    // A chain of three nodes: node 0 has id 10, node 1 id 20 and node 2 id 30.
    SkeletonTestSupport::TestSkeleton skeleton({ -1, 0, 1 }, { 10, 20, 30 });
    // The filler 7 is no valid node here, so a slot that still holds it was not written.
    int32_t indices[4] = { 7, 7, 7, 7 };
    const uint32_t found[] = { 30, 10 };
    EXPECT_TRUE(FindSkeletonIndicesForBones(&skeleton.skeleton, "NULL", 0, found, 2, indices));
    EXPECT_EQ(2, indices[0]);
    EXPECT_EQ(0, indices[1]);

    // Capturing starts after the good lookup, so the single message counted at the end belongs to
    // the failing one.
    LogCapture log;
    const uint32_t third[] = { 20, 10, 99, 30 };
    EXPECT_FALSE(FindSkeletonIndicesForBones(&skeleton.skeleton, "NULL", 0, third, 4, indices));
    EXPECT_TRUE(log.ExpectMessage(kMismatch, kLogTypeError));
    EXPECT_EQ(1, indices[0]);
    EXPECT_EQ(0, indices[1]);
    // Id 99 is in no node: its own slot becomes -1, while the two slots before it keep their
    // answers.
    EXPECT_EQ(-1, indices[2]);
    EXPECT_EQ(7, indices[3]) << "the lookup stopped";
    EXPECT_EQ(1u, log.GetMessages().size());
}

TEST(AnimatorBones, AnAnimatorWithATransformHierarchyAnswersFalseSilentlyAndHandsOutItsFence)
{
    TestGameObjects objects;
    GameObject* hero = objects.MakeGameObject("Hero");
    Animator* animator = objects.AddComponent<Animator>(*hero);
    TestGameObjects::BuildHierarchy(*hero);
    hero->Activate();
    MotusAnimation animation;
    LogCapture log;
    const uint32_t ids[] = { 1 };
    int32_t index = 5;
    EXPECT_FALSE(animation.BoneHashesToSkeletonIndices(*animator, ids, 1, &index));
    // The filler 5 survives, so a refused call leaves the caller's array alone.
    EXPECT_EQ(5, index);
    // Without a hierarchy there is still no skeleton: no avatar asset binds.
    animator->m_HasTransformHierarchy = false;
    EXPECT_FALSE(animation.BoneHashesToSkeletonIndices(*animator, ids, 1, &index));
    EXPECT_TRUE(log.GetMessages().empty());
    EXPECT_EQ(&animator->GetJobFence(), animation.GetPoseFence(*animator));
    // The game object is passed instead of its Animator, and the answer is null rather than a
    // fence.
    EXPECT_EQ(nullptr, animation.GetPoseFence(*hero));
}
}
