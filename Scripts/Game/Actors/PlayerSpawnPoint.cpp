/*
 * Puts one character, random or the saved choice, at this object's position when the level starts,
 * names it and shows it on the health meter.
 */
#include "Scripts/Game/Actors/PlayerSpawnPoint.h"

#include "Scripts/Engine/Application/PlayerPrefs.h"
#include "Scripts/Engine/Math/Quaternion.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Random/Random.h"
#include "Scripts/Engine/Rendering/Renderer.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Actors/HealthMeter.h"
#include "Scripts/Game/Actors/Player.h"
#include "Scripts/Game/Level/LevelProgress.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    void PlayerSpawnPoint::Start()
    {
        GetComponent<Renderer>()->set_enabled(false);
        if (randomCharacter)
            SpawnRandom();
        else
        {
            selectedIndex = PlayerPrefs::GetInt(String::NewFromUTF8(GameTexts::kSelectedCharacterKey));
            SpawnSelected();
        }
    }

    void PlayerSpawnPoint::SpawnRandom()
    {
        // Range with integers leaves out its upper bound, so the array length itself is never
        // drawn.
        randomIndex = Random::Range(0, characterPrefabs->GetLength());
        SpawnCharacter(randomIndex);
    }

    void PlayerSpawnPoint::SpawnSelected()
    {
        SpawnCharacter(selectedIndex);
        // The character's Awake sets the instance while it is being instantiated, so the spawn has
        // to come first.
        Ref<Player> player = Player::get_Instance();
        // Applies to a selected character only; a random one keeps its prefab's start weapon.
        player->startWeapon = startWeapon;
        Player::ResetWeapon();
    }

    // The index must be valid in both characterPrefabs and characterNames, which run in parallel.
    void PlayerSpawnPoint::SpawnCharacter(int32_t index)
    {
        Ref<GameObject> character = Object::Instantiate((*characterPrefabs)[index], get_transform()->get_position(), Quaternion::get_identity());
        character->set_name(String::NewFromUTF8(GameTexts::kPlayerObjectName));
        const int32_t grade = PlayerPrefs::GetInt(LevelProgress::CharacterKey(index, GameTexts::kCharacterLevelSuffix));
        HealthMeter::get_Instance()->ShowCharacter(index, (*characterNames)[index], grade);
    }
}
