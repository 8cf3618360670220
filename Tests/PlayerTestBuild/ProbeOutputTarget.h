#pragma once
// What the animation probes' stand-in animators share: the output target
// that keeps its one animation output, a graph played in phase 3 whose
// output is named as the animator's and fed by a source node, and the
// graph's end, which lets go of the output first.
#include "Runtime/Animation/Director/DirectorManager.h"
#include "Runtime/Animation/Playables/AnimationPlayableOutput.h"

class ProbeOutputTarget : public IAnimationOutputTarget
{
public:
    int32_t GetUpdateMode() const override { return kAnimationUpdateNormal; }
    void AddTargetOutput(AnimationPlayableOutput& output) override { m_Output = &output; }
    void RemoveTargetOutput(AnimationPlayableOutput& output) override
    {
        if (m_Output == &output)
            m_Output = nullptr;
    }
    void OnOutputTopologyChanged(AnimationPlayableOutput&, AnimationPlayable*) override {}

protected:
    ~ProbeOutputTarget() = default;

    PlayableGraph* NewProbeGraph() const
    {
        PlayableGraph* graph = PlayableGraph::Create(GetDirectorManager());
        graph->SetPhase(3);
        return graph;
    }
    // The output on source, then the graph playing.
    PlayableHandle PlayProbeGraph(PlayableGraph& graph, Playable* source)
    {
        AnimationPlayableOutput* output = CreateAnimationPlayableOutput(graph, "AnimatorOuput");
        output->SetTargetAnimator(this);
        output->SetSourcePlayable(source);
        m_Output = output;
        graph.Play();
        return graph.GetHandle();
    }
    void DestroyProbeGraph(const PlayableHandle& graph)
    {
        if (m_Output != nullptr)
            m_Output->OnAnimatorDestroyed(static_cast<IAnimationOutputTarget*>(this));
        PlayableGraph::Destroy(graph);
        GetDirectorManager().ProcessGraphCommands();
    }

    AnimationPlayableOutput* m_Output = nullptr;
};
