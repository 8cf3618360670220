#pragma once
// The level's one seam to classes of the game that are not built yet: a
// table of function slots that the class filling each slot sets at
// start-up. An empty slot skips its step. The text group arrives as the
// component it is until its class exists.
#include <cstdint>
#include "Platform/ScriptRuntime/Ref.h"

class String;

namespace TarvoEngine
{
    class Component;
    class GameObject;
}

namespace TarvoGame
{
    struct LevelNeighbours
    {
        // The persistent profile holder's in-level flag.
        void (*setInLevel)(bool inLevel) = nullptr;
        // Clears the player's five power-up activity flags.
        void (*clearPowerUps)() = nullptr;
        // TextGroup.SetText: the same text on every UI text of the group.
        void (*setGroupText)(const Ref<TarvoEngine::Component>& textGroup, const Ref<String>& text) = nullptr;
        // The shared animator parameter id of the game-over trigger.
        int32_t (*gameOverTriggerId)() = nullptr;
    };

    // The process's one table.
    LevelNeighbours& GetLevelNeighbours();
}
