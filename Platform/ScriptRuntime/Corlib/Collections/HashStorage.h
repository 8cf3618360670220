#pragma once
// The hashing shared by Dictionary and HashSet: an entry array in insertion
// order with a free list under the buckets. A new key takes the most recently
// freed slot first, else the next unused one, so enumeration (entries in
// slot order) is insertion order until a removal, and always deterministic.
// Entries are {hashCode, next, key, ...}; a free entry has hashCode -1 and
// next = the following free slot. Buckets hold slot + 1 (0: empty).
#include "Platform/ScriptRuntime/Corlib/Collections/CollectionIteration.h"
#include "Platform/ScriptRuntime/Corlib/Collections/DefaultEquality.h"
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"

namespace CollectionStorage
{
    // The power of two bucket count for at least capacity entries.
    int32_t BucketCount(int32_t capacity);
    // A walk longer than the entry count: a comparer changed the table.
    [[noreturn]] void RaiseBrokenChain();
}

template<class K, class Entry>
class HashFields : public ScriptObject
{
public:
    int32_t GetVersion() const { return m_Version; }
    int32_t GetCount() const { return m_Count - m_FreeCount; }

protected:
    void InitializeTable(int32_t capacity, const Ref<IEqualityComparer<K>>& comparer)
    {
        if (capacity < 0)
            CollectionErrors::RaiseOutOfRange("capacity");
        m_Comparer = comparer;
        Allocate(capacity);
    }

    // The slot of key, or -1.
    int32_t FindEntry(const K& key) const { return FindEntry(key, Hash(key)); }

    int32_t FindEntry(const K& key, int32_t hash) const
    {
        int32_t steps = 0;
        for (int32_t slot = (*m_Buckets)[Bucket(hash)] - 1; slot >= 0; slot = (*m_Entries)[slot].next)
        {
            const Entry& entry = (*m_Entries)[slot];
            if (entry.hashCode == hash && KeysEqual(entry.key, key))
                return slot;
            if (++steps > m_Entries->GetLength())
                CollectionStorage::RaiseBrokenChain();
        }
        return -1;
    }

    // The slot of key; a new entry (key set, the rest default) when absent.
    int32_t FindOrAddEntry(const K& key, bool& added)
    {
        added = false;
        const int32_t hash = Hash(key);
        const int32_t found = FindEntry(key, hash);
        if (found >= 0)
            return found;
        int32_t slot;
        if (m_FreeCount > 0)
        {
            slot = m_FreeList;
            m_FreeList = (*m_Entries)[slot].next;
            --m_FreeCount;
        }
        else
        {
            if (m_Count == m_Entries->GetLength())
                Allocate(CollectionStorage::GrowCapacity(m_Count, int64_t(m_Count) + 1));
            slot = m_Count++;
        }
        Entry& entry = (*m_Entries)[slot];
        const int32_t bucket = Bucket(hash);
        entry = Entry{};
        entry.hashCode = hash;
        entry.key = key;
        entry.next = (*m_Buckets)[bucket] - 1;
        (*m_Buckets)[bucket] = slot + 1;
        BumpVersion();
        added = true;
        return slot;
    }

    bool RemoveEntry(const K& key)
    {
        const int32_t slot = FindEntry(key);
        if (slot < 0)
            return false;
        RemoveEntryAt(slot);
        return true;
    }

    // Removes the entry in a used slot. It walks the slot's bucket chain, so
    // the table may have changed since the slot was found.
    void RemoveEntryAt(int32_t slot)
    {
        Entry& entry = (*m_Entries)[slot];
        const int32_t bucket = Bucket(entry.hashCode);
        if ((*m_Buckets)[bucket] - 1 == slot)
        {
            (*m_Buckets)[bucket] = entry.next + 1;
        }
        else
        {
            int32_t previous = (*m_Buckets)[bucket] - 1;
            while ((*m_Entries)[previous].next != slot)
                previous = (*m_Entries)[previous].next;
            (*m_Entries)[previous].next = entry.next;
        }
        // Cleared so that the table no longer keeps the key and value alive.
        entry = Entry{};
        entry.hashCode = -1;
        entry.next = m_FreeList;
        m_FreeList = slot;
        ++m_FreeCount;
        BumpVersion();
    }

