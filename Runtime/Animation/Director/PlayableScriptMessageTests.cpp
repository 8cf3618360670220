// Script-driven playables: the six messages in the order a graph's life
// sends them, the method tables shared per class, and a script reload
// leaving old indices with nothing.
#include "Runtime/Animation/Director/DirectorTestSupport.h"
#include <string>
#include <vector>
#include "Runtime/Animation/Director/DirectorMessageTestSupport.h"
#include "Runtime/Mono/ScriptingThinOperations.h"
#include "Tests/Support/EngineScriptRegistry.h"

namespace PlayableScriptMessageTests
{
constexpr const char* kImage = "PlayableScriptMessageTests.dll";
typedef std::vector<std::string> Names;

// One log shared by all the script classes here; it outlives each test, so SetUp has to empty it.
Names& Received()
{
    static Names s_Received;
    return s_Received;
}

// The script side's frame data: the director's layout.
struct TestFrameData : ScriptFrameData
{
    TARVO_STRUCT_NAMED(TestFrameData, "FrameData", "Tests", kImage)
};

class MessagePlayable : public ScriptObject
{
    TARVO_CLASS_NAMED(MessagePlayable, ScriptObject, "MessagePlayable", "Tests", kImage)
public:
    // std::to_string writes six decimals, so cutting to four characters turns 0.500000 into
    // "0.50", the form the expected lists use.
    void PrepareFrame(TestFrameData data) { Received().push_back("PrepareFrame " + std::to_string(data.deltaTime).substr(0, 4)); }
    void ProcessFrame(TestFrameData data, Ref<ScriptObject> user)
    {
        Received().push_back(std::string("ProcessFrame ") + std::to_string(data.weight).substr(0, 4) + (user.IsNull() ? " null" : " object"));
    }
    void OnDestroy() { Received().push_back("OnDestroy"); }
    // The frame data goes unused but must stay in the signature, since the lookup accepts only
    // methods whose parameters fit the message.
    void OnPlayStateChanged(TestFrameData, int32_t state) { Received().push_back("OnPlayStateChanged " + std::to_string(state)); }
    void OnGraphStart() { Received().push_back("OnGraphStart"); }
    void OnGraphStop() { Received().push_back("OnGraphStop"); }
};

// Inherits every message.
class DerivedMessagePlayable : public MessagePlayable
{
    TARVO_CLASS_NAMED(DerivedMessagePlayable, MessagePlayable, "DerivedMessagePlayable", "Tests", kImage)
};

// Declares no message at all, so the lookup gives -1 for it.
class SilentPlayable : public ScriptObject
{
    TARVO_CLASS_NAMED(SilentPlayable, ScriptObject, "SilentPlayable", "Tests", kImage)
};

// Methods of the message names that take what the messages do not pass.
class MismatchedPlayable : public ScriptObject
{
    TARVO_CLASS_NAMED(MismatchedPlayable, ScriptObject, "MismatchedPlayable", "Tests", kImage)
public:
    // Each of these records "mismatched" if it is ever called, so a lookup that matched by name
    // alone would show up in the log.
    void PrepareFrame(int32_t) { Received().push_back("mismatched"); }
    void OnGraphStart(Ref<ScriptObject>) { Received().push_back("mismatched"); }
    void OnPlayStateChanged(TestFrameData, TestFrameData) { Received().push_back("mismatched"); }
};

// Stands in for the engine's script playable base: its messages are the
// base behaviour, never looked up.
class PlayableBaseStandIn : public ScriptObject
{
    TARVO_CLASS_NAMED(PlayableBaseStandIn, ScriptObject, "PlayableBaseStandIn", "Tests", kImage)
public:
    void OnGraphStart() { Received().push_back("base start"); }
};

class BelowTheBase : public PlayableBaseStandIn
{
    TARVO_CLASS_NAMED(BelowTheBase, PlayableBaseStandIn, "BelowTheBase", "Tests", kImage)
};

void EnsureRegistered()
{
    // The static initializer registers the classes once per process; later calls only check the
    // stored error count again, so a failed registration fails every test of the fixture.
    static const int32_t s_Errors = [] {
        ScriptRegistration r(kImage);
        r.Class<TestFrameData>("Tests", "FrameData");
        auto messages = r.Class<MessagePlayable>("Tests", "MessagePlayable");
        AddDirectorMessageMethods(messages);
        // Registered without methods of its own, so whatever the lookup finds for it is inherited
        // from MessagePlayable.
        r.Class<DerivedMessagePlayable>("Tests", "DerivedMessagePlayable");
        r.Class<SilentPlayable>("Tests", "SilentPlayable");
        // The methods have to be registered for the test to mean anything: the lookup then finds
        // the names and must turn them down for their parameters.
        r.Class<MismatchedPlayable>("Tests", "MismatchedPlayable")
            .TARVO_METHOD(MismatchedPlayable, PrepareFrame)
            .TARVO_METHOD(MismatchedPlayable, OnGraphStart)
            .TARVO_METHOD(MismatchedPlayable, OnPlayStateChanged);
        r.Class<PlayableBaseStandIn>("Tests", "PlayableBaseStandIn").TARVO_METHOD(PlayableBaseStandIn, OnGraphStart);
        r.Class<BelowTheBase>("Tests", "BelowTheBase");
        return r.GetErrorCount();
    }();
    EXPECT_EQ(0, s_Errors);
}

class PlayableScriptMessageTest : public DirectorTest
{
protected:
    void SetUp() override
    {
        DirectorTest::SetUp();
        EnsureEngineScriptRegistry();
        EnsureRegistered();
        // Cleared last, so a test starts with an empty log whatever the setup or an earlier test
        // recorded.
        Received().clear();
    }

