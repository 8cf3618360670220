/*
 * Writes small object files with SerializedFileWriter, opens the bytes from a "mem:" file and
 * checks what the opened file reports, reads back or refuses. Most tests start from one shared
 * sample of three objects, written by WriteSample, read into fresh objects by ReadSample and
 * compared by ExpectSampleRead. The refusal tests patch a valid file at offsets the writer reports
 * in its layout, so that one broken value is the reason for the result. Opening another file
 * through the fixture releases the previous one, so pointers taken from a file are good only until
 * the next Open. Reading references depends on a global translator, which ReadSample sets and
 * clears around its reads.
 */
#include <gtest/gtest.h>
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Core/Utilities/EngineVersion.h"
#include "Runtime/Files/FileTestSupport.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Serialization/CacheReaders/ResourceImage.h"
#include "Runtime/Serialization/SerializedFile/SerializedFileTestSupport.h"
#include "Runtime/Serialization/Transfer/ObjectBufferSerialization.h"
#include "Runtime/Serialization/Transfer/TransferFlags.h"
#include "Runtime/Serialization/TypeTree/TypeTreeGenerator.h"
#include "Tests/Support/LogSink.h"

namespace
{
// The single external of the sample. A test checks that guid[2] comes back as 3, so the four words
// differ from each other to expose a swapped order.
const SerializedFileWriterExternal kOtherFile = { core::string("assets/other.assets"), { 1, 2, 3, 4 }, 2 };

// A file of two test objects referring to each other and to an object of
// another file, and one script behaviour.
struct SampleObjects
{
    // These pointers do not own their objects. Make records each object in the fixture, which
    // destroys it, so copying this struct is harmless.
    SerializedFileTestObject* first;
    SerializedFileTestObject* second;
    TestMonoBehaviour* behaviour;
    // No object is made for this ID. It only has to be the same number when references are written
    // and when they are translated back.
    int32_t foreignInstanceID = 4242;
};

// The base constructor acquires the memory file system and sets up the list of made objects before
// the sample member is built, and the base destructor destroys those objects after the members
// here are gone.
class SerializedFileTests : public SerializedFileFixture
{
protected:
    SampleObjects MakeSample()
    {
        SampleObjects sample;
        sample.first = Make<SerializedFileTestObject>();
        sample.second = Make<SerializedFileTestObject>();
        sample.behaviour = Make<TestMonoBehaviour>(&TypeRecords::MonoBehaviour);
        sample.first->m_Value = 7;
        sample.first->m_Name = "first";
        sample.first->m_Numbers.push_back(3);
        sample.first->m_Numbers.push_back(-9);
        // The sample covers three kinds of reference: first names second within the file, second
        // names the foreign ID 4242, and the behaviour's script names first. ExpectSampleRead
        // checks each of them after translation.
        sample.first->m_Reference = PPtr<Object>(sample.second->GetInstanceID());
        sample.second->m_Value = -1;
        sample.second->m_Name = "second object";
        sample.second->m_Reference = PPtr<Object>(sample.foreignInstanceID);
        sample.behaviour->m_Enabled = 1;
        sample.behaviour->m_Payload = 99;
        sample.behaviour->m_Script = PPtr<Object>(sample.first->GetInstanceID());
        return sample;
    }

    static void AddSample(SerializedFileWriter& writer, const SampleObjects& sample)
    {
        // The writer has to know the foreign ID in order to store second's reference as an
        // external file plus local ID 31. Without this mapping, 4242 matches none of the objects
        // added below.
        writer.AddForeignObject(sample.foreignInstanceID, kOtherFile, 31);
        writer.AddObject(*sample.first, 10);
        writer.AddObject(*sample.second, 20);
        SerializedFileWriterObject behaviour;
        behaviour.localID = 30;
        behaviour.object = sample.behaviour;
        // File index 0 means the file itself, so (0, 10) names first, the same object that
        // m_Script refers to. The returned index belongs to this writer and cannot be used with
        // another one.
        behaviour.scriptTypeIndex = writer.AddScriptType(0, 10);
        writer.AddObject(behaviour);
    }

    static dynamic_array<uint8_t> Write(SerializedFileWriter& writer, SerializedFileWriterLayout* layout = nullptr)
    {
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        // A failed write marks the test as failed but does not stop it, because this helper
        // returns a value. The caller then goes on with whatever bytes were produced.
        EXPECT_TRUE(writer.WriteToBytes(bytes, layout));
        return bytes;
    }

    dynamic_array<uint8_t> WriteSample(const SerializedFileWriterOptions& options, SerializedFileWriterLayout* layout = nullptr)
    {
        // A new writer for each call keeps objects, externals and script types of one file out of
        // the next, so a test can call this repeatedly with different options.
        SerializedFileWriter writer(options);
        AddSample(writer, sample);
        return Write(writer, layout);
    }

    // Reads the three sample objects of the open file into fresh objects.
    SampleObjects ReadSample()
    {
        SampleObjects read;
        read.first = Make<SerializedFileTestObject>();
        read.second = Make<SerializedFileTestObject>();
        read.behaviour = Make<TestMonoBehaviour>(&TypeRecords::MonoBehaviour);
        // The fresh objects must exist before this point, because their instance IDs are what the
        // local IDs translate to. ID 30 has no entry, as nothing in the sample refers to the
        // behaviour.
        translator.locals = { { 10, read.first->GetInstanceID() }, { 20, read.second->GetInstanceID() } };
        // File index 1 is the first external, so second's stored reference (1, 31) becomes 4242
        // again.
        translator.foreignInstanceID = sample.foreignInstanceID;
        SetReferenceTranslator(&translator);
        file->ReadObject(10, 1, true, nullptr, nullptr, *read.first);
        file->ReadObject(20, 1, true, nullptr, nullptr, *read.second);
        file->ReadObject(30, 1, true, nullptr, nullptr, *read.behaviour);
        // The translator is a member of the test, so the global pointer is cleared as soon as the
        // reads are done. Reads made later in a test run without it unless they set it again.
        SetReferenceTranslator(nullptr);
        return read;
    }

