#include "Runtime/Mono/MonoScript/ScriptMethodLookupCache.h"
// Inline: a message name is hashed on every send, and the library's call
// costs as much as hashing a short name.
#define XXH_INLINE_ALL
#include <xxhash.h>
#include <cstring>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Mono/ScriptClassCaches.h"
#include "Runtime/Mono/ScriptingThinOperations.h"

ScriptMethodLookupCache* g_ScriptMethodLookupCache = nullptr;

namespace
{
constexpr uint32_t kNameHashSeed = 0x8F37154B;
// Rejects static methods.
constexpr uint32_t kInstanceMethodsOnly = 1;

struct LookupKey
{
    const ScriptClass* klass;
    uint32_t nameHash;

    bool operator==(const LookupKey& other) const { return klass == other.klass && nameHash == other.nameHash; }
};

struct LookupKeyHash
{
    size_t operator()(const LookupKey& key) const
    {
        return size_t(reinterpret_cast<uintptr_t>(key.klass) >> 4) * 31u + key.nameHash;
    }
};

const LookupKey kEmptyKey = { nullptr, 0 };

void ClearRunningCache()
{
    if (g_ScriptMethodLookupCache != nullptr)
        g_ScriptMethodLookupCache->Clear();
}

// The first and the last Word of two runs of `length` bytes (at least one
// Word long) are equal; together they cover every byte up to two Words.
template<class Word>
bool LookupEdgeWordsEqual(const char* a, const char* b, size_t length)
{
    Word a0, b0, a1, b1;
    memcpy(&a0, a, sizeof(Word));
    memcpy(&b0, b, sizeof(Word));
    memcpy(&a1, a + length - sizeof(Word), sizeof(Word));
    memcpy(&b1, b + length - sizeof(Word), sizeof(Word));
    return ((a0 ^ b0) | (a1 ^ b1)) == 0;
}

// Two names of the same length; those of 4 to 16 bytes (most method names)
// without a call.
bool LookupNamesEqual(const char* a, const char* b, size_t length)
{
    if (length >= 8 && length <= 16)
        return LookupEdgeWordsEqual<uint64_t>(a, b, length);
    if (length >= 4 && length < 8)
        return LookupEdgeWordsEqual<uint32_t>(a, b, length);
    return memcmp(a, b, length) == 0;
}

ScriptingMethod LookUp(const ScriptClass* klass, const char* name)
{
    const ScriptMethodInfo* method = Scripting::GetMethodByNameWithFlags(klass, name, -1, kInstanceMethodsOnly);
    return method != nullptr ? ScriptingMethod{ method, 1 } : ScriptingMethod();
}
}

// The open table itself: a power-of-two count of entries, probed
// quadratically (steps 1, 2, 3, ... from the key's bucket, which visits every
// bucket), grown to twice its size before an insert would make it more than
// half full. Written out rather than a general map: every message sent looks
// up each receiving class here, and the hit is a few loads and compares.
struct ScriptMethodLookupCache::Table
{
    struct Entry
    {
        // {null, 0}: empty. Nothing is ever erased, so no entry holds the
        // deleted key {null, 1}.
        LookupKey key;
        ScriptingMethod method;
        // The name looked up (its own copy), so that two names of one hash
        // never answer each other.
        char* name;
        size_t nameLength;
    };

    static constexpr size_t kStartBuckets = 32;

    Table() : entries(kMemScriptManager) { entries.resize_initialized(kStartBuckets, Entry{ kEmptyKey, ScriptingMethod(), nullptr, 0 }); }
    ~Table()
    {
        for (Entry& entry : entries)
            FreeWithLabel(entry.name, kMemScriptManager);
    }
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    // The entry of the key, or the empty entry where it would go.
    Entry& Probe(const LookupKey& key)
    {
        const size_t mask = entries.size() - 1;
        size_t bucket = LookupKeyHash()(key) & mask;
        for (size_t step = 1;; ++step)
        {
            Entry& entry = entries[bucket];
            if (entry.key == key || entry.key == kEmptyKey)
                return entry;
            bucket = (bucket + step) & mask;
        }
    }

