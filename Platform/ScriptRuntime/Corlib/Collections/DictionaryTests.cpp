/*
 * Checks the script collections from native code: Dictionary's key and slot rules, the references
 * that Queue and Stack give up, enumeration order, version wrap, corlib registration, and string
 * equality and hashing. Tests that create script objects do so inside a ScriptFrameScope, and the
 * garbage collection tests close that scope before they collect, carrying only handles across. A
 * strong handle holds the collection itself, while weak handles tell whether a value it gave up
 * has died. Order checks compare one string from Contents, so a wrong value, a wrong place and a
 * missing entry all show. The version checks share one template helper that writes the version
 * field directly.
 */
#include "Platform/ScriptRuntime/Corlib/Collections/CollectionTestSupport.h"
#include "Platform/ScriptRuntime/Corlib/Collections/Comparers.h"
#include "Platform/ScriptRuntime/Corlib/Collections/HashSet.h"
#include "Platform/ScriptRuntime/Corlib/Collections/NonGenericCollections.h"
#include "Platform/ScriptRuntime/Corlib/Collections/Queue.h"
#include "Platform/ScriptRuntime/Corlib/Collections/ListView.h"
#include "Platform/ScriptRuntime/Corlib/Collections/Stack.h"
#include "Platform/ScriptRuntime/Metadata/ScriptLookup.h"

#include <functional>
#include <vector>

namespace
{
    using Scores = Dictionary<Ref<String>, int32_t>;

    // A value-type key with its own equality; every key hashes alike, so
    // lookups walk one long chain.
    struct Cell
    {
        TARVO_STRUCT(Cell)
        int32_t x = 0;
        int32_t y = 0;
        // Both coordinates count. With one hash for all cells, this is the only thing that tells
        // two keys in the chain apart.
        bool Equals(const Cell& other) const { return x == other.x && y == other.y; }
        int32_t GetHashCode() const { return 7; }
    };

    // Numbers the keys from 1 in the order given: { "a", "b", "c", "d" } gives a=1 b=2 c=3 d=4.
    // Keys must differ, since Add raises on a duplicate, and the caller opens the ScriptFrameScope
    // first.
    Ref<Scores> MakeScores(std::initializer_list<const char*> keys)
    {
        Ref<Scores> scores = New<Scores>();
        int32_t value = 1;
        for (const char* key : keys)
            scores->Add(Text(key), value++);
        return scores;
    }
}

TEST_F(CollectionTest, DictionaryKeepsInsertionOrderAndReusesTheLastFreedSlotFirst)
{
    ScriptFrameScope frame;
    struct Case
    {
        const char* name;
        std::function<void(Scores&)> change;
        const char* contents;
    };
    // Contents lists entries by slot, so the expected strings show which slot a new key took. In
    // "the last freed slot first", b leaves slot 1 and then d leaves slot 3; x takes slot 3 and y
    // slot 1, giving a=1 y=6 c=3 x=5. In the last case b goes from 2 to 12 in place, and e is made
    // as 0 before 5 is stored. Each returned reference is used up before the next call, which may
    // replace the entry array.
    const Case cases[] = {
        { "insertion order", [](Scores&) {}, "a=1 b=2 c=3 d=4" },
        { "a removed slot is reused", [](Scores& s) { s.Remove(Text("b")); s.Add(Text("e"), 5); }, "a=1 e=5 c=3 d=4" },
        { "the last freed slot first", [](Scores& s) { s.Remove(Text("b")); s.Remove(Text("d")); s.Add(Text("x"), 5); s.Add(Text("y"), 6); }, "a=1 y=6 c=3 x=5" },
        { "then unused slots", [](Scores& s) { s.Remove(Text("a")); s.Add(Text("x"), 5); s.Add(Text("y"), 6); }, "x=5 b=2 c=3 d=4 y=6" },
        { "an indexer store replaces in place", [](Scores& s) { s.set_Item(Text("b"), 9); }, "a=1 b=9 c=3 d=4" },
        { "Clear", [](Scores& s) { s.Clear(); s.Add(Text("z"), 1); }, "z=1" },
        // No slot, free slot or chain of the old keys survives into the kept storage.
        { "Clear keeping storage", [](Scores& s) { s.Remove(Text("b")); s.ClearKeepingStorage(); s.Add(Text("c"), 7); s.Add(Text("a"), 8); }, "c=7 a=8" },
        { "a value found or added in place", [](Scores& s) { s.GetValueOrAddDefault(Text("b")) += 10; s.GetValueOrAddDefault(Text("e")) = 5; }, "a=1 b=12 c=3 d=4 e=5" },
    };
    for (const Case& c : cases)
    {
        // A fresh dictionary for each case, so slots freed by one change can't affect the next.
        Ref<Scores> scores = MakeScores({ "a", "b", "c", "d" });
        c.change(*scores);
        EXPECT_EQ(c.contents, Contents(scores)) << c.name;
    }
}

