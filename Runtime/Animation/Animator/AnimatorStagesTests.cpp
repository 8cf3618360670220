// An Animator fed by a clip playable through an animation output: what it
// binds, what its process stage writes to the scene, and how a change of
// the clip, the output or the animator itself unbinds it.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/Animator/AnimatorClipTestSupport.h"
#include "Runtime/Animation/Module/MotusAnimation.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Tests/Support/LogSink.h"
#include "Runtime/Mono/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/GameObject/ComponentAdding.h"
#include "Scripts/Engine/EngineObject.h"
#include "Tests/Support/EngineScriptRegistry.h"
#include "Runtime/Animation/Binding/AnimationSetBindings.h"
#include "Runtime/Animation/Clips/AnimationClipTestSupport.h"
#include "Runtime/Animation/Clips/Muscle/ClipMuscleConstant.h"
#include "Runtime/Animation/Controller/AnimatorController.h"
#include "Runtime/Animation/Controller/Constant/ControllerConstantTestSupport.h"
#include "Runtime/Animation/Director/DirectorTestSupport.h"
#include "Runtime/Animation/Motus/Avatar/AvatarRecords.h"
#include "Runtime/Animation/Playables/AnimationClipPlayable.h"
#include "Runtime/Animation/Playables/AnimationPlayableOutput.h"
#include "Runtime/Animation/Playables/AnimatorControllerPlayable.h"
#include "Runtime/Core/Utilities/CRC32.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObjectTestSupport.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Player/Time/TimeTestSupport.h"
#include "Runtime/Rendering/Sprites/SpriteRenderer.h"

namespace AnimatorStagesTests
{
// Feeds one animator from clip or controller playables and steps its two stages by hand, pass 0 to
// prepare and pass 1 to process, checking the scene after each. The fixture builds a hero with an
// "Arm" child, and Feed hangs a playable on a graph of its own, targeting the animator. Time moves
// only where a test calls SetTime or evaluates a graph, so a pose can be traced back to one
// number: the arm clip gives (2t, 4t, 6t), and 9 marks a value the stages have not touched.
// Binding happens lazily, usually in pass 0, and most tests check what drops it and what brings it
// back.
constexpr const char* kImage = "AnimatorStagesTests.dll";

// Takes the clip's events; the first may unbind the animator it is on.
class EventListener : public TarvoEngine::MonoBehaviour
{
    TARVO_CLASS_NAMED(EventListener, TarvoEngine::MonoBehaviour, "AnimatorEventListener", "Tests", kImage)
public:
    // The sign carries a second result: n is stored as it is when immediate destruction is
    // disabled during the call, and as -n otherwise. A list of { 1, 2 } therefore proves both the
    // order of the events and that they ran inside the prepare stage's
    // DisallowImmediateDestroyScope. While s_Unbind is set, each event clears the bindings again,
    // also on an animator that is already unbound.
    void Hit(int32_t n)
    {
        Heard().push_back((IsImmediateDestructionDisabled() & kDisableImmediateDestruction) != 0 ? n : -n);
        if (s_Unbind != nullptr)
            s_Unbind->ClearBindings();
    }

    // The list lives for the whole process and not for one test, so a test has to clear it right
    // before the pass it wants to measure.
    static std::vector<int32_t>& Heard()
    {
        static std::vector<int32_t> s_Heard;
        return s_Heard;
    }
    static Animator* s_Unbind;
};
Animator* EventListener::s_Unbind = nullptr;

// The function-local static registers the class once per process however often this is called,
// while the error count it kept is checked at each call. It has to run before a component of
// EventListener's class is added.
void RegisterEventListener()
{
    static const int32_t s_Errors = [] {
        ScriptRegistration r(kImage);
        r.Class<EventListener>("Tests", "AnimatorEventListener").Method<&EventListener::Hit>("Hit");
        return r.GetErrorCount();
    }();
    EXPECT_EQ(0, s_Errors);
}

// The hash covers the characters without the terminating zero. Parameter names, avatar path ids
// and node name ids in these tests all go through it.
uint32_t Hash(const char* text)
{
    return CRCDone(CRCFeed(CRCBegin(), text, std::strlen(text)));
}

// The raw pointers below do not own what they point at. m_Playable and m_Output follow the latest
// Feed, so a test with two feeds has to keep the first pair itself.
class AnimatorStagesTest : public DirectorTest
{
protected:
    void SetUp() override
    {
        DirectorTest::SetUp();
        m_Hero = m_Objects.MakeGameObject("Hero");
        m_Arm = m_Objects.MakeGameObject("Arm");
        TestGameObjects::Link(*m_Hero, *m_Arm);
        m_Animator = m_Objects.AddComponent<Animator>(*m_Hero);
        TestGameObjects::BuildHierarchy(*m_Hero);
        m_Hero->Activate();
        // The clip's arm position is (2t, 4t, 6t), so 9 in x would need t = 4.5, a time no test
        // here uses. Reading 9 later means that no stage wrote the arm, or that a reset put the
        // scene's value back.
        m_Arm->FindTransform()->SetLocalPositionWithoutNotification(Vector3f(9, 9, 9));
    }

