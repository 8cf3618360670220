// The override controller: the clip list it resolves from its base and its
// pairs, the clips it registers, its stored form, and how a change of the
// base's clips or a missing base reaches it.
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/Clips/AnimationClipTestSupport.h"
#include "Runtime/Animation/Controller/AnimatorController.h"
#include "Runtime/Animation/Controller/AnimatorOverrideController.h"
#include "Runtime/Animation/Controller/Constant/ControllerConstantTestSupport.h"
#include "Runtime/Animation/Motus/Avatar/AvatarRecords.h"
#include "Runtime/Objects/GameObject/GameObjectTestSupport.h"
#include "Runtime/Serialization/Transfer/TransferTestSupport.h"

namespace AnimatorOverrideControllerTests
{
typedef std::vector<int32_t> IDs;

// Takes the ids out of the references without resolving them, so two lists can be compared even
// when a clip in one of them has been destroyed. Order and duplicates are kept.
IDs IDsOf(const dynamic_array<PPtr<AnimationClip> >& clips)
{
    IDs ids;
    for (const PPtr<AnimationClip>& clip : clips)
        ids.push_back(clip.GetInstanceID());
    return ids;
}

IDs IDsOf(const dynamic_array<int32_t>& ids)
{
    return IDs(ids.begin(), ids.end());
}

// The fixture owns the five clips, the base and the overrides made through Override, so a test
// frees none of them itself. A test that does destroy a clip must set its slot in m_Clips to null,
// or TearDown would destroy it a second time.
class OverrideControllerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        for (AnimationClip*& clip : m_Clips)
            clip = ProduceForTest<AnimationClip>();
        m_Base = ProduceForTest<AnimatorController>();
        motus::AnimatorControllerFields& fields = m_Base->GetFields();
        fields.m_Controller = ControllerConstantTests::MakeFullConstant(fields.m_Allocator);
        // A, B, A, C: a clip twice, out of order.
        for (int32_t c : { 0, 1, 0, 2 })
            fields.m_AnimationClips.push_back(Ref(c));
        // The constant and the clip list are in place before the awake step, so the base wakes
        // with its full contents.
        m_Base->AwakeAfterLoad(kDidLoadFromDisk);
    }
    void TearDown() override
    {
        // Users go before what they use: overrides leave the base's user list while the base is
        // still there, and the clips go last because both kinds of controller refer to them.
        for (AnimatorOverrideController* controller : m_Overrides)
            DestroySingleObject(controller);
        if (m_Base != nullptr)
            DestroySingleObject(m_Base);
        for (AnimationClip* clip : m_Clips)
            if (clip != nullptr)
                DestroySingleObject(clip);
    }

    PPtr<AnimationClip> Ref(int32_t clip) const { return PPtr<AnimationClip>(m_Clips[clip]->GetInstanceID()); }
    int32_t ID(int32_t clip) const { return m_Clips[clip]->GetInstanceID(); }
    // Makes an override the way a load would: fields first, then the awake step, which links it to
    // its base and builds the set from those fields. Each pair holds two indices into m_Clips, the
    // clip to replace and its replacement, so { 0, 3 } puts D in place of A. A null base is stored
    // as instance ID 0.
    AnimatorOverrideController* Override(RuntimeAnimatorController* base, std::vector<std::pair<int32_t, int32_t> > pairs)
    {
        AnimatorOverrideController* controller = ProduceForTest<AnimatorOverrideController>();
        m_Overrides.push_back(controller);
        controller->m_Controller = PPtr<RuntimeAnimatorController>(base != nullptr ? base->GetInstanceID() : 0);
        for (const auto& pair : pairs)
            controller->m_Clips.push_back(AnimationClipOverride{ Ref(pair.first), Ref(pair.second) });
        controller->AwakeAfterLoad(kDidLoadFromDisk);
        return controller;
    }
    IDs Sorted(IDs ids) const
    {
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    // A, B, C in the base; D and E only in pairs.
    AnimationClip* m_Clips[5] = {};
    AnimatorController* m_Base = nullptr;
    std::vector<AnimatorOverrideController*> m_Overrides;
};

