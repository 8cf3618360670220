/*
 * Runs a PathNamePersistentManager over serialized files that live in memory and checks four
 * things: how references translate between file-relative pairs and instance IDs, which objects
 * count as loadable, which files stay open, and what text explains a file that does not open. Each
 * test gets its own fixture and so its own manager, which is why literal IDs and counts can be
 * expected. The usual path is WriteFile for the bytes, Store to put them under a path, then a
 * manager call that opens the file on demand. Failures show up as return values and as captured
 * log or console text.
 */
#include <gtest/gtest.h>
#include "Runtime/Files/FileContents.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Serialization/PathNames/PathNamePersistentManager.h"
#include "Runtime/Serialization/PersistentManager/ObjectLoadingTestClasses.h"
#include "Runtime/Serialization/SerializedFile/SerializedFile.h"
#include "Runtime/Serialization/SerializedFile/SerializedFileTestClasses.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/LogSink.h"
#include "tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
    // kPmShared serves both as a path given to the manager and as the external name stored inside
    // the level, so both uses must keep naming the same path.
    const char kPmLevel[] = "mem:/pm/level";
    const char kPmShared[] = "mem:/pm/shared.assets";
    const char kThird[] = "mem:/pm/third.assets";

    // A fresh manager over "mem:" files written by the fixture writer.
    class PersistentManagerFiles : public testing::Test
    {
    protected:
        // The manager member is constructed before this body runs and destroyed after the
        // destructor body, so it exists without this fixture's hold on the memory file system at
        // both ends.
        PersistentManagerFiles() { GetFileSystem()->AcquireMemoryFileSystem(); }
        ~PersistentManagerFiles() override { GetFileSystem()->ReleaseMemoryFileSystem(); }

        // Objects with local IDs 1..count; the first refers to localID 5 of
        // the external file when one is given.
        static dynamic_array<uint8_t> WriteFile(int count, const char* external = nullptr)
        {
            SerializedFileWriter writer;
            std::vector<Object*> objects;
            for (int i = 1; i <= count; ++i)
            {
                Object* object = Object::Produce(SerializedFileTestObject::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault);
                objects.push_back(object);
                writer.AddObject(*object, i);
            }
            // The reference is set after AddObject but before WriteToBytes, so this relies on the
            // objects being serialized by the write call and not when they are added.
            if (external != nullptr)
            {
                SerializedFileWriterExternal file;
                file.pathName = external;
                // The number only links these two calls: the writer learns that this instance ID
                // means local ID 5 of the external file, and the reference holding the ID is
                // written as that pair.
                writer.AddForeignObject(424242, file, 5);
                // Needs a count of at least 1, because objects[0] carries the reference.
                static_cast<SerializedFileTestObject*>(objects[0])->m_Reference.SetInstanceID(424242);
            }
            dynamic_array<uint8_t> bytes(kMemTempAlloc);
            // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not
            // compile in a function that returns the bytes. Going on also lets the objects below
            // be destroyed after a failed write.
            EXPECT_TRUE(writer.WriteToBytes(bytes));
            // The writer was handed references to these objects, so they have to outlive the write
            // above.
            for (Object* object : objects)
                DestroySingleObject(object);
            return bytes;
        }
        static void Store(const char* path, const dynamic_array<uint8_t>& bytes)
        {
            // A fatal failure here returns from Store only; the calling test carries on with its
            // next line.
            ASSERT_TRUE(WriteBytesToFile(bytes.data(), bytes.size(), path));
        }

        PathNamePersistentManager manager;
    };

    // File ID 0 means the file being read and 1 its first external. A path ID of 0 is null
    // whatever the file ID, and file IDs that match no external, here 7 and -1, also give 0.
    TEST_F(PersistentManagerFiles, TranslatesReferencesOfTheReadingFile)
    {
        Store(kPmLevel, WriteFile(2, kPmShared));
        manager.Lock();
        // Opening the level makes its list of externals available, which file ID 1 in the table
        // depends on.
        ASSERT_NE(nullptr, manager.GetSerializedFile(kPmLevel));
        const int32_t level = manager.InsertPathName(kPmLevel, false);
        // The call returns the index it replaces, and -1 stands for no file being read.
        const int32_t previous = manager.SetReadingFileIndex(level);
        EXPECT_EQ(-1, previous);
        // The last two expected IDs are assigned while this table is built, so the loop proves
        // that translation finds the existing ID of a pair and does not give out another.
        const struct { int32_t fileID; int64_t pathID; int32_t expected; } cases[] = {
            { 0, 0, 0 },
            { 1, 0, 0 },
            { 7, 3, 0 },
            { -1, 3, 0 },
            { 0, 2, manager.GetInstanceIDFromPathAndLocalID(kPmLevel, 2) },
            { 1, 5, manager.GetInstanceIDFromPathAndLocalID(kPmShared, 5) },
        };
        for (const auto& c : cases)
            EXPECT_EQ(c.expected, manager.LocalFileIDToInstanceID(FileIDAndPathID{ c.fileID, c.pathID })) << c.fileID << " " << c.pathID;
        // Ends the reading state before the lock is released; the final check depends on it, since
        // (0, 2) gave a valid ID while the level was the reading file.
        manager.SetReadingFileIndex(-1);
        manager.Unlock();
        // Nothing read: m_FileID 0 names no file.
        EXPECT_EQ(0, manager.LocalFileIDToInstanceID(FileIDAndPathID{ 0, 2 }));
    }

    // The opposite direction: an instance ID becomes a pair relative to the file being written.
    // That file itself is 0, another file takes the next external number on first use, and later
    // objects of the same file reuse it. So sharedA and sharedB both give 1 and third gives 2.
    TEST_F(PersistentManagerFiles, WritingAppendsOneExternalPerReferencedFile)
    {
        // Written without an external, so the list starts empty and the first foreign file becomes
        // number 1.
        Store(kPmLevel, WriteFile(1));
        SerializedFile* file = manager.GetSerializedFile(kPmLevel);
        ASSERT_NE(nullptr, file);
        const int32_t level = manager.InsertPathName(kPmLevel, false);
        const int32_t own = manager.GetInstanceIDFromPathAndLocalID(kPmLevel, 1);
        // Neither kPmShared nor kThird is stored in this test: a path and a local ID are enough to
        // get an instance ID.
        const int32_t sharedA = manager.GetInstanceIDFromPathAndLocalID(kPmShared, 9);
        const int32_t sharedB = manager.GetInstanceIDFromPathAndLocalID(kPmShared, 4);
        const int32_t third = manager.GetInstanceIDFromPathAndLocalID(kThird, 2);
        // Without a writing file nothing translates.
        EXPECT_EQ(0, manager.InstanceIDToLocalFileID(sharedA).m_FileID);
        {
            // The writing file is set for this block only; the last check of the test sees
            // translation stop again after it.
            ScopedWritingFile writing(manager, level);
            // The order of the rows matters, because it decides which file gets which external
            // number. 999 names no pair, as mapped IDs are even.
            const struct { int32_t id; int32_t fileID; int64_t pathID; } cases[] = {
                { 0, 0, 0 }, { 999, 0, 0 }, { own, 0, 1 }, { sharedA, 1, 9 }, { sharedB, 1, 4 }, { third, 2, 2 },
            };
            for (const auto& c : cases)
            {
                const FileIDAndPathID reference = manager.InstanceIDToLocalFileID(c.id);
                EXPECT_EQ(c.fileID, reference.m_FileID) << c.id;
                EXPECT_EQ(c.pathID, reference.m_PathID) << c.id;
            }
        }
        // Three foreign references were translated but they name two files; the null, unknown and
        // own IDs added no external.
        ASSERT_EQ(2u, file->GetExternals().size());
        EXPECT_EQ(core::string(kPmShared), file->GetExternals()[0].pathName);
        EXPECT_EQ(0, manager.InstanceIDToLocalFileID(sharedA).m_FileID);
    }

    TEST_F(PersistentManagerFiles, DestroyedObjectsAreNotLoadableAndKeepTheirFile)
    {
        Store(kPmLevel, WriteFile(3));
        const int32_t id = manager.GetInstanceIDFromPathAndLocalID(kPmLevel, 2);
        EXPECT_TRUE(manager.IsInstanceIDAvailable(id));
        // Has two effects checked below: the instance ID loses its pair, and local ID 2 is marked
        // as destroyed in the file.
        manager.MakeObjectUnpersistent(id, kDestroyFromFile);
        manager.Lock();
        SerializedFileIndexAndLocalID stored;
        EXPECT_FALSE(manager.InstanceIDToSerializedFileIndexAndLocalID(id, stored));
        // The mark is kept by file and local ID, not by instance ID, so it still answers after the
        // ID has been forgotten.
        EXPECT_TRUE(manager.IsLocalIDDestroyed(manager.InsertPathName(kPmLevel, false), 2));
        manager.Unlock();
        EXPECT_FALSE(manager.IsInstanceIDAvailable(id));
        dynamic_array<int64_t> loadable(kMemTempAlloc);
        manager.GetLoadableLocalIDsOfFile(kPmLevel, loadable);
        EXPECT_EQ((std::vector<int64_t>{ 1, 3 }), std::vector<int64_t>(loadable.begin(), loadable.end()));
        ConsoleCapture console;
        // No object of the level is in memory, yet the file counts as used because it carries a
        // destroyed mark; hence 0 unloaded and 1 still open.
        manager.UnloadUnusedFiles();
        EXPECT_EQ("Unloading 0 Unused Serialized files (Serialized files now loaded: 1)\n", console.Text());
        EXPECT_TRUE(manager.IsFileOpen(kPmLevel));
        // A new ID for the same pair: the old one is never reused.
        EXPECT_NE(id, manager.GetInstanceIDFromPathAndLocalID(kPmLevel, 2));
    }

    TEST_F(PersistentManagerFiles, UnloadsUnusedFilesButKeepsStreamsAndIdentifiers)
    {
        Store(kPmLevel, WriteFile(1));
        Store(kPmShared, WriteFile(1));
        Store(kThird, WriteFile(1));
        // Taken before any unloading, so the end of the test can show that the ID outlives the
        // open file.
        const int32_t id = manager.GetInstanceIDFromPathAndLocalID(kPmLevel, 1);
        ASSERT_NE(nullptr, manager.GetSerializedFile(kPmLevel));
        ASSERT_NE(nullptr, manager.GetSerializedFile(kPmShared));
        // The path is known in another spelling: the stream is recorded
        // under the one LoadStream was given.
        manager.InsertPathName("archive:/level2", true);
        ASSERT_TRUE(manager.LoadStream("Archive:/Level2", kThird, 0, 0, -1));
        EXPECT_TRUE(manager.IsStreamLoaded("Archive:/Level2"));
        // IsStreamLoaded compares the spelling exactly, while IsFileOpen further down accepts the
        // other spelling of the same path.
        EXPECT_FALSE(manager.IsStreamLoaded("archive:/level2"));
        {
            LogCapture log;
            // The other spelling leads to the same path entry, so this is a second load of one
            // stream and is refused.
            EXPECT_FALSE(manager.LoadStream("archive:/level2", kThird, 0, 0, -1));
            log.ExpectMessage("Tryng to load a stream which is already loaded.", kLogTypeError);
        }
        {
            ConsoleCapture console;
            // Three files are open here: the level, the shared file and the stream. The first two
            // are closed and the stream is left, which gives the 2 and the 1 in the message.
            manager.UnloadUnusedFiles();
            EXPECT_EQ("Unloading 2 Unused Serialized files (Serialized files now loaded: 1)\n", console.Text());
        }
        EXPECT_FALSE(manager.IsFileOpen(kPmLevel));
        EXPECT_TRUE(manager.IsFileOpen("archive:/level2"));
        // This query opens the level again by itself: the file is closed just before it and open
        // just after.
        EXPECT_TRUE(manager.IsInstanceIDAvailable(id));
        EXPECT_TRUE(manager.IsFileOpen(kPmLevel));
        EXPECT_EQ(id, manager.GetInstanceIDFromPathAndLocalID(kPmLevel, 1));
        // Any spelling of the path closes the stream.
        manager.UnloadFile("archive:/level2", true);
        EXPECT_FALSE(manager.IsStreamLoaded("Archive:/Level2"));
    }

    TEST_F(PersistentManagerFiles, BuiltinNamesOpenWithTheBuiltinOption)
    {
        Store(kPmLevel, WriteFile(1));
        // The remap is entered in lower case and looked up below in mixed case, so a match shows
        // that case is ignored.
        manager.SetPathRemap("library/tarvo default resources", kPmLevel);
        manager.SetPathRemap("mem:/pm/alias", kPmLevel);
        // Both names lead to the same stored bytes, so the option can only come from the name that
        // was asked for, not from the remap target.
        const struct { const char* path; uint32_t option; } cases[] = {
            { "LIBRARY/Tarvo Default Resources", kBuiltinResourcesOpenOption },
            { "mem:/pm/ALIAS", 0 },
        };
        for (const auto& c : cases)
        {
            SerializedFile* file = manager.GetSerializedFile(c.path);
            ASSERT_NE(nullptr, file) << c.path;
            EXPECT_EQ(c.option, file->GetReadFlags() & kBuiltinResourcesOpenOption) << c.path;
        }
    }

    TEST_F(PersistentManagerFiles, LoadErrorMessages)
    {
        dynamic_array<uint8_t> tooNew = WriteFile(1);
        // The header's format version word (big-endian, at 8).
        tooNew[8] = 0; tooNew[9] = 0; tooNew[10] = 0; tooNew[11] = 18;
        Store(kThird, tooNew);
        Store(kPmLevel, WriteFile(1));
        EXPECT_EQ("", manager.GetLoadErrorMessage("mem:/pm/missing"));
        // Asking for the message has registered the path although no file is there, so this lookup
        // finds an index and not -1.
        EXPECT_NE(-1, manager.InsertPathName("mem:/pm/missing", false));
        EXPECT_EQ("", manager.GetLoadErrorMessage(kPmLevel));
        {
            // A failed open may log errors of its own, which this capture tolerates.
            LogCapture log(LogCapture::kAllowErrors);
            EXPECT_EQ(core::string("Failed to load 'mem:/pm/third.assets' because its serialized file version is higher than what this version of Tarvo supports."),
                manager.GetLoadErrorMessage(kThird));
        }
        EXPECT_FALSE(manager.IsFileOpen(kThird));
    }

    // A missing file leaves no load error, so only this message names it.
    TEST_F(PersistentManagerFiles, UnreadableFileMessagesNameMissingAndDamagedFiles)
    {
        dynamic_array<uint8_t> tooNew = WriteFile(1);
        tooNew[8] = 0; tooNew[9] = 0; tooNew[10] = 0; tooNew[11] = 18;
        dynamic_array<uint8_t> truncated = WriteFile(1);
        // Keeps the first half of the bytes, so the file exists but cannot be read in full. The
        // expected text is the general one, unlike the specific reason given for the version.
        truncated.resize_uninitialized(truncated.size() / 2);
        Store(kPmLevel, WriteFile(1));
        Store(kPmShared, truncated);
        Store(kThird, tooNew);
        const struct { const char* path; const char* message; } cases[] = {
            { kPmLevel, "" },
            { "mem:/pm/missing", "Failed to load 'mem:/pm/missing' because the file does not exist." },
            { kPmShared, "Unknown error occurred while loading 'mem:/pm/shared.assets'." },
            { kThird, "Failed to load 'mem:/pm/third.assets' because its serialized file version is higher than what this version of Tarvo supports." },
        };
        LogCapture log(LogCapture::kAllowErrors);
        for (const auto& c : cases)
        {
            EXPECT_EQ(core::string(c.message), manager.GetUnreadableFileMessage(c.path)) << c.path;
            // Ties the two results together: a file must be open exactly when its expected message
            // is empty.
            EXPECT_EQ(*c.message == '\0', manager.IsFileOpen(c.path)) << c.path;
        }
        // Once the missing file appears, it opens.
        Store("mem:/pm/missing", WriteFile(1));
        EXPECT_EQ(core::string(), manager.GetUnreadableFileMessage("mem:/pm/missing"));
    }

    TEST_F(PersistentManagerFiles, RefusedRangeNamesTheFileAndChangesNothing)
    {
        const int32_t level = manager.InsertPathName(kPmLevel, true);
        // Gives out one ID, so the highest is 2 before a range is tried.
        manager.GetInstanceIDFromPathAndLocalID(kPmShared, 1);
        LogCapture log;
        // The range would start at 4 and need 4 + 2 x 2147483647, far past INT32_MAX. The highest
        // ID must still be 2 afterwards.
        EXPECT_FALSE(manager.OpenIdentifierRange(level, INT32_MAX));
        log.ExpectMessage("Failed to load 'mem:/pm/level': its local identifiers (up to 2147483647) need more instance IDs than remain.", kLogTypeError);
        EXPECT_EQ(2, manager.GetHighestInstanceID());
        // The refused attempt used up nothing, so this range starts at 2 + 2 = 4 and local ID 1
        // becomes 4 + 2 x 1 = 6. Local ID -4 lies outside 1..3 and gives 0 with a logged error.
        ASSERT_TRUE(manager.OpenIdentifierRange(level, 3));
        EXPECT_EQ(6, manager.ListedObjectInstanceID(level, 1));
        EXPECT_EQ(0, manager.ListedObjectInstanceID(level, -4));
        log.ExpectMessage("The object with local identifier -4 in 'mem:/pm/level' has no valid instance ID and is not loaded.", kLogTypeError);
        manager.CloseIdentifierRange();
    }

    // Objects 1 and 3 of one class, 2 of another, 4 of a class this build
    // cannot produce; 3 is destroyed from the file.
    TEST_F(PersistentManagerFiles, StoredClassesOfIDsAndOfLoadableObjects)
    {
        {
            SerializedFileWriter writer;
            std::vector<Object*> objects = {
                Object::Produce(SerializedFileTestObject::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault),
                Object::Produce(LoadTestAsset::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault),
                Object::Produce(SerializedFileTestObject::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault),
            };
            for (size_t i = 0; i < objects.size(); ++i)
                writer.AddObject(*objects[i], int64_t(i) + 1);
            // Written from raw bytes under a bare class ID, since no Object of that class can be
            // produced. It is therefore not in the objects vector and needs no destroying.
            SerializedFileWriterObject unknown;
            unknown.localID = 4;
            unknown.classID = 30399;
            const uint8_t data[4] = {};
            unknown.rawData = data;
            unknown.rawDataSize = sizeof(data);
            writer.AddObject(unknown);
            ASSERT_TRUE(writer.WriteToFile(kPmLevel));
            for (Object* object : objects)
                DestroySingleObject(object);
        }
        const TypeRecord* testObject = SerializedFileTestObject::GetStaticTypeRecord();
        const TypeRecord* asset = LoadTestAsset::GetStaticTypeRecord();
        // The ID is fetched before the object is destroyed, so that the table can later ask about
        // an ID whose pair has been forgotten.
        const int32_t destroyed = manager.GetInstanceIDFromPathAndLocalID(kPmLevel, 3);
        manager.MakeObjectUnpersistent(destroyed, kDestroyFromFile);
        const int32_t level = manager.InsertPathName(kPmLevel, true);

        dynamic_array<int64_t> localIDs(kMemTempAlloc);
        dynamic_array<const TypeRecord*> classes(kMemTempAlloc);
        // The two arrays run in parallel. Object 3 is left out as destroyed and object 4 because
        // its class cannot be produced.
        manager.GetLoadableObjectsOfFile(kPmLevel, localIDs, classes);
        EXPECT_EQ((std::vector<int64_t>{ 1, 2 }), std::vector<int64_t>(localIDs.begin(), localIDs.end()));
        EXPECT_EQ((std::vector<const TypeRecord*>{ testObject, asset }), std::vector<const TypeRecord*>(classes.begin(), classes.end()));

        // kThird is never stored, so this ID has a known pair whose file cannot be opened.
        const int32_t missingFileID = manager.GetInstanceIDFromPathAndLocalID(kThird, 1);
        const int32_t missingFile = manager.InsertPathName(kThird, false);
        // The type is null for four different reasons, and the location tells them apart in part:
        // it stays valid for an unknown class, an absent local ID or a missing file, and is (-1,
        // 0) only when the ID names no pair. The first two rows are in reverse local ID order, so
        // results must follow the input order.
        const struct { int32_t instanceID; const TypeRecord* type; SerializedFileIndexAndLocalID location; } rows[] = {
            { manager.GetInstanceIDFromPathAndLocalID(kPmLevel, 2), asset, { level, 2 } },
            { manager.GetInstanceIDFromPathAndLocalID(kPmLevel, 1), testObject, { level, 1 } },
            { manager.GetInstanceIDFromPathAndLocalID(kPmLevel, 4), nullptr, { level, 4 } },
            { manager.GetInstanceIDFromPathAndLocalID(kPmLevel, 9), nullptr, { level, 9 } },
            { missingFileID, nullptr, { missingFile, 1 } },
            { destroyed, nullptr, { -1, 0 } },
            { 1234567890, nullptr, { -1, 0 } },
        };
        dynamic_array<int32_t> instanceIDs(kMemTempAlloc);
        for (const auto& row : rows)
            instanceIDs.push_back(row.instanceID);
        // Appended after what the arrays hold; the locations are optional.
        classes.clear();
        // This entry must survive the call, which shifts the results by one: row i is found at
        // classes[i + 1].
        classes.push_back(asset);
        dynamic_array<SerializedFileIndexAndLocalID> locations(kMemTempAlloc);
        manager.GetSerializedClassesOfInstanceIDs(instanceIDs, classes, &locations);
        ASSERT_EQ(std::size(rows) + 1, classes.size());
        ASSERT_EQ(std::size(rows), locations.size());
        for (size_t i = 0; i < std::size(rows); ++i)
        {
            EXPECT_EQ(rows[i].type, classes[i + 1]) << i;
            EXPECT_EQ(rows[i].location.serializedFileIndex, locations[i].serializedFileIndex) << i;
            EXPECT_EQ(rows[i].location.localIdentifier, locations[i].localIdentifier) << i;
        }
        // The second call appends another 7 entries to the 8 already there, which makes 15. Its
        // first result sits at index 8 and is row 0 again, the asset.
        manager.GetSerializedClassesOfInstanceIDs(instanceIDs, classes);
        EXPECT_EQ(2 * std::size(rows) + 1, classes.size());
        EXPECT_EQ(asset, classes[std::size(rows) + 1]);
    }
}
