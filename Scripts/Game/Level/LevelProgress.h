#pragma once
// The level's progress keys in the player preferences: the per-character,
// per-level and lifetime keys built from the texts of GameTexts.h, the
// read-add-write of a total, and the progress a won level stores.
#include <cstdint>
#include "Platform/ScriptRuntime/Ref.h"

class String;

namespace TarvoGame
{
    class LevelManager;

    namespace LevelProgress
    {
        // Prefix, character index, suffix.
        Ref<String> CharacterKey(int32_t character, const char* suffix);
        // Prefix, character index, skill infix, skill number.
        Ref<String> SkillKey(int32_t character, int32_t skill);
        Ref<String> LevelCompletedKey(int32_t levelNumber);
        Ref<String> LifetimeCounterKey(int32_t counter);
        // Reads the stored value and writes it back with the amount added.
        void AddToPreference(const Ref<String>& key, int32_t amount);
        // The highest level (only ever raised), the completed and level-won
        // flags and a locked character's unlock, each group saved.
        void SaveWin(const Ref<LevelManager>& manager);
    }
}
