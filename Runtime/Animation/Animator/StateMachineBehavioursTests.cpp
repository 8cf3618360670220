// The state messages an animator sends its controller's behaviours after
// the prepare stage: to each layer that runs the state's machine, in the
// form the script declares, and no further once a behaviour unbinds the
// animator.
#include <gtest/gtest.h>
#include <vector>
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/Animator/AnimatorClipTestSupport.h"
#include "Runtime/Animation/Animator/StateMachineBehaviourChecks.h"
#include "Runtime/Animation/Controller/AnimatorController.h"
#include "Runtime/Animation/Controller/Constant/ControllerConstantTestSupport.h"
#include "Runtime/Animation/Director/DirectorTestSupport.h"
#include "Runtime/Animation/Playables/AnimatorControllerPlayable.h"
#include "Runtime/Mono/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/GameObject/GameObjectTestSupport.h"
#include "Scripts/Engine/Animation/Animator.h"
#include "Tests/Support/EngineScriptRegistry.h"
#include "Tests/Support/LogSink.h"

namespace StateMachineBehavioursTests
{
constexpr const char* kImage = "StateMachineBehavioursTests.dll";
// The full test constant's first state.
constexpr int32_t kWalkFullPath = 0x1003;

// One entry per method call that reached a probe, in call order, so a test can check both the
// number and the order of the sends.
struct Heard
{
    int32_t layer;
    int32_t fullPath;
    bool withPlayable;
};

std::vector<Heard>& HeardMessages()
{
    static std::vector<Heard> s_Heard;
    return s_Heard;
}

// Set: the first message deactivates the animator's game object.
GameObject* s_Deactivate = nullptr;

// The shared end of all probe methods: it notes the call first and only then deactivates, so the
// message that triggers the deactivation is counted too.
void Hear(const TarvoEngine::AnimatorStateInfo& info, int32_t layer, bool withPlayable)
{
    HeardMessages().push_back({ layer, info.m_FullPath, withPlayable });
    if (GameObject* target = s_Deactivate)
    {
        // Cleared before the call, so the deactivation happens once even if further messages
        // arrive.
        s_Deactivate = nullptr;
        target->Deactivate(kNormalDeactivate);
    }
}

// Declares the three-parameter form, which has no playable to receive and so reports false.
class ShortProbe : public TarvoEngine::StateMachineBehaviour
{
    TARVO_CLASS_NAMED(ShortProbe, TarvoEngine::StateMachineBehaviour, "ShortStateProbe", "Tests", kImage)
public:
    void OnStateEnter(const Ref<TarvoEngine::Animator>&, TarvoEngine::AnimatorStateInfo info, int32_t layer) { Hear(info, layer, false); }
};

class LongProbe : public TarvoEngine::StateMachineBehaviour
{
    TARVO_CLASS_NAMED(LongProbe, TarvoEngine::StateMachineBehaviour, "LongStateProbe", "Tests", kImage)
public:
    void OnStateEnter(const Ref<TarvoEngine::Animator>&, TarvoEngine::AnimatorStateInfo info, int32_t layer,
        const Ref<TarvoEngine::AnimatorControllerPlayable>& playable)
    {
        // True needs both a script object and a live handle inside it, so an empty playable object
        // would fail the long form's case.
        Hear(info, layer, playable != nullptr && playable->m_Handle.IsValid());
    }
};

// Takes each frame's move over.
class MoveProbe : public TarvoEngine::StateMachineBehaviour
{
    TARVO_CLASS_NAMED(MoveProbe, TarvoEngine::StateMachineBehaviour, "MoveStateProbe", "Tests", kImage)
public:
    void OnStateMove(const Ref<TarvoEngine::Animator>&, TarvoEngine::AnimatorStateInfo info, int32_t layer) { Hear(info, layer, false); }
};

void RegisterProbes()
{
    // The fixture calls this for every test, but the static keeps the probe classes from being
    // registered more than once per process.
    static const int32_t s_Errors = [] {
        ScriptRegistration r(kImage);
        r.Class<ShortProbe>("Tests", "ShortStateProbe").MessageMethods();
        r.Class<LongProbe>("Tests", "LongStateProbe").MessageMethods();
        r.Class<MoveProbe>("Tests", "MoveStateProbe").MessageMethods();
        return r.GetErrorCount();
    }();
    EXPECT_EQ(0, s_Errors);
}

class StateMachineBehavioursTest : public DirectorTest
{
protected:
    void SetUp() override
    {
        DirectorTest::SetUp();
        // The engine classes come first because the probes derive from one of them, and the
        // signature checks have to be registered before GiveController makes a behaviour of a
        // probe class.
        EnsureEngineScriptRegistry();
        RegisterProbes();
        // As the animation module does before any script class is cached.
        RegisterStateMachineBehaviourChecks();
        HeardMessages().clear();
    }

