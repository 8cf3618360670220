/*
 * Tests the shared binding layout on small hand-made clips, and the search for a skeleton's root
 * on a small object tree. SetClip builds a clip from bindings, a number of animated curves and
 * constant values; the fixture turns such clips into bindings and frees them after the test.
 * Expected curve indices follow from adding up the value counts of the bindings in clip order: 3
 * for a position, scale or Euler rotation, 4 for a quaternion and 1 for a float.
 */
#include <cstring>
#include <memory>
#include <vector>
#include "Runtime/Animation/Binding/AnimationSetBindings.h"
#include "Runtime/Animation/Clips/AnimationClipTestSupport.h"
#include "Runtime/Animation/Clips/Muscle/ClipMuscleConstant.h"
#include "Runtime/Animation/Motus/Avatar/AvatarRecords.h"
#include "Runtime/Animation/Motus/Avatar/Skeleton.h"
#include "Runtime/Animation/Motus/Memory/MotusAllocator.h"
#include "Runtime/Animation/Motus/Names/BindingNameTable.h"
#include "Runtime/Core/Utilities/CRC32.h"
#include "Runtime/Objects/GameObject/GameObjectTestSupport.h"
#include "Runtime/Objects/Transform/Transform.h"

using namespace motus;

namespace
{
GenericBinding TransformBinding(uint32_t path, uint32_t attribute)
{
    GenericBinding b;
    b.path = path;
    b.attribute = attribute;
    b.typeID = TypeRecords::Transform.classID;
    return b;
}

// Leaves the path at its default, so two of these with the same attribute are the same binding.
GenericBinding FloatBinding(uint32_t attribute)
{
    GenericBinding b;
    b.attribute = attribute;
    b.typeID = TypeRecords::Animator.classID;
    return b;
}

// A clip with `animated` animated curves followed by constant curves of the
// given values, bound in order.
struct SetClip
{
    AnimationClip* clip = ProduceForTest<AnimationClip>();
    std::vector<float> constants;

    // The animated count is in curves, not bindings: one animated scale needs 3. All animated
    // curves are put in the dense clip.
    SetClip(std::vector<GenericBinding> bindings, uint32_t animated, std::vector<float> constantValues) : constants(std::move(constantValues))
    {
        ClipMuscleConstant* constant = clip->CreateMuscleClip(1024);
        constant->m_Clip->m_DenseClip.m_CurveCount = animated;
        constant->m_Clip->m_ConstantClip.dataSize = uint32_t(constants.size());
        // The clip points into the constants member, so that vector must not be resized while the
        // clip is in use.
        constant->m_Clip->m_ConstantClip.data.Reset(constants.empty() ? nullptr : constants.data());
        for (const GenericBinding& b : bindings)
            clip->m_ClipBindingConstant.genericBindings.push_back(b);
    }
    ~SetClip() { DestroySingleObject(clip); }
};

// Holds one result at a time, which TearDown frees; this works without a build too, since Destroy
// ignores null.
class AnimationSetBindingsTest : public testing::Test
{
protected:
    void TearDown() override { AnimationSetBindings::Destroy(bindings, allocator); }

    // A null SetClip becomes a null clip pointer, to test clips that take no part. The previous
    // result isn't freed, so a test that builds twice must destroy the first itself.
    AnimationSetBindings* Build(std::initializer_list<SetClip*> clips)
    {
        std::vector<AnimationClip*> pointers;
        for (SetClip* c : clips)
            pointers.push_back(c != nullptr ? c->clip : nullptr);
        bindings = AnimationSetBindings::Create(pointers.data(), uint32_t(pointers.size()), allocator);
        return bindings;
    }
    const int16_t* Map(uint32_t clip, AnimationSetMap map) const
    {
        return static_cast<const int16_t*>(bindings->clipSet->m_Entries[clip].m_Arrays[map]);
    }