    // A graph whose output feeds the clip (the arm's by default) to the
    // animator.
    AnimationClipPlayable* Feed(AnimationClip* clip = nullptr)
    {
        // Each call makes another graph and another output on the same animator, so two calls give
        // it two target outputs. Giving the animator a new output also drops its current bindings,
        // and the next prepare pass binds again.
        PlayableGraph* graph = MakeGraph();
        m_Playable = CreateAnimationPlayable<AnimationClipPlayable>(*graph);
        m_Playable->SetClip(clip != nullptr ? clip : m_Clip.clip);
        m_Output = CreateAnimationPlayableOutput(*graph, "Feed");
        m_Output->SetTargetAnimator(m_Animator);
        m_Output->SetSourcePlayable(m_Playable);
        return m_Playable;
    }

    Vector3f Arm() const { return m_Arm->FindTransform()->GetLocalPosition(); }

    // The parent is an index into the same list, -1 for the root, and has to name an earlier node,
    // because the path of a child is built from the finished path of its parent.
    struct AvatarNode
    {
        const char* name;
        int32_t parent;
        Vector3f place;
    };
    // A generic avatar of the nodes (the first the root), each named by its
    // own name, its path id that of its chain below the root; the animator
    // takes it without a transform hierarchy.
    Avatar* UseExposedAvatar(std::initializer_list<AvatarNode> nodes)
    {
        Avatar* avatar = ProduceForTest<Avatar>();
        std::vector<std::string> paths;
        for (const AvatarNode& node : nodes)
        {
            // Nodes directly below the root start a path with their own name, deeper ones append
            // to their parent's. With Arm at index 1 and Hand having parent 1, Hand gets
            // "Arm/Hand", while its name id stays that of "Hand" alone. The root is given path id
            // 0.
            paths.push_back(node.parent <= 0 ? std::string(node.name) : paths[size_t(node.parent)] + "/" + node.name);
            avatar->m_NodeParents.push_back(node.parent);
            avatar->m_NodeIDs.push_back(node.parent < 0 ? 0u : Hash(paths.back().c_str()));
            avatar->m_NodeAxes.push_back(-1);
            avatar->m_SkeletonNameIDs.push_back(Hash(node.name));
            // Ten floats per node in a fixed order: three of position, four of the identity
            // rotation with w last, and three of unit scale. Leaving one out would shift every
            // node after it.
            for (float value : { node.place.x, node.place.y, node.place.z, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f })
                avatar->m_DefaultPose.push_back(value);
        }
        EXPECT_TRUE(avatar->BuildConstant());
        // The fields are set directly, which binds nothing by itself. The tests call Feed
        // afterwards, and the next prepare pass or EnsureInitialized then binds against this
        // avatar.
        m_Animator->m_Avatar = PPtr<Avatar>(avatar->GetInstanceID());
        m_Animator->m_HasTransformHierarchy = false;
        return avatar;
    }
    void DropAvatar(Avatar* avatar)
    {
        // The order matters: the bindings made from the avatar go first, then the reference to it,
        // and the avatar last, so the animator is never left bound to a destroyed one.
        m_Animator->ClearBindings();
        m_Animator->m_Avatar = PPtr<Avatar>();
        DestroySingleObject(avatar);
    }

