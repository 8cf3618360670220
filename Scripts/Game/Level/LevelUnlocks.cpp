/*
 * Holds one class-wide table of unlock flags. Awake on the level object replaces it, and until
 * then the readers answer with 0 or false.
 */
#include "Scripts/Game/Level/LevelUnlocks.h"

#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Logging/Debug.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    void LevelUnlocks::SetUp(int32_t length)
    {
        if (length < 0)
        {
            Debug::LogError(Strings::Format(String::NewFromUTF8(GameTexts::kUnlockTableLengthLogFormat), length));
            return;
        }
        s_Entries = Array<bool>::New(length);
    }

    int32_t LevelUnlocks::get_Length()
    {
        Ref<Array<bool>> entries = s_Entries.Get();
        return entries ? entries->GetLength() : 0;
    }

    bool LevelUnlocks::IsUnlocked(int32_t index)
    {
        Ref<Array<bool>> entries = s_Entries.Get();
        // The tests run left to right, so the array is indexed only once it exists and the index
        // fits; length 3 allows 0 to 2.
        return entries && index >= 0 && index < entries->GetLength() && (*entries)[index];
    }

    void LevelUnlockTable::Awake() { LevelUnlocks::SetUp(length); }
}
