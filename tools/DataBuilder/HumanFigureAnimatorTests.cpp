// An Animator on the builder's human figure: the muscle curves its clip
// plays turn the bones as the muscles say, the hips stand where the body
// puts them, and IK goals can be set only during an IK pass (the player's
// humanoid demo has a script set one there). Without a transform hierarchy
// the same figure's bones live only in its avatar, and the children that
// stand for them (by name, or by their skinned mesh's root bone) stand
// where the bones would.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/Avatar/Avatar.h"
#include "Runtime/Animation/Director/DirectorTestSupport.h"
#include "Runtime/Animation/Module/MotusAnimation.h"
#include "Runtime/Animation/Motus/Avatar/HumanMath.h"
#include "Runtime/Animation/Motus/Memory/MotusAllocator.h"
#include "Runtime/Animation/Playables/AnimationClipPlayable.h"
#include "Runtime/Animation/Playables/AnimationPlayableOutput.h"
#include "Runtime/Core/Utilities/CRC32.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshUploadTestSupport.h"
#include "Runtime/Graphics/Mesh/Skinning/SkinningJob.h"
#include "Runtime/Graphics/Mesh/Skinning/SkinningJobData.h"
#include "Runtime/Objects/Modules/MeshModule.h"
#include "Runtime/Objects/Animation/AnimationSeam.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObjectTestSupport.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Rendering/MeshRenderers/SkinnedMeshRenderer.h"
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
        FeedClip(*m_Animator);
    }
    void TearDown() override
    {
        DestroySingleObject(m_Clip);
        DirectorTest::TearDown();
    }

    // The clip fed to animator through an output of a graph of its own.
    void FeedClip(Animator& animator)
    {
        PlayableGraph* graph = MakeGraph();
        AnimationClipPlayable* playable = CreateAnimationPlayable<AnimationClipPlayable>(*graph);
        playable->SetClip(m_Clip);
        AnimationPlayableOutput* output = CreateAnimationPlayableOutput(*graph, "Figure");
        output->SetTargetAnimator(&animator);
        output->SetSourcePlayable(playable);
    }

    void Frames(int32_t count, Animator* other = nullptr)
    {
        for (int32_t i = 0; i < count; ++i)
            for (Animator* animator : { m_Animator, other })
                if (animator != nullptr)
                {
                    animator->RunUpdatePass(0);
                    animator->RunUpdatePass(1);
                }
    }

    // A skinned mesh renderer on object drawing mesh.
    SkinnedMeshRenderer* AddSkinnedMesh(GameObject& object, Mesh* mesh)
    {
        if (mesh == nullptr)
            return nullptr;
        SkinnedMeshRenderer* renderer = m_Objects.AddComponent<SkinnedMeshRenderer>(object);
        renderer->SetMesh(PPtr<Mesh>(mesh->GetInstanceID()));
        return renderer;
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

// A second figure without a transform hierarchy, elsewhere and turned,
// plays the same clip through the same avatar: the children named after
// bones, and "Sleeve" whose skinned mesh names the left upper arm as its
// root bone, take the placements the first figure's bones have relative
// to it; "Stray", whose skinned mesh names a bone the avatar lacks, and
// "Prop", named after none, are not written. The sleeve is skinned from
// the written pose: its far end stands where the first figure's hand is
// in its upper arm's space.
TEST_F(AnimatorHumanTest, WithoutAHierarchyTheExposedChildrenStandWhereTheFiguresBonesStand)
{
    ASSERT_NE(nullptr, GetMeshModule()) << "the mesh module answers for skinned meshes";
    GameObject& shadow = *m_Objects.MakeGameObject("Shadow");
    const float half = 0.70710678f;
    shadow.FindTransform()->SetLocalPositionWithoutNotification(Vector3f(3.0f, 0.5f, 1.0f));
    shadow.FindTransform()->SetLocalRotationWithoutNotification(Quaternionf(0.0f, half, 0.0f, half));
    const std::pair<const char*, int32_t> standing[] = { { "LeftHand", kLeftHand }, { "LeftLowerArm", kLeftLowerArm }, { "Head", kHead },
        { "RightFoot", kRightFoot }, { "Sleeve", kLeftUpperArm } };
    std::map<std::string, GameObject*> children;
    for (const char* name : { "LeftHand", "LeftLowerArm", "Head", "RightFoot", "Sleeve", "Stray", "Prop" })
    {
        children[name] = m_Objects.MakeGameObject(name);
        TestGameObjects::Link(shadow, *children[name]);
        children[name]->FindTransform()->SetLocalPositionWithoutNotification(Vector3f(7.0f, 7.0f, 7.0f));
    }
    SkinnedMeshRenderer* sleeve = AddSkinnedMesh(*children["Sleeve"], MakeHumanFigureSleeve(m_Assets, *m_Avatar, "Shadow"));
    ASSERT_NE(nullptr, sleeve);
    sleeve->SetQuality(1);
    Mesh* stray = m_Assets.Make<Mesh>(TypeRecords::Mesh);
    ASSERT_NE(nullptr, stray);
    stray->SetRootBoneNameHash(CRCDone(CRCFeed(CRCBegin(), "NoSuchBone", 10)));
    AddSkinnedMesh(*children["Stray"], stray);
    Animator* animator = m_Objects.AddComponent<Animator>(shadow);
    animator->m_Avatar = PPtr<Avatar>(m_Avatar->GetInstanceID());
    animator->m_HasTransformHierarchy = false;
    TestGameObjects::BuildHierarchy(shadow);
    shadow.Activate();
    FeedClip(*animator);

    Frames(3, animator);
    ASSERT_TRUE(animator->IsInitialized());
    ASSERT_TRUE(m_Animator->IsInitialized());
    EXPECT_EQ(0u, animator->GetClipBinding().bound->transformBindingCount);
    const Transform& figure = *m_Bones["Figure"]->FindTransform();
    for (const auto& [name, bone] : standing)
    {
        SCOPED_TRACE(name);
        // The first figure stands at the origin unturned: its bones' world
        // placements are their placements relative to it.
        ASSERT_EQ(Vector3f(0, 0, 0), figure.GetPosition());
        const Vector3f expected = Bone(bone).GetPosition();
        const Quaternionf turn = Bone(bone).GetRotation();
        const Transform& child = *children[name]->FindTransform();
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(expected[axis], child.GetLocalPosition()[axis], 1e-4f);
        const Quaternionf actual = child.GetLocalRotation();
        EXPECT_NEAR(1.0f, std::fabs(turn.x * actual.x + turn.y * actual.y + turn.z * actual.z + turn.w * actual.w), 1e-4f);
    }
    EXPECT_GT(std::fabs(children["LeftLowerArm"]->FindTransform()->GetLocalPosition().y - 1.5f), 0.01f) << "the muscles moved the arm";
    for (const char* name : { "Stray", "Prop" })
        EXPECT_EQ(Vector3f(7.0f, 7.0f, 7.0f), children[name]->FindTransform()->GetLocalPosition()) << name;

    // The player's animation module answers the renderer's bone requests;
    // the skinned vertices go to a buffer of a test device.
    MeshTestDevice device;
    MotusAnimation animation;
    IAnimation* previous = GetIAnimation();
    SetIAnimation(&animation);
    SkinningJobData* record = sleeve->PrepareSkin(0, nullptr);
    EXPECT_TRUE(sleeve->IsBoundToAnimator());
    if (record == nullptr)
    {
        SetIAnimation(previous);
        DestroyObjectImmediate(sleeve);
        FAIL() << "the sleeve was not skinned";
    }
    std::vector<uint8_t> skinned(size_t(record->vertexCount) * size_t(record->destinationStride));
    record->destination = skinned.data();
    DoSkinning(*record);
    const auto vertex = [&](uint32_t i) {
        Vector3f v;
        std::memcpy(&v, skinned.data() + size_t(i) * size_t(record->destinationStride), sizeof(v));
        return v;
    };
    const Vector3f end = (vertex(kHumanFigureSleeveHand) + vertex(kHumanFigureSleeveHand + 1)) * 0.5f;
    ReleaseSkinningJobData(record);
    SetIAnimation(previous);
    // Its buffer goes before the device does.
    DestroyObjectImmediate(sleeve);
    const Vector3f hand = Bone(kLeftUpperArm).InverseTransformPoint(Bone(kLeftHand).GetPosition());
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(hand[axis], end[axis], 1e-4f) << "axis " << axis;
    EXPECT_GT(std::fabs(hand.y), 0.01f) << "the held forearm bends the hand out of the upper arm's line";
}
}