    // The expected reference is passed in rather than taken from the expected object: a read copy
    // refers to the other read copy, whose instance ID differs from that of the written object.
    static void ExpectSameObject(const SerializedFileTestObject& expected, const SerializedFileTestObject& actual, int32_t reference)
    {
        EXPECT_EQ(expected.m_Value, actual.m_Value);
        EXPECT_EQ(expected.m_Name, actual.m_Name);
        // Different sizes end the helper here, which keeps the loop below from indexing past the
        // shorter array. The calling test carries on.
        ASSERT_EQ(expected.m_Numbers.size(), actual.m_Numbers.size());
        for (size_t i = 0; i < expected.m_Numbers.size(); ++i)
            EXPECT_EQ(expected.m_Numbers[i], actual.m_Numbers[i]);
        EXPECT_EQ(reference, actual.m_Reference.GetInstanceID());
    }

    void ExpectSampleRead(const SampleObjects& read)
    {
        // For example, the written first refers to sample.second, but the read first must refer to
        // read.second. The foreign reference keeps its number, because the translator maps it back
        // to the same ID.
        ExpectSameObject(*sample.first, *read.first, read.second->GetInstanceID());
        ExpectSameObject(*sample.second, *read.second, sample.foreignInstanceID);
        EXPECT_EQ(1, read.behaviour->m_Enabled);
        EXPECT_EQ(99, read.behaviour->m_Payload);
        EXPECT_EQ(read.first->GetInstanceID(), read.behaviour->m_Script.GetInstanceID());
    }