    // A graph in phase 2 whose root carries a new object of the class.
    Playable* MakeScriptGraph(const ScriptClass* klass)
    {
        PlayableGraph* graph = MakeGraph();
        Playable* root = new Playable(nullptr, klass, 0);
        // The graph takes ownership of the playable here, so tests never delete the root
        // themselves.
        graph->AddPlayable(*root);
        AddOutput(graph, root);
        return root;
    }

    // Phase 2 is where a new graph runs, so this evaluates every playing graph the tests make. A
    // play command queued just before is applied within this call too, which is why tests need no
    // ProcessGraphCommands after Play.
    void RunFrame(float delta)
    {
        DirectorManager& director = GetDirectorManager();
        director.PrepareFrame(1.0f, delta, delta);
        director.RunPhase(2);
    }
};

TEST_F(PlayableScriptMessageTest, AGraphsLifeSendsTheMessagesInOrderWhicheverWayItEnds)
{
    struct Case
    {
        const char* name;
        bool stopFirst;
    };
    // Stopping sends the stop itself; a destroyed playing graph gets it
    // from the destruction.
    const Case cases[] = {{"stopped, then destroyed", true}, {"destroyed while playing", false}};
    // The play command gives the first two entries and the frame of 0.5 gives the third. On the
    // way out the play state falls to 0 before the graph stop is sent, and OnDestroy comes when
    // the playable is deleted.
    const Names expected = {"OnGraphStart", "OnPlayStateChanged 1", "PrepareFrame 0.50", "OnPlayStateChanged 0", "OnGraphStop", "OnDestroy"};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Both cases write to the same log, so the second would otherwise start with the first
        // one's messages.
        Received().clear();
        Playable* root = MakeScriptGraph(MessagePlayable::StaticClass());
        PlayableGraph* graph = root->GetGraph();
        graph->Play();
        // MakeGraph's graph loses the parallel flag in Play, because a root with a script class
        // reports that it cannot be evaluated in parallel.
        EXPECT_FALSE(graph->HasFlag(kGraphEvaluateInParallel));
        RunFrame(0.5f);
        if (c.stopFirst)
            graph->Stop();
        // Destroy only queues the work; the graph and its root are freed by ProcessGraphCommands,
        // so neither pointer may be used after that call.
        PlayableGraph::Destroy(graph->GetHandle());
        GetDirectorManager().ProcessGraphCommands();
        EXPECT_EQ(expected, Received());
    }
}

TEST_F(PlayableScriptMessageTest, ProcessFrameHandsTheFrameDataAndTheUserDataOn)
{
    Playable* root = MakeScriptGraph(MessagePlayable::StaticClass());
    FrameData data;
    data.weight = 0.25f;
    // Calls the playable directly, with no Play and no frame, so the log holds nothing but the two
    // ProcessFrame entries.
    root->ProcessFrame(data, Scripting::NewObject(SilentPlayable::StaticClass()));
    root->ProcessFrame(data, nullptr);
    EXPECT_EQ((Names{"ProcessFrame 0.25 object", "ProcessFrame 0.25 null"}), Received());
}

