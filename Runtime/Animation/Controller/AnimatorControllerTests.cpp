// The controller asset and its base: stored fields read back, the clips
// linked by the dependency list, and the users told of every change and of
// the controller's end.
#include <gtest/gtest.h>
#include "Runtime/Animation/Binding/AnimationSetBindings.h"
#include "Runtime/Animation/Clips/AnimationClipTestSupport.h"
#include "Runtime/Animation/Motus/Avatar/AvatarRecords.h"
#include "Runtime/Animation/Controller/AnimatorController.h"
#include "Runtime/Animation/Controller/Constant/ControllerConstantTestSupport.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Serialization/Transfer/TransferTestSupport.h"

namespace AnimatorControllerTests
{

// What a user of a controller heard; users here are clips, which have no
// handler of their own for the message.
struct Heard
{
    int32_t count = 0;
    AnimatorController* controller = nullptr;
    bool assetWasGone = false;
    bool chainWasFreed = false;
    size_t linksLeft = 0;
};
// Shared by all tests because the message callback is a plain function with no fixture to write
// to; SetUp resets it.
Heard g_Heard;

void HearControllerChange(Object*, int32_t, const MessageData&)
{
    ++g_Heard.count;
    // Set only by the test that looks inside a controller while it is being destroyed; the others
    // just count messages.
    if (g_Heard.controller != nullptr)
    {
        g_Heard.assetWasGone = g_Heard.controller->GetAsset() == nullptr;
        g_Heard.chainWasFreed = g_Heard.controller->GetFields().m_Allocator.GetFirstBlock() == nullptr;
        g_Heard.linksLeft = g_Heard.controller->GetDependencies().GetCount();
    }
}

class AnimatorControllerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The function-local static makes the registration run once per process, however many
        // tests use the fixture. The callbacks are resolved after the new one is added.
        static const bool s_Registered = [] {
            MessageHandler& handler = GetMessageHandler();
            handler.RegisterMessageCallback(*AnimationClip::GetStaticTypeRecord(), EngineMessages::OnDidModifyAnimatorController,
                &HearControllerChange, nullptr);
            handler.ResolveCallbacks();
            return true;
        }();
        ASSERT_TRUE(s_Registered);
        g_Heard = Heard();
        m_Clip = ProduceForTest<AnimationClip>();
        m_User = ProduceForTest<AnimationClip>();
        // A user list owned by m_User: adding it to a controller's users makes m_User the receiver
        // of the controller's messages.
        m_UserList = new UserLinkList(m_User);
    }
    void TearDown() override
    {
        // The list refers to m_User, so it goes before its owner.
        delete m_UserList;
        DestroySingleObject(m_User);
        // Null when a test has already destroyed the clip itself.
        if (m_Clip != nullptr)
            DestroySingleObject(m_Clip);
    }

    // A controller read from the stored fields of one with a full constant,
    // the names 7 "Idle" and 8 "Run", and the clip list padded with 0 to
    // the constant's seven clips.
    AnimatorController* LoadController(const std::vector<int32_t>& clips)
    {
        AnimatorController* written = ProduceForTest<AnimatorController>();
        motus::AnimatorControllerFields& fields = written->GetFields();
        fields.m_Controller = ControllerConstantTests::MakeFullConstant(fields.m_Allocator);
        fields.m_ControllerSize = 5000;
        fields.m_TOS[7] = "Idle";
        fields.m_TOS[8] = "Run";
        for (int32_t clip : clips)
            fields.m_AnimationClips.push_back(PPtr<AnimationClip>(clip));
        // One given clip is followed by six zeros, four by three.
        while (fields.m_AnimationClips.size() < 7)
            fields.m_AnimationClips.push_back(PPtr<AnimationClip>(0));
        const Bytes bytes = WriteWith([&](StreamedWriter& writer) { written->SerializeStreamedWrite(writer); });
        // Destroyed before the read, so whatever the loaded controller answers must come from the
        // bytes and not from the first object's memory.
        DestroySingleObject(written);
        AnimatorController* controller = ProduceForTest<AnimatorController>();
        ReadWith<StreamedReader>(bytes, [&](StreamedReader& reader) { controller->SerializeStreamedRead(reader); });
        // Reading only fills the fields; this call makes the links and the animation set that the
        // tests check.
        controller->AwakeAfterLoad(kDidLoadFromDisk);
        return controller;
    }

    AnimationClip* m_Clip = nullptr;
    AnimationClip* m_User = nullptr;
    UserLinkList* m_UserList = nullptr;
};

