/*
 * Turns a map of typed values into bytes and back, and keeps one such map in step with a file. The
 * first access loads the file; setters and Remove then change only the map and raise the dirty
 * flag, and Synchronize writes the whole map and lowers the flag once the write has succeeded.
 * Parsing refuses damaged input as a whole, never in part. The serializer and the parser must
 * change together, as each field is read in the order it was written.
 */
#include "Platform/Host/UserDefaults.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include "Platform/Host/HostFiles.h"
#include "Platform/Host/UserFolders.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"

static const char kMagic[4] = { 'T', 'U', 'D', '1' };

namespace
{
// A cursor over borrowed bytes, which must outlive it. A read that lacks bytes returns false and
// the parse is then given up, so nothing depends on the position left behind (U64 may have used up
// its low half).
class Reader
{
public:
    Reader(const void* data, size_t size) : m_Data(static_cast<const uint8_t*>(data)), m_Left(size) {}

    bool Bytes(void* out, size_t count)
    {
        if (count > m_Left)
            return false;
        memcpy(out, m_Data, count);
        m_Data += count;
        m_Left -= count;
        return true;
    }
    bool U32(uint32_t& value)
    {
        uint8_t bytes[4];
        if (!Bytes(bytes, 4))
            return false;
        // The casts come before the shifts: a byte of 0x80 or more, promoted to int, would run
        // into the sign bit at << 24.
        value = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
        return true;
    }
    bool U64(uint64_t& value)
    {
        uint32_t low, high;
        if (!U32(low) || !U32(high))
            return false;
        value = uint64_t(low) | uint64_t(high) << 32;
        return true;
    }
    bool Text(core::string& text)
    {
        uint32_t length;
        // The length is compared with what is left before assign, so a damaged length can neither
        // read past the end nor ask for a huge string.
        if (!U32(length) || length > m_Left)
            return false;
        text.assign(reinterpret_cast<const char*>(m_Data), length);
        m_Data += length;
        m_Left -= length;
        return true;
    }
    size_t Left() const { return m_Left; }

private:
    const uint8_t* m_Data;
    size_t m_Left;
};

void PutU32(core::string& out, uint32_t value)
{
    // Low byte first whatever the machine's own order: 0x01020304 gives 04 03 02 01.
    const char bytes[4] = { char(value), char(value >> 8), char(value >> 16), char(value >> 24) };
    out.append(bytes, 4);
}

void PutU64(core::string& out, uint64_t value)
{
    PutU32(out, uint32_t(value));
    PutU32(out, uint32_t(value >> 32));
}

void PutText(core::string& out, const core::string& text)
{
    PutU32(out, static_cast<uint32_t>(text.size()));
    out.append(text.c_str(), text.size());
}

// Fills only the field that belongs to the type; the others keep their defaults. An unknown type
// byte ends in default and refuses the entry.
bool ParseValue(Reader& reader, uint8_t type, UserDefaultsValue& value)
{
    value.type = static_cast<UserDefaultsType>(type);
    switch (type)
    {
        case kUserDefaultsInteger:
        {
            uint64_t bits;
            if (!reader.U64(bits))
                return false;
            value.integer = static_cast<int64_t>(bits);
            return true;
        }
        case kUserDefaultsFloat:
        {
            uint32_t bits;
            if (!reader.U32(bits))
                return false;
            memcpy(&value.floatValue, &bits, 4);
            return true;
        }
        case kUserDefaultsDouble:
        {
            uint64_t bits;
            if (!reader.U64(bits))
                return false;
            memcpy(&value.doubleValue, &bits, 8);
            return true;
        }
        case kUserDefaultsString:
            return reader.Text(value.text);
        default:
            return false;
    }
}
}

bool ParseUserDefaults(const void* data, size_t size, UserDefaultsEntries& entries)
{
    entries.clear();
    Reader reader(data, size);
    char magic[4];
    uint32_t count;
    if (!reader.Bytes(magic, 4) || memcmp(magic, kMagic, 4) != 0 || !reader.U32(count))
        return false;
    // Each entry takes at least a type byte, a key length and 4 value bytes.
    if (count > reader.Left() / 9)
        return false;
    for (uint32_t i = 0; i < count; ++i)
    {
        uint8_t type;
        core::string key(kMemUtility);
        UserDefaultsValue value;
        // emplace answers false in second for a key already present, so a repeated key refuses the
        // whole file.
        if (!reader.Bytes(&type, 1) || !reader.Text(key) || !ParseValue(reader, type, value)
            || !entries.emplace(key, value).second)
        {
            entries.clear();
            return false;
        }
    }
    if (reader.Left() != 0)
    {
        entries.clear();
        return false;
    }
    return true;
}

