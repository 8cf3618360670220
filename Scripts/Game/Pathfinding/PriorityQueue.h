#pragma once
// "TarvoGame.PriorityQueue`2": a min-queue of values by key. Each distinct
// key owns a first-in first-out bucket, so equal keys come out in push
// order; the distinct keys form a binary heap beside a dictionary from key
// to bucket, so push and pop are logarithmic in distinct keys. Each heap
// entry keeps its key's dictionary slot, so a pop reaches the bucket and
// removes an emptied key without a lookup. Buckets are
// recycled through a pool shared by every queue of one instantiation, so a
// warm queue allocates nothing.
#include <type_traits>
#include "Platform/ScriptRuntime/Corlib/Collections/Dictionary.h"
#include "Platform/ScriptRuntime/Corlib/Collections/Queue.h"
#include "Platform/ScriptRuntime/Corlib/Collections/Stack.h"
#include "Platform/ScriptRuntime/Invocation/ClassInitialization.h"
#include "Platform/ScriptRuntime/Metadata/ScriptGenerics.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Game/Pathfinding/FloatKeyComparer.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoGame
{
    template<class K, class V>
    class PriorityQueue : public ScriptObject
    {
        // Keys order by the numeric comparison, exactly: two keys share a
        // bucket only when they compare equal.
        static_assert(std::is_arithmetic_v<K>, "the queue orders numeric keys");
        TARVO_GENERIC_CLASS(PriorityQueue, ScriptObject, "PriorityQueue", GameTexts::kGameNamespace, KitTexts::kGameImage, K, V)
    public:
        typedef Queue<V> Bucket;

        void Ctor()
        {
            if constexpr (std::is_same_v<K, float>)
                buckets = New<Dictionary<K, Ref<Bucket>>>(FloatKeyComparer::get_Instance());
            else
                buckets = New<Dictionary<K, Ref<Bucket>>>();
            keys = Array<K>::New(8);
            keySlots = Array<int32_t>::New(8);
        }

        static void StaticCtor() { s_BucketPool = New<Stack<Ref<Bucket>>>(); }

        void Push(K key, const V& value)
        {
            // One lookup finds the key's bucket or makes its entry. An entry
            // without a bucket is a new key, or one whose bucket could not be
            // made: neither is in the heap yet.
            const int32_t slot = buckets->FindOrAddSlot(key);
            Ref<Bucket>& bucket = buckets->ValueAt(slot);
            if (bucket.IsNull())
            {
                // The entry gets its bucket only once its key is in the heap.
                Ref<Bucket> fresh = TakeBucket();
                InsertKey(key, slot);
                bucket = fresh;
            }
            bucket->Enqueue(value);
        }

        // The oldest value of the smallest key.
        V Pop()
        {
            if (keyCount == 0)
                Raise(New<InvalidOperationException>(String::NewFromUTF8("The priority queue is empty.")));
            const int32_t slot = (*keySlots)[0];
            Ref<Bucket> bucket = buckets->ValueAt(slot);
            V value = bucket->Dequeue();
            if (bucket->GetCount() == 0)
            {
                ReturnBucket(bucket);
                buckets->RemoveAt(slot);
                RemoveSmallestKey();
            }
            return value;
        }

        bool IsEmpty() const { return keyCount == 0; }

        void Clear()
        {
            // Every bucket back to the pool in one walk of the table, which
            // then keeps its storage: a warm queue must not allocate. An
            // entry may lack a bucket (see Push).
            int32_t cursor = 0;
            KeyValuePair<K, Ref<Bucket>> entry;
            while (buckets->Advance(cursor, entry))
                if (!entry.value.IsNull())
                    ReturnBucket(entry.value);
            buckets->ClearKeepingStorage();
            keyCount = 0;
        }

        static Ref<Bucket> TakeBucket()
        {
            EnsureClassInitialized<PriorityQueue>();
            Ref<Stack<Ref<Bucket>>> pool = s_BucketPool.Get();
            return pool->get_Count() > 0 ? pool->Pop() : New<Bucket>();
        }

        static void ReturnBucket(const Ref<Bucket>& bucket)
        {
            EnsureClassInitialized<PriorityQueue>();
            bucket->Clear();
            s_BucketPool.Get()->Push(bucket);
        }

        // The pool's size, for tests of the pooling.
        static int32_t CountPooledBuckets()
        {
            EnsureClassInitialized<PriorityQueue>();
            return s_BucketPool.Get()->get_Count();
        }

        static void RegisterScriptMembers(ScriptClassBuilder<PriorityQueue>& b)
        {
            b.Field("buckets", &PriorityQueue::buckets, kFieldPrivate)
                .Field("keys", &PriorityQueue::keys, kFieldPrivate)
                .Field("keySlots", &PriorityQueue::keySlots, kFieldPrivate)
                .Field("keyCount", &PriorityQueue::keyCount, kFieldPrivate)
                .template Method<&PriorityQueue::Push>("Push")
                .template Method<&PriorityQueue::Pop>("Pop")
                .template Method<&PriorityQueue::IsEmpty>("IsEmpty")
                .template Method<&PriorityQueue::Clear>("Clear")
                .template Method<&PriorityQueue::TakeBucket>("TakeBucket")
                .template Method<&PriorityQueue::ReturnBucket>("ReturnBucket");
        }

    private:
        template<class T>
        static Ref<Array<T>> Doubled(const Ref<Array<T>>& array, int32_t count)
        {
            Ref<Array<T>> grown = Array<T>::New(int64_t(count) * 2);
            for (int32_t i = 0; i < count; ++i)
                (*grown)[i] = (*array)[i];
            return grown;
        }

        // The elements of a heap array the sifts touch, all below count
        // (at least 1): one check of the count against the length stands
        // for the check of every index a sift step reads or writes.
        template<class T>
        static T* HeapElements(Array<T>& array, int32_t count)
        {
            if (count > array.GetLength())
                RaiseIndexOutOfRangeException();
            return &array[0];
        }

        // keys[0 .. keyCount) is a binary min-heap of the distinct keys;
        // keySlots[i] is the dictionary slot of keys[i], moved with it.
        void InsertKey(K key, int32_t keySlot)
        {
            // Both arrays grow before either is stored, and both are checked
            // before the count moves: a raise leaves the queue as it was.
            if (keyCount == keys->GetLength())
            {
                Ref<Array<K>> grownKeys = Doubled(keys, keyCount);
                Ref<Array<int32_t>> grownSlots = Doubled(keySlots, keyCount);
                keys = grownKeys;
                keySlots = grownSlots;
            }
            K* const heap = HeapElements(*keys, keyCount + 1);
            int32_t* const slots = HeapElements(*keySlots, keyCount + 1);
            int32_t slot = keyCount++;
            while (slot > 0)
            {
                const int32_t parent = (slot - 1) / 2;
                if (!(key < heap[parent]))
                    break;
                heap[slot] = heap[parent];
                slots[slot] = slots[parent];
                slot = parent;
            }
            heap[slot] = key;
            slots[slot] = keySlot;
        }

        void RemoveSmallestKey()
        {
            K* const heap = HeapElements(*keys, keyCount);
            int32_t* const slots = HeapElements(*keySlots, keyCount);
            const K last = heap[--keyCount];
            const int32_t lastSlot = slots[keyCount];
            int32_t slot = 0;
            for (;;)
            {
                int32_t child = slot * 2 + 1;
                if (child >= keyCount)
                    break;
                if (child + 1 < keyCount && heap[child + 1] < heap[child])
                    ++child;
                if (!(heap[child] < last))
                    break;
                heap[slot] = heap[child];
                slots[slot] = slots[child];
                slot = child;
            }
            if (keyCount > 0)
            {
                heap[slot] = last;
                slots[slot] = lastSlot;
            }
        }

        Ref<Dictionary<K, Ref<Bucket>>> buckets;
        Ref<Array<K>> keys;
        Ref<Array<int32_t>> keySlots;
        int32_t keyCount = 0;

        static inline StaticRef<Stack<Ref<Bucket>>> s_BucketPool;
    };
}
