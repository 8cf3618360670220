#pragma once
// ArrayList and Hashtable ("System.Collections"): collections of objects over
// List<object> and Dictionary<object, object>. Hashtable keys follow
// Object.Equals and GetHashCode (boxed numbers by value); a missing key
// reads null; its enumerator is an IDictionaryEnumerator whose current item
// is a KeyValuePair<object, object> box.
#include "Platform/ScriptRuntime/Corlib/Collections/Dictionary.h"

class ArrayList : public ScriptObject, public IList, public ICollection, public IEnumerable
{
    TARVO_CLASS_NAMED(ArrayList, ScriptObject, "ArrayList", "System.Collections", kCorlibImageName, IList, ICollection, IEnumerable)
public:
    using Items = List<Ref<ScriptObject>>;

    void Ctor() { m_List = New<Items>(); }

    int32_t get_Count() override { return m_List->GetCount(); }
    Ref<ScriptObject> get_Item(int32_t index) override { return m_List->get_Item(index); }
    void set_Item(int32_t index, const Ref<ScriptObject>& value) override { m_List->set_Item(index, value); }
    int32_t Add(const Ref<ScriptObject>& value) override
    {
        m_List->Add(value);
        return m_List->GetCount() - 1;
    }
    bool Contains(const Ref<ScriptObject>& value) override { return m_List->Contains(value); }
    int32_t IndexOf(const Ref<ScriptObject>& value) override { return m_List->IndexOf(value); }
    void Insert(int32_t index, const Ref<ScriptObject>& value) override { m_List->Insert(index, value); }
    void Remove(const Ref<ScriptObject>& value) override { m_List->Remove(value); }
    void RemoveAt(int32_t index) override { m_List->RemoveAt(index); }
    void Clear() override { m_List->Clear(); }
    Ref<IEnumerator> GetEnumerator() override { return m_List->GetEnumerator(); }

    CollectionIterator<Items> begin() const { return m_List->begin(); }
    CollectionEnd end() const { return CollectionEnd{}; }

private:
    Ref<Items> m_List;

public:
    // For the registration: the list is no script field.
    static constexpr Ref<Items> ArrayList::*kListMember = &ArrayList::m_List;
};

class Hashtable;

// A Hashtable's enumerator: the table's own, with the key and value of the
// entry it stands at (the current item's rules: outside the run they raise).
class HashtableEnumerator : public ScriptObject, public IDictionaryEnumerator, public IEnumerator
{
    TARVO_CLASS_NAMED(HashtableEnumerator, ScriptObject, "HashtableEnumerator", "System.Collections", kCorlibImageName, IDictionaryEnumerator, IEnumerator)
public:
    using Table = Dictionary<Ref<ScriptObject>, Ref<ScriptObject>>;

    void Ctor(const Ref<Table>& table) { m_Entries = New<CollectionEnumerator<Table>>(table); }

    bool MoveNext() override { return m_Entries->MoveNext(); }
    Ref<ScriptObject> get_Current() override { return m_Entries->get_Current(); }
    void Reset() override { m_Entries->Reset(); }
    Ref<ScriptObject> get_Key() override { return CurrentEntry().key; }
    Ref<ScriptObject> get_Value() override { return CurrentEntry().value; }

private:
    KeyValuePair<Ref<ScriptObject>, Ref<ScriptObject>> CurrentEntry()
    {
        m_Entries->get_Current();
        return m_Entries->get_TypedCurrent();
    }

    Ref<CollectionEnumerator<Table>> m_Entries;
};

class Hashtable : public ScriptObject, public IDictionary, public ICollection, public IEnumerable
{
    TARVO_CLASS_NAMED(Hashtable, ScriptObject, "Hashtable", "System.Collections", kCorlibImageName, IDictionary, ICollection, IEnumerable)
public:
    using Table = Dictionary<Ref<ScriptObject>, Ref<ScriptObject>>;

    void Ctor() { m_Table = New<Table>(); }

    int32_t get_Count() override { return m_Table->GetCount(); }
    Ref<ScriptObject> get_Item(const Ref<ScriptObject>& key) override
    {
        Ref<ScriptObject> value;
        m_Table->TryGetValue(key, value);
        return value;
    }
    void set_Item(const Ref<ScriptObject>& key, const Ref<ScriptObject>& value) override { m_Table->set_Item(key, value); }
    void Add(const Ref<ScriptObject>& key, const Ref<ScriptObject>& value) override { m_Table->Add(key, value); }
    bool Contains(const Ref<ScriptObject>& key) override { return m_Table->ContainsKey(key); }
    void Remove(const Ref<ScriptObject>& key) override { m_Table->Remove(key); }
    void Clear() override { m_Table->Clear(); }
    Ref<IEnumerator> GetEnumerator() override { return New<HashtableEnumerator>(m_Table); }

    CollectionIterator<Table> begin() const { return m_Table->begin(); }
    CollectionEnd end() const { return CollectionEnd{}; }

private:
    Ref<Table> m_Table;

public:
    // For the registration: the table is no script field.
    static constexpr Ref<Table> Hashtable::*kTableMember = &Hashtable::m_Table;
};
