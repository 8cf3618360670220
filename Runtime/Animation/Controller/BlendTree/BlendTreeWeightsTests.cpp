/*
 * Drives the weight functions with hand-filled blend data, then the whole tree walk, and compares
 * the results with values worked out by hand. A fixture owns the parameter values, the leaf list
 * and the workspace, while trees and their data come from its chained allocator and live as long
 * as it does. The walk tests build a tree, set the parameters and only then call
 * ComputeBlendTreeLeaves, which reads the current values and refills the same list. Listed entries
 * are packed, so the tests tell an entry's position in the list apart from its leaf's index in the
 * tree.
 */
#include <gtest/gtest.h>

#include <vector>
#include "Runtime/Animation/Clips/AnimationClipTestSupport.h"
#include "Runtime/Animation/Controller/BlendTree/BlendTreeRecords.h"
#include "Runtime/Animation/Controller/BlendTree/BlendTreeWeights.h"
#include "Runtime/Animation/Controller/Constant/ControllerConstantTestSupport.h"
#include "Runtime/Animation/Motus/Avatar/AvatarRecords.h"
#include "Runtime/Animation/Motus/Memory/MotusAllocator.h"

namespace BlendTreeWeightsTests
{
using namespace motus;
using ControllerConstantTests::BlobBuilder;
using ControllerConstantTests::Inner;
using ControllerConstantTests::Leaf;
using ControllerConstantTests::Tree;

namespace
{
// An absolute tolerance, because results such as 0.325 or 0.1 have no exact binary form and come
// out of several roundings.
const float kTolerance = 1e-5f;

// The expected values set how many weights are compared, so the array may be longer than the case
// needs but never shorter. The label and child number tell table cases apart when one fails.
void ExpectWeights(const std::vector<float>& expected, const float* weights, const char* label)
{
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(expected[i], weights[i], kTolerance) << label << ", child " << i;
}

// Trees and their data carved from one chained allocator; parameters 1, 5,
// 6 and 7 are the floats 0 to 3 of the values.
struct TreeFixture
{
    // Members are initialised in the order written here: blocks has to come before b, and
    // allocator before list and workspace, because the later initialisers use them.
    memory::ChainedAllocator blocks{ 4096, kMemAnimation };
    BlobBuilder b{ blocks };
    memory::MotusAllocator allocator{ kMemAnimation };
    ValueArrayConstant* layout = nullptr;
    ValueArray* values = nullptr;
    ParameterSource source;
    BlendTreeLeafList* list = CreateBlendTreeLeafList(8, allocator);
    BlendTreeWeightWorkspace* workspace = CreateBlendTreeWeightWorkspace(8, allocator);

    // The layout gets its ids before the values are created from it, and the source then points at
    // both. The ids have gaps, so an id is not an index: parameter 5 is float 1, and a lookup that
    // mixed the two up would read the wrong value.
    TreeFixture()
    {
        layout = CreateValueArrayConstant(kFloatType, 4, allocator);
        const uint32_t ids[] = { 1, 5, 6, 7 };
        for (uint32_t i = 0; i < 4; ++i)
            layout->m_ValueArray.Get()[i].m_ID = ids[i];
        values = CreateValueArray(layout, allocator);
        source.m_Constant = layout;
        source.m_Values = values;
    }
    // Only what came from the plain allocator is given back one by one; the tree records go with
    // the chained blocks. The values are destroyed before the layout they were created from.
    ~TreeFixture()
    {
        DestroyBlendTreeLeafList(list, allocator);
        DestroyBlendTreeWeightWorkspace(workspace, allocator);
        DestroyValueArray(values, allocator);
        DestroyValueArrayConstant(layout, allocator);
    }

    // Fills from the front and leaves the remaining floats as they were, so { 1.5f } changes
    // parameter 1 alone. There is room for four values, and the caller must not pass more.
    void SetFloats(std::initializer_list<float> floats)
    {
        uint32_t i = 0;
        for (float value : floats)
            values->m_FloatValues.Get()[i++] = value;
    }

