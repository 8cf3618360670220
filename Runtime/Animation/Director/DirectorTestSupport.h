/*
 * Gives director tests playables and outputs whose calls can be checked afterwards.
 * RecordingPlayable counts its preparations and copies the traversal's values, and it writes named
 * events to one shared list. RecordingOutput registers the callbacks a test gave it and counts
 * topology changes. The DirectorTest fixture builds graphs from both, clears the shared list
 * around each test, and destroys the graphs that are left in the director.
 */
#pragma once
// Native playables and an output that record what the graph and the director
// do to them, and a fixture that leaves no graph behind.
#include <gtest/gtest.h>
#include <atomic>
#include <string>
#include <vector>
#include "Runtime/Animation/Director/DirectorManager.h"
#include "Runtime/Animation/Director/Playable.h"
#include "Runtime/Animation/Director/PlayableGraph.h"
#include "Runtime/Animation/Director/PlayableOutput.h"
#include "Tests/Support/LogSink.h"

// The events of one test, in order.
inline std::vector<std::string>& DirectorEvents()
{
    // One list for the whole process, so events would leak from test to test if the fixture did
    // not clear it.
    static std::vector<std::string> events;
    return events;
}

class RecordingPlayable : public Playable
{
public:
    // Kind 0 is the kind RecordingOutput reports, and no script object is attached.
    explicit RecordingPlayable(std::string name, bool parallel = true)
        : Playable(0), m_Name(std::move(name)), m_Parallel(parallel) {}

    bool CanEvaluateInParallel() const override { return m_Parallel; }
    void PrepareFrame(const PlayableTraversal& traversal) override
    {
        // The counter is atomic because a parallel playable may be prepared on a worker thread.
        ++prepared;
        lastEffectiveWeight = traversal.data->effectiveWeight;
        lastEffectiveSpeed = traversal.data->effectiveSpeed;
        lastDeltaTime = traversal.data->deltaTime;
        // The event list has no lock, so a playable that may run on a worker leaves its
        // preparation out of it. Tests that check the order of preparation need parallel set to
        // false.
        if (!m_Parallel)
            DirectorEvents().push_back("prepare " + m_Name);
    }
    void OnPlayStateChanged(int32_t state) override
    {
        DirectorEvents().push_back("state " + m_Name + " " + std::to_string(state));
        if (onPlayStateChanged)
            onPlayStateChanged(state);
    }

    std::atomic<int32_t> prepared{0};
    float lastEffectiveWeight = 0.0f;
    float lastEffectiveSpeed = 0.0f;
    // Starts at -1 so that a frame prepared with a delta of 0 can be told from no preparation.
    double lastDeltaTime = -1.0;
    // A plain function pointer, so a lambda given here cannot capture anything. It runs after the
    // state event has been recorded.
    void (*onPlayStateChanged)(int32_t) = nullptr;

private:
    std::string m_Name;
    bool m_Parallel;
};

class RecordingOutput : public PlayableOutput
{
public:
    RecordingOutput(PlayableGraph* graph, std::vector<PlayableOutputFrameCallback> callbacks = {})
        : PlayableOutput(ComputePlayableOutputNameHash("RecordingOutput"), graph), m_Callbacks(std::move(callbacks)) {}

    int32_t GetPlayableKind() const override { return 0; }
    void RegisterFrameCallbacks(PlayableOutputFrameCallbacks& callbacks) override
    {
        callbacks.insert(callbacks.end(), m_Callbacks.begin(), m_Callbacks.end());
    }
    void NotifyTopologyChanged() override { ++topologyChanges; }

    int32_t topologyChanges = 0;

private:
    std::vector<PlayableOutputFrameCallback> m_Callbacks;
};

class DirectorTest : public ::testing::Test
{
protected:
    void SetUp() override { DirectorEvents().clear(); }
    void TearDown() override
    {
        // Destroying a graph without outputs warns.
        LogCapture log(LogCapture::kAllowErrors);
        DirectorManager& director = GetDirectorManager();
        // Commands the test left queued are applied first, so that the lists walked below are up
        // to date.
        director.ProcessGraphCommands();
        for (IntrusiveList<PlayableGraph>* list : {&director.GetPlayingGraphs(), &director.GetStoppedGraphs()})
        {
            // The front is read anew on each pass. The loop ends because Destroy followed by
            // ProcessGraphCommands takes the graph off its list; without the second call the same
            // graph could stay in front.
            while (PlayableGraph* graph = list->front())
            {
                PlayableGraph::Destroy(graph->GetHandle());
                director.ProcessGraphCommands();
            }
        }
        // Destroying the graphs can itself record events, so the list is emptied again at the end.
        DirectorEvents().clear();
    }

    PlayableGraph* MakeGraph() { return PlayableGraph::Create(GetDirectorManager()); }

    RecordingPlayable* Add(PlayableGraph* graph, const char* name, bool parallel = true)
    {
        RecordingPlayable* playable = new RecordingPlayable(name, parallel);
        graph->AddPlayable(*playable);
        return playable;
    }

    RecordingOutput* AddOutput(PlayableGraph* graph, Playable* source, std::vector<PlayableOutputFrameCallback> callbacks = {})
    {
        RecordingOutput* output = new RecordingOutput(graph, std::move(callbacks));
        graph->AddOutput(*output);
        output->SetSourcePlayable(source);
        return output;
    }
};
