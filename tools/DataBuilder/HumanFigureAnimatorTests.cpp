// An Animator on the builder's human figure: the muscle curves its clip
// plays turn the bones as the muscles say, the hips stand where the body
// puts them, and IK goals can be set only during an IK pass (the player's
// humanoid demo has a script set one there).
#include <gtest/gtest.h>
#include <cmath>
#include <map>
#include <string>
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/Avatar/Avatar.h"
#include "Runtime/Animation/Director/DirectorTestSupport.h"
#include "Runtime/Animation/Motus/Avatar/HumanMath.h"
#include "Runtime/Animation/Motus/Memory/MotusAllocator.h"
#include "Runtime/Animation/Playables/AnimationClipPlayable.h"
#include "Runtime/Animation/Playables/AnimationPlayableOutput.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/GameObject/GameObjectTestSupport.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Tests/Support/LogSink.h"
#include "tools/DataBuilder/ClipAuthoring.h"
#include "tools/DataBuilder/DataBuilderParts.h"
#include "tools/DataBuilder/HumanFigure.h"

namespace AnimatorHumanTests
{
using namespace motus;

// Left arm and forearm swing muscles, in pose order (no twist: the limbs
// share their twist out).
const std::pair<int32_t, float> kArmMuscles[] = { { 39, 0.5f }, { 40, -0.3f }, { 42, 0.6f } };

AuthoredCurve AnimatorCurve(const char* attribute, float value)
{
    AuthoredCurve curve = AuthoredKeyedCurve(AuthoredCurve::kFloat, { AuthoredKey{ 0.0f, { value }, {}, {} }, AuthoredKey{ 1.0f, { value }, {}, {} } });
    curve.attribute = attribute;
    curve.classID = &TypeRecords::Animator;
    return curve;
}

class AnimatorHumanTest : public DirectorTest
{
protected:
    void SetUp() override
    {
        DirectorTest::SetUp();
        m_Avatar = MakeHumanFigureAvatar(m_Assets, "Figure");
        ASSERT_NE(nullptr, m_Avatar);
        m_Bones["Figure"] = m_Objects.MakeGameObject("Figure");
        for (const ScriptedLevelObject& bone : HumanFigureObjects("Figure"))
        {
            m_Bones[bone.name] = m_Objects.MakeGameObject(bone.name);
            TestGameObjects::Link(*m_Bones[bone.parent], *m_Bones[bone.name]);
            m_Bones[bone.name]->FindTransform()->SetLocalPositionWithoutNotification(bone.localPosition);
        }
        m_Animator = m_Objects.AddComponent<Animator>(*m_Bones["Figure"]);
        m_Animator->m_Avatar = PPtr<Avatar>(m_Avatar->GetInstanceID());
        TestGameObjects::BuildHierarchy(*m_Bones["Figure"]);
        m_Bones["Figure"]->Activate();

        // The body where the reference pose has it, the arm muscles held.
        const Human& human = *m_Avatar->GetConstant()->m_Human;
        AuthoredClip authored;
        authored.name = "Reach";
        authored.wrapMode = 2;
        authored.curves.push_back(AnimatorCurve("RootT.y", human.m_RootX.t[1] / human.m_Scale));
        authored.curves.push_back(AnimatorCurve("RootQ.w", 1.0f));
        for (const auto& [muscle, value] : kArmMuscles)
            authored.curves.push_back(AnimatorCurve(GetMuscleName(muscle), value));
        m_Clip = ProduceForTest<AnimationClip>();
        ASSERT_TRUE(CompileClip(authored, *m_Clip));

        PlayableGraph* graph = MakeGraph();
        AnimationClipPlayable* playable = CreateAnimationPlayable<AnimationClipPlayable>(*graph);
        playable->SetClip(m_Clip);
        AnimationPlayableOutput* output = CreateAnimationPlayableOutput(*graph, "Figure");
        output->SetTargetAnimator(m_Animator);
        output->SetSourcePlayable(playable);
    }
    void TearDown() override
    {
        DestroySingleObject(m_Clip);
        DirectorTest::TearDown();
    }