    memory::MotusAllocator allocator{ kMemAnimation };
    AnimationSetBindings* bindings = nullptr;
};

// Two clips hold the position of path 7 as a constant. Equal values leave it constant with 3
// stored words; a differing y value makes it animated with none.
TEST_F(AnimationSetBindingsTest, TransformConstantsStayConstantOnlyWhenEveryClipAgrees)
{
    const struct
    {
        const char* name;
        float second;
        int32_t animated;
        uint32_t constants;
    } cases[] = { { "same value", 1.0f, 0, 3 }, { "different values", 2.0f, 1, 0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetClip a({ TransformBinding(7, 1) }, 0, { 1.0f, 1.0f, 1.0f });
        SetClip b({ TransformBinding(7, 1) }, 0, { 1.0f, c.second, 1.0f });
        Build({ &a, &b });
        EXPECT_EQ(1u, bindings->transformBindingCount);
        EXPECT_EQ(c.animated, bindings->animatedTransformCount);
        EXPECT_EQ(c.constants, bindings->constantValueCount);
        // The next pass overwrites the pointer, so this result is freed here; setting it to null
        // keeps TearDown from freeing it again.
        AnimationSetBindings::Destroy(bindings, allocator);
        bindings = nullptr;
    }
}

TEST_F(AnimationSetBindingsTest, ConstantFloatsCountAsAnimatedAndSharedBindingsShareASlot)
{
    // Curve 0 is the float and curves 1 to 3 are the scale, all constant.
    SetClip a({ FloatBinding(40), TransformBinding(7, 3) }, 0, { 0.5f, 1.0f, 1.0f, 1.0f });
    // The scale takes the 3 animated curves 0 to 2, which leaves the floats as constant curves 3
    // and 4.
    SetClip b({ TransformBinding(8, 3), FloatBinding(40), FloatBinding(41) }, 3, { 0.5f, 0.25f });
    Build({ &a, &b, nullptr });
    EXPECT_EQ(2u, bindings->floatBindingCount);
    // Path 8's scale is animated in b, path 7's constant in a.
    EXPECT_EQ(1, bindings->animatedTransformCount);
    ASSERT_EQ(2u, bindings->transformBindingCount);
    EXPECT_EQ(8u, bindings->transformBindings[0].path);
    // Float 40 is curve 0 of a and curve 3 of b; a lacks 41.
    EXPECT_EQ(0, Map(0, kSetFloatMap)[0]);
    EXPECT_EQ(3, Map(1, kSetFloatMap)[0]);
    EXPECT_EQ(-1, Map(0, kSetFloatMap)[1]);
    EXPECT_EQ(4, Map(1, kSetFloatMap)[1]);
    // Scale slot 0 is path 8, which a lacks. Slot 1 is path 7, whose first curve in a is 1.
    EXPECT_EQ(-1, Map(0, kSetScaleMap)[0]);
    EXPECT_EQ(1, Map(0, kSetScaleMap)[1]);
    EXPECT_EQ(0, Map(1, kSetScaleMap)[0]);
    // The null clip is skipped when maps are filled, so its entry has no maps and no curves to
    // evaluate.
    EXPECT_EQ(nullptr, bindings->clipSet->m_Entries[2].m_Arrays[kSetFloatMap]);
    EXPECT_EQ(0, bindings->clipSet->m_Entries[2].m_Word);
    // Floats first in the value layout, then the transforms.
    const ValueConstant* values = bindings->clipSet->m_ValueConstant->m_ValueArray.Get();
    // Two floats and two scales, with the animated scale of path 8 ahead of the constant one of
    // path 7.
    ASSERT_EQ(4u, bindings->clipSet->m_ValueConstant->m_Count);
    EXPECT_EQ(40u, values[0].m_ID);
    EXPECT_EQ(uint32_t(kFloatType), values[0].m_Type);
    EXPECT_EQ(8u, values[2].m_ID);
    EXPECT_EQ(uint32_t(kScaleType), values[2].m_Type);
    EXPECT_EQ(-1, bindings->clipSet->m_FirstWord);
}

TEST_F(AnimationSetBindingsTest, RotationsOfOnePathSortSideBySideAndEulerOrdersAreKept)
{
    GenericBinding euler = TransformBinding(5, 4);
    euler.customType = 14;
    // The curves start at 0, 4, 7 and 11, and the total of 4 + 3 + 4 + 3 gives the 14 animated
    // curves.
    SetClip a({ TransformBinding(9, 2), euler, TransformBinding(5, 2), TransformBinding(3, 1) }, 14, {});
    Build({ &a });
    ASSERT_EQ(4u, bindings->transformBindingCount);
    // The position comes first by attribute, then the rotations by path. Both rotations of path 5
    // compare equal, so the Euler one stays ahead as in the clip.
    const uint32_t expected[][2] = { { 3, 1 }, { 5, 4 }, { 5, 2 }, { 9, 2 } };
    for (uint32_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(expected[i][0], bindings->transformBindings[i].path) << i;
        EXPECT_EQ(expected[i][1], bindings->transformBindings[i].attribute) << i;
    }
    EXPECT_EQ(4, Map(0, kSetEulerMap)[0]);
    // The custom type 14 less 10.
    EXPECT_EQ(4, Map(0, kSetEulerOrderMap)[0]);
    EXPECT_EQ(7, Map(0, kSetQuaternionMap)[1]);
    // Rotation slot 2 is path 9, the clip's first binding. It has no Euler curve, so the Euler map
    // keeps -1 there.
    EXPECT_EQ(0, Map(0, kSetQuaternionMap)[2]);
    EXPECT_EQ(-1, Map(0, kSetEulerMap)[2]);
}

TEST_F(AnimationSetBindingsTest, TheCurveCountCoversTheMuscleIndexAndTheGravitySlotIsFound)
{
    SetClip a({ FloatBinding(40), FloatBinding(GetBindingNameID(43)) }, 2, {});
    a.clip->CreateMuscleClip(1024);
    ClipMuscleConstant* constant = const_cast<ClipMuscleConstant*>(a.clip->GetMuscleClip());
    constant->m_Clip->m_DenseClip.m_CurveCount = 2;
    // Clears all indices so that the single 6 set below decides the count: it needs 7 curves, more
    // than the 2 animated ones.
    std::fill(std::begin(constant->m_IndexArray), std::end(constant->m_IndexArray), -1);
    constant->m_IndexArray[10] = 6;
    Build({ &a });
    EXPECT_EQ(7, bindings->clipSet->m_Entries[0].m_Word);
    const int32_t gravity = bindings->clipSet->m_FirstWord;
    EXPECT_NE(-1, gravity);
    // The slot depends on how the name's hash sorts against 40, so the test looks the binding up
    // by slot instead of expecting a fixed number.
    EXPECT_EQ(GetBindingNameID(43), bindings->floatBindings[gravity].attribute);
}

// Hashes the characters without the terminating zero.
uint32_t PathHash(const char* path)
{
    return CRCDone(CRCFeed(CRCBegin(), path, strlen(path)));
}

// The tree is Root with children A and B; A holds Hips with Spine below it, B holds another Hips
// without children.
TEST(SkeletonRootSearch, TheFirstBestMatchInPreOrderWinsAndNoMatchIsNull)
{
    TestGameObjects objects;
    GameObject* root = objects.MakeGameObject("Root");
    GameObject* a = objects.MakeGameObject("A");
    GameObject* b = objects.MakeGameObject("B");
    GameObject* hips = objects.MakeGameObject("Hips");
    GameObject* spine = objects.MakeGameObject("Spine");
    GameObject* otherHips = objects.MakeGameObject("Hips");
    TestGameObjects::Link(*root, *a);
    TestGameObjects::Link(*root, *b);
    TestGameObjects::Link(*a, *hips);
    TestGameObjects::Link(*hips, *spine);
    TestGameObjects::Link(*b, *otherHips);
    TestGameObjects::BuildHierarchy(*root);

    SkeletonNode nodes[3];
    nodes[1].m_ParentIndex = 0;
    nodes[2].m_ParentIndex = 1;
    uint32_t ids[3] = { 0, PathHash("Hips"), PathHash("Hips/Spine") };
    Skeleton skeleton;
    skeleton.m_NodeCount = 3;
    skeleton.m_Nodes.Reset(nodes);
    // The skeleton reads this array in place, so the later changes to ids alter what is searched
    // for.
    skeleton.m_NodeIDs.Reset(ids);
    Transform& top = *root->FindTransform();
    // Under A both Hips and Hips/Spine are found, under B just Hips.
    EXPECT_EQ(a->FindTransform(), FindSkeletonRoot(skeleton, top));

    ids[2] = PathHash("Hips/Tail");
    // With Hips/Tail found nowhere, A and B tie at one match each and A wins by coming first.
    EXPECT_EQ(a->FindTransform(), FindSkeletonRoot(skeleton, top));

    ids[1] = PathHash("Nothing");
    EXPECT_EQ(nullptr, FindSkeletonRoot(skeleton, top));

    const uint32_t names[] = { PathHash("Spine"), PathHash("Hips") };
    // Only direct children count: A, its Hips and B each have one listed child, and A is reached
    // first. Root has none, as its children are A and B.
    EXPECT_EQ(a->FindTransform(), FindSkeletonRoot(names, 2, top));
    const uint32_t none[] = { PathHash("Tail") };
    EXPECT_EQ(nullptr, FindSkeletonRoot(none, 1, top));
}
}
