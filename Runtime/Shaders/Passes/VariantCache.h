#pragma once
// The answers a program already gave, by requested keyword set (null
// answers too): open addressing over a power-of-two bucket count of at least
// 32, XXH32 of the 32 key bytes as the hash, triangular probing. The set with
// every bit on marks an empty bucket, so a request for exactly that set is
// never stored (its answer is scored each time). Entries leave only when
// the whole table is reset. No lock: one thread uses a program's cache.
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Shaders/Keywords/ShaderKeywords.h"

namespace Varnith
{
class SubProgram;

class VariantCache
{
public:
    enum { kMinimumBuckets = 32 };
    enum : uint32_t { kHashSeed = 0x8F37154Bu };

    VariantCache();

    // True with the stored answer when requested was stored.
    bool Find(const ShaderKeywordSet& requested, SubProgram*& answer) const;
    // Stores an answer for a set not stored yet; the table is rebuilt first
    // when the new count would exceed half the buckets. The all-ones set is
    // ignored.
    void Insert(const ShaderKeywordSet& requested, SubProgram* answer);
    // kMinimumBuckets empty buckets.
    void Reset();

    size_t GetBucketCount() const { return m_Buckets.size(); }
    size_t GetCount() const { return m_Count; }

    static uint32_t Hash(const ShaderKeywordSet& set);
    static bool IsEmptyKey(const ShaderKeywordSet& set);

private:
    struct Bucket
    {
        ShaderKeywordSet key;
        uint32_t hash;
        SubProgram* value;
    };

    void Rebuild(size_t bucketCount);
    // The bucket holding key, or the empty bucket where it would go.
    size_t Probe(const ShaderKeywordSet& key, uint32_t hash) const;

    dynamic_array<Bucket> m_Buckets;
    size_t m_Count;
};
}
