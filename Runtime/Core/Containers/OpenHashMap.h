#pragma once
// OpenHashMap: the engine's open-addressing hash map. Entries {key, value} are
// stored whole in one bucket array whose size is a power of two, at least 32.
// Lookups probe quadratically (the k-th probe steps k buckets further) from
// hash AND (buckets - 1) until the key or the empty key is met; buckets
// holding the deleted key are skipped, and an insertion reuses the first of
// them. The map keeps at most half its buckets in use (deleted ones included)
// and shrinks, after an erase, when fewer than a fifth hold live entries.
//
// Every map sets its empty key right after construction, before any other
// use; a map that erases also sets a deleted key. Neither key may be inserted.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Utilities/Hash.h"

// Hash and equality of the common key kinds.
struct IntegerKeyHash
{
    uint32_t operator()(int32_t key) const { return JenkinsIntegerHash(static_cast<uint32_t>(key)); }
};

struct IntegerKeyEqual
{
    bool operator()(int32_t a, int32_t b) const { return a == b; }
};

// NUL-terminated string keys; the empty key is null, so null compares too.
struct StringKeyHash
{
    uint32_t operator()(const char* key) const { return FNV1aStringHash(key); }
};

struct StringKeyEqual
{
    bool operator()(const char* a, const char* b) const
    {
        return a == b || (a != nullptr && b != nullptr && strcmp(a, b) == 0);
    }
};

template<class Key, class Value>
struct OpenHashMapEntry
{
    Key first;
    Value second;
};

template<class Key, class Value, class Hash, class KeyEqual, MemoryLabel Label>
class OpenHashMap
{
public:
    typedef OpenHashMapEntry<Key, Value> value_type;
    static_assert(std::is_trivially_copyable_v<value_type>, "entries move by plain copies");

    static constexpr size_t kMinBucketCount = 32;

    template<class Entry>
    class Iterator
    {
    public:
        Iterator(const OpenHashMap* map, Entry* position) : m_Map(map), m_Position(position), m_End(map->BucketAt(map->m_BucketCount))
        {
            SkipUnused();
        }

        // An iterator converts to a const_iterator.
        template<class Other>
            requires std::is_same_v<Entry, const Other>
        Iterator(const Iterator<Other>& other) : m_Map(other.m_Map), m_Position(other.m_Position), m_End(other.m_End)
        {
        }

        Entry& operator*() const { return *m_Position; }
        Entry* operator->() const { return m_Position; }
        Iterator& operator++()
        {
            ++m_Position;
            SkipUnused();
            return *this;
        }
        bool operator==(const Iterator& other) const { return m_Position == other.m_Position; }
        bool operator!=(const Iterator& other) const { return m_Position != other.m_Position; }

    private:
        friend class OpenHashMap;
        template<class> friend class Iterator;

        void SkipUnused()
        {
            while (m_Position != m_End && !m_Map->IsLive(*m_Position))
                ++m_Position;
        }

        const OpenHashMap* m_Map;
        Entry* m_Position;
        Entry* m_End;
    };

    typedef Iterator<value_type> iterator;
    typedef Iterator<const value_type> const_iterator;

    // Starts with the smallest power of two from 32 upward not below the
    // request; the array exists once the empty key is set.
    explicit OpenHashMap(size_t requestedBucketCount = 0)
        : m_DeletedCount(0), m_UsesDeletedKey(false), m_UsesEmptyKey(false), m_DeletedEntry(), m_EmptyEntry(),
          m_Buckets(nullptr), m_BucketCount(MinimumBucketCount(0, requestedBucketCount)), m_ElementCount(0),
          m_ShrinkThreshold(0), m_EnlargeThreshold(0), m_ConsiderShrink(false)
    {
        ResetThresholds();
    }

    ~OpenHashMap() { FreeWithLabel(m_Buckets, Label); }

    OpenHashMap(const OpenHashMap&) = delete;
    OpenHashMap& operator=(const OpenHashMap&) = delete;

    // Allocates the bucket array filled with the empty entry. False when the
    // memory could not be had; the map then holds nothing and refuses insertions.
    bool set_empty_key(const Key& key)
    {
        m_EmptyEntry = value_type();
        m_EmptyEntry.first = key;
        m_UsesEmptyKey = true;
        FreeWithLabel(m_Buckets, Label);
        m_Buckets = AllocateEmptyBuckets(m_BucketCount);
        m_ElementCount = 0;
        m_DeletedCount = 0;
        return m_Buckets != nullptr;
    }

    // Clears out the entries erased under a previous deleted key first.
    void set_deleted_key(const Key& key)
    {
        if (m_DeletedCount != 0)
            Rebuild(0);
        m_DeletedEntry = value_type();
        m_DeletedEntry.first = key;
        m_UsesDeletedKey = true;
    }