TEST_F(CollectionTest, DictionaryRaisesForDuplicateMissingAndNullKeys)
{
    ScriptFrameScope frame;
    Ref<Scores> scores = MakeScores({ "a" });
    EXPECT_TRUE(Raises<ArgumentException>([&] { scores->Add(Text("a"), 2); }));
    // Add raises before it stores the value, so the failed call must leave the old 1 and not the
    // 2.
    EXPECT_EQ(1, scores->get_Item(Text("a")));
    EXPECT_TRUE(Raises<KeyNotFoundException>([&] { scores->get_Item(Text("b")); }));
    EXPECT_TRUE(Raises<ArgumentNullException>([&] { scores->get_Item(nullptr); }));
    // Starts at neither 0 nor 1, so the 0 checked below proves that TryGetValue writes V{} on a
    // miss rather than leaving the variable alone.
    int32_t value = -1;
    EXPECT_FALSE(scores->TryGetValue(Text("b"), value));
    EXPECT_EQ(0, value);
    EXPECT_TRUE(scores->TryGetValue(Text("a"), value));
    EXPECT_EQ(1, value);
    EXPECT_FALSE(scores->Remove(Text("b")));
    // The store adds a new key during the first pass; the enumerator must raise when the loop asks
    // for its next pair, not walk on to the added one.
    EXPECT_TRUE(Raises<InvalidOperationException>([&] {
        for (const auto& pair : scores)
            scores->set_Item(Text("n"), pair.value);
    }));
}

TEST_F(CollectionTest, DictionaryComparersDecideWhichKeysAreOne)
{
    ScriptFrameScope frame;
    // The comparer supplies both hash and equality, so spellings that differ in case must agree on
    // both to be found as one key.
    Ref<Scores> ignoringCase = New<Scores>(Ref<IEqualityComparer<Ref<String>>>(StringComparer::get_OrdinalIgnoreCase()));
    ignoringCase->Add(Text("Key"), 1);
    EXPECT_TRUE(Raises<ArgumentException>([&] { ignoringCase->Add(Text("KEY"), 2); }));
    EXPECT_TRUE(ignoringCase->ContainsKey(Text("kEy")));
    // The literal is split because e is a hex digit and would otherwise be read as part of the
    // escape before it; the same goes for E below. The escaped bytes are the same in both keys, so
    // only the case of the letters around them differs.
    ignoringCase->set_Item(Text("stra\xC3\x9F" "e"), 3);
    EXPECT_TRUE(ignoringCase->ContainsKey(Text("STRA\xC3\x9F" "E")));

    Ref<Scores> ordinal = New<Scores>(Ref<IEqualityComparer<Ref<String>>>(StringComparer::get_Ordinal()));
    ordinal->Add(Text("Key"), 1);
    ordinal->Add(Text("KEY"), 2);
    EXPECT_EQ(2, ordinal->get_Count());
    // Ordinal order goes by code: B is 66 and a is 97, so B comes first. Ignoring case puts a
    // before B, which turns the sign round.
    EXPECT_LT(StringComparer::get_Ordinal()->Compare(Text("B"), Text("a")), 0);
    EXPECT_GT(StringComparer::get_OrdinalIgnoreCase()->Compare(Text("B"), Text("a")), 0);

    // A value-type key with its own Equals and GetHashCode, all in one chain.
    Ref<Dictionary<Cell, int32_t>> cells = New<Dictionary<Cell, int32_t>>();
    // Fifty keys share one hash, so each Add has to compare its way through the chain before it
    // can tell that the key is new.
    for (int32_t i = 0; i < 50; ++i)
        cells->Add(Cell{ i, -i }, i);
    // Takes out the even keys, unlinking every second entry of the chain; the 25 odd ones must
    // stay reachable across the gaps.
    for (int32_t i = 0; i < 50; i += 2)
        EXPECT_TRUE(cells->Remove(Cell{ i, -i }));
    EXPECT_TRUE(Raises<ArgumentException>([&] { cells->Add(Cell{ 1, -1 }, 0); }));
    // Same hash and same x as the stored { 1, -1 }, but another y: a lookup that trusted the hash
    // alone would find it.
    EXPECT_FALSE(cells->ContainsKey(Cell{ 1, 1 }));
    EXPECT_EQ(25, cells->get_Count());
    for (int32_t i = 1; i < 50; i += 2)
        EXPECT_EQ(i, cells->get_Item(Cell{ i, -i }));
    // The default comparer must reach Cell's own Equals too, as the dictionary does without a
    // comparer.
    EXPECT_TRUE(EqualityComparer<Cell>::get_Default()->Equals(Cell{ 2, 3 }, Cell{ 2, 3 }));
}