    // Built anew for each test, so a test may change the sample objects without affecting another.
    SampleObjects sample = MakeSample();
    TestReadTranslator translator;
};

TEST_F(SerializedFileTests, WrittenFileReadsBackEveryObjectAndRewritesIdentically)
{
    LogCapture log;
    const dynamic_array<uint8_t> bytes = WriteSample(SerializedFileWriterOptions());
    // An assertion rather than an expectation, since the lines that follow use the file's tables
    // and would be meaningless after a refused open.
    ASSERT_EQ(kSerializedFileOpened, Open(bytes));
    ASSERT_EQ(1u, file->GetExternals().size());
    EXPECT_EQ(kOtherFile.pathName, file->GetExternals()[0].pathName);
    EXPECT_EQ(3u, file->GetExternals()[0].guid[2]);
    ASSERT_EQ(1u, file->GetScriptTypes().size());
    EXPECT_EQ(10, file->GetScriptTypes()[0].localIdentifier);

    SampleObjects read = ReadSample();
    ExpectSampleRead(read);
    // Equal layouts: compared once per type, then read streamed.
    bool safe = true;
    // The flag starts as true and the pointer as null, the opposites of what is expected, so the
    // checks fail if ReadObject leaves either of them unset.
    const TypeTree* stored = nullptr;
    SerializedFileTestObject* again = Make<SerializedFileTestObject>();
    file->ReadObject(10, 1, true, &stored, &safe, *again);
    EXPECT_FALSE(safe);
    EXPECT_NE(nullptr, stored);
    EXPECT_TRUE(again->IsPersistent());
    // A layoutState of 0 means that the stored and current layouts were compared and found equal.
    // The other tests show 1 for a different layout and -1 for one not compared yet.
    for (const SerializedFileType& type : file->GetTypes())
        EXPECT_EQ(0, type.layoutState);

    // The read objects written again give the same bytes: the external is
    // appended once and reused.
    SerializedFileWriter rewriter;
    // The read objects have other instance IDs than the sample, but they are added under the same
    // local IDs. Identical bytes therefore show that references are stored by local ID and that no
    // instance ID leaks into the file.
    AddSample(rewriter, read);
    const dynamic_array<uint8_t> rewritten = Write(rewriter);
    // The sizes must agree before memcmp, which reads bytes.size() bytes from both buffers.
    ASSERT_EQ(bytes.size(), rewritten.size());
    EXPECT_EQ(0, memcmp(bytes.data(), rewritten.data(), bytes.size()));
}

// The table is asked about an object of a known class, a missing ID (11) and an object of an
// unregistered class (40), because the queries treat the last two differently.
TEST_F(SerializedFileTests, QueriesAnswerFromTheObjectTable)
{
    SerializedFileWriter writer;
    AddSample(writer, sample);
    // A class nobody registered: listed in the table, never produced.
    const uint8_t raw[4] = { 1, 2, 3, 4 };
    SerializedFileWriterObject unknown;
    unknown.localID = 40;
    // An object given by class ID and raw bytes needs no type record, which is how an unregistered
    // class gets into the file.
    unknown.classID = 77777;
    unknown.rawData = raw;
    unknown.rawDataSize = sizeof(raw);
    writer.AddObject(unknown);
    ASSERT_EQ(kSerializedFileOpened, Open(Write(writer)));

    dynamic_array<int64_t> identifiers(kMemTempAlloc);
    file->CollectObjectIdentifiers(identifiers);
    // The file holds four objects, 10, 20, 30 and 40, but the list leaves out 40 because its class
    // cannot be produced. The last identifier and HasObject still count it.
    ASSERT_EQ(3u, identifiers.size());
    EXPECT_EQ(10, identifiers[0]);
    EXPECT_EQ(30, identifiers[2]);
    EXPECT_EQ(40, file->GetLastObjectIdentifier());
    EXPECT_TRUE(file->HasObject(40));
    EXPECT_FALSE(file->HasObject(11));
    EXPECT_EQ(SerializedFileTestObject::GetStaticTypeRecord(), file->FindObjectType(20));
    EXPECT_EQ(nullptr, file->FindObjectType(11));
    // Null is the answer both for a missing object and for one whose class is not registered.
    // HasObject tells the two apart, and GetObjectType still gives the stored class ID.
    EXPECT_EQ(nullptr, file->FindObjectType(40));
    EXPECT_EQ(77777, file->GetObjectType(40)->classID);

    const TypeRecord* type = nullptr;
    SerializedScriptType script = {};
    MemoryLabel label = kMemDefault;
    ASSERT_TRUE(file->GetObjectCreationInfo(30, type, script, label));
    EXPECT_EQ(&TypeRecords::MonoBehaviour, type);
    EXPECT_EQ(0, script.fileIndex);
    EXPECT_EQ(10, script.localIdentifier);
    EXPECT_EQ(kMemBaseObject, label);
    ASSERT_TRUE(file->GetObjectCreationInfo(10, type, script, label));
    // The script variable still holds (0, 10) from the behaviour queried before. Getting (-1, 0)
    // for a plain object shows that the call resets the output instead of leaving the old script
    // in it.
    EXPECT_EQ(-1, script.fileIndex);
    EXPECT_EQ(0, script.localIdentifier);
    EXPECT_FALSE(file->GetObjectCreationInfo(11, type, script, label));

    ExternalFileReference added;
    added.pathName = "assets/third.assets";
    // The address is kept to check that adding an external does not move the existing ones, so a
    // reference handed out earlier stays usable.
    const ExternalFileReference* first = &file->GetExternals()[0];
    file->AddExternalReference(added);
    ASSERT_EQ(2u, file->GetExternals().size());
    EXPECT_EQ(first, &file->GetExternals()[0]);
    EXPECT_EQ(added.pathName, file->GetExternals()[1].pathName);
}

// Both classes return the same type record, so the file stores class 30300 with a tree made from
// the old field order. The reader has to notice the difference and match fields by name.
TEST_F(SerializedFileTests, AnOlderStoredLayoutIsReadByNameThroughTheSafeReader)
{
    OldLayoutTestObject old;
    old.m_Name = "renamed order";
    old.m_Removed = 5;
    old.m_Value = 1234;
    SerializedFileWriter writer;
    SerializedFileWriterObject entry;
    entry.localID = 1;
    entry.object = &old;
    writer.AddObject(entry);
    ASSERT_EQ(kSerializedFileOpened, Open(Write(writer)));

    SerializedFileTestObject* read = Make<SerializedFileTestObject>();
    // Puts a recognisable element into an array the stored layout does not have. If the reader
    // cleared missing fields, the size check at the end would find 0 instead of 1.
    read->m_Numbers.push_back(8);
    bool safe = false;
    LogCapture log;
    file->ReadObject(1, 1, false, nullptr, &safe, *read);
    EXPECT_TRUE(safe);
    // State 1 records that the layouts differ. The stored m_Removed has no counterpart in the
    // class and must be skipped for m_Value, stored after it, to come out as 1234.
    EXPECT_EQ(1, file->GetTypes()[0].layoutState);
    EXPECT_EQ(1234, read->m_Value);
    EXPECT_EQ("renamed order", read->m_Name);
    // Absent from the stored layout: untouched.
    ASSERT_EQ(1u, read->m_Numbers.size());
}

// Header and size refusals, each applied to a valid written file.
TEST_F(SerializedFileTests, OpenRefusesBrokenHeaders)
{
    SerializedFileWriterLayout layout;
    const dynamic_array<uint8_t> valid = WriteSample(SerializedFileWriterOptions(), &layout);
    struct Case
    {
        const char* name;
        void (*patch)(dynamic_array<uint8_t>&, const SerializedFileWriterLayout&);
        SerializedFileOpenResult expected;
        int64_t length;
    };
    // The header words are big-endian: metadata size at 0, file size at 4, version at 8 and data
    // offset at 12, with the endianness byte at 16. The metadata size must fit exactly, so even
    // one byte more is refused. The last case changes nothing and must open, which shows that the
    // other results come from their patches.
    const Case cases[] = {
        { "version 22", [](dynamic_array<uint8_t>& b, const SerializedFileWriterLayout&) { PatchBigEndian(b, 8, 22); }, kSerializedFileVersionTooNew, -1 },
        { "version 1", [](dynamic_array<uint8_t>& b, const SerializedFileWriterLayout&) { PatchBigEndian(b, 8, 1); }, kSerializedFileInvalid, -1 },
        { "metadata size 0xFFFFFFFF", [](dynamic_array<uint8_t>& b, const SerializedFileWriterLayout&) { PatchBigEndian(b, 0, 0xFFFFFFFFu); },
            kSerializedFileInvalid, -1 },
        { "metadata larger than the file", [](dynamic_array<uint8_t>& b, const SerializedFileWriterLayout& l) { PatchBigEndian(b, 0, l.fileSize); },
            kSerializedFileInvalid, -1 },
        { "endianness byte 2", [](dynamic_array<uint8_t>& b, const SerializedFileWriterLayout&) { b[16] = 2; }, kSerializedFileInvalid, -1 },
        { "one extra metadata byte", [](dynamic_array<uint8_t>& b, const SerializedFileWriterLayout& l) { PatchBigEndian(b, 0, l.metadataSize + 1); },
            kSerializedFileInvalid, -1 },
        { "file size past the readable length", [](dynamic_array<uint8_t>& b, const SerializedFileWriterLayout& l) { PatchBigEndian(b, 4, l.fileSize + 1); },
            kSerializedFileInvalid, -1 },
        { "data offset past the file", [](dynamic_array<uint8_t>& b, const SerializedFileWriterLayout& l) { PatchBigEndian(b, 12, l.fileSize + 1); },
            kSerializedFileInvalid, -1 },
        { "readable length below 20", [](dynamic_array<uint8_t>&, const SerializedFileWriterLayout&) {}, kSerializedFileInvalid, 19 },
        { "unpatched", [](dynamic_array<uint8_t>&, const SerializedFileWriterLayout&) {}, kSerializedFileOpened, -1 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh copy, so patches do not add up.
        dynamic_array<uint8_t> bytes = valid;
        c.patch(bytes, layout);
        LogCapture log;
        EXPECT_EQ(c.expected, Open(bytes, 0, c.length));
        // These refusals are silent: the caller learns of them from the result alone.
        EXPECT_TRUE(log.GetMessages().empty());
    }
}

// A file inside a container: the length counts from the file start, and a
// file embedded with bytes after it opens with its own length or with -1.
TEST_F(SerializedFileTests, AnEmbeddedFileOpensWithItsOwnLength)
{
    // Open fills the bytes before this offset with 0xEE, so reading the header or an object from
    // the start of the container instead of the file gives wrong data.
    const uint32_t kFileStart = 64;
    // Version 8 keeps its metadata behind the object data and version 17 in front of it, so the
    // two find their metadata from different ends of the file. Measuring from the end of the
    // container would be 32 bytes off here.
    for (int32_t version : { 8, 17 })
    {
        SerializedFileWriterOptions options;
        options.formatVersion = version;
        dynamic_array<uint8_t> bytes = WriteSample(options);
        const int64_t size = int64_t(bytes.size());
        // Something of the container follows the file.
        dynamic_array<uint8_t> followed = bytes;
        followed.resize_initialized(bytes.size() + 32, 0xEE);
        struct Case
        {
            int64_t length;
            SerializedFileOpenResult expected;
        };
        // With -1 the readable length runs on through the 32 bytes that follow, so the file must
        // go by the size in its header. A length of size - 1 is shorter than that header size and
        // is refused.
        for (const Case c : { Case{ size, kSerializedFileOpened }, Case{ -1, kSerializedFileOpened }, Case{ size - 1, kSerializedFileInvalid } })
        {
            SCOPED_TRACE(testing::Message() << "version " << version << ", length " << c.length);
            LogCapture log;
            ASSERT_EQ(c.expected, Open(followed, 0, c.length, kFileStart));
            if (c.expected == kSerializedFileOpened)
                ExpectSampleRead(ReadSample());
        }
    }
}

TEST_F(SerializedFileTests, StreamedReadsAreHandedEveryResourceImage)
{
    const dynamic_array<uint8_t> bytes = WriteSample(SerializedFileWriterOptions());
    SerializedFileResourceImages images;
    for (int slot = 0; slot < kSerializedFileResourceImageCount; ++slot)
    {
        const core::string path = Format("mem:/serialized/test.assets.image%d", slot);
        // The files differ in name and content so that each slot has an image of its own. They
        // have to be written before the images that name them are made.
        ASSERT_TRUE(WriteBytesToFile(&slot, sizeof(slot), path));
        // The file takes over these images when it is opened. Afterwards the array serves only to
        // compare addresses, and the test must not delete them.
        images[slot] = NewWithLabel<ResourceImage>(kMemResource, path);
    }
    ASSERT_EQ(kSerializedFileOpened, Open(bytes, 0, -1, 0, &images));
    const SampleObjects read = ReadSample();
    // Comparing addresses slot by slot catches swapped slots as well as missing images.
    for (int slot = 0; slot < kSerializedFileResourceImageCount; ++slot)
        EXPECT_EQ(images[slot], read.first->m_ImagesSeen[slot]) << "slot " << slot;
}

// Header-only files whose metadata block holds nothing: version 17 with
// metadata size 0, version 8 with only the endianness byte.
TEST_F(SerializedFileTests, AnEmptyMetadataBlockIsRefused)
{
    struct Case
    {
        uint32_t metadataSize, fileSize, version, dataOffset;
    };
    // The first case is just the 20-byte header, with the data offset at its end. In the second,
    // the metadata size of 1 leaves a single byte at 21 - 1 = 20. Both have consistent sizes, so
    // only the lack of metadata content can refuse them.
    for (const Case c : { Case{ 0, 20, 17, 20 }, Case{ 1, 21, 8, 0 } })
    {
        SCOPED_TRACE(testing::Message() << "version " << c.version);
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        // The bytes are zero apart from the four header words, so the endianness byte is 0 in both
        // cases and is not what causes the refusal.
        bytes.resize_initialized(c.fileSize, 0);
        PatchBigEndian(bytes, 0, c.metadataSize);
        PatchBigEndian(bytes, 4, c.fileSize);
        PatchBigEndian(bytes, 8, c.version);
        PatchBigEndian(bytes, 12, c.dataOffset);
        LogCapture log;
        EXPECT_EQ(kSerializedFileInvalid, Open(bytes));
        EXPECT_TRUE(log.GetMessages().empty());
    }
}

TEST_F(SerializedFileTests, AnotherBuildTargetIsRefusedWithItsMessage)
{
    SerializedFileWriterOptions options;
    // The platform number reappears in the last line of the expected message, so change both
    // together.
    options.targetPlatform = 8;
    const dynamic_array<uint8_t> bytes = WriteSample(options);
    LogCapture log;
    // The result is the same as for a broken header. Only the logged message tells the user that
    // the build target is the reason.
    EXPECT_EQ(kSerializedFileInvalid, Open(bytes));
    log.ExpectMessage("The file can not be loaded because it was created for another build target that is not compatible with this platform.\n"
                      "Please make sure to build AssetBundles using the build target platform that it is used by.\n"
                      "File's Build target is: 8\n",
        kLogTypeError);
}

TEST_F(SerializedFileTests, AFileOf4GiBIsTooLarge)
{
    TemporaryFolder folder;
    const std::string path = folder / "huge.assets";
    FILE* handle = fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, handle);
    // Extending the empty file sets its size to 4294967296 bytes without writing them, one byte
    // more than the largest size allowed, 4294967295. On file systems with sparse files this takes
    // hardly any disk space.
    ASSERT_EQ(0, ftruncate(fileno(handle), int64_t(1) << 32));
    fclose(handle);
    LogCapture log;
    // The fixture's Open would need the whole content in memory and writes it to a "mem:" file, so
    // this test opens a real path with a file object of its own and has to release it itself.
    SerializedFile* huge = CreateSerializedFile();
    EXPECT_EQ(kSerializedFileTooLarge, huge->Open(path.c_str(), nullptr, kTestCacheSize, 0));
    huge->Release();
    ASSERT_EQ(1u, log.GetMessages().size());
    const std::string message = log.GetMessages()[0].message;
    EXPECT_NE(std::string::npos, message.find("(4294967296 bytes) exceeds maximum. File name: " + path));
    EXPECT_NE(std::string::npos, message.find(std::string("Serialized files over ") + FormatBytes(4294967295).c_str() + " (4294967295 bytes)"));
    // The text was taken from the log itself and its parts are checked above, so what this adds is
    // that the message was logged as an error.
    log.ExpectMessage(message, kLogTypeError);
}

// Every older layout the writer makes reads into the same objects.
TEST_F(SerializedFileTests, EveryFormatVersionAndByteOrderReadsTheSameObjects)
{
    struct Case
    {
        int32_t version;
        bool bigEndian;
    };
    // Versions 8 and 9 appear in both byte orders, since the place of the metadata changes between
    // them. The sample read back must be the same in each case.
    const Case cases[] = { { 17, true }, { 16, false }, { 15, false }, { 14, true }, { 13, false }, { 12, false }, { 11, false }, { 10, false },
        { 9, false }, { 9, true }, { 8, false }, { 8, true } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "version " << c.version << (c.bigEndian ? " big-endian" : ""));
        SerializedFileWriterOptions options;
        options.formatVersion = c.version;
        options.bigEndian = c.bigEndian;
        SerializedFileWriterLayout layout;
        const dynamic_array<uint8_t> bytes = WriteSample(options, &layout);
        LogCapture log;
        ASSERT_EQ(kSerializedFileOpened, Open(bytes));
        EXPECT_EQ(c.bigEndian, file->IsBigEndian());
        if (c.version < 9)
        {
            // Below version 9 the metadata follows the objects, so it must start after the start
            // of the last object's data. This checks that the writer really made the old
            // arrangement and not just an old version number.
            EXPECT_GT(layout.metadataStart, layout.objectData.back());
        }
        ExpectSampleRead(ReadSample());
    }
}

