#pragma once
// "TarvoGame.PriorityQueue`2": a min-queue of values by key. Each distinct
// key owns a first-in first-out bucket, so equal keys come out in push
// order; the distinct keys form a binary heap beside a dictionary from key
// to bucket, so push and pop are logarithmic in distinct keys. Each heap
// entry keeps its key's slot in that map, so a pop reaches the bucket and
// removes an emptied key without a lookup. Float keys, the search's own,
// map through a table made for them (FloatKeyTable.h); any other key type
// through the general dictionary (DictionaryKeyTable.h). Buckets are
// recycled through a pool shared by every queue of one instantiation, so a
// warm queue allocates nothing.
#include <type_traits>
#include "Platform/ScriptRuntime/Corlib/Collections/Queue.h"
#include "Platform/ScriptRuntime/Corlib/Collections/Stack.h"
#include "Platform/ScriptRuntime/Invocation/ClassInitialization.h"
#include "Platform/ScriptRuntime/Metadata/ScriptGenerics.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Game/Pathfinding/DictionaryKeyTable.h"
#include "Scripts/Game/Pathfinding/FloatKeyTable.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoGame
{
    template<class K, class V>
    class PriorityQueue;

    // The queue's key map, whose fields it carries: the float table for
    // float keys, the general dictionary for any other.
    template<class K, class V>
    using PriorityQueueFields = std::conditional_t<std::is_same_v<K, float>, FloatKeyTable<Ref<Queue<V>>>, DictionaryKeyTable<K, Ref<Queue<V>>>>;

    template<class K, class V>
    class PriorityQueue : public PriorityQueueFields<K, V>
    {
        using Table = PriorityQueueFields<K, V>;
        // Keys order by the numeric comparison, exactly: two keys share a
        // bucket only when they compare equal. The one exception is NaN in
        // the dictionary-backed table (key types other than float), where
        // every NaN is one key; the float table keeps each NaN apart.
        static_assert(std::is_arithmetic_v<K>, "the queue orders numeric keys");
        TARVO_GENERIC_CLASS(PriorityQueue, ScriptObject, "PriorityQueue", GameTexts::kGameNamespace, KitTexts::kGameImage, K, V)
    public:
        typedef Queue<V> Bucket;

        void Ctor()
        {
            Table::CreateTable();
            keys = Array<K>::New(8);
            keySlots = Array<int32_t>::New(8);
        }

        static void StaticCtor() { s_BucketPool = New<Stack<Ref<Bucket>>>(); }

        void Push(K key, const V& value)
        {
            // One lookup finds the key's bucket or makes its entry. An entry
            // without a bucket is a new key, or one whose bucket could not be
            // made: neither is in the heap yet.
            const int32_t slot = Table::FindOrAddSlot(key);
            Ref<Bucket> bucket = Table::ValueAt(slot);
            if (bucket.IsNull())
            {
                // The entry gets its bucket only once its key is in the heap.
                bucket = TakeBucket();
                InsertKey(key, slot);
                Table::SetValueAt(slot, bucket);
            }
            // Buckets are reached from the queue's own methods, on a
            // checked thread (see HeapElements).
            bucket.AccessOnCheckedThread()->Enqueue(value);
        }

        // The oldest value of the smallest key.
        V Pop()
        {
            if (keyCount == 0)
                Raise(New<InvalidOperationException>(String::NewFromUTF8("The priority queue is empty.")));
            const int32_t slot = (*keySlots.AccessOnCheckedThread())[0];
            Ref<Bucket> bucket = Table::ValueAt(slot);
            Bucket& oldest = *bucket.AccessOnCheckedThread();
            V value = oldest.Dequeue();
            if (oldest.GetCount() == 0)
            {
                ReturnBucket(bucket);
                Table::RemoveAt(slot);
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
            Table::ClearTable([](const Ref<Bucket>& bucket) { ReturnBucket(bucket); });
            keyCount = 0;
        }

        static Ref<Bucket> TakeBucket()
        {
            EnsureClassInitialized<PriorityQueue>();
            Stack<Ref<Bucket>>& pool = *s_BucketPool.Get();
            return pool.GetCount() > 0 ? pool.Pop() : New<Bucket>();
        }

        static void ReturnBucket(const Ref<Bucket>& bucket)
        {
            EnsureClassInitialized<PriorityQueue>();
            // A bucket a pop emptied is empty already, its slots cleared
            // as its values left: only one still holding values (Clear's)
            // is wiped.
            Bucket& emptied = *bucket;
            if (emptied.GetCount() != 0)
                emptied.Clear();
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
            Table::RegisterTableFields(b);
            b.Field("keys", &PriorityQueue::keys, kFieldPrivate)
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
        // for the check of every index a sift step reads or writes. The
        // arrays are reached without a second thread check: these run in
        // the queue's own methods, reached through a checked reference.
        template<class T>
        static T* HeapElements(Array<T>& array, int32_t count)
        {
            if (count > array.GetLength())
                RaiseIndexOutOfRangeException();
            return &array[0];
        }

        // keys[0 .. keyCount) is a binary min-heap of the distinct keys;
        // keySlots[i] is the key map's slot of keys[i], moved with it.
        void InsertKey(K key, int32_t keySlot)
        {
            // Both arrays grow before either is stored, and both are checked
            // before the count moves: a raise leaves the queue as it was.
            if (keyCount == keys.AccessOnCheckedThread()->GetLength())
            {
                Ref<Array<K>> grownKeys = Doubled(keys, keyCount);
                Ref<Array<int32_t>> grownSlots = Doubled(keySlots, keyCount);
                keys = grownKeys;
                keySlots = grownSlots;
            }
            K* const heap = HeapElements(*keys.AccessOnCheckedThread(), keyCount + 1);
            int32_t* const slots = HeapElements(*keySlots.AccessOnCheckedThread(), keyCount + 1);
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
            K* const heap = HeapElements(*keys.AccessOnCheckedThread(), keyCount);
            int32_t* const slots = HeapElements(*keySlots.AccessOnCheckedThread(), keyCount);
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

        Ref<Array<K>> keys;
        Ref<Array<int32_t>> keySlots;
        int32_t keyCount = 0;

        static inline StaticRef<Stack<Ref<Bucket>>> s_BucketPool;
    };
}