    TestGameObjects m_Objects;
    ArmClip m_Clip;
    GameObject* m_Hero = nullptr;
    GameObject* m_Arm = nullptr;
    Animator* m_Animator = nullptr;
    AnimationClipPlayable* m_Playable = nullptr;
    AnimationPlayableOutput* m_Output = nullptr;
};

TEST_F(AnimatorStagesTest, TheProcessStageWritesTheFedClipToTheBoundTransform)
{
    m_Animator->AwakeAfterLoad(kDidLoadFromDisk);
    ASSERT_TRUE(m_Animator->IsInitialized()) << "no avatar: the empty generic one";
    EXPECT_TRUE(m_Animator->GetGraph().IsValid());
    // Two answers are told apart here and below: kNoTargetOutput while no output feeds the
    // animator, and 0 once one does but no controller playable stands behind it.
    EXPECT_EQ(Animator::kNoTargetOutput, m_Animator->SetBool(Hash("Moving"), true));

    Feed();
    EXPECT_FALSE(m_Animator->IsInitialized()) << "a new output unbinds the clips";
    EXPECT_EQ(0, m_Animator->SetBool(Hash("Moving"), true)) << "targeted, without a controller playable";
    m_Animator->RunUpdatePass(0);
    ASSERT_TRUE(m_Animator->IsInitialized());
    const AnimatorBindings& bound = *m_Animator->GetClipBinding().bound;
    ASSERT_EQ(1u, bound.transformBindingCount);
    EXPECT_EQ(m_Arm->FindTransform(), bound.transformBindings[0].transform);
    // Binding captures the arm's scene position as the default value. It is this 9 that
    // Rebind(true) puts back at the end of the test, after the stages have written 1.
    EXPECT_EQ(9.0f, bound.valueBinding->defaultValues->m_PositionValues.Get()[0][0]) << "the scene's value";

    // The prepare stage evaluates, the process stage writes what it
    // evaluated.
    m_Playable->SetTime(0.5);
    // Pass 0 evaluated the clip at time 0, so the pose buffer still holds x = 0 although the
    // playable now stands at 0.5. Only another pass 0 picks up the new time and only the pass 1
    // after it shows x = 2 * 0.5 = 1.
    m_Animator->RunUpdatePass(1);
    EXPECT_NEAR(0.0f, Arm().x, 1e-5f) << "the pose of the prepare stage before the playable moved";
    m_Animator->RunUpdatePass(0);
    EXPECT_NEAR(0.0f, Arm().x, 1e-5f) << "the prepare stage writes nothing";
    m_Animator->RunUpdatePass(1);
    EXPECT_NEAR(1.0f, Arm().x, 1e-5f);
    EXPECT_NEAR(3.0f, Arm().z, 1e-5f);

    // A disabled animator runs neither stage.
    m_Playable->SetTime(0.25);
    m_Animator->SetEnabled(false);
    m_Animator->RunUpdatePass(0);
    m_Animator->RunUpdatePass(1);
    EXPECT_NEAR(1.0f, Arm().x, 1e-5f);

    // A rebind with reset puts the scene's values back first.
    m_Animator->Rebind(true);
    EXPECT_EQ(9.0f, Arm().x);
    EXPECT_TRUE(m_Animator->IsInitialized());
}

// The poses are laid down in the order the outputs were fed, each over the result so far at its
// own weight. For weights 1 and 0.5 the arm goes to 1 and then half of the way to 1.5, which is
// 1.25. At weights 1 and 1 the second replaces the first, and an output at weight 0 is skipped
// before its playable is evaluated.
TEST_F(AnimatorStagesTest, SeveralOutputsAreLaidOverEachOtherAtTheirWeights)
{
    AnimationClipPlayable* first = Feed();
    AnimationPlayableOutput* firstOutput = m_Output;
    AnimationClipPlayable* second = Feed();
    m_Animator->RunUpdatePass(0);
    // The times are set once for all cases: the graphs are never evaluated here, so the playables
    // stay where they are while only the weights change.
    first->SetTime(0.5);
    second->SetTime(0.75);
    struct Case
    {
        float firstWeight;
        float secondWeight;
        float x;
    };
    // Arm x is 1 at 0.5 and 1.5 at 0.75; an unweighted output adds nothing.
    const Case cases[] = { { 1.0f, 0.5f, 1.25f }, { 1.0f, 1.0f, 1.5f }, { 1.0f, 0.0f, 1.0f }, { 0.0f, 1.0f, 1.5f } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.firstWeight << " " << c.secondWeight);
        firstOutput->SetWeight(c.firstWeight);
        m_Output->SetWeight(c.secondWeight);
        m_Animator->RunUpdatePass(0);
        m_Animator->RunUpdatePass(1);
        EXPECT_NEAR(c.x, Arm().x, 1e-5f);
    }
}

TEST_F(AnimatorStagesTest, AClipChangeOrALostOutputClearsTheBindingsAndTheNextPrepareBindsAgain)
{
    Feed();
    m_Animator->RunUpdatePass(0);
    ASSERT_TRUE(m_Animator->IsInitialized());
    // The clip's user list links the animator.
    m_Clip.clip->SetName("Renamed");
    EXPECT_FALSE(m_Animator->IsInitialized()) << "OnDidModifyMotion";
    m_Animator->RunUpdatePass(0);
    EXPECT_TRUE(m_Animator->IsInitialized());

    // An output without a source yields no stage job, yet the animator still gets bound, because
    // RunUpdatePass(0) initializes it before listing jobs. The result is a valid binding with no
    // transforms, and a parameter write finds no output to go to.
    m_Output->SetSourcePlayable(nullptr);
    m_Animator->RunUpdatePass(0);
    ASSERT_TRUE(m_Animator->IsInitialized());
    EXPECT_EQ(0u, m_Animator->GetClipBinding().bound->transformBindingCount) << "no output plays a clip";
    EXPECT_EQ(Animator::kNoTargetOutput, m_Animator->SetTrigger(Hash("Shoot")));
}

