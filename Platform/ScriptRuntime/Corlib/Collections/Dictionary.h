#pragma once
// Dictionary<K,V> ("System.Collections.Generic.Dictionary`2"). Without a
// comparer keys compare by DefaultEquality; a null reference key raises
// ArgumentNullException, a duplicate Add ArgumentException and a missing key
// KeyNotFoundException. Enumerates KeyValuePair<K,V> in slot order (see
// HashStorage.h).
#include "Platform/ScriptRuntime/Corlib/Collections/HashStorage.h"
#include "Platform/ScriptRuntime/Corlib/Collections/KeyValuePair.h"

template<class K, class V>
struct DictionaryEntry
{
    TARVO_STRUCT_NAMED(DictionaryEntry, "Entry", "System.Collections.Generic", kCorlibImageName)
    int32_t hashCode = 0;
    int32_t next = 0;
    K key{};
    V value{};
};

template<class K, class V>
class Dictionary : public HashFields<K, DictionaryEntry<K, V>>,
                   public Generic::IEnumerable<KeyValuePair<K, V>>,
                   public IEnumerable,
                   public ICollection
{
    using Arguments = GenericArguments<K, V>;
    TARVO_CORLIB_GENERIC_CLASS(Dictionary, ScriptObject, "Dictionary", "System.Collections.Generic", Arguments,
        Generic::IEnumerable<KeyValuePair<K, V>>, IEnumerable, ICollection)
public:
    using ItemType = KeyValuePair<K, V>;
    TARVO_COLLECTION_ENUMERATION(Dictionary)
    using Fields = HashFields<K, DictionaryEntry<K, V>>;
    using Fields::m_Entries;

public:
    void Ctor() { Fields::InitializeTable(0, nullptr); }
    void Ctor(int32_t capacity) { Fields::InitializeTable(capacity, nullptr); }
    void Ctor(const Ref<IEqualityComparer<K>>& comparer) { Fields::InitializeTable(0, comparer); }

    int32_t get_Count() override { return Fields::GetCount(); }

    V get_Item(const K& key) const
    {
        const int32_t slot = Fields::FindEntry(key);
        if (slot < 0)
            CollectionErrors::RaiseKeyNotFound();
        return (*m_Entries)[slot].value;
    }

    void set_Item(const K& key, const V& value)
    {
        bool added;
        const int32_t slot = Fields::FindOrAddEntry(key, added);
        (*m_Entries)[slot].value = value;
        if (!added)
            Fields::BumpVersion();
    }

    void Add(const K& key, const V& value)
    {
        bool added;
        const int32_t slot = Fields::FindOrAddEntry(key, added);
        if (!added)
            CollectionErrors::RaiseDuplicateKey();
        (*m_Entries)[slot].value = value;
    }

    // The value stored under key, made (as V{}) when the key is absent: one
    // lookup where TryGetValue and then Add take two. The reference holds
    // until the dictionary next changes; a store through it is not a change
    // that enumerators notice.
    V& GetValueOrAddDefault(const K& key)
    {
        // The slot first: adding may replace the entry array.
        const int32_t slot = FindOrAddSlot(key);
        return ValueAt(slot);
    }

    bool TryGetValue(const K& key, V& value) const
    {
        const int32_t slot = Fields::FindEntry(key);
        value = slot >= 0 ? (*m_Entries)[slot].value : V{};
        return slot >= 0;
    }

    bool ContainsKey(const K& key) const { return Fields::FindEntry(key) >= 0; }

    bool ContainsValue(const V& value) const
    {
        for (int32_t cursor = 0, slot; (slot = Fields::NextUsedSlot(cursor)) >= 0;)
            if (ScriptEquality<V>::Equals((*m_Entries)[slot].value, value))
                return true;
        return false;
    }

    bool Remove(const K& key) { return Fields::RemoveEntry(key); }
    // A key's slot, its entry made (value V{}) when the key is absent; the
    // value in a slot; and the removal of a slot's key. For a native owner
    // that keeps slots beside its own records of the keys: a key keeps its
    // slot, growth included, until it is removed or the dictionary cleared,
    // so the owner reaches the value and removes the key with no lookup.
    int32_t FindOrAddSlot(const K& key)
    {
        bool added;
        return Fields::FindOrAddEntry(key, added);
    }
    V& ValueAt(int32_t slot) { return (*m_Entries)[slot].value; }
    void RemoveAt(int32_t slot) { Fields::RemoveEntryAt(slot); }
    void Clear() { Fields::ClearEntries(); }
    // Clear keeping the storage (see HashStorage.h), for native owners that
    // must not allocate once warm.
    void ClearKeepingStorage() { Fields::ClearEntriesKeepingStorage(); }

    bool Advance(int32_t& cursor, ItemType& item) const
    {
        const int32_t slot = Fields::NextUsedSlot(cursor);
        if (slot < 0)
            return false;
        const DictionaryEntry<K, V>& entry = (*m_Entries)[slot];
        item = ItemType{ entry.key, entry.value };
        return true;
    }

    static void RegisterScriptMembers(ScriptClassBuilder<Dictionary>& builder)
    {
        Fields::RegisterTableFields(builder);
        builder.template Method<&Dictionary::get_Count>("get_Count")
            .template Method<&Dictionary::get_Item>("get_Item")
            .template Method<&Dictionary::set_Item>("set_Item")
            .template Method<&Dictionary::Add>("Add")
            .template Method<&Dictionary::TryGetValue>("TryGetValue")
            .template Method<&Dictionary::ContainsKey>("ContainsKey")
            .template Method<&Dictionary::ContainsValue>("ContainsValue")
            .template Method<&Dictionary::Remove>("Remove")
            .template Method<&Dictionary::Clear>("Clear")
            .template Method<&Dictionary::GetTypedEnumerator>("GetEnumerator")
            .template Method<&Dictionary::GetEnumerator>("System.Collections.IEnumerable.GetEnumerator", kMethodPrivate);
    }
};
