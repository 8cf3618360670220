#pragma once
// The application's user defaults: a typed key-value store kept in one file
// of the Library folder. Each value keeps its type (64-bit integer, float,
// double or string). Changes stay in memory until Synchronize, which writes
// the whole store atomically and only when something changed. A failed write
// is logged and stays pending. A file that cannot be read is reported and set
// aside under another name, never overwritten unseen. Main thread only.
#include <cstddef>
#include <cstdint>
#include <map>
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Strings/CoreString.h"

constexpr const char* kUserDefaultsFileName = "UserDefaults.bin";

enum UserDefaultsType : uint8_t
{
    kUserDefaultsInteger = 1,
    kUserDefaultsFloat = 2,
    kUserDefaultsDouble = 3,
    kUserDefaultsString = 4
};

struct UserDefaultsValue
{
    UserDefaultsType type = kUserDefaultsInteger;
    int64_t integer = 0;
    float floatValue = 0.0f;
    double doubleValue = 0.0;
    core::string text;
};

typedef std::map<core::string, UserDefaultsValue, std::less<core::string>,
    stl_allocator<std::pair<const core::string, UserDefaultsValue>, kMemUtility>> UserDefaultsEntries;

// The file's form: "TUD1", an entry count (u32), then per entry the type
// byte, the key (u32 length, bytes) and the value (8 bytes integer, 4 bytes
// float, 8 bytes double, or u32 length and bytes), all little-endian, and
// nothing after. Parse checks every tag and length; false leaves entries
// empty.
bool ParseUserDefaults(const void* data, size_t size, UserDefaultsEntries& entries);
void SerializeUserDefaults(const UserDefaultsEntries& entries, core::string& out);

class UserDefaults
{
public:
    // The store of the Library folder's kUserDefaultsFileName.
    static UserDefaults& Standard();

    explicit UserDefaults(const char* path) : m_Path(path) {}

    void SetInteger(const core::string& key, int64_t value);
    void SetFloat(const core::string& key, float value);
    void SetDouble(const core::string& key, double value);
    void SetString(const core::string& key, const core::string& value);
    void Remove(const core::string& key);
    // Null when there is no entry.
    const UserDefaultsValue* Find(const core::string& key);

    // Writes when something changed since the last write; true when nothing
    // is pending afterwards.
    bool Synchronize();
    bool HasPendingChanges() const { return m_Dirty; }
    const char* GetPath() const { return m_Path.c_str(); }

private:
    void Load();
    void Store(const core::string& key, const UserDefaultsValue& value);

    core::string m_Path;
    UserDefaultsEntries m_Entries;
    bool m_Loaded = false;
    bool m_Dirty = false;
};
