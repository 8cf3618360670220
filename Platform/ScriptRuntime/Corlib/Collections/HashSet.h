/*
 * Exposes the shared hash table to scripts as a set. The table in the base owns the buckets,
 * entries, comparer and version; the methods here only forward to it and turn slots into yes-or-no
 * answers. A Ctor has to run before anything else, because until then the bucket and entry arrays
 * are null.
 */
#pragma once
// HashSet<T> ("System.Collections.Generic.HashSet`1"): the dictionary's
// table without values; enumerates in slot order (see HashStorage.h).
#include "Platform/ScriptRuntime/Corlib/Collections/HashStorage.h"

template<class T>
struct HashSetSlot
{
    TARVO_STRUCT_NAMED(HashSetSlot, "Slot", "System.Collections.Generic", kCorlibImageName)
    int32_t hashCode = 0;
    // A bucket chain ends at -1, which is what an empty bucket's 0 becomes after the minus one.
    int32_t next = 0;
    T key{};
};

template<class T>
class HashSet : public HashFields<T, HashSetSlot<T>>, public Generic::IEnumerable<T>, public IEnumerable, public ICollection
{
    TARVO_CORLIB_GENERIC_CLASS(HashSet, ScriptObject, "HashSet", "System.Collections.Generic", GenericArguments<T>, Generic::IEnumerable<T>,
        IEnumerable, ICollection)
public:
    using ItemType = T;
    TARVO_COLLECTION_ENUMERATION(HashSet)
    using Fields = HashFields<T, HashSetSlot<T>>;

public:
    void Ctor() { Fields::InitializeTable(0, nullptr); }
    void Ctor(const Ref<IEqualityComparer<T>>& comparer) { Fields::InitializeTable(0, comparer); }

    int32_t get_Count() override { return Fields::GetCount(); }

    // False when the value was there already.
    bool Add(const T& value)
    {
        bool added;
        // Sets added on both paths. A value already present leaves the version alone, so running
        // enumerations go on.
        Fields::FindOrAddEntry(value, added);
        return added;
    }
    bool Contains(const T& value) const { return Fields::FindEntry(value) >= 0; }
    bool Remove(const T& value) { return Fields::RemoveEntry(value); }
    void Clear() { Fields::ClearEntries(); }

    bool Advance(int32_t& cursor, T& item) const
    {
        // Skips freed slots: with slot 1 free, cursor 1 yields slot 2 and is left at 3.
        const int32_t slot = Fields::NextUsedSlot(cursor);
        if (slot < 0)
            return false;
        item = (*Fields::m_Entries)[slot].key;
        return true;
    }

    static void RegisterScriptMembers(ScriptClassBuilder<HashSet>& builder)
    {
        Fields::RegisterTableFields(builder);
        builder.template Method<&HashSet::get_Count>("get_Count")
            .template Method<&HashSet::Add>("Add")
            .template Method<&HashSet::Contains>("Contains")
            .template Method<&HashSet::Remove>("Remove")
            .template Method<&HashSet::Clear>("Clear")
            .template Method<&HashSet::GetTypedEnumerator>("GetEnumerator")
            .template Method<&HashSet::GetEnumerator>("System.Collections.IEnumerable.GetEnumerator", kMethodPrivate);
    }
};
