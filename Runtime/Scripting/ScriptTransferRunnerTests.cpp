/*
 * Checks what running compiled command lists does to live script objects, in both directions. Most
 * tests prepare a Record, pass it through Read or Write and compare the outcome with a
 * hand-written stream of 32-bit words. Those words follow the order count, list, numbers, item,
 * items, pairs, pair, last: an array or list is its count and then its elements, a class or struct
 * is just its fields, and nothing marks a null. The later tests turn to serialization callbacks
 * and to whole behaviours.
 */
#include <initializer_list>
#include "Platform/ScriptRuntime/Corlib/Collections/ListView.h"
#include "Runtime/Mono/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingThinOperations.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Mono/ScriptingMetadataOperations.h"
#include "Runtime/Scripting/ScriptTransferRunTestSupport.h"

namespace
{
    using namespace ScriptTransferRunTests;
    using ScriptTransferRunnerTest = ScriptTransferRunFixture;

    // Streams of 32-bit words in either byte order.
    Bytes Words(std::initializer_list<int32_t> words, bool swapped = false)
    {
        Bytes bytes;
        for (int32_t word : words)
        {
            // The shifts pick the bytes: 5 becomes 05 00 00 00 plain and 00 00 00 05 swapped,
            // since i = 0 shifts by 0 or by 24. A negative word wraps to unsigned, so -1 gives
            // four FF bytes in both orders.
            const uint32_t value = static_cast<uint32_t>(word);
            for (int i = 0; i < 4; ++i)
                bytes.push_back(static_cast<uint8_t>(value >> (swapped ? 24 - 8 * i : 8 * i)));
        }
        return bytes;
    }

    // Goes by the list's count, not by the length of its item array, so spare room behind the last
    // item stays out of the comparison.
    std::vector<int32_t> Contents(const Ref<List<int32_t>>& list)
    {
        std::vector<int32_t> values;
        for (int32_t i = 0; i < list->get_Count(); ++i)
            values.push_back(list->get_Item(i));
        return values;
    }

    // The elements start zeroed; the writing test sets only first and relies on leaf.value being
    // written as 0.
    Ref<Array<Pair>> Pairs(int32_t length) { return Array<Pair>::New(length); }

    // In the nineteen words, 3 announces the list 1, 2, 3; 1 announces the number 4; 2 announces
    // the items 11 and 12; the next 2 announces two pairs of two words each, 21 to 24. Only counts
    // separate the fields, so a transfer that took one word too many or too few would shift all
    // that follows, and last would not be 99.
    TEST_F(ScriptTransferRunnerTest, ReadingFillsNullFieldsInEitherByteOrder)
    {
        for (bool swapped : { false, true })
        {
            // count, list, numbers, item, items, pairs, pair, last
            const Bytes bytes = Words({ 5, 3, 1, 2, 3, 1, 4, 9, 2, 11, 12, 2, 21, 22, 23, 24, 31, 32, 99 }, swapped);
            // A new record for each byte order, so the second pass starts from null fields too and
            // cannot succeed on values left by the first.
            Ref<Record> record = New<Record>();
            if (swapped)
                ReadWith<SwappedStreamedReader>(bytes, [&](SwappedStreamedReader& reader) {
                    TransferScriptObjectSwappedRead(reader, Ptr(record), Record::StaticClass(), nullptr);
                });
            else
                EXPECT_FALSE(Read(bytes, record));
            EXPECT_EQ(5, record->count) << swapped;
            // ASSERT ends the test on a null reference, which the checks after it would otherwise
            // dereference.
            ASSERT_TRUE(record->list != nullptr) << "a null list is created and stored";
            EXPECT_EQ((std::vector<int32_t>{ 1, 2, 3 }), Contents(record->list));
            ASSERT_TRUE(record->numbers != nullptr);
            EXPECT_EQ(1, record->numbers->GetLength());
            EXPECT_EQ(4, (*record->numbers)[0]);
            ASSERT_TRUE(record->item != nullptr);
            EXPECT_EQ(9, record->item->value);
            ASSERT_TRUE(record->items != nullptr);
            ASSERT_EQ(2, record->items->get_Count());
            EXPECT_EQ(11, record->items->get_Item(0)->value);
            EXPECT_EQ(12, record->items->get_Item(1)->value);
            ASSERT_TRUE(record->pairs != nullptr);
            ASSERT_EQ(2, record->pairs->GetLength());
            EXPECT_EQ(21, (*record->pairs)[0].first);
            EXPECT_EQ(22, (*record->pairs)[0].leaf.value) << "struct in a struct element";
            EXPECT_EQ(23, (*record->pairs)[1].first);
            EXPECT_EQ(24, (*record->pairs)[1].leaf.value);
            EXPECT_EQ(31, record->pair.first);
            EXPECT_EQ(32, record->pair.leaf.value) << "struct in a struct in the object";
            EXPECT_EQ(99, record->last);
        }
    }