TEST_F(AnimatorStagesTest, TheControllersPlayableFeedsTheOwnOutputAloneWithTheSharedSetWhichOutlivesTheBindingsItClears)
{
    AnimatorController* controller = ProduceForTest<AnimatorController>();
    motus::AnimatorControllerFields& fields = controller->GetFields();
    fields.m_Controller = ControllerConstantTests::MakeFullConstant(fields.m_Allocator);
    fields.m_AnimationClips.push_back(PPtr<AnimationClip>(m_Clip.clip->GetInstanceID()));
    // The constant and the clip list have to be filled in before this call, as the shared binding
    // set checked on the next line is expected to exist once it returns.
    controller->AwakeAfterLoad(kDidLoadFromDisk);
    ASSERT_NE(nullptr, controller->GetAnimationSetBindings());
    m_Animator->m_Controller = PPtr<RuntimeAnimatorController>(controller->GetInstanceID());
    EXPECT_EQ(Animator::kNoTargetOutput, m_Animator->SetTrigger(4)) << "bound before the controller came: no playable";

    m_Animator->Rebind(false);
    ASSERT_TRUE(m_Animator->IsInitialized());
    EXPECT_EQ(Animator::kParameterWritten, m_Animator->SetTrigger(4)) << "the controller's playable feeds \"AnimatorOuput\"";
    EXPECT_EQ(controller->GetAnimationSetBindings(), m_Animator->GetClipBinding().set) << "one output: the controller's set";
    EXPECT_EQ(nullptr, m_Animator->GetClipBinding().ownedSet);

    // The shared set covers the controller's clips only. With a clip from a second output in play,
    // the animator has to build a set that covers both and own it, which is why ownedSet changes
    // from null to a value.
    Feed();
    m_Animator->RunUpdatePass(0);
    ASSERT_TRUE(m_Animator->IsInitialized());
    EXPECT_NE(nullptr, m_Animator->GetClipBinding().ownedSet) << "two outputs: a set of their own";
    EXPECT_EQ(Animator::kParameterWritten, m_Animator->SetTrigger(4)) << "the one controller playable still answers";

    // The controller's end reaches the animator through its user list; the
    // set goes with the controller's own memory, and so does its playable.
    DestroySingleObject(controller);
    EXPECT_FALSE(m_Animator->IsInitialized());
    EXPECT_EQ(0, m_Animator->SetTrigger(4)) << "only the fed clip is left";
}

// Two graphs, each feeding the animator from a controller playable over the
// same parameters, except that only the first knows trigger 4 (the second
// names it 40).
TEST_F(AnimatorStagesTest, ParameterWritesReachEveryControllerPlayableAndAnswerTheUnionOfTheirStatus)
{
    std::vector<AnimatorController*> controllers;
    std::vector<AnimatorControllerPlayable*> playables;
    for (uint32_t trigger : { 4u, 40u })
    {
        AnimatorController* controller = ProduceForTest<AnimatorController>();
        motus::AnimatorControllerFields& fields = controller->GetFields();
        fields.m_Controller = ControllerConstantTests::MakeFullConstant(fields.m_Allocator);
        // Entry 3 is the trigger. Renaming it in the second constant alone makes the two
        // controllers differ in just this parameter, which has to be done before the playable
        // takes the controller.
        fields.m_Controller->m_Values.Get()->m_ValueArray.Get()[3].m_ID = trigger;
        while (fields.m_AnimationClips.size() < 7)
            fields.m_AnimationClips.push_back(PPtr<AnimationClip>(0));
        controllers.push_back(controller);
        PlayableGraph* graph = MakeGraph();
        AnimatorControllerPlayable* playable = CreateAnimationPlayable<AnimatorControllerPlayable>(*graph);
        playable->SetController(controller);
        ASSERT_TRUE(playable->IsInitialized());
        playables.push_back(playable);
        AnimationPlayableOutput* output = CreateAnimationPlayableOutput(*graph, "Feed");
        output->SetTargetAnimator(m_Animator);
        output->SetSourcePlayable(playable);
    }

    struct Case
    {
        const char* write;
        int32_t status;
        int32_t expected;
    };
    // The writes happen while this array is built, in the order written, before a single status is
    // checked. The mismatched SetBool on parameter 1 thus comes after the SetFloat, and the 2.5
    // read back below also shows that it left the float alone. Trigger 4 is written in one
    // playable and missing in the other, so both bits come back together.
    const Case cases[] = {
        { "trigger one of them knows", m_Animator->SetTrigger(4), Animator::kParameterWritten | Animator::kParameterMissing },
        { "reset of that trigger", m_Animator->ResetTrigger(4), Animator::kParameterWritten | Animator::kParameterMissing },
        { "trigger neither knows", m_Animator->SetTrigger(99), Animator::kParameterMissing },
        { "float both know", m_Animator->SetFloat(1, 2.5f), Animator::kParameterWritten },
        { "bool on a float", m_Animator->SetBool(1, true), Animator::kParameterTypeMismatch },
        { "bool both know", m_Animator->SetBool(3, false), Animator::kParameterWritten },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, c.status) << c.write;
    for (AnimatorControllerPlayable* playable : playables)
    {
        float value = 0.0f;
        EXPECT_EQ(uint32_t(kParameterDone), playable->GetFloat(1, value));
        EXPECT_EQ(2.5f, value) << "every playable took the write";
    }
    for (AnimatorController* controller : controllers)
        DestroySingleObject(controller);
}