    void Frames(int32_t count)
    {
        for (int32_t i = 0; i < count; ++i)
        {
            m_Animator->RunUpdatePass(0);
            m_Animator->RunUpdatePass(1);
        }
    }

    Transform& Bone(int32_t bone) { return *m_Bones[GetHumanBoneName(bone)]->FindTransform(); }

    SampleObjects m_Assets;
    Avatar* m_Avatar = nullptr;
    TestGameObjects m_Objects;
    std::map<std::string, GameObject*> m_Bones;
    Animator* m_Animator = nullptr;
    AnimationClip* m_Clip = nullptr;
};

TEST_F(AnimatorHumanTest, TheMuscleCurvesTurnTheBonesAndTheBodyPlacesTheHips)
{
    Frames(3);
    ASSERT_TRUE(m_Animator->IsInitialized());
    const AvatarConstant& avatar = *m_Avatar->GetConstant();
    const Human& human = *avatar.m_Human;
    memory::MotusAllocator allocator{ kMemAnimation };
    SkeletonPose& expected = *CreateSkeletonPose(*human.m_Skeleton, allocator);
    HumanPose pose;
    for (const auto& [muscle, value] : kArmMuscles)
        pose.m_DoFArray[muscle] = value;
    for (int32_t bone : { int32_t(kLeftUpperArm), int32_t(kLeftLowerArm), int32_t(kRightUpperArm) })
    {
        SCOPED_TRACE(GetHumanBoneName(bone));
        SetBoneFromHumanPose(human, pose, expected, bone);
        const float4 q = expected.m_X.Get()[GetHumanBoneNode(human, bone)].q;
        const Quaternionf actual = Bone(bone).GetLocalRotation();
        const float dot = q[0] * actual.x + q[1] * actual.y + q[2] * actual.z + q[3] * actual.w;
        EXPECT_NEAR(1.0f, std::fabs(dot), 1e-4f) << actual.x << " " << actual.y << " " << actual.z << " " << actual.w;
    }
    EXPECT_GT(std::fabs(Bone(kLeftUpperArm).GetLocalRotation().w), 0.0f);
    EXPECT_LT(std::fabs(Bone(kLeftUpperArm).GetLocalRotation().w), 0.999f) << "the muscles turned the arm";

    // The body in its reference place leaves the hips standing about where
    // the figure has them (the body is the mass centre: the moved arm
    // shifts the hips by a few centimetres).
    const Vector3f hips = Bone(kHips).GetPosition();
    EXPECT_NEAR(0.0f, hips.x, 0.03f);
    EXPECT_NEAR(1.0f, hips.y, 0.03f);
    EXPECT_NEAR(0.0f, hips.z, 0.03f);
    DestroySkeletonPose(&expected, allocator);
}

TEST_F(AnimatorHumanTest, GoalsSetOutsideAnIKPassOrForNoGoalChangeNothing)
{
    Frames(1);
    const Vector3f hand = Bone(kRightHand).GetPosition();
    {
        LogCapture log;
        m_Animator->SetIKPosition(kRightHandGoal, Vector3f(0.3f, 1.2f, 0.3f));
        m_Animator->SetIKPositionWeight(kRightHandGoal, 1.0f);
        EXPECT_TRUE(log.ExpectMessage("SetIKPosition: IK goals can be set only on a human avatar during an IK pass.", kLogTypeWarning));
        EXPECT_TRUE(log.ExpectMessage("SetIKPositionWeight: IK goals can be set only on a human avatar during an IK pass.", kLogTypeWarning));
        m_Animator->SetIKPosition(4, Vector3f(0.3f, 1.2f, 0.3f));
        EXPECT_TRUE(log.ExpectMessage("SetIKPosition: there is no IK goal 4.", kLogTypeError));
    }
    Frames(1);
    const Vector3f after = Bone(kRightHand).GetPosition();
    EXPECT_NEAR(hand.x, after.x, 1e-5f);
    EXPECT_NEAR(hand.y, after.y, 1e-5f);
    EXPECT_NEAR(hand.z, after.z, 1e-5f);
}
}
