// The avatar asset: its stored arrays round trip and build the human over
// its skeleton, unsound arrays build nothing and say why, and the animators
// that bind it let go when it is rebuilt or destroyed.
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/Avatar/Avatar.h"
#include "Runtime/Animation/Avatar/AvatarTestSupport.h"
#include "Runtime/Animation/Motus/Avatar/HumanTestSupport.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/GameObject/GameObjectTestSupport.h"
#include "Runtime/Serialization/Transfer/TransferTestSupport.h"
#include "Tests/Support/LogSink.h"

namespace AvatarAssetTests
{
using HumanTestSupport::TestHuman;

// Keeps a test figure and the avatars made from it, and destroys those avatars after each test.
class AvatarAssetTest : public testing::Test
{
protected:
    void TearDown() override
    {
        for (Avatar* avatar : m_Avatars)
            if (avatar != nullptr)
                DestroySingleObject(avatar);
    }
    // Copies the figure as it is now, so a test must change m_Human before calling this. The
    // avatar comes back filled but not built.
    Avatar* HumanAvatar(const char* name)
    {
        Avatar* avatar = ProduceForTest<Avatar>();
        m_Avatars.push_back(avatar);
        avatar->SetName(name);
        FillAvatarFromRecords(*avatar, m_Human.bones.skeleton, m_Human.reference.pose, &m_Human.human);
        return avatar;
    }

