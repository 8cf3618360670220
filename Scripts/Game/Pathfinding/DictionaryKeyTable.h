#pragma once
// The key map of a priority queue whose keys are not floats: key -> one
// value (a bucket) through the general dictionary, with the float table's
// methods (FloatKeyTable.h), so the queue calls one interface for both.
#include <cstdint>
#include "Platform/ScriptRuntime/Corlib/Collections/Dictionary.h"
#include "Platform/ScriptRuntime/Metadata/ScriptMetadata.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"

namespace TarvoGame
{
    template<class Key, class Value>
    class DictionaryKeyTable : public ScriptObject
    {
    protected:
        void CreateTable() { buckets = New<Dictionary<Key, Value>>(); }

        // The key's slot; a new slot with a null value when it is absent.
        int32_t FindOrAddSlot(Key key) { return buckets->FindOrAddSlot(key); }
        Value ValueAt(int32_t slot) const { return buckets->ValueAt(slot); }
        void SetValueAt(int32_t slot, const Value& value) { buckets->ValueAt(slot) = value; }
        void RemoveAt(int32_t slot) { buckets->RemoveAt(slot); }

        // Hands every value held to `take` and empties the map, which keeps
        // its storage. An entry may hold no value (a push that raised
        // before its bucket was stored).
        template<class Take>
        void ClearTable(const Take& take)
        {
            int32_t cursor = 0;
            KeyValuePair<Key, Value> entry;
            while (buckets->Advance(cursor, entry))
                if (!entry.value.IsNull())
                    take(entry.value);
            buckets->ClearKeepingStorage();
        }

        template<class Builder>
        static void RegisterTableFields(Builder& b)
        {
            b.Field("buckets", &DictionaryKeyTable::buckets, kFieldPrivate);
        }

        Ref<Dictionary<Key, Value>> buckets;
    };
}
