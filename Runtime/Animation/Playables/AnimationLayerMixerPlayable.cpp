/*
 * Stacks animation layers into one pose. Binding gives each input a pose buffer, a value mask and
 * a root motion flag, all found by input index. Evaluation then goes from input 0 upwards, lets
 * each one with weight fill its buffer, cuts the result to the mask and blends it into the output.
 * A lone override layer skips the stacking. The controller constant is read only while binding, so
 * it has to be set before AllocateBindings.
 */
#include "Runtime/Animation/Playables/AnimationLayerMixerPlayable.h"
#include "Runtime/Animation/Controller/Constant/ControllerConstant.h"
#include "Runtime/Animation/Motus/Avatar/HumanPoseOps.h"
#include "Runtime/Animation/Motus/HumanPose/HumanPoseBlend.h"
#include "Runtime/Animation/Motus/Memory/RecordAllocation.h"
#include "Runtime/Animation/Playables/PoseBuffer.h"

using namespace motus;

namespace
{
// The flag of a value of the given type and index in its typed group; null
// for types without a group or an index past it.
uint8_t* MaskEntry(ValueArrayMask& mask, uint32_t type, uint32_t index)
{
    const auto entry = [index](uint32_t count, const OffsetPtr<uint8_t>& values) { return index < count ? values.Get() + index : nullptr; };
    switch (type)
    {
        case kFloatType:
            return entry(mask.m_FloatCount, mask.m_FloatValues);
        case kIntType:
            return entry(mask.m_IntCount, mask.m_IntValues);
        case kPositionType:
            return entry(mask.m_PositionCount, mask.m_PositionValues);
        case kQuaternionType:
            return entry(mask.m_QuaternionCount, mask.m_QuaternionValues);
        case kScaleType:
            return entry(mask.m_ScaleCount, mask.m_ScaleValues);
        default:
            return nullptr;
    }
}

// A mask without elements counts as no mask at all: the callers then include everything instead of
// excluding everything.
bool IsEmpty(const SkeletonMask* mask)
{
    return mask == nullptr || mask->m_Count == 0 || mask->m_Data.IsNull();
}

// An element with a weight above 0 for the path (0 matches any such one).
bool MaskHoldsPath(const SkeletonMask& mask, uint32_t pathHash)
{
    for (uint32_t i = 0; i < mask.m_Count; ++i)
    {
        const SkeletonMaskElement& element = mask.m_Data.Get()[i];
        if (element.m_Weight > 0.0f && (pathHash == 0 || element.m_PathHash == pathHash))
            return true;
    }
    return false;
}

// Whether a layer blends root motion: always without a skeleton mask; else
// the root-motion bone's element decides; a mask without the bone lets
// only layer 0 blend it.
bool LayerRootFlag(const SkeletonMask* mask, uint32_t rootPathHash, int32_t layer)
{
    if (IsEmpty(mask))
        return true;
    for (uint32_t i = 0; i < mask->m_Count; ++i)
    {
        const SkeletonMaskElement& element = mask->m_Data.Get()[i];
        // The first element for the bone settles it, even at weight 0 with a heavier duplicate
        // behind it; MaskHoldsPath would search on.
        if (element.m_PathHash == rootPathHash)
            return element.m_Weight > 0.0f;
    }
    return layer == 0;
}

// Gives 0 without an avatar, a root-motion node or a name for that node. LayerRootFlag compares
// this 0 like any other hash; it is no wildcard there.
uint32_t RootMotionPathHash(const AvatarConstant* avatar)
{
    if (avatar == nullptr || avatar->m_RootMotionNodeIndex < 0 || uint32_t(avatar->m_RootMotionNodeIndex) >= avatar->m_SkeletonNameIDCount)
        return 0;
    return avatar->m_SkeletonNameIDs.Get()[avatar->m_RootMotionNodeIndex];
}
}

AnimationLayerMixerPlayable::AnimationLayerMixerPlayable(int32_t playableKind) : AnimationPlayable(playableKind)
{
}

AnimationLayerMixerPlayable::~AnimationLayerMixerPlayable()
{
    // A virtual call from a destructor stops at the class being destroyed, so the base destructor
    // could not reach this override; the masks and buffers have to be freed here.
    DeallocateBindings();
}

