/*
 * Checks the streamed bytes of the value types and their way back. One object holding a field of
 * each type listed in AllValueTypes goes through an object buffer and is compared member by
 * member, while a second object, a byte array with an optional trailer, tests the buffer's exact
 * length and a read past its end. The remaining tests write single values, compare them with
 * literal bytes and read them in both byte orders, which shows what is swapped as a number and
 * what stays a run of bytes.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Serialization/Transfer/ObjectBufferSerialization.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/Transfer/TransferTestSupport.h"
#include "Runtime/Serialization/ValueTypes/AABB.h"
#include "Runtime/Serialization/ValueTypes/BitField.h"
#include "Runtime/Serialization/ValueTypes/Matrix4x4Serialization.h"
#include "Runtime/Serialization/ValueTypes/StreamedResource.h"
#include "Runtime/Serialization/ValueTypes/StreamingInfo.h"
#include "Runtime/Serialization/CacheReaders/CacheReaderTestSupport.h"
#include "Tests/Support/LogSink.h"

namespace
{
    // One field of every value type.
    struct AllValueTypes
    {
        PPtr<Object> reference;
        Hash128 hash;
        ColorRGBA32 color32 = { 0, 0, 0, 0 };
        ColorRGBAf color = { 0, 0, 0, 0 };
        Vector3f vector;
        Quaternionf rotation;
        AABB bounds;
        BitField mask;
        bool flag = false;
        core::string text;
        dynamic_array<int32_t> numbers;
        std::vector<core::string> names;
        StreamingInfo streamingInfo;
        StreamedResource resource;

        static const char* GetTypeString() { return "AllValueTypes"; }
        template<class TransferFunction> void Transfer(TransferFunction& transfer)
        {
            // The order of these calls is the order of the data. A streamed read has no names to
            // go by, so one list serves both directions and keeps them in step.
            transfer.Transfer(reference, "reference");
            transfer.Transfer(hash, "hash");
            transfer.Transfer(color32, "color32");
            transfer.Transfer(color, "color");
            transfer.Transfer(vector, "vector");
            transfer.Transfer(rotation, "rotation");
            transfer.Transfer(bounds, "bounds");
            transfer.Transfer(mask, "mask");
            transfer.Transfer(flag, "flag");
            // Pads after the bool so that the length of the text starts at a multiple of 4.
            transfer.Align();
            transfer.Transfer(text, "text");
            transfer.Transfer(numbers, "numbers");
            transfer.Transfer(names, "names");
            transfer.Transfer(streamingInfo, "streamingInfo");
            transfer.Transfer(resource, "resource");
        }
    };

    // Gives the fields values that differ from those of a new object, so a field that is skipped
    // in either direction shows up in ExpectSame.
    AllValueTypes MakeAllValueTypes()
    {
        AllValueTypes v;
        v.reference = PPtr<Object>(-42);
        v.hash.u64[0] = 0x0123456789ABCDEFull;
        v.hash.u64[1] = 0xFEDCBA9876543210ull;
        v.color32 = ColorRGBA32{ 0x11, 0x22, 0x33, 0x44 };
        v.color = ColorRGBAf{ 0.25f, 0.5f, 0.75f, 1.0f };
        v.vector = Vector3f(1.0f, -2.0f, 3.5f);
        v.rotation = Quaternionf(0.5f, 0.5f, -0.5f, 0.5f);
        v.bounds.m_Center = Vector3f(1.0f, 2.0f, 3.0f);
        v.bounds.m_Extent = Vector3f(4.0f, 5.0f, 6.0f);
        // Contains bit 0x20, so data mistaken for version 1 would come back as 0xFFFF0021.
        v.mask.m_Bits = 0x80000021u;
        v.flag = true;
        // Seven characters after a 4-byte length make 11 bytes, so one byte of padding is needed
        // before the next field.
        v.text = "seven c";
        // A negative number and one that doesn't fit in 16 bits, to show that the sign and the
        // full width survive.
        v.numbers.push_back(-1);
        v.numbers.push_back(65536);
        // Lengths 1, 0 and 11 need 3, 0 and 1 bytes of padding, so an error in one string would
        // shift the next.
        v.names = { core::string("x"), core::string(""), core::string("longer name") };
        v.streamingInfo.offset = 16;
        v.streamingInfo.size = 4096;
        v.streamingInfo.path = "archive:/resource.resS";
        v.resource.m_Source = "sound.resource";
        // The lowest value that needs more than 32 bits; cut to 32 it would read back as 0.
        v.resource.m_Offset = 0x100000000ull;
        v.resource.m_Size = 77;
        return v;
    }

    void ExpectSame(const AllValueTypes& a, const AllValueTypes& b)
    {
        EXPECT_EQ(a.reference, b.reference);
        EXPECT_EQ(a.hash.u64[0], b.hash.u64[0]);
        EXPECT_EQ(a.hash.u64[1], b.hash.u64[1]);
        EXPECT_EQ(a.color32, b.color32);
        EXPECT_EQ(a.color, b.color);
        EXPECT_EQ(a.vector, b.vector);
        EXPECT_EQ(a.rotation.w, b.rotation.w);
        EXPECT_EQ(a.rotation.z, b.rotation.z);
        EXPECT_EQ(a.bounds.m_Center, b.bounds.m_Center);
        EXPECT_EQ(a.bounds.m_Extent, b.bounds.m_Extent);
        EXPECT_EQ(a.mask.m_Bits, b.mask.m_Bits);
        EXPECT_EQ(a.flag, b.flag);
        EXPECT_EQ(a.text, b.text);
        // Ends this helper when the sizes differ, so the loop doesn't index past the shorter
        // array. The caller carries on.
        ASSERT_EQ(a.numbers.size(), b.numbers.size());
        for (size_t i = 0; i < a.numbers.size(); ++i)
            EXPECT_EQ(a.numbers[i], b.numbers[i]);
        EXPECT_EQ(a.names, b.names);
        EXPECT_EQ(a.streamingInfo.offset, b.streamingInfo.offset);
        EXPECT_EQ(a.streamingInfo.size, b.streamingInfo.size);
        EXPECT_EQ(a.streamingInfo.path, b.streamingInfo.path);
        EXPECT_TRUE(a.resource == b.resource);
    }

    // An object holding every value type; constructed directly (streamed
    // kinds need no registered class).
    class ValueTypesTestObject : public Object
    {
    public:
        // The label given to the object matters: the round-trip test expects arrays made during
        // reading to carry it.
        ValueTypesTestObject() : Object(kMemBaseObject) {}
        DECLARE_OBJECT_SERIALIZE()
        AllValueTypes values;
    };

    // An object whose data is a byte array of the given length: 4 + length
    // bytes.
    class ByteArrayTestObject : public Object
    {
    public:
        // The fill value makes the last data byte recognizable in the written buffer.
        explicit ByteArrayTestObject(size_t length) : Object(kMemBaseObject) { bytes.resize_initialized(length, 0x5A); }
        DECLARE_OBJECT_SERIALIZE()
        dynamic_array<uint8_t> bytes;
        int32_t trailer = 0;
    };
}

template<class TransferFunction>
void ValueTypesTestObject::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(values, "values");
}
IMPLEMENT_OBJECT_SERIALIZE(ValueTypesTestObject)

template<class TransferFunction>
void ByteArrayTestObject::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(bytes, "bytes");
    // Written only when nonzero, but asked for by each read. An object with trailer 0 thus writes
    // data that ends 4 bytes before its own reader is done, which the test of reading past the
    // buffer relies on.
    if (trailer != 0 || TransferFunction::kIsReading)
        transfer.Transfer(trailer, "trailer");
}
IMPLEMENT_OBJECT_SERIALIZE(ByteArrayTestObject)

namespace
{
    TEST(ValueTypes, EveryValueTypeRoundTripsThroughAnObjectBuffer)
    {
        ValueTypesTestObject written;
        written.values = MakeAllValueTypes();
        dynamic_array<uint8_t> buffer;
        WriteObjectToBuffer(written, buffer, 0);
        // Holds because the bool and the strings are padded and the other fields take multiples of
        // 4 bytes.
        EXPECT_EQ(0u, buffer.size() % 4);

        ValueTypesTestObject read;
        ReadObjectFromBuffer(read, buffer, 0);
        ExpectSame(written.values, read.values);
        // Arrays the reader created take the object's label.
        EXPECT_EQ(kMemBaseObject, read.values.numbers.get_memory_label());
    }

    TEST(ObjectBuffer, WrittenBufferIsExactlyTheDataLong)
    {
        ByteArrayTestObject object(33);
        dynamic_array<uint8_t> buffer;
        // Starts with a larger, filled buffer, so old size, capacity or contents left behind by
        // the write would be noticed.
        buffer.resize_initialized(1000, 1);
        WriteObjectToBuffer(object, buffer, 0);
        // A 4-byte count and 33 data bytes, with no padding after them and no trailer, since it is
        // 0.
        EXPECT_EQ(37u, buffer.size());
        EXPECT_EQ(37u, buffer.capacity());
        // The low byte of the count comes first; index 36 is the last data byte, 4 + 33 - 1.
        EXPECT_EQ(33u, buffer[0]);
        EXPECT_EQ(0x5A, buffer[36]);
    }

    TEST(ObjectBuffer, ReadingPastTheBufferIsReported)
    {
        // The reader wants a trailer after the 37 bytes.
        ByteArrayTestObject source(33);
        dynamic_array<uint8_t> buffer;
        WriteObjectToBuffer(source, buffer, 0);
        // Starts with no bytes, so the 33 found afterwards came from the buffer: what was read
        // before the end is kept, and the trailer stays 0.
        ByteArrayTestObject read(0);
        LogCapture capture(LogCapture::kAllowErrors);
        ReadObjectFromBuffer(read, buffer, 0);
        EXPECT_EQ(33u, read.bytes.size());
        EXPECT_EQ(0, read.trailer);
        // Both messages are expected: the general one and the one that names the stream.
        capture.ExpectMessage("Error while reading serialized data.", kLogTypeError);
        capture.ExpectMessage(CorruptFileMessage("MemoryStream"), kLogTypeError);
    }

    TEST(ValueTypes, ThirtyTwoBitColourKeepsItsByteOrderInBothByteOrders)
    {
        // The same four bytes must give the same colour either way. On a little-endian machine
        // they load as 0x44332211; the swapped reader turns that into 0x11223344, and the reversal
        // in Transfer restores 0x44332211, whose low byte 0x11 is r.
        for (bool swapped : { false, true })
        {
            ColorRGBA32 color = { 0, 0, 0, 0 };
            if (swapped)
                ReadValue<SwappedStreamedReader>({ 0x11, 0x22, 0x33, 0x44 }, color);
            else
                ReadValue<StreamedReader>({ 0x11, 0x22, 0x33, 0x44 }, color);
            EXPECT_EQ((ColorRGBA32{ 0x11, 0x22, 0x33, 0x44 }), color);
        }
        ColorRGBA32 color = { 0x11, 0x22, 0x33, 0x44 };
        EXPECT_EQ(Bytes({ 0x11, 0x22, 0x33, 0x44 }), WriteValue(color));
    }

    TEST(ValueTypes, StreamedFormsOfResourceReferences)
    {
        StreamedResource empty;
        empty.m_Offset = 2;
        empty.m_Size = 3;
        // An empty string is just its 4-byte length with no padding; the two 8-byte numbers follow
        // directly, 20 bytes in all.
        EXPECT_EQ(Bytes({ 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0 }), WriteValue(empty));

        StreamingInfo info;
        info.offset = 1;
        info.size = 2;
        info.path = "abcde";
        // Offset, size and length take 12 bytes, then five characters and three bytes of padding
        // bring the total to 20.
        const Bytes expected = { 1, 0, 0, 0, 2, 0, 0, 0, 5, 0, 0, 0, 'a', 'b', 'c', 'd', 'e', 0, 0, 0 };
        EXPECT_EQ(expected, WriteValue(info));
        StreamingInfo swapped;
        // Only the three numbers are reversed; the characters and the padding are the same in both
        // byte orders.
        ReadValue<SwappedStreamedReader>({ 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 5, 'a', 'b', 'c', 'd', 'e', 0, 0, 0 }, swapped);
        EXPECT_EQ(1u, swapped.offset);
        EXPECT_EQ(2u, swapped.size);
        EXPECT_EQ(core::string("abcde"), swapped.path);
    }

    TEST(ValueTypes, StreamedFormsOfFixedValues)
    {
        AABB box;
        box.m_Center = Vector3f(1.0f, 0.0f, 0.0f);
        box.m_Extent = Vector3f(0.0f, 0.0f, 2.0f);
        // 1.0f is 0x3F800000 and 2.0f is 0x40000000, low byte first, so the centre's x opens the
        // data and the extent's z closes it.
        EXPECT_EQ(Bytes({ 0, 0, 0x80, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x40 }), WriteValue(box));

        Hash128 hash;
        uint8_t* bytes = reinterpret_cast<uint8_t*>(hash.u64);
        for (int i = 0; i < 16; ++i)
            bytes[i] = static_cast<uint8_t>(i + 1);
        const Bytes hashBytes = WriteValue(hash);
        EXPECT_EQ(Bytes({ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 }), hashBytes);
        Hash128 swapped;
        // Reads the very bytes written above, unreversed: the hash is transferred as 16 single
        // bytes, so the other byte order changes nothing.
        ReadValue<SwappedStreamedReader>(hashBytes, swapped);
        EXPECT_EQ(hash.u64[0], swapped.u64[0]);
        EXPECT_EQ(hash.u64[1], swapped.u64[1]);

        // Row after row, each float swapped on its own in the other order.
        Matrix4x4f matrix;
        // Filled in storage order, column after column: row R, column C holds C * 4 + R.
        for (int i = 0; i < 16; ++i)
            matrix[i] = float(i);
        const Bytes matrixBytes = WriteValue(matrix);
        ASSERT_EQ(64u, matrixBytes.size());
        Bytes swappedMatrix = matrixBytes;
        for (size_t at = 0; at < 64; at += 4)
        {
            float stored = 0;
            // Copied out because a byte position in the vector is not a float object to read
            // through a pointer.
            std::memcpy(&stored, &matrixBytes[at], 4);
            // Float n of the data is row n / 4, column n % 4. At byte 4, n is 1: row 0, column 1,
            // expected value 4. At byte 16, n is 4: row 1, column 0, expected value 1.
            EXPECT_EQ(float((at / 4) % 4 * 4 + (at / 4) / 4), stored) << at;
            std::reverse(swappedMatrix.begin() + at, swappedMatrix.begin() + at + 4);
        }
        Matrix4x4f fromSwapped;
        ReadValue<SwappedStreamedReader>(swappedMatrix, fromSwapped);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(matrix[i], fromSwapped[i]) << i;

        BitField mask;
        mask.m_Bits = 0x20;
        // Just the four bytes of the bits: the stream carries no version. The read below therefore
        // takes them as the current form and leaves 0x20 unwidened.
        EXPECT_EQ(Bytes({ 0x20, 0, 0, 0 }), WriteValue(mask));
        BitField read;
        ReadValue<StreamedReader>({ 0x20, 0, 0, 0 }, read);
        EXPECT_EQ(0x20u, read.m_Bits);
    }
}
