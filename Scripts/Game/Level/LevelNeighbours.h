#pragma once
// The level's one seam to a class of the game that is not built yet: the
// persistent profile holder, whose in-level flag the level sets at its
// start and clears at its end. The class that holds the flag fills the
// slot at start-up; while it is empty the step is skipped.

namespace TarvoGame
{
    struct LevelNeighbours
    {
        void (*setInLevel)(bool inLevel) = nullptr;
    };

    // The process's one table.
    LevelNeighbours& GetLevelNeighbours();
}
