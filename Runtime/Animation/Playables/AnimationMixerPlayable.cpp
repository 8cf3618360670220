/*
 * Mixes the inputs into one pose by weighted sums. Inputs with a weight above 0 are gathered first
 * and their weights normalised if the mixer is set to do so; then each is evaluated into one
 * shared scratch buffer and added to the output, and a finishing step settles values, root motion
 * and human poses by the weights gathered. A single input at weight 1 writes straight into the
 * output, and with no active input the output is cleared.
 */
#include "Runtime/Animation/Playables/AnimationMixerPlayable.h"
#include "Runtime/Animation/Motus/Avatar/HumanPoseOps.h"
#include "Runtime/Animation/Motus/HumanPose/HumanPoseBlend.h"
#include "Runtime/Animation/Motus/ValueArray/ValueArrayBlend.h"
#include "Runtime/Animation/Playables/PoseBuffer.h"

using namespace motus;

namespace
{
struct ActiveInput
{
    float weight;
    AnimationPlayable* node;
};

// Up to this many bytes of per-input records live on the stack.
const size_t kStackInputBytes = 2000;

// The active inputs' records: on the stack when small, else "TempAlloc".
class ActiveInputs
{
public:
    explicit ActiveInputs(int32_t capacity)
    {
        // Equality goes to the heap too: with 16-byte records, 124 inputs (1984 bytes) stay on the
        // stack and 125 (2000 bytes) do not.
        if (size_t(capacity) * sizeof(ActiveInput) >= kStackInputBytes)
        {
            m_Heap = static_cast<ActiveInput*>(MallocWithLabel(size_t(capacity) * sizeof(ActiveInput), alignof(ActiveInput), kMemTempAlloc));
            // A failed allocation leaves this null, which IsValid reports.
            m_Inputs = m_Heap;
        }
    }
    ~ActiveInputs()
    {
        if (m_Heap != nullptr)
            FreeWithLabel(m_Heap, kMemTempAlloc);
    }
    // A copy would free the same heap block twice, or keep pointing into the other object's stack
    // array.
    ActiveInputs(const ActiveInputs&) = delete;
    ActiveInputs& operator=(const ActiveInputs&) = delete;

    bool IsValid() const { return m_Inputs != nullptr; }
    void Add(float weight, AnimationPlayable* node) { m_Inputs[m_Count++] = ActiveInput{weight, node}; }
    int32_t Count() const { return m_Count; }
    ActiveInput& operator[](int32_t i) { return m_Inputs[i]; }

private:
    ActiveInput m_Stack[kStackInputBytes / sizeof(ActiveInput)];
    ActiveInput* m_Heap = nullptr;
    ActiveInput* m_Inputs = m_Stack;
    int32_t m_Count = 0;
};

void FinishHumanPoses(PlayableEvalOutput& pose, float total)
{
    if (pose.m_HumanPose != nullptr)
        FinishHumanPoseAccumulation(*pose.m_HumanPose, total);
    if (pose.m_SecondHumanPose != nullptr)
        FinishHumanPoseAccumulation(*pose.m_SecondHumanPose, total);
}

void AccumulateHumanPoses(PlayableEvalOutput& destination, const PlayableEvalOutput& source, float w)
{
    // Each pose is optional in both buffers and is added only where both have it.
    if (destination.m_HumanPose != nullptr && source.m_HumanPose != nullptr)
        AccumulateHumanPose(*destination.m_HumanPose, *source.m_HumanPose, w);
    if (destination.m_SecondHumanPose != nullptr && source.m_SecondHumanPose != nullptr)
        AccumulateHumanPose(*destination.m_SecondHumanPose, *source.m_SecondHumanPose, w);
}

void ClearHumanPoses(PlayableEvalOutput& pose)
{
    if (pose.m_HumanPose != nullptr)
        ClearHumanPose(*pose.m_HumanPose);
    if (pose.m_SecondHumanPose != nullptr)
        ClearHumanPose(*pose.m_SecondHumanPose);
}
}

const ScriptClass* AnimationMixerPlayable::GetScriptClass() const
{
    return FindDirectorScriptClass("AnimationMixerPlayable");
}

bool AnimationMixerPlayable::IsScriptClass(const ScriptClass* klass) const
{
    return IsDirectorScriptClass(klass, "AnimationMixerPlayable") || AnimationPlayable::IsScriptClass(klass);
}