TEST_F(SerializedFileTests, AnObjectEntryAt4nPlus2IsPrecededByPadding)
{
    // One engine version length of four puts the first entry at 4n + 2.
    bool covered = false;
    // The four lengths differ by one, so they move the object table through the four remainders
    // modulo 4, and exactly one of them gives the remainder 2.
    for (const char* version : { "a", "ab", "abc", "abcd" })
    {
        SerializedFileWriterOptions options;
        options.engineVersion = version;
        SerializedFileWriterLayout layout;
        const dynamic_array<uint8_t> bytes = WriteSample(options, &layout);
        // The first entry would start right after the 4-byte count, counted here from the end of
        // the 20-byte header. With the count at offset 138, for example, this is 138 + 4 - 20 =
        // 122, which leaves 2. As 20 is a multiple of 4, the remainder is the same when counted
        // from the file start.
        const uint32_t afterCount = layout.objectCount + 4 - 20;
        covered |= afterCount % 4 == 2;
        ASSERT_EQ(kSerializedFileOpened, Open(bytes)) << version;
        // Object 30 is the last of the three entries, so it is found only if the padding was
        // skipped and the entries before it had the right size.
        EXPECT_TRUE(file->HasObject(30));
    }
    // Guards the test itself: if the metadata changed so that no length reached the remainder 2,
    // the loop could pass without trying the padded case.
    EXPECT_TRUE(covered);
}

