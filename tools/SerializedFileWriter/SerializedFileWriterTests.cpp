/*
 * Checks the writer's files at three levels: single fields at the offsets reported in
 * SerializedFileWriterLayout, whole byte ranges, and objects read back through SerializedFile. The
 * local helpers decode integers and strings from a byte vector, so the field checks do not depend
 * on the engine's reader. Cases that need real objects use a fixture that owns them and holds the
 * memory file system for "mem:" paths; the version table case uses raw data and needs neither. The
 * round trip installs a global reference translator around its reads and removes it before writing
 * again.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Core/Utilities/EngineVersion.h"
#include "Runtime/Files/FileContents.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Serialization/Remapping/ReferenceTranslator.h"
#include "Runtime/Serialization/SerializedFile/SerializedFile.h"
#include "Runtime/Serialization/TypeTree/TypeTreeFormat.h"
#include "Runtime/Serialization/TypeTree/TypeTreeGenerator.h"
#include "Tests/Support/LogSink.h"
#include "tools/SerializedFileWriter/SerializedFileWriter.h"
#include "tools/SerializedFileWriter/SerializedFileWriterTestClasses.h"
#include "tools/SerializedFileWriter/TypeTreeHash.h"

namespace
{
typedef std::vector<uint8_t> Bytes;

// Builds the value from single bytes, so the result is the same on every host; bytes 0, 0, 0, 17
// give 17. The caller must leave four bytes from the offset on.
uint32_t BigEndian32(const Bytes& bytes, size_t at)
{
    return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
}

template<class T>
T Little(const Bytes& bytes, size_t at)
{
    T value;
    // Copying avoids an unaligned load: fields follow strings of any length, and an external's
    // first GUID word lies one byte into its entry. The bytes are taken in host order, so the
    // result is the little-endian value on a little-endian host.
    memcpy(&value, bytes.data() + at, sizeof(T));
    return value;
}

std::string StringAt(const Bytes& bytes, size_t at)
{
    // Stops at the first zero byte, so the offset must be the start of a zero-terminated string
    // inside the buffer.
    return std::string(reinterpret_cast<const char*>(bytes.data() + at));
}

Bytes Write(SerializedFileWriter& writer, SerializedFileWriterLayout& layout)
{
    dynamic_array<uint8_t> bytes;
    // Not fatal, because an ASSERT macro cannot be used in a function that returns a value. After
    // a failed write the caller goes on with whatever the buffer holds.
    EXPECT_TRUE(writer.WriteToBytes(bytes, &layout));
    return Bytes(bytes.begin(), bytes.end());
}

// Test objects produced by one case, destroyed with it.
class SerializedFileWriterTest : public testing::Test
{
protected:
    // Taken for the whole case and given back in the destructor, so the two calls must stay
    // paired.
    SerializedFileWriterTest() { GetFileSystem()->AcquireMemoryFileSystem(); }
    ~SerializedFileWriterTest() override
    {
        for (WriterTestObject* object : m_Objects)
            DestroySingleObject(object);
        GetFileSystem()->ReleaseMemoryFileSystem();
    }

    // The vector holds pointers, so references returned earlier stay valid when it grows. The
    // fixture destroys the object; a case must not do so itself.
    WriterTestObject& Produce()
    {
        m_Objects.push_back(ProduceWriterTestObject());
        return *m_Objects.back();
    }

    std::vector<WriterTestObject*> m_Objects;
};

// Offsets of WriterTestObject's fields in its streamed data while m_Name
// and m_Values are empty.
const size_t kReferenceOffset = 16;
// A stored reference is a 4-byte file index and an 8-byte local ID without padding between them:
// 16 + 12 = 28.
const size_t kSecondReferenceOffset = 28;
// The second reference ends at 28 + 12 = 40 and the 8-byte m_Scale follows. A name or array
// element would move all of these offsets.
const size_t kEmptyTestObjectSize = 48;

TEST_F(SerializedFileWriterTest, DefaultFileHasBigEndianHeaderSortedObjectsAndTranslatedReferences)
{
    WriterTestObject& a = Produce();
    WriterTestObject& b = Produce();
    WriterTestObject& c = Produce();
    WriterTestObject& notWritten = Produce();
    const SerializedFileWriterExternal other = { core::string("assets/other.assets"), { 1, 2, 3, 4 }, 3 };
    const SerializedFileWriterExternal third = { core::string("assets/third.assets"), { 5, 6, 7, 8 }, 0 };
    a.m_Reference = &b;
    // No object with this ID is needed: a reference is written from its instance ID alone, which
    // is looked up among the registered foreign objects.
    a.m_SecondReference.SetInstanceID(-1001);
    b.m_Reference.SetInstanceID(-1002);
    b.m_SecondReference.SetInstanceID(-1003);
    // Points to a live object that is never added to the writer, while -9999 below is registered
    // nowhere. Both must come out as (0, 0).
    c.m_Reference = &notWritten;
    c.m_SecondReference.SetInstanceID(-9999);

    SerializedFileWriter writer;
    // Added as 30, 10, 20, so a table in order of insertion would fail the check for ascending
    // IDs.
    writer.AddObject(a, 30);
    writer.AddObject(b, 10);
    writer.AddObject(c, 20);
    // File indices follow first use. The object with ID 10 is written first and refers to -1002
    // and then -1003, which makes other.assets 1 and third.assets 2; the object with ID 30 comes
    // last and finds other.assets already at 1.
    writer.AddForeignObject(-1001, other, 77);
    writer.AddForeignObject(-1002, other, 78);
    writer.AddForeignObject(-1003, third, 5);
    SerializedFileWriterLayout layout;
    const Bytes bytes = Write(writer, layout);

    // Header words are big-endian; the metadata follows at 20 and the data
    // starts at a multiple of 16 after it.
    EXPECT_EQ(layout.metadataSize, BigEndian32(bytes, 0));
    // The header is five words' worth of bytes: metadata size at 0, file size at 4, version at 8,
    // data offset at 12, and the endianness byte at 16 with padding up to 20.
    EXPECT_EQ(bytes.size(), BigEndian32(bytes, 4));
    EXPECT_EQ(bytes.size(), layout.fileSize);
    EXPECT_EQ(17u, BigEndian32(bytes, 8));
    EXPECT_EQ(layout.dataOffset, BigEndian32(bytes, 12));
    EXPECT_EQ(0u, layout.dataOffset % 16);
    // Not an equality, since rounding the data start up to a multiple of 16 can leave a gap after
    // the metadata.
    EXPECT_GE(layout.dataOffset, 20 + layout.metadataSize);
    EXPECT_EQ(0, bytes[16]);
    EXPECT_EQ(20u, layout.metadataStart);

    EXPECT_EQ(kEngineVersionString, StringAt(bytes, 20));
    EXPECT_EQ(9, Little<int32_t>(bytes, layout.targetPlatform));
    // The type tree flag is the single byte after the 4-byte target platform.
    EXPECT_EQ(1, bytes[layout.targetPlatform + 4]);
    EXPECT_EQ(1u, Little<uint32_t>(bytes, layout.typeCount));
    EXPECT_EQ(91000, Little<int32_t>(bytes, layout.typeEntries[0]));

    ASSERT_EQ(3u, Little<uint32_t>(bytes, layout.objectCount));
    const int64_t expectedIDs[] = { 10, 20, 30 };
    for (size_t i = 0; i < 3; ++i)
    {
        // A version 17 entry is 20 bytes: local ID at 0, data start at 8, data size at 12, type
        // index at 16.
        const uint32_t entry = layout.objectEntries[i];
        SCOPED_TRACE(i);
        // Alignment counts from the start of the metadata, not from the start of the file.
        EXPECT_EQ(0u, (entry - layout.metadataStart) % 4);
        EXPECT_EQ(expectedIDs[i], Little<int64_t>(bytes, entry));
        // The stored start is relative to the header's data offset, while the layout reports
        // absolute offsets.
        EXPECT_EQ(layout.objectData[i], layout.dataOffset + Little<uint32_t>(bytes, entry + 8));
        EXPECT_EQ(0u, layout.objectData[i] % 16);
        EXPECT_EQ(kEmptyTestObjectSize, Little<uint32_t>(bytes, entry + 12));
        // All three objects have the same class, so they share the one type entry at index 0.
        EXPECT_EQ(0u, Little<uint32_t>(bytes, entry + 16));
    }

    // (file index, local ID) of both references of each object, in table
    // order: b, c, a. "other" is appended on first use and reused.
    const struct { int32_t fileID; int64_t pathID; } expected[3][2] = {
        { { 1, 78 }, { 2, 5 } },
        { { 0, 0 }, { 0, 0 } },
        { { 0, 10 }, { 1, 77 } },
    };
    for (size_t i = 0; i < 3; ++i)
    {
        const size_t offsets[2] = { kReferenceOffset, kSecondReferenceOffset };
        for (size_t r = 0; r < 2; ++r)
        {
            SCOPED_TRACE(testing::Message() << "object " << i << " reference " << r);
            EXPECT_EQ(expected[i][r].fileID, Little<int32_t>(bytes, layout.objectData[i] + offsets[r]));
            EXPECT_EQ(expected[i][r].pathID, Little<int64_t>(bytes, layout.objectData[i] + offsets[r] + 4));
        }
    }

    ASSERT_EQ(2u, Little<uint32_t>(bytes, layout.externalCount));
    const uint32_t firstExternal = layout.externalEntries[0];
    EXPECT_EQ(0, bytes[firstExternal]);  // the unnamed string
    // After the one-byte string come four GUID words at +1, +5, +9 and +13, the type at +17 and
    // the path at +21. Nothing is aligned here.
    EXPECT_EQ(1u, Little<uint32_t>(bytes, firstExternal + 1));
    EXPECT_EQ(4u, Little<uint32_t>(bytes, firstExternal + 13));
    EXPECT_EQ(3, Little<int32_t>(bytes, firstExternal + 17));
    EXPECT_EQ("assets/other.assets", StringAt(bytes, firstExternal + 21));
    EXPECT_EQ("assets/third.assets", StringAt(bytes, layout.externalEntries[1] + 21));
    EXPECT_EQ(0u, Little<uint32_t>(bytes, layout.scriptTypeCount));
    // The user information string ends the metadata.
    EXPECT_EQ(layout.metadataStart + layout.metadataSize, layout.userInformation + 1);

    // The same bytes again, and through a "mem:" file.
    SerializedFileWriterLayout again;
    // Writing must leave the writer reusable: an external found during the first pass may not be
    // appended a second time, and the objects must still be there.
    EXPECT_EQ(bytes, Write(writer, again));
    ASSERT_TRUE(writer.WriteToFile(core::string("mem:/writer-default.assets")));
    Bytes stored(bytes.size());
    ASSERT_TRUE(ReadFromFile(core::string("mem:/writer-default.assets"), stored.data(), 0, stored.size()));
    EXPECT_EQ(bytes, stored);
}

// Compares the complete object data with a literal, so a field that is swapped at the wrong width
// or not at all shows up at its own position.
TEST_F(SerializedFileWriterTest, BigEndianFileSwapsMetadataAndEveryFieldOfTheObjectData)
{
    WriterTestObject& object = Produce();
    object.m_Value = 0x01020304;
    object.m_Flag = true;
    object.m_Name = core::string("ab");
    // The elements show that swapping goes by element: 0x0102 and 0x0304 become 1, 2, 3, 4,
    // whereas reversing the pair as one 4-byte value would give 3, 4, 1, 2.
    object.m_Values.push_back(0x0102);
    object.m_Values.push_back(0x0304);
    object.m_Scale = 1.0;
    SerializedFileWriterOptions options;
    options.bigEndian = true;
    SerializedFileWriter writer(options);
    writer.AddObject(object, -5);
    SerializedFileWriterLayout layout;
    const Bytes bytes = Write(writer, layout);

    EXPECT_EQ(17u, BigEndian32(bytes, 8));
    EXPECT_EQ(1, bytes[16]);
    EXPECT_EQ(9u, BigEndian32(bytes, layout.targetPlatform));
    EXPECT_EQ(1u, BigEndian32(bytes, layout.typeCount));
    EXPECT_EQ(91000u, BigEndian32(bytes, layout.typeEntries[0]));
    // As 64 bits, -5 is 0xFFFFFFFFFFFFFFFB, and big-endian order puts the high word first. This
    // also shows that negative local IDs are kept.
    EXPECT_EQ(0xFFFFFFFFu, BigEndian32(bytes, layout.objectEntries[0]));
    EXPECT_EQ(0xFFFFFFFBu, BigEndian32(bytes, layout.objectEntries[0] + 4));

    // m_Value, m_Flag + 3 padding, m_Name (count, "ab", 2 padding),
    // m_Values (count, two elements), two references, m_Scale.
    const Bytes expected = {
        1, 2, 3, 4, 1, 0, 0, 0,
        0, 0, 0, 2, 'a', 'b', 0, 0,
        0, 0, 0, 2, 1, 2, 3, 4,
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0x3F, 0xF0, 0, 0, 0, 0, 0, 0,
    };
    const size_t start = layout.objectData[0];
    // Fatal on a mismatch, so the range copied below has the size the file itself states: 8 + 8 +
    // 8 + 12 + 12 + 8 = 56 bytes.
    ASSERT_EQ(expected.size(), BigEndian32(bytes, layout.objectEntries[0] + 12));
    EXPECT_EQ(expected, Bytes(bytes.begin() + start, bytes.begin() + start + expected.size()));
}

// A raw object entry: the writer's format tables do not depend on the
// data, and old formats cannot carry the test class's large identifier.
struct RawObject
{
    int64_t localID;
    // Has to fit in 16 bits, because entries below version 16 also store the class as a 16-bit
    // value.
    int32_t classID;
};

// Runs every version with engine version strings of one to four characters. Each extra character
// moves what follows by one byte, so from version 14 on the padding before the first local ID
// takes every length from 0 to 3.
TEST(SerializedFileWriterVersions, EveryVersionPlacesItsFieldsAsTheFormatRequires)
{
    // Five bytes, so the end of one object is never a valid start for the next and the writer has
    // to pad up to the next multiple of 16.
    const uint8_t data[5] = { 1, 2, 3, 4, 5 };
    // Sorting by local ID gives 3, 4, 7 with classes 1, 241, 241. The repeated class must share a
    // type entry, which leaves two types for three objects.
    const RawObject objects[] = { { 7, 241 }, { 3, 1 }, { 4, 241 } };
    bool sawTwoPaddingBytes = false;
    for (int32_t version = 2; version <= 17; ++version)
    {
        for (const char* engineVersion : { "a", "ab", "abc", "abcd" })
        {
            SCOPED_TRACE(testing::Message() << "version " << version << " engine version " << engineVersion);
            SerializedFileWriterOptions options;
            options.formatVersion = version;
            options.engineVersion = core::string(engineVersion);
            SerializedFileWriter writer(options);
            for (const RawObject& raw : objects)
            {
                SerializedFileWriterObject entry;
                entry.localID = raw.localID;
                entry.classID = raw.classID;
                // Only the pointer is kept until the file is written, so the array is declared
                // outside the loops and outlives every writer.
                entry.rawData = data;
                entry.rawDataSize = sizeof(data);
                writer.AddObject(entry);
            }
            SerializedFileWriterLayout layout;
            const Bytes bytes = Write(writer, layout);

            EXPECT_EQ(uint32_t(version), BigEndian32(bytes, 8));
            EXPECT_EQ(bytes.size(), BigEndian32(bytes, 4));
            if (version >= 9)
            {
                EXPECT_EQ(20u, layout.metadataStart);
                EXPECT_EQ(layout.dataOffset, BigEndian32(bytes, 12));
            }
            else
            {
                // The metadata closes the file, opened by its endianness byte.
                EXPECT_EQ(0u, BigEndian32(bytes, 12));
                // The stored metadata size counts the endianness byte too, so subtracting it from
                // the file size lands on that byte.
                EXPECT_EQ(bytes.size() - BigEndian32(bytes, 0), layout.metadataStart);
                EXPECT_EQ(0, bytes[layout.metadataStart]);
                EXPECT_GE(layout.metadataStart, layout.objectData.back() + sizeof(data));
            }
            EXPECT_EQ(2u, Little<uint32_t>(bytes, layout.typeCount));

            ASSERT_EQ(3u, Little<uint32_t>(bytes, layout.objectCount));
            const int64_t sortedIDs[] = { 3, 4, 7 };
            const int32_t sortedClasses[] = { 1, 241, 241 };
            // The width of the local ID moves every later field of the entry, so the offsets below
            // are given relative to it.
            const uint32_t idSize = version >= 14 ? 8 : 4;
            for (size_t i = 0; i < 3; ++i)
            {
                const uint32_t entry = layout.objectEntries[i];
                EXPECT_EQ(sortedIDs[i], version >= 14 ? Little<int64_t>(bytes, entry) : Little<int32_t>(bytes, entry));
                if (version >= 14)
                {
                    EXPECT_EQ(0u, (entry - layout.metadataStart) % 4);
                }
                const uint32_t byteStart = Little<uint32_t>(bytes, entry + idSize);
                // Holds for both arrangements: below version 9 the layout's data offset is 0 and
                // the stored start is already absolute.
                EXPECT_EQ(layout.objectData[i], byteStart + layout.dataOffset);
                EXPECT_EQ(0u, layout.objectData[i] % 16);
                EXPECT_EQ(0, memcmp(bytes.data() + layout.objectData[i], data, sizeof(data)));
                EXPECT_EQ(sizeof(data), Little<uint32_t>(bytes, entry + idSize + 4));
                const uint32_t type = Little<uint32_t>(bytes, entry + idSize + 8);
                // From version 16 on this word is an index into the type table: 0 for class 1,
                // then 1 for both objects of class 241. Below that it is the class ID, repeated as
                // 16 bits right after it.
                if (version >= 16)
                    EXPECT_EQ(i == 0 ? 0u : 1u, type);
                else
                {
                    EXPECT_EQ(uint32_t(sortedClasses[i]), type);
                    EXPECT_EQ(sortedClasses[i], Little<int16_t>(bytes, entry + idSize + 12));
                }
                if (version >= 11 && version <= 16)
                {
                    // Entries carry a script type index only in versions 11 to 16. It follows the
                    // 16-bit class at +14 up to version 15, and moves to +12 in version 16, where
                    // that class is gone. The value -1 is the entry's default, for no script type.
                    EXPECT_EQ(-1, Little<int16_t>(bytes, entry + idSize + (version >= 16 ? 12 : 14)));
                }
            }
            const uint32_t firstID = layout.objectEntries[0];
            // The object count takes four bytes, so the distance from its end to the first local
            // ID is the padding.
            if (version >= 14 && firstID - (layout.objectCount + 4) == 2)
            {
                sawTwoPaddingBytes = true;
                EXPECT_EQ(0, bytes[firstID - 1] | bytes[firstID - 2]);
            }
        }
    }
    // Proves that the padding check above ran at least once; without this, a change in the
    // metadata's length could skip it unnoticed.
    EXPECT_TRUE(sawTwoPaddingBytes);
}

TEST_F(SerializedFileWriterTest, TypeEntriesCarryHashesTreesAndOverrides)
{
    WriterTestObject& object = Produce();
    TypeTree generated;
    // The expected tree comes from the generator directly. The flags matter, because the writer's
    // tree for the same object must match it byte for byte.
    GenerateTypeTree(object, generated, kTransferFromSerializedFile | kTransferGenerateCurrentTypeTree);
    uint32_t hash[4];
    ComputeTypeTreeHash(generated, hash);
    // A root without fields. It serves as the override in one case and as the expected tree for
    // entries that have neither an object nor a stored tree.
    TypeTree other;
    other.m_Nodes[0].m_TypeNameOffset = other.InternString("");
    other.m_Nodes[0].m_FieldNameOffset = other.InternString("Base");
    uint32_t otherHash[4];
    ComputeTypeTreeHash(other, otherHash);
    // If the two hashes were equal, the cases below could not tell which tree the writer had used.
    EXPECT_NE(0, memcmp(hash, otherHash, sizeof(hash)));

    // Class, variant flag, script type index, then the type hash (script
    // classes have a script hash before it) and the tree.
    struct Case
    {
        bool trees;
        bool zeroHash;
        const TypeTree* storedTree;
        int32_t classID;  // 0: the test object
    };
    const Case cases[] = {
        { true, false, nullptr, 0 },
        { true, true, nullptr, 0 },
        { false, false, nullptr, 0 },
        { true, false, &other, 0 },
        { false, false, nullptr, 114 },
        { false, false, nullptr, -1 },
    };
    const uint8_t raw[3] = { 9, 8, 7 };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message() << "trees " << test.trees << " zero hash " << test.zeroHash << " class " << test.classID);
        SerializedFileWriterOptions options;
        options.typeTrees = test.trees;
        options.zeroTypeHash = test.zeroHash;
        SerializedFileWriter writer(options);
        SerializedFileWriterObject entry;
        entry.localID = 1;
        entry.storedTree = test.storedTree;
        if (test.classID == 0)
            entry.object = &object;
        else
        {
            entry.classID = test.classID;
            entry.rawData = raw;
            entry.rawDataSize = sizeof(raw);
        }
        writer.AddObject(entry);
        SerializedFileWriterLayout layout;
        const Bytes bytes = Write(writer, layout);

        EXPECT_EQ(test.trees ? 1 : 0, bytes[layout.targetPlatform + 4]);
        const uint32_t type = layout.typeEntries[0];
        EXPECT_EQ(test.classID == 0 ? 91000 : test.classID, Little<int32_t>(bytes, type));
        EXPECT_EQ(-1, Little<int16_t>(bytes, type + 5));
        // The nonzero classes in the table, 114 and -1, both store a 16-byte script hash ahead of
        // the type hash.
        const uint32_t scriptHashSize = test.classID != 0 ? 16 : 0;
        // The fixed part of the entry is a 4-byte class, a 1-byte variant flag and a 2-byte script
        // type index, 7 bytes in all.
        const uint32_t hashAt = type + 7 + scriptHashSize;
        uint32_t expectedHash[4] = { 0, 0, 0, 0 };
        // The hash is written even when trees are off, and it follows the stored tree if there is
        // one, not the object's own.
        if (!test.zeroHash)
            ComputeTypeTreeHash(test.storedTree != nullptr ? *test.storedTree : test.classID == 0 ? generated : other, expectedHash);
        EXPECT_EQ(0, memcmp(expectedHash, bytes.data() + hashAt, 16));

        dynamic_array<uint8_t> tree;
        if (test.trees)
            WriteTypeTree(test.storedTree != nullptr ? *test.storedTree : generated, tree, 17, false);
        // With trees off the expected tree is empty, so the object count must come straight after
        // the hash. Checking the position first keeps the range compared below valid.
        ASSERT_EQ(hashAt + 16 + tree.size(), layout.objectCount);
        EXPECT_EQ(Bytes(tree.begin(), tree.end()), Bytes(bytes.begin() + hashAt + 16, bytes.begin() + layout.objectCount));
        if (test.classID != 0)
        {
            EXPECT_EQ(0, memcmp(raw, bytes.data() + layout.objectData[0], sizeof(raw)));
        }
    }
}

// Gives two raw objects of one class different script types and variant flags, then checks where
// each version records the difference: in the object entries, in the type entries, or in both.
TEST_F(SerializedFileWriterTest, ScriptTypesAndVariantFlagsFollowTheVersion)
{
    const uint8_t raw[4] = { 0, 0, 0, 0 };
    for (int32_t version : { 11, 13, 14, 15, 16, 17 })
    {
        SCOPED_TRACE(version);
        SerializedFileWriterOptions options;
        options.formatVersion = version;
        SerializedFileWriter writer(options);
        const SerializedFileWriterExternal scripts = { core::string("library/scripts.assets"), { 0, 0, 0, 0 }, 0 };
        const int32_t scriptFile = writer.AddExternal(scripts);
        // Adding the same path again must return the index already given; the external count
        // checked at the end of the loop confirms that there is one entry.
        EXPECT_EQ(scriptFile, writer.AddExternal(scripts));
        const int16_t first = writer.AddScriptType(0, 11);
        // This ID needs more than 32 bits, so its value is compared only from version 14 on, where
        // identifiers take eight bytes.
        const int16_t second = writer.AddScriptType(scriptFile, 0x123456789);
        for (int16_t script : { first, second })
        {
            SerializedFileWriterObject entry;
            // Makes the local IDs 100 and 101, so that sorting keeps the objects in script order
            // and the script index can be used below as the position in the object table.
            entry.localID = 100 + script;
            entry.classID = 114;
            entry.scriptTypeIndex = script;
            entry.variant = script == second;
            entry.rawData = raw;
            entry.rawDataSize = sizeof(raw);
            writer.AddObject(entry);
        }
        SerializedFileWriterLayout layout;
        const Bytes bytes = Write(writer, layout);

        // One type per class below 16, per variant flag in 16, per script in 17.
        EXPECT_EQ(version >= 16 ? 2u : 1u, Little<uint32_t>(bytes, layout.typeCount));
        const uint32_t idSize = version >= 14 ? 8 : 4;
        for (int16_t script : { first, second })
        {
            const uint32_t entry = layout.objectEntries[size_t(script)];
            if (version <= 16)
            {
                EXPECT_EQ(script, Little<int16_t>(bytes, entry + idSize + (version >= 16 ? 12 : 14)));
            }
            if (version == 15 || version == 16)
            {
                // Only versions 15 and 16 keep the variant flag in the object entry, as one byte
                // after the 2-byte script type index: +16 and +14.
                EXPECT_EQ(script == second ? 1 : 0, bytes[entry + idSize + (version >= 16 ? 14 : 16)]);
            }
        }
        if (version == 17)
        {
            // Version 17 moves the script type index out of the object entry and into the type
            // entry, 5 bytes in.
            EXPECT_EQ(second, Little<int16_t>(bytes, layout.typeEntries[1] + 5));
        }

        const uint32_t scriptTable = layout.scriptTypeCount;
        ASSERT_EQ(2u, Little<uint32_t>(bytes, scriptTable));
        EXPECT_EQ(0, Little<int32_t>(bytes, scriptTable + 4));
        if (version >= 14)
        {
            // Each identifier aligned to 4 from the metadata start; the
            // padding bytes are zero.
            const auto aligned = [&](uint32_t position) { return layout.metadataStart + (position - layout.metadataStart + 3) / 4 * 4; };
            const uint32_t firstID = aligned(scriptTable + 8);
            // An entry is a file index followed by an ID. The first ID's 8 bytes and the second
            // entry's 4-byte file index lie in between, hence the 12.
            const uint32_t secondID = aligned(firstID + 12);
            EXPECT_EQ(11, Little<int64_t>(bytes, firstID));
            EXPECT_EQ(scriptFile, Little<int32_t>(bytes, firstID + 8));
            EXPECT_EQ(0x123456789, Little<int64_t>(bytes, secondID));
            EXPECT_EQ(layout.externalCount, secondID + 8);
            for (uint32_t padding = scriptTable + 8; padding < firstID; ++padding)
            {
                EXPECT_EQ(0, bytes[padding]);
            }
        }
        else
        {
            EXPECT_EQ(11, Little<int32_t>(bytes, scriptTable + 8));
            EXPECT_EQ(scriptFile, Little<int32_t>(bytes, scriptTable + 12));
            // Without alignment the table has a fixed size: the 4-byte count and two entries of 4
            // + 4 bytes make 20.
            EXPECT_EQ(layout.externalCount, scriptTable + 20);
        }
        EXPECT_EQ(1u, Little<uint32_t>(bytes, layout.externalCount));
    }
}

// Versions 1 and 18 lie just outside the supported range, and 15 is the last version with 16-bit
// classes, which cannot hold 91000. Version 1 is expected to report the version and not the class,
// so the version has to be checked first.
TEST_F(SerializedFileWriterTest, RefusesWhatTheFormatCannotHold)
{
    WriterTestObject& object = Produce();
    const struct
    {
        int32_t version;
        const char* message;
    } cases[] = {
        { 1, "Cannot write serialized file format version 1." },
        { 18, "Cannot write serialized file format version 18." },
        { 15, "Class ID 91000 cannot be written in serialized file format version 15." },
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.version);
        SerializedFileWriterOptions options;
        options.formatVersion = test.version;
        SerializedFileWriter writer(options);
        writer.AddObject(object, 1);
        // Must exist before the write, since the error is logged during that call.
        LogCapture capture;
        dynamic_array<uint8_t> bytes;
        EXPECT_FALSE(writer.WriteToBytes(bytes));
        capture.ExpectMessage(test.message, kLogTypeError);
    }
}

// Reading references back: each (file index, local ID) pair names the
// instance registered for it; anything else names nothing.
class ReadBackTranslator : public ReferenceTranslator
{
public:
    // One known target: the stored pair and the instance ID that a reference to it should receive.
    struct Entry
    {
        int32_t fileID;
        int64_t pathID;
        int32_t instanceID;
    };

    // The writing direction is not needed for reading back, so every instance ID maps to the null
    // reference.
    FileIDAndPathID InstanceIDToFileIDAndPathID(int32_t) override { return FileIDAndPathID{ 0, 0 }; }
    int32_t FileIDAndPathIDToInstanceID(int32_t fileID, int64_t pathID) override
    {
        for (const Entry& entry : entries)
            if (entry.fileID == fileID && entry.pathID == pathID)
                return entry.instanceID;
        return 0;
    }

    std::vector<Entry> entries;
};

// Stores the bytes under the path and opens them with the engine's own reader. The caller owns the
// returned file and must call Release on it.
SerializedFile* OpenWritten(const Bytes& bytes, const char* path)
{
    EXPECT_TRUE(WriteBytesToFile(bytes.data(), bytes.size(), core::string(path)));
    SerializedFile* file = CreateSerializedFile();
    EXPECT_EQ(kSerializedFileOpened, file->Open(core::string(path), nullptr, 7168, 0));
    return file;
}

// Reads the objects into fresh copies, compares them field by field, then writes the copies. Equal
// bytes the second time show that nothing stored was lost on the way, in either byte order.
TEST_F(SerializedFileWriterTest, WrittenFilesReadBackEqualAndRewriteIdentically)
{
    const SerializedFileWriterExternal other = { core::string("assets/other.assets"), { 1, 2, 3, 4 }, 3 };
    const int64_t localIDs[3] = { 10, 20, 30 };
    WriterTestObject* originals[3] = { &Produce(), &Produce(), &Produce() };
    for (int i = 0; i < 3; ++i)
    {
        originals[i]->m_Value = 1000 * (i + 1);
        originals[i]->m_Flag = i == 1;
        originals[i]->m_Name = core::string(i == 2 ? "a longer name than the inline buffer" : "short");
        // The arrays get 0, 3 and 6 elements, so an empty array and an odd count are both covered.
        for (int16_t v = 0; v < i * 3; ++v)
            originals[i]->m_Values.push_back(int16_t(v * 0x101));
        originals[i]->m_Scale = 0.25 * i;
    }
    // The references form a cycle, 0 to 1 to 2 and back to 0, so some point to objects later in
    // the table and one points to an earlier object. One more leads to another file.
    originals[0]->m_Reference = originals[1];
    originals[0]->m_SecondReference.SetInstanceID(-1001);
    originals[1]->m_Reference = originals[2];
    originals[2]->m_SecondReference = originals[0];

    for (bool bigEndian : { false, true })
    {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        SerializedFileWriterOptions options;
        options.bigEndian = bigEndian;
        SerializedFileWriter writer(options);
        for (int i = 0; i < 3; ++i)
            writer.AddObject(*originals[i], localIDs[i]);
        writer.AddForeignObject(-1001, other, 77);
        SerializedFileWriterLayout layout;
        const Bytes bytes = Write(writer, layout);
        SerializedFile* file = OpenWritten(bytes, "mem:/writer-roundtrip.assets");

        // Made anew for each byte order, so no value from the previous pass can hide a failed
        // read. The fixture destroys them at the end of the case.
        WriterTestObject* copies[3] = { &Produce(), &Produce(), &Produce() };
        ReadBackTranslator translator;
        // Each local ID is mapped to the copy and not to the original, so references inside the
        // file must come back pointing among the copies.
        for (int i = 0; i < 3; ++i)
            translator.entries.push_back({ 0, localIDs[i], copies[i]->GetInstanceID() });
        translator.entries.push_back({ 1, 77, -1001 });
        // Must be installed before the reads, because stored pairs become instance IDs while an
        // object is being read.
        SetReferenceTranslator(&translator);
        for (int i = 0; i < 3; ++i)
        {
            const TypeTree* storedTree = nullptr;
            // Starts with the opposite of the expected value, as storedTree starts null, so the
            // checks fail if ReadObject leaves either one unset.
            bool didSafeRead = true;
            file->ReadObject(localIDs[i], 1, false, &storedTree, &didSafeRead, *copies[i]);
            EXPECT_NE(nullptr, storedTree);
            EXPECT_FALSE(didSafeRead);
            EXPECT_EQ(originals[i]->m_Value, copies[i]->m_Value);
            EXPECT_EQ(originals[i]->m_Flag, copies[i]->m_Flag);
            EXPECT_EQ(std::string(originals[i]->m_Name.c_str()), std::string(copies[i]->m_Name.c_str()));
            EXPECT_EQ(std::vector<int16_t>(originals[i]->m_Values.begin(), originals[i]->m_Values.end()),
                std::vector<int16_t>(copies[i]->m_Values.begin(), copies[i]->m_Values.end()));
            EXPECT_EQ(originals[i]->m_Scale, copies[i]->m_Scale);
        }
        // Removed before the local translator goes out of scope and before the rewriter installs
        // its own.
        SetReferenceTranslator(nullptr);
        EXPECT_EQ(copies[1]->GetInstanceID(), copies[0]->m_Reference.GetInstanceID());
        EXPECT_EQ(-1001, copies[0]->m_SecondReference.GetInstanceID());
        EXPECT_EQ(copies[2]->GetInstanceID(), copies[1]->m_Reference.GetInstanceID());
        EXPECT_EQ(copies[0]->GetInstanceID(), copies[2]->m_SecondReference.GetInstanceID());
        ASSERT_EQ(1u, file->GetExternals().size());
        // Released before the next pass writes new bytes to the same path.
        file->Release();

        SerializedFileWriter rewriter(options);
        for (int i = 0; i < 3; ++i)
            rewriter.AddObject(*copies[i], localIDs[i]);
        rewriter.AddForeignObject(-1001, other, 77);
        SerializedFileWriterLayout rewrittenLayout;
        // The copies have other instance IDs than the originals, yet the bytes must match, since a
        // file stores only file indices and local IDs.
        EXPECT_EQ(bytes, Write(rewriter, rewrittenLayout));
    }
}

// Every format version in both byte orders opens and reads back an engine
// object (class IDs of old formats are 16 bits: the test class cannot be
// stored there).
TEST_F(SerializedFileWriterTest, EveryVersionAndByteOrderOpensAndReadsBack)
{
    // Destroyed by hand at the end, because the fixture's list holds only WriterTestObject
    // pointers.
    Object* written = Object::Produce(&TypeRecords::GameObject, 0, kMemBaseObject, kCreateObjectDefault);
    written->SetName("Versioned");
    for (int32_t version = 2; version <= 17; ++version)
    {
        for (bool bigEndian : { false, true })
        {
            SCOPED_TRACE(testing::Message() << "version " << version << (bigEndian ? " big-endian" : " little-endian"));
            SerializedFileWriterOptions options;
            options.formatVersion = version;
            options.bigEndian = bigEndian;
            SerializedFileWriter writer(options);
            writer.AddObject(*written, 5);
            SerializedFileWriterLayout layout;
            SerializedFile* file = OpenWritten(Write(writer, layout), "mem:/writer-versions.assets");
            ASSERT_EQ(1u, file->GetObjects().size());
            EXPECT_EQ(&TypeRecords::GameObject, file->FindObjectType(5));
            // A new object for each file, so a name left from an earlier version cannot satisfy
            // the comparison.
            Object* read = Object::Produce(&TypeRecords::GameObject, 0, kMemBaseObject, kCreateObjectDefault);
            file->ReadObject(5, 1, false, nullptr, nullptr, *read);
            EXPECT_STREQ("Versioned", read->GetName());
            DestroySingleObject(read);
            file->Release();
        }
    }
    DestroySingleObject(written);
}
}
