/*
 * Runs the load operation end to end on small archives written to the memory file system, from
 * opening and the CRC check to integration, unloading and folder cleanup. The helpers write an
 * archive at one fixed path, open it through an operation and drive that operation with the
 * fixture's own preload manager. The serialized files themselves load through the process-wide
 * persistent manager, so each test must leave no file open and nothing mounted. The fixture keeps
 * every operation it opens, and releases it and checks the mount state at the end.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <zlib.h>
#include "Runtime/AssetBundles/AssetBundleLoadFromAsyncOperation.h"
#include "Runtime/AssetBundles/AssetBundleManager.h"
#include "Runtime/AssetBundles/AssetBundleTestSupport.h"
#include "Runtime/Files/Archive/ArchiveStorageCreator.h"
#include "Runtime/Files/Archive/ArchiveTestBuilders.h"
#include "Runtime/Files/Archive/AssetBundleFileSystem.h"
#include "Runtime/Files/FileContents.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileUtilities.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Player/Preload/PreloadManager.h"
#include "Runtime/Serialization/PersistentManager/FilePersistentManager.h"
#include "Runtime/Serialization/PersistentManager/PersistentManagerStartup.h"
#include "Runtime/Serialization/PersistentManager/PersistentManagerTestSupport.h"
#include "Runtime/Serialization/SerializedFile/SerializedFileTestClasses.h"
#include "Tests/Support/LogSink.h"
#include "tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
const char* const kArchive = "mem:/bundles/test.bundle";
const char* const kCab = "CAB-0123";
// Where the node kCab appears once mounted: the first CAB-0123 is the mount point taken from the
// first node's path, the second is the node itself.
const char* const kLoadedFile = "archive:/CAB-0123/CAB-0123";

// One script-typed entry without data, in a file without type trees.
std::vector<uint8_t> WriteScriptFile()
{
    SerializedFileWriterOptions options;
    // With type trees the compatibility check would return early and never compare the script
    // hash.
    options.typeTrees = false;
    SerializedFileWriter writer(options);
    SerializedFileWriterObject entry;
    entry.localID = 1;
    entry.classID = 114;
    writer.AddObject(entry);
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    EXPECT_TRUE(writer.WriteToBytes(bytes));
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// One LZ4 archive holding the file under one node.
void WriteArchive(const std::vector<uint8_t>& data, uint32_t nodeFlags)
{
    ArchiveStorageCreator creator;
    ASSERT_TRUE(creator.Create(kArchive, false));
    ASSERT_TRUE(creator.BeginBlock(false, kCompressionLz4, 0, 0x20000));
    ASSERT_TRUE(creator.AddData(data.data(), data.size()));
    ASSERT_TRUE(creator.EndBlock(true));
    // The node spans the whole data from offset 0. Its flags decide whether Integrate treats it as
    // a serialized file.
    ASSERT_TRUE(creator.AddNode(kCab, nodeFlags, 0, data.size()));
    ASSERT_TRUE(creator.Finish(nullptr));
}

// One pass over all bytes gives the same value as the chained pieces in VerifyCrc, since both
// start from zlib's initial value. The data passed here must be the uncompressed file.
uint32_t ZlibCrc(const std::vector<uint8_t>& data)
{
    return (uint32_t)crc32(crc32(0, nullptr, 0), data.data(), (uInt)data.size());
}

class AssetBundleLoadTest : public ::testing::Test
{
protected:
    // Held for the life of the fixture, because the archive path lies in the memory file system.
    AssetBundleLoadTest() { GetFileSystem()->AcquireMemoryFileSystem(); }
    ~AssetBundleLoadTest() override
    {
        for (AssetBundleLoadFromAsyncOperation* operation : m_Operations)
        {
            // Two calls, matching the two references that Create gives its caller.
            operation->Release();
            operation->Release();
        }
        // The operations are released first, so none still holds a reader on the archive when it
        // is deleted.
        GetFileSystem()->Delete(kArchive, false);
        GetFileSystem()->ReleaseMemoryFileSystem();
        // Catches a test that ends with an archive still mounted, which would disturb the tests
        // after it. The file system object may not exist if nothing was integrated.
        EXPECT_FALSE(GetAssetBundleFileSystem() != nullptr && GetAssetBundleFileSystem()->IsMounted());
    }

    AssetBundleLoadFromAsyncOperation* Open(uint32_t crc, int expectedResult)
    {
        AssetBundleLoadFromAsyncOperation* operation = AssetBundleLoadFromAsyncOperation::Create("test.bundle");
        // Recorded before the expectation, so the operation is released even when opening fails.
        m_Operations.push_back(operation);
        // The expected CRC has to be set before OpenArchive, which does the check; 0 turns it off.
        operation->SetExpectedCrc(crc);
        EXPECT_EQ(expectedResult, operation->OpenArchive(kArchive, 0));
        return operation;
    }

    // A temporary "mem:" folder as a download would leave it, holding its own
    // use of the memory file system.
    static core::string MakeArchiveFolder()
    {
        const core::string folder("mem:/bundles/download", kMemString);
        // This use is separate from the fixture's. Whoever ends up deleting the folder returns it,
        // as the operation's destructor does.
        GetFileSystem()->AcquireMemoryFileSystem();
        EXPECT_TRUE(CreateDirectoryRecursive(folder));
        const char data[] = "data";
        // Writes the four letters without the terminating zero.
        EXPECT_TRUE(WriteBytesToFile(data, 4, JoinPath(folder, "__data")));
        return folder;
    }

    // Opens, queues and integrates; the creator's two references are
    // released with the fixture.
    AssetBundleLoadFromAsyncOperation* Load(bool checks, const core::string& archiveFolder = core::string())
    {
        AssetBundleLoadFromAsyncOperation* operation = Open(0, 0);
        // The default empty path means that the operation has no folder to give up.
        operation->SetArchivePath(archiveFolder, false);
        operation->SetPerformCompatibilityChecks(checks);
        m_Preload.AddToQueue(operation);
        // Blocks until the main-thread step has run, so the caller can look at the result right
        // away.
        m_Preload.WaitForAllAsyncOperationsToComplete();
        EXPECT_TRUE(operation->IsDone());
        return operation;
    }

    // The cast is unchecked, so use this only after the operation has reported no error.
    static AssetBundle* LoadedBundle(AssetBundleLoadFromAsyncOperation* operation)
    {
        return static_cast<AssetBundle*>(FindObjectInMemory(operation->GetAssetBundleInstanceID()));
    }

    // Objects load through the process-wide manager, whatever another test left installed.
    ScopedPersistentManager m_Installed{ *GetPersistentManager() };
    PreloadManager m_Preload;
    std::vector<AssetBundleLoadFromAsyncOperation*> m_Operations;
};

TEST_F(AssetBundleLoadTest, OpenArchiveRefusesUnreadableArchivesAndStreamedCompressedBlocks)
{
    // The same byte repeated 64 times is no archive header, so Open fails and the result is 255.
    const std::vector<uint8_t> junk(64, 0x5a);
    ASSERT_TRUE(WriteBytesToFile(junk.data(), junk.size(), kArchive));
    Open(0, 255);
    const std::vector<uint8_t> data = WriteTestSerializedFile(true);
    // This archive has a readable directory, but its LZ4 block is marked as streamed, which
    // OpenArchive turns down with 1 before any CRC check.
    const std::vector<uint8_t> streamed = BuildCurrentArchive({ Lz4Block(data, true) }, { { kCab, 0, data.size(), kNodeFlagSerializedFile } });
    ASSERT_TRUE(WriteBytesToFile(streamed.data(), streamed.size(), kArchive));
    Open(0, 1);
}

TEST_F(AssetBundleLoadTest, CrcIsCheckedOnlyWhenExpected)
{
    const std::vector<uint8_t> data = WriteTestSerializedFile(true);
    WriteArchive(data, kNodeFlagSerializedFile);
    const uint32_t right = ZlibCrc(data);
    {
        LogCapture log;
        // Flipping the lowest bit gives a value sure to differ from the right one. OpenArchive
        // returns 255, while the stored error code says that the CRC was the cause.
        AssetBundleLoadFromAsyncOperation* wrong = Open(right ^ 1, 255);
        EXPECT_EQ(kAssetBundleLoadInvalidCrc, wrong->GetErrorCode());
        // Done through its error alone, as it has not been queued yet.
        EXPECT_TRUE(wrong->IsDone());
        char expected[256];
        snprintf(expected, sizeof(expected), "CRC Mismatch. Provided %x, calculated %x from data. Will not load AssetBundle 'test.bundle'", right ^ 1, right);
        EXPECT_STREQ(expected, wrong->GetErrorMessage().c_str());
        // Integration reports the stored error once.
        m_Preload.AddToQueue(wrong);
        m_Preload.WaitForAllAsyncOperationsToComplete();
        log.ExpectMessage(expected, kLogTypeError);
    }
    AssetBundleLoadFromAsyncOperation* good = Open(right, 0);
    EXPECT_EQ(kAssetBundleLoadNoError, good->GetErrorCode());
    // Opened without an error but never queued, so it is not done.
    EXPECT_FALSE(good->IsDone());
    // A block that cannot be decoded: without an expected CRC nothing is read.
    const RawTestBlock broken{ std::vector<uint8_t>(32, 0xff), 64, kCompressionLz4 };
    const std::vector<uint8_t> archive = BuildCurrentArchive({ broken }, { { kCab, 0, 64, kNodeFlagSerializedFile } });
    ASSERT_TRUE(WriteBytesToFile(archive.data(), archive.size(), kArchive));
    // Opening needs only the directory, so the broken block goes unnoticed here.
    Open(0, 0);
    // Decoding the broken block may log errors of its own, which this capture lets pass.
    LogCapture log(LogCapture::kAllowErrors);
    // A nonzero CRC forces the data to be read. The read fails, and the operation reports an
    // invalid CRC.
    EXPECT_EQ(kAssetBundleLoadInvalidCrc, Open(0x1234, 255)->GetErrorCode());
}

TEST_F(AssetBundleLoadTest, FirstErrorWinsAndCancellationIsNotLogged)
{
    AssetBundleLoadFromAsyncOperation* operation = Open(0, 255); // no archive file
    // A failed open stores no code by itself, so the cancellation is the first error and the one
    // that stays.
    operation->SetError(kAssetBundleLoadCancelled);
    // Comes second, so both its code and its text are dropped.
    operation->SetError(kAssetBundleLoadAlreadyLoaded, "later");
    EXPECT_EQ(kAssetBundleLoadCancelled, operation->GetErrorCode());
    EXPECT_STREQ("Cancelled loading AssetBundle 'test.bundle'.", operation->GetErrorMessage().c_str());
    LogCapture log;
    m_Preload.AddToQueue(operation);
    // Integration still runs for the cancelled operation, but it stops at the stored error and
    // stays silent.
    m_Preload.WaitForAllAsyncOperationsToComplete();
    EXPECT_TRUE(log.GetMessages().empty());
}

TEST_F(AssetBundleLoadTest, ArchiveWithoutSerializedFileFailsWithCode5)
{
    const std::vector<uint8_t> data = WriteTestSerializedFile(true);
    // With flags 0 the node is not collected as a serialized file, so the list is empty and
    // integration fails before mounting anything.
    WriteArchive(data, 0);
    LogCapture log;
    AssetBundleLoadFromAsyncOperation* operation = Load(true);
    EXPECT_EQ(kAssetBundleLoadNoSerializedData, operation->GetErrorCode());
    log.ExpectMessage("The AssetBundle 'test.bundle' can't be loaded because it doesn't have serialized data.", kLogTypeError);
}

// All three cases end with the same code but fail at different stages, which the message tells
// apart. The first gets as far as a created bundle that is unloaded again; the other two fail in
// the file check and are undone without a bundle.
TEST_F(AssetBundleLoadTest, CompatibilityChecksDecideWhetherTheBundleLoads)
{
    struct Case
    {
        std::vector<uint8_t> file;
        const char* message;
    };
    // With type trees the file checks pass and the bundle test fails; without
    // them the stored hashes differ from the (absent) runtime ones.
    const Case cases[] = {
        { WriteTestSerializedFile(true), "The AssetBundle 'test.bundle' could not be loaded because it is not compatible with this newer version of the Tarvo runtime. Rebuild the AssetBundle to fix this error." },
        { WriteTestSerializedFile(false), "The AssetBundle 'test.bundle' could not be loaded because it contains run-time classes of incompatible version. Rebuild the AssetBundle to fix this error." },
        { WriteScriptFile(), "The AssetBundle 'test.bundle' could not be loaded because it references scripts that are not compatible with the currently loaded ones. Rebuild the AssetBundle to fix this error." },
    };
    for (const Case& c : cases)
    {
        WriteArchive(c.file, kNodeFlagSerializedFile);
        LogCapture log;
        AssetBundleLoadFromAsyncOperation* operation = Load(true);
        EXPECT_EQ(kAssetBundleLoadIncompatible, operation->GetErrorCode());
        log.ExpectMessage(c.message, kLogTypeError);
        // The ID is stored only as the last step of a successful integration, so it is still 0.
        EXPECT_EQ(0, operation->GetAssetBundleInstanceID());
        // Both failure paths must close the file and unmount the archive. Otherwise the next case
        // would be refused as already loaded instead of reaching its own check.
        EXPECT_FALSE(GetPersistentManager()->IsFileOpen(kLoadedFile));
        EXPECT_FALSE(GetAssetBundleFileSystem()->IsMounted());
        // Name lookups in the manager are made under its read lock.
        ScopedReadLock lock(GetAssetBundleManager().GetLock());
        EXPECT_EQ(nullptr, GetAssetBundleManager().FindAssetBundleByName(""));
    }
}

TEST_F(AssetBundleLoadTest, WithoutChecksTheBundleLoadsOnceAndUnloadsEverything)
{
    WriteArchive(WriteTestSerializedFile(true), kNodeFlagSerializedFile);
    // The folder stands in for a download folder; the archive itself is still read from kArchive.
    const core::string folder = MakeArchiveFolder();
    ASSERT_TRUE(PathExists(folder));
    AssetBundleLoadFromAsyncOperation* first = Load(false, folder);
    ASSERT_EQ(kAssetBundleLoadNoError, first->GetErrorCode());
    AssetBundle* bundle = LoadedBundle(first);
    ASSERT_NE(nullptr, bundle);
    // The bundle is made by the operation and not read from the file, so it names no assets
    // although the file holds objects.
    EXPECT_TRUE(bundle->m_Container.empty());
    {
        ScopedReadLock lock(GetAssetBundleManager().GetLock());
        EXPECT_EQ(bundle, GetAssetBundleManager().FindAssetBundleByName(""));
    }
    EXPECT_TRUE(GetPersistentManager()->IsFileOpen(kLoadedFile));
    const int32_t objectID = GetPersistentManager()->GetInstanceIDFromPathAndLocalID(kLoadedFile, 2);
    // Fetching the object by its ID reads it from the mounted archive, which shows that the path
    // works after the operation has let go of the file.
    SerializedFileTestObject* object = static_cast<SerializedFileTestObject*>(InstanceIDToObject(objectID));
    ASSERT_NE(nullptr, object);
    EXPECT_EQ(20, object->m_Value);

    {
        LogCapture log;
        // Opening the same archive again succeeds. Integration then finds its file already open
        // and refuses with code 7, before mounting, so the first bundle stays usable.
        AssetBundleLoadFromAsyncOperation* second = Load(false);
        EXPECT_EQ(kAssetBundleLoadAlreadyLoaded, second->GetErrorCode());
        log.ExpectMessage("The AssetBundle 'test.bundle' can't be loaded because another AssetBundle with the same files is already loaded.", kLogTypeError);
        EXPECT_EQ(0, second->GetAssetBundleInstanceID());
    }

    // Read before Unload, which destroys the bundle; afterwards the pointer must not be used.
    const int32_t bundleID = bundle->GetInstanceID();
    bundle->Unload(true);
    // Passing true also destroys objects loaded from the bundle's files, not only the bundle.
    EXPECT_EQ(nullptr, FindObjectInMemory(objectID));
    EXPECT_EQ(nullptr, FindObjectInMemory(bundleID));
    EXPECT_FALSE(GetPersistentManager()->IsFileOpen(kLoadedFile));
    EXPECT_FALSE(GetAssetBundleFileSystem()->IsMounted());
    EXPECT_FALSE(PathExists(folder)); // the bundle took the folder and deleted it
    ScopedReadLock lock(GetAssetBundleManager().GetLock());
    EXPECT_EQ(nullptr, GetAssetBundleManager().FindAssetBundleByName(""));
}

// Covers an operation that is never queued: no bundle takes the folder, so the destructor has to
// delete it.
TEST_F(AssetBundleLoadTest, AnOperationThatKeepsItsArchiveFolderDeletesItWhenDestroyed)
{
    const core::string folder = MakeArchiveFolder();
    {
        // Created directly instead of through Open, because the test itself gives up both
        // references and the fixture must not release them again.
        AssetBundleLoadFromAsyncOperation* operation = AssetBundleLoadFromAsyncOperation::Create("test.bundle");
        operation->SetArchivePath(folder, false);
        operation->Release();
        EXPECT_TRUE(PathExists(folder)); // the second reference keeps it
        operation->Release();
    }
    EXPECT_FALSE(PathExists(folder));
}
}
