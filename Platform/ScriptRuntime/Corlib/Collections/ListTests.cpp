/*
 * Exercises List<T> through its native methods, its script delegates and enumerators, and the
 * ListView access used by native code. Tables of small cases check results, contents, capacity and
 * version; further tests raise or change the list from inside a callback and then look for lost
 * elements. Each test opens a ScriptFrameScope before it makes script objects, and the lifetime
 * test closes it again before collecting. The last test covers range-for over plain arrays.
 */
#include "Platform/ScriptRuntime/Corlib/Collections/CollectionTestSupport.h"
#include "Platform/ScriptRuntime/Corlib/Collections/ListView.h"
#include "Platform/ScriptRuntime/Corlib/Collections/Stack.h"

#include <cmath>
#include "Platform/ScriptRuntime/Metadata/ScriptLookup.h"
#include <functional>
#include <type_traits>
#include <utility>

namespace
{
    using IntList = List<int32_t>;

    // Starts from a zero-length array, so the first Add already goes through the growing path.
    Ref<IntList> MakeList(std::initializer_list<int32_t> values)
    {
        Ref<IntList> list = New<IntList>();
        for (int32_t value : values)
            list->Add(value);
        return list;
    }

    struct Ranked
    {
        TARVO_STRUCT(Ranked)
        int32_t rank = 0;
        // The position at which the element was added. No comparison reads it, so after a sort it
        // shows whether ties kept their order.
        int32_t arrival = 0;
    };

    class ByRank : public ScriptObject, public IComparer<Ranked>
    {
        TARVO_CLASS(ByRank, ScriptObject, IComparer<Ranked>)
    public:
        // With ranks from 0 to 3 the subtraction cannot overflow, and equal ranks give 0, a tie.
        int32_t Compare(const Ranked& x, const Ranked& y) override { return x.rank - y.rank; }
    };
}

TEST_F(CollectionTest, ListOperationsGiveTheExpectedContentsAndResults)
{
    ScriptFrameScope frame;
    struct Case
    {
        const char* name;
        // Returns the list method's own result, or 0 where it has none, so one table covers both
        // kinds.
        std::function<int32_t(IntList&)> operation;
        int32_t result;
        const char* contents;
    };
    // InsertRange of the list into itself at 1 keeps the leading 1, writes the copied 1 2 3 2 and
    // ends with the shifted 2 3 2, eight elements in all. That works because the source is copied
    // before the tail moves; reading it afterwards would pick up shifted elements.
    const Case cases[] = {
        { "Add", [](IntList& l) { l.Add(4); return 0; }, 0, "1 2 3 2 4" },
        { "Insert at the front", [](IntList& l) { l.Insert(0, 9); return 0; }, 0, "9 1 2 3 2" },
        { "Insert at the end", [](IntList& l) { l.Insert(4, 9); return 0; }, 0, "1 2 3 2 9" },
        { "Remove takes the first match", [](IntList& l) { return int32_t(l.Remove(2)); }, 1, "1 3 2" },
        { "Remove of an absent value", [](IntList& l) { return int32_t(l.Remove(7)); }, 0, "1 2 3 2" },
        { "RemoveAt", [](IntList& l) { l.RemoveAt(1); return 0; }, 0, "1 3 2" },
        { "RemoveAll keeps the order of the rest", [](IntList& l) { return l.RemoveAll(Predicate<int32_t>::FromLambda([](int32_t v) { return v == 2; })); }, 2, "1 3" },
        { "IndexOf", [](IntList& l) { return l.IndexOf(3); }, 2, "1 2 3 2" },
        { "IndexOf of an absent value", [](IntList& l) { return l.IndexOf(8); }, -1, "1 2 3 2" },
        { "Sort", [](IntList& l) { l.Sort(); return 0; }, 0, "1 2 2 3" },
        { "Reverse", [](IntList& l) { l.Reverse(); return 0; }, 0, "2 3 2 1" },
        { "InsertRange of itself", [](IntList& l) { l.InsertRange(1, RefTo(&l)); return l.GetCount(); }, 8, "1 1 2 3 2 2 3 2" },
        { "Clear", [](IntList& l) { l.Clear(); return l.GetCount(); }, 0, "" },
    };
    for (const Case& c : cases)
    {
        // A new list for each case, since most operations change it.
        Ref<IntList> list = MakeList({ 1, 2, 3, 2 });
        EXPECT_EQ(c.result, c.operation(*list)) << c.name;
        EXPECT_EQ(c.contents, Contents(list)) << c.name;
    }
}