    TEST_F(ScriptTransferRunnerTest, ReadingTheListsOwnCountReusesItsLongerArray)
    {
        Ref<Record> record = New<Record>();
        record->list = New<List<int32_t>>();
        for (int32_t value : { 1, 2, 3, 4 })
            record->list->Add(value);
        // Four adds and one removal leave a count of 3 over an array of at least 4 elements, the
        // gap this test is about; ASSERT_GT below confirms it.
        record->list->RemoveAt(3);
        Ref<Array<int32_t>> items = Cast<Array<int32_t>>(ListView::GetItems(record->list.GetObject()));
        ASSERT_GT(items->GetLength(), 3);
        // The slot carries the list's count as its length. The stored 3 equals it, so 7, 8, 9
        // overwrite the existing array although that array is longer.
        EXPECT_FALSE(Read(Words({ 0, 3, 7, 8, 9, 0, 0, 0, 0, 0, 0, 0 }), record));
        EXPECT_EQ(items.GetObject(), ListView::GetItems(record->list.GetObject()).GetObject());
        EXPECT_EQ((std::vector<int32_t>{ 7, 8, 9 }), Contents(record->list));
        // Now 2 is stored against a count of 3: the slot gets a new array, even though the old one
        // had room for both values.
        EXPECT_FALSE(Read(Words({ 0, 2, 5, 6, 0, 0, 0, 0, 0, 0, 0, 0 }), record));
        EXPECT_NE(items.GetObject(), ListView::GetItems(record->list.GetObject()).GetObject()) << "another count gives a new array";
        EXPECT_EQ((std::vector<int32_t>{ 5, 6 }), Contents(record->list));
    }

    TEST_F(ScriptTransferRunnerTest, NestedArrayOfCountZeroKeepsOnlyAnEmptyArray)
    {
        struct Case { const char* what; Ref<Array<Pair>> before; bool kept; };
        const Ref<Array<Pair>> empty = Pairs(0);
        const Case cases[] = {
            { "null field", nullptr, false },
            { "empty array", empty, true },
            { "longer array", Pairs(3), false },
        };
        for (const Case& c : cases)
        {
            // The stored count of pairs is 0, while the slot's length beforehand is -1, 0 and 3 in
            // the three cases. Only the 0 matches, so only that array survives.
            Ref<Record> record = New<Record>();
            record->pairs = c.before;
            EXPECT_FALSE(Read(Words({ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }), record)) << c.what;
            ASSERT_TRUE(record->pairs != nullptr) << c.what;
            EXPECT_EQ(0, record->pairs->GetLength()) << c.what;
            EXPECT_EQ(c.kept, record->pairs.GetObject() == c.before.GetObject()) << c.what;
        }
    }

    TEST_F(ScriptTransferRunnerTest, WritingNullArraysWritesEmptyOnesAndFillsNullObjects)
    {
        Ref<Record> record = New<Record>();
        record->count = 4;
        record->pairs = Pairs(1);
        (*record->pairs)[0].first = 21;
        record->pair.leaf.value = 32;
        record->last = 99;
        // Word by word: count 4, list 0, numbers 0, item 7, items 0, one pair (21, 0), the
        // embedded pair (0, 32), last 99. The 7 comes from an Item created during the write.
        EXPECT_EQ(Words({ 4, 0, 0, 7, 0, 1, 21, 0, 0, 32, 99 }), Write(record));
        EXPECT_TRUE(record->list == nullptr) << "writing never stores the array of a null field";
        EXPECT_TRUE(record->numbers == nullptr);
        EXPECT_TRUE(record->items == nullptr);
        // Writing does change the record here: the new instance is stored into the field, whereas
        // the empty arrays standing in for null exist only in the slot.
        ASSERT_TRUE(record->item != nullptr) << "a null serializable-class field gets a default instance";
        EXPECT_EQ(7, record->item->value) << "its constructor ran";
    }