// Checks the resolved, the base and the registered list against one another. The resolved list has
// an entry per position in the base, four here with A twice, while the other two have one per
// distinct clip, three here.
TEST_F(OverrideControllerTest, TheResolvedListFollowsTheBaseAndTheFirstPairOfAClip)
{
    const int32_t A = 0, B = 1, C = 2, D = 3, E = 4;
    struct Case
    {
        const char* name;
        std::vector<std::pair<int32_t, int32_t> > pairs;
        IDs resolved;
        // Per base clip in instance-ID order.
        IDs registered;
    };
    // Instance IDs are given out at run time, so the order of A, B and C in the base clip list is
    // not known beforehand and has to be sorted here.
    const IDs baseOrder = Sorted({ ID(A), ID(B), ID(C) });
    // Works out the expected registration list in the order of baseOrder, stopping at the first
    // pair that names a clip. With the pair { A, D } the entry at A's place is D's ID and the
    // other two are 0.
    auto registered = [&](std::vector<std::pair<int32_t, int32_t> > overrides) {
        IDs ids;
        for (int32_t id : baseOrder)
        {
            int32_t found = 0;
            for (const auto& o : overrides)
                if (ID(o.first) == id)
                {
                    found = ID(o.second);
                    break;
                }
            ids.push_back(found);
        }
        return ids;
    };
    const Case cases[] = {
        { "no pairs", {}, { ID(A), ID(B), ID(A), ID(C) }, { 0, 0, 0 } },
        { "the first of two pairs decides", { { A, D }, { A, E } }, { ID(D), ID(B), ID(D), ID(C) }, registered({ { A, D } }) },
        { "a pair the base does not use", { { D, E } }, { ID(A), ID(B), ID(A), ID(C) }, { 0, 0, 0 } },
    };
    // The controllers of earlier cases stay alive and linked to the same base until TearDown, so
    // the cases also show that several overrides of one base do not disturb each other.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        AnimatorOverrideController* controller = Override(m_Base, c.pairs);
        EXPECT_EQ(c.resolved, IDsOf(controller->GetAnimationClips()));
        EXPECT_EQ(baseOrder, IDsOf(controller->GetBaseClips())) << "sorted, each once";
        EXPECT_EQ(c.registered, IDsOf(controller->GetAnimationClipsToRegister()));
        ASSERT_NE(nullptr, controller->GetAnimationSetBindings());
        // The set counts positions, not distinct clips: A fills two of the four.
        EXPECT_EQ(4u, controller->GetAnimationSetBindings()->clipSet->m_ClipCount);
        EXPECT_EQ(m_Base->GetAsset(), controller->GetAsset());
        EXPECT_EQ(m_Base->GetMultiThreadedStateMachine(), controller->GetMultiThreadedStateMachine());
    }

    // An override of an override resolves through the inner one.
    AnimatorOverrideController* inner = Override(m_Base, { { A, D } });
    // The outer pair names D, which the base itself does not use. The inner override turns A, B,
    // A, C into D, B, D, C, and the outer one turns that into E, B, E, C; asking the base directly
    // would leave the outer pair without effect.
    AnimatorOverrideController* outer = Override(inner, { { D, E } });
    EXPECT_EQ(IDs({ ID(E), ID(B), ID(E), ID(C) }), IDsOf(outer->GetAnimationClips()));

    // An override clip that went falls back to the base clip; its deletion
    // reaches the override through its dependencies.
    AnimatorOverrideController* lost = Override(m_Base, { { B, E } });
    // This has to come last, since the outer override above also names E, and ID(E) can't be
    // called once the slot is null.
    DestroySingleObject(m_Clips[E]);
    m_Clips[E] = nullptr;
    EXPECT_EQ(IDs({ ID(A), ID(B), ID(A), ID(C) }), IDsOf(lost->GetAnimationClips()));
}