TEST_F(CollectionTest, ListAddFillsTheArrayItHasBeforeGrowingAndKeepsEveryElement)
{
    ScriptFrameScope frame;
    // A start of 5 shows that growth doubles the current length: 5, 10, 20.
    Ref<IntList> list = New<IntList>(5);
    // The capacity after each Add: the array's room is used up exactly, and
    // only an Add past it moves the elements to one of twice the length.
    const int32_t capacities[] = { 5, 5, 5, 5, 5, 10, 10, 10, 10, 10, 20 };
    std::string expected;
    for (int32_t i = 0; i < int32_t(std::size(capacities)); ++i)
    {
        // Both ways through Add are covered. The rounds with i = 5 and i = 10 find the array full
        // and update count and version separately; the others write the two as one 64-bit word.
        const int32_t version = list->GetVersion();
        list->Add(10 + i);
        expected += (i == 0 ? "" : " ") + std::to_string(10 + i);
        EXPECT_EQ(capacities[i], list->get_Capacity()) << i;
        EXPECT_EQ(i + 1, list->get_Count()) << i;
        EXPECT_NE(version, list->GetVersion()) << i;
        EXPECT_EQ(expected, Contents(list)) << i;
    }
}

// A reference item is read as a copy: a store through the read would change
// only the copy, so it does not compile; set_Item stores.
static_assert(!std::is_assignable_v<decltype(std::declval<List<Ref<String>>&>()[0]), Ref<String>>);
// The const that ItemRead adds for reference elements is what rules the assignment out.
static_assert(!std::is_assignable_v<decltype(std::declval<List<Ref<String>>&>().get_Item(0)), Ref<String>>);

TEST_F(CollectionTest, ListIndexErrorsRaiseArgumentOutOfRange)
{
    ScriptFrameScope frame;
    Ref<IntList> list = MakeList({ 1, 2, 3 });
    // Each call sits just past its limit for a count of 3. Reading, storing and removing stop at
    // index 2, while Insert still accepts 3 as an append, hence the 4. RemoveRange(2, 2) would end
    // at 4, and a capacity of 2 could not hold the three elements.
    const std::function<void()> bad[] = {
        [&] { list->get_Item(3); },
        [&] { list->get_Item(-1); },
        [&] { list->set_Item(3, 0); },
        [&] { list->RemoveAt(3); },
        [&] { list->Insert(4, 0); },
        [&] { list->RemoveRange(2, 2); },
        [&] { list->set_Capacity(2); },
    };
    for (size_t i = 0; i < std::size(bad); ++i)
        EXPECT_TRUE(Raises<ArgumentException>(bad[i])) << i;
    // The methods check their arguments before they store anything, so the refused calls leave no
    // trace.
    EXPECT_EQ("1 2 3", Contents(list));
}