    iterator begin() { return iterator(this, BucketAt(0)); }
    iterator end() { return iterator(this, BucketAt(m_BucketCount)); }
    const_iterator begin() const { return const_iterator(this, BucketAt(0)); }
    const_iterator end() const { return const_iterator(this, BucketAt(m_BucketCount)); }

    // Live entries.
    size_t size() const { return m_ElementCount - m_DeletedCount; }
    bool empty() const { return size() == 0; }
    size_t bucket_count() const { return m_BucketCount; }
    // Buckets in use, deleted ones included.
    size_t element_count() const { return m_ElementCount; }
    size_t deleted_count() const { return m_DeletedCount; }
    size_t shrink_threshold() const { return m_ShrinkThreshold; }
    size_t enlarge_threshold() const { return m_EnlargeThreshold; }

    iterator find(const Key& key) { return iterator(this, BucketAt(FindBucket(key))); }
    const_iterator find(const Key& key) const { return const_iterator(this, BucketAt(FindBucket(key))); }

    // A key already present keeps its entry; the result then points at it
    // with false. The empty or deleted key, or a failed growth with no room
    // left, gives (end, false).
    std::pair<iterator, bool> insert(const value_type& entry)
    {
        if (m_Buckets == nullptr || IsReservedKey(entry.first) || !PrepareForInsertion())
            return std::make_pair(end(), false);
        const size_t mask = m_BucketCount - 1;
        size_t position = m_Hash(entry.first) & mask;
        size_t firstDeleted = m_BucketCount;
        for (size_t probe = 1;; ++probe)
        {
            value_type& bucket = m_Buckets[position];
            if (IsEmpty(bucket))
                break;
            if (IsDeleted(bucket))
            {
                if (firstDeleted == m_BucketCount)
                    firstDeleted = position;
            }
            else if (m_Equal(bucket.first, entry.first))
                return std::make_pair(iterator(this, &bucket), false);
            position = (position + probe) & mask;
        }
        if (firstDeleted != m_BucketCount)
        {
            position = firstDeleted;
            --m_DeletedCount;
        }
        else
            ++m_ElementCount;
        m_Buckets[position] = entry;
        return std::make_pair(iterator(this, m_Buckets + position), true);
    }

    // Writes the deleted key into the entry's bucket. Needs a deleted key.
    void erase(iterator position)
    {
        if (!m_UsesDeletedKey || position == end())
            return;
        *position.m_Position = m_DeletedEntry;
        ++m_DeletedCount;
        m_ConsiderShrink = true;
    }

    size_t erase(const Key& key)
    {
        if (!m_UsesDeletedKey)
            return 0;
        iterator position = find(key);
        if (position == end())
            return 0;
        erase(position);
        return 1;
    }

    // A fresh array of 32 empty buckets, also when the map has 32 already;
    // the empty and deleted keys stay.
    void clear()
    {
        value_type* buckets = m_UsesEmptyKey ? AllocateEmptyBuckets(kMinBucketCount) : nullptr;
        if (buckets != nullptr)
        {
            FreeWithLabel(m_Buckets, Label);
            m_Buckets = buckets;
            m_BucketCount = kMinBucketCount;
        }
        else if (m_Buckets != nullptr)
            FillEmpty(m_Buckets, m_BucketCount);
        ResetThresholds();
        m_ConsiderShrink = false;
        m_ElementCount = 0;
        m_DeletedCount = 0;
    }

    void swap(OpenHashMap& other)
    {
        std::swap(m_DeletedCount, other.m_DeletedCount);
        std::swap(m_UsesDeletedKey, other.m_UsesDeletedKey);
        std::swap(m_UsesEmptyKey, other.m_UsesEmptyKey);
        std::swap(m_DeletedEntry, other.m_DeletedEntry);
        std::swap(m_EmptyEntry, other.m_EmptyEntry);
        std::swap(m_Buckets, other.m_Buckets);
        std::swap(m_BucketCount, other.m_BucketCount);
        std::swap(m_ElementCount, other.m_ElementCount);
        ResetThresholds();
        other.ResetThresholds();
        m_ConsiderShrink = false;
        other.m_ConsiderShrink = false;
    }

private:
    static constexpr size_t kMaxBucketCount = size_t(1) << 60;

    // The smallest power of two from 32 upward that is not below the request
    // and whose half exceeds the live elements.
    static size_t MinimumBucketCount(size_t liveElements, size_t requested)
    {
        size_t count = kMinBucketCount;
        while ((count < requested || liveElements >= count / 2) && count < kMaxBucketCount)
            count *= 2;
        return count;
    }

