#pragma once
// "TarvoGame.AnimatorParameterIds": the six animator parameter ids every
// actor's animator controller shares, hashed from the names of GameTexts.h
// once, when the table is first used.
#include <cstdint>
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoGame
{
    class AnimatorParameterIds : public ScriptObject
    {
        TARVO_CLASS_NAMED(AnimatorParameterIds, ScriptObject, "AnimatorParameterIds", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        static constexpr int32_t kCount = 6;
        // The ids by role.
        static constexpr int32_t kMoving = 0;
        static constexpr int32_t kShoot = 2;
        static constexpr int32_t kThrow = 3;
        static constexpr int32_t kGameOver = 4;

        static void StaticCtor();
        // The id at index 0-5; another index raises IndexOutOfRangeException.
        static int32_t Get(int32_t index);

    private:
        static inline StaticRef<Array<int32_t>> ids;
    };
}
