/*
 * Checks the layer mixer by stacking fixed poses and reading back the blended values, the root
 * motion flags and the collected event weights; the last test checks instead how the state machine
 * mixer reorders its inputs around an interruption. TwoLayers builds and binds the stack that
 * several tests share, and MaskedLayers supplies the controller whose skeleton masks are read
 * during that binding, so it has to exist first.
 */
#include <memory>
#include "Runtime/Animation/Controller/Constant/ControllerConstant.h"
#include "Runtime/Animation/Playables/AnimationLayerMixerPlayable.h"
#include "Runtime/Animation/Playables/AnimationPlayableTestSupport.h"
#include "Runtime/Animation/Playables/AnimationPosePlayable.h"
#include "Runtime/Animation/Playables/AnimationStateMachineMixerPlayable.h"

using namespace AnimationPlayableTestSupport;

namespace
{
// A controller constant of layers with skeleton masks, in memory the test
// owns.
struct MaskedLayers
{
    std::vector<std::vector<SkeletonMaskElement>> elements;
    std::unique_ptr<SkeletonMask[]> masks;
    std::unique_ptr<LayerConstant[]> layers;
    std::unique_ptr<OffsetPtr<LayerConstant>[]> pointers;
    ControllerConstant controller;

    // One layer per mask; an empty mask list is no skeleton mask.
    explicit MaskedLayers(std::vector<std::vector<SkeletonMaskElement>> layerMasks) : elements(std::move(layerMasks))
    {
        // The arrays are sized once and never resized, because the pointers set below lead into
        // them and into the element lists, which were moved into the member before this body runs.
        masks.reset(new SkeletonMask[elements.size()]);
        layers.reset(new LayerConstant[elements.size()]);
        pointers.reset(new OffsetPtr<LayerConstant>[elements.size()]);
        for (size_t i = 0; i < elements.size(); ++i)
        {
            masks[i].m_Count = uint32_t(elements[i].size());
            masks[i].m_Data.Reset(elements[i].empty() ? nullptr : elements[i].data());
            // An empty list leaves the layer's mask pointer null, the case in which a layer may
            // write everything; the empty mask record beside it stays unused.
            layers[i].m_SkeletonMask.Reset(elements[i].empty() ? nullptr : &masks[i]);
            pointers[i].Reset(&layers[i]);
        }
        controller.m_LayerCount = uint32_t(elements.size());
        controller.m_LayerArray.Reset(pointers.get());
    }
};

class AnimationLayerMixerTest : public AnimationPlayableTest
{
protected:
    // Layer 0 writes pose 2 everywhere; layer 1 pose 4 at weight w.
    AnimationLayerMixerPlayable* TwoLayers(float w, bool additive, const ControllerConstant* controller = nullptr)
    {
        AnimationLayerMixerPlayable* mixer = Add<AnimationLayerMixerPlayable>();
        ConnectInput(Fixed(Pose(2, 2, 2, 2)), mixer, 1.0f);
        ConnectInput(Fixed(Pose(4, 4, 4, 4)), mixer, w);
        mixer->GetLayer(1)->additive = additive;
        mixer->SetControllerConstant(controller);
        // Binding comes last, as it turns the controller's skeleton masks into value masks once
        // and does not look at the controller again.
        mixer->AllocateBindings(settings);
        return mixer;
    }
};

TEST_F(AnimationLayerMixerTest, LayersAddOrReplaceWhatTheyWrite)
{
    // Traced over a lower layer of 2 and an upper one of 4: additive at 0.5 gives 2 + 0.5 * 4 = 4,
    // override at 0.25 gives 2 + 0.25 * (4 - 2) = 2.5. The integer is not mixed: it stays 2 in
    // both of these cases and becomes 4 only with the override at 1.
    const struct
    {
        const char* name;
        float w;
        bool additive;
        float f0;
        int32_t i;
    } cases[] = {
        { "an additive layer at 0.5 adds half its offsets", 0.5f, true, 2.0f + 0.5f * 4.0f, 2 },
        { "an override layer at 1 replaces", 1.0f, false, 4.0f, 4 },
        { "an override layer at 0.25 blends", 0.25f, false, 2.5f, 2 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const TestPose pose = EvaluateFinished(*TwoLayers(c.w, c.additive), *Buffer());
        EXPECT_FLOAT_EQ(c.f0, pose.f0);
        EXPECT_FLOAT_EQ(c.f0, pose.position[2]);
        EXPECT_EQ(c.i, pose.i);
    }
}

TEST_F(AnimationLayerMixerTest, ASkeletonMaskLeavesExcludedBonesToTheLowerLayersButNotFloats)
{
    // Layer 0 has no skeleton mask. Layer 1 has one element, the bone at weight 0, so no path
    // matches: the position and the integer stay with layer 0, and only floats get through.
    MaskedLayers controller({ {}, { SkeletonMaskElement{ kBonePath, 0.0f } } });
    AnimationLayerMixerPlayable* mixer = TwoLayers(1.0f, false, &controller.controller);
    const TestPose pose = EvaluateFinished(*mixer, *Buffer());
    EXPECT_FLOAT_EQ(2.0f, pose.position[0]);
    EXPECT_FLOAT_EQ(4.0f, pose.f0);
    EXPECT_EQ(2, pose.i);
}

TEST_F(AnimationLayerMixerTest, AnOverrideLayerLeavesWhatItDoesNotWriteToTheLayersBelow)
{
    AnimationLayerMixerPlayable* mixer = TwoLayers(1.0f, false);
    // The upper layer's input writes only f1: the clip playable below a
    // layer marks the rest unwritten.
    struct PartialPose : FixedPosePlayable
    {
        using FixedPosePlayable::FixedPosePlayable;
        void EvaluatePose(const PlayableEvaluationSettings& s, const PlayableEvaluationInput& i, PlayableEvaluationOutput& o) override
        {
            FixedPosePlayable::EvaluatePose(s, i, o);
            // Clears all flags, then sets the one for float 1. The pose still holds 4 in the other
            // values, so only the mask can keep them out of the result.
            SetValueArrayMask(*o.pose->m_ValuesMask, 0);
            o.pose->m_ValuesMask->m_FloatValues.Get()[1] = 1;
        }
    };
    PartialPose* upper = Add<PartialPose>();
    upper->pose = Pose(4, 4, 4, 4);
    Playable::DisconnectInputAndContext(mixer, 1);
    ASSERT_TRUE(Playable::Connect(upper, mixer, 0, 1));
    const TestPose pose = EvaluateFinished(*mixer, *Buffer());
    EXPECT_FLOAT_EQ(2.0f, pose.f0);
    EXPECT_FLOAT_EQ(4.0f, pose.f1);
    EXPECT_FLOAT_EQ(2.0f, pose.position[0]);
}

TEST_F(AnimationLayerMixerTest, AMaskedLayerBlendsRootMotionOnlyWhenItHoldsTheRootBone)
{
    const uint32_t rootPath = 77;
    uint32_t names[] = { 5, rootPath };
    AvatarConstant avatar;
    avatar.m_SkeletonNameIDCount = 2;
    avatar.m_SkeletonNameIDs.Reset(names);
    // Node 1 picks names[1], so 77 is the path looked for in the masks.
    avatar.m_RootMotionNodeIndex = 1;
    settings.avatar = &avatar;
    const std::vector<SkeletonMaskElement> holds = { { rootPath, 1.0f } };
    const std::vector<SkeletonMaskElement> zero = { { rootPath, 0.0f } };
    const std::vector<SkeletonMaskElement> absent = { { 5, 1.0f } };
    // Layer 0 lacks the bone but may blend as the lowest layer; layer 1 has no mask; layer 2 holds
    // the bone at weight 1; layer 3 names it at weight 0; layer 4 lacks it like layer 0 but is not
    // the lowest.
    MaskedLayers controller({ absent, {}, holds, zero, absent });
    AnimationLayerMixerPlayable* mixer = Add<AnimationLayerMixerPlayable>();
    for (int i = 0; i < 5; ++i)
        ConnectInput(Fixed(Pose(1, 1, 1, 1)), mixer, 1.0f);
    mixer->SetControllerConstant(&controller.controller);
    mixer->AllocateBindings(settings);
    const bool expected[] = { true, true, true, false, false };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(expected[i], mixer->GetLayerRootFlag(i)) << "layer " << i;
}

TEST_F(AnimationLayerMixerTest, ANegativeWeightStaysOutOfTheInputButStopsEventCollection)
{
    AnimationLayerMixerPlayable* mixer = TwoLayers(0.5f, false);
    mixer->SetInputWeight(0, 0.5f);
    mixer->SetInputWeight(1, -1.0f);
    EXPECT_FLOAT_EQ(0.5f, mixer->GetInputWeight(1));
    EXPECT_FLOAT_EQ(-1.0f, mixer->GetLayer(1)->weight);
    dynamic_array<ClipEventWindow> windows(kMemTempAlloc);
    mixer->CollectEventWindows(windows, 1.0f);
    // The passed weight of 1 times the input weight of 0.5 gives 0.5. Layer 1 is passed over
    // although its input weight is also 0.5, since its record is at -1.
    EXPECT_EQ(std::vector<float>{ 0.5f }, static_cast<FixedPosePlayable*>(mixer->FindAnimationInput(0))->collectedWeights);
    EXPECT_TRUE(static_cast<FixedPosePlayable*>(mixer->FindAnimationInput(1))->collectedWeights.empty());
}

TEST_F(AnimationLayerMixerTest, AnInterruptionMovesThePoseToInputZeroAndTheTransitionsEndBringsItBack)
{
    AnimationStateMachineMixerPlayable* machine = Add<AnimationStateMachineMixerPlayable>();
    AnimationMixerPlayable* current = Add<AnimationMixerPlayable>();
    AnimationMixerPlayable* next = Add<AnimationMixerPlayable>();
    AnimationPosePlayable* pose = Add<AnimationPosePlayable>();
    for (Playable* input : std::initializer_list<Playable*>{ current, next, pose })
        ConnectInput(input, machine, 1.0f);
    machine->ClearInputsChanged();

    machine->InterruptToPose(true);
    EXPECT_EQ(0, machine->GetPoseInputIndex());
    // Pose and current have traded ports 0 and 2, and current has weight 0 at its new port.
    EXPECT_EQ(pose, machine->GetInput(0).playable);
    EXPECT_EQ(current, machine->GetInput(2).playable);
    EXPECT_TRUE(pose->m_FootIK);
    EXPECT_FLOAT_EQ(0.0f, machine->GetInputWeight(2));
    EXPECT_FALSE(machine->HasInputsChangedFlag());

    machine->CompleteTransition();
    EXPECT_EQ(2, machine->GetPoseInputIndex());
    // The order is now next, current, pose: the state that was moved to takes port 0, the one left
    // behind port 1, and the pose is back at port 2 with its foot IK flag off.
    EXPECT_EQ(next, machine->GetInput(0).playable);
    EXPECT_EQ(current, machine->GetInput(1).playable);
    EXPECT_EQ(pose, machine->GetPoseInput());
    EXPECT_FALSE(pose->m_FootIK);
    EXPECT_FALSE(machine->HasInputsChangedFlag());
    EXPECT_EQ(current, machine->GetStateMixer(0));
}
}