// Two separate reasons not to bind. First there is neither a transform hierarchy nor an avatar to
// supply a skeleton, so both passes skip the animator and the arm stays at 9. Then the hierarchy
// flag is restored, so that the inactive object is the one reason left.
TEST_F(AnimatorStagesTest, WithoutATransformHierarchyOrOnAnInactiveObjectNothingBinds)
{
    m_Animator->m_HasTransformHierarchy = false;
    Feed();
    m_Animator->RunUpdatePass(0);
    EXPECT_FALSE(m_Animator->IsInitialized());
    m_Animator->RunUpdatePass(1);
    EXPECT_EQ(9.0f, Arm().x);

    m_Animator->m_HasTransformHierarchy = true;
    m_Hero->Deactivate(kNormalDeactivate);
    EXPECT_FALSE(m_Animator->EnsureInitialized());
}

// Without a transform hierarchy a generic avatar's skeleton carries the
// bones: the clip drives its node "Arm", and the child standing for it by
// name takes the node's placement relative to the root; the bindings go
// with ClearBindings.
TEST_F(AnimatorStagesTest, WithoutATransformHierarchyTheClipDrivesTheAvatarNodeAndTheExposedChildFollowsIt)
{
    Avatar* avatar = UseExposedAvatar({ { "", -1, Vector3f(0, 0, 0) }, { "Arm", 0, Vector3f(0, 0, 0) } });
    Feed();
    struct Case
    {
        double time;
        Vector3f arm;
    };
    for (const Case& c : { Case{ 0.5, Vector3f(1, 2, 3) }, Case{ 1.0, Vector3f(2, 4, 6) } })
    {
        SCOPED_TRACE(c.time);
        m_Playable->SetTime(c.time);
        m_Animator->RunUpdatePass(0);
        ASSERT_TRUE(m_Animator->IsInitialized());
        // The arm moves even though no transform is bound: the values fill the avatar's skeleton
        // pose, and each exposed child is placed from its node's global pose relative to the
        // animator.
        EXPECT_EQ(0u, m_Animator->GetClipBinding().bound->transformBindingCount) << "no transform is bound";
        m_Animator->RunUpdatePass(1);
        EXPECT_NEAR(c.arm.x, Arm().x, 1e-4f);
        EXPECT_NEAR(c.arm.y, Arm().y, 1e-4f);
        EXPECT_NEAR(c.arm.z, Arm().z, 1e-4f);
    }
    // A destroyed exposed child is forgotten: later stages skip it.
    DestroyObjectImmediate(m_Arm);
    m_Arm = nullptr;
    m_Playable->SetTime(0.25);
    m_Animator->RunUpdatePass(0);
    m_Animator->RunUpdatePass(1);
    m_Animator->ClearBindings();
    EXPECT_FALSE(m_Animator->IsInitialized());
    DropAvatar(avatar);
}

// A skinned mesh on an animator without a transform hierarchy is skinned
// from the skeleton pose the process stage wrote since the last prepare
// stage (its bones relative to the root bone, or in world space as
// written), else from the avatar's default pose; an animator with a
// hierarchy has no pose to give.
TEST_F(AnimatorStagesTest, WithoutATransformHierarchySkinMatricesComeFromTheWrittenPoseElseTheDefaultPose)
{
    Avatar* avatar = UseExposedAvatar({ { "", -1, Vector3f(0, 0, 0) }, { "Arm", 0, Vector3f(1, 0, 0) } });
    m_Hero->FindTransform()->SetLocalPositionWithoutNotification(Vector3f(5, 0, 0));
    Feed();
    MotusAnimation animation;
    // The matrices come out in the order of this list and not of the skeleton: out[0] is node 1,
    // the arm, and out[1] is node 0, the root.
    const int32_t bones[] = { 1, 0 };
    alignas(16) Matrix4x4f out[2];
    const auto armAt = [&](bool worldSpace) {
        BoneMatrixJobData job{ m_Animator, bones, 0, 2, nullptr, uint8_t(worldSpace ? 1 : 0), 1, out };
        animation.ComputeBoneMatrices(job);
        return out[0].GetPosition();
    };
    const auto expectNear = [](const Vector3f& expected, const Vector3f& actual) {
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(expected[axis], actual[axis], 1e-4f) << "axis " << axis;
    };
    // Bound, not yet evaluated: the default pose where the animator stands.
    ASSERT_TRUE(m_Animator->EnsureInitialized());
    // In world space the arm's default place (1, 0, 0) is added to the animator's (5, 0, 0),
    // giving 6. Relative to the root bone the same pose gives 1.
    expectNear(Vector3f(6, 0, 0), armAt(true));
    m_Playable->SetTime(0.5);
    m_Animator->RunUpdatePass(0);
    // The clip has been evaluated at 0.5, but the prepare stage marks the skeleton pose as not
    // ready and only the process stage's write makes it ready again. Until then the default pose
    // is used, not (1, 2, 3).
    expectNear(Vector3f(1, 0, 0), armAt(false));
    m_Animator->RunUpdatePass(1);
    expectNear(Vector3f(1, 2, 3), armAt(false));
    expectNear(Vector3f(6, 2, 3), armAt(true));
    // This reads what the armAt(true) call just above left in out, so another armAt call between
    // the two would change what is checked.
    EXPECT_EQ(Vector3f(5, 0, 0), out[1].GetPosition()) << "the root where the animator stands";
    // Prepared, not yet written: the default pose again.
    m_Playable->SetTime(1.0);
    m_Animator->RunUpdatePass(0);
    expectNear(Vector3f(1, 0, 0), armAt(false));

    LogCapture log;
    // The flag takes effect with the Rebind. From there on there is no skeleton pose to skin from:
    // an error is logged and the position comes out as zero instead of keeping the earlier result
    // in out.
    m_Animator->m_HasTransformHierarchy = true;
    m_Animator->Rebind(false);
    EXPECT_EQ(Vector3f(0, 0, 0), armAt(false));
    EXPECT_TRUE(log.ExpectMessage("no animated pose. thread failure.", kLogTypeError));
    DropAvatar(avatar);
}

