// The builder's human figure: its avatar is a sound human whose nodes are
// the figure's bone objects as an Animator on the root walks them.
#include <gtest/gtest.h>
#include <map>
#include <string>
#include "Runtime/Animation/Avatar/Avatar.h"
#include "Runtime/Animation/Binding/AnimatorHierarchy.h"
#include "Runtime/Animation/Motus/Avatar/HumanNames.h"
#include "Runtime/Objects/GameObject/GameObjectTestSupport.h"
#include "tools/DataBuilder/DataBuilderParts.h"
#include "tools/DataBuilder/HumanFigure.h"

// Builds the bone objects by hand, walks them against the avatar's constant, and checks that each
// entry the walk returns lands on the avatar node of its own name.
TEST(HumanFigure, TheAvatarsNodesAreTheFiguresBonesUnderTheRoot)
{
    SampleObjects assets;
    const Avatar* avatar = MakeHumanFigureAvatar(assets, "Figure");
    ASSERT_NE(nullptr, avatar);
    EXPECT_STREQ("FigureAvatar", avatar->GetName());

    TestGameObjects objects;
    std::map<std::string, GameObject*> made;
    GameObject* root = made["Figure"] = objects.MakeGameObject("Figure");
    for (const ScriptedLevelObject& bone : HumanFigureObjects("Figure"))
    {
        // The parents-first order is checked here. Without this test, made[bone.parent] would
        // insert a null for an unknown parent and the link below would dereference it.
        ASSERT_TRUE(made.count(bone.parent)) << bone.name;
        made[bone.name] = objects.MakeGameObject(bone.name);
        TestGameObjects::Link(*made[bone.parent], *made[bone.name]);
    }
    TestGameObjects::BuildHierarchy(*root);
    dynamic_array<AnimatorHierarchyEntry> entries(kMemTempAlloc);
    WalkHierarchy(*root->FindTransform(), *avatar->GetConstant(), true, entries);
    // One entry for the root and one for each human bone: 25 + 1 = 26.
    ASSERT_EQ(size_t(motus::kHumanBoneCount + 1), entries.size());
    for (const AnimatorHierarchyEntry& entry : entries)
    {
        const std::string name = entry.transform->GetGameObject()->GetName();
        SCOPED_TRACE(name);
        ASSERT_GE(entry.avatarIndex, 0);
        // Node 0 is the root, so human bone i sits at node i + 1: an entry with avatarIndex 1 must
        // carry the name of bone 0.
        if (entry.avatarIndex == 0)
            EXPECT_EQ("Figure", name);
        else
            EXPECT_EQ(std::string(motus::GetHumanBoneName(entry.avatarIndex - 1)), name);
    }
}
