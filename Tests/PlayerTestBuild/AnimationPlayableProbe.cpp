/*
 * Two compiled clips, bound as one set, feed a mixer whose pose is evaluated and printed from the
 * output's update pass. Frame 1 builds the clips, bindings and pose buffer and only then the
 * graph, since its playables are given the compiled clips. From then on the output drives the one
 * static animator, which binds nodes as needed and evaluates into the same pose buffer each time.
 * Frame 5 takes everything down, graph first.
 */
#include "Tests/PlayerTestBuild/AnimationPlayableProbe.h"
#include <cstdio>
#include "Runtime/Animation/Animator/AnimatorClipBinding.h"
#include "Runtime/Animation/Binding/AnimationSetBindings.h"
#include "Runtime/Animation/Clips/Evaluation/ClipValues.h"
#include "Runtime/Animation/Motus/Avatar/AvatarRecords.h"
#include "Runtime/Animation/Playables/AnimationClipPlayable.h"
#include "Runtime/Animation/Playables/AnimationMixerPlayable.h"
#include "Runtime/Animation/Playables/PoseBuffer.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Tests/PlayerTestBuild/ProbeOutputTarget.h"
#include "tools/DataBuilder/ClipAuthoring.h"

namespace
{
// RunUpdatePass is given a pass number but no frame, so the step leaves the frame here for the
// printed line.
int s_Frame = 0;

// The two keys lie one second apart, so the slope of a straight line is simply to - from: ProbeA's
// weight from 1 to 3 has slope 2 and reads 2 at half a second.
AuthoredCurve LinearCurve(AuthoredCurve::Kind kind, const char* path, const char* attribute, float from, float to)
{
    AuthoredCurve curve;
    curve.kind = kind;
    curve.path = path;
    curve.attribute = attribute;
    curve.classID = &TypeRecords::Animator;
    const int32_t n = AuthoredValueCount(kind);
    AuthoredKey start{ 0.0f, {}, {}, {} };
    AuthoredKey stop{ 1.0f, {}, {}, {} };
    for (int32_t v = 0; v < n; ++v)
    {
        // A position moves in y alone; x and z get zero values and zero slopes. For other kinds
        // every component is animated.
        const bool animated = kind != AuthoredCurve::kPosition || v == 1;
        start.value[v] = animated ? from : 0.0f;
        stop.value[v] = animated ? to : 0.0f;
        start.outSlope[v] = stop.inSlope[v] = start.inSlope[v] = stop.outSlope[v] = animated ? to - from : 0.0f;
    }
    curve.keys = { start, stop };
    return curve;
}

AnimationClip* CompiledClip(const char* name, float weightFrom, float weightTo, float yFrom, float yTo)
{
    AuthoredClip authored;
    authored.name = name;
    authored.wrapMode = 2;
    authored.curves = { LinearCurve(AuthoredCurve::kFloat, "", "Weight", weightFrom, weightTo),
        LinearCurve(AuthoredCurve::kPosition, "Body", "", yFrom, yTo) };
    // The caller gets either a fully compiled clip or null; a clip that fails to compile is
    // destroyed here.
    AnimationClip* clip = static_cast<AnimationClip*>(Object::Produce(&TypeRecords::AnimationClip, 0, kMemBaseObject, kCreateObjectDefault));
    if (clip != nullptr && !CompileClip(authored, *clip))
    {
        DestroySingleObject(clip);
        return nullptr;
    }
    return clip;
}

// The animator's part: bindings, settings and the pose, evaluated in the
// output's second pass.
class ProbeAnimator final : public ProbeOutputTarget
{
public:
    bool Build()
    {
        m_Clips[0] = CompiledClip("ProbeA", 1.0f, 3.0f, 0.0f, 1.0f);
        m_Clips[1] = CompiledClip("ProbeB", 10.0f, 6.0f, 2.0f, 0.0f);
        if (m_Clips[0] == nullptr || m_Clips[1] == nullptr)
            return false;
        m_Set = AnimationSetBindings::Create(m_Clips, 2, m_Allocator);
        if (m_Set == nullptr)
            return false;
        // The set's entries are read with the same index as m_Clips, so each table and binding
        // entry must pair clip c with entry c.
        const motus::ClipSet& set = *m_Set->clipSet;
        for (uint32_t c = 0; c < 2; ++c)
        {
            const motus::ClipSetEntry& entry = set.m_Entries[c];
            m_Tables[c] = ClipBindingTableOf(entry);
            m_Entries[c] = ClipBindingEntry{ m_Clips[c], entry.m_Word, &m_Tables[c] };
        }
        // The default values and the pose are both laid out by the set's value constant. The
        // settings must be filled before CreatePoseBuffer, which works from them.
        m_Defaults = motus::CreateValueArray(set.m_ValueConstant, m_Allocator);
        m_Settings.valueConstant = set.m_ValueConstant;
        m_Settings.bindingValueConstant = set.m_ValueConstant;
        m_Settings.defaultValues = m_Defaults;
        m_Settings.clipBindings = m_Entries;
        m_Settings.clipBindingCount = 2;
        m_Settings.entriesCarryCurveCounts = true;
        m_Pose = CreatePoseBuffer(m_Settings, m_Allocator);
        m_Input.state = &m_State;
        return m_Defaults != nullptr && m_Pose != nullptr;
    }