// Two behaviours share one class. Different scripts must give them separate type entries, while
// the same script with different variant flags is a contradiction the file is refused for.
TEST_F(SerializedFileTests, Version15ScriptTypesSplitTypesAndVariantFlagsMustAgree)
{
    SerializedFileWriterOptions options;
    options.formatVersion = 15;
    SerializedFileWriter writer(options);
    TestMonoBehaviour* second = Make<TestMonoBehaviour>(&TypeRecords::MonoBehaviour);
    SerializedFileWriterObject a;
    a.localID = 1;
    a.object = sample.behaviour;
    a.scriptTypeIndex = writer.AddScriptType(0, 100);
    // Copying a keeps the two entries alike except for the fields set below, so the differing
    // script type is what splits them.
    SerializedFileWriterObject b = a;
    b.localID = 2;
    b.object = second;
    b.scriptTypeIndex = writer.AddScriptType(0, 200);
    writer.AddObject(a);
    writer.AddObject(b);
    ASSERT_EQ(kSerializedFileOpened, Open(Write(writer)));
    ASSERT_EQ(2u, file->GetTypes().size());
    EXPECT_EQ(0, file->GetTypes()[0].scriptTypeIndex);
    EXPECT_EQ(1, file->GetTypes()[1].scriptTypeIndex);
    // The second object points to the second type, so the split applies to the object table too
    // and not only to the type list.
    EXPECT_EQ(1u, file->GetObjects()[1].typeIndex);

    SerializedFileWriter conflicting(options);
    // The index has to come from the new writer, since the earlier indices refer to the script
    // types of the other one. Both entries get the same index, which leaves the variant flag as
    // the only difference.
    b.scriptTypeIndex = a.scriptTypeIndex = conflicting.AddScriptType(0, 100);
    b.variant = true;
    conflicting.AddObject(a);
    conflicting.AddObject(b);
    LogCapture log;
    EXPECT_EQ(kSerializedFileInvalid, Open(Write(conflicting)));
    // Unlike the header refusals, this one is logged, with the path of the file.
    log.ExpectMessage(std::string("Invalid serialized file. File: \"") + kTestFilePath + "\"", kLogTypeError);
}

TEST_F(SerializedFileTests, Version10BehavioursTakeTheirScriptFromTheirData)
{
    SerializedFileWriterOptions options;
    options.formatVersion = 10;
    {
        SerializedFileWriter writer(options);
        // The behaviour's script refers to this object, so it is added as well for the reference
        // to be stored as local ID 10.
        writer.AddObject(*sample.first, 10);
        writer.AddObject(*sample.behaviour, 30);
        ASSERT_EQ(kSerializedFileOpened, Open(Write(writer)));
        // No script type was given to the writer. The one found here was taken from the
        // behaviour's own data while opening, and reads (0, 10) like the stored m_Script.
        ASSERT_EQ(1u, file->GetScriptTypes().size());
        EXPECT_EQ(0, file->GetScriptTypes()[0].fileIndex);
        EXPECT_EQ(10, file->GetScriptTypes()[0].localIdentifier);
        const TypeRecord* type = nullptr;
        SerializedScriptType script = {};
        MemoryLabel label;
        ASSERT_TRUE(file->GetObjectCreationInfo(30, type, script, label));
        EXPECT_EQ(10, script.localIdentifier);
    }
    {
        // This layout has a string before the script, so the position of m_Script varies with the
        // text. The open must fail with a message instead of taking other bytes for the script.
        VariableBehaviourLayout variable;
        variable.m_Label = "before the script";
        SerializedFileWriter writer(options);
        SerializedFileWriterObject entry;
        entry.localID = 30;
        entry.object = &variable;
        writer.AddObject(entry);
        LogCapture log;
        EXPECT_EQ(kSerializedFileInvalid, Open(Write(writer)));
        log.ExpectMessage("Script extraction failure", kLogTypeError);
    }
}