TEST_F(CollectionTest, DictionaryGrowsAndKeepsEveryKey)
{
    ScriptFrameScope frame;
    // No capacity is given, so the 2000 adds below force the table to grow and rebuild its chains
    // along the way.
    Ref<Dictionary<int32_t, int32_t>> squares = New<Dictionary<int32_t, int32_t>>();
    for (int32_t i = 0; i < 2000; ++i)
        squares->Add(i, i * i);
    // The odd keys leave only after growth has ended, and nothing is added afterwards, so their
    // slots stay free and the even keys keep their places.
    for (int32_t i = 1; i < 2000; i += 2)
        squares->Remove(i);
    EXPECT_EQ(1000, squares->get_Count());
    for (int32_t i = 0; i < 2000; ++i)
        EXPECT_EQ(i % 2 == 0, squares->ContainsKey(i)) << i;
    // 1998 is the last even key, so the search has to pass over the freed slots to reach its
    // value.
    EXPECT_TRUE(squares->ContainsValue(1998 * 1998));
    // Keys went in ascending and keep their slots through growth, so slot order is 0, 2, 4 and so
    // on.
    int32_t expected = 0;
    for (const auto& pair : squares)
    {
        EXPECT_EQ(expected, pair.key);
        expected += 2;
    }
}

TEST_F(CollectionTest, QueueClearReleasesEveryHeldReferenceOfAWrappedRing)
{
    // Capacity 8, head at 5 after five values leave; the rest sit in slots
    // 5-7 and on from 0. A wrapped ring short of full, and a full one whose
    // tail meets its head.
    struct Case
    {
        const char* name;
        int32_t lastValue;
        int32_t count;
    };
    // Values 0-7 fill the ring and 0-4 leave. With lastValue 10, values 8-10 go to slots 0-2,
    // making 3 + 3 = 6; with 12, values 8-12 go to slots 0-4, making 8, and the tail is back at
    // slot 5. A Clear that took head equal to tail for an empty ring would release nothing in the
    // full case.
    const Case cases[] = {
        { "wrapped", 10, 6 },
        { "full", 12, 8 },
    };
    for (const Case& c : cases)
    {
        ScriptHandle queueHandle;
        std::vector<ScriptHandle> held;
        {
            // This scope must end before the collection below: a Ref still live in an open frame
            // could keep a node alive and hide what the queue itself does.
            ScriptFrameScope frame;
            Ref<Queue<Ref<Node>>> queue = New<Queue<Ref<Node>>>();
            const auto enqueue = [&](int32_t value) {
                Ref<Node> node = New<Node>(value);
                queue->Enqueue(node);
                // Values 0-4 leave through Dequeue, so only those still queued at Clear are
                // watched. That makes held[i] the handle of value i + 5, which the failure message
                // relies on.
                if (value >= 5)
                    held.push_back(ScriptRuntime::NewWeakHandle(node.GetObject()));
            };
            for (int32_t i = 0; i < 8; ++i)
                enqueue(i);
            for (int32_t i = 0; i < 5; ++i)
                queue->Dequeue();
            for (int32_t i = 8; i <= c.lastValue; ++i)
                enqueue(i);
            EXPECT_EQ(5, queue->Peek()->m_Value) << c.name;
            EXPECT_EQ(c.count, queue->GetCount()) << c.name;
            queue->Clear();
            EXPECT_EQ(0, queue->GetCount()) << c.name;
            // The queue has to outlive the collection. If it died too, its nodes would die with it
            // and the test would pass even if Clear had left them in the ring.
            queueHandle = ScriptRuntime::NewStrongHandle(queue.GetObject());
        }
        ScriptRuntime::FullGarbageCollectExact();
        for (size_t i = 0; i < held.size(); ++i)
            EXPECT_FALSE(IsAlive(held[i])) << c.name << ": value " << i + 5 << " of the cleared queue is still held";
        {
            // The cleared ring takes values again from its start.
            ScriptFrameScope frame;
            // The earlier Ref went with its frame, so the queue is reached again through the
            // strong handle.
            Ref<Queue<Ref<Node>>> queue = Ref<Queue<Ref<Node>>>::FromObject(ScriptRuntime::GetHandleTarget(queueHandle));
            queue->Enqueue(New<Node>(20));
            queue->Enqueue(New<Node>(21));
            EXPECT_EQ(20, queue->Dequeue()->m_Value) << c.name;
            EXPECT_EQ(21, queue->Peek()->m_Value) << c.name;
        }
        ScriptRuntime::FreeHandle(queueHandle);
        // Weak handles are freed as well, though their targets are already gone.
        for (ScriptHandle handle : held)
            ScriptRuntime::FreeHandle(handle);
    }
}

