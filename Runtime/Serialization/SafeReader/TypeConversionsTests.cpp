/*
 * Checks the conversions by reading small byte arrays through the safe reader and comparing the
 * results with worked values. SafeReadConverted covers plain fields through Transfer, while
 * ReadTypeRecord opens a "Type*" field and calls the converter itself. The fixture registers the
 * default conversions before each of its tests. The last test works on the shared table directly,
 * empties it and fills it again.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include "Runtime/Objects/Types/TypeRecord.h"
#include "Runtime/Objects/Types/TypeRegistry.h"
#include "Runtime/Serialization/SafeReader/SafeReaderTestSupport.h"
#include "Runtime/Serialization/SafeReader/TypeConversions.h"
#include "Runtime/Serialization/TypeTree/TypeTreeTestSupport.h"

namespace
{
    class TypeConversions : public ::testing::Test
    {
    protected:
        // Registering again merely overwrites the same pairs, so the fixture needs no clean-up
        // between tests.
        void SetUp() override { RegisterDefaultTypeConversions(); }
    };

    // One stored field "value" of storedType holding the little-endian
    // bytes, read (in the byte order asked for) into requested, which the
    // conversion fills or leaves as it was.
    template<class T>
    T SafeReadConverted(const char* storedType, Bytes littleEndian, bool bigEndian, T initial)
    {
        TypeTree tree;
        // The child's size is the number of bytes passed in, so a row must give exactly as many as
        // its stored type has: two for "UInt16", eight for "UInt64".
        BuildTestTypeTree(tree, { { 0, "Holder", "Base", -1 }, { 1, storedType, "value", int32_t(littleEndian.size()) } });
        Bytes bytes = littleEndian;
        // Reversing the whole array equals swapping the field only because the tree has a single
        // field: 34 12 becomes 12 34, which reads as 0x1234 again.
        if (bigEndian)
            std::reverse(bytes.begin(), bytes.end());
        T value = initial;
        SafeReadWith(tree, bytes, [&](SafeReader& reader) {
            reader.BeginField("Base", "Holder", nullptr, true);
            reader.Transfer(value, "value");
            reader.EndField();
        }, bigEndian ? uint32_t(kTransferSwapEndianess) : 0u);
        return value;
    }

    struct IntegerRow
    {
        const char* stored;
        Bytes bytes;
        const char* requested;
        // Holds unsigned 64-bit results by their bits, so 0xFFFFFFFFFFFFFF80 is kept as -128.
        int64_t expected;
    };

    // Picks the C++ type that matches the requested name and widens the result to int64_t. No row
    // expects 0x55 (85), so an integer conversion that writes nothing shows up as a mismatch. An
    // "unsigned int" widens without sign, so 0xFFFF8000 stays positive.
    int64_t ReadIntegerRow(const IntegerRow& row, bool bigEndian)
    {
        const std::string requested = row.requested;
        if (requested == "UInt64")
            return int64_t(SafeReadConverted<uint64_t>(row.stored, row.bytes, bigEndian, 0x55));
        if (requested == "SInt64")
            return SafeReadConverted<int64_t>(row.stored, row.bytes, bigEndian, 0x55);
        if (requested == "int")
            return SafeReadConverted<int32_t>(row.stored, row.bytes, bigEndian, 0x55);
        if (requested == "unsigned int")
            return SafeReadConverted<uint32_t>(row.stored, row.bytes, bigEndian, 0x55);
        if (requested == "UInt16")
            return SafeReadConverted<uint16_t>(row.stored, row.bytes, bigEndian, 0x55);
        if (requested == "SInt16")
            return SafeReadConverted<int16_t>(row.stored, row.bytes, bigEndian, 0x55);
        if (requested == "UInt8")
            return SafeReadConverted<uint8_t>(row.stored, row.bytes, bigEndian, 0x55);
        if (requested == "SInt8")
            return SafeReadConverted<int8_t>(row.stored, row.bytes, bigEndian, 0x55);
        // Takes whatever name matched nothing above, so a new requested type needs its own branch
        // or it is read as a bool.
        return SafeReadConverted<bool>(row.stored, row.bytes, bigEndian, false);
    }

    TEST_F(TypeConversions, IntegerTypesExtendBySignOfStoredTypeAndTruncate)
    {
        // The stored type's sign decides the upper bits: 0xFF gives -1 from "SInt8" but 255 from
        // "UInt8". Narrowing keeps the low end, so the "UInt64" 0x100000002 gives 2 as "unsigned
        // int". The "int" bytes 0, 1, 0, 0 are 256, which catches a bool conversion that looks at
        // the lowest byte alone.
        const IntegerRow rows[] = {
            { "SInt8", { 0xFF }, "int", -1 },
            { "UInt8", { 0xFF }, "int", 255 },
            { "SInt8", { 0x80 }, "UInt64", int64_t(0xFFFFFFFFFFFFFF80ull) },
            { "SInt16", { 0xFE, 0xFF }, "UInt64", -2 },
            { "UInt16", { 0xFF, 0xFF }, "SInt64", 65535 },
            { "UInt16", { 0x34, 0x12 }, "int", 0x1234 },
            { "SInt16", { 0x00, 0x80 }, "unsigned int", 0xFFFF8000 },
            { "int", { 0x78, 0x56, 0x34, 0x12 }, "UInt8", 0x78 },
            { "int", { 0x78, 0x56, 0x34, 0x12 }, "SInt16", 0x5678 },
            { "int", { 0xFF, 0xFF, 0xFF, 0xFF }, "SInt64", -1 },
            { "int", { 0xFF, 0xFF, 0xFF, 0xFF }, "UInt16", 0xFFFF },
            { "unsigned int", { 0xFF, 0xFF, 0xFF, 0xFF }, "SInt64", 0xFFFFFFFF },
            { "unsigned int", { 0x80, 0, 0, 0 }, "SInt8", -128 },
            { "UInt64", { 2, 0, 0, 0, 1, 0, 0, 0 }, "unsigned int", 2 },
            { "UInt64", { 0, 0, 0, 0, 0, 0, 0, 0x80 }, "SInt64", INT64_MIN },
            { "int", { 0, 1, 0, 0 }, "bool", 1 },
            { "int", { 0, 0, 0, 0 }, "bool", 0 },
            { "UInt64", { 0, 0, 0, 0, 0, 0, 0, 1 }, "bool", 1 },
            { "bool", { 1 }, "int", 1 },
            { "bool", { 2 }, "UInt8", 2 },
            { "bool", { 0 }, "SInt64", 0 },
            { "SInt8", { 0xFE }, "SInt8", -2 },
        };
        // Both byte orders must give the same results, since the reader swaps the stored value
        // before it is converted. For one-byte rows the reversal changes nothing.
        for (bool bigEndian : { false, true })
            for (const IntegerRow& row : rows)
                EXPECT_EQ(row.expected, ReadIntegerRow(row, bigEndian))
                    << row.stored << " -> " << row.requested << (bigEndian ? " big-endian" : " little-endian");
    }

    TEST_F(TypeConversions, FloatingPointConversions)
    {
        // 7, -2 and 1.5 are exact in both float and double, so plain equality works without a
        // tolerance.
        for (bool bigEndian : { false, true })
        {
            EXPECT_EQ(7.0f, SafeReadConverted<float>("int", { 7, 0, 0, 0 }, bigEndian, 0.0f));
            EXPECT_EQ(-2.0f, SafeReadConverted<float>("int", { 0xFE, 0xFF, 0xFF, 0xFF }, bigEndian, 0.0f));
            // 1.5f and 1.5 as stored bytes.
            EXPECT_EQ(1.5, SafeReadConverted<double>("float", { 0, 0, 0xC0, 0x3F }, bigEndian, 0.0));
            EXPECT_EQ(1.5f, SafeReadConverted<float>("double", { 0, 0, 0, 0, 0, 0, 0xF8, 0x3F }, bigEndian, 0.0f));
        }
    }

    TEST_F(TypeConversions, PairsWithoutConversionLeaveTheValue)
    {
        // "SInt64" is no stored type of any conversion.
        EXPECT_EQ(0x55, SafeReadConverted<int32_t>("SInt64", { 1, 0, 0, 0, 0, 0, 0, 0 }, false, 0x55));
        // A conversion would have given 1.0f, so the unchanged 9.0f shows that nothing was
        // written.
        EXPECT_EQ(9.0f, SafeReadConverted<float>("UInt8", { 1 }, false, 9.0f));
        // Asking the table directly ties the unchanged values above to a missing entry rather than
        // to a read that failed for another reason.
        EXPECT_EQ(nullptr, FindTypeConversion("SInt64", "int"));
        EXPECT_EQ(nullptr, FindTypeConversion("float", "int"));
    }

    // A class identifier read into a "Type*" field (scalar read pattern).
    const TypeRecord* ReadTypeRecord(const char* storedType, Bytes bytes)
    {
        TypeTree tree;
        BuildTestTypeTree(tree, { { 0, "Holder", "Base", -1 }, { 1, storedType, "m_Type", int32_t(bytes.size()) } });
        // A marker that is neither null nor a real record and is never dereferenced. A null result
        // therefore proves that the converter wrote it.
        const TypeRecord* record = reinterpret_cast<const TypeRecord*>(uintptr_t(0x10));
        SafeReadWith(tree, bytes, [&](SafeReader& reader) {
            reader.BeginField("Base", "Holder", nullptr, true);
            ConversionFunction conversion = nullptr;
            // The mismatch result comes with the converter for the pair. It has to run before
            // EndField, because it reads at the position of the field that is open.
            EXPECT_EQ(kSafeReadTypeMismatch, reader.BeginField("m_Type", "Type*", &conversion, false));
            EXPECT_NE(nullptr, conversion);
            // EXPECT_NE lets the test go on after a failure, so this guard prevents a call through
            // null and both EndField calls still close their fields.
            if (conversion != nullptr)
                conversion(&record, reader);
            reader.EndField();
            reader.EndField();
        });
        return record;
    }

    TEST_F(TypeConversions, ClassIdentifiersBecomeTypeRecords)
    {
        // All bits set means no class in each stored width: "UInt16" gets there by its special
        // case, the signed types by their value and "unsigned int" by the cast.
        EXPECT_EQ(nullptr, ReadTypeRecord("UInt16", { 0xFF, 0xFF }));
        EXPECT_EQ(nullptr, ReadTypeRecord("SInt16", { 0xFF, 0xFF }));
        EXPECT_EQ(nullptr, ReadTypeRecord("int", { 0xFF, 0xFF, 0xFF, 0xFF }));
        EXPECT_EQ(nullptr, ReadTypeRecord("unsigned int", { 0xFF, 0xFF, 0xFF, 0xFF }));

        TypeRegistry& registry = GetTypeRegistry();
        // Identifier 0 belongs to a registered class, so a field of zero bytes must give that
        // record and not null.
        const TypeRecord* object = registry.FindTypeByClassID(0);
        ASSERT_NE(nullptr, object);
        EXPECT_EQ(object, ReadTypeRecord("UInt16", { 0, 0 }));
        EXPECT_EQ(object, ReadTypeRecord("int", { 0, 0, 0, 0 }));

        // 0x7654 = 30292: no class has it.
        ASSERT_EQ(nullptr, registry.FindTypeByClassID(30292));
        // 0x7654 is below 0x8000 and so stays positive as "SInt16". This read makes the
        // placeholder, and the registry call after it must return the same record rather than a
        // second one.
        const TypeRecord* placeholder = ReadTypeRecord("SInt16", { 0x54, 0x76 });
        EXPECT_EQ(registry.GetOrCreateTypeForClassID(30292), placeholder);
        ASSERT_NE(nullptr, placeholder);
        EXPECT_STREQ("[UNREGISTERED]", placeholder->className);
    }

    TEST(TypeConversionTable, RegisterReplacesAndClearEmpties)
    {
        ConversionFunction first = [](void*, SafeReader&) { return true; };
        // The bodies differ, so the two functions keep separate addresses even where a linker
        // merges identical ones. The comparison below depends on that.
        ConversionFunction second = [](void*, SafeReader&) { return false; };
        // Keys compare as texts, not pointers.
        const std::string stored = "StoredTestType";
        RegisterTypeConversion("StoredTestType", "RequestedTestType", first);
        RegisterTypeConversion(stored.c_str(), "RequestedTestType", second);
        EXPECT_EQ(second, FindTypeConversion("StoredTestType", "RequestedTestType"));
        ClearTypeConversions();
        EXPECT_EQ(nullptr, FindTypeConversion("StoredTestType", "RequestedTestType"));
        EXPECT_EQ(nullptr, FindTypeConversion("int", "float"));
        // Clearing dropped the default conversions too, and the table is shared by the whole
        // process, so they are put back for other tests.
        RegisterDefaultTypeConversions();
        EXPECT_NE(nullptr, FindTypeConversion("int", "float"));
    }
}
