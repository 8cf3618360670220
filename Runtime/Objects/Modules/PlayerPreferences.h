#pragma once
// The seam to the player preferences the shell keeps, for the engine code
// below the shell that reads them. Null until the program installs the
// shell's store; readers then take their default.
#include <cstdint>

class IPlayerPreferences
{
public:
    virtual ~IPlayerPreferences() = default;

    // The integer stored under key, else def.
    virtual int32_t GetInt(const char* key, int32_t def) = 0;
};

// Null until the program installs the preferences.
IPlayerPreferences* GetPlayerPreferences();
// Installs (or, with null, removes) the preferences; main thread.
void SetPlayerPreferences(IPlayerPreferences* preferences);
