/*
 * Several playable graphs are made, played, stopped and destroyed on set frames, and the callbacks
 * they receive are printed. Playables report their own state changes and destruction, while
 * prepares are only counted, and the phase callbacks print those counts. Between frames the graphs
 * are held by handle in s_Graphs, and s_Frame gives each line its frame number.
 */
#include "Tests/PlayerTestBuild/DirectorProbe.h"
#include <atomic>
#include <cstdio>
#include <string>
#include <vector>
#include "Runtime/Animation/Director/DirectorManager.h"
#include "Runtime/Animation/Director/Playable.h"
#include "Runtime/Animation/Director/PlayableGraph.h"
#include "Runtime/Animation/Director/PlayableOutput.h"
#include "Tests/PlayerTestBuild/DirectorProbeScripts.h"

namespace
{
int s_Frame = 0;
// In the order worker, main, script. Frame 2 relies on index 1 being the main graph.
PlayableHandle s_Graphs[3];

void Report(const std::string& line)
{
    printf("director %s frame %d\n", line.c_str(), s_Frame);
    fflush(stdout);
}

class ProbePlayable final : public Playable
{
public:
    // The flag is what CanEvaluateInParallel answers, so it decides whether the playable may be
    // prepared off the main thread.
    ProbePlayable(std::string name, bool parallel) : Playable(0), m_Name(std::move(name)), m_Parallel(parallel) {}

    bool CanEvaluateInParallel() const override { return m_Parallel; }
    // May run on a job, so it counts instead of printing. Relaxed order is enough, as the counter
    // guards no other data.
    void PrepareFrame(const PlayableTraversal&) override { prepared.fetch_add(1, std::memory_order_relaxed); }
    void OnPlayStateChanged(int32_t state) override { Report(m_Name + " state " + std::to_string(state)); }
    void OnDestroy() override
    {
        // The base class does its own clean-up before the line is written.
        Playable::OnDestroy();
        Report(m_Name + " destroyed");
    }

    std::atomic<int32_t> prepared{0};

private:
    std::string m_Name;
    bool m_Parallel;
};

// One function per phase, so every output asking for a phase shares it.
template<int32_t Phase>
void ReportPhase(const dynamic_array<PlayableOutput*>& outputs)
{
    std::string prepared;
    // The cast holds because each output with callbacks has a ProbePlayable as its source. The
    // script graph's root is another type, so it must keep its empty callback list.
    for (PlayableOutput* output : outputs)
        prepared += " " + std::to_string(static_cast<ProbePlayable*>(output->GetSourcePlayable())->prepared.load());
    Report("phase " + std::to_string(Phase) + " callback outputs " + std::to_string(outputs.size()) + " prepared" + prepared);
}

class ProbeOutput final : public PlayableOutput
{
public:
    ProbeOutput(PlayableGraph* graph, PlayableOutputFrameCallbacks callbacks)
        : PlayableOutput(ComputePlayableOutputNameHash("ProbeOutput"), graph), m_Callbacks(std::move(callbacks)) {}

    int32_t GetPlayableKind() const override { return 0; }
    void RegisterFrameCallbacks(PlayableOutputFrameCallbacks& callbacks) override
    {
        // Appends, so entries already in the list are kept.
        callbacks.insert(callbacks.end(), m_Callbacks.begin(), m_Callbacks.end());
    }
    void NotifyTopologyChanged() override {}

private:
    PlayableOutputFrameCallbacks m_Callbacks;
};

// A graph in the phase whose output's source is root (added first).
PlayableGraph* MakeGraph(int32_t phase, std::vector<Playable*> playables, PlayableOutputFrameCallbacks callbacks)
{
    PlayableGraph* graph = PlayableGraph::Create(GetDirectorManager());
    graph->SetPhase(phase);
    for (Playable* playable : playables)
        graph->AddPlayable(*playable);
    // Starts at 1 because playables[0] is the root. A graph of one playable makes no connection.
    for (size_t i = 1; i < playables.size(); ++i)
        Playable::Connect(playables[i], playables[0], 0, -1);
    ProbeOutput* output = new ProbeOutput(graph, std::move(callbacks));
    graph->AddOutput(*output);
    output->SetSourcePlayable(playables[0]);
    return graph;
}

void MakeAndPlayGraphs()
{
    // W and M both name ReportPhase<3> for phase 3, so one call can carry both outputs and print
    // two counts.
    PlayableGraph* worker = MakeGraph(3, {new ProbePlayable("W root", true), new ProbePlayable("W child", true)},
        {{&ReportPhase<3>, 3}, {&ReportPhase<5>, 5}, {&ReportPhase<6>, 6}});
    PlayableGraph* main = MakeGraph(2, {new ProbePlayable("M root", false)}, {{&ReportPhase<2>, 2}, {&ReportPhase<3>, 3}});
    PlayableGraph* script = MakeGraph(2, {new Playable(nullptr, PlayerTests::MessagePlayable::StaticClass(), 0)}, {});
    PlayableGraph* graphs[] = {worker, main, script};
    for (int i = 0; i < 3; ++i)
    {
        // A handle can be looked up later even if its graph is gone, which a raw pointer does not
        // allow.
        s_Graphs[i] = graphs[i]->GetHandle();
        graphs[i]->Play();
    }
}
}

void StepDirectorProbe(int frame)
{
    // Set before any graph work, since callbacks later in the same frame print it too.
    s_Frame = frame;
    switch (frame)
    {
        case 1:
            MakeAndPlayGraphs();
            break;
        case 2:
            // A handle whose graph no longer exists gives null, and the stop and play are then
            // skipped.
            if (PlayableGraph* main = PlayableGraph::FromHandle(s_Graphs[1]))
            {
                main->Stop();
                main->Play();
            }
            break;
        case 3:
        {
            // Made, played, stopped and destroyed within one step, so its handle is not stored in
            // s_Graphs.
            PlayableGraph* once = MakeGraph(2, {new ProbePlayable("C root", true)}, {});
            once->Play();
            once->Stop();
            PlayableGraph::Destroy(once->GetHandle());
            break;
        }
        case 4:
            for (const PlayableHandle& graph : s_Graphs)
                PlayableGraph::Destroy(graph);
            break;
        default:
            break;
    }
}