TEST_F(SerializedFileTests, FilesWithoutTypeTreesCheckTheEngineVersion)
{
    const std::string engine = kEngineVersionString;
    struct Case
    {
        std::string stored;
        uint32_t options;
        bool opens;
    };
    // With a number after the line break, that number decides: 2 opens even with version 4.9.9f1,
    // and 3 is refused even with the current engine version. Without one, the whole string must
    // equal the engine version. The built-in resources option lets a different version through.
    const Case cases[] = {
        { engine, 0, true },
        { engine + "\n2", 0, true },
        { "4.9.9f1\n2", 0, true },
        { engine + "\n3", 0, false },
        { "5.0.0f2", 0, false },
        { "5.0.0f2", kTransferBuiltinResources, true },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stored);
        SerializedFileWriterOptions options;
        // Without stored trees there is no layout to compare with the current classes, so the
        // version string is what tells whether the data can be read.
        options.typeTrees = false;
        options.engineVersion = c.stored.c_str();
        const dynamic_array<uint8_t> bytes = WriteSample(options);
        LogCapture log;
        ASSERT_EQ(c.opens ? kSerializedFileOpened : kSerializedFileInvalid, Open(bytes, c.options));
        if (!c.opens)
        {
            log.ExpectMessage(std::string("Invalid serialized file version. File: \"") + kTestFilePath + "\". Expected version: " + engine
                    + ". Actual version: " + c.stored + ".",
                kLogTypeError);
            // A refused file has no objects to read, so the remaining checks apply only to cases
            // that open.
            continue;
        }
        SampleObjects read = ReadSample();
        ExpectSampleRead(read);
        // The same option that skips the version check also marks the objects read from the file,
        // so the hide flags are checked in both directions.
        EXPECT_EQ((c.options & kTransferBuiltinResources) ? 0x3Fu : 0u, read.first->GetHideFlags());
    }
}

TEST_F(SerializedFileTests, ReplacedClassesGetTypesOfTheirReplacement)
{
    // Each pair is the stored class ID and the one expected after opening. Several old classes
    // share a replacement, such as 1046 and 1052 to 1054, which become 1055. The last pair is a
    // class that must stay as it is.
    const int32_t pairs[][2] = { { 241, 240 }, { 243, 273 }, { 245, 272 }, { 1011, 319 }, { 1012, 319 }, { 1046, 1055 }, { 1052, 1055 }, { 1053, 1055 },
        { 1054, 1055 }, { 30300, 30300 } };
    // The objects are never read, so their content does not matter. They exist to bring their
    // class IDs into the type table.
    const uint8_t raw[4] = {};
    SerializedFileWriter writer;
    int64_t localID = 1;
    for (const auto& pair : pairs)
    {
        SerializedFileWriterObject entry;
        entry.localID = localID++;
        entry.classID = pair[0];
        entry.rawData = raw;
        entry.rawDataSize = sizeof(raw);
        writer.AddObject(entry);
    }
    ASSERT_EQ(kSerializedFileOpened, Open(Write(writer)));
    // The IDs were given out from 1 in the order of the pairs, so a second walk from 1 finds the
    // object belonging to each pair.
    localID = 1;
    for (const auto& pair : pairs)
        EXPECT_EQ(pair[1], file->GetObjectType(localID++)->classID) << pair[0];
}

TEST_F(SerializedFileTests, DefaultResourcesBehavioursBecomeClass218)
{
    struct Case
    {
        const char* path;
        uint32_t guid2;
        int64_t script;
        int32_t expected;
    };
    // The external counts as default resources either by its path or by a guid[2] of 14, and the
    // script must also be 12000. The third case fails the first condition and the fourth the
    // second, so both stay class 114.
    const Case cases[] = {
        { "library/tarvo default resources", 7, 12000, 218 },
        { "elsewhere", 14, 12000, 218 },
        { "elsewhere", 7, 12000, 114 },
        { "library/tarvo default resources", 7, 12001, 114 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.path << " " << c.guid2 << " " << c.script);
        SerializedFileWriter writer;
        SerializedFileWriterExternal external;
        external.pathName = c.path;
        external.guid[2] = c.guid2;
        SerializedFileWriterObject entry;
        entry.localID = 5;
        entry.object = sample.behaviour;
        // The external is added first because its returned file index is needed to name a script
        // in that file.
        entry.scriptTypeIndex = writer.AddScriptType(writer.AddExternal(external), c.script);
        writer.AddObject(entry);
        ASSERT_EQ(kSerializedFileOpened, Open(Write(writer)));
        EXPECT_EQ(c.expected, file->GetObjectType(5)->classID);
    }
}

