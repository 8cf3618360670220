#include "Runtime/Mono/MonoScript/ScriptMethodLookupCache.h"
#include <sparsehash/dense_hash_map>
// Inline: a message name is hashed on every send, and the library's call
// costs as much as hashing a short name.
#define XXH_INLINE_ALL
#include <xxhash.h>
#include <cstring>
#include "Runtime/Core/Containers/HashTableAllocator.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Mono/ScriptClassCaches.h"
#include "Runtime/Mono/ScriptingThinOperations.h"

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

struct LookupResult
{
    LookupResult() : name(kMemScriptManager) {}

    core::string name;
    ScriptingMethod method;
};

const LookupKey kEmptyKey = { nullptr, 0 };
const LookupKey kDeletedKey = { nullptr, 1 };

ScriptMethodLookupCache* s_Cache = nullptr;

void ClearRunningCache()
{
    if (s_Cache != nullptr)
        s_Cache->Clear();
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

struct ScriptMethodLookupCache::Table
{
    typedef google::dense_hash_map<LookupKey, LookupResult, LookupKeyHash, std::equal_to<LookupKey>,
        HashTableAllocator<std::pair<const LookupKey, LookupResult>, kMemScriptManager> > Map;

    // The table's default size: 32 buckets.
    Table()
    {
        map.set_empty_key(kEmptyKey);
        map.set_deleted_key(kDeletedKey);
        // Grows past half full, shrinks below a fifth.
        map.set_resizing_parameters(0.2f, 0.5f);
    }

    Map map;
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
    Table::Map::const_iterator found = m_Table->map.find(key);
    if (found != m_Table->map.end())
    {
        const core::string& kept = found->second.name;
        const bool same = kept.size() == name.length && LookupNamesEqual(kept.c_str(), name.text, name.length);
        return same ? found->second.method : LookUp(klass, name.text);
    }
    LookupResult result;
    result.name = name.text;
    result.method = LookUp(klass, name.text);
    m_Table->map.insert(std::make_pair(key, result));
    return result.method;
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
    return m_Table->map.size();
}

size_t ScriptMethodLookupCache::GetBucketCount() const
{
    return m_Table->map.bucket_count();
}

ScriptMethodLookupCache* GetScriptMethodLookupCache()
{
    return s_Cache;
}

void CreateScriptMethodLookupCache()
{
    if (s_Cache != nullptr)
        return;
    s_Cache = NewWithLabel<ScriptMethodLookupCache>(kMemScriptManager);
    RegisterScriptClassCacheCallbacks(&ClearRunningCache, &ClearRunningCache);
}

void DestroyScriptMethodLookupCache()
{
    DeleteWithLabel(s_Cache, kMemScriptManager);
    s_Cache = nullptr;
}