const ScriptClass* AnimationLayerMixerPlayable::GetScriptClass() const
{
    return FindDirectorScriptClass("AnimationLayerMixerPlayable");
}

bool AnimationLayerMixerPlayable::IsScriptClass(const ScriptClass* klass) const
{
    return IsDirectorScriptClass(klass, "AnimationLayerMixerPlayable") || AnimationPlayable::IsScriptClass(klass);
}

void AnimationLayerMixerPlayable::SetInputWeight(int32_t index, float weight)
{
    AnimationPlayable::SetInputWeight(index, weight);
    if (index >= 0 && size_t(index) < m_Layers.size())
        m_Layers[size_t(index)].weight = weight;
}

bool AnimationLayerMixerPlayable::SetInputConnection(Playable* source, int32_t port)
{
    if (!AnimationPlayable::SetInputConnection(source, port))
        return false;
    // The records only grow and keep their settings. Growing can move the array, so a pointer
    // taken from GetLayer earlier must be fetched again.
    if (m_Layers.size() < size_t(GetInputCount()))
        m_Layers.resize_initialized(size_t(GetInputCount()), LayerMixerLayer());
    return true;
}

LayerMixerLayer* AnimationLayerMixerPlayable::GetLayer(int32_t index)
{
    return index >= 0 && size_t(index) < m_Layers.size() ? &m_Layers[size_t(index)] : nullptr;
}

const ValueArrayMask* AnimationLayerMixerPlayable::GetLayerMask(int32_t index) const
{
    return m_LayerMasks != nullptr && index >= 0 && size_t(index) < m_LayerPoses.size() ? m_LayerMasks[index] : nullptr;
}

bool AnimationLayerMixerPlayable::GetLayerRootFlag(int32_t index) const
{
    return m_LayerRootFlags != nullptr && index >= 0 && size_t(index) < m_LayerPoses.size() && m_LayerRootFlags[index] != 0;
}

void AnimationLayerMixerPlayable::AllocateBindings(const PlayableEvaluationSettings& settings)
{
    // Once bound, a new controller constant or input count has no effect on masks, flags and
    // buffers until DeallocateBindings has run.
    if (IsBound())
        return;
    const size_t n = size_t(GetInputCount());
    if (m_LayerPoses.size() != n)
    {
        for (PlayableEvalOutput* pose : m_LayerPoses)
            DestroyPlayableEvalOutput(pose, GetAllocator());
        m_LayerPoses.clear();
        for (size_t i = 0; i < n; ++i)
            m_LayerPoses.push_back(CreatePoseBuffer(settings, GetAllocator()));
    }
    if (n > 0)
    {
        m_LayerMasks = NewArray<ValueArrayMask*>(GetAllocator(), uint32_t(n));
        m_LayerRootFlags = NewArray<uint8_t>(GetAllocator(), uint32_t(n));
        if (m_LayerMasks != nullptr && m_LayerRootFlags != nullptr)
            for (size_t i = 0; i < n; ++i)
                BindLayerMask(settings, int32_t(i));
    }
    // Set even when an allocation failed: DeallocateBindings does nothing on an unbound node, and
    // what was allocated would stay behind.
    MarkBound();
}

