#pragma once
// Player preferences: the engine's persistent key-value store, one entry per
// preference in the application's standard user defaults. A key is stored
// with every "@" replaced by "_". Reads check the stored type and answer the
// default when it does not fit. Main thread only.
#include <cstdint>
#include "Runtime/Core/Strings/CoreString.h"

class UserDefaults;

namespace PlayerPrefs
{
    bool SetInt(const core::string& key, int32_t value);
    bool SetFloat(const core::string& key, float value);
    bool SetString(const core::string& key, const core::string& value);
    // An integer entry (64-bit values are cut to 32 bits), else def.
    int32_t GetInt(const core::string& key, int32_t def = 0);
    // A float or double entry, else def.
    float GetFloat(const core::string& key, float def = 0.0f);
    // A string entry, else a copy of def.
    core::string GetString(const core::string& key, const core::string& def = core::string());
    bool HasKey(const core::string& key);
    // Writes the user defaults to storage.
    void Sync();

    // The store the preferences live in (tests point it elsewhere); null
    // restores the standard user defaults.
    void SetStore(UserDefaults* store);
}
