// The root motion of an animator's frame: derived against the root
// transform's position, rotation and scale, moved onto the transform only
// when the animator applies root motion and no script takes the move.
#include <gtest/gtest.h>
#include <cmath>
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/Animator/AnimatorClipTestSupport.h"
#include "Runtime/Animation/Director/DirectorTestSupport.h"
#include "Runtime/Mono/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Objects/GameObject/ComponentAdding.h"
#include "Runtime/Objects/GameObject/GameObjectTestSupport.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Scripts/Engine/EngineObject.h"
#include "Tests/Support/EngineScriptRegistry.h"

namespace AnimatorRootMotionTests
{
constexpr const char* kImage = "AnimatorRootMotionTests.dll";

// Takes the move over; records the delta the animator offers it then.
class MoveListener : public TarvoEngine::MonoBehaviour
{
    TARVO_CLASS_NAMED(MoveListener, TarvoEngine::MonoBehaviour, "AnimatorMoveListener", "Tests", kImage)
public:
    void OnAnimatorMove()
    {
        ++s_Calls;
        if (s_Animator != nullptr)
            s_Offered = s_Animator->GetRootMotion().deltaPosition;
    }
    static int32_t s_Calls;
    static Animator* s_Animator;
    static Vector3f s_Offered;
};
int32_t MoveListener::s_Calls = 0;
Animator* MoveListener::s_Animator = nullptr;
Vector3f MoveListener::s_Offered;

void RegisterMoveListener()
{
    static const int32_t s_Errors = [] {
        ScriptRegistration r(kImage);
        r.Class<MoveListener>("Tests", "AnimatorMoveListener").MessageMethods();
        return r.GetErrorCount();
    }();
    EXPECT_EQ(0, s_Errors);
}

void ExpectNear(const Vector3f& expected, const Vector3f& actual)
{
    EXPECT_NEAR(expected.x, actual.x, 1e-5f);
    EXPECT_NEAR(expected.y, actual.y, 1e-5f);
    EXPECT_NEAR(expected.z, actual.z, 1e-5f);
}

class AnimatorRootMotionTest : public DirectorTest
{
protected:
    void SetUp() override
    {
        DirectorTest::SetUp();
        EnsureEngineScriptRegistry();
        RegisterMoveListener();
        MoveListener::s_Calls = 0;
    }

    void TearDown() override
    {
        MoveListener::s_Animator = nullptr;
        DirectorTest::TearDown();
    }

    // A hero at (1, 0, 0), turned a quarter about z and scaled 2, whose
    // animator is fed the motion clip; bound at the clip's start.
    void MakeHero(bool applyRootMotion, bool withListener)
    {
        m_Hero = m_Objects.MakeGameObject("Hero");
        m_Animator = m_Objects.AddComponent<Animator>(*m_Hero);
        m_Animator->m_ApplyRootMotion = applyRootMotion;
        TestGameObjects::BuildHierarchy(*m_Hero);
        m_Hero->Activate();
        if (withListener)
        {
            core::string error;
            ASSERT_NE(nullptr, AddComponent(*m_Hero, &TypeRecords::MonoBehaviour, MoveListener::StaticClass(), &error)) << error.c_str();
        }
        Transform& root = *m_Hero->FindTransform();
        root.SetPositionAndRotation(Vector3f(1, 0, 0), Quaternionf(0, 0, std::sqrt(0.5f), std::sqrt(0.5f)));
        root.SetLocalScale(Vector3f(2, 2, 2));
        m_Output = m_Clip.FeedTo(*m_Animator);
        m_Animator->RunUpdatePass(0);
        ASSERT_TRUE(m_Animator->IsInitialized());
    }

    // By default a quarter of the clip: 0.5 along the root's x, twice that
    // in the world, turned onto y.
    void Frame(double deltaTime = 0.25)
    {
        PlayableGraph& graph = *m_Output->GetGraph();
        graph.Evaluate(kEvaluatePhase, deltaTime);
        graph.NextFrame();
        m_Animator->RunUpdatePass(0);
    }

    Vector3f Position() const { return m_Hero->FindTransform()->GetPosition(); }

