// Components up and down the hierarchy, script-class lookups, the main
// camera, hierarchy paths, display texts and tags from script strings.
#include <gtest/gtest.h>
#include "Runtime/Objects/BaseClasses/ObjectTestClasses.h"
#include "Runtime/Objects/GameObject/ComponentAdding.h"
#include "Runtime/Objects/GameObject/ComponentAddingTestSupport.h"
#include "Runtime/Objects/GameObject/GameObjectQueries.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Managers/TagManager.h"
#include "Runtime/Objects/Transform/Transform.h"

using Tarvo::Component;

namespace
{
// The manager table's slot of the tag manager.
constexpr int32_t kTagManagerSlot = 2;

// Holds a tree of four GameObjects for the tests that need a hierarchy. The pointers stay null
// until a test calls MakeTree, so tests without a tree make their own GameObjects.
class GameObjectQueries : public ComponentAddingTest
{
protected:
    // Level > Car > Wheel, and Level > Spare.
    void MakeTree()
    {
        level = MakeGameObject("Level");
        car = MakeGameObject("Car");
        wheel = MakeGameObject("Wheel");
        spare = MakeGameObject("Spare");
        // Car is attached before Spare, so Level's children are Car, Spare; the depth-first order
        // expected below depends on this.
        car->FindTransform()->SetParent(level->FindTransform(), kLocalValuesStay);
        wheel->FindTransform()->SetParent(car->FindTransform(), kLocalValuesStay);
        spare->FindTransform()->SetParent(level->FindTransform(), kLocalValuesStay);
    }

