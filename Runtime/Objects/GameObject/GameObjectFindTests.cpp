/*
 * Builds a small hierarchy, Player > Gun > Barrel with Hidden also under Player and PlayerTwo
 * beside it, then runs a table of paths through GameObject::Find. Each row pairs a path with the
 * GameObject expected, or null when nothing may be found.
 */
#include <gtest/gtest.h>
#include "Runtime/Objects/GameObject/GameObjectTestSupport.h"

namespace
{
TEST(GameObjectFind, PathsOfNamesFromActiveGameObjects)
{
    // Declared before the GameObjects, so it is destroyed after them.
    TestSceneRoots scenes;
    TestGameObjects objects;
    GameObject* player = objects.MakeGameObject("Player");
    GameObject* gun = objects.MakeGameObject("Gun");
    GameObject* barrel = objects.MakeGameObject("Barrel");
    GameObject* other = objects.MakeGameObject("PlayerTwo");
    GameObject* hidden = objects.MakeGameObject("Hidden");
    TestGameObjects::Link(*player, *gun);
    TestGameObjects::Link(*gun, *barrel);
    TestGameObjects::Link(*player, *hidden);
    // Links are set first and the hierarchy is built once per root: Player's covers its three
    // descendants, PlayerTwo's only itself.
    TestGameObjects::BuildHierarchy(*player);
    TestGameObjects::BuildHierarchy(*other);
    // Hidden stays inactive.
    for (GameObject* gameObject : { barrel, gun, other, player })
        gameObject->Activate();

    const struct
    {
        const char* path;
        GameObject* found;
    } cases[] = {
        { "", nullptr }, { "/", nullptr }, { nullptr, nullptr },
        { "Player", player }, { "/Player", player }, { "Player/Gun", gun }, { "Player/Gun/Barrel", barrel },
        { "Gun", gun }, { "Gun/Barrel", barrel },
        // A leading "/" accepts roots only.
        { "/Gun", nullptr },
        // The name is a prefix: "Player" matches first, finds no child "Two",
        // and the walk goes on to "PlayerTwo".
        { "PlayerTwo", other },
        { "Player/Hidden", nullptr }, { "Hidden", nullptr }, { "Nobody", nullptr },
    };
    for (const auto& test : cases)
        EXPECT_EQ(test.found, GameObject::Find(test.path)) << (test.path != nullptr ? test.path : "null");
}
}