void AnimationMixerPlayable::EvaluatePose(const PlayableEvaluationSettings& settings, const PlayableEvaluationInput& input, PlayableEvaluationOutput& output)
{
    ActiveInputs active(GetInputCount());
    if (!active.IsValid())
        return;
    for (int32_t i = 0; i < GetInputCount(); ++i)
    {
        const PlayableConnection& connection = GetInput(i);
        // A connected input without an animation node is kept with a null node: it takes its share
        // of the normalised weights but is not evaluated.
        if (connection.playable != nullptr && connection.playable != kReservedPlayablePort && connection.weight > 0.0f)
            active.Add(connection.weight, FindAnimationInput(i));
    }
    if (m_NormalizeWeights && active.Count() > 0)
    {
        float sum = 0.0f;
        for (int32_t i = 0; i < active.Count(); ++i)
            sum += active[i].weight;
        // Keeps the division from blowing up tiny weights: weights of 1 and 3 become 0.25 and
        // 0.75, while a lone 1e-9 becomes 0.1 rather than 1.
        if (sum < 1e-8f)
            sum = 1e-8f;
        for (int32_t i = 0; i < active.Count(); ++i)
            active[i].weight /= sum;
    }
    PlayableEvalOutput& pose = *output.pose;
    // A lone input normalised by its own weight gives exactly 1, as in 0.5 / 0.5, so it takes this
    // path and needs no scratch buffer.
    if (active.Count() == 1 && active[0].weight == 1.0f)
    {
        if (active[0].node != nullptr)
            active[0].node->EvaluatePose(settings, input, output);
        return;
    }
    if (active.Count() == 0)
    {
        ClearPoseBuffer(settings, pose);
        return;
    }

    const bool motion = HasMotion(settings);
    SetValueArrayMask(*pose.m_ValuesMask, 0);
    if (motion && pose.m_RootMotion != nullptr)
        ClearRootMotionFrameForAccumulation(*pose.m_RootMotion);
    if (settings.humanoid)
        ClearHumanPoses(pose);

    memory::MotusAllocator temp(kMemTempJobAlloc);
    ValueArrayWeight* weights = CreateValueArrayWeight(settings.valueConstant, temp);
    PlayableEvalOutput* scratch = CreatePoseBuffer(settings, temp);
    if (weights == nullptr || scratch == nullptr)
    {
        // At least one of the two is null here; the other goes back to the allocator it came from,
        // and the output ends as a cleared pose instead of a half-prepared one.
        DestroyValueArrayWeight(weights, temp);
        DestroyPlayableEvalOutput(scratch, temp);
        ClearPoseBuffer(settings, pose);
        return;
    }
    const HumanPoseMask full = GetFullBodyMask();
    const HumanPoseMask& mask = input.humanMask != nullptr ? *input.humanMask : full;
    float total = 0.0f;
    for (int32_t i = 0; i < active.Count(); ++i)
    {
        if (active[i].node == nullptr)
            continue;
        const float w = active[i].weight;
        // Counts only inputs that are evaluated, so the share of an input without a node does not
        // enter the total used for finishing.
        total += w;
        // One buffer serves all inputs in turn; without the clearing, an input could inherit
        // values and flags from the one before it.
        ClearPoseBuffer(settings, *scratch);
        PlayableEvaluationOutput child{scratch, false};
        active[i].node->EvaluatePose(settings, input, child);
        output.footIK = output.footIK || child.footIK;
        AccumulateValueArray(*pose.m_Values, *weights, *pose.m_ValuesMask, *scratch->m_Values, *scratch->m_ValuesMask, w);
        if (motion && pose.m_RootMotion != nullptr && scratch->m_RootMotion != nullptr)
            AccumulateRootMotionFrame(*pose.m_RootMotion, *scratch->m_RootMotion, settings.rootMotion, settings.humanoid, mask, w);
        if (settings.humanoid)
            AccumulateHumanPoses(pose, *scratch, w);
        pose.m_FirstWord |= scratch->m_FirstWord;
        pose.m_SecondWord |= scratch->m_SecondWord;
    }
    // An additive mix is finished without defaults, so default values cannot enter its offsets.
    FinishValueArrayBlend(*pose.m_Values, *pose.m_ValuesMask, *weights, input.additive ? nullptr : EffectiveDefaultValues(settings, input));
    if (motion && pose.m_RootMotion != nullptr)
        NormalizeRootMotionFrame(*pose.m_RootMotion, settings.rootMotion, settings.humanoid, mask, total);
    if (settings.humanoid)
        FinishHumanPoses(pose, total);
    DestroyValueArrayWeight(weights, temp);
    DestroyPlayableEvalOutput(scratch, temp);
}