// An array slot beyond the live range can still hold its old reference. Pop and Dequeue must empty
// the slot they read, or the value lives for as long as the collection does.
TEST_F(CollectionTest, StackPopAndQueueDequeueLetGoOfTheValueTheyHandBack)
{
    ScriptHandle stackHandle, queueHandle, popped, dequeued, kept[2];
    {
        ScriptFrameScope frame;
        Ref<Stack<Ref<Node>>> stack = New<Stack<Ref<Node>>>();
        Ref<Queue<Ref<Node>>> queue = New<Queue<Ref<Node>>>();
        stack->Push(New<Node>(1));
        stack->Push(New<Node>(2));
        queue->Enqueue(New<Node>(3));
        queue->Enqueue(New<Node>(4));
        // Pop hands back node 2 and Dequeue node 3. Neither is stored in a local, so after the
        // frame closes only a leftover slot could keep them alive.
        popped = ScriptRuntime::NewWeakHandle(stack->Pop().GetObject());
        dequeued = ScriptRuntime::NewWeakHandle(queue->Dequeue().GetObject());
        // Nodes 1 and 4 are still stored. Their survival shows that the strong handles keep the
        // contents alive, so the two deaths above them mean something.
        kept[0] = ScriptRuntime::NewWeakHandle(stack->Peek().GetObject());
        kept[1] = ScriptRuntime::NewWeakHandle(queue->Peek().GetObject());
        stackHandle = ScriptRuntime::NewStrongHandle(stack.GetObject());
        queueHandle = ScriptRuntime::NewStrongHandle(queue.GetObject());
    }
    ScriptRuntime::FullGarbageCollectExact();
    EXPECT_FALSE(IsAlive(popped));
    EXPECT_FALSE(IsAlive(dequeued));
    EXPECT_TRUE(IsAlive(kept[0]));
    EXPECT_TRUE(IsAlive(kept[1]));
    for (ScriptHandle handle : { stackHandle, queueHandle, popped, dequeued, kept[0], kept[1] })
        ScriptRuntime::FreeHandle(handle);
}