    GameObject* level = nullptr;
    GameObject* car = nullptr;
    GameObject* wheel = nullptr;
    GameObject* spare = nullptr;
};

// Paths and texts are checked for a GameObject, a component, an object that is neither, and null.
TEST_F(GameObjectQueries, HierarchyPathsAndDisplayTexts)
{
    MakeTree();
    Component* wheelCollider = AddComponent(*wheel, &TypeRecords::BoxCollider, nullptr, nullptr);
    // Stands for any object that is neither a GameObject nor a component, so it has no Transform
    // and therefore no path.
    TestObject* asset = static_cast<TestObject*>(Object::Produce(TestObject::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));

    EXPECT_STREQ("Level/Car/Wheel", GetHierarchyPath(wheel).c_str());
    // A component gives the same path as its GameObject; the component's type adds nothing to it.
    EXPECT_STREQ("Level/Car/Wheel", GetHierarchyPath(wheelCollider).c_str());
    EXPECT_STREQ("Level", GetHierarchyPath(level).c_str());
    EXPECT_STREQ("", GetHierarchyPath(asset).c_str());
    EXPECT_STREQ("", GetHierarchyPath(nullptr).c_str());
    EXPECT_STREQ("Scene hierarchy path \"Level/Car/Wheel\"", GetHierarchyPathText(wheelCollider).c_str());
    EXPECT_STREQ("", GetHierarchyPathText(asset).c_str());

    GameObject* player = MakeGameObject("Player");
    EXPECT_STREQ("Player (TarvoEngine.GameObject)", GetObjectDisplayText(player).c_str());
    // The name shown for a component is that of its GameObject, while the type is its own.
    EXPECT_STREQ("Wheel (TarvoEngine.BoxCollider)", GetObjectDisplayText(wheelCollider).c_str());
    EXPECT_STREQ("null", GetObjectDisplayText(nullptr).c_str());
    {
        // Script type names need a bridge, so one exists for this block only; the engine types
        // above were named without it.
        TestScriptBridge bridge;
        TestScriptClasses::Get().Describe(bridge);
        Component* behaviour = AddComponent(*player, &TypeRecords::MonoBehaviour, TestScriptClasses::Get().player, nullptr);
        EXPECT_STREQ("Player (Game.Player)", GetObjectDisplayText(behaviour).c_str());
    }

    EXPECT_EQ(wheel->FindTransform(), GetTransformOf(wheelCollider));
    EXPECT_EQ(wheel->FindTransform(), GetTransformOf(wheel));
    EXPECT_EQ(nullptr, GetTransformOf(asset));
    EXPECT_EQ(nullptr, GetTransformOf(nullptr));
    // Made directly through Object::Produce, so the test destroys it itself.
    DestroySingleObject(asset);
}

// The same tree is collected twice, once with inactive GameObjects and once without, and then
// searched upwards from Wheel.
TEST_F(GameObjectQueries, ComponentsInChildrenAndInParents)
{
    MakeTree();
    Component* levelBox = AddComponent(*level, &TypeRecords::BoxCollider, nullptr, nullptr);
    Component* carSphere = AddComponent(*car, &TypeRecords::SphereCollider, nullptr, nullptr);
    Component* carBox = AddComponent(*car, &TypeRecords::BoxCollider, nullptr, nullptr);
    Component* wheelBox = AddComponent(*wheel, &TypeRecords::BoxCollider, nullptr, nullptr);
    Component* spareBox = AddComponent(*spare, &TypeRecords::BoxCollider, nullptr, nullptr);
    // Not a Collider, so the collecting calls must leave it out; it also serves as the component
    // that only Level has.
    Component* levelBody = AddComponent(*level, &TypeRecords::Rigidbody, nullptr, nullptr);
    // Makes Wheel inactive in the hierarchy too, though its own flag is untouched.
    car->SetActive(false);

    dynamic_array<Component*> all(kMemTempAlloc);
    GetComponentsInChildren(*level, true, &TypeRecords::Collider, all);
    // Car's two colliders come in the order they were added, then Wheel below it, and only then
    // Spare, Car's sibling.
    EXPECT_EQ((std::vector<Component*>{ levelBox, carSphere, carBox, wheelBox, spareBox }), std::vector<Component*>(all.begin(), all.end()));

    dynamic_array<Component*> active(kMemTempAlloc);
    // An entry placed beforehand shows that the call appends and doesn't clear the list.
    active.push_back(levelBody);
    GetComponentsInChildren(*level, false, &TypeRecords::Collider, active);
    // Car and Wheel drop out, but Spare, visited after them, still contributes.
    EXPECT_EQ((std::vector<Component*>{ levelBody, levelBox, spareBox }), std::vector<Component*>(active.begin(), active.end()));

    // Wheel and Car have no Rigidbody, so the search climbs two levels to Level.
    EXPECT_EQ(levelBody, FindComponentInParents(*wheel, &TypeRecords::Rigidbody));
    // Car and Level have a BoxCollider as well; the GameObject's own comes first.
    EXPECT_EQ(wheelBox, FindComponentInParents(*wheel, &TypeRecords::BoxCollider));
    // Car is inactive here and its collider is found all the same.
    EXPECT_EQ(carSphere, FindComponentInParents(*wheel, &TypeRecords::SphereCollider));
    EXPECT_EQ(nullptr, FindComponentInParents(*wheel, &TypeRecords::MeshCollider));
}

// One GameObject carries an engine component and two behaviours, so each lookup has to choose by
// script class, not by engine type.
TEST_F(GameObjectQueries, ScriptClassLookups)
{
    TestScriptBridge bridge;
    const TestScriptClasses& classes = TestScriptClasses::Get();
    classes.Describe(bridge);
    GameObject* car = MakeGameObject("Car");
    Component* box = AddComponent(*car, &TypeRecords::BoxCollider, nullptr, nullptr);
    Component* player = AddComponent(*car, &TypeRecords::MonoBehaviour, classes.player, nullptr);
    Component* boss = AddComponent(*car, &TypeRecords::MonoBehaviour, classes.boss, nullptr);

    // The player behaviour comes first in the list but its class doesn't derive from enemy, so it
    // is passed over for boss.
    EXPECT_EQ(boss, GetComponentWithScriptClass(*car, &TypeRecords::MonoBehaviour, classes.enemy));
    // Both behaviours match the common base class; the one added first is returned.
    EXPECT_EQ(player, GetComponentWithScriptClass(*car, &TypeRecords::MonoBehaviour, classes.monoBehaviour));
    EXPECT_EQ(nullptr, GetComponentWithScriptClass(*car, &TypeRecords::MonoBehaviour, classes.helper));
    EXPECT_EQ(nullptr, GetComponentWithScriptClass(*car, &TypeRecords::MonoBehaviour, nullptr));
    // For an engine type the null script class doesn't matter, and the base type Collider matches
    // the BoxCollider.
    EXPECT_EQ(box, GetComponentWithScriptClass(*car, &TypeRecords::Collider, nullptr));

    // The BoxCollider has no script of its own; the class mapped to its engine type derives from
    // the collider class.
    EXPECT_TRUE(IsComponentOfScriptClass(*box, classes.collider));
    EXPECT_TRUE(IsComponentOfScriptClass(*boss, classes.enemy));
    EXPECT_FALSE(IsComponentOfScriptClass(*boss, classes.player));
    EXPECT_FALSE(IsComponentOfScriptClass(*box, nullptr));
}

TEST_F(GameObjectQueries, MainCameraIsTheFirstEnabledCameraTaggedMainCamera)
{
    GameObject* tagged = MakeGameObject("Tagged");
    tagged->SetTag(5);
    // A tagged GameObject without a Camera is skipped, not taken as an error.
    EXPECT_EQ(nullptr, FindMainCamera());
    Component* camera = AddComponent(*tagged, &TypeRecords::Camera, nullptr, nullptr);
    ASSERT_NE(nullptr, camera);
    EXPECT_EQ(camera, FindMainCamera());
    // Disabling the component is enough; the GameObject keeps its tag and stays active.
    camera->SetEnabled(false);
    EXPECT_EQ(nullptr, FindMainCamera());
    GameObject* untagged = MakeGameObject("Untagged");
    AddComponent(*untagged, &TypeRecords::Camera, nullptr, nullptr);
    // The only enabled Camera is now on a GameObject without the tag, so there is still no main
    // camera.
    EXPECT_EQ(nullptr, FindMainCamera());
}

// Uses a tag manager of its own in the global table, and a bridge that records exceptions and
// returns, which lets the -1 results be seen.
TEST_F(GameObjectQueries, TagsFromScriptStrings)
{
    TestScriptBridge bridge;
    // Kept so that the table can be put back for the tests that follow.
    Object* previous = GetManagerByIndex(kTagManagerSlot);
    TagManager* tags = static_cast<TagManager*>(Object::Produce(&TypeRecords::TagManager, 0, kMemBaseObject, kCreateObjectDefault));
    tags->Reset();
    SetManager(kTagManagerSlot, tags);

    const std::string mainCamera = "MainCamera";
    const std::string flying = "Flying";
    EXPECT_EQ(5, TagFromScriptString(TestScriptBridge::ScriptStringOf(mainCamera)));
    EXPECT_EQ(-1, TagFromScriptString(nullptr));
    EXPECT_EQ(-1, TagFromScriptString(TestScriptBridge::ScriptStringOf(flying)));
    // Just two entries, in call order: the defined name "MainCamera" raised nothing.
    EXPECT_EQ((std::vector<std::string>{ "NullReferenceException: Tag: tag name is null.", "TarvoException: Tag: Flying is not defined." }),
        bridge.raised);

    // The old manager goes back before the test's own is destroyed, so the table never points at a
    // dead object.
    SetManager(kTagManagerSlot, previous);
    DestroySingleObject(tags);
}
}
