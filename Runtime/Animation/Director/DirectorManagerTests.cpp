// The director: commands, phases, their gates and callbacks, the worker
// list, and the connection-block pool.
#include "Runtime/Animation/Director/DirectorTestSupport.h"
#include <atomic>
#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"
#include "Runtime/Player/PlayerLoop/PlayerLoop.h"

namespace
{
std::vector<std::string> s_CallbackLog;

// The entry holds the number of outputs passed in one call, so A x2 means one call with two
// outputs, not two calls.
void RecordCallbackA(const dynamic_array<PlayableOutput*>& outputs) { s_CallbackLog.push_back("A x" + std::to_string(outputs.size())); }
void RecordCallbackB(const dynamic_array<PlayableOutput*>& outputs) { s_CallbackLog.push_back("B x" + std::to_string(outputs.size())); }

class DirectorPhaseTest : public DirectorTest
{
protected:
    void SetUp() override
    {
        DirectorTest::SetUp();
        s_CallbackLog.clear();
    }

    // A playing graph of one root with an output, in the phase.
    RecordingPlayable* MakePlayingGraph(int32_t phase, bool parallel = true, std::vector<PlayableOutputFrameCallback> callbacks = {})
    {
        PlayableGraph* graph = MakeGraph();
        graph->SetPhase(phase);
        RecordingPlayable* root = Add(graph, "root", parallel);
        AddOutput(graph, root, std::move(callbacks));
        // Only queued: the graph is on no evaluation list until the caller processes the commands
        // or runs a phase.
        graph->Play();
        return root;
    }
};

// Both commands wait in the queue and one call applies them in order, so the root sees state 1 and
// then 0 although no phase ran between them.
TEST_F(DirectorPhaseTest, PlayThenStopInOneFrameStartsThenStopsTheGraph)
{
    PlayableGraph* graph = MakeGraph();
    RecordingPlayable* root = Add(graph, "root");
    AddOutput(graph, root);
    graph->Play();
    graph->Stop();
    EXPECT_TRUE(DirectorEvents().empty()) << "nothing happens before the commands are applied";
    GetDirectorManager().ProcessGraphCommands();
    const std::vector<std::string> expected = {"state root 1", "state root 0"};
    EXPECT_EQ(expected, DirectorEvents());
    EXPECT_FALSE(graph->HasFlag(kGraphPlaying));
    EXPECT_EQ(graph, GetDirectorManager().GetStoppedGraphs().front());
    EXPECT_TRUE(GetDirectorManager().GetPlayingGraphs().empty());
    EXPECT_TRUE(root->HasFlag(kPlayableGraphStopSent));
    // Masking both bits and comparing with one also proves that the start bit is no longer set
    // once the stop is sent.
    EXPECT_EQ(kPlayableGraphStopSent, root->GetFlags() & (kPlayableGraphStartSent | kPlayableGraphStopSent));
}

PlayableGraph* s_GraphToStop = nullptr;
// Stops the graph from inside its own start. The pointer is cleared so that this happens once, and
// the state 0 that the stop itself brings is ignored.
void StopGraphOnce(int32_t state)
{
    if (state == 1 && s_GraphToStop != nullptr)
    {
        s_GraphToStop->Stop();
        s_GraphToStop = nullptr;
    }
}

// Pass 1 applies Play, whose state change queues Stop on the emptied stack; pass 2 applies that
// Stop; pass 3 finds nothing and ends the call.
TEST_F(DirectorPhaseTest, ACommandQueuedWhileApplyingCommandsIsAppliedInTheSameCall)
{
    PlayableGraph* graph = MakeGraph();
    RecordingPlayable* root = Add(graph, "root");
    AddOutput(graph, root);
    root->onPlayStateChanged = &StopGraphOnce;
    s_GraphToStop = graph;
    graph->Play();
    GetDirectorManager().ProcessGraphCommands();
    EXPECT_EQ(graph, GetDirectorManager().GetStoppedGraphs().front());
    const std::vector<std::string> expected = {"state root 1", "state root 0"};
    EXPECT_EQ(expected, DirectorEvents());
}

TEST_F(DirectorPhaseTest, PhasesEvaluateTheirGraphsWithTheDeltaOfTheirTimeUpdateMode)
{
    // The deltas are powers of two, so they pass from float to double unchanged and can be
    // compared with double literals.
    struct Case { int32_t phase; int32_t mode; double expectedDelta; bool evaluated; };
    const Case cases[] = {
        {3, kGraphTimeDirector, 0.25, true},
        {3, kGraphTimeScaled, 0.25, true},
        {3, kGraphTimeUnscaled, 0.5, true},
        {3, kGraphTimeManual, 0.0, false},   // never queued to play
        {0, kGraphTimeDirector, 0.125, true}, // the fixed frame record
        {2, kGraphTimeDirector, 0.0, false},  // another phase
    };
    DirectorManager& director = GetDirectorManager();
    for (const Case& c : cases)
    {
        PlayableGraph* graph = MakeGraph();
        graph->SetPhase(c.phase);
        graph->SetTimeUpdateMode(c.mode);
        RecordingPlayable* root = Add(graph, "root");
        AddOutput(graph, root);
        graph->Play();
        director.ProcessGraphCommands();
        director.PrepareFrame(1.0f, 0.25f, 0.5f);
        director.PrepareFixedFrame(1.0f, 0.125f, 0.5f);
        // The phase 2 case runs phase 3 instead, to show that a graph stays idle in a phase that
        // is not its own.
        director.RunPhase(c.phase == 2 ? 3 : c.phase);
        EXPECT_EQ(c.evaluated ? 1 : 0, root->prepared.load()) << "phase " << c.phase << " mode " << c.mode;
        if (c.evaluated)
        {
            EXPECT_DOUBLE_EQ(c.expectedDelta, root->lastDeltaTime) << "mode " << c.mode;
        }
        PlayableGraph::Destroy(graph->GetHandle());
        director.ProcessGraphCommands();
    }
}

TEST_F(DirectorPhaseTest, WorkerGraphsFinishOnJobsBeforeTheMainThreadListRuns)
{
    std::vector<RecordingPlayable*> workers;
    for (int i = 0; i < 8; ++i)
        workers.push_back(MakePlayingGraph(3));
    RecordingPlayable* mainThread = MakePlayingGraph(3, false);
    DirectorManager& director = GetDirectorManager();
    director.ProcessGraphCommands();
    EXPECT_EQ(8u, director.GetWorkerList(3).size());
    ASSERT_EQ(1u, director.GetMainThreadList(3).size());
    EXPECT_EQ(mainThread->GetGraph(), director.GetMainThreadList(3)[0].graph);
    // Applying the Play commands logged start events, which would otherwise precede the entry
    // expected below.
    DirectorEvents().clear();

    director.PrepareFrame(1.0f, 0.1f, 0.1f);
    director.EvaluatePhase(3);
    for (RecordingPlayable* worker : workers)
        EXPECT_EQ(1, worker->prepared.load());
    EXPECT_EQ(1, mainThread->prepared.load());
    // One entry for nine prepared roots: the workers leave none in this log, so they are checked
    // by their counters instead.
    const std::vector<std::string> expected = {"prepare root"};
    EXPECT_EQ(expected, DirectorEvents());
}

// Starts at -1, which no count can equal, so a main-thread root that never ran is not mistaken for
// one that saw no finished worker.
std::atomic<int32_t> s_WorkersDoneWhenMainRan{-1};
std::vector<RecordingPlayable*>* s_Workers = nullptr;

class OrderCheckingPlayable : public RecordingPlayable
{
public:
    OrderCheckingPlayable() : RecordingPlayable("main", false) {}
    void PrepareFrame(const PlayableTraversal& traversal) override
    {
        RecordingPlayable::PrepareFrame(traversal);
        // Taken at the moment the main-thread root is prepared: a worker graph not yet evaluated
        // would make the sum fall short of 16.
        int32_t done = 0;
        for (RecordingPlayable* worker : *s_Workers)
            done += worker->prepared.load();
        s_WorkersDoneWhenMainRan = done;
    }
};

TEST_F(DirectorPhaseTest, TheMainThreadListRunsAfterEveryWorkerGraph)
{
    std::vector<RecordingPlayable*> workers;
    for (int i = 0; i < 16; ++i)
        workers.push_back(MakePlayingGraph(4));
    s_Workers = &workers;
    PlayableGraph* graph = MakeGraph();
    graph->SetPhase(4);
    OrderCheckingPlayable* main = new OrderCheckingPlayable();
    graph->AddPlayable(*main);
    AddOutput(graph, main);
    graph->Play();
    // RunPhase applies the seventeen queued Play commands itself before evaluating, so no separate
    // command call is needed.
    GetDirectorManager().RunPhase(4);
    EXPECT_EQ(16, s_WorkersDoneWhenMainRan.load());
    // The vector is local to this test, so the global must not keep pointing at it.
    s_Workers = nullptr;
}

TEST_F(DirectorPhaseTest, OutputCallbacksRunOncePerDistinctCallbackWithAllItsOutputs)
{
    MakePlayingGraph(3, true, {{&RecordCallbackA, 3}, {&RecordCallbackB, 5}});
    MakePlayingGraph(3, true, {{&RecordCallbackA, 3}});
    MakePlayingGraph(3, true, {{&RecordCallbackB, 3}});
    DirectorManager& director = GetDirectorManager();
    director.RunPhase(3);
    director.RunPhase(5);
    // Phase 3 gathers A from the first two graphs and B from the third; phase 5 has B from the
    // first graph alone. The same function asked for in two phases thus runs once in each.
    const std::vector<std::string> expected = {"A x2", "B x1", "B x1"};
    EXPECT_EQ(expected, s_CallbackLog);
}

TEST_F(DirectorPhaseTest, ImmediateEvaluationRunsTheCallbacksInPhaseOrder)
{
    PlayableGraph* graph = MakeGraph();
    RecordingPlayable* root = Add(graph, "root");
    AddOutput(graph, root, {{&RecordCallbackB, 6}, {&RecordCallbackA, 1}});
    AddOutput(graph, root, {{&RecordCallbackA, 1}});
    graph->SetFlag(kGraphEvaluateWhenNotPlaying);
    graph->EvaluateImmediately(0.0);
    // The graph is never played, so the manager's phase lists play no part. B is added first but
    // for phase 6, and A twice for phase 1, hence A x2 before B x1.
    const std::vector<std::string> expected = {"A x2", "B x1"};
    EXPECT_EQ(expected, s_CallbackLog);
    EXPECT_FALSE(graph->HasFlag(kGraphEvaluateWhenNotPlaying));
    EXPECT_TRUE(root->HasFlag(kPlayableGraphStartSent));
}

TEST_F(DirectorPhaseTest, TheLoopStepsRunTheirPhasesOnlyUnderTheirGates)
{
    RecordingPlayable* phase3 = MakePlayingGraph(3);
    RecordingPlayable* phase6 = MakePlayingGraph(6);
    GetDirectorManager().ProcessGraphCommands();
    PlayerLoopCallbacks& loop = GetPlayerLoopCallbacks();
    ASSERT_NE(nullptr, loop.steps[kPlayerLoopDirectorPhase3Slot]);
    ASSERT_NE(nullptr, loop.steps[kPlayerLoopDirectorPhase6Slot]);
    // These globals outlive the test and are put back at its end. The loop below uses EXPECT
    // rather than ASSERT, so a failing case still reaches the restoring lines.
    const bool running = g_GameWorldRunningThisFrame;
    const bool rendering = g_RenderingThisFrame;

    // The counts are running totals over the cases: phase 3 stays at 0 while the world is stopped,
    // then goes to 1 and 2, with rendering off or on.
    struct Case { bool running; bool rendering; int32_t phase3; int32_t phase6; };
    // No graphics device in this test: phase 6 never runs.
    const Case cases[] = {{false, true, 0, 0}, {true, false, 1, 0}, {true, true, 2, 0}};
    for (const Case& c : cases)
    {
        g_GameWorldRunningThisFrame = c.running;
        g_RenderingThisFrame = c.rendering;
        // The prepare steps are not run here, so the graph is moved to its next frame by hand.
        phase3->GetGraph()->NextFrame();
        loop.steps[kPlayerLoopDirectorPhase3Slot]();
        loop.steps[kPlayerLoopDirectorPhase6Slot]();
        EXPECT_EQ(c.phase3, phase3->prepared.load());
        EXPECT_EQ(c.phase6, phase6->prepared.load());
    }
    g_GameWorldRunningThisFrame = running;
    g_RenderingThisFrame = rendering;
}

TEST_F(DirectorTest, ConnectionBlocksMoveUpSizeClassesAndTheLargestDoublesInPlace)
{
    PlayableGraph* graph = MakeGraph();
    RecordingPlayable* mixer = Add(graph, "mixer");
    struct Case { int32_t inputs; int32_t sizeClass; size_t capacity; };
    // Class s has room for 4 << s inputs, so 40 exceeds the 32 of class 3 and needs class 4 with
    // 64. For 65 there is no class 5, and the arrays double to 128. The input counts are
    // cumulative: each case connects only the difference from the one before.
    const Case cases[] = {{3, 0, 4}, {5, 1, 8}, {9, 2, 16}, {40, 4, 64}, {65, 4, 128}};
    int32_t connected = 0;
    for (const Case& c : cases)
    {
        for (; connected < c.inputs; ++connected)
            ASSERT_TRUE(mixer->SetInputConnection(nullptr, -1));
        EXPECT_EQ(c.inputs, mixer->GetInputCount());
        EXPECT_EQ(c.sizeClass, mixer->GetConnectionSizeClass()) << c.inputs << " inputs";
        EXPECT_EQ(1, mixer->GetOutputCount()) << "the outputs move along";
    }
}

// Both takes find the stack empty and make a block, giving 2 in total. Refill adds 2 more, which
// stay free, so the in-use count remains 2. It also clears the flag, so the second call returns at
// once.
TEST_F(DirectorTest, AFrameAfterAClassRanDryDoublesIt)
{
    ConnectionBlockPool pool;
    ConnectionBlock* first = pool.Take(2);
    ConnectionBlock* second = pool.Take(2);
    EXPECT_EQ(2, pool.GetTotalCount(2));
    EXPECT_EQ(2, pool.GetInUseCount(2));
    pool.Refill();
    EXPECT_EQ(4, pool.GetTotalCount(2));
    EXPECT_EQ(2, pool.GetInUseCount(2));
    EXPECT_EQ(0, pool.GetTotalCount(1)) << "a class never used stays empty";
    pool.Refill();
    EXPECT_EQ(4, pool.GetTotalCount(2)) << "no class ran dry since";
    // The pool's destructor frees only what is on its free stacks, so both blocks go back before
    // it runs.
    pool.Return(first);
    pool.Return(second);
    EXPECT_EQ(0, pool.GetInUseCount(2));
}

TEST_F(DirectorTest, ThePlayablePoolStartsWithItsNodesAndMakesMoreAtVersionTen)
{
    // The two starting nodes at version 11 serve a and b; c has to be made afresh and carries the
    // version of new nodes.
    HandleNodePool pool(2, 11);
    PlayableHandleNode* a = pool.Take(nullptr);
    PlayableHandleNode* b = pool.Take(nullptr);
    PlayableHandleNode* c = pool.Take(nullptr);
    EXPECT_EQ(11, a->version);
    EXPECT_EQ(11, b->version);
    EXPECT_EQ(HandleNodePool::kNewNodeVersion, c->version);
    pool.Return(a);
    pool.Return(b);
    pool.Return(c);
}
}

