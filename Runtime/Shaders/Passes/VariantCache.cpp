/*
 * Remembers which sub-program was chosen for a keyword set. Find and Insert both go through Probe,
 * which gives either the matching bucket or the free one that ends the search. Keeping at least
 * half the buckets empty is what lets that search end, so Insert grows the table through Rebuild
 * before it stores.
 */
#include "Runtime/Shaders/Passes/VariantCache.h"
#include <xxhash.h>

namespace Varnith
{
namespace
{
ShaderKeywordSet MakeEmptyKey()
{
    ShaderKeywordSet set;
    for (uint64_t& word : set.words)
        word = ~uint64_t(0);
    return set;
}

const ShaderKeywordSet kEmptyKey = MakeEmptyKey();
}

VariantCache::VariantCache() : m_Buckets(kMemShader), m_Count(0)
{
    Rebuild(kMinimumBuckets);
}

uint32_t VariantCache::Hash(const ShaderKeywordSet& set)
{
    return XXH32(set.words, sizeof(set.words), kHashSeed);
}

bool VariantCache::IsEmptyKey(const ShaderKeywordSet& set)
{
    return set == kEmptyKey;
}

size_t VariantCache::Probe(const ShaderKeywordSet& key, uint32_t hash) const
{
    const size_t mask = m_Buckets.size() - 1;
    size_t index = hash & mask;
    // Offsets from the first bucket run 1, 3, 6, 10 and so on; with a power-of-two size this
    // reaches every bucket.
    for (size_t step = 1;; ++step)
    {
        const Bucket& bucket = m_Buckets[index];
        if ((bucket.hash == hash && bucket.key == key) || IsEmptyKey(bucket.key))
            return index;
        index = (index + step) & mask;
    }
}

bool VariantCache::Find(const ShaderKeywordSet& requested, SubProgram*& answer) const
{
    if (IsEmptyKey(requested))
        return false;
    const Bucket& bucket = m_Buckets[Probe(requested, Hash(requested))];
    if (IsEmptyKey(bucket.key))
        return false;
    // The stored answer may be null, so callers must go by the return value.
    answer = bucket.value;
    return true;
}

void VariantCache::Insert(const ShaderKeywordSet& requested, SubProgram* answer)
{
    if (IsEmptyKey(requested))
        return;
    const uint32_t hash = Hash(requested);
    size_t index = Probe(requested, hash);
    // A set already stored keeps its first answer.
    if (!IsEmptyKey(m_Buckets[index].key))
        return;
    // With 32 buckets the 17th entry triggers this: 17 > 16, and the loop stops at 64.
    if (m_Count + 1 > m_Buckets.size() / 2)
    {
        size_t bucketCount = kMinimumBuckets;
        while (bucketCount / 2 <= m_Count + 1)
            bucketCount *= 2;
        Rebuild(bucketCount);
        // The rebuild moved the entries, so the earlier index is stale.
        index = Probe(requested, hash);
    }
    m_Buckets[index] = Bucket{ requested, hash, answer };
    ++m_Count;
}

void VariantCache::Reset()
{
    m_Count = 0;
    m_Buckets.clear();
    Rebuild(kMinimumBuckets);
}

void VariantCache::Rebuild(size_t bucketCount)
{
    const dynamic_array<Bucket> old(m_Buckets);
    m_Buckets.clear();
    m_Buckets.resize_uninitialized(bucketCount, true);
    const Bucket empty = { kEmptyKey, Hash(kEmptyKey), nullptr };
    for (size_t i = 0; i < bucketCount; ++i)
        m_Buckets[i] = empty;
    for (const Bucket& bucket : old)
    {
        // The stored hash is reused; only its masked position changes with the size.
        if (!IsEmptyKey(bucket.key))
            m_Buckets[Probe(bucket.key, bucket.hash)] = bucket;
    }
}
}