    TestHuman m_Human;
    // Avatars that TearDown will destroy; a test that destroys one itself has to take it off this
    // list.
    std::vector<Avatar*> m_Avatars;
};

TEST_F(AvatarAssetTest, TheStoredArraysRoundTripAndBuildTheHumanOverTheSkeleton)
{
    // Differs from the default of 1, so a scale lost on the way would show.
    m_Human.human.m_Scale = 0.9f;
    m_Human.AxesOf(motus::kLeftFoot).m_Type = 2;
    Avatar* written = HumanAvatar("Figure");
    // Added after the fill, which clears them. Each node gets its own value, so a shifted or
    // swapped id would be noticed.
    for (uint32_t i = 0; i < m_Human.bones.skeleton.m_NodeCount; ++i)
        written->m_SkeletonNameIDs.push_back(1000u + i);
    // The written avatar is never built: serialization needs only the stored arrays.
    const Bytes bytes = WriteWith([&](StreamedWriter& writer) { written->SerializeStreamedWrite(writer); });
    Avatar* read = ProduceForTest<Avatar>();
    m_Avatars.push_back(read);
    ReadWith<StreamedReader>(bytes, [&](StreamedReader& reader) { read->SerializeStreamedRead(reader); });
    // Reading fills just the arrays; this call builds the constant from them.
    read->AwakeAfterLoad(kDidLoadFromDisk);

    ASSERT_TRUE(read->IsHuman());
    EXPECT_STREQ("Figure", read->GetName());
    const motus::AvatarConstant& constant = *read->GetConstant();
    const motus::Skeleton& skeleton = *constant.m_AvatarSkeleton;
    const uint32_t nodes = m_Human.bones.skeleton.m_NodeCount;
    ASSERT_EQ(nodes, skeleton.m_NodeCount);
    ASSERT_EQ(nodes, constant.m_SkeletonNameIDCount);
    for (uint32_t i = 0; i < nodes; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(m_Human.bones.skeleton.m_Nodes.Get()[i].m_ParentIndex, skeleton.m_Nodes.Get()[i].m_ParentIndex);
        EXPECT_EQ(m_Human.bones.skeleton.m_NodeIDs.Get()[i], skeleton.m_NodeIDs.Get()[i]);
        EXPECT_EQ(1000u + i, constant.m_SkeletonNameIDs.Get()[i]);
        // Exact equality holds because the floats are copied through without arithmetic.
        EXPECT_EQ(m_Human.reference[i].t[1], constant.m_AvatarSkeletonPose->m_X.Get()[i].t[1]);
        // The human is over the same skeleton: each node maps to itself.
        EXPECT_EQ(int32_t(i), constant.m_HumanToAvatar.Get()[i]);
    }
    const motus::Human& human = *constant.m_Human;
    EXPECT_FLOAT_EQ(0.9f, human.m_Scale);
    // In the test figure the left foot's node is its bone number plus one.
    EXPECT_EQ(motus::kLeftFoot + 1, human.m_HumanBoneIndex[motus::kLeftFoot]);
    // Goes from the foot's node to its axes index and from there to the record, so this also
    // checks that the link between the two survived.
    const motus::Axes& foot = skeleton.m_Axes.Get()[skeleton.m_Nodes.Get()[motus::kLeftFoot + 1].m_AxesIndex];
    EXPECT_EQ(2, foot.m_Type);
    EXPECT_FLOAT_EQ(HumanTestSupport::kFootLength, foot.m_Length);
    // The body transform of the standing figure is off the ground.
    EXPECT_GT(human.m_RootX.t[1], 0.5f);
}

// Except for the first, each case starts from a sound avatar and spoils one array or value, so the
// reported fault can only come from that change.
TEST_F(AvatarAssetTest, UnsoundArraysBuildNothingAndNameTheFault)
{
    struct Case
    {
        // The exact text FindStoredFault returns; the test wraps it in the message BuildConstant
        // logs.
        const char* fault;
        std::function<void(Avatar&)> spoil;
    };
    // Two cases share the parent fault: node 3 as its own parent, and node 0 with parent 0 where
    // the root needs -1. The axes index case uses the record count itself, the first value out of
    // range.
    const Case cases[] = {
        { "no nodes", [](Avatar& a) { FillAvatarFromRecords(a, motus::Skeleton(), motus::SkeletonPose(), nullptr); } },
        { "node ids or axes indices not one per node", [](Avatar& a) { a.m_NodeIDs.pop_back(); } },
        { "skeleton name ids neither absent nor one per node", [](Avatar& a) { a.m_SkeletonNameIDs.push_back(7u); } },
        { "default pose not one transform per node", [](Avatar& a) { a.m_DefaultPose.pop_back(); } },
        { "axes records and types differ in count", [](Avatar& a) { a.m_AxesTypes.push_back(0); } },
        { "a parent that is not an earlier node", [](Avatar& a) { a.m_NodeParents[3] = 3; } },
        { "a parent that is not an earlier node", [](Avatar& a) { a.m_NodeParents[0] = 0; } },
        { "an axes index past the axes records", [](Avatar& a) { a.m_NodeAxes[2] = int32_t(a.m_AxesTypes.size()); } },
        { "an axes type outside 0-3", [](Avatar& a) { a.m_AxesTypes[1] = 4; } },
        { "human bones or masses not one per human bone", [](Avatar& a) { a.m_HumanBoneMass.pop_back(); } },
        { "a human scale that is not positive", [](Avatar& a) { a.m_HumanScale = 0.0f; } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fault);
        Avatar* avatar = HumanAvatar("Bad");
        c.spoil(*avatar);
        // Made anew for each case, just before the build, so that it holds only that build's
        // messages.
        LogCapture log;
        EXPECT_FALSE(avatar->BuildConstant());
        log.ExpectMessage(std::string("Avatar 'Bad' is not valid: ") + c.fault + ".", kLogTypeError);
        EXPECT_EQ(nullptr, avatar->GetConstant());
    }
    // A bone on a node past the skeleton: a generic avatar, with a warning.
    m_Human.human.m_HumanBoneIndex[motus::kJaw] = 40;
    Avatar* generic = HumanAvatar("Stray");
    LogCapture log(LogCapture::kAllowErrors);
    ASSERT_TRUE(generic->BuildConstant());
    EXPECT_FALSE(generic->IsHuman());
    // The build succeeds, yet the dropped human must not pass silently: exactly one message is
    // expected.
    EXPECT_EQ(1u, log.GetMessages().size());
}

TEST_F(AvatarAssetTest, AnAnimatorBindsTheAvatarAndLetsGoWhenItIsRebuiltOrDestroyed)
{
    Avatar* avatar = HumanAvatar("Figure");
    ASSERT_TRUE(avatar->BuildConstant());
    TestGameObjects objects;
    GameObject* hero = objects.MakeGameObject("Hero");
    Animator* animator = objects.AddComponent<Animator>(*hero);
    // The animator refers to the avatar by instance id, not by pointer.
    animator->m_Avatar = PPtr<Avatar>(avatar->GetInstanceID());
    TestGameObjects::BuildHierarchy(*hero);
    hero->Activate();
    animator->Rebind(false);
    ASSERT_TRUE(animator->IsInitialized());
    // The animator uses the avatar's own constant rather than a copy, which is why it must let go
    // when that constant is replaced.
    EXPECT_EQ(avatar->GetConstant(), animator->GetAvatarConstant());

    // Rebuilding replaces the constant and notifies the users, so the animator has to drop its
    // binding at once and take up the new constant only when next initialized.
    ASSERT_TRUE(avatar->BuildConstant());
    EXPECT_FALSE(animator->IsInitialized());
    ASSERT_TRUE(animator->EnsureInitialized());
    EXPECT_EQ(avatar->GetConstant(), animator->GetAvatarConstant());

    DestroySingleObject(avatar);
    // The avatar is already gone; left in the list, it would be destroyed a second time by
    // TearDown.
    m_Avatars.clear();
    EXPECT_FALSE(animator->IsInitialized());
    // Without its avatar the animator binds generically.
    ASSERT_TRUE(animator->EnsureInitialized());
    // The animator still gets a constant with no avatar to take it from, but one without a human.
    ASSERT_NE(nullptr, animator->GetAvatarConstant());
    EXPECT_FALSE(motus::AvatarHasHuman(*animator->GetAvatarConstant()));
}
}