// The element here is a struct that carries a reference, not a reference itself, so a release that
// only handled plain reference elements would miss it.
TEST_F(CollectionTest, QueueDequeueAndClearLetGoOfAReferenceInsideAValue)
{
    ScriptHandle queueHandle, dequeued, held[2];
    {
        ScriptFrameScope frame;
        Ref<Queue<Pair>> queue = New<Queue<Pair>>();
        const Ref<Node> nodes[] = { New<Node>(1), New<Node>(2), New<Node>(3) };
        for (int32_t i = 0; i < 3; ++i)
            queue->Enqueue(Pair{ i, nodes[i] });
        // Handles are taken from the local array because the queue holds Pair values; that array
        // ends with the frame, leaving the queue as the holder of the nodes.
        dequeued = ScriptRuntime::NewWeakHandle(nodes[0].GetObject());
        held[0] = ScriptRuntime::NewWeakHandle(nodes[1].GetObject());
        held[1] = ScriptRuntime::NewWeakHandle(nodes[2].GetObject());
        EXPECT_EQ(0, queue->Dequeue().number);
        queueHandle = ScriptRuntime::NewStrongHandle(queue.GetObject());
    }
    ScriptRuntime::FullGarbageCollectExact();
    // Only the first pair was dequeued, so node 1 must be dead while nodes 2 and 3 live on until
    // Clear.
    EXPECT_FALSE(IsAlive(dequeued));
    EXPECT_TRUE(IsAlive(held[0]));
    EXPECT_TRUE(IsAlive(held[1]));
    {
        ScriptFrameScope frame;
        Ref<Queue<Pair>> queue = Ref<Queue<Pair>>::FromObject(ScriptRuntime::GetHandleTarget(queueHandle));
        queue->Clear();
    }
    // A second collection is needed: the two nodes were still held during the first, and a weak
    // handle shows the loss only once the collector has run.
    ScriptRuntime::FullGarbageCollectExact();
    EXPECT_FALSE(IsAlive(held[0]));
    EXPECT_FALSE(IsAlive(held[1]));
    for (ScriptHandle handle : { queueHandle, dequeued, held[0], held[1] })
        ScriptRuntime::FreeHandle(handle);
}