    // The record is carved from the fixture's blocks, so the returned reference stays valid until
    // the fixture goes. Only the positions are filled; the freeform tests add magnitudes, pair
    // data and neighbours themselves.
    Blend2dDataConstant& Plane(std::initializer_list<Vector2f> positions)
    {
        Blend2dDataConstant* plane = b.New<Blend2dDataConstant>();
        b.Values(plane->m_ChildPositionCount, plane->m_ChildPositionArray, positions);
        return *plane;
    }
};
}

TEST(MotusBlendTreeWeights, OneDimensionalWeightsRiseBetweenNeighbouringThresholdsAndClampOutside)
{
    struct Case
    {
        std::vector<float> thresholds;
        float x;
        std::vector<float> expected;
    };
    // For thresholds 0, 1, 2 at 1.5 the middle child gets (2 - 1.5) / (2 - 1) = 0.5 and the last
    // (1.5 - 1) / (2 - 1) = 0.5. An input of 5 is first clamped to 2, which leaves the last child
    // with everything.
    const Case cases[] = {
        { { 0.0f, 1.0f }, 0.25f, { 0.75f, 0.25f } },
        { { 0.0f, 1.0f }, 2.0f, { 0.0f, 1.0f } },
        { { 0.0f, 1.0f }, -3.0f, { 1.0f, 0.0f } },
        { { 0.0f, 1.0f, 2.0f }, 5.0f, { 0.0f, 0.0f, 1.0f } },
        { { 0.0f, 1.0f, 2.0f }, 1.5f, { 0.0f, 0.5f, 0.5f } },
        // Equal thresholds give both children the full weight.
        { { 0.0f, 1.0f, 1.0f }, 1.0f, { 0.0f, 1.0f, 1.0f } },
    };
    TreeFixture f;
    for (const Case& c : cases)
    {
        Blend1dDataConstant data;
        float* thresholds = static_cast<float*>(f.blocks.Allocate(c.thresholds.size() * sizeof(float), 4));
        std::copy(c.thresholds.begin(), c.thresholds.end(), thresholds);
        data.m_ChildThresholdCount = uint32_t(c.thresholds.size());
        data.m_ChildThresholdArray.Reset(thresholds);
        // No case expects -1, so a child the function fails to write shows up as a wrong weight.
        // Zeros would hide that wherever zero is the right answer.
        float weights[3] = { -1.0f, -1.0f, -1.0f };
        Weights1D(data, data.m_ChildThresholdCount, c.x, weights);
        ExpectWeights(c.expected, weights, "1D");
    }
}

TEST(MotusBlendTreeWeights, SimpleDirectionalSharesBetweenTheEnclosingPairAndTheCentre)
{
    // An initializer_list refers to its elements without owning them, so these two named lists
    // must outlive the cases that copy them.
    const std::initializer_list<Vector2f> withCentre = { { 0, 0 }, { 0, 1 }, { 1, 0 }, { 0, -1 }, { -1, 0 } };
    const std::initializer_list<Vector2f> withoutCentre = { { 0, 1 }, { 1, 0 }, { 0, -1 }, { -1, 0 } };
    struct Case
    {
        const char* label;
        std::initializer_list<Vector2f> positions;
        Vector2f input;
        std::vector<float> expected;
    };
    // With a centre, (0.3, 0.6) is 0.6 of (0, 1) plus 0.3 of (1, 0), and the centre takes the
    // remaining 0.1. Without one, that 0.1 is split four ways, adding 0.025 to each child: 0.625,
    // 0.325, 0.025, 0.025. At (2, 2) the pair's shares add up to 4, so they are scaled to 0.5 each
    // and nothing is left for the centre. Two children at the origin leave every weight at zero.
    const Case cases[] = {
        { "centre, inside", withCentre, { 0.3f, 0.6f }, { 0.1f, 0.6f, 0.3f, 0.0f, 0.0f } },
        { "centre, outside", withCentre, { 2.0f, 2.0f }, { 0.0f, 0.5f, 0.5f, 0.0f, 0.0f } },
        { "centre, at rest", withCentre, { 0.0f, 0.0f }, { 1.0f, 0.0f, 0.0f, 0.0f, 0.0f } },
        { "no centre, inside", withoutCentre, { 0.3f, 0.6f }, { 0.625f, 0.325f, 0.025f, 0.025f } },
        { "no centre, at rest", withoutCentre, { 0.0f, 0.0f }, { 0.25f, 0.25f, 0.25f, 0.25f } },
        { "two centres", { { 0, 0 }, { 0, 1 }, { 0, 0 } }, { 0.5f, 0.5f }, { 0.0f, 0.0f, 0.0f } },
        // Opposite neighbours span no triangle: the input goes to every
        // child alike instead of dividing by a zero determinant.
        { "collinear pair", { { 0, 1 }, { 0, -1 } }, { 1.0f, 0.0f }, { 0.5f, 0.5f } },
    };
    TreeFixture f;
    for (const Case& c : cases)
    {
        // Five entries fit the largest case, and the -1 again exposes children that were never
        // written.
        float weights[5] = { -1.0f, -1.0f, -1.0f, -1.0f, -1.0f };
        const Blend2dDataConstant& plane = f.Plane(c.positions);
        Weights2DSimpleDirectional(plane, plane.m_ChildPositionCount, c.input, weights);
        ExpectWeights(c.expected, weights, c.label);
    }
}

TEST(MotusBlendTreeWeights, FreeformNodesNormaliseAndShareAlikeWhenEveryBandExcludesTheInput)
{
    TreeFixture f;
    Blend2dDataConstant& plane = f.Plane({ { 0, 0 }, { 1, 0 } });
    // Pair (i, j) at i + 2j: the vector from child i to child j.
    f.b.Values(plane.m_ChildPairVectorCount, plane.m_ChildPairVectorArray, { Vector2f(0, 0), Vector2f(-1, 0), Vector2f(1, 0), Vector2f(0, 0) });
    // Allocate returns raw storage, so both lists are constructed in place before their counts and
    // offset pointers are assigned.
    MotionNeighborList* lists = static_cast<MotionNeighborList*>(f.blocks.Allocate(2 * sizeof(MotionNeighborList), 8));
    new (&lists[0]) MotionNeighborList();
    new (&lists[1]) MotionNeighborList();
    // Each child's only neighbour is the other one, so each weight is limited by a single band.
    f.b.Values(lists[0].m_NeighborCount, lists[0].m_NeighborArray, { 1u });
    f.b.Values(lists[1].m_NeighborCount, lists[1].m_NeighborArray, { 0u });
    plane.m_ChildNeighborListCount = 2;
    plane.m_ChildNeighborListArray.Reset(lists);

    float weights[2];
    // With an inverse of 1 each band falls from full weight at its own child to nothing at the
    // other, one unit away. At x = 0.25 that gives 1 - 0.25 = 0.75 for the first child and 1 -
    // 0.75 = 0.25 for the second.
    f.b.Values(plane.m_ChildPairAvgMagInvCount, plane.m_ChildPairAvgMagInvArray, { 0.0f, 1.0f, 1.0f, 0.0f });
    Weights2DFreeformCartesian(plane, 2, Vector2f(0.25f, 0.0f), weights);
    ExpectWeights({ 0.75f, 0.25f }, weights, "cartesian, between");
    // At x = 3 the first band would be 1 - 3 = -2 and counts as 0, while the input lies beyond the
    // second child, which keeps its full weight.
    Weights2DFreeformCartesian(plane, 2, Vector2f(3.0f, 0.0f), weights);
    ExpectWeights({ 0.0f, 1.0f }, weights, "cartesian, past the second");
    // Bands of a quarter of the gap: nothing covers the middle.
    f.b.Values(plane.m_ChildPairAvgMagInvCount, plane.m_ChildPairAvgMagInvArray, { 0.0f, 4.0f, 4.0f, 0.0f });
    // Each band now reads 1 - 4 * 0.5 = -1 and counts as 0. The sum of weights is then zero, so
    // normalising cannot divide by it and both children get an equal half.
    Weights2DFreeformCartesian(plane, 2, Vector2f(0.5f, 0.0f), weights);
    ExpectWeights({ 0.5f, 0.5f }, weights, "cartesian, no band");

    // Directional: two children along x at magnitudes 0.5 and 1 (pair
    // vectors (angle, magnitude difference) and average magnitude inverses).
    Blend2dDataConstant& radial = f.Plane({ { 0.5f, 0 }, { 1, 0 } });
    f.b.Values(radial.m_ChildMagnitudeCount, radial.m_ChildMagnitudeArray, { 0.5f, 1.0f });
    f.b.Values(radial.m_ChildPairVectorCount, radial.m_ChildPairVectorArray, { Vector2f(0, 0), Vector2f(0, -0.5f), Vector2f(0, 0.5f), Vector2f(0, 0) });
    f.b.Values(radial.m_ChildPairAvgMagInvCount, radial.m_ChildPairAvgMagInvArray, { 0.0f, 1.0f, 1.0f, 0.0f });
    radial.m_ChildNeighborListCount = 2;
    // The neighbour lists hold only child numbers, so the two planes can share them.
    radial.m_ChildNeighborListArray.Reset(lists);
    // One scratch entry per child, as the directional function requires of its caller.
    Vector2f scratch[2];
    Weights2DFreeformDirectional(radial, 2, Vector2f(1.0f, 0.0f), weights, scratch);
    ExpectWeights({ 0.0f, 1.0f }, weights, "directional, on the outer child");
    // The input has the children's own angle, and its magnitude 0.75 lies midway between 0.5 and
    // 1, so neither child is favoured.
    Weights2DFreeformDirectional(radial, 2, Vector2f(0.75f, 0.0f), weights, scratch);
    ExpectWeights({ 0.5f, 0.5f }, weights, "directional, halfway");
}

TEST(MotusBlendTreeLeaves, DirectValuesWeighTheirChildrenNormalisedOnlyAboveOne)
{
    struct Case
    {
        bool normalised;
        std::initializer_list<float> values;
        std::vector<float> expected;
    };
    // In the first case 0.8 + 0.8 = 1.6 is above one, so each value is divided by 1.6 and becomes
    // 0.5. In the last, 0.8 + 0.6 - 0.5 = 0.9 is not, so the values stay; counting only the
    // positive ones would give 1.4 and scale them down.
    const Case cases[] = {
        { true, { 0.8f, 0.8f, 0.0f }, { 0.5f, 0.5f, 0.0f } },
        { false, { 0.8f, 0.8f, 0.0f }, { 0.8f, 0.8f, 0.0f } },
        // The negative value weighs nothing but lowers the total to 0.9.
        { true, { 0.8f, 0.6f, -0.5f }, { 0.8f, 0.6f, 0.0f } },
    };
    for (const Case& c : cases)
    {
        // A fresh fixture for each case keeps list entries and parameter values of the previous
        // case out of this one.
        TreeFixture f;
        // The numbers 1, 2 and 3 are positions in the node array given to Tree below, where the
        // root comes first.
        BlendTreeNodeConstant* direct = Inner(f.b, kBlendDirect, { 1, 2, 3 });
        f.b.Values(direct->m_BlendDirectData->m_ChildBlendEventIDCount, direct->m_BlendDirectData->m_ChildBlendEventIDArray, { 1u, 5u, 6u });
        direct->m_BlendDirectData->m_NormalizedBlendValues = c.normalised;
        BlendTreeConstant* tree = Tree(f.b, { direct, Leaf(f.b, 0, 1.0f), Leaf(f.b, 1, 1.0f), Leaf(f.b, 2, 1.0f) });
        f.SetFloats(c.values);
        // Clip ids and weights do not depend on clip lengths, so no clip set is needed while the
        // duration goes unchecked.
        ComputeBlendTreeLeaves(*tree, f.source, *f.list, *f.workspace, nullptr);
        for (uint32_t e = 0; e < 3; ++e)
        {
            const BlendTreeLeafInfo& leaf = f.list->m_Leaves[e];
            // Leaves without weight are skipped, not listed with zero. Entry e still belongs to
            // child e because the zero case is the last child, and the entry in its place is the
            // end mark.
            if (c.expected[e] == 0.0f)
                EXPECT_EQ(-1, leaf.m_ClipID) << "entry " << e;
            else
            {
                EXPECT_EQ(int32_t(e), leaf.m_ClipID) << "entry " << e;
                EXPECT_NEAR(c.expected[e], leaf.m_Weight, kTolerance) << "entry " << e;
            }
        }
    }
}

TEST(MotusBlendTreeLeaves, UnweightedLeavesKeepTheirIndexAndTheDurationIsOverTheListedWeight)
{
    // The clips exist only inside the nested callbacks, so everything that points at them is built
    // and destroyed in there.
    WithFreshClip([](AnimationClip& shortClip) {
        WithFreshClip([&](AnimationClip& longClip) {
            shortClip.CreateMuscleClip(2048)->m_StopTime = 2.0f;
            longClip.CreateMuscleClip(2048)->m_StopTime = 4.0f;
            TreeFixture f;
            ClipSet* set = CreateClipSet(3, f.allocator);
            // Entries are found by clip id. Entry 0 is not filled, as the one leaf that names clip
            // 0 gets no weight here.
            set->m_Entries[1].m_Clip = &shortClip;
            set->m_Entries[2].m_Clip = &longClip;

            // 1D over thresholds 0, 1, 2 at 1.5: the first leaf weighs
            // nothing, the others share; their weights sum to 1.
            BlendTreeNodeConstant* line = Inner(f.b, kBlendSimple1D, { 1, 2, 3 });
            f.b.Values(line->m_Blend1dData->m_ChildThresholdCount, line->m_Blend1dData->m_ChildThresholdArray, { 0.0f, 1.0f, 2.0f });
            // The leaf's duration of 0.5 scales its clip, so the four second clip counts as two
            // seconds and the reciprocal is 2.
            BlendTreeNodeConstant* leaf = Leaf(f.b, 2, 0.5f);
            leaf->m_Mirror = true;
            leaf->m_CycleOffset = 0.25f;
            BlendTreeConstant* tree = Tree(f.b, { line, Leaf(f.b, 0, 1.0f), Leaf(f.b, 1, 1.0f), leaf });
            f.SetFloats({ 1.5f });
            ComputeBlendTreeLeaves(*tree, f.source, *f.list, *f.workspace, set);
            const BlendTreeLeafInfo* leaves = f.list->m_Leaves;
            // The first listed entry is the second leaf of the tree: the list closes up over the
            // unweighted leaf, but m_LeafIndex keeps counting it.
            EXPECT_EQ(1, leaves[0].m_ClipID);
            EXPECT_EQ(1, leaves[0].m_LeafIndex);
            EXPECT_EQ(2, leaves[1].m_ClipID);
            EXPECT_EQ(2, leaves[1].m_LeafIndex);
            EXPECT_EQ(2.0f, leaves[1].m_ReciprocalDuration);
            EXPECT_TRUE(leaves[1].m_Mirror);
            EXPECT_EQ(0.25f, leaves[1].m_CycleOffset);
            EXPECT_EQ(-1, leaves[2].m_ClipID);
            EXPECT_NEAR(0.5f * 2.0f + 0.5f * (4.0f * 0.5f), f.list->m_Duration, kTolerance);

            // Direct values 0.25 and 0.25: the listed weight is 0.5, so the
            // weighted lengths are divided by it.
            BlendTreeNodeConstant* direct = Inner(f.b, kBlendDirect, { 1, 2 });
            f.b.Values(direct->m_BlendDirectData->m_ChildBlendEventIDCount, direct->m_BlendDirectData->m_ChildBlendEventIDArray, { 1u, 5u });
            BlendTreeConstant* half = Tree(f.b, { direct, Leaf(f.b, 1, 1.0f), Leaf(f.b, 2, 1.0f) });
            f.SetFloats({ 0.25f, 0.25f });
            ComputeBlendTreeLeaves(*half, f.source, *f.list, *f.workspace, set);
            // The weighted lengths are 0.5 + 1 = 1.5, and dividing by the listed weight of 0.5
            // gives 3. Without the division, small direct values would shorten the duration.
            EXPECT_NEAR((0.25f * 2.0f + 0.25f * 4.0f) / 0.5f, f.list->m_Duration, kTolerance);

            // Nothing weighted, and no nodes at all: duration 1.
            f.SetFloats({ 0.0f, 0.0f });
            ComputeBlendTreeLeaves(*half, f.source, *f.list, *f.workspace, set);
            EXPECT_EQ(1.0f, f.list->m_Duration);
            // The previous call left clip 1 here, so this also checks that the end mark is written
            // when nothing is listed.
            EXPECT_EQ(-1, f.list->m_Leaves[0].m_ClipID);
            BlendTreeConstant empty;
            ComputeBlendTreeLeaves(empty, f.source, *f.list, *f.workspace, set);
            EXPECT_EQ(1.0f, f.list->m_Duration);
            // The set has to go before the fixture whose allocator it came from.
            DestroyClipSet(set, f.allocator);
        });
    });
}

TEST(MotusBlendTreeLeaves, AParameterTheLayoutLacksReadsAsZero)
{
    TreeFixture f;
    // The first 1D node reads 1 (at 1.0); the second names an id the layout
    // lacks and so sits at its first threshold, whatever the first left.
    BlendTreeNodeConstant* first = Inner(f.b, kBlendSimple1D, { 1, 2 });
    f.b.Values(first->m_Blend1dData->m_ChildThresholdCount, first->m_Blend1dData->m_ChildThresholdArray, { 0.0f, 1.0f });
    BlendTreeNodeConstant* second = Inner(f.b, kBlendSimple1D, { 3, 4 });
    second->m_BlendEventID = 99;
    f.b.Values(second->m_Blend1dData->m_ChildThresholdCount, second->m_Blend1dData->m_ChildThresholdArray, { 0.0f, 1.0f });
    // The first node passes its full weight to node 2, the second 1D node, whose children are the
    // leaves of clips 1 and 2. Reading zero selects clip 1; a leftover 1.0 from the first node
    // would select clip 2.
    BlendTreeConstant* tree = Tree(f.b, { first, Leaf(f.b, 0, 1.0f), second, Leaf(f.b, 1, 1.0f), Leaf(f.b, 2, 1.0f) });
    f.SetFloats({ 1.0f });
    ComputeBlendTreeLeaves(*tree, f.source, *f.list, *f.workspace, nullptr);
    EXPECT_EQ(1, f.list->m_Leaves[0].m_ClipID);
    EXPECT_EQ(1.0f, f.list->m_Leaves[0].m_Weight);
    EXPECT_EQ(-1, f.list->m_Leaves[1].m_ClipID);
}
}
