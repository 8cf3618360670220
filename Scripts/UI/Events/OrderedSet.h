/*
 * Keeps the elements in a list for access by index and the index of each in a dictionary for fast
 * lookup. The two must agree: the element at place i of the list has i as its value in the
 * dictionary, and both hold the same elements. Each method that changes the list therefore updates
 * the dictionary too, and the lookups rely on that.
 */
#pragma once
// "TarvoUI.OrderedSet`1": a list that is also a set. A map from element to
// index gives constant-time membership and removal; a removal moves the
// last element into the gap, so insertion order holds only until then.
#include "Platform/ScriptRuntime/Corlib/Collections/CollectionExceptions.h"
#include "Platform/ScriptRuntime/Corlib/Collections/Dictionary.h"
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Platform/ScriptRuntime/Corlib/Delegates/DelegateTypes.h"
#include "Platform/ScriptRuntime/Corlib/System/SystemExceptions.h"
#include "Platform/ScriptRuntime/Metadata/ScriptGenerics.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/UI/UITexts.h"

namespace TarvoUI
{
    template<class E>
    class OrderedSet : public ScriptObject
    {
        TARVO_GENERIC_CLASS(OrderedSet, ScriptObject, "OrderedSet", UITexts::kUINamespace, UITexts::kUIImage, E)
    public:
        void Ctor()
        {
            m_List = New<List<E>>();
            m_Index = New<Dictionary<E, int32_t>>();
        }

        // The element must not be in the set yet.
        void Add(const E& item)
        {
            // The list grows first, so its last index is the new element's place: the third
            // element gets index 2.
            m_List->Add(item);
            m_Index->Add(item, m_List->get_Count() - 1);
        }

        bool AddUnique(const E& item)
        {
            if (m_Index->ContainsKey(item))
                return false;
            Add(item);
            return true;
        }

        bool Remove(const E& item)
        {
            int32_t index = -1;
            // An element that is not in the set leaves both collections as they are and gives
            // false.
            if (!m_Index->TryGetValue(item, index))
                return false;
            RemoveAt(index);
            return true;
        }

        void RemoveAt(int32_t index)
        {
            // Copied out first, because its slot in the list may be overwritten before the end.
            E item = m_List->get_Item(index);
            m_Index->Remove(item);
            const int32_t last = m_List->get_Count() - 1;
            // With A, B, C, D, removing index 1 moves D there and gives A, D, C, with D's index
            // now 1. For the last element this step must be skipped, or the element just removed
            // would be written back into the dictionary.
            if (index != last)
            {
                E moved = m_List->get_Item(last);
                m_List->set_Item(index, moved);
                m_Index->set_Item(moved, index);
            }
            // Cutting off the end shifts no other element, so the remaining indices stay right.
            m_List->RemoveAt(last);
        }

        // The element the last one brought to a freed slot is tested next.
        void RemoveAll(const Ref<Predicate<E>>& match)
        {
            int32_t index = 0;
            // The count is read on each pass because removals shrink it. Removing A and D from A,
            // B, C, D goes: A out gives D, B, C, then D out gives C, B, and both of these stay.
            while (index < m_List->get_Count())
            {
                E item = m_List->get_Item(index);
                if (match->Invoke(item))
                    Remove(item);
                else
                    ++index;
            }
        }

        void Clear()
        {
            m_List->Clear();
            m_Index->Clear();
        }

        bool Contains(const E& item) { return m_Index->ContainsKey(item); }
        // The toolkit's sets hold references.
        void CopyTo(const Ref<Array<E>>& array, int32_t arrayIndex)
        {
            // The caller supplies an array with room for get_Count() elements from arrayIndex on.
            // They arrive in the list's present order.
            const int32_t count = m_List->get_Count();
            for (int32_t i = 0; i < count; ++i)
                array->Set(arrayIndex + i, m_List->get_Item(i));
        }
        int32_t get_Count() { return m_List->get_Count(); }
        bool get_IsReadOnly() { return false; }

        int32_t IndexOf(const E& item)
        {
            int32_t index = -1;
            // An absent element gives -1, as in a plain list.
            return m_Index->TryGetValue(item, index) ? index : -1;
        }

        void Insert(int32_t, const E&) { Raise(New<NotSupportedException>(String::NewFromUTF8(UITexts::kOrderedSetInsert))); }
        // Always raises, so callers walk the set with get_Count and get_Item.
        Ref<ScriptObject> GetEnumerator() { Raise(New<NotImplementedException>(String::NewFromUTF8(UITexts::kOrderedSetEnumeration))); }

        E get_Item(int32_t index) { return m_List->get_Item(index); }
        void set_Item(int32_t index, const E& item)
        {
            // The old element leaves the dictionary before the new one enters. That order lets an
            // element be replaced by itself; the other way round would lose its entry. The new
            // element must not already stand at another index.
            m_Index->Remove(m_List->get_Item(index));
            m_List->set_Item(index, item);
            m_Index->set_Item(item, index);
        }

        void Sort(const Ref<Comparison<E>>& comparison)
        {
            m_List->Sort(comparison);
            const int32_t count = m_List->get_Count();
            // Sorting moves elements in the list only, so each index is written again. The keys
            // stay the same, and nothing is added or removed.
            for (int32_t i = 0; i < count; ++i)
                m_Index->set_Item(m_List->get_Item(i), i);
        }

        static void RegisterScriptMembers(ScriptClassBuilder<OrderedSet>& b)
        {
            // The builder's type depends on E, so the chained calls need the word template for the
            // compiler to read the angle brackets as template arguments.
            b.Field("m_List", &OrderedSet::m_List, kFieldPrivate | kFieldInitOnly)
                .Field("m_Index", &OrderedSet::m_Index, kFieldPrivate | kFieldInitOnly)
                .template Method<&OrderedSet::Add>("Add")
                .template Method<&OrderedSet::AddUnique>("AddUnique")
                .template Method<&OrderedSet::Remove>("Remove")
                .template Method<&OrderedSet::RemoveAt>("RemoveAt")
                .template Method<&OrderedSet::RemoveAll>("RemoveAll")
                .template Method<&OrderedSet::Clear>("Clear")
                .template Method<&OrderedSet::Contains>("Contains")
                .template Method<&OrderedSet::get_Count>("get_Count")
                .template Method<&OrderedSet::IndexOf>("IndexOf")
                .template Method<&OrderedSet::get_Item>("get_Item")
                .template Method<&OrderedSet::set_Item>("set_Item")
                .template Method<&OrderedSet::Sort>("Sort");
        }

    private:
        // Decides the order and the count. The dictionary below only mirrors the places.
        Ref<List<E>> m_List;
        Ref<Dictionary<E, int32_t>> m_Index;
    };
}
