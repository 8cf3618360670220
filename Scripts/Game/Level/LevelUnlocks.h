#pragma once
// "TarvoGame.LevelUnlocks": the level's unlock table, a class-wide array of
// flags that gates read by index. It is empty until the level sets its
// length at start (`LevelUnlockTable` on a level object), and every entry
// starts clear; what sets entries is the level's own business.
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoGame
{
    class LevelUnlocks : public ScriptObject
    {
        TARVO_CLASS_NAMED(LevelUnlocks, ScriptObject, "LevelUnlocks", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        // A new table of that many clear entries; a negative length is
        // refused with a logged error and leaves the table as it was.
        static void SetUp(int32_t length);
        static int32_t get_Length();
        // False for an index outside the table.
        static bool IsUnlocked(int32_t index);
        static Ref<Array<bool>> get_Entries() { return s_Entries.Get(); }

    private:
        static inline StaticRef<Array<bool>> s_Entries;
    };

    // Sets up the unlock table with `length` entries when the level wakes.
    class LevelUnlockTable : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(LevelUnlockTable, TarvoEngine::MonoBehaviour, "LevelUnlockTable", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Awake();

        int32_t length = 0;
    };
}