TEST_F(CollectionTest, SetsStacksQueuesAndObjectCollectionsKeepTheirOrder)
{
    ScriptFrameScope frame;
    Ref<HashSet<int32_t>> set = New<HashSet<int32_t>>();
    EXPECT_TRUE(set->Add(3));
    EXPECT_TRUE(set->Add(1));
    // A duplicate is reported by false here, where Dictionary's Add raises.
    EXPECT_FALSE(set->Add(3));
    EXPECT_TRUE(set->Add(2));
    EXPECT_TRUE(set->Remove(1));
    // 1 was in slot 1 and has left, so 5 takes its place between 3 and 2.
    EXPECT_TRUE(set->Add(5));
    EXPECT_EQ("3 5 2", Contents(set));

    Ref<Stack<int32_t>> stack = New<Stack<int32_t>>();
    for (int32_t i = 1; i <= 5; ++i)
        stack->Push(i);
    EXPECT_EQ(5, stack->Pop());
    EXPECT_EQ(4, stack->Peek());
    // A stack enumerates from the top down, and ToArray uses the same order, so its element 0 is
    // what Peek returns.
    EXPECT_EQ("4 3 2 1", Contents(stack));
    EXPECT_EQ(4, (*stack->ToArray())[0]);
    stack->Clear();
    EXPECT_TRUE(Raises<InvalidOperationException>([&] { stack->Pop(); }));

    // The ring wraps and then grows.
    Ref<Queue<int32_t>> queue = New<Queue<int32_t>>();
    for (int32_t i = 1; i <= 4; ++i)
        queue->Enqueue(i);
    EXPECT_EQ(1, queue->Dequeue());
    EXPECT_EQ(2, queue->Dequeue());
    // Two of four values have left and five more arrive, so seven remain, 3 to 9, and must keep
    // their order through the move to a larger ring.
    for (int32_t i = 5; i <= 9; ++i)
        queue->Enqueue(i);
    EXPECT_EQ("3 4 5 6 7 8 9", Contents(queue));
    EXPECT_TRUE(queue->Contains(9));
    EXPECT_EQ(3, queue->Peek());
    queue->Clear();
    EXPECT_TRUE(Raises<InvalidOperationException>([&] { queue->Dequeue(); }));

    Ref<ArrayList> list = New<ArrayList>();
    EXPECT_EQ(0, list->Add(Box<int32_t>::New(1)));
    list->Add(Text("two"));
    // A newly made box is another object, so a match shows that boxed values compare by content.
    EXPECT_TRUE(list->Contains(Box<int32_t>::New(1)));
    EXPECT_EQ(1, list->IndexOf(Text("two")));
    list->RemoveAt(0);
    EXPECT_EQ(1, list->get_Count());

    Ref<Hashtable> table = New<Hashtable>();
    table->Add(Box<int32_t>::New(1), Text("one"));
    EXPECT_TRUE(Raises<ArgumentException>([&] { table->Add(Box<int32_t>::New(1), Text("uno")); }));
    EXPECT_TRUE(table->Contains(Box<int32_t>::New(1)));
    // The boxed type is part of equality: a 64-bit 1 is not the key stored as a 32-bit 1.
    EXPECT_FALSE(table->Contains(Box<int64_t>::New(1)));
    // A missing key reads as null here, where Dictionary's get_Item raises KeyNotFoundException.
    EXPECT_TRUE(table->get_Item(Text("missing")).IsNull());
    EXPECT_EQ("one", std::string(ScriptStringToUTF8(Cast<String>(table->get_Item(Box<int32_t>::New(1)))).c_str()));

    // Its enumerator reads each entry's key and value, only inside the run.
    Ref<IDictionaryEnumerator> entries = Cast<IDictionaryEnumerator>(table->GetEnumerator());
    // Two views of one enumerator: run moves it, entries reads the key and value at its position.
    // Reading raises before the first MoveNext and after the one that returns false.
    Ref<IEnumerator> run = Cast<IEnumerator>(entries);
    EXPECT_TRUE(Raises<InvalidOperationException>([&] { entries->get_Key(); }));
    ASSERT_TRUE(run->MoveNext());
    EXPECT_EQ(1, Unbox<int32_t>(entries->get_Key()));
    EXPECT_EQ("one", std::string(ScriptStringToUTF8(Cast<String>(entries->get_Value())).c_str()));
    EXPECT_FALSE(run->MoveNext());
    EXPECT_TRUE(Raises<InvalidOperationException>([&] { entries->get_Value(); }));
}

namespace
{
    // Fills a collection, moves its version to INT32_MAX through the
    // registered field, makes one change and checks that the version wrapped
    // to INT32_MIN and that an enumerator made before the change raises.
    template<class C>
    void ExpectChangeAtTheWrapCaught(const char* name, const std::function<void(C&)>& fill, const std::function<void(C&)>& change)
    {
        ScriptFrameScope frame;
        Ref<C> collection = New<C>();
        fill(*collection);
        // The field is found by its registered name and written through its offset from the start
        // of the object, so the helper needs no access to private members.
        const ScriptFieldInfo* versionField = ScriptLookup::FindField(C::StaticClass(), "_version");
        // A failed ASSERT returns from this helper only; the test goes on to its other cases.
        ASSERT_NE(nullptr, versionField) << name;
        *reinterpret_cast<int32_t*>(reinterpret_cast<char*>(collection.GetObject()) + versionField->offset) = INT32_MAX;
        // Reading back through GetVersion proves that the registered field is the one the
        // collection really uses.
        ASSERT_EQ(INT32_MAX, collection->GetVersion()) << name;
        // Made after the write, so that it starts from INT32_MAX. An enumerator made earlier would
        // already be stale, and the MoveNext below would raise too soon.
        Ref<IEnumerator> enumerator = collection->GetEnumerator();
        EXPECT_TRUE(enumerator->MoveNext()) << name;
        change(*collection);
        // The change must step the version exactly once; two steps would end at INT32_MIN + 1 and
        // fail here.
        EXPECT_EQ(INT32_MIN, collection->GetVersion()) << name;
        // The new version is lower than the one the enumerator remembers, so the test for
        // staleness has to be inequality; asking for a greater version would miss it.
        EXPECT_TRUE(Raises<InvalidOperationException>([&] { enumerator->MoveNext(); })) << name;
    }
}