    void TearDown() override
    {
        // The behaviours and controllers made by GiveController are destroyed here, before the
        // base fixture takes down what it set up.
        for (Object* object : m_Owned)
            DestroySingleObject(object);
        DirectorTest::TearDown();
    }

    // The full test constant (one machine run by a base and a synchronised
    // layer) whose first state lists a behaviour of klass for both layers,
    // on the animator of a new game object.
    void GiveController(const ScriptClass* klass)
    {
        // Each call replaces m_Hero and m_Animator, so a test that loops over cases gets a freshly
        // bound animator each time.
        m_Hero = m_Objects.MakeGameObject("Hero");
        m_Animator = m_Objects.AddComponent<Animator>(*m_Hero);
        TestGameObjects::BuildHierarchy(*m_Hero);
        m_Hero->Activate();
        MonoBehaviour* behaviour = ProduceForTest<MonoBehaviour>();
        behaviour->SetScriptFromClass(klass);
        m_Owned.push_back(behaviour);
        AnimatorController* controller = ProduceForTest<AnimatorController>();
        m_Owned.push_back(controller);
        motus::AnimatorControllerFields& fields = controller->GetFields();
        fields.m_Controller = ControllerConstantTests::MakeFullConstant(fields.m_Allocator);
        while (fields.m_AnimationClips.size() < 7)
            fields.m_AnimationClips.push_back(PPtr<AnimationClip>(0));
        // Entry 0 of the index list points at this single behaviour, and both ranges below, keyed
        // by the same state path with layer 0 and layer 1, select that entry. One behaviour is
        // therefore called once for each layer.
        fields.m_StateMachineBehaviours.push_back(PPtr<MonoBehaviour>(behaviour->GetInstanceID()));
        fields.m_StateMachineBehaviourVectorDescription.m_StateMachineBehaviourIndices.push_back(0);
        for (int32_t layer : { 0, 1 })
            fields.m_StateMachineBehaviourVectorDescription.m_StateMachineBehaviourRanges.push_back(
                { { uint32_t(kWalkFullPath), layer }, { 0, 1 } });
        // The controller's fields must be complete before it awakes, and the animator must have
        // the controller before Rebind, which is what binds it and creates the sender.
        controller->AwakeAfterLoad(kDidLoadFromDisk);
        m_Animator->m_Controller = PPtr<RuntimeAnimatorController>(controller->GetInstanceID());
        m_Animator->Rebind(false);
        ASSERT_TRUE(m_Animator->IsInitialized());
        // Without behaviours SendStateMessages returns at once, and a test expecting silence would
        // pass for the wrong reason.
        ASSERT_TRUE(m_Animator->HasBehaviours());
        ASSERT_EQ(1u, m_Animator->GetBehaviourSenders().size());
    }

    // One frame: the own graph steps the state machines, then the prepare
    // stage sends what they left.
    void Frame()
    {
        PlayableGraph* graph = PlayableGraph::FromHandle(m_Animator->GetGraph());
        ASSERT_NE(nullptr, graph);
        // The order matters: evaluating steps the state machines and leaves their message words,
        // which the update pass then reads and sends.
        graph->Evaluate(kEvaluatePhase, 0.1);
        graph->NextFrame();
        m_Animator->RunUpdatePass(0);
    }

    TestGameObjects m_Objects;
    std::vector<Object*> m_Owned;
    GameObject* m_Hero = nullptr;
    Animator* m_Animator = nullptr;
};

TEST_F(StateMachineBehavioursTest, EnteringAStateOfASynchronisedMachineReachesItsBehaviourOncePerLayerInTheDeclaredForm)
{
    struct Case
    {
        const ScriptClass* klass;
        bool withPlayable;
    };
    const Case cases[] = { { ShortProbe::StaticClass(), false }, { LongProbe::StaticClass(), true } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.withPlayable ? "long form" : "short form");
        HeardMessages().clear();
        GiveController(c.klass);
        Frame();
        // One state is entered, and two layers run its machine, so the same behaviour hears it
        // twice, layer 0 first.
        ASSERT_EQ(2u, HeardMessages().size());
        for (int32_t layer : { 0, 1 })
        {
            EXPECT_EQ(layer, HeardMessages()[size_t(layer)].layer);
            EXPECT_EQ(kWalkFullPath, HeardMessages()[size_t(layer)].fullPath);
            EXPECT_EQ(c.withPlayable, HeardMessages()[size_t(layer)].withPlayable);
        }
    }
}