// A new type may borrow the tree and hash of an existing type passed as the last argument, but
// only if that type has a hash that is not zero. Both situations are run.
TEST_F(SerializedFileTests, FindOrAddTypeCopiesTreeAndHashOnlyFromAHashedTemplate)
{
    for (bool zeroHash : { false, true })
    {
        SCOPED_TRACE(zeroHash);
        SerializedFileWriterOptions options;
        options.zeroTypeHash = zeroHash;
        const dynamic_array<uint8_t> bytes = WriteSample(options);
        ASSERT_EQ(kSerializedFileOpened, Open(bytes));
        // The class is already in the sample file, so this finds its entry. Here -1 stands for no
        // script type and for no template.
        const int32_t existing = file->FindOrAddType(30300, false, -1, -1);
        EXPECT_EQ(SerializedFileTestObject::GetStaticTypeRecord(), file->GetTypes()[existing].type);
        const size_t count = file->GetTypes().size();
        const int32_t added = file->FindOrAddType(319, false, -1, existing);
        // A new type goes to the end of the table, so its index equals the earlier count. The same
        // request on the next line must find it again instead of adding a second entry.
        ASSERT_EQ(int32_t(count), added);
        EXPECT_EQ(added, file->FindOrAddType(319, false, -1, -1));
        // Taken after the last FindOrAddType call, so the reference does not depend on entries
        // staying in place while the table grows.
        const SerializedFileType& type = file->GetTypes()[added];
        EXPECT_EQ(zeroHash, type.typeTree == nullptr);
        EXPECT_EQ(zeroHash, type.typeHash.u64[0] == 0 && type.typeHash.u64[1] == 0);
        EXPECT_TRUE(type.checkLayout);
        // The copied tree belongs to another class, so the type is left as not yet compared, with
        // its layout check still switched on.
        EXPECT_EQ(-1, type.layoutState);
        if (!zeroHash)
        {
            EXPECT_EQ(file->GetTypes()[existing].typeTree->m_Nodes.size(), type.typeTree->m_Nodes.size());
        }
    }
}

// Stored data 8 bytes longer than what the class reads.
TEST_F(SerializedFileTests, SizeMismatchesAreReportedByTheStreamedReaderOnly)
{
    struct Case
    {
        Object* object;
        bool sameLayout;
        const char* message;
    };
    // The %d places are filled in later from the data of the case. A null message means that the
    // safe reader is expected and must log nothing.
    const Case cases[] = {
        { sample.behaviour, true,
            "A script behaviour (script unknown or not yet loaded) has a different serialization layout when loading. (Read %d bytes but expected %d bytes)\n"
            "Did you #ifdef TARVO_EDITOR a section of your serialized properties in any of your scripts?" },
        { sample.behaviour, false, nullptr },
        { sample.second, true, "Mismatched serialization in the builtin class 'SerializedFileTestObject'. (Read %d bytes but expected %d bytes)" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message != nullptr ? c.message : "safe");
        dynamic_array<uint8_t> data(kMemTempAlloc);
        WriteObjectToBuffer(*c.object, data, 0);
        // The class still reads only its own fields, so the 8 zero bytes are left over at the end
        // of the object.
        data.resize_initialized(data.size() + 8, 0);
        TypeTree tree(kMemTypeTree);
        GenerateTypeTree(*c.object, tree, kTransferGenerateCurrentTypeTree);
        // Raising the version of the root node makes the stored tree differ from the current one
        // while the fields stay the same. This forces the safe reader without changing the data.
        if (!c.sameLayout)
            tree.m_Nodes[0].m_Version = 2;
        SerializedFileWriter writer;
        SerializedFileWriterObject entry;
        entry.localID = 1;
        entry.classID = c.object->GetTypeRecord()->classID;
        // The tree and the bytes are handed over separately instead of through an object, which is
        // what allows a stored size that does not match the class.
        entry.storedTree = &tree;
        entry.rawData = data.data();
        entry.rawDataSize = uint32_t(data.size());
        writer.AddObject(entry);
        ASSERT_EQ(kSerializedFileOpened, Open(Write(writer)));

        // Made without the fixture's Make, so it is not in the list of objects destroyed at the
        // end, and the loop destroys it itself.
        Object* read = Object::Produce(c.object->GetTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault);
        bool safe = false;
        LogCapture log;
        file->ReadObject(1, 1, true, nullptr, &safe, *read);
        EXPECT_EQ(!c.sameLayout, safe);
        // The first number is what the class consumed and the second what the table says. If the
        // object was written as 20 bytes, 28 are stored and the message says 20 read and 28
        // expected.
        if (c.message != nullptr)
            log.ExpectMessage(Format(c.message, int32_t(data.size() - 8), int32_t(data.size())).c_str(), kLogTypeError);
        else
            EXPECT_TRUE(log.GetMessages().empty());
        if (read->GetTypeRecord() == &TypeRecords::MonoBehaviour)
        {
            // The mismatch is only reported. The fields before the extra bytes must still be read
            // correctly, with either reader.
            EXPECT_EQ(99, static_cast<TestMonoBehaviour*>(read)->m_Payload);
        }
        DestroySingleObject(read);
    }
}