    TEST_F(ScriptTransferRunnerTest, NullElementsOfClassArraysBecomeDefaultInstances)
    {
        Ref<Record> record = New<Record>();
        record->items = New<List<Ref<Item>>>();
        record->items->Add(New<Item>());
        record->items->Add(nullptr);
        record->items->get_Item(0)->value = 3;
        // After count, list, numbers and the default item 7 come the 2 of items and its elements 3
        // and 7. The second 7 belongs to the instance that replaced the null element.
        EXPECT_EQ(Words({ 0, 0, 0, 7, 2, 3, 7, 0, 0, 0, 0 }), Write(record));
        ASSERT_TRUE(record->items->get_Item(1) != nullptr);
        EXPECT_EQ(7, record->items->get_Item(1)->value);
    }

    TEST_F(ScriptTransferRunnerTest, CorruptNestedArrayCountLeavesTheFieldAndReadsTheRestAsZeros)
    {
        // A negative count, one far beyond the data, and 13, which is just one more than the 12
        // bytes left after it.
        for (int32_t stored : { -1, 0x7FFFFFFF, 13 })
        {
            LogCapture capture(LogCapture::kAllowErrors);
            Ref<Record> record = New<Record>();
            // Two existing items and a pair.first of 5 give both outcomes something to show: the
            // list must stay as it is, and the 5 must be overwritten by a zero.
            record->items = New<List<Ref<Item>>>();
            record->items->Add(New<Item>());
            record->items->Add(New<Item>());
            Ref<ArrayBase> before = ListView::GetItems(record->items.GetObject());
            record->pair.first = 5;
            // Thirteen elements need at least one byte each; twelve follow.
            EXPECT_TRUE(Read(Words({ 1, 0, 0, 2, stored, 1, 2, 3 }), record)) << stored;
            EXPECT_EQ(before.GetObject(), ListView::GetItems(record->items.GetObject()).GetObject()) << stored;
            EXPECT_EQ(2, record->items->get_Count()) << stored;
            EXPECT_EQ(0, record->pair.first) << "past the corrupt count everything reads as zero: " << stored;
            EXPECT_FALSE(capture.GetMessages().empty()) << "the corrupt data is reported: " << stored;
        }
    }

    TEST_F(ScriptTransferRunnerTest, CallbacksRunAroundTheFieldsUnlessTheFlagSkipsThem)
    {
        // The fields before and after hold the expected number of calls. The throwing cases also
        // expect 1 and the usual data, because an exception in a callback is logged and the
        // transfer goes on.
        struct Case { const char* what; bool write; uint32_t flags; bool raise; int32_t before; int32_t after; };
        const Case cases[] = {
            { "write", true, 0, false, 1, 0 },
            { "read", false, 0, false, 0, 1 },
            { "write with 0x80", true, kTransferSkipScriptSerializationCallbacks, false, 0, 0 },
            { "read with 0x80", false, kTransferSkipScriptSerializationCallbacks, false, 0, 0 },
            { "throwing write", true, 0, true, 1, 0 },
            { "throwing read", false, 0, true, 0, 1 },
        };
        for (const Case& c : cases)
        {
            LogCapture capture;
            Ref<Listener> listener = New<Listener>();
            listener->raise = c.raise;
            listener->count = 12;
            if (c.write)
                EXPECT_EQ(Words({ 12 }), Write(listener, c.flags)) << c.what;
            else
            {
                EXPECT_FALSE(Read(Words({ 34 }), listener, c.flags)) << c.what;
                EXPECT_EQ(34, listener->count) << c.what;
                // seenOnAfter holds the count the callback saw: 34 proves that the field was
                // already read, 12 would mean that the callback ran too early.
                EXPECT_EQ(c.after != 0 ? 34 : 0, listener->seenOnAfter) << "after the fields: " << c.what;
            }
            EXPECT_EQ(c.before, listener->before) << c.what;
            EXPECT_EQ(c.after, listener->after) << c.what;
            if (c.raise)
            {
                EXPECT_TRUE(capture.ExpectMessage(c.write ? "InvalidOperationException: before failed" : "InvalidOperationException: after failed",
                    kLogTypeException)) << c.what;
            }
        }
    }

