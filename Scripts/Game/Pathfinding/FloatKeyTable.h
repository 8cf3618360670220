#pragma once
// The float-keyed map of the priority queue: key -> one value (a bucket),
// each key in a slot that keeps its number until the key is removed, so the
// queue's heap can name a key by its slot. Chained hashing over parallel
// arrays: a slot's key, its successor in the chain (or in the free list),
// and its value. Heads and successors hold slot + 1 (0: none), so that an
// unlink walks heads and successors alike.
//
// It stands beside the general dictionary for the one key type the search
// uses: equality is the float comparison itself and the hash is inline, with
// no comparer object called through an interface on every push and pop.
// +0 and -0 are one key, as they compare equal; NaN equals nothing, so each
// NaN is a key of its own. The table's methods run inside the queue's own,
// which were reached through a checked reference, so they reach the arrays
// without a second thread check; a null array still raises.
#include <bit>
#include <cstdint>
#include "Platform/ScriptRuntime/Metadata/ScriptMetadata.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"

namespace TarvoGame
{
    template<class Value>
    class FloatKeyTable : public ScriptObject
    {
    protected:
        void CreateTable()
        {
            slotHeads = Array<int32_t>::New(kFirstCapacity);
            slotKeys = Array<float>::New(kFirstCapacity);
            slotNext = Array<int32_t>::New(kFirstCapacity);
            buckets = Array<Value>::New(kFirstCapacity);
        }

        // The key's slot; a new slot with a null value when it is absent.
        int32_t FindOrAddSlot(float key)
        {
            // Each array reached once; every index is still checked.
            Array<int32_t>& heads = *slotHeads.AccessOnCheckedThread();
            Array<float>& keys = *slotKeys.AccessOnCheckedThread();
            Array<int32_t>& next = *slotNext.AccessOnCheckedThread();
            int32_t& head = heads[ChainOf(key, heads)];
            for (int32_t slot = head - 1; slot >= 0; slot = next[slot] - 1)
                if (keys[slot] == key)
                    return slot;
            int32_t slot = freeSlot;
            if (slot >= 0)
                freeSlot = next[slot] - 1;
            else
            {
                if (usedSlots == keys.GetLength())
                {
                    Grow();
                    return FindOrAddSlot(key);
                }
                slot = usedSlots++;
            }
            keys[slot] = key;
            next[slot] = head;
            head = slot + 1;
            return slot;
        }

        Value ValueAt(int32_t slot) const { return buckets.AccessOnCheckedThread()->Get(slot); }
        // The value is of the element type already: stored as its object.
        void SetValueAt(int32_t slot, const Value& value) { buckets.AccessOnCheckedThread()->SetObjectAt(slot, value.GetObject()); }

        // Unlinks the slot from its chain and frees it.
        void RemoveAt(int32_t slot)
        {
            Array<int32_t>& heads = *slotHeads.AccessOnCheckedThread();
            Array<int32_t>& next = *slotNext.AccessOnCheckedThread();
            int32_t* link = &heads[ChainOf((*slotKeys.AccessOnCheckedThread())[slot], heads)];
            // The slot is in its key's chain; were it not, the walk would
            // reach the chain's end and the index check refuse slot -1.
            while (*link - 1 != slot)
                link = &next[*link - 1];
            *link = next[slot];
            buckets.AccessOnCheckedThread()->SetObjectAt(slot, nullptr);
            next[slot] = freeSlot + 1;
            freeSlot = slot;
        }

        // Hands every value held to `take`, in slot order, and empties the
        // table, touching only the slots this use of it reached.
        template<class Take>
        void ClearTable(const Take& take)
        {
            Array<int32_t>& heads = *slotHeads.AccessOnCheckedThread();
            Array<float>& keys = *slotKeys.AccessOnCheckedThread();
            Array<Value>& values = *buckets.AccessOnCheckedThread();
            for (int32_t slot = 0; slot < usedSlots; ++slot)
            {
                heads[ChainOf(keys[slot], heads)] = 0;
                // A Ref only for a value there is: clearing stores null
                // as an object, which needs no Ref either.
                if (ScriptObject* object = values.GetObjectAt(slot))
                {
                    const Value value = Value::FromObject(object);
                    values.SetObjectAt(slot, nullptr);
                    take(value);
                }
            }
            usedSlots = 0;
            freeSlot = -1;
        }

        // The map's fields; its values are the queue's buckets, by slot.
        template<class Builder>
        static void RegisterTableFields(Builder& b)
        {
            b.Field("slotHeads", &FloatKeyTable::slotHeads, kFieldPrivate)
                .Field("slotKeys", &FloatKeyTable::slotKeys, kFieldPrivate)
                .Field("slotNext", &FloatKeyTable::slotNext, kFieldPrivate)
                .Field("buckets", &FloatKeyTable::buckets, kFieldPrivate)
                .Field("usedSlots", &FloatKeyTable::usedSlots, kFieldPrivate)
                .Field("freeSlot", &FloatKeyTable::freeSlot, kFieldPrivate);
        }

        Ref<Array<int32_t>> slotHeads;
        Ref<Array<float>> slotKeys;
        Ref<Array<int32_t>> slotNext;
        Ref<Array<Value>> buckets;
        int32_t usedSlots = 0;
        int32_t freeSlot = -1;

    private:
        static constexpr int32_t kFirstCapacity = 8;

        // The round costs of a search (multiples of 1/4, small integers)
        // have zero low bits, so the bits are mixed before the mask.
        // The heads' length is a power of two.
        static int32_t ChainOf(float key, const Array<int32_t>& heads)
        {
            uint32_t bits = std::bit_cast<uint32_t>(key == 0.0f ? 0.0f : key);
            bits *= 0x9E3779B1u;
            bits ^= bits >> 15;
            return static_cast<int32_t>(bits & static_cast<uint32_t>(heads.GetLength() - 1));
        }

        // Twice the slots and chains; only called with no free slot, so
        // every slot below usedSlots is taken. One whose value is null (a
        // push that raised before its bucket was stored) is freed here.
        void Grow()
        {
            const int32_t capacity = slotKeys->GetLength() * 2;
            Ref<Array<float>> keys = Array<float>::New(capacity);
            Ref<Array<Value>> values = Array<Value>::New(capacity);
            for (int32_t slot = 0; slot < usedSlots; ++slot)
            {
                (*keys)[slot] = (*slotKeys)[slot];
                values->Set(slot, buckets->Get(slot));
            }
            Ref<Array<int32_t>> next = Array<int32_t>::New(capacity);
            Ref<Array<int32_t>> heads = Array<int32_t>::New(capacity);
            slotKeys = keys;
            buckets = values;
            slotNext = next;
            slotHeads = heads;
            for (int32_t slot = usedSlots - 1; slot >= 0; --slot)
            {
                if (buckets->Get(slot).IsNull())
                {
                    (*slotNext)[slot] = freeSlot + 1;
                    freeSlot = slot;
                    continue;
                }
                const int32_t chain = ChainOf((*slotKeys)[slot], *slotHeads);
                (*slotNext)[slot] = (*slotHeads)[chain];
                (*slotHeads)[chain] = slot + 1;
            }
        }
    };
}