// A scale curve on the avatar node "Arm" scales the children standing for
// it and for the node below it in the avatar ("Hand", its place scaled
// too); "Leg", beside it, keeps the scale it has.
TEST_F(AnimatorStagesTest, WithoutATransformHierarchyAScaleCurveScalesOnlyTheExposedChildrenOfItsChain)
{
    Avatar* avatar = UseExposedAvatar({ { "", -1, Vector3f(0, 0, 0) }, { "Arm", 0, Vector3f(0, 1, 0) }, { "Hand", 1, Vector3f(1, 0, 0) },
        { "Leg", 0, Vector3f(0, -1, 0) } });
    GameObject* hand = m_Objects.MakeGameObject("Hand");
    GameObject* leg = m_Objects.MakeGameObject("Leg");
    // Hand is linked straight to the hero although its avatar node lies below Arm, so it can only
    // be matched by name and its whole chain must show in its own transform. The hierarchy is
    // built again because both children came after SetUp built it.
    TestGameObjects::Link(*m_Hero, *hand);
    TestGameObjects::Link(*m_Hero, *leg);
    TestGameObjects::BuildHierarchy(*m_Hero);
    for (GameObject* child : { m_Arm, hand, leg })
        child->FindTransform()->SetLocalScaleWithoutNotification(Vector3f(9, 9, 9));
    ArmClip scaling("Arm", 3);
    Feed(scaling.clip);
    m_Playable->SetTime(0.5);
    m_Animator->RunUpdatePass(0);
    ASSERT_TRUE(m_Animator->IsInitialized());
    m_Animator->RunUpdatePass(1);
    struct Case
    {
        GameObject* child;
        Vector3f position;
        Vector3f scale;
    };
    // Hand's node sits at (1, 0, 0) below Arm, which is at (0, 1, 0) with scale (1, 2, 3), so it
    // lands at (0 + 1 * 1, 1 + 2 * 0, 0 + 3 * 0) = (1, 1, 0) and takes on the same scale. Leg's
    // position is written as well, but no scale curve lies on its chain, so its 9s stay.
    for (const Case& c : { Case{ m_Arm, Vector3f(0, 1, 0), Vector3f(1, 2, 3) }, Case{ hand, Vector3f(1, 1, 0), Vector3f(1, 2, 3) },
             Case{ leg, Vector3f(0, -1, 0), Vector3f(9, 9, 9) } })
    {
        SCOPED_TRACE(c.child->GetName());
        const Transform& transform = *c.child->FindTransform();
        for (int axis = 0; axis < 3; ++axis)
        {
            EXPECT_NEAR(c.position[axis], transform.GetLocalPosition()[axis], 1e-4f);
            EXPECT_NEAR(c.scale[axis], transform.GetLocalScale()[axis], 1e-4f);
        }
    }
    DropAvatar(avatar);
}