TEST_F(CollectionTest, ListSortIsStableAndSurvivesComparisonsThatAreNoOrder)
{
    ScriptFrameScope frame;
    // Ties keep their order, through a comparer object.
    Ref<List<Ranked>> ranked = New<List<Ranked>>();
    // 24 elements over four ranks give plenty of ties. Rank 0 was added at 7, 11, 16 and 22, and
    // must come out first in that order.
    const int32_t ranks[] = { 3, 1, 2, 1, 3, 2, 1, 0, 2, 3, 1, 0, 2, 2, 3, 1, 0, 1, 2, 3, 1, 2, 0, 3 };
    for (int32_t i = 0; i < int32_t(std::size(ranks)); ++i)
        ranked->Add(Ranked{ ranks[i], i });
    ranked->Sort(New<ByRank>());
    for (int32_t i = 1; i < ranked->GetCount(); ++i)
    {
        const Ranked a = ranked->get_Item(i - 1), b = ranked->get_Item(i);
        // Checking neighbours is enough: rank, then arrival, is a transitive order, so it holds
        // for the whole list.
        EXPECT_TRUE(a.rank < b.rank || (a.rank == b.rank && a.arrival < b.arrival)) << i;
    }

    // Comparisons that are no strict weak order leave a permutation.
    struct Case
    {
        const char* name;
        std::function<int32_t(float, float)> compare;
    };
    // Captured by reference and started from a fixed value, so the answers vary from call to call
    // but repeat from run to run.
    uint32_t noise = 12345;
    // NaN is neither less nor greater than a number, so the first comparison ties it with both 1
    // and 2 although 1 is less than 2. The second answers -1 whichever side the NaN is on. In the
    // third the shifted value is at most 65535, so it stays non-negative as an int32_t and the
    // remainder less one is -1, 0 or 1.
    const Case cases[] = {
        { "NaN compares as a tie", [](float a, float b) { return a < b ? -1 : (a > b ? 1 : 0); } },
        { "NaN compares as less", [](float a, float b) { return std::isnan(a) || std::isnan(b) ? -1 : (a < b ? -1 : (a > b ? 1 : 0)); } },
        { "random answers", [&noise](float, float) { noise = noise * 1103515245u + 12345u; return int32_t(noise >> 16) % 3 - 1; } },
    };
    for (const Case& c : cases)
    {
        Ref<List<float>> list = New<List<float>>();
        double sum = 0;
        for (int32_t i = 0; i < 1000; ++i)
        {
            // The multiples of 7 from 0 to 994 make 143 NaNs. The rest are whole numbers below
            // 1000 in scattered order: 1 gives 919, 2 gives 838.
            const float value = i % 7 == 0 ? NAN : float((i * 7919) % 1000);
            list->Add(value);
            // NaNs count as 0 here, as one NaN would turn the whole sum into NaN. The other values
            // are small whole numbers, so a double adds them exactly in any order and the sums can
            // be compared with EXPECT_EQ.
            sum += std::isnan(value) ? 0 : value;
        }
        list->Sort(Comparison<float>::FromLambda([&c](float a, float b) { return c.compare(a, b); }));
        double sortedSum = 0;
        int32_t nans = 0;
        for (float value : list)
        {
            nans += std::isnan(value);
            sortedSum += std::isnan(value) ? 0 : value;
        }
        EXPECT_EQ(1000, list->GetCount()) << c.name;
        EXPECT_EQ(143, nans) << c.name;
        EXPECT_EQ(sum, sortedSum) << c.name;
    }

    // A comparison that raises leaves every element in the list.
    Ref<IntList> list = New<IntList>();
    for (int32_t i = 0; i < 100; ++i)
        list->Add(99 - i);
    int32_t calls = 0;
    // The raise comes in the middle of the sort, which works between the list's array and a
    // scratch array. The list holds 0 to 99, which add up to 4950; an element lost to the scratch
    // array or left twice would change that total.
    EXPECT_TRUE(Raises<InvalidCastException>([&] {
        list->SortWith([&calls](int32_t a, int32_t b) {
            if (++calls == 300)
                RaiseInvalidCastException();
            return a - b;
        });
    }));
    int64_t total = 0;
    for (int32_t value : list)
        total += value;
    EXPECT_EQ(4950, total);
}

TEST_F(CollectionTest, ListChangeDuringEnumerationRaisesAndEveryChangeBumpsTheVersion)
{
    ScriptFrameScope frame;
    // The RemoveAll entry matches nothing and still counts as a change. Remove needs a value that
    // is present, because an absent one returns before the version moves.
    const std::pair<const char*, std::function<void(IntList&)>> changes[] = {
        { "Add", [](IntList& l) { l.Add(1); } },
        { "Insert", [](IntList& l) { l.Insert(0, 1); } },
        { "set_Item", [](IntList& l) { l.set_Item(0, 5); } },
        { "Remove", [](IntList& l) { l.Remove(2); } },
        { "RemoveAt", [](IntList& l) { l.RemoveAt(0); } },
        { "RemoveAll", [](IntList& l) { l.RemoveAll(Predicate<int32_t>::FromLambda([](int32_t) { return false; })); } },
        { "Sort", [](IntList& l) { l.Sort(); } },
        { "Reverse", [](IntList& l) { l.Reverse(); } },
        { "Clear", [](IntList& l) { l.Clear(); } },
    };
    for (const auto& [name, change] : changes)
    {
        Ref<IntList> list = MakeList({ 1, 2, 3 });
        const int32_t version = ListView::GetVersion(list.GetObject());
        // The change runs at the first element, so the loop's next step has to notice it. After
        // Clear nothing is left to visit, and that step must still raise instead of ending the
        // loop quietly.
        EXPECT_TRUE(Raises<InvalidOperationException>([&] {
            for (int32_t value : list)
                if (value == 1)
                    change(*list);
        })) << name;
        EXPECT_NE(version, ListView::GetVersion(list.GetObject())) << name;

        // Starts over with an unchanged list and repeats the check through the enumerator object,
        // already standing on the first element.
        list = MakeList({ 1, 2, 3 });
        Ref<IEnumerator> enumerator = list->GetEnumerator();
        EXPECT_TRUE(enumerator->MoveNext());
        change(*list);
        EXPECT_TRUE(Raises<InvalidOperationException>([&] { enumerator->MoveNext(); })) << name;
    }
}