// Outside data that would index, size or place something wrongly: refused
// silently, before anything is read through it.
TEST_F(SerializedFileTests, CorruptTablesAreRefused)
{
    SerializedFileWriterLayout layout;
    const dynamic_array<uint8_t> valid = WriteSample(SerializedFileWriterOptions(), &layout);
    typedef void (*PatchFunction)(dynamic_array<uint8_t>&, const SerializedFileWriterLayout&);
    struct Case
    {
        const char* name;
        PatchFunction patch;
    };
    // An object entry holds the local ID at 0, byte start at 8, size at 12 and type index at 16. A
    // start of 0xFFFFFFF0 plus a size of 16 or more wraps around in 32 bits, so a plain sum would
    // seem to lie within the file. Script file index 2 is too large because 0 is the file itself
    // and 1 its only external. The huge counts must be refused before they are used to size
    // anything.
    const Case cases[] = {
        { "type index past the type table", [](dynamic_array<uint8_t>& b, const SerializedFileWriterLayout& l) { Patch<uint32_t>(b, l.objectEntries[1] + 16, 3); } },
        { "duplicated local ID", [](dynamic_array<uint8_t>& b, const SerializedFileWriterLayout& l) { Patch<int64_t>(b, l.objectEntries[1], 10); } },
        { "descending local IDs", [](dynamic_array<uint8_t>& b, const SerializedFileWriterLayout& l) { Patch<int64_t>(b, l.objectEntries[2], 15); } },
        { "object past the file", [](dynamic_array<uint8_t>& b, const SerializedFileWriterLayout& l) { Patch<uint32_t>(b, l.objectEntries[2] + 12, l.fileSize); } },
        { "byte start + size overflowing", [](dynamic_array<uint8_t>& b, const SerializedFileWriterLayout& l) { Patch<uint32_t>(b, l.objectEntries[0] + 8, 0xFFFFFFF0u); } },
        { "script type index past the script types", [](dynamic_array<uint8_t>& b, const SerializedFileWriterLayout& l) {
             // The behaviour's type entry: class ID, variant flag, script index.
             Patch<int16_t>(b, l.typeEntries[1] + 5, 1); } },
        { "script type index below -1", [](dynamic_array<uint8_t>& b, const SerializedFileWriterLayout& l) { Patch<int16_t>(b, l.typeEntries[1] + 5, -2); } },
        { "script file index past the externals", [](dynamic_array<uint8_t>& b, const SerializedFileWriterLayout& l) { Patch<int32_t>(b, l.scriptTypeCount + 4, 2); } },
        { "huge type count", [](dynamic_array<uint8_t>& b, const SerializedFileWriterLayout& l) { Patch<uint32_t>(b, l.typeCount, 0x40000000u); } },
        { "huge object count", [](dynamic_array<uint8_t>& b, const SerializedFileWriterLayout& l) { Patch<uint32_t>(b, l.objectCount, 0xFFFFFFFFu); } },
        { "huge script type count", [](dynamic_array<uint8_t>& b, const SerializedFileWriterLayout& l) { Patch<uint32_t>(b, l.scriptTypeCount, 0x10000000u); } },
        { "huge external count", [](dynamic_array<uint8_t>& b, const SerializedFileWriterLayout& l) { Patch<uint32_t>(b, l.externalCount, 0x7FFFFFFFu); } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        dynamic_array<uint8_t> bytes = valid;
        c.patch(bytes, layout);
        LogCapture log;
        EXPECT_EQ(kSerializedFileInvalid, Open(bytes));
        // The log must stay empty, so a message added to one of these paths fails the test.
        EXPECT_TRUE(log.GetMessages().empty());
    }
}

TEST_F(SerializedFileTests, OldFilesRefuseObjectsWithoutTypesAndScriptsOutsideTheirData)
{
    {
        // Version 15 without trees: dropping the only type entry leaves an
        // object whose class no entry carries.
        SerializedFileWriterOptions options;
        options.formatVersion = 15;
        options.typeTrees = false;
        SerializedFileWriter writer(options);
        writer.AddObject(*sample.first, 10);
        SerializedFileWriterLayout layout;
        dynamic_array<uint8_t> bytes = Write(writer, &layout);
        // A version 15 entry of this class without a tree is a 4-byte class ID and a 16-byte hash,
        // 20 bytes in all.
        const size_t entrySize = 4 + 16;
        const size_t at = layout.typeEntries[0];
        // Closes the gap left by the removed entry. The type count lies before the entries, so its
        // offset in the layout is still right after the move.
        memmove(bytes.data() + at, bytes.data() + at + entrySize, bytes.size() - at - entrySize);
        bytes.resize_uninitialized(bytes.size() - entrySize);
        Patch<uint32_t>(bytes, layout.typeCount, 0);
        // Metadata size, file size and data offset each shrink by the 20 bytes removed. If one
        // kept its old value, the header checks could refuse the file before the missing type was
        // noticed.
        PatchBigEndian(bytes, 0, layout.metadataSize - entrySize);
        PatchBigEndian(bytes, 4, layout.fileSize - entrySize);
        PatchBigEndian(bytes, 12, layout.dataOffset - entrySize);
        LogCapture log;
        EXPECT_EQ(kSerializedFileInvalid, Open(bytes));
        EXPECT_TRUE(log.GetMessages().empty());
    }
    {
        // Version 10: a behaviour 4 bytes long cannot hold its script words.
        SerializedFileWriterOptions options;
        options.formatVersion = 10;
        SerializedFileWriter writer(options);
        writer.AddObject(*sample.behaviour, 30);
        SerializedFileWriterLayout layout;
        dynamic_array<uint8_t> bytes = Write(writer, &layout);
        // The size is at offset 8 of a version 10 entry, not at 12 as in the entries patched
        // above. Four bytes cover just m_Enabled and its padding, so the script reference lies
        // outside the object.
        Patch<uint32_t>(bytes, layout.objectEntries[0] + 8, 4);
        LogCapture log;
        EXPECT_EQ(kSerializedFileInvalid, Open(bytes));
        log.ExpectMessage("Script extraction failure", kLogTypeError);
    }
}
}

// The delayed-call manager stores no field at all: its tree is the named
// root alone, which the reader takes like any other.
TEST_F(SerializedFileTests, AClassThatStoresNoFieldIsWrittenWithANamedRootAndReadBack)
{
    Object* manager = Make<Object>(&TypeRecords::DelayedCallManager);
    SerializedFileWriter writer;
    writer.AddObject(*manager, 9);
    ASSERT_EQ(kSerializedFileOpened, Open(Write(writer)));
    // A class without fields still gets a type entry and a tree, so the object is not a special
    // case in the table.
    ASSERT_EQ(1u, file->GetTypes().size());
    const TypeTree* tree = file->GetTypes()[0].typeTree;
    // Stops here on a null tree, because the following lines call into it.
    ASSERT_NE(nullptr, tree);
    EXPECT_STREQ("DelayedCallManager", tree->Root().Type());
    EXPECT_STREQ("Base", tree->Root().Name());
    EXPECT_TRUE(tree->Root().Children().IsNull());
    EXPECT_EQ(&TypeRecords::DelayedCallManager, file->GetObjectType(9));

    Object* read = Make<Object>(&TypeRecords::DelayedCallManager);
    // Starts as true so that the false expected below must come from ReadObject. A tree of only a
    // root must compare as equal and be read streamed.
    bool safe = true;
    const TypeTree* stored = nullptr;
    LogCapture log;
    file->ReadObject(9, 1, true, &stored, &safe, *read);
    // The tree handed back is the one in the file's type table and not a copy, so it must not be
    // used after the file is released.
    EXPECT_EQ(tree, stored);
    EXPECT_FALSE(safe);
    EXPECT_TRUE(read->IsPersistent());
}