namespace
{
void RecordPhase2(const dynamic_array<PlayableOutput*>&) { s_CallbackLog.push_back("phase 2"); }
void RecordPhase3(const dynamic_array<PlayableOutput*>&) { s_CallbackLog.push_back("phase 3"); }
void RecordPhase4(const dynamic_array<PlayableOutput*>&) { s_CallbackLog.push_back("phase 4"); }
void RecordPhase5(const dynamic_array<PlayableOutput*>&) { s_CallbackLog.push_back("phase 5"); }

TEST_F(DirectorPhaseTest, ThePlayerLoopRunsThePhasesInLoopOrderAndAppliesCommandsBeforeAPhase)
{
    // Registered in reverse, so only the loop's order can sort them.
    MakePlayingGraph(5, true, {{&RecordPhase5, 5}});
    MakePlayingGraph(4, true, {{&RecordPhase4, 4}});
    RecordingPlayable* third = MakePlayingGraph(3, true, {{&RecordPhase3, 3}});
    MakePlayingGraph(2, true, {{&RecordPhase2, 2}});
    PlayerLoop();
    const std::vector<std::string> expected = {"phase 2", "phase 3", "phase 4", "phase 5"};
    EXPECT_EQ(expected, s_CallbackLog);
    EXPECT_EQ(1, third->prepared.load());

    // A stop queued between frames is applied by the first phase step.
    third->GetGraph()->Stop();
    s_CallbackLog.clear();
    PlayerLoop();
    // Applying the stop rebuilds the lists from the playing graphs, which drops the phase 3
    // callback along with its graph; the other three stay.
    const std::vector<std::string> withoutThird = {"phase 2", "phase 4", "phase 5"};
    EXPECT_EQ(withoutThird, s_CallbackLog);
    EXPECT_EQ(third->GetGraph(), GetDirectorManager().GetStoppedGraphs().front());
}
}