TEST_F(CollectionTest, EveryCollectionVersionWrapsPastInt32MaxAndStillStopsAStaleEnumerator)
{
    using Ints = List<int32_t>;
    using Set = HashSet<int32_t>;
    // Two values in each fill, so the enumerator stands on the first with another still to come
    // when the change is made.
    const auto fillList = [](Ints& l) { l.Add(1); l.Add(2); };
    const auto fillSet = [](Set& s) { s.Add(1); s.Add(2); };
    const auto fillScores = [](Scores& d) { d.Add(Text("a"), 1); d.Add(Text("b"), 2); };
    const auto fillStack = [](Stack<int32_t>& s) { s.Push(1); s.Push(2); };
    const auto fillQueue = [](Queue<int32_t>& q) { q.Enqueue(1); q.Enqueue(2); };
    // Closures without arguments let one array hold calls to the helper for different collection
    // types.
    const std::function<void()> cases[] = {
        // Add steps count and version as one 64-bit word; Insert bumps alone.
        [&] { ExpectChangeAtTheWrapCaught<Ints>("List.Add", fillList, [](Ints& l) { l.Add(3); }); },
        [&] { ExpectChangeAtTheWrapCaught<Ints>("List.Insert", fillList, [](Ints& l) { l.Insert(0, 3); }); },
        [&] {
            // Replacing the whole contents counts as a single change, even though the array and
            // the count are both new.
            ExpectChangeAtTheWrapCaught<Ints>("ListView.SetContents", fillList,
                [](Ints& l) { EXPECT_TRUE(ListView::SetContents(&l, Array<int32_t>::New(4), 3)); });
        },
        [&] { ExpectChangeAtTheWrapCaught<Set>("HashSet.Add", fillSet, [](Set& s) { s.Add(3); }); },
        [&] { ExpectChangeAtTheWrapCaught<Set>("HashSet.Remove", fillSet, [](Set& s) { s.Remove(1); }); },
        [&] { ExpectChangeAtTheWrapCaught<Set>("HashSet.Clear", fillSet, [](Set& s) { s.Clear(); }); },
        [&] { ExpectChangeAtTheWrapCaught<Scores>("Dictionary.Add", fillScores, [](Scores& d) { d.Add(Text("c"), 3); }); },
        // Storing over a present key changes no entry, only the version.
        [&] { ExpectChangeAtTheWrapCaught<Scores>("Dictionary.set_Item", fillScores, [](Scores& d) { d.set_Item(Text("a"), 9); }); },
        [&] { ExpectChangeAtTheWrapCaught<Stack<int32_t>>("Stack.Push", fillStack, [](Stack<int32_t>& s) { s.Push(3); }); },
        [&] { ExpectChangeAtTheWrapCaught<Queue<int32_t>>("Queue.Enqueue", fillQueue, [](Queue<int32_t>& q) { q.Enqueue(3); }); },
        [&] { ExpectChangeAtTheWrapCaught<Queue<int32_t>>("Queue.Dequeue", fillQueue, [](Queue<int32_t>& q) { q.Dequeue(); }); },
        [&] { ExpectChangeAtTheWrapCaught<Queue<int32_t>>("Queue.Clear", fillQueue, [](Queue<int32_t>& q) { q.Clear(); }); },
    };
    for (const std::function<void()>& check : cases)
        check();
}