TEST_F(OverrideControllerTest, ABaseWithoutClipsIsAskedAgainAndAMissingBaseAnswersNothing)
{
    motus::AnimatorControllerFields& fields = m_Base->GetFields();
    fields.m_AnimationClips.clear();
    AnimatorOverrideController* controller = Override(m_Base, { { 0, 3 } });
    EXPECT_TRUE(controller->GetAnimationClips().empty());
    // The list is changed directly, with no awake step or notice to the override, so B can only
    // turn up if the override asks its base again.
    fields.m_AnimationClips.push_back(Ref(1));
    EXPECT_EQ(IDs({ ID(1) }), IDsOf(controller->GetAnimationClips())) << "an empty cache counts as not computed";

    // The pair is given on purpose: waking without a base has to remove it, which the check on
    // m_Clips below relies on.
    AnimatorOverrideController* orphan = Override(nullptr, { { 0, 3 } });
    EXPECT_EQ(nullptr, orphan->GetAsset());
    EXPECT_EQ(nullptr, orphan->GetAnimationSetBindings());
    EXPECT_EQ("", std::string(orphan->StringFromID(8).c_str()));
    EXPECT_FALSE(orphan->GetMultiThreadedStateMachine());
    EXPECT_TRUE(orphan->GetBehaviours().empty());
    EXPECT_TRUE(orphan->m_Clips.empty()) << "BuildAsset empties the pairs";
    // Overrides that lead back to themselves resolve to nothing, not forever.
    AnimatorOverrideController* first = Override(nullptr, {});
    AnimatorOverrideController* second = Override(first, {});
    // The loop is closed only after both have woken, because the second needs the first's instance
    // ID and the first the second's.
    first->m_Controller = PPtr<RuntimeAnimatorController>(second->GetInstanceID());
    // Drops what the second derived while the first still had no base, so that the questions below
    // go round the loop instead of meeting older results.
    second->ClearAsset();
    EXPECT_EQ(nullptr, first->GetAsset());
    EXPECT_TRUE(second->GetAnimationClips().empty());
    // The shortest loop, a controller that is its own base.
    orphan->m_Controller = PPtr<RuntimeAnimatorController>(orphan->GetInstanceID());
    EXPECT_FALSE(orphan->GetMultiThreadedStateMachine());

    // The same id 8 gave the orphan an empty string above, so the name can only come from the
    // base.
    fields.m_TOS[8] = "Run";
    EXPECT_EQ("Run", std::string(Override(m_Base, {})->StringFromID(8).c_str())) << "the base's names";
}

TEST_F(OverrideControllerTest, AChangeOfABaseClipReachesTheOverridesAnimators)
{
    AnimatorOverrideController* controller = Override(m_Base, { { 0, 3 } });
    TestGameObjects objects;
    GameObject* hero = objects.MakeGameObject("Hero");
    Animator* animator = objects.AddComponent<Animator>(*hero);
    animator->m_Controller = PPtr<RuntimeAnimatorController>(controller->GetInstanceID());
    TestGameObjects::BuildHierarchy(*hero);
    hero->Activate();
    animator->AwakeAfterLoad(kDidLoadFromDisk);
    // Without this the later check for an uninitialized animator would pass even if no change had
    // ever reached it.
    ASSERT_TRUE(animator->IsInitialized());

    // Clip A is replaced, so only the base links it: its change reaches the
    // base, the override and then the animator.
    m_Clips[0]->SetName("Walk");
    EXPECT_FALSE(animator->IsInitialized());
    EXPECT_EQ(4u, controller->GetAnimationClips().size()) << "rebuilt on demand";
}

TEST_F(OverrideControllerTest, TheStoredFormIsTheNameTheBaseAndThePairsWithNoPaddingAfter)
{
    AnimatorOverrideController* written = Override(m_Base, { { 0, 3 }, { 1, 4 } });
    written->SetName("Hero");
    // Comes to 72 bytes. The four-letter name ends on a multiple of 4 by itself, so padding after
    // the name does not blur the count.
    const Bytes bytes = WriteWith([&](StreamedWriter& writer) { written->SerializeStreamedWrite(writer); });
    // "Hero" (4 + 4), the base (12), the count (4), two pairs of two references.
    EXPECT_EQ(8u + 12u + 4u + 2u * 24u, bytes.size());
    AnimatorOverrideController* read = ProduceForTest<AnimatorOverrideController>();
    // Listed before the read so TearDown frees it. It is not woken, so the checks below see the
    // fields just as the reader left them.
    m_Overrides.push_back(read);
    ReadWith<StreamedReader>(bytes, [&](StreamedReader& reader) { read->SerializeStreamedRead(reader); });
    EXPECT_EQ(m_Base->GetInstanceID(), read->m_Controller.GetInstanceID());
    ASSERT_EQ(2u, read->m_Clips.size());
    // The second pair is the telling one: it comes out right only if the first took exactly its 24
    // bytes.
    EXPECT_EQ(ID(1), read->m_Clips[1].originalClip.GetInstanceID());
    EXPECT_EQ(ID(4), read->m_Clips[1].overrideClip.GetInstanceID());
}
}