// Entries come out in key order, as the map is sorted, so the same entries give the same bytes.
// Integer 7 under "n" takes 14 bytes: type 01, length 01 00 00 00, key 6E, then 07 and seven zero
// bytes.
void SerializeUserDefaults(const UserDefaultsEntries& entries, core::string& out)
{
    out.assign(kMagic, 4);
    PutU32(out, static_cast<uint32_t>(entries.size()));
    for (const auto& [key, value] : entries)
    {
        out.push_back(static_cast<char>(value.type));
        PutText(out, key);
        switch (value.type)
        {
            case kUserDefaultsInteger: PutU64(out, static_cast<uint64_t>(value.integer)); break;
            case kUserDefaultsFloat:
            {
                uint32_t bits;
                memcpy(&bits, &value.floatValue, 4);
                PutU32(out, bits);
                break;
            }
            case kUserDefaultsDouble:
            {
                uint64_t bits;
                memcpy(&bits, &value.doubleValue, 8);
                PutU64(out, bits);
                break;
            }
            case kUserDefaultsString: PutText(out, value.text); break;
        }
    }
}

// Created on first use and kept from then on. Without a Library folder the path is empty: the
// store then works in memory, and Synchronize fails once something has changed.
UserDefaults& UserDefaults::Standard()
{
    static UserDefaults* s_Standard = [] {
        const char* library = GetLibraryPath();
        const core::string path = library != nullptr ? JoinPath(core::string(library), kUserDefaultsFileName) : core::string();
        return NewWithLabel<UserDefaults>(kMemUtility, path.c_str());
    }();
    return *s_Standard;
}

void UserDefaults::Load()
{
    if (m_Loaded)
        return;
    // Set before the attempt, so a missing or damaged file is dealt with once and not on each
    // access.
    m_Loaded = true;
    if (m_Path.empty())
        return;
    core::string contents(kMemUtility);
    if (!ReadWholeFile(m_Path.c_str(), contents))
    {
        // A missing file is the normal first run and stays silent.
        if (errno != ENOENT)
            ErrorString((core::string("User defaults could not be read from ") + m_Path + ": " + strerror(errno)).c_str());
        return;
    }
    if (ParseUserDefaults(contents.c_str(), contents.size(), m_Entries))
        return;
    // Keep the unreadable file for inspection; the next write starts afresh.
    const core::string aside = m_Path + ".unreadable";
    const bool moved = rename(m_Path.c_str(), aside.c_str()) == 0;
    ErrorString((core::string("User defaults file is corrupt and was ") + (moved ? "moved to " + aside : core::string("left in place: ") + m_Path)).c_str());
    // Without a path, later Synchronize calls fail instead of writing over the damaged file.
    if (!moved)
        m_Path.clear();
}

void UserDefaults::Store(const core::string& key, const UserDefaultsValue& value)
{
    // Loading comes first: parsing clears the map, so a value stored before it would be lost.
    Load();
    m_Entries[key] = value;
    m_Dirty = true;
}

void UserDefaults::SetInteger(const core::string& key, int64_t value)
{
    UserDefaultsValue entry;
    entry.type = kUserDefaultsInteger;
    entry.integer = value;
    Store(key, entry);
}

void UserDefaults::SetFloat(const core::string& key, float value)
{
    UserDefaultsValue entry;
    entry.type = kUserDefaultsFloat;
    entry.floatValue = value;
    Store(key, entry);
}

void UserDefaults::SetDouble(const core::string& key, double value)
{
    UserDefaultsValue entry;
    entry.type = kUserDefaultsDouble;
    entry.doubleValue = value;
    Store(key, entry);
}

void UserDefaults::SetString(const core::string& key, const core::string& value)
{
    UserDefaultsValue entry;
    entry.type = kUserDefaultsString;
    entry.text = value;
    Store(key, entry);
}

void UserDefaults::Remove(const core::string& key)
{
    Load();
    // Removing an absent key changes nothing and so causes no write.
    if (m_Entries.erase(key) != 0)
        m_Dirty = true;
}

// The pointer leads into the map. It stays valid until the key is removed; setting the key again
// changes the value it points to.
const UserDefaultsValue* UserDefaults::Find(const core::string& key)
{
    Load();
    const auto found = m_Entries.find(key);
    return found != m_Entries.end() ? &found->second : nullptr;
}

bool UserDefaults::Synchronize()
{
    // The flag is raised only after Load, so a store that was never accessed returns here without
    // touching its file.
    if (!m_Dirty)
        return true;
    if (m_Path.empty())
    {
        ErrorString("User defaults have no file to be written to");
        return false;
    }
    core::string bytes(kMemUtility);
    SerializeUserDefaults(m_Entries, bytes);
    const core::string folder = DeleteLastPathNameComponent(m_Path);
    // Owner-only: the store holds the analytics user and session ids.
    if ((!folder.empty() && !CreateFolderRecursive(folder.c_str())) || !WriteFileAtomically(m_Path.c_str(), bytes.c_str(), bytes.size(), 0600))
    {
        ErrorString((core::string("User defaults could not be written to ") + m_Path + ": " + strerror(errno)).c_str());
        return false;
    }
    // Reached only after a successful write; on the failing paths above the changes stay pending
    // for the next call.
    m_Dirty = false;
    return true;
}