    PlayableHandle MakeGraph()
    {
        PlayableGraph* graph = NewProbeGraph();
        AnimationMixerPlayable* mixer = CreateAnimationPlayable<AnimationMixerPlayable>(*graph);
        // The weights add up to 0.75 rather than 1, so the printed values also depend on how the
        // mixer treats the missing quarter.
        const float weights[] = { 0.25f, 0.5f };
        for (int32_t c = 0; c < 2; ++c)
        {
            m_Playables[c] = CreateAnimationPlayable<AnimationClipPlayable>(*graph);
            m_Playables[c]->SetClip(m_Clips[c]);
            // Connect is not told c, yet the weight is set on input c: this relies on the two
            // connections landing in inputs 0 and 1 in loop order.
            Playable::Connect(m_Playables[c], mixer, 0, -1);
            mixer->SetInputWeight(c, weights[c]);
        }
        return PlayProbeGraph(*graph, mixer);
    }

    // The order runs from user to used: the graph, whose playables hold the clips, then the pose
    // and defaults, then the binding set made from the clips, and the clips last.
    void Destroy(const PlayableHandle& graph)
    {
        DestroyProbeGraph(graph);
        motus::DestroyPlayableEvalOutput(m_Pose, m_Allocator);
        motus::DestroyValueArray(m_Defaults, m_Allocator);
        AnimationSetBindings::Destroy(m_Set, m_Allocator);
        for (AnimationClip* clip : m_Clips)
            if (clip != nullptr)
                DestroySingleObject(clip);
    }

    void RunUpdatePass(int32_t pass) override
    {
        AnimationPlayable* root = m_Output != nullptr ? m_Output->FindRootAnimationPlayable() : nullptr;
        // Passes count from zero, so 1 is the second. Without an output or a root playable there
        // is nothing to evaluate and no line is printed.
        if (pass != 1 || root == nullptr)
            return;
        // Binding has to come before evaluation, because a node may be new or dirty; the pose
        // buffer is then prepared, filled from the root and finalized, in that order.
        Rebind(*root);
        PlayableEvaluationOutput output{ m_Pose, false };
        PreparePoseBuffer(m_Settings, m_Input, output);
        root->EvaluatePose(m_Settings, m_Input, output);
        FinalizePoseBuffer(m_Settings, m_Input, output);
        const motus::ValueArray& values = *m_Pose->m_Values;
        // Both clips animate the same float and the same position, so index 0 is read for each,
        // with component 1 as y. A printed -1 means that the set has no value of that kind.
        printf("animation pose a %.5f b %.5f weight %.5f y %.5f frame %d\n", m_Playables[0]->GetTime(), m_Playables[1]->GetTime(),
            values.m_FloatCount > 0 ? values.m_FloatValues.Get()[0] : -1.0f, values.m_PositionCount > 0 ? values.m_PositionValues.Get()[0][1] : -1.0f,
            s_Frame);
        fflush(stdout);
    }

private:
    // The animator's rebind pass: every node that is dirty or unbound binds
    // again, from the root down.
    void Rebind(AnimationPlayable& node)
    {
        if (node.IsBindingDirty() || !node.IsBound())
        {
            node.DeallocateBindings();
            node.AllocateBindings(m_Settings);
        }
        // The request is cleared on every visited node, including those whose bindings were still
        // good. Inputs without an animation playable are skipped.
        node.SetRebindRequested(false);
        for (int32_t i = 0; i < node.GetInputCount(); ++i)
            if (AnimationPlayable* input = node.FindAnimationInput(i))
                Rebind(*input);
    }

    motus::memory::MotusAllocator m_Allocator{ kMemAnimation };
    AnimationClip* m_Clips[2] = {};
    AnimationClipPlayable* m_Playables[2] = {};
    AnimationSetBindings* m_Set = nullptr;
    // m_Entries points into m_Tables and m_Settings points at m_Entries, so this object must not
    // be copied or moved after Build.
    motus::ClipBindingTable m_Tables[2];
    ClipBindingEntry m_Entries[2];
    motus::ValueArray* m_Defaults = nullptr;
    PlayableEvaluationSettings m_Settings;
    PlayableEvaluationState m_State;
    PlayableEvaluationInput m_Input;
    motus::PlayableEvalOutput* m_Pose = nullptr;
};

ProbeAnimator s_Animator;
PlayableHandle s_Graph;
}

void StepAnimationPlayableProbe(int frame)
{
    s_Frame = frame;
    if (frame == 1)
    {
        if (!s_Animator.Build())
        {
            printf("animation probe could not build its clips\n");
            fflush(stdout);
            return;
        }
        s_Graph = s_Animator.MakeGraph();
    }
    else if (frame == 5)
        s_Animator.Destroy(s_Graph);
}