TEST_F(CollectionTest, ListPredicatesThatChangeTheListOrRaiseLoseNoElement)
{
    ScriptFrameScope frame;
    Ref<IntList> list = MakeList({ 1, 2, 3, 4 });
    // The array is full at four elements, so Add(9) moves the list to a new array with 1 2 3 4 9.
    // RemoveAll keeps swapping in the old, pinned array, then finds the version changed and raises
    // before it clears slots or sets the count. The new array is therefore untouched.
    EXPECT_TRUE(Raises<InvalidOperationException>([&] {
        list->RemoveAll(Predicate<int32_t>::FromLambda([list](int32_t v) {
            if (v == 2)
                list->Add(9);
            return v % 2 == 0;
        }));
    }));
    EXPECT_EQ(5, list->GetCount());
    EXPECT_EQ("1 2 3 4 9", Contents(list));

    list = MakeList({ 1, 2, 3, 4 });
    EXPECT_TRUE(Raises<InvalidCastException>([&] {
        list->RemoveAll(Predicate<int32_t>::FromLambda([](int32_t v) {
            if (v == 3)
                RaiseInvalidCastException();
            return v == 1;
        }));
    }));
    // Only count and sum are compared, because the order may differ: accepting 1 and keeping 2 has
    // already swapped them, so the raise at 3 leaves 2 1 3 4.
    int32_t sum = 0;
    for (int32_t value : list)
        sum += value;
    EXPECT_EQ(4, list->GetCount());
    EXPECT_EQ(10, sum);
}

TEST_F(CollectionTest, ListEnumeratorsGiveBothFormsAndBoxValues)
{
    ScriptFrameScope frame;
    Ref<IntList> list = MakeList({ 7, 8 });
    // Each enumerator has its own cursor, so running this one to the end leaves the boxed one
    // before its first element.
    Ref<Generic::IEnumerator<int32_t>> typed = list->GetTypedEnumerator();
    Ref<IEnumerator> boxed = list->GetEnumerator();
    EXPECT_TRUE(Raises<InvalidOperationException>([&] { boxed->get_Current(); }));
    int32_t sum = 0;
    while (typed->MoveNext())
        sum += typed->get_TypedCurrent();
    EXPECT_EQ(15, sum);
    ASSERT_TRUE(boxed->MoveNext());
    Ref<ScriptObject> first = boxed->get_Current();
    EXPECT_EQ(GetPrimitiveClass<int32_t>(), first.GetObject()->GetClass());
    EXPECT_EQ(7, Unbox<int32_t>(first));
    // Every read of the untyped Current boxes the value anew, so two reads at one position give
    // different objects.
    EXPECT_NE(first.GetObject(), boxed->get_Current().GetObject());
    boxed->Reset();
    ASSERT_TRUE(boxed->MoveNext());
    EXPECT_EQ(7, Unbox<int32_t>(boxed->get_Current()));
}

