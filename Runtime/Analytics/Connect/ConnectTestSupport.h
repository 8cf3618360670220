#pragma once
// The connect tests' player preferences: kept in memory, installed for the
// fixture's life, counting writes to storage.
#include <map>
#include <string>
#include "Runtime/Objects/Modules/PlayerPreferences.h"

namespace TarvoEngine
{
namespace Connect
{
class MemoryPreferences : public IPlayerPreferences
{
public:
    MemoryPreferences() : previous(GetPlayerPreferences()) { SetPlayerPreferences(this); }
    ~MemoryPreferences() override { SetPlayerPreferences(previous); }
    MemoryPreferences(const MemoryPreferences&) = delete;
    MemoryPreferences& operator=(const MemoryPreferences&) = delete;
    int32_t GetInt(const char*, int32_t def) override { return def; }
    core::string GetString(const char* key, const core::string& def) override
    {
        const auto found = strings.find(key);
        return found == strings.end() ? def : core::string(found->second.c_str());
    }
    bool SetString(const char* key, const core::string& value) override
    {
        strings[key] = value.c_str();
        return true;
    }
    void Save() override { ++saves; }

    std::map<std::string, std::string> strings;
    int saves = 0;
    IPlayerPreferences* previous;
};
} // namespace Connect
} // namespace TarvoEngine