TEST_F(CollectionTest, CollectionClassesAreRegisteredInCorlib)
{
    LogCapture capture;
    const ScriptImage* corlib = ScriptImages::GetCorlib();
    // The number after the backtick is the count of generic parameters and belongs to the name
    // looked up: List`1 takes one, Dictionary`2 two.
    const std::pair<const char*, const char*> classes[] = {
        { "System.Collections", "IEnumerator" }, { "System.Collections", "IEnumerable" }, { "System", "IDisposable" },
        { "System.Collections", "ICollection" }, { "System.Collections", "IList" }, { "System.Collections", "IDictionary" },
        { "System.Collections", "IDictionaryEnumerator" }, { "System.Collections", "HashtableEnumerator" },
        { "System.Collections", "ArrayList" }, { "System.Collections", "Hashtable" }, { "System", "StringComparer" },
        { "System.Collections.Generic", "List`1" }, { "System.Collections.Generic", "Dictionary`2" },
        { "System.Collections.Generic", "HashSet`1" }, { "System.Collections.Generic", "Stack`1" },
        { "System.Collections.Generic", "Queue`1" }, { "System.Collections.Generic", "KeyValuePair`2" },
        { "System.Collections.Generic", "IEnumerable`1" }, { "System.Collections.Generic", "IEnumerator`1" },
        { "System.Collections.Generic", "IComparer`1" }, { "System.Collections.Generic", "IEqualityComparer`1" },
        { "System.Collections.Generic", "EqualityComparer`1" }, { "System.Collections.Generic", "KeyNotFoundException" },
        { "System", "NotSupportedException" },
    };
    for (const auto& [nameSpace, name] : classes)
        EXPECT_NE(nullptr, ScriptLookup::FindClass(corlib, nameSpace, name)) << nameSpace << "." << name;

    // MakeGenericType of reference arguments shares the registered instance.
    const ScriptClass* listDefinition = ScriptLookup::FindClass(corlib, "System.Collections.Generic", "List`1");
    const ScriptClass* arguments[] = { String::StaticClass() };
    // Builds the list of strings from metadata alone, the way a script type made at run time would
    // be, with no C++ List type named here.
    const ScriptClass* stringList = ScriptGenerics::MakeInstance(listDefinition, arguments, 1);
    ASSERT_NE(nullptr, stringList);
    EXPECT_TRUE(ListView::IsList(stringList));
    EXPECT_EQ(16, ListView::GetItemsField(stringList)->offset);
    // Build sets this for a C++ class that has a Ctor without arguments; script code needs it to
    // create the list by its class.
    EXPECT_NE(nullptr, GetMetadata(stringList)->defaultConstructor);
}

TEST_F(CollectionTest, StringKeysCompareAndHashAsObjectRulesDo)
{
    ScriptFrameScope frame;
    Ref<String> abc = Text("abc");
    Ref<String> other = Text("abc");
    Ref<String> empty = Text("");
    // Covers the same reference, equal text from two Text calls, a different last character, a
    // shorter string, empty strings, and null on both sides and on either one.
    const struct
    {
        Ref<String> a;
        Ref<String> b;
    } pairs[] = {{abc, abc}, {abc, other}, {abc, Text("abd")}, {abc, Text("ab")}, {empty, Text("")}, {nullptr, nullptr}, {nullptr, abc}, {abc, nullptr}};
    for (const auto& pair : pairs)
    {
        // The expected answer comes from ObjectEquals, not from a literal, so the String rule
        // can't drift from the object rule, null included.
        EXPECT_EQ(ObjectEquals(pair.a, pair.b), ScriptEquality<Ref<String>>::Equals(pair.a, pair.b));
        // A string must hash alike whether the key type is String or ScriptObject; the null rows
        // check this for a null reference too.
        EXPECT_EQ(ScriptEquality<Ref<ScriptObject>>::Hash(pair.a), ScriptEquality<Ref<String>>::Hash(pair.a));
    }
}
