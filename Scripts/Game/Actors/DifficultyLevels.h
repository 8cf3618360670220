#pragma once
// The one rule by which the actors pick a setting by the difficulty
// preference: difficulties 1, 3 and 4 have their own value; any other value
// (0 when the preference was never set) plays as difficulty 2.
#include <cstdint>

namespace TarvoGame::DifficultyLevels
{
    template<class T>
    constexpr T Pick(int32_t difficulty, T first, T second, T third, T fourth)
    {
        switch (difficulty)
        {
            case 1: return first;
            case 3: return third;
            case 4: return fourth;
            default: return second;
        }
    }
}