    TestGameObjects m_Objects;
    MotionClip m_Clip;
    GameObject* m_Hero = nullptr;
    Animator* m_Animator = nullptr;
    AnimationPlayableOutput* m_Output = nullptr;
};

TEST_F(AnimatorRootMotionTest, TheFramesMotionMovesTheRootOnlyWhenAppliedAndNoScriptTakesTheMove)
{
    struct Case
    {
        const char* name;
        bool applyRootMotion;
        bool withListener;
        Vector3f position;
    };
    const Case cases[] = {
        { "not applied: the clips' motion stays in the values", false, false, Vector3f(1, 0, 0) },
        { "applied: the transform moves in one step", true, false, Vector3f(1, 1, 0) },
        { "a script's OnAnimatorMove takes it over", true, true, Vector3f(1, 0, 0) },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MakeHero(c.applyRootMotion, c.withListener);
        MoveListener::s_Animator = m_Animator;
        MoveListener::s_Calls = 0;
        Frame();
        ExpectNear(Vector3f(0, 1, 0), m_Animator->GetRootMotion().deltaPosition);
        ExpectNear(Vector3f(0, 4, 0), m_Animator->GetRootMotion().velocity);
        ExpectNear(c.position, Position());
        EXPECT_EQ(c.withListener ? 1 : 0, MoveListener::s_Calls);
        if (c.withListener)
            ExpectNear(Vector3f(0, 1, 0), MoveListener::s_Offered);
        EXPECT_EQ(0u, m_Animator->GetStateFlags() & Animator::kApplyingRootMotion);
    }
}

TEST_F(AnimatorRootMotionTest, APausedFrameCarriesNoMotionAndTheNextStartsFromWhereTheTransformIs)
{
    MakeHero(true, false);
    Frame(0.0);
    ExpectNear(Vector3f(0, 0, 0), m_Animator->GetRootMotion().deltaPosition);
    ExpectNear(Vector3f(1, 0, 0), Position());

    // A script moved the hero between frames: the motion adds to that.
    m_Hero->FindTransform()->SetPosition(Vector3f(5, 0, 0));
    Frame();
    ExpectNear(Vector3f(5, 1, 0), Position());
    ExpectNear(Vector3f(5, 1, 0), m_Animator->GetTargetPosition());
}

// Recording, each written frame keeps the root's placement; at a negative
// speed the prepare stage puts the root back frame by frame instead of
// moving it, records nothing, and holds at the oldest frame kept.
TEST_F(AnimatorRootMotionTest, ARecordingReplayedAtANegativeSpeedPutsTheRootBackWhereItWas)
{
    MakeHero(true, false);
    m_Animator->StartRecording(2);
    for (int32_t i = 0; i < 3; ++i)
    {
        Frame();
        m_Animator->RunUpdatePass(1);
    }
    ExpectNear(Vector3f(1, 3, 0), Position());
    // The ring of two holds the second and third frames.
    EXPECT_FLOAT_EQ(0.5f, m_Animator->GetRecorder().GetStopTime());

    m_Animator->SetSpeed(-1.0f);
    const float expectedY[] = { 2, 2 };
    for (float y : expectedY)
    {
        Frame();
        m_Animator->RunUpdatePass(1);
        ExpectNear(Vector3f(1, y, 0), Position());
        ExpectNear(Vector3f(0, 0, 0), m_Animator->GetRootMotion().deltaPosition);
    }
    EXPECT_FLOAT_EQ(0.25f, m_Animator->GetPlaybackTime());
    EXPECT_FLOAT_EQ(0.5f, m_Animator->GetRecorder().GetStopTime()) << "a replayed frame is not recorded";

    // Back at a live speed the frames record again, on from the one
    // replayed last.
    m_Animator->SetSpeed(1.0f);
    Frame();
    m_Animator->RunUpdatePass(1);
    EXPECT_FLOAT_EQ(0.5f, m_Animator->GetRecorder().GetCurrentFrameTime());
    EXPECT_EQ(m_Animator->GetRecorder().GetStop(), m_Animator->GetRecorder().GetCursor());
}
}
