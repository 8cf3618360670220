#pragma once
// "TarvoGame.PlayerSpawnPoint": the level's marker at which the character
// enters. At Start it hides its own renderer and creates the prefab of the
// selected character (or of a random one) at its position under the player
// object name, and shows that character's portrait, name and grade on the
// health meter. Only the selected character is given startWeapon as its
// default and current weapon; a random one keeps its prefab's.
#include <cstdint>
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoGame
{
    class PlayerSpawnPoint : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(PlayerSpawnPoint, TarvoEngine::MonoBehaviour, "PlayerSpawnPoint", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
        void SpawnRandom();
        void SpawnSelected();
        int32_t get_StartWeapon() const { return startWeapon; }
        void set_StartWeapon(int32_t value) { startWeapon = value; }

        bool randomCharacter = false;
        int32_t startWeapon = 0;
        Ref<Array<Ref<TarvoEngine::GameObject>>> characterPrefabs;
        Ref<Array<Ref<String>>> characterNames;
        int32_t randomIndex = 0;
        int32_t selectedIndex = 0;

    private:
        // Creates the character of the index as the player and shows it.
        void SpawnCharacter(int32_t index);
    };
}