TEST_F(StateMachineBehavioursTest, ABehaviourThatUnbindsItsAnimatorEndsTheSends)
{
    GiveController(ShortProbe::StaticClass());
    // The first layer's message deactivates the hero in the middle of the sends. The validity test
    // ahead of the next send then finds the animator unbound and returns, so layer 1 is never
    // reached.
    s_Deactivate = m_Hero;
    Frame();
    // Resets the global even if no message used it up, so that it can't act in a later test.
    s_Deactivate = nullptr;
    ASSERT_EQ(1u, HeardMessages().size()) << "the second layer's send finds the animator unbound";
    EXPECT_EQ(0, HeardMessages()[0].layer);
    EXPECT_FALSE(m_Animator->IsInitialized());
}

// A second output feeds a clip that moves the root; the animator applies
// root motion unless a behaviour's "OnStateMove" ran (one without it, whose
// other messages run, does not count).
TEST_F(StateMachineBehavioursTest, AnOnStateMoveThatRunsTakesTheFramesRootMotionOver)
{
    MotionClip motion;
    for (bool withMove : { false, true })
    {
        SCOPED_TRACE(withMove ? "OnStateMove" : "OnStateEnter only");
        GiveController(withMove ? MoveProbe::StaticClass() : ShortProbe::StaticClass());
        m_Animator->m_ApplyRootMotion = true;
        PlayableGraph& motionGraph = *motion.FeedTo(*m_Animator)->GetGraph();
        // This pass runs before the list is cleared, so anything it sends stays out of the count
        // below.
        m_Animator->RunUpdatePass(0);
        ASSERT_TRUE(m_Animator->IsInitialized());
        HeardMessages().clear();
        // The motion graph is advanced by hand and apart from the animator's own graph, which
        // Frame steps afterwards. Its 0.25 seconds account for the expected x of 0.5 when root
        // motion is applied.
        motionGraph.Evaluate(kEvaluatePhase, 0.25);
        motionGraph.NextFrame();
        Frame();
        EXPECT_NEAR(withMove ? 0.0f : 0.5f, m_Hero->FindTransform()->GetPosition().x, 1e-5f);
        // Both probes reach two calls by different messages: ShortProbe hears the enter on each
        // layer, MoveProbe the move, as it declares no enter method.
        EXPECT_EQ(2u, HeardMessages().size()) << "entered or moved, once per layer";
    }
}

TEST_F(StateMachineBehavioursTest, AMaskOutsideTheTableWarnsPerBehaviourAndCallsNothing)
{
    GiveController(ShortProbe::StaticClass());
    AnimatorBehaviourSender& sender = *m_Animator->GetBehaviourSenders()[0];
    AnimatorStateInfoNative info;
    // Only the path hash is filled in, because together with the layer it is all that the
    // behaviour look-up needs.
    info.fullPathHash = kWalkFullPath;
    LogCapture log;
    // 3 joins the enter and exit bits. It isn't split into two messages but matches no slot, so
    // the one behaviour of this state gives one warning and the send returns false.
    EXPECT_FALSE(sender.SendStateMessage(info, 0, 3));
    EXPECT_TRUE(log.ExpectMessage("Unknow Message ID: 3", kLogTypeWarning));
    EXPECT_TRUE(HeardMessages().empty());
    // The same sender goes on working after the refused mask, and layer 1 finds the behaviour
    // through its own range.
    EXPECT_TRUE(sender.SendStateMessage(info, 1, kOnStateEnterBit)) << "a known bit runs the method";
    EXPECT_EQ(1u, HeardMessages().size());

    // The animator's speed reaches the controller's playable as it binds.
    m_Animator->SetSpeed(0.5f);
    ASSERT_TRUE(m_Animator->EnsureInitialized());
    // 0.5 has an exact binary form, so the float set on the animator and the speed read back can
    // be compared without a tolerance.
    EXPECT_EQ(0.5, sender.GetPlayable()->GetSpeed());
}
}
