#pragma once
// The seam to the player preferences the shell keeps, for the engine code
// below the shell that reads them. Null until the program installs the
// shell's store; readers then take their default.
#include <cstdint>
#include "Runtime/Core/Strings/CoreString.h"

class IPlayerPreferences
{
public:
    virtual ~IPlayerPreferences() = default;

    // The integer stored under key, else def.
    virtual int32_t GetInt(const char* key, int32_t def) = 0;
    // The string stored under key, else def. A store that keeps only
    // integers answers the default and refuses the write.
    virtual core::string GetString(const char* key, const core::string& def) { (void)key; return def; }
    virtual bool SetString(const char* key, const core::string& value) { (void)key; (void)value; return false; }
    // Writes the preferences to storage.
    virtual void Save() {}
};

// Null until the program installs the preferences.
IPlayerPreferences* GetPlayerPreferences();
// Installs (or, with null, removes) the preferences; main thread.
void SetPlayerPreferences(IPlayerPreferences* preferences);