    // Null until the array exists (no empty key, or its allocation failed).
    value_type* BucketAt(size_t index) const { return m_Buckets != nullptr ? m_Buckets + index : nullptr; }

    void ResetThresholds()
    {
        m_ShrinkThreshold = static_cast<size_t>(m_BucketCount * 0.2);
        m_EnlargeThreshold = static_cast<size_t>(m_BucketCount * 0.5);
    }

    bool IsEmpty(const value_type& bucket) const { return m_Equal(bucket.first, m_EmptyEntry.first); }
    bool IsDeleted(const value_type& bucket) const { return m_UsesDeletedKey && m_Equal(bucket.first, m_DeletedEntry.first); }
    bool IsLive(const value_type& bucket) const { return !IsEmpty(bucket) && (m_DeletedCount == 0 || !IsDeleted(bucket)); }
    bool IsReservedKey(const Key& key) const
    {
        return m_Equal(key, m_EmptyEntry.first) || (m_UsesDeletedKey && m_Equal(key, m_DeletedEntry.first));
    }

    void FillEmpty(value_type* buckets, size_t count) const
    {
        for (size_t i = 0; i < count; ++i)
            buckets[i] = m_EmptyEntry;
    }

    value_type* AllocateEmptyBuckets(size_t count) const
    {
        value_type* buckets = static_cast<value_type*>(MallocWithLabel(count * sizeof(value_type), 16, Label, kAllocateOptionNone, __FILE__, __LINE__));
        if (buckets != nullptr)
            FillEmpty(buckets, count);
        return buckets;
    }

    // The bucket holding key, or the bucket count when it is absent.
    size_t FindBucket(const Key& key) const
    {
        if (size() == 0 || IsReservedKey(key))
            return m_BucketCount;
        const size_t mask = m_BucketCount - 1;
        size_t position = m_Hash(key) & mask;
        for (size_t probe = 1; probe <= m_BucketCount; ++probe)
        {
            const value_type& bucket = m_Buckets[position];
            if (IsEmpty(bucket))
                return m_BucketCount;
            if (!IsDeleted(bucket) && m_Equal(bucket.first, key))
                return position;
            position = (position + probe) & mask;
        }
        return m_BucketCount;
    }

    // Both checks run before every insertion attempt, also for a key that
    // turns out to be present. False when a growth was needed, failed, and
    // left no empty bucket to end a probe path.
    bool PrepareForInsertion()
    {
        if (m_ConsiderShrink)
        {
            if (size() < m_ShrinkThreshold && m_BucketCount > kMinBucketCount)
            {
                size_t count = m_BucketCount / 2;
                while (count > kMinBucketCount && size() < count * 0.2)
                    count /= 2;
                Rebuild(count);
            }
            m_ConsiderShrink = false;
        }
        if (m_ElementCount + 1 <= m_EnlargeThreshold)
            return true;
        // Deleted entries do not count here: the new count may equal or fall
        // below the old one, and the rebuild then only clears them out.
        return Rebuild(MinimumBucketCount(size() + 1, 0)) || m_ElementCount + 1 < m_BucketCount;
    }

    // Copies every live entry into a fresh array (no key comparisons: the
    // keys are distinct) and takes it over.
    bool Rebuild(size_t requestedBucketCount)
    {
        OpenHashMap rebuilt(MinimumBucketCount(size(), requestedBucketCount));
        if (!rebuilt.set_empty_key(m_EmptyEntry.first))
            return false;
        rebuilt.m_UsesDeletedKey = m_UsesDeletedKey;
        rebuilt.m_DeletedEntry = m_DeletedEntry;
        const size_t mask = rebuilt.m_BucketCount - 1;
        for (const value_type& entry : *this)
        {
            size_t position = m_Hash(entry.first) & mask;
            for (size_t probe = 1; !rebuilt.IsEmpty(rebuilt.m_Buckets[position]); ++probe)
                position = (position + probe) & mask;
            rebuilt.m_Buckets[position] = entry;
            ++rebuilt.m_ElementCount;
        }
        swap(rebuilt);
        return true;
    }

    uint64_t m_DeletedCount;
    bool m_UsesDeletedKey;
    bool m_UsesEmptyKey;
    value_type m_DeletedEntry;
    value_type m_EmptyEntry;
    value_type* m_Buckets;
    uint64_t m_BucketCount;
    uint64_t m_ElementCount;
    uint64_t m_ShrinkThreshold;
    uint64_t m_EnlargeThreshold;
    bool m_ConsiderShrink;
    [[no_unique_address]] Hash m_Hash;
    [[no_unique_address]] KeyEqual m_Equal;
};