// The process stage asks IsVisible in every mode, so for kCullingAlwaysAnimate it has to answer
// true even with the renderer unseen. Unseen in kCullingCompletely, the Rebind still owes a first
// evaluation, so the prepare stage runs, but nothing is written.
TEST_F(AnimatorStagesTest, UnseenAnimatorsWriteNothingAndMode2AlsoStopsPreparingOnceItsFirstEvaluationIsDone)
{
    SpriteRenderer* renderer = m_Objects.AddComponent<SpriteRenderer>(*m_Arm);
    struct Case
    {
        int32_t cullingMode;
        bool seen;
        bool writes;
    };
    const Case cases[] = {
        { Animator::kCullingAlwaysAnimate, false, true },
        { Animator::kCullingUpdateTransforms, false, false },
        { Animator::kCullingUpdateTransforms, true, true },
        { Animator::kCullingCompletely, false, false },
        { Animator::kCullingCompletely, true, true },
    };
    Feed();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.cullingMode << (c.seen ? " seen" : " unseen"));
        // Each case starts unseen and bound afresh, and is only then made visible, so neither
        // visibility nor an evaluation paid off in the case before carries over.
        renderer->RendererBecameInvisible();
        m_Animator->m_CullingMode = c.cullingMode;
        m_Animator->Rebind(false);
        if (c.seen)
            renderer->RendererBecameVisible();
        m_Arm->FindTransform()->SetLocalPositionWithoutNotification(Vector3f(9, 9, 9));
        m_Playable->SetTime(0.5);
        m_Animator->RunUpdatePass(0);
        m_Animator->RunUpdatePass(1);
        EXPECT_EQ(c.writes, std::fabs(Arm().x - 1.0f) < 1e-4f) << Arm().x;
    }

    // Unseen in mode 2: a paused frame keeps the first evaluation owed, a
    // frame with time spends it; being seen again owes one more.
    renderer->RendererBecameInvisible();
    m_Animator->ClearBindings();
    m_Animator->RunUpdatePass(0);
    ASSERT_TRUE(m_Animator->IsInitialized());
    EXPECT_TRUE(m_Animator->NeedsFirstEvaluation()) << "a delta time of 0";
    // The stages read their delta time from the graph of the first output. Evaluating that graph
    // once with 0.25 makes the next prepare pass a frame with time, which pays off the first
    // evaluation of an unseen animator.
    m_Output->GetGraph()->Evaluate(kEvaluatePhase, 0.25);
    m_Animator->RunUpdatePass(0);
    EXPECT_FALSE(m_Animator->NeedsFirstEvaluation());
    // With no controller playable, becoming visible does not run the stages by itself, so the
    // evaluation stays owed until pass 1. That pass still holds the delta time of 0.25 from the
    // last prepare.
    renderer->RendererBecameVisible();
    EXPECT_TRUE(m_Animator->NeedsFirstEvaluation());
    m_Animator->RunUpdatePass(1);
    EXPECT_FALSE(m_Animator->NeedsFirstEvaluation());
    DestroyObjectImmediate(renderer);
    EXPECT_FALSE(m_Animator->IsVisible()) << "the destroyed renderer left the watch";
}

// Culled completely while unseen, an animator of the running world that has
// a controller's playable catches up the moment a renderer sees it: its
// stages run at once and spend the owed evaluation. One that is not
// registered (disabled) waits for its next stages.
TEST_F(AnimatorStagesTest, ACulledAnimatorSeenAgainRunsItsStagesAtOnce)
{
    ManualClock clock;
    ScopedTimeManager scopedTime;
    // Catching up is skipped while the time manager's delta time is 0, so the world clock has to
    // be running before the renderer is seen.
    StartClockAndFixedSteps(clock, *GetTimeManager());
    SpriteRenderer* renderer = m_Objects.AddComponent<SpriteRenderer>(*m_Arm);
    AnimatorController* controller = ProduceForTest<AnimatorController>();
    motus::AnimatorControllerFields& fields = controller->GetFields();
    fields.m_Controller = ControllerConstantTests::MakeFullConstant(fields.m_Allocator);
    fields.m_AnimationClips.push_back(PPtr<AnimationClip>(m_Clip.clip->GetInstanceID()));
    controller->AwakeAfterLoad(kDidLoadFromDisk);
    m_Animator->m_Controller = PPtr<RuntimeAnimatorController>(controller->GetInstanceID());
    m_Animator->m_CullingMode = Animator::kCullingCompletely;
    m_Animator->Rebind(false);
    PlayableGraph* own = PlayableGraph::FromHandle(m_Animator->GetGraph());
    ASSERT_NE(nullptr, own);
    // Catching up runs the normal stages, which take their delta time from the animator's own
    // graph. Without this step it would be 0, and the evaluation would stay owed even in the
    // registered case.
    own->Evaluate(kEvaluatePhase, 0.1);
    // The disabled case comes first on purpose of the check: it has to leave the evaluation owed,
    // and the enabled case then spends it. Going unseen before being seen gives each round a fresh
    // change of visibility.
    for (bool registered : { false, true })
    {
        SCOPED_TRACE(registered);
        m_Animator->SetEnabled(registered);
        ASSERT_EQ(registered, m_Animator->IsAddedToManager());
        renderer->RendererBecameInvisible();
        renderer->RendererBecameVisible();
        EXPECT_EQ(!registered, m_Animator->NeedsFirstEvaluation());
    }
    DestroySingleObject(controller);
}