TEST_F(CollectionTest, ListNativeViewGivesTheFieldsByRoleAndReadsBackARefill)
{
    LogCapture capture;
    struct Case
    {
        const ScriptClass* klass;
        const ScriptClass* arrayClass;
    };
    // A number, a reference and a struct: the item array is held by reference in each, so the
    // element type does not move the fields.
    const Case cases[] = {
        { IntList::StaticClass(), Array<int32_t>::StaticClass() },
        { List<Ref<String>>::StaticClass(), Array<Ref<String>>::StaticClass() },
        { List<Ranked>::StaticClass(), Array<Ranked>::StaticClass() },
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE(ListView::IsList(c.klass)) << c.klass->name;
        EXPECT_EQ(16, ListView::GetItemsField(c.klass)->offset);
        EXPECT_EQ(c.arrayClass, ListView::GetItemsField(c.klass)->type);
        EXPECT_EQ(24, ListView::GetCountField(c.klass)->offset);
        EXPECT_EQ(GetPrimitiveClass<int32_t>(), ListView::GetCountField(c.klass)->type);
        EXPECT_EQ(28, ListView::GetVersionField(c.klass)->offset);
    }
    // Stack<T> has the same fields through ListFields, yet a matching shape does not make it a
    // list.
    EXPECT_FALSE(ListView::IsList(Stack<int32_t>::StaticClass()));
    EXPECT_EQ(nullptr, ListView::GetCountField(String::StaticClass()));

    ScriptFrameScope frame;
    Ref<IntList> list = MakeList({ 1, 2 });
    EXPECT_EQ(2, ListView::GetCount(list.GetObject()));
    EXPECT_EQ(list->get_Capacity(), ListView::GetItems(list.GetObject())->GetLength());

    // Refilled natively with a larger array and a count short of its length.
    Ref<Array<int32_t>> items = Array<int32_t>::New(10);
    for (int32_t i = 0; i < 10; ++i)
        (*items)[i] = 10 * i;
    const int32_t version = ListView::GetVersion(list.GetObject());
    // Started before the refill, so that its later MoveNext shows that a native refill ends
    // running enumerations too.
    Ref<IEnumerator> running = list->GetEnumerator();
    EXPECT_TRUE(ListView::SetContents(list.GetObject(), items, 6));
    EXPECT_EQ(version + 1, ListView::GetVersion(list.GetObject()));
    EXPECT_EQ("0 10 20 30 40 50", Contents(list));
    EXPECT_EQ(6, list->GetCount());
    EXPECT_EQ(10, list->get_Capacity());
    list->Add(60);
    // Index 6 becomes readable only because Add raised the count to 7; get_Item checks against the
    // count, not the array length of 10.
    EXPECT_EQ(60, list->get_Item(6));
    EXPECT_TRUE(Raises<InvalidOperationException>([&] { running->MoveNext(); }));

    // Refusals leave the list as it was.
    EXPECT_FALSE(ListView::SetContents(list.GetObject(), items, 11));
    // A float is as wide as an int32_t, so the size alone would not tell these arrays apart.
    EXPECT_FALSE(ListView::SetContents(list.GetObject(), Array<float>::New(4), 1));
    // A null array is refused even with a count of 0, since the list's methods expect an item
    // array to be there.
    EXPECT_FALSE(ListView::SetContents(list.GetObject(), nullptr, 0));
    EXPECT_EQ(7, list->GetCount());
    const std::string refill = "Cannot refill " + std::string(ScriptLookup::GetTypeName(IntList::StaticClass()).c_str()) + ": ";
    capture.ExpectMessage(refill + "a count outside the item array", kLogTypeError);
    capture.ExpectMessage(refill + "an item array of another element class", kLogTypeError);
    capture.ExpectMessage(refill + "no item array", kLogTypeError);
}

TEST_F(CollectionTest, ListOfReferencesKeepsItsItemsAliveAndReleasesRemovedOnes)
{
    // Declared outside the inner block so that they outlive the frame that made the objects.
    ScriptHandle listHandle, kept, removed;
    {
        ScriptFrameScope frame;
        Ref<List<Ref<Node>>> list = New<List<Ref<Node>>>();
        for (int32_t i = 0; i < 5; ++i)
            list->Add(New<Node>(i));
        kept = ScriptRuntime::NewWeakHandle(list->get_Item(0).GetObject());
        removed = ScriptRuntime::NewWeakHandle(list->get_Item(4).GetObject());
        // RemoveAt clears the vacated last slot. Without that the array would go on holding the
        // node beyond the count, and the collection could not free it.
        list->RemoveAt(4);
        listHandle = ScriptRuntime::NewStrongHandle(list.GetObject());
    }
    // The frame is closed by now, so the strong handle on the list is what keeps the first node
    // reachable; weak handles keep nothing alive.
    ScriptRuntime::FullGarbageCollectExact();
    EXPECT_NE(nullptr, ScriptRuntime::GetHandleTarget(kept));
    EXPECT_EQ(nullptr, ScriptRuntime::GetHandleTarget(removed));
    ScriptRuntime::FreeHandle(listHandle);
    ScriptRuntime::FreeHandle(kept);
    ScriptRuntime::FreeHandle(removed);
}

TEST_F(CollectionTest, RangeForWalksArrays)
{
    ScriptFrameScope frame;
    Ref<Array<int32_t>> numbers = Array<int32_t>::New(4);
    // Bound by reference, so the loop writes into the array itself; the sum of 20 is four stored
    // fives.
    for (int32_t& number : numbers)
        number = 5;
    int32_t sum = 0;
    for (int32_t number : numbers)
        sum += number;
    EXPECT_EQ(20, sum);
    Ref<Array<Ref<String>>> words = Array<Ref<String>>::New(2);
    words->Set(0, Text("a"));
    words->Set(1, Text("b"));
    std::string joined;
    for (Ref<String> word : words)
        joined += ScriptStringToUTF8(word).c_str();
    EXPECT_EQ("ab", joined);
}
