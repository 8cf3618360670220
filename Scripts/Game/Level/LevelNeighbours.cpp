/*
 * Keeps the table in a function-local static shared by every call.
 */
#include "Scripts/Game/Level/LevelNeighbours.h"

namespace TarvoGame
{
    LevelNeighbours& GetLevelNeighbours()
    {
        static LevelNeighbours s_Neighbours;
        return s_Neighbours;
    }
}