TEST_F(PlayableScriptMessageTest, TheTableIsLookedUpOncePerClassAndOnlyFittingMethodsCount)
{
    DirectorManager& director = GetDirectorManager();
    const int16_t index = director.GetScriptMethodIndex(MessagePlayable::StaticClass());
    // An assertion that ends the test, because the checks below use the index to fetch a table.
    ASSERT_GT(index, 0);
    EXPECT_EQ(index, director.GetScriptMethodIndex(MessagePlayable::StaticClass()));
    const DirectorScriptMethodTable& table = director.GetScriptMethods(index);
    for (int32_t message = 0; message < kDirectorScriptMessageCount; ++message)
        EXPECT_NE(nullptr, table.methods[message]) << kDirectorScriptMessageNames[message];
    const int16_t derived = director.GetScriptMethodIndex(DerivedMessagePlayable::StaticClass());
    EXPECT_GT(derived, 0);
    // A derived class gets an index of its own even though all its methods are inherited.
    EXPECT_NE(index, derived);
    EXPECT_NE(nullptr, director.GetScriptMethods(derived).methods[kDirectorOnGraphStart]);
    EXPECT_EQ(-1, director.GetScriptMethodIndex(SilentPlayable::StaticClass()));
    EXPECT_EQ(-1, director.GetScriptMethodIndex(MismatchedPlayable::StaticClass()));
    // An index of 0, of -1 or 4000 above a real one gives a table without methods instead of an
    // error.
    for (const int16_t unresolved : {int16_t(0), int16_t(-1), int16_t(index + 4 * 1000)})
        EXPECT_EQ(nullptr, director.GetScriptMethods(unresolved).methods[kDirectorOnGraphStart]);

    // A playable whose class has no fitting message still stays on the main
    // thread, and hears nothing.
    for (const ScriptClass* klass : {SilentPlayable::StaticClass(), MismatchedPlayable::StaticClass()})
    {
        Playable* root = MakeScriptGraph(klass);
        EXPECT_FALSE(root->CanEvaluateInParallel());
        root->GetGraph()->Play();
        RunFrame(0.5f);
    }
    // Two graphs have played a frame by now, so an empty log shows that neither the silent nor the
    // mismatched class was called.
    EXPECT_EQ(Names{}, Received());
}

TEST_F(PlayableScriptMessageTest, TheLookupStopsBeforeTheEnginesScriptPlayableBase)
{
    EngineScriptClasses& registry = EnsureEngineScriptRegistry();
    const ScriptClass* saved = registry.classes[kEngineScript_ScriptPlayable];
    registry.classes[kEngineScript_ScriptPlayable] = PlayableBaseStandIn::StaticClass();
    DirectorManager& director = GetDirectorManager();
    const int16_t below = director.GetScriptMethodIndex(BelowTheBase::StaticClass());
    // Without the base in place the same class finds the base's method.
    director.ReloadScripts();
    registry.classes[kEngineScript_ScriptPlayable] = saved;
    const int16_t withoutBase = director.GetScriptMethodIndex(BelowTheBase::StaticClass());
    EXPECT_EQ(-1, below);
    ASSERT_GT(withoutBase, 0);
    EXPECT_NE(nullptr, director.GetScriptMethods(withoutBase).methods[kDirectorOnGraphStart]);
}

TEST_F(PlayableScriptMessageTest, AfterAScriptReloadOldIndicesGetNothingAndNewPlayablesLookUpAgain)
{
    DirectorManager& director = GetDirectorManager();
    Playable* old = MakeScriptGraph(MessagePlayable::StaticClass());
    // Kept for comparison, since the reload leaves the playable's own index as it is and only the
    // table behind it goes away.
    const int16_t oldIndex = old->GetScriptMethodIndex();
    // The queued play is applied first: its messages still arrive.
    old->GetGraph()->Play();
    director.ReloadScripts();
    // No phase has run yet, so there is no PrepareFrame entry.
    EXPECT_EQ((Names{"OnGraphStart", "OnPlayStateChanged 1"}), Received());
    EXPECT_EQ(oldIndex, old->GetScriptMethodIndex());
    EXPECT_EQ(nullptr, director.GetScriptMethods(oldIndex).methods[kDirectorPrepareFrame]);

    Received().clear();
    Playable* fresh = MakeScriptGraph(MessagePlayable::StaticClass());
    EXPECT_EQ(director.GetScriptMethodIndex(MessagePlayable::StaticClass()), fresh->GetScriptMethodIndex());
    // Indices are not reused after a reload; if they were, the old playable would reach the new
    // table and call methods through it.
    EXPECT_NE(oldIndex, fresh->GetScriptMethodIndex());
    fresh->GetGraph()->Play();
    // The old graph is still playing and is evaluated in this frame too, but its index leads to no
    // methods.
    RunFrame(0.25f);
    // Destroying the old graph would normally add a play state change, a graph stop and OnDestroy;
    // their absence from the log shows that the stale index silences the teardown as well.
    PlayableGraph::Destroy(old->GetGraph()->GetHandle());
    director.ProcessGraphCommands();
    // Only the new playable hears anything.
    EXPECT_EQ((Names{"OnGraphStart", "OnPlayStateChanged 1", "PrepareFrame 0.25"}), Received());
}
}
