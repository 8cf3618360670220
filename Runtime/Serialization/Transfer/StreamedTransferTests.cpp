/*
 * Pins the byte layout of the streamed form and checks that the native, swapped and safe readers
 * get values back from it. Small structs with a templated Transfer play the part of serialized
 * classes; the layout helpers write a value, compare its bytes with a literal list, then read that
 * list back and check where the cursor ended. Other tests place values across the 256-byte block
 * edge, feed bytes in the other order, or give counts larger than the data. Multi-byte literals
 * are low byte first unless the swapped reader reads them.
 */
#include <gtest/gtest.h>
#include <type_traits>
#include <vector>
#include "Runtime/Serialization/CacheReaders/CacheReaderTestSupport.h"
#include "Runtime/Serialization/Remapping/ReferenceTranslator.h"
#include "Runtime/Serialization/SafeReader/SafeReaderTestSupport.h"
#include "Runtime/Serialization/TypeTree/TypeTreeGenerator.h"
#include "Runtime/Serialization/Transfer/TransferTestSupport.h"
#include "Runtime/Serialization/ValueTypes/ContainerSerialization.h"
#include "Runtime/Serialization/ValueTypes/MathSerialization.h"
#include "Runtime/Serialization/ValueTypes/PPtrSerialization.h"
#include "Tests/Support/LogSink.h"

namespace
{
    // Copies the array's elements as they lie in memory, without the count that a stream puts
    // first. An empty array gives an empty result.
    template<class T>
    Bytes AsBytes(const dynamic_array<T>& array)
    {
        const uint8_t* begin = reinterpret_cast<const uint8_t*>(array.data());
        return Bytes(begin, begin + array.size() * sizeof(T));
    }

    // No Align is called here because a string's own transfer ends with one: "hello" takes 4 + 5
    // bytes and is padded to 12.
    struct OneString
    {
        core::string text;
        static const char* GetTypeString() { return "OneString"; }
        template<class TransferFunction> void Transfer(TransferFunction& transfer) { transfer.Transfer(text, "text"); }
        bool operator==(const OneString& o) const { return text == o.text; }
    };