    TEST_F(ScriptTransferRunnerTest, CallbackOfAnEmbeddedValueRunsInPlace)
    {
        const ScriptTypeTransferTable* table = GetScriptTypeTransferTable(kScriptTransferStreamedRead);
        ASSERT_NE(nullptr, table);
        ScriptTransferCommand command;
        command.transfer = table->callbackTransfer;
        command.callbackMethod = Scripting::GetMethodByName(Leaf::StaticClass(), "Mark", 0);
        ASSERT_NE(nullptr, command.callbackMethod);
        // Marks the command as one to run after the fields; the reading kinds run no others.
        command.isAfter = 1;
        const ScriptFieldInfo* pairField = Scripting::GetFieldByName(Record::StaticClass(), "pair");
        const ScriptFieldInfo* leafField = Scripting::GetFieldByName(Pair::StaticClass(), "leaf");
        for (uint32_t flags : { 0u, uint32_t(kTransferSkipScriptSerializationCallbacks) })
        {
            Ref<Record> record = New<Record>();
            record->pair.leaf.value = 5;
            ScriptTransferCommandList list;
            list.commands.push_back(command);
            // Both field offsets include the 16-byte header, so one header is taken off the sum.
            // With pair at 64 and leaf at 20, for example, the embedded offset would be 68.
            const ScriptDataTarget leaf = { 0, Ptr(record), Leaf::StaticClass(),
                Scripting::GetFieldOffset(pairField) + Scripting::GetFieldOffset(leafField) - 16 };
            // The stream can be empty because the list holds only the callback command, which
            // reads nothing.
            ReadWith<StreamedReader>(Bytes(), [&](StreamedReader& reader) { RunScriptTransferCommands(list, leaf, reader); }, flags);
            // 1005 shows that Mark changed the value inside the record; a call on a boxed copy
            // would leave the 5.
            EXPECT_EQ(flags == 0 ? 1005 : 5, record->pair.leaf.value) << flags;
        }
    }

    TEST_F(ScriptTransferRunnerTest, ABehavioursScriptFieldsFollowItsOwnWhileItHasAScriptObject)
    {
        auto produce = [] { return static_cast<::MonoBehaviour*>(Object::Produce(&TypeRecords::MonoBehaviour, 0, kMemBaseObject, kCreateObjectDefault)); };
        ::MonoBehaviour* bare = produce();
        ::MonoBehaviour* carrier = produce();
        ASSERT_NE(nullptr, bare);
        ASSERT_NE(nullptr, carrier);
        // The carrier gets its script object from this call, while bare stays without one and so
        // writes only the behaviour's own fields.
        carrier->SetScriptFromClass(Carrier::StaticClass());
        ASSERT_NE(nullptr, carrier->GetInstance());
        reinterpret_cast<Carrier*>(ToScriptObject(carrier->GetInstance()))->count = 77;
        // The bytes of bare plus one word for count must equal the carrier's stream. This also
        // requires that having a script leaves the behaviour's own bytes unchanged.
        Bytes expected = WriteWith([&](StreamedWriter& writer) { bare->SerializeStreamedWrite(writer); });
        const Bytes count = Words({ 77 });
        expected.insert(expected.end(), count.begin(), count.end());
        EXPECT_EQ(expected, WriteWith([&](StreamedWriter& writer) { carrier->SerializeStreamedWrite(writer); }));
        DestroyObjectImmediate(bare);
        DestroyObjectImmediate(carrier);
    }
}
