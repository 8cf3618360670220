/*
 * Reads and writes preferences through a single UserDefaults: the one given to SetStore, else the
 * standard one. Each access first turns the key into its stored form; getters then check the type
 * of the entry they find. The setters do not synchronize, which is left to Sync.
 */
#include "Classes/Engine/PlayerPrefs.h"

#include "Platform/Host/UserDefaults.h"

namespace
{
// Borrowed, not owned: a store set here must outlive its use, until another one or null replaces
// it.
UserDefaults* s_Store = nullptr;

UserDefaults& Store()
{
    return s_Store != nullptr ? *s_Store : UserDefaults::Standard();
}

// "a@b" and "a_b" both become "a_b" and share one entry. An access that skipped this step would
// miss values written under a key with "@".
core::string StoredKey(const core::string& key)
{
    core::string stored(key);
    for (size_t i = 0; i < stored.size(); ++i)
        if (stored[i] == '@')
            stored[i] = '_';
    return stored;
}
}

namespace PlayerPrefs
{
bool SetInt(const core::string& key, int32_t value)
{
    Store().SetInteger(StoredKey(key), value);
    return true;
}

bool SetFloat(const core::string& key, float value)
{
    Store().SetFloat(StoredKey(key), value);
    return true;
}

bool SetString(const core::string& key, const core::string& value)
{
    Store().SetString(StoredKey(key), value);
    return true;
}

int32_t GetInt(const core::string& key, int32_t def)
{
    const UserDefaultsValue* value = Store().Find(StoredKey(key));
    // The cast keeps the low 32 bits, so a stored 4294967301 (2^32 + 5) reads as 5. A float entry
    // is not converted but answers def.
    return value != nullptr && value->type == kUserDefaultsInteger ? static_cast<int32_t>(value->integer) : def;
}

float GetFloat(const core::string& key, float def)
{
    const UserDefaultsValue* value = Store().Find(StoredKey(key));
    if (value == nullptr)
        return def;
    if (value->type == kUserDefaultsFloat)
        return value->floatValue;
    if (value->type == kUserDefaultsDouble)
        return static_cast<float>(value->doubleValue);
    return def;
}

core::string GetString(const core::string& key, const core::string& def)
{
    const UserDefaultsValue* value = Store().Find(StoredKey(key));
    return value != nullptr && value->type == kUserDefaultsString ? value->text : def;
}

bool HasKey(const core::string& key)
{
    // Looks at presence alone, so a key can exist while a getter of another type still answers its
    // default.
    return Store().Find(StoredKey(key)) != nullptr;
}

void Sync()
{
    Store().Synchronize();
}

void SetStore(UserDefaults* store)
{
    s_Store = store;
}
}