void AnimationLayerMixerPlayable::BindLayerMask(const PlayableEvaluationSettings& settings, int32_t layer)
{
    // Puts the default values into the buffer before the first update, since EvaluateSingleLayer
    // hands the buffer to its input as the write-defaults source before any pose has been copied
    // there.
    if (PlayableEvalOutput* pose = m_LayerPoses[size_t(layer)]; pose != nullptr && pose->m_Values != nullptr && settings.defaultValues != nullptr)
        CopyValueArray(*settings.defaultValues, *pose->m_Values);
    ValueArrayMask* mask = CreateValueArrayMask(settings.bindingValueConstant, GetAllocator());
    m_LayerMasks[layer] = mask;
    const LayerConstant* constant = m_ControllerConstant != nullptr
                                        ? ElementOf(m_ControllerConstant->m_LayerArray, m_ControllerConstant->m_LayerCount, uint32_t(layer))
                                        : nullptr;
    // No controller, or fewer controller layers than inputs: the layer may write every value and
    // blend root motion, and its body mask is left as it was.
    if (constant == nullptr)
    {
        if (mask != nullptr)
            SetValueArrayMask(*mask, 1);
        m_LayerRootFlags[layer] = 1;
        return;
    }
    m_Layers[size_t(layer)].bodyMask = &constant->m_BodyMask;
    const SkeletonMask* skeletonMask = constant->m_SkeletonMask.Get();
    const bool masked = !IsEmpty(skeletonMask);
    const ValueArrayConstant* bindings = settings.bindingValueConstant;
    for (uint32_t i = 0; mask != nullptr && bindings != nullptr && i < bindings->m_Count; ++i)
    {
        const ValueConstant& value = bindings->m_ValueArray.Get()[i];
        // Floats pass any skeleton mask; the other types need an element with a weight above 0 for
        // their path. With the single element {bone, 0}, the bone's position gets 0 while a float
        // gets 1.
        const bool included = !masked || value.m_Type == kFloatType || MaskHoldsPath(*skeletonMask, value.m_ID);
        if (uint8_t* flag = MaskEntry(*mask, value.m_Type, value.m_Index))
            *flag = included ? 1 : 0;
    }
    m_LayerRootFlags[layer] = LayerRootFlag(skeletonMask, RootMotionPathHash(settings.avatar), layer) ? 1 : 0;
}

void AnimationLayerMixerPlayable::DeallocateBindings()
{
    if (!IsBound())
        return;
    // The buffer list supplies the number of masks, so the masks go before the list is cleared.
    for (size_t i = 0; m_LayerMasks != nullptr && i < m_LayerPoses.size(); ++i)
        DestroyValueArrayMask(m_LayerMasks[i], GetAllocator());
    GetAllocator().Deallocate(m_LayerMasks);
    GetAllocator().Deallocate(m_LayerRootFlags);
    m_LayerMasks = nullptr;
    m_LayerRootFlags = nullptr;
    for (PlayableEvalOutput* pose : m_LayerPoses)
        DestroyPlayableEvalOutput(pose, GetAllocator());
    m_LayerPoses.clear();
    AnimationPlayable::DeallocateBindings();
}

void AnimationLayerMixerPlayable::CollectEventWindows(dynamic_array<ClipEventWindow>& windows, float weight)
{
    ForEachAnimationInput([&](AnimationPlayable& node, int32_t i) {
        if (size_t(i) < m_Layers.size() && m_Layers[size_t(i)].weight > 0.0f)
            node.CollectEventWindows(windows, weight * GetInputWeight(i));
    });
}

// Lets input 0 write straight into the output and keeps a copy in the layer's buffer. The output's
// mask has its plain sense here, 1 for written. The caller has checked that record 0 exists.
void AnimationLayerMixerPlayable::EvaluateSingleLayer(const PlayableEvaluationSettings& settings, const PlayableEvaluationInput& input,
    PlayableEvaluationOutput& output)
{
    const LayerMixerLayer& layer = m_Layers[0];
    PlayableEvalOutput* buffer = m_LayerPoses.empty() ? nullptr : m_LayerPoses[0];
    PlayableEvaluationInput child = input;
    child.additive = layer.additive;
    child.humanMask = layer.bodyMask != nullptr ? layer.bodyMask : input.humanMask;
    // The buffer still holds the pose of the previous evaluation, or the default values after
    // binding, because the copy at the end runs only after the input has been evaluated.
    child.writeDefaultsSource = buffer != nullptr ? buffer->m_Values : nullptr;
    AnimationPlayable* node = FindAnimationInput(0);
    if (node == nullptr)
        return;
    node->EvaluatePose(settings, child, output);
    PlayableEvalOutput& pose = *output.pose;
    const ValueArrayMask* mask = GetLayerMask(0);
    if (mask != nullptr)
        AndValueArrayMask(*pose.m_ValuesMask, *mask);
    const HumanPoseMask full = GetFullBodyMask();
    const HumanPoseMask& humanMask = child.humanMask != nullptr ? *child.humanMask : full;
    if (settings.humanoid && pose.m_HumanPose != nullptr)
        ResetMaskedHumanPose(*pose.m_HumanPose, humanMask);
    if (buffer != nullptr)
        CopyPlayableEvalOutput(pose, *buffer, settings.rootMotion, settings.humanoid, humanMask);
}