    void Insert(const LookupKey& key, const char* name, size_t nameLength, ScriptingMethod method)
    {
        if (2 * (count + 1) > entries.size())
            Grow();
        Entry& entry = Probe(key);
        char* copy = static_cast<char*>(MallocWithLabel(nameLength + 1, 1, kMemScriptManager));
        memcpy(copy, name, nameLength);
        copy[nameLength] = '\0';
        entry = Entry{ key, method, copy, nameLength };
        ++count;
    }

    void Grow()
    {
        const dynamic_array<Entry> old(entries);
        entries.clear();
        entries.resize_initialized(2 * old.size(), Entry{ kEmptyKey, ScriptingMethod(), nullptr, 0 });
        for (const Entry& entry : old)
            if (!(entry.key == kEmptyKey))
                Probe(entry.key) = entry;
    }

    dynamic_array<Entry> entries;
    size_t count = 0;
};

ScriptMethodLookupCache::ScriptMethodLookupCache() : m_Table(NewWithLabel<Table>(kMemScriptManager)) {}

ScriptMethodLookupCache::~ScriptMethodLookupCache()
{
    DeleteWithLabel(m_Table, kMemScriptManager);
}

uint32_t ScriptMethodLookupCache::HashName(const char* name)
{
    return Name(name).hash;
}

ScriptMethodLookupCache::Name::Name(const char* text_) : Name(text_, text_ != nullptr ? strlen(text_) : 0) {}

ScriptMethodLookupCache::Name::Name(const char* text_, size_t length_)
    : text(text_), length(length_), hash(text_ != nullptr ? XXH32(text_, length_, kNameHashSeed) : 0)
{
}

ScriptingMethod ScriptMethodLookupCache::FindMethod(const ScriptClass* klass, const char* name)
{
    return FindMethod(klass, Name(name));
}

ScriptingMethod ScriptMethodLookupCache::FindMethod(const ScriptClass* klass, const Name& name)
{
    if (klass == nullptr || name.text == nullptr)
        return ScriptingMethod();
    const LookupKey key = { klass, name.hash };
    const Table::Entry& found = m_Table->Probe(key);
    if (__builtin_expect(found.key == kEmptyKey, 0))
        return LookUpAndKeep(klass, name);
    if (found.nameLength == name.length && LookupNamesEqual(found.name, name.text, name.length))
        return found.method;
    return LookUp(klass, name.text);
}

ScriptingMethod ScriptMethodLookupCache::LookUpAndKeep(const ScriptClass* klass, const Name& name)
{
    const ScriptingMethod method = LookUp(klass, name.text);
    m_Table->Insert(LookupKey{ klass, name.hash }, name.text, name.length, method);
    return method;
}

void ScriptMethodLookupCache::Clear()
{
    // Emptying the table would keep its size (or shrink it below the
    // starting size): a new table starts over.
    DeleteWithLabel(m_Table, kMemScriptManager);
    m_Table = NewWithLabel<Table>(kMemScriptManager);
}

size_t ScriptMethodLookupCache::GetEntryCount() const
{
    return m_Table->count;
}

size_t ScriptMethodLookupCache::GetBucketCount() const
{
    return m_Table->entries.size();
}

void CreateScriptMethodLookupCache()
{
    if (g_ScriptMethodLookupCache != nullptr)
        return;
    g_ScriptMethodLookupCache = NewWithLabel<ScriptMethodLookupCache>(kMemScriptManager);
    RegisterScriptClassCacheCallbacks(&ClearRunningCache, &ClearRunningCache);
}

void DestroyScriptMethodLookupCache()
{
    DeleteWithLabel(g_ScriptMethodLookupCache, kMemScriptManager);
    g_ScriptMethodLookupCache = nullptr;
}