TEST_F(AnimatorStagesTest, ThePrepareStageFiresEachPassedWindowUntilAnEventUnbindsTheAnimator)
{
    EnsureEngineScriptRegistry();
    RegisterEventListener();
    core::string error;
    ASSERT_NE(nullptr, AddComponent(*m_Hero, &TypeRecords::MonoBehaviour, EventListener::StaticClass(), &error)) << error.c_str();
    for (int32_t n : { 1, 2 })
    {
        AnimationEvent event;
        // The events land at 0.1 and 0.2, both inside the stretch from 0 to 0.5 that the playables
        // are moved over below.
        event.time = 0.1f * float(n);
        event.functionName = "Hit";
        event.intParameter = n;
        m_Clip.clip->m_Events.push_back(event);
    }
    // Two outputs feed the clip, so two windows pass both events. Heard
    // positive: immediate destruction was refused during the call.
    AnimationClipPlayable* playables[] = { Feed(), Feed() };
    struct Case
    {
        bool unbind;
        std::vector<int32_t> heard;
    };
    const Case cases[] = { { false, { 1, 2, 1, 2 } }, { true, { 1, 2 } } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.unbind);
        // This pass binds the animator, again in the second case too. Whatever it may fire is
        // dropped by the Clear below, so only the second pass is measured.
        m_Animator->RunUpdatePass(0);
        for (AnimationClipPlayable* playable : playables)
        {
            playable->m_PlayPhase = 2;
            playable->SetTime(0.0);
            playable->SetTime(0.5);
        }
        EventListener::Heard().clear();
        EventListener::s_Unbind = c.unbind ? m_Animator : nullptr;
        // The windows of both outputs are collected first and fired afterwards, one after the
        // other. The bindings are checked before each window, not before each event, so an unbind
        // by event 1 still lets event 2 of the same window through and drops the second window: {
        // 1, 2 } instead of { 1, 2, 1, 2 }.
        m_Animator->RunUpdatePass(0);
        EventListener::s_Unbind = nullptr;
        EXPECT_EQ(c.heard, EventListener::Heard()) << "an unbound animator fires no further window";
        EXPECT_EQ(0u, m_Animator->GetStateFlags() & Animator::kSendingEvents);
    }
}

TEST_F(AnimatorStagesTest, CurvesOnTheAnimatorsOwnTransformWriteItWithTheRootMotionAndTheProcessStageLeavesIt)
{
    // An empty path puts the curves on the animator's own object, where the arm's clip would name
    // the child.
    ArmClip rootClip("");
    AnimationClipPlayable* playable = Feed();
    playable->SetClip(rootClip.clip);
    m_Animator->RunUpdatePass(0);
    ASSERT_TRUE(m_Animator->IsInitialized());
    ASSERT_TRUE(HasRootBindings(*m_Animator->GetClipBinding().bound, false));
    playable->SetTime(0.5);
    m_Animator->RunUpdatePass(0);
    Transform& root = *m_Hero->FindTransform();
    EXPECT_NEAR(1.0f, root.GetLocalPosition().x, 1e-5f) << "written by the prepare stage";
    EXPECT_NEAR(3.0f, root.GetLocalPosition().z, 1e-5f);
    EXPECT_NEAR(1.0f, m_Animator->GetTargetPosition().x, 1e-5f) << "the root placement follows the written root";
    // A place the clip would not give at 0.5, set by hand between the stages. If the process stage
    // wrote the root's curves too, x would be back at 1.
    root.SetLocalPosition(Vector3f(7, 7, 7));
    m_Animator->RunUpdatePass(1);
    EXPECT_EQ(7.0f, root.GetLocalPosition().x) << "the process stage leaves the root";
}

TEST_F(AnimatorStagesTest, ADestroyedAnimatorLeavesItsOutputsWithoutATarget)
{
    Feed();
    m_Animator->RunUpdatePass(0);
    // Its own graph goes with the director's next commands, after the
    // animator: the output must have forgotten it by then.
    PlayableGraph* own = PlayableGraph::FromHandle(m_Animator->GetGraph());
    ASSERT_NE(nullptr, own);
    AnimationPlayableOutput* ownOutput = static_cast<AnimationPlayableOutput*>(own->GetOutputs().front());
    // The spelling in the string is the name the animator gives its own output. The lookup is by
    // hash, so it has to match letter for letter.
    EXPECT_EQ(ComputePlayableOutputNameHash("AnimatorOuput"), ownOutput->GetNameHash());
    DestroyObjectImmediate(m_Hero);
    EXPECT_EQ(nullptr, m_Output->GetTargetAnimator());
    EXPECT_EQ(nullptr, ownOutput->GetTargetAnimator());
    // Nothing is checked after this call; it carries out the pending graph commands while the
    // animator is already gone, which works only because both outputs have let go of it.
    GetDirectorManager().ProcessGraphCommands();
}
}
