// Handles, connections, time and the evaluation of one graph.
#include "Runtime/Animation/Director/DirectorTestSupport.h"
#include <cfloat>
#include "Tests/Support/LogSink.h"

namespace
{
// Destruction has two steps: DestroyPlayable queues the playable, and ProcessPendingDestructions
// releases it. Handles stay valid between the two, so code that holds one may still reach the
// object until the queue has been processed.
TEST_F(DirectorTest, EveryCopyOfAHandleDiesWithItsObjectAndAReusedNodeIgnoresOldHandles)
{
    PlayableGraph* graph = MakeGraph();
    RecordingPlayable* playable = Add(graph, "a");
    const PlayableHandle first = playable->GetHandle();
    const PlayableHandle copy = first;
    EXPECT_TRUE(copy.IsValid());
    EXPECT_EQ(first.m_Handle, playable->GetHandle().m_Handle);
    graph->DestroyPlayable(first);
    EXPECT_TRUE(copy.IsValid()) << "queued, not yet released";
    graph->ProcessPendingDestructions();
    EXPECT_FALSE(first.IsValid());
    EXPECT_FALSE(copy.IsValid());
    EXPECT_EQ(0, graph->GetPlayableCount());

    // The pool hands the node out again; it answers only to the new handle.
    const PlayableHandle reused = Add(graph, "b")->GetHandle();
    // The node address is the same for the old and the new handle, yet only the new one is valid.
    // Comparing m_Handle therefore cannot tell whether two handles mean the same playable; IsValid
    // has to be asked.
    EXPECT_EQ(first.m_Handle, reused.m_Handle);
    EXPECT_TRUE(reused.IsValid());
    EXPECT_FALSE(first.IsValid());
}

// Unlike a playable, a graph loses its handle at once: Destroy kills the handle, while the graph
// object itself waits among the stopped graphs until ProcessGraphCommands runs.
TEST_F(DirectorTest, ADestroyedGraphsHandleIsDeadBeforeTheCommandIsApplied)
{
    PlayableGraph* graph = MakeGraph();
    const PlayableHandle handle = graph->GetHandle();
    EXPECT_EQ(graph, PlayableGraph::FromHandle(handle));
    PlayableGraph::Destroy(handle);
    EXPECT_FALSE(handle.IsValid());
    EXPECT_EQ(nullptr, PlayableGraph::FromHandle(handle));
    // The raw pointer is compared here while the object still exists. After ProcessGraphCommands
    // it must not be dereferenced.
    EXPECT_EQ(graph, GetDirectorManager().GetStoppedGraphs().front()) << "freed only when the command is applied";
    GetDirectorManager().ProcessGraphCommands();
    EXPECT_TRUE(GetDirectorManager().GetStoppedGraphs().empty());
}

TEST_F(DirectorTest, InputWeightsOutsideThePortsAreRefused)
{
    PlayableGraph* graph = MakeGraph();
    RecordingPlayable* mixer = Add(graph, "mixer");
    // Input port -1 appends a new input, so "a" lands on port 0 and "b" on port 1, each with a
    // starting weight of 1.
    ASSERT_TRUE(Playable::Connect(Add(graph, "a"), mixer, 0, -1));
    ASSERT_TRUE(Playable::Connect(Add(graph, "b"), mixer, 0, -1));
    mixer->SetInputWeight(1, 0.25f);
    struct Case { int32_t port; float weight; float expected; };
    // The rows share one mixer and depend on their order: the first expects the untouched weight 1
    // on port 0, the second then changes it to 0.5. The last expects the 0.25 set above. Reading a
    // port outside 0 to 1 gives -1, which no accepted weight can equal because negative weights
    // are refused.
    const Case cases[] = {
        {0, -0.5f, 1.0f},   // a negative weight changes nothing
        {0, 0.5f, 0.5f},
        {2, 0.5f, -1.0f},   // equal to the input count
        {-1, 0.5f, -1.0f},
        {1, -0.5f, 0.25f},
    };
    for (const Case& c : cases)
    {
        mixer->SetInputWeight(c.port, c.weight);
        EXPECT_EQ(c.expected, mixer->GetInputWeight(c.port)) << "port " << c.port << " weight " << c.weight;
    }
}

TEST_F(DirectorTest, ConnectionErrorsLogAndKeepTheFirstConnection)
{
    PlayableGraph* graph = MakeGraph();
    RecordingPlayable* first = Add(graph, "first");
    RecordingPlayable* second = Add(graph, "second");
    RecordingPlayable* child = Add(graph, "child");
    ASSERT_TRUE(Playable::Connect(child, first, 0, -1));

    LogCapture log;
    // Output 0 of the child already leads to "first", so the call fails before "second" gains an
    // input; its input count of 0 shows that no half-made connection is left behind.
    EXPECT_FALSE(Playable::Connect(child, second, 0, -1));
    EXPECT_TRUE(log.ExpectMessage("Cannot connect output 0, it is already connected, the tree topology will be invalid. Disconnect it first", kLogTypeError));
    EXPECT_EQ(first, child->GetOutput(0).playable);
    EXPECT_EQ(0, second->GetInputCount());

    EXPECT_FALSE(child->SetOutputConnection(second, 1));
    EXPECT_FALSE(child->SetOutputConnection(second, -2));
    EXPECT_TRUE(log.ExpectMessage("attempting to explicitely set an output connection to a non-existing port", kLogTypeError));
    EXPECT_TRUE(log.ExpectMessage("attempting to explicitely set an output connection to a non-existing port", kLogTypeError));

    // "first" has a single input at port 0, so ports 1 and 3 do not exist. Each refused call must
    // log its own port number and leave the real connection to the child in place.
    first->DisconnectInput(1);
    first->DisconnectOutput(-1);
    Playable::DisconnectInputAndContext(first, 3);
    EXPECT_TRUE(log.ExpectMessage("Attempt to disconnect invalid input (1)", kLogTypeError));
    EXPECT_TRUE(log.ExpectMessage("Attempt to disconnect invalid output (-1)", kLogTypeError));
    EXPECT_TRUE(log.ExpectMessage("Attempt to disconnect invalid input (3)", kLogTypeError));
    EXPECT_EQ(child, first->GetInput(0).playable);

    // An input reserved with the marker refuses a playable, and Connect
    // undoes the output step it took.
    ASSERT_TRUE(second->SetInputConnection(kReservedPlayablePort, -1));
    RecordingPlayable* other = Add(graph, "other");
    // Input port 0 is named explicitly so that the call meets the reserved input; -1 would append
    // a fresh one instead.
    EXPECT_FALSE(Playable::Connect(other, second, 0, 0));
    EXPECT_EQ(kReservedPlayablePort, second->GetInput(0).playable);
    EXPECT_EQ(nullptr, other->GetOutput(0).playable);
}

TEST_F(DirectorTest, MarkingAPlayableChangedMarksItsGraph)
{
    PlayableGraph* graph = MakeGraph();
    RecordingPlayable* parent = Add(graph, "parent");
    RecordingPlayable* child = Add(graph, "child");
    // Both flags are cleared first because setting up the graph and its playables may have raised
    // them. What is seen afterwards can then come only from Connect.
    graph->ClearFlag(kGraphStructureChanged);
    parent->ClearFlag(kPlayableConnectionsChanged);
    ASSERT_TRUE(Playable::Connect(child, parent, 0, -1));
    EXPECT_TRUE(parent->HasFlag(kPlayableConnectionsChanged));
    EXPECT_TRUE(graph->HasFlag(kGraphStructureChanged));
}

TEST_F(DirectorTest, TimeAdvancesByWrapMode)
{
    struct Case { const char* name; int32_t wrap; double duration; double start; double delta; double expectedTime; bool done; bool jumped; };
    // A jump means that the resulting time differs from the previous time plus the delta. Loop:
    // 0.75 + 0.5 = 1.25 wraps to 0.25, a jump. Hold and clamp both cut 1.25 to 1.0, but only hold
    // marks the playable done. With a delta of 1e-7 the difference is too small to count as a
    // jump.
    const Case cases[] = {
        {"loop over a zero duration", kPlayableWrapLoop, 0.0, 0.0, 0.5, 0.0, false, true},
        {"loop over a zero duration, tiny delta", kPlayableWrapLoop, 0.0, 0.0, 1e-7, 0.0, false, false},
        {"loop wraps", kPlayableWrapLoop, 1.0, 0.75, 0.5, 0.25, false, true},
        {"hold stops at the duration", kPlayableWrapHold, 1.0, 0.75, 0.5, 1.0, true, true},
        {"hold before the duration", kPlayableWrapHold, 1.0, 0.25, 0.5, 0.75, false, false},
        {"clamp", kPlayableWrapClamp, 1.0, 0.75, 0.5, 1.0, false, true},
        {"other mode", 7, 1.0, 0.75, 0.5, 1.25, false, false},
    };
    PlayableGraph* graph = MakeGraph();
    for (const Case& c : cases)
    {
        // A new playable for each row keeps the done and jumped flags of one case out of the next.
        RecordingPlayable* playable = Add(graph, c.name);
        playable->SetWrapMode(c.wrap);
        playable->SetDuration(c.duration);
        playable->SetTime(c.start);
        // A time given to SetTime survives one advance unchanged. This zero step uses that up, so
        // that the next call really adds the delta; without it the time would stay at the start
        // value.
        playable->AdvanceTime(0.0);
        playable->AdvanceTime(c.delta);
        EXPECT_DOUBLE_EQ(c.expectedTime, playable->GetTime()) << c.name;
        EXPECT_EQ(c.done, playable->HasFlag(kPlayableDone)) << c.name;
        EXPECT_EQ(c.jumped, playable->HasFlag(kPlayableTimeJumped)) << c.name;
    }
}

TEST_F(DirectorTest, HoldKeepsTheDurationAndASetTimeSurvivesTheNextAdvance)
{
    PlayableGraph* graph = MakeGraph();
    RecordingPlayable* held = Add(graph, "held");
    held->SetDuration(1.0);
    // No wrap mode is set, so this also pins the default: it stops at the duration and marks the
    // playable done. 2.0 is cut to 1.0, and a further 0.5 does not move it.
    held->AdvanceTime(2.0);
    held->AdvanceTime(0.5);
    EXPECT_EQ(1.0, held->GetTime());
    EXPECT_TRUE(held->HasFlag(kPlayableDone));

    RecordingPlayable* set = Add(graph, "set");
    set->AdvanceTime(0.2);
    set->SetTime(5.0);
    set->AdvanceTime(0.1);
    EXPECT_EQ(5.0, set->GetTime());
    // The advance that honours a set time leaves the previous time alone. It is still 0 from the
    // first advance, not 0.2, and the jump test below measures from that 0.
    EXPECT_EQ(0.0, set->GetPreviousTime());
    EXPECT_TRUE(set->HasFlag(kPlayableTimeJumped)) << "5 differs from 0 + 0.1";
    set->SetTime(0.1);
    set->AdvanceTime(0.1);
    EXPECT_FALSE(set->HasFlag(kPlayableTimeJumped)) << "0.1 is 0 + 0.1";
    EXPECT_FALSE(set->HasFlag(kPlayableTimeSet));
}

TEST_F(DirectorTest, AGraphWithoutOutputsWarnsOnEveryEvaluation)
{
    PlayableGraph* graph = MakeGraph();
    RecordingPlayable* playable = Add(graph, "a");
    LogCapture log;
    // Two rounds show that the warning is repeated and not given once per graph. The playable is
    // never prepared, since evaluation reaches playables through outputs.
    for (int i = 0; i < 2; ++i)
    {
        graph->NextFrame();
        graph->Evaluate(kEvaluatePhase, 0.1);
        EXPECT_TRUE(log.ExpectMessage("PlayableGraph being evaluated with no outputs. Playables will not be updated", kLogTypeWarning));
    }
    EXPECT_EQ(0, playable->prepared.load());
}

TEST_F(DirectorTest, EvaluationMultipliesWeightSpeedAndPlayStateDownAndPreparesASharedPlayableOnce)
{
    // root -> (a weight 0.5, speed 2) -> shared (speed 3)
    //      -> (b weight 0.25)         -> shared again
    PlayableGraph* graph = MakeGraph();
    RecordingPlayable* root = Add(graph, "root");
    RecordingPlayable* a = Add(graph, "a");
    RecordingPlayable* b = Add(graph, "b");
    RecordingPlayable* shared = Add(graph, "shared");
    ASSERT_TRUE(Playable::Connect(a, root, 0, -1));
    ASSERT_TRUE(Playable::Connect(b, root, 0, -1));
    ASSERT_TRUE(Playable::Connect(shared, a, 0, -1));
    // Only the input side is set here. The single output of "shared" already leads to "a", so
    // Connect would refuse a second parent.
    ASSERT_TRUE(b->SetInputConnection(shared, -1));
    root->SetInputWeight(0, 0.5f);
    root->SetInputWeight(1, 0.25f);
    a->SetSpeed(2.0);
    shared->SetSpeed(3.0);
    RecordingOutput* output = AddOutput(graph, root);

    graph->NextFrame();
    graph->Evaluate(kEvaluatePhase, 0.1);
    EXPECT_EQ(1, shared->prepared.load()) << "reached twice, prepared once";
    // The values come from the path through "a", which is walked first: weight 0.5 * 1 = 0.5,
    // speed 2 * 3 = 6, time 0.1 * 6 = 0.6. The path through "b" would have given weight 0.25 and
    // speed 3.
    EXPECT_FLOAT_EQ(0.5f, shared->lastEffectiveWeight);
    EXPECT_FLOAT_EQ(6.0f, shared->lastEffectiveSpeed);
    EXPECT_NEAR(0.6, shared->GetTime(), 1e-6);
    EXPECT_FLOAT_EQ(0.25f, b->lastEffectiveWeight);
    EXPECT_TRUE(output->IsSourceChanged()) << "the traversal met changed connections";

    // A paused child pauses its subtree, even where the subtree is shared:
    // the first path of the frame decides. A paused root pauses everything.
    a->SetPlayState(0);
    graph->NextFrame();
    graph->Evaluate(kEvaluatePhase, 0.1);
    EXPECT_EQ(2, root->prepared.load());
    EXPECT_EQ(1, a->prepared.load());
    EXPECT_EQ(1, shared->prepared.load());
    EXPECT_EQ(2, b->prepared.load());
    // "a" is set to play again, but the paused root above it wins, so no "state a 1" appears in
    // the events.
    a->SetPlayState(1);
    root->SetPlayState(0);
    graph->NextFrame();
    graph->Evaluate(kEvaluatePhase, 0.1);
    EXPECT_EQ(2, root->prepared.load());
    EXPECT_EQ(2, b->prepared.load());
    EXPECT_EQ(1, shared->prepared.load());
    // One row per frame, depth first, which puts "shared" before "b". An event marks a change of
    // the effective state: in the last frame "a" and "shared" are already paused, so only root and
    // "b" report.
    const std::vector<std::string> expected = {
        "state root 1", "state a 1", "state shared 1", "state b 1",
        "state a 0", "state shared 0",
        "state root 0", "state b 0",
    };
    EXPECT_EQ(expected, DirectorEvents());
}

TEST_F(DirectorTest, ScriptFrameDataCarriesTheImmediateAndTimeJumpFlags)
{
    FrameData data;
    data.frameId = 7;
    data.deltaTime = 0.5;
    // Weight and effective weight differ so that a mix-up of the two fields in the copy would
    // show.
    data.weight = 0.25f;
    data.effectiveWeight = 0.125f;
    data.effectiveSpeed = 2.0f;
    data.evaluationType = kEvaluateImmediately;
    const ScriptFrameData script = MakeScriptFrameData(data, true);
    EXPECT_EQ(7u, script.frameId);
    EXPECT_EQ(0.25f, script.weight);
    EXPECT_EQ(0.125f, script.effectiveWeight);
    EXPECT_EQ(kScriptFrameEvaluatedImmediately | kScriptFrameTimeJumped, script.flags);
    data.evaluationType = kEvaluatePhase;
    EXPECT_EQ(0u, MakeScriptFrameData(data, false).flags);
}
}