void AnimationLayerMixerPlayable::EvaluatePose(const PlayableEvaluationSettings& settings, const PlayableEvaluationInput& input,
    PlayableEvaluationOutput& output)
{
    const int32_t n = GetInputCount();
    // A lone additive layer takes the long way, since it needs a pose underneath to add to.
    if (n == 1 && !m_Layers.empty() && !m_Layers[0].additive)
    {
        EvaluateSingleLayer(settings, input, output);
        return;
    }
    PlayableEvalOutput& pose = *output.pose;
    // The mask runs in reverse sense throughout the stacking, starting with all flags at 1; the
    // inversion at the end gives the caller 1 for written.
    SetValueArrayMask(*pose.m_ValuesMask, 1);
    if (HasMotion(settings))
        ResetPlayableEvalOutput(pose, settings.humanoid);
    if (n == 0)
    {
        InvertValueArrayMask(*pose.m_ValuesMask);
        return;
    }
    memory::MotusAllocator temp(kMemTempJobAlloc);
    // Carries the values of the layers below to each input. It starts from what the output came in
    // with, so the lowest layer has a source too; if the allocation fails, the layers run with a
    // null source.
    ValueArray* lower = CreateValueArray(settings.valueConstant, temp);
    if (lower != nullptr)
        CopyValueArray(*pose.m_Values, *lower);
    const HumanPoseMask full = GetFullBodyMask();
    for (int32_t i = 0; i < n && size_t(i) < m_Layers.size() && size_t(i) < m_LayerPoses.size(); ++i)
    {
        const float w = GetInputWeight(i);
        AnimationPlayable* node = FindAnimationInput(i);
        PlayableEvalOutput* buffer = m_LayerPoses[size_t(i)];
        // Written as a negation so that a NaN weight is skipped as well.
        if (!(w > 0.0f) || node == nullptr || buffer == nullptr)
            continue;
        const LayerMixerLayer& layer = m_Layers[size_t(i)];
        // A copy, because it may be replaced after the evaluation, and the layer's own mask
        // belongs to the controller constant.
        HumanPoseMask humanMask = layer.bodyMask != nullptr ? *layer.bodyMask : (input.humanMask != nullptr ? *input.humanMask : full);
        if (lower != nullptr)
        {
            // The mask marks what no layer wrote yet; flip it to copy what
            // the layers below wrote.
            InvertValueArrayMask(*pose.m_ValuesMask);
            CopyValueArrayMasked(*pose.m_Values, *lower, *pose.m_ValuesMask);
            InvertValueArrayMask(*pose.m_ValuesMask);
        }
        PlayableEvaluationInput child = input;
        child.additive = layer.additive;
        child.humanMask = &humanMask;
        child.writeDefaultsSource = lower;
        ClearPoseBuffer(settings, *buffer);
        PlayableEvaluationOutput layerOutput{buffer, false};
        node->EvaluatePose(settings, child, layerOutput);
        output.footIK = output.footIK || layerOutput.footIK;
        // Takes the written flag from values the mask excludes, so the blend leaves them to the
        // layers below.
        if (const ValueArrayMask* mask = GetLayerMask(i))
            AndValueArrayMask(*buffer->m_ValuesMask, *mask);
        const bool blendRoot = buffer->m_FirstWord != 0 && (settings.layersAlwaysBlendRoot || GetLayerRootFlag(i));
        // With no human pose written, a default-made mask takes the place of the layer's. The
        // input reads its mask through a pointer to this variable, so the change must wait until
        // the input has been evaluated.
        if (buffer->m_SecondWord == 0)
            humanMask = HumanPoseMask();
        BlendLayerPose(settings, input, output, layerOutput, layer.additive, blendRoot, &humanMask, w);
        pose.m_FirstWord |= buffer->m_FirstWord;
        pose.m_SecondWord |= buffer->m_SecondWord;
    }
    DestroyValueArray(lower, temp);
    InvertValueArrayMask(*pose.m_ValuesMask);
}