    void ClearEntries()
    {
        if (m_Count > 0)
        {
            m_Count = 0;
            m_FreeList = -1;
            m_FreeCount = 0;
            Allocate(0);
        }
        BumpVersion();
    }

    // ClearEntries for a table emptied and refilled over and over: the
    // entry and bucket arrays keep their size, so refilling to the same
    // count allocates nothing.
    void ClearEntriesKeepingStorage()
    {
        for (int32_t slot = 0; slot < m_Count; ++slot)
            (*m_Entries)[slot] = Entry{};
        Array<int32_t>& buckets = *m_Buckets;
        for (int32_t i = 0; i < buckets.GetLength(); ++i)
            buckets[i] = 0;
        m_Count = 0;
        m_FreeList = -1;
        m_FreeCount = 0;
        BumpVersion();
    }

    void BumpVersion() { BumpCollectionVersion(m_Version); }

    // The next used slot from cursor on, or -1.
    int32_t NextUsedSlot(int32_t& cursor) const
    {
        while (static_cast<uint32_t>(cursor) < static_cast<uint32_t>(m_Count))
        {
            const int32_t slot = cursor++;
            if ((*m_Entries)[slot].hashCode >= 0)
                return slot;
        }
        return -1;
    }

    template<class B>
    static void RegisterTableFields(ScriptClassBuilder<B>& builder)
    {
        builder.Field("_buckets", &HashFields::m_Buckets, kFieldPrivate)
            .Field("_entries", &HashFields::m_Entries, kFieldPrivate)
            .Field("_comparer", &HashFields::m_Comparer, kFieldPrivate)
            .Field("_count", &HashFields::m_Count, kFieldPrivate)
            .Field("_freeList", &HashFields::m_FreeList, kFieldPrivate)
            .Field("_freeCount", &HashFields::m_FreeCount, kFieldPrivate)
            .Field("_version", &HashFields::m_Version, kFieldPrivate);
    }

    Ref<Array<int32_t>> m_Buckets;
    Ref<Array<Entry>> m_Entries;
    Ref<IEqualityComparer<K>> m_Comparer;
    int32_t m_Count = 0;
    int32_t m_FreeList = -1;
    int32_t m_FreeCount = 0;
    int32_t m_Version = 0;

private:
    int32_t Hash(const K& key) const
    {
        if constexpr (ScriptTypeTraits<K>::kIsReference)
            if (key.IsNull())
                RaiseArgumentNullException("key");
        const int32_t hash = m_Comparer.IsNull() ? ScriptEquality<K>::Hash(key) : m_Comparer->GetHashCode(key);
        return hash & 0x7FFFFFFF;
    }

    bool KeysEqual(const K& a, const K& b) const { return m_Comparer.IsNull() ? ScriptEquality<K>::Equals(a, b) : m_Comparer->Equals(a, b); }

    int32_t Bucket(int32_t hash) const
    {
        // Fibonacci hashing spreads sequential keys over the buckets.
        const uint32_t mixed = static_cast<uint32_t>(hash) * 2654435769u;
        return static_cast<int32_t>(mixed & static_cast<uint32_t>(m_Buckets->GetLength() - 1));
    }

    // Entries for capacity slots (the used ones kept in place) and buckets
    // rebuilt over them.
    void Allocate(int32_t capacity)
    {
        Ref<Array<Entry>> entries = Array<Entry>::New(capacity);
        Ref<Array<Entry>> previous = m_Entries;
        for (int32_t slot = 0; slot < m_Count; ++slot)
            (*entries)[slot] = (*previous)[slot];
        m_Entries = entries;
        m_Buckets = Array<int32_t>::New(CollectionStorage::BucketCount(capacity));
        for (int32_t slot = 0; slot < m_Count; ++slot)
        {
            Entry& entry = (*m_Entries)[slot];
            if (entry.hashCode < 0)
                continue;
            const int32_t bucket = Bucket(entry.hashCode);
            entry.next = (*m_Buckets)[bucket] - 1;
            (*m_Buckets)[bucket] = slot + 1;
        }
    }
};