    // The flag takes one byte and Align moves the cursor to the next multiple of 4, so the struct
    // fills 4 bytes.
    struct BoolThenAlign
    {
        bool a = false;
        static const char* GetTypeString() { return "BoolThenAlign"; }
        template<class TransferFunction> void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(a, "a");
            transfer.Align();
        }
        bool operator==(const BoolThenAlign& o) const { return a == o.a; }
    };

    // Align comes once, after both flags, so they sit at offsets 0 and 1 and share one word. An
    // Align after each would make the struct 8 bytes long.
    struct TwoBoolsThenAlign
    {
        bool a = false, b = false;
        static const char* GetTypeString() { return "TwoBoolsThenAlign"; }
        template<class TransferFunction> void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(a, "a");
            transfer.Transfer(b, "b");
            transfer.Align();
        }
        bool operator==(const TwoBoolsThenAlign& o) const { return a == o.a && b == o.b; }
    };

    // The reference is 4 + 8 bytes with no gap between its words, so the int starts at offset 12.
    // Padding m_PathID to an 8-byte boundary, as a C++ struct would, breaks this layout.
    struct ReferenceThenInt
    {
        PPtr<Object> reference;
        int32_t value = 0;
        static const char* GetTypeString() { return "ReferenceThenInt"; }
        template<class TransferFunction> void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(reference, "reference");
            transfer.Transfer(value, "value");
        }
        bool operator==(const ReferenceThenInt& o) const { return reference == o.reference && value == o.value; }
    };

    // Writes value, compares the bytes, reads them back into a default value.
    template<class T, class Equal>
    void ExpectLayout(T value, const Bytes& expected, Equal equal)
    {
        EXPECT_EQ(expected, WriteValue(value));
        T read{};
        // The returned end must equal the full length, so a reader that consumes too few bytes
        // fails even when the value comes out right.
        EXPECT_EQ(expected.size(), ReadValue<StreamedReader>(expected, read));
        EXPECT_TRUE(equal(value, read));
    }

    // For types with a usable operator==. The dynamic_array cases pass a byte comparison to the
    // overload above instead.
    template<class T>
    void ExpectLayout(T value, const Bytes& expected)
    {
        ExpectLayout(value, expected, [](const T& a, const T& b) { return a == b; });
    }

    TEST(StreamedBytes, FieldsFollowOneAnotherWithPaddingOnlyWhereAligned)
    {
        SCOPED_TRACE("empty string: the length alone");
        ExpectLayout(OneString{}, { 0, 0, 0, 0 });
        SCOPED_TRACE("five characters: length, characters, three bytes of padding");
        ExpectLayout(OneString{ core::string("hello") }, { 5, 0, 0, 0, 'h', 'e', 'l', 'l', 'o', 0, 0, 0 });
        SCOPED_TRACE("bool and Align");
        ExpectLayout(BoolThenAlign{ true }, { 1, 0, 0, 0 });
        SCOPED_TRACE("two bools share one Align");
        ExpectLayout(TwoBoolsThenAlign{ true, true }, { 1, 1, 0, 0 });
        SCOPED_TRACE("reference then int: 16 bytes, m_PathID at offset 4");
        // Without the serialized-file flag the first word is the instance ID itself: -6 is
        // 0xFFFFFFFA, stored as FA FF FF FF, and the eight bytes of m_PathID are zero.
        ExpectLayout(ReferenceThenInt{ PPtr<Object>(-6), 0x01020304 },
            { 0xFA, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 4, 3, 2, 1 });
    }

    // The stored byte of a bool need not be 0 or 1; every reader turns it
    // into a valid bool, which writes back as 1.
    TEST(StreamedBytes, AFlagByteOtherThanZeroOrOneReadsAsTrue)
    {
        // Copying 87 straight into a bool would leave an invalid value; the readers test the
        // stored byte against zero instead.
        const Bytes stored = { 87, 0, 0, 0 };
        BoolThenAlign tree;
        TypeTree storedTree;
        // The safe reader is given a type tree along with the bytes, so one is generated from the
        // same struct first.
        TypeTreeGenerator generator(storedTree, 0, &tree, sizeof(tree));
        generator.Transfer(tree, "Base");
        BoolThenAlign values[3];
        ReadValue<StreamedReader>(stored, values[0]);
        // A single byte has no byte order, so the same stored bytes serve the swapped reader
        // unchanged.
        ReadValue<SwappedStreamedReader>(stored, values[1], kTransferSwapEndianess);
        SafeReadObject(storedTree, stored, values[2], "BoolThenAlign");
        for (BoolThenAlign& value : values)
        {
            uint8_t raw = 0;
            // Looks at the byte in memory, because a bool holding an invalid value may still pass
            // a plain comparison with true.
            memcpy(&raw, &value.a, 1);
            EXPECT_EQ(1, raw);
            EXPECT_EQ((Bytes{ 1, 0, 0, 0 }), WriteValue(value));
        }
    }

    TEST(StreamedBytes, ValueStraddlingTwoBlocksReadsAsInsideOne)
    {
        // 4 + 250 bytes put the int at 254..257, across the 256-byte boundary.
        dynamic_array<uint8_t> prefix;
        // A byte array adds no padding after its elements, which is what lets the int begin at
        // 254, an offset that is not a multiple of 4.
        prefix.resize_initialized(250, 7);
        uint32_t value = 0xA1B2C3D4;
        const Bytes bytes = WriteWith([&](StreamedWriter& writer) {
            writer.Transfer(prefix, "prefix");
            writer.Transfer(value, "value");
        });
        ASSERT_EQ(258u, bytes.size());
        // Checks the written bytes before any reading, so a failure further down points at the
        // reader and not the writer.
        EXPECT_EQ(Bytes({ 0xD4, 0xC3, 0xB2, 0xA1 }), Bytes(bytes.begin() + 254, bytes.end()));

        dynamic_array<uint8_t> readPrefix;
        uint32_t readValue = 0;
        EXPECT_EQ(258u, ReadWith<StreamedReader>(bytes, [&](StreamedReader& reader) {
            reader.Transfer(readPrefix, "prefix");
            reader.Transfer(readValue, "value");
        }));
        EXPECT_EQ(value, readValue);
        EXPECT_EQ(AsBytes(prefix), AsBytes(readPrefix));
    }

    // Both words of a reference are read under one bounds test; a range that
    // ends after the first word still yields that word (the instance ID of a
    // read without remapping), zeros for the second, and the reports of the
    // second word's read (past the data and past the range).
    TEST(StreamedBytes, AReferenceCutShortByTheRangeKeepsItsFirstWord)
    {
        LogCapture capture;
        PPtr<Object> reference;
        // Twelve bytes are wanted and eight exist, so the pair is read word by word. The first
        // word takes bytes 0 to 3; the second needs eight bytes and finds four, so the cursor
        // stays at 4 and the four bytes left are not used.
        EXPECT_EQ(4u, ReadValue<StreamedReader>({ 0xFA, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0 }, reference));
        EXPECT_EQ(-6, reference.GetInstanceID());
        for (int report = 0; report < 2; ++report)
            EXPECT_TRUE(capture.ExpectMessage(CorruptFileMessage("MemoryStream"), kLogTypeError));
    }

    // Turns a reference's two words into one instance ID that every byte
    // of both words changes; installed for its own life.
    class MixingTranslator : public ReferenceTranslator
    {
    public:
        // The initializer runs before the body, so m_Previous holds the translator installed until
        // now and the destructor can put it back. Two of these must be destroyed in the reverse
        // order of their creation, as nested scopes do, or a dead one would be reinstalled.
        MixingTranslator() : m_Previous(GetReferenceTranslator()) { SetReferenceTranslator(this); }
        ~MixingTranslator() override { SetReferenceTranslator(m_Previous); }
        // Reading a reference translates only from file words to an instance ID, so a fixed pair
        // is enough for this direction.
        FileIDAndPathID InstanceIDToFileIDAndPathID(int32_t) override { return { 0, 0 }; }
        int32_t FileIDAndPathIDToInstanceID(int32_t fileID, int64_t pathID) override
        {
            return Mix(fileID, pathID);
        }
        static int32_t Mix(int32_t fileID, int64_t pathID)
        {
            // A product bit depends only on pathID bits at or below its own position, so the top
            // bytes of pathID reach only the upper half. Folding that half down below brings them
            // into the 32-bit result. The arithmetic is unsigned, so overflow wraps, and the
            // uint32_t cast stops a negative fileID from spreading its sign into the upper half.
            const uint64_t mixed = uint64_t(pathID) * 0x9E3779B97F4A7C15ull + uint32_t(fileID);
            return int32_t(mixed ^ (mixed >> 32));
        }

    private:
        ReferenceTranslator* m_Previous;
    };

    // Bytes of value, in the other byte order when swapped.
    template<class T>
    void AppendWord(Bytes& bytes, T value, bool swapped)
    {
        // value is a copy, so reversing it leaves the caller's constant as it was. Unswapped means
        // the byte order of the machine running the test.
        if (swapped)
            SwapEndianBytes(value);
        const uint8_t* raw = reinterpret_cast<const uint8_t*>(&value);
        bytes.insert(bytes.end(), raw, raw + sizeof(T));
    }

    // Skips start bytes, then reads a reference and an int; returns the end.
    template<class Reader>
    uint64_t ReadReferenceAt(const Bytes& bytes, size_t start, PPtr<Object>& reference, int32_t& after)
    {
        // Without the serialized-file flag the reader would take the first word as the instance ID
        // and drop m_PathID, and the translator would never be called. The reversal of scalars
        // comes from the reader's type; the swap flag is passed to agree with it.
        const uint32_t flags = kTransferReadWriteFromSerializedFile | (std::is_same_v<Reader, SwappedStreamedReader> ? uint32_t(kTransferSwapEndianess) : 0u);
        return ReadWith<Reader>(bytes, [&](Reader& reader) {
            // Skip can place the reference at any offset, since neither a reference nor an int
            // aligns the cursor before it is read.
            reader.GetCachedReader().Skip(start);
            reader.Transfer(reference, "reference");
            reader.Transfer(after, "after");
        }, flags);
    }

    // A reference lying in the cursor's block is read inline, straight from
    // it; one that crosses the block edge takes the reading call. Both give
    // the same words, in either byte order, and leave the cursor on the
    // field after: the reference starts at each byte from well inside the
    // first 256-byte block to inside the second, so the pair, and the int
    // after it, lie before, across and after the edge.
    TEST(StreamedBytes, AReferenceReadsAlikeInsideABlockAndAcrossItsEdge)
    {
        MixingTranslator translator;
        // The sixteen bytes of these three values all differ from one another and from the 0x5A
        // filler, so a byte taken from the wrong place, or in the wrong order, changes a result.
        const int32_t kFileID = 0x0A0B0C0D;
        const int64_t kPathID = 0x0102030405060708;
        const int32_t kAfter = 0x11223344;
        // Starts of 236 to 244 keep the 12-byte pair in the first block; at 244 it fills bytes 244
        // to 255 and the int begins the second block. From 245 to 255 the pair crosses the edge,
        // and from 256 on it lies wholly in the second block. The int itself crosses at 241 to
        // 243.
        for (bool swapped : { false, true })
            for (size_t start = 236; start <= 260; ++start)
            {
                SCOPED_TRACE(testing::Message() << "reference at " << start << (swapped ? ", swapped" : ""));
                Bytes bytes(start, 0x5A);
                AppendWord(bytes, kFileID, swapped);
                AppendWord(bytes, kPathID, swapped);
                AppendWord(bytes, kAfter, swapped);
                PPtr<Object> reference;
                int32_t after = 0;
                // The reader is a template argument and must be known at compile time, so the
                // runtime flag picks between two instantiations.
                const uint64_t end = swapped ? ReadReferenceAt<SwappedStreamedReader>(bytes, start, reference, after)
                                             : ReadReferenceAt<StreamedReader>(bytes, start, reference, after);
                EXPECT_EQ(bytes.size(), end);
                EXPECT_EQ(MixingTranslator::Mix(kFileID, kPathID), reference.GetInstanceID());
                EXPECT_EQ(kAfter, after);
            }
    }

    // Blocks of bytes up to 32 long are copied inline, as two overlapping
    // halves of 8 or 16 bytes; shorter and longer ones by memcpy, and those
    // crossing the block edge by the slow path. Every length from 0 to 40,
    // inside the first 256-byte block and across its edge, reads back the
    // bytes written (none zero, so a byte left out shows) and leaves the
    // cursor on the int after.
    TEST(StreamedBytes, ByteBlocksOfEveryShortLengthReadAlikeInsideABlockAndAcrossItsEdge)
    {
        const int32_t kAfter = 0x11223344;
        // The first start keeps everything inside the block. The second puts the data at 256 -
        // length / 2, so the edge falls in its middle: for length 40 the count is at 232, the data
        // runs from 236 to 275, and 20 bytes lie on each side. Lengths 0 and 1 only touch the
        // edge, with the count ending at 255.
        for (uint32_t length = 0; length <= 40; ++length)
            for (size_t start : { size_t(4), size_t(252) - length / 2 })
            {
                SCOPED_TRACE(testing::Message() << length << " bytes, count at " << start);
                Bytes bytes(start, 0x5A);
                AppendWord(bytes, length, false);
                const std::string pattern = MakePattern(length, int(length));
                bytes.insert(bytes.end(), pattern.begin(), pattern.end());
                AppendWord(bytes, kAfter, false);
                dynamic_array<uint8_t> block;
                int32_t after = 0;
                EXPECT_EQ(bytes.size(), ReadWith<StreamedReader>(bytes, [&](StreamedReader& reader) {
                    reader.GetCachedReader().Skip(start);
                    // The array read takes the count and then moves the bytes with one ReadDirect,
                    // which is left out for a count of 0. No Align follows, so the int comes
                    // straight after the last byte at any offset.
                    reader.Transfer(block, "block");
                    reader.Transfer(after, "after");
                }));
                EXPECT_EQ(Bytes(pattern.begin(), pattern.end()), AsBytes(block));
                EXPECT_EQ(kAfter, after);
            }
    }

    // Bytes are given high byte first. The end position is checked as well, so a scalar read at
    // the wrong width fails even if its value happens to match.
    template<class T>
    void ExpectSwappedRead(const Bytes& bytes, T expected)
    {
        T value{};
        EXPECT_EQ(bytes.size(), ReadValue<SwappedStreamedReader>(bytes, value));
        EXPECT_EQ(expected, value);
    }

    TEST(SwappedStreamedReader, ReversesEveryMultiByteScalarWhole)
    {
        // Read without the swap these bytes would be 0x05000000; reversed as a whole they are 5.
        ExpectSwappedRead<int32_t>({ 0, 0, 0, 5 }, 5);
        ExpectSwappedRead<uint32_t>({ 0x80, 0, 0, 1 }, 0x80000001u);
        ExpectSwappedRead<uint16_t>({ 0x12, 0x34 }, 0x1234);
        ExpectSwappedRead<int16_t>({ 0xFF, 0xFE }, -2);
        ExpectSwappedRead<uint64_t>({ 1, 2, 3, 4, 5, 6, 7, 8 }, 0x0102030405060708ull);
        ExpectSwappedRead<int64_t>({ 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE }, -2);
        // Floating-point values are reversed as whole words too: 1.0f is 0x3F800000, so its bytes
        // arrive as 3F 80 00 00.
        ExpectSwappedRead<float>({ 0x3F, 0x80, 0, 0 }, 1.0f);
        ExpectSwappedRead<double>({ 0x40, 0, 0, 0, 0, 0, 0, 0 }, 2.0);
        ExpectSwappedRead<uint8_t>({ 0xAB }, 0xAB);
        // A bool takes the separate Read overload, which tests one byte and does no swap.
        ExpectSwappedRead<bool>({ 1 }, true);
    }

    // The payload ends at offset 4 + 5 = 9 and Align moves on to 12, where the int sits. Skipping
    // the bytes but not the padding would make the int start at 9.
    TEST(StreamedTypeless, NullBufferSkipsCountAndPadding)
    {
        uint8_t payload[5] = { 1, 2, 3, 4, 5 };
        int32_t after = 77;
        const Bytes bytes = WriteWith([&](StreamedWriter& writer) {
            uint32_t count = 5;
            writer.TransferTypelessSize(count, "payload");
            writer.TransferTypelessBytes(count, payload);
            writer.Transfer(after, "after");
        });
        EXPECT_EQ(Bytes({ 5, 0, 0, 0, 1, 2, 3, 4, 5, 0, 0, 0, 77, 0, 0, 0 }), bytes);

        for (bool withBuffer : { false, true })
        {
            uint8_t destination[5] = {};
            uint32_t count = 0;
            int32_t readAfter = 0;
            EXPECT_EQ(16u, ReadWith<StreamedReader>(bytes, [&](StreamedReader& reader) {
                reader.TransferTypelessSize(count, "payload");
                // Both branches of the typeless read end in the same Align, so the position after
                // it does not depend on whether there is a buffer.
                reader.TransferTypelessBytes(count, withBuffer ? destination : nullptr);
                reader.Transfer(readAfter, "after");
            }));
            EXPECT_EQ(5u, count);
            EXPECT_EQ(77, readAfter);
            EXPECT_EQ(withBuffer ? 1 : 0, destination[0]);
            EXPECT_EQ(withBuffer ? 5 : 0, destination[4]);
        }
    }

    // Compares memory and not values, so floats must match bit for bit: 0.0f and -0.0f count as
    // different here.
    template<class T>
    bool SameArrays(const dynamic_array<T>& a, const dynamic_array<T>& b)
    {
        return AsBytes(a) == AsBytes(b);
    }

    // A non-empty list gives an array that already owns storage under the default label. The label
    // test and the corrupt-count test rely on that: one expects the label to stay, the other the
    // capacity.
    template<class T>
    dynamic_array<T> MakeArray(std::initializer_list<T> values)
    {
        dynamic_array<T> array;
        for (const T& v : values)
            array.push_back(v);
        return array;
    }

    bool SameVectors(const dynamic_array<Vector3f>& a, const dynamic_array<Vector3f>& b)
    {
        return SameArrays(a, b);
    }

    TEST(StreamedContainers, ContainerRowsWriteAndReadBack)
    {
        SCOPED_TRACE("byte array");
        // The total is 7 bytes: an array of bytes is not padded at its end, while a string is.
        ExpectLayout(MakeArray<uint8_t>({ 9, 8, 7 }), { 3, 0, 0, 0, 9, 8, 7 }, SameArrays<uint8_t>);
        SCOPED_TRACE("32-bit array");
        ExpectLayout(MakeArray<uint32_t>({ 1, 0x01020304 }), { 2, 0, 0, 0, 1, 0, 0, 0, 4, 3, 2, 1 }, SameArrays<uint32_t>);
        SCOPED_TRACE("vector array");
        // The count is of vectors and not of floats: 1, then three floats of 4 bytes each, 16
        // bytes in all.
        ExpectLayout(MakeArray<Vector3f>({ Vector3f(1.0f, 2.0f, -2.0f) }),
            { 1, 0, 0, 0, 0, 0, 0x80, 0x3F, 0, 0, 0, 0x40, 0, 0, 0, 0xC0 }, SameVectors);
        SCOPED_TRACE("string, padded by its Align");
        ExpectLayout(core::string("ab"), { 2, 0, 0, 0, 'a', 'b', 0, 0 });
        SCOPED_TRACE("string vector: padding after each string");
        // Each string pads itself, so the next length starts on a multiple of 4: 4 for the count,
        // 4 + 1 + 3 for "a", and 4 + 4 for "bcde", which needs no padding, make 20 bytes.
        ExpectLayout(std::vector<core::string>{ core::string("a"), core::string("bcde") },
            { 2, 0, 0, 0, 1, 0, 0, 0, 'a', 0, 0, 0, 4, 0, 0, 0, 'b', 'c', 'd', 'e' });
    }

    TEST(StreamedContainers, SwappedReaderSwapsEachElement)
    {
        dynamic_array<uint32_t> values;
        // Scalars are read as one block and then reversed one by one, so the elements keep their
        // order while the bytes within each turn round.
        ReadValue<SwappedStreamedReader>({ 0, 0, 0, 2, 0, 0, 0, 1, 1, 2, 3, 4 }, values);
        EXPECT_TRUE(SameArrays(MakeArray<uint32_t>({ 1, 0x01020304 }), values));

        dynamic_array<Vector3f> vectors;
        // The swapped reader does not take vectors as a block even if their traits allow it. Each
        // goes through its own Transfer, which reverses the three floats separately; reversing a
        // vector's bytes as one run would also exchange x and z.
        ReadValue<SwappedStreamedReader>({ 0, 0, 0, 1, 0x3F, 0x80, 0, 0, 0x40, 0, 0, 0, 0xC0, 0, 0, 0 }, vectors);
        EXPECT_TRUE(SameVectors(MakeArray<Vector3f>({ Vector3f(1.0f, 2.0f, -2.0f) }), vectors));

        std::vector<core::string> strings;
        // The outer count and the length of each string are reversed, but the characters are
        // single bytes and stay in order.
        ReadValue<SwappedStreamedReader>({ 0, 0, 0, 2, 0, 0, 0, 1, 'a', 0, 0, 0, 0, 0, 0, 4, 'b', 'c', 'd', 'e' }, strings);
        EXPECT_EQ((std::vector<core::string>{ core::string("a"), core::string("bcde") }), strings);
    }

    TEST(StreamedContainers, EmptyArrayReadLeavesNoStorageAndTheReadersLabel)
    {
        dynamic_array<uint32_t> values;
        // The test shows nothing unless the array starts under a different label than the
        // reader's.
        ASSERT_NE(kMemSerialization, values.get_memory_label());
        // The array has no storage and a different label, so ResizeForRead remakes it under the
        // reader's label before resizing it to 0, which allocates nothing.
        ReadValue<StreamedReader>({ 0, 0, 0, 0 }, values, 0, kMemSerialization);
        EXPECT_EQ(nullptr, values.data());
        EXPECT_EQ(0u, values.capacity());
        EXPECT_EQ(kMemSerialization, values.get_memory_label());

        // An array that has storage keeps its label.
        dynamic_array<uint32_t> filled = MakeArray<uint32_t>({ 1 });
        // Here data() is not null, so the relabelling is skipped: the storage belongs to the label
        // it was allocated under, and changing that would free it under the wrong one.
        ReadValue<StreamedReader>({ 1, 0, 0, 0, 5, 0, 0, 0 }, filled, 0, kMemSerialization);
        EXPECT_EQ(kMemDynamicArray, filled.get_memory_label());
        EXPECT_EQ(5u, filled[0]);
    }

    // Fault 1: a count that cannot fit in the data left leaves the container
    // empty without allocating, reports the corrupt data, and every later
    // read yields zeros.
    template<class Reader, class Steps>
    void ExpectCorruptCountRefused(const Bytes& bytes, Steps steps)
    {
        // Must be in place before the read, since the reports come during it.
        LogCapture capture;
        ReadWith<Reader>(bytes, steps);
        const std::vector<CapturedLogMessage> messages = capture.GetMessages();
        ASSERT_FALSE(messages.empty());
        // One report from the one bounds check; nothing per element.
        EXPECT_LE(messages.size(), 3u);
        for (size_t i = 0; i < messages.size(); ++i)
            capture.ExpectMessage(CorruptFileMessage("MemoryStream"), kLogTypeError);
    }

    // Puts the given count ahead of eight bytes of data and tries it on each kind of counted read:
    // bytes moved as a block, a string, a typeless size, strings read one by one, and vectors.
    // countBytes must already be in the byte order that Reader expects.
    template<class Reader>
    void ExpectEveryCorruptCountRefused(const Bytes& countBytes)
    {
        Bytes bytes = countBytes;
        bytes.insert(bytes.end(), { 'a', 'b', 'c', 'd', 9, 0, 0, 0 });
        {
            dynamic_array<uint8_t> array = MakeArray<uint8_t>({ 1 });
            // Starts at -1 so that the 0 checked below must have been stored by the read after the
            // refused count. Had the cursor merely moved on, the bytes that follow would have
            // given a nonzero value.
            int32_t after = -1;
            ExpectCorruptCountRefused<Reader>(bytes, [&](Reader& reader) {
                reader.Transfer(array, "array");
                reader.Transfer(after, "after");
            });
            EXPECT_TRUE(array.empty());
            // Clearing sets the size to 0 but keeps the one element of storage, so a capacity of 1
            // shows that the array was neither grown nor freed.
            EXPECT_EQ(1u, array.capacity());
            EXPECT_EQ(0, after);
        }
        {
            core::string text("kept?");
            ExpectCorruptCountRefused<Reader>(bytes, [&](Reader& reader) { reader.Transfer(text, "text"); });
            EXPECT_TRUE(text.empty());
        }
        {
            uint32_t count = 1;
            ExpectCorruptCountRefused<Reader>(bytes, [&](Reader& reader) {
                reader.TransferTypelessSize(count, "data");
                // The refused size comes back as 0, and a count of 0 makes this call do nothing,
                // so no bytes are skipped.
                reader.TransferTypelessBytes(count, nullptr);
            });
            EXPECT_EQ(0u, count);
        }
        {
            std::vector<core::string> strings;
            ExpectCorruptCountRefused<Reader>(bytes, [&](Reader& reader) { reader.Transfer(strings, "strings"); });
            EXPECT_TRUE(strings.empty());
            // This vector began without storage, so a capacity of 0 shows that the resize was
            // never reached.
            EXPECT_EQ(0u, strings.capacity());
        }
        {
            dynamic_array<Vector3f> vectors;
            ExpectCorruptCountRefused<Reader>(bytes, [&](Reader& reader) { reader.Transfer(vectors, "vectors"); });
            EXPECT_EQ(nullptr, vectors.data());
        }
    }

    TEST(StreamedCountCheck, CorruptCountsLeaveContainersEmpty)
    {
        SCOPED_TRACE("native");
        // The largest positive 32-bit count, 2147483647, against eight bytes of data. The swapped
        // case below gives the same number high byte first.
        ExpectEveryCorruptCountRefused<StreamedReader>({ 0xFF, 0xFF, 0xFF, 0x7F });
        SCOPED_TRACE("swapped");
        ExpectEveryCorruptCountRefused<SwappedStreamedReader>({ 0x7F, 0xFF, 0xFF, 0xFF });
        SCOPED_TRACE("negative count");
        // The count is read as -1 and then converted to unsigned, which makes it 4294967295, so
        // the same comparison refuses it without a separate test for negative counts.
        ExpectEveryCorruptCountRefused<StreamedReader>({ 0xFF, 0xFF, 0xFF, 0xFF });
    }

    // Fixes the boundary of the check: 2 strings times 4 bytes is exactly the 8 bytes left, so
    // equality has to pass. With one byte fewer the same count would be refused.
    TEST(StreamedCountCheck, CountThatExactlyFitsIsRead)
    {
        // Two strings of at least 4 bytes each need 8 bytes after the count.
        std::vector<core::string> strings;
        LogCapture capture;
        // The two zero words after the count are the lengths of two empty strings, which need no
        // characters and no padding.
        ReadValue<StreamedReader>({ 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, strings);
        EXPECT_EQ(2u, strings.size());
        EXPECT_TRUE(capture.GetMessages().empty());
    }
}