TEST_F(AnimatorControllerTest, ALoadedControllerAnswersItsNamesAndLinksEachLiveClipEntry)
{
    // Making and destroying a clip gives an id that is not 0 yet no longer leads to an object.
    AnimationClip* gone = ProduceForTest<AnimationClip>();
    const int32_t goneID = gone->GetInstanceID();
    DestroySingleObject(gone);
    // With the padding the list is clip, 0, gone, clip, 0, 0, 0: seven entries, of which two are
    // live.
    AnimatorController* controller = LoadController({ m_Clip->GetInstanceID(), 0, goneID, m_Clip->GetInstanceID() });
    ASSERT_NE(nullptr, controller->GetAsset());
    EXPECT_EQ("Run", std::string(controller->StringFromID(8).c_str()));
    EXPECT_EQ("", std::string(controller->StringFromID(9).c_str()));
    EXPECT_EQ(7u, controller->GetAnimationClips().size());
    // The set of its clips is built once, in the asset's chain.
    const AnimationSetBindings* set = controller->GetAnimationSetBindings();
    ASSERT_NE(nullptr, set);
    // Dead and zero entries keep their slots in the set, so it counts seven clips although only
    // two entries resolve.
    EXPECT_EQ(7u, set->clipSet->m_ClipCount);
    EXPECT_EQ(m_Clip, set->clipSet->m_Entries[0].m_Clip);
    // A second awake finds the set in place and returns early, hence the same pointer.
    controller->AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_EQ(set, controller->GetAnimationSetBindings());
    // The clip twice, the destroyed clip and 0 skipped.
    EXPECT_EQ(2u, controller->GetDependencies().GetCount());
    EXPECT_EQ(2u, m_Clip->GetUserList().GetCount());
    // Relinking replaces the links rather than adding to them.
    controller->RegisterAnimationClips();
    // Still two; links added on top of the old ones would give four.
    EXPECT_EQ(2u, m_Clip->GetUserList().GetCount());
    DestroySingleObject(controller);
    EXPECT_EQ(0u, m_Clip->GetUserList().GetCount());
}

TEST_F(AnimatorControllerTest, AClipChangeReachesEveryUserAsAControllerChange)
{
    AnimatorController* controller = LoadController({ m_Clip->GetInstanceID() });
    controller->GetUsers().AddUser(*m_UserList);
    // Renaming counts as a modification of the clip. Only one entry of the list is live, so the
    // user hears it once.
    m_Clip->SetName("Walk");
    EXPECT_EQ(1, g_Heard.count);
    DestroySingleObject(m_Clip);
    // Keeps TearDown from destroying the clip a second time.
    m_Clip = nullptr;
    // One message from the rename plus one from the deletion.
    EXPECT_EQ(2, g_Heard.count) << "a deleted clip tells the users too";
    EXPECT_EQ(0u, controller->GetDependencies().GetCount());
    DestroySingleObject(controller);
}

TEST_F(AnimatorControllerTest, DestroyingFreesTheConstantInOneResetThenTellsTheUsersBeforeTheLinksGo)
{
    AnimatorController* controller = LoadController({ m_Clip->GetInstanceID() });
    ASSERT_NE(nullptr, controller->GetFields().m_Allocator.GetFirstBlock());
    controller->GetUsers().AddUser(*m_UserList);
    // Set after loading, so the callback samples the controller in the middle of its destruction.
    g_Heard.controller = controller;
    DestroySingleObject(controller);
    EXPECT_EQ(1, g_Heard.count);
    EXPECT_TRUE(g_Heard.assetWasGone);
    EXPECT_TRUE(g_Heard.chainWasFreed);
    // The single live clip was still linked when the users were told; the two checks below show
    // that the links are gone once destruction ends.
    EXPECT_EQ(1u, g_Heard.linksLeft);
    EXPECT_EQ(0u, m_UserList->GetCount());
    EXPECT_EQ(0u, m_Clip->GetUserList().GetCount());
}
}
