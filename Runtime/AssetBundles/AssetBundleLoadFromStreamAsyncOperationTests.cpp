/*
 * Streams small LZ4 bundle archives through the operation and checks where the data lands, which
 * error a bad stream leaves and whether the loaded objects can be found. The fixture builds one
 * serialized file and one archive for each test. Make configures and records an operation, Stream
 * feeds it in pieces and finishes it, Integrate runs it through the preload manager, and Release
 * drops its references early where a test needs to see what remains. The cached cases share one
 * entry name, so the fixture deletes that entry at the end.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include <zlib.h>
#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/AssetBundles/AssetBundleLoadFromStreamAsyncOperation.h"
#include "Runtime/AssetBundles/AssetBundleTestSupport.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Files/Archive/ArchiveTestSupport.h"
#include "Runtime/Files/Compression/Compression.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileUtilities.h"
#include "Runtime/Files/Memory/MemoryFileSystem.h"
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Player/Cache/Cache.h"
#include "Runtime/Player/Cache/CachingManager.h"
#include "Runtime/Player/Preload/PreloadManager.h"
#include "Runtime/Serialization/PersistentManager/PersistentManagerStartup.h"
#include "Runtime/Serialization/PersistentManager/PersistentManagerTestSupport.h"
#include "Tests/Support/LogSink.h"

namespace
{
const char* const kStreamCab = "CAB-0123";
// The name appears twice because the archive is mounted under its first node's name and the file
// inside it is that same node.
const char* const kStreamLoadedFile = "archive:/CAB-0123/CAB-0123";
const char* const kEntryName = "stream-test-entry";

// The bundle archive as a download delivers it: one LZ4 block holding the
// serialized file under one node.
std::vector<uint8_t> BuildBundleArchive(const std::vector<uint8_t>& file, uint32_t nodeFlags, const char* nodePath = kStreamCab)
{
    TemporaryFolder folder;
    const std::string path = folder / "bundle";
    // Block and node both span the whole file, from offset 0 to file.size(). Tests vary only the
    // node's flags and its path, which are what the operation judges the archive by.
    EXPECT_TRUE(WriteTestArchive(path, { { file, kCompressionLz4, 0x20000, false } }, { { nodePath, 0, file.size(), nodeFlags } }, true));
    return ReadRawBytes(path);
}

core::string EntryPath()
{
    // With false the path is only computed and no folder is made; the checks that no entry exists
    // depend on this.
    return GetCachingManager().GetCurrentCache().GetEntryPath(core::string(kEntryName), false);
}

// Answers that the entry folder exists and refuses to delete it.
class UndeletableFolder : public MemoryFileSystem
{
public:
    // The file system is mounted at the entry's own path while this object lives, so the cache's
    // calls on that folder reach the overrides below.
    explicit UndeletableFolder(const core::string& path) : MemoryFileSystem(path.c_str()) { GetFileSystem()->Mount(this); }
    ~UndeletableFolder() override { GetFileSystem()->Unmount(this); }
    // Exists and IsDirectory both have to say yes, or PrepareCacheOutput would find no old folder
    // and never try the delete that is meant to fail.
    bool Exists(FileSystemEntry&) override { return true; }
    bool IsDirectory(FileSystemEntry&) override { return true; }
    bool Delete(FileSystemEntry&, bool) override { return false; }
};

class StreamLoadTest : public ::testing::Test
{
protected:
    StreamLoadTest() : m_File(WriteTestSerializedFile(true)), m_Archive(BuildBundleArchive(m_File, kNodeFlagSerializedFile))
    {
        // The caching manager's first use starts its index thread, which
        // must not outlast the file system at the end of the process.
        GetCachingManager().GetCurrentCache().WaitForIndex();
    }
    ~StreamLoadTest() override
    {
        for (AssetBundleLoadFromStreamAsyncOperation* operation : m_Operations)
            Release(operation);
        DeleteFileOrDirectory(EntryPath());
    }

    // An empty cacheName sends the download to memory and a crc of 0 asks for no check. Everything
    // is set before the first FeedData, because the converter takes its thread mode when it is
    // created.
    AssetBundleLoadFromStreamAsyncOperation* Make(const char* cacheName, bool threaded, uint32_t crc = 0)
    {
        AssetBundleLoadFromStreamAsyncOperation* operation = AssetBundleLoadFromStreamAsyncOperation::Create("test.bundle");
        m_Operations.push_back(operation);
        operation->SetCacheName(core::string(cacheName));
        operation->SetConvertOnThread(threaded);
        operation->SetExpectedCrc(crc);
        return operation;
    }

    static bool Stream(AssetBundleLoadFromStreamAsyncOperation* operation, const std::vector<uint8_t>& bytes, size_t piece = 1000)
    {
        // The last piece may be shorter: 2500 bytes go in as 1000, 1000 and 500. FeedData's
        // results can be ignored, since after an error it refuses the rest and FinishStream
        // returns false.
        for (size_t at = 0; at < bytes.size(); at += piece)
            operation->FeedData(bytes.data() + at, std::min(piece, bytes.size() - at));
        return operation->FinishStream();
    }

    void Release(AssetBundleLoadFromStreamAsyncOperation* operation)
    {
        m_Operations.erase(std::find(m_Operations.begin(), m_Operations.end(), operation));
        // Create hands out two references, and both must be given back before the operation can be
        // destroyed.
        operation->Release();
        operation->Release();
    }

    void Integrate(AssetBundleLoadFromStreamAsyncOperation* operation)
    {
        m_Preload.AddToQueue(operation);
        // Waiting here lets a test read the error code and the bundle's ID right after the call.
        m_Preload.WaitForAllAsyncOperationsToComplete();
    }

    // m_File must stay declared before m_Archive: members are initialized in the order of
    // declaration, and the archive is built from the file.
    std::vector<uint8_t> m_File;
    std::vector<uint8_t> m_Archive;
    ScopedPersistentManager m_Installed{ *GetPersistentManager() };
    PreloadManager m_Preload;
    std::vector<AssetBundleLoadFromStreamAsyncOperation*> m_Operations;
};
}

TEST_F(StreamLoadTest, LandsInMemoryOrReplacesItsCacheEntry)
{
    struct Case
    {
        const char* cacheName;
        bool threaded;
    };
    // Both destinations run with and without the worker, since the callbacks choose the folder on
    // a different thread in each mode.
    const Case cases[] = { { "", false }, { "", true }, { kEntryName, false }, { kEntryName, true } };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(std::string(test.cacheName) + (test.threaded ? " threaded" : ""));
        const bool cached = test.cacheName[0] != '\0';
        // An earlier download of the same name.
        const core::string marker = JoinPath(EntryPath(), "old");
        if (cached)
        {
            ASSERT_TRUE(CreateDirectoryRecursive(EntryPath()));
            ASSERT_TRUE(WriteRawFile(marker.c_str(), "old"));
        }
        const size_t cachedBefore = GetCachingManager().GetCurrentCache().GetEntries().size();
        AssetBundleLoadFromStreamAsyncOperation* operation = Make(test.cacheName, test.threaded);
        // A piece of length 0 creates the converter but gives it nothing to convert, so the call
        // succeeds and the progress stays at 0.
        EXPECT_TRUE(operation->FeedData(m_Archive.data(), 0));
        EXPECT_EQ(0.0f, operation->GetProgress());
        ASSERT_TRUE(Stream(operation, m_Archive));
        // The stream's share is full and nothing was integrated yet: 0.1 * 0 + 0.9 * 1 = 0.9.
        EXPECT_FLOAT_EQ(0.9f, operation->GetProgress());
        // A finished operation turns down more data and a second finish, but neither refusal may
        // leave an error on a load that succeeded.
        EXPECT_FALSE(operation->FeedData(m_Archive.data(), 1));
        EXPECT_FALSE(operation->FinishStream());
        EXPECT_EQ(kAssetBundleLoadNoError, operation->GetErrorCode());

        const core::string folder = operation->GetArchivePath();
        EXPECT_TRUE(FileExists(JoinPath(folder, "__data")));
        // The commit deletes the lock file, while a memory folder keeps it as long as the
        // operation lives.
        EXPECT_EQ(!cached, PathExists(JoinPath(folder, "__lock")));
        if (cached)
        {
            EXPECT_EQ(EntryPath(), folder);
            EXPECT_TRUE(FileExists(JoinPath(folder, "__info")));
            EXPECT_FALSE(PathExists(marker));
            EXPECT_EQ(cachedBefore + 1, GetCachingManager().GetCurrentCache().GetEntries().size());
        }
        else
        {
            // A find result of 0 means the path begins with this text, so the folder took its name
            // from the archive's first node.
            EXPECT_EQ(0u, folder.find("mem:/CAB-0123"));
            EXPECT_FALSE(PathExists(EntryPath()));
            EXPECT_EQ(cachedBefore, GetCachingManager().GetCurrentCache().GetEntries().size());
        }
        Release(operation);
        // Dropping the last references removes a memory folder, whereas a cache entry stays for
        // later loads.
        EXPECT_EQ(cached, PathExists(folder));
    }
}

TEST_F(StreamLoadTest, ADirectoryWithoutSerializedFileIsNoBundle)
{
    // The file's bytes are the same as in the good archive and only the node flag is missing, so
    // the refusal must come from the flag.
    const std::vector<uint8_t> archive = BuildBundleArchive(m_File, 0);
    for (bool threaded : { false, true })
    {
        AssetBundleLoadFromStreamAsyncOperation* operation = Make("", threaded);
        EXPECT_FALSE(Stream(operation, archive));
        // The callback's own error has to come through in both modes and not be replaced by the
        // general decompression error.
        EXPECT_EQ(kAssetBundleLoadNotAnAssetBundle, operation->GetErrorCode());
        EXPECT_STREQ("The 'test.bundle' file is not a valid AssetBundle.", operation->GetErrorMessage().c_str());
        EXPECT_FALSE(operation->FeedData(archive.data(), archive.size()));
        // A failed operation counts as done without being integrated, so nobody waits for it in
        // vain.
        EXPECT_TRUE(operation->IsDone());
    }
}

TEST_F(StreamLoadTest, ADownloadCannotChooseItsMemoryFolder)
{
    // The first path is cut to its last component, "CAB-up". The second is cut to "..", which is
    // replaced by the default name.
    const struct
    {
        const char* node;
        const char* folder;
    } cases[] = { { "../../CAB-up", "mem:/CAB-up" }, { "CAB/..", "mem:/TarvoAssetBundle" } };
    for (const auto& test : cases)
    {
        AssetBundleLoadFromStreamAsyncOperation* operation = Make("", false);
        ASSERT_TRUE(Stream(operation, BuildBundleArchive(m_File, kNodeFlagSerializedFile, test.node)));
        const std::string folder = operation->GetArchivePath().c_str();
        EXPECT_EQ(0u, folder.find(test.folder)) << folder;
        // The folder name adds 32 characters to the base: "mem:/CAB-up" has 11, so the path must
        // have 43. Any leftover of the node's path would change the length.
        EXPECT_EQ(strlen(test.folder) + 32, folder.size()) << folder;
    }
}

TEST_F(StreamLoadTest, AnUndeletableCachedFolderSendsTheDownloadToMemory)
{
    // The mount must be in place before streaming, because the old folder is looked for as soon as
    // the header is read.
    UndeletableFolder folder(EntryPath());
    LogCapture log;
    AssetBundleLoadFromStreamAsyncOperation* operation = Make(kEntryName, false);
    ASSERT_TRUE(Stream(operation, m_Archive));
    log.ExpectMessage("Couldn't remove existing cached file '" + std::string(EntryPath().c_str()) + "'.", kLogTypeWarning);
    // Falling back to memory is no error: the stream succeeds, and the cleared name shows that
    // nothing was cached.
    EXPECT_TRUE(operation->GetCacheName().empty());
    EXPECT_EQ(0u, operation->GetArchivePath().find("mem:/"));
}

TEST_F(StreamLoadTest, TheCrcIsReadFromTheWrittenArchive)
{
    // The CRC covers the unpacked serialized file and not the LZ4 bytes that were downloaded.
    const uint32_t right = uint32_t(crc32(crc32(0, nullptr, 0), m_File.data(), uInt(m_File.size())));
    AssetBundleLoadFromStreamAsyncOperation* checked = Make("", false, right);
    EXPECT_TRUE(Stream(checked, m_Archive));
    // Opened again for loading once the check passed.
    EXPECT_EQ(kAssetBundleLoadNoError, checked->GetErrorCode());
    EXPECT_FALSE(checked->FeedData(m_Archive.data(), 1));
    // Flipping the lowest bit gives a value sure to differ from the right one. A cache name is set
    // so that a commit, if one happened, would leave a folder to find.
    AssetBundleLoadFromStreamAsyncOperation* wrong = Make(kEntryName, true, right ^ 1);
    EXPECT_FALSE(Stream(wrong, m_Archive));
    EXPECT_EQ(kAssetBundleLoadInvalidCrc, wrong->GetErrorCode());
    char expected[256];
    snprintf(expected, sizeof(expected), "CRC Mismatch. Provided %x, calculated %x from data. Will not load AssetBundle 'test.bundle'", right ^ 1, right);
    // The full text also shows that FinishStream's general error did not replace the mismatch set
    // in Complete.
    EXPECT_STREQ(expected, wrong->GetErrorMessage().c_str());
    // Nothing was committed.
    EXPECT_FALSE(PathExists(EntryPath()));
}

TEST_F(StreamLoadTest, TheStreamedBundlesObjectsAreReachableAfterIntegration)
{
    AssetBundleLoadFromStreamAsyncOperation* operation = Make(kEntryName, true);
    operation->SetPerformCompatibilityChecks(false);
    ASSERT_TRUE(Stream(operation, m_Archive, 4096));
    Integrate(operation);
    ASSERT_EQ(kAssetBundleLoadNoError, operation->GetErrorCode());
    // The comparison can be exact because GetProgress returns the constant 1 once the bundle has
    // an instance ID, not the weighted sum.
    EXPECT_EQ(1.0f, operation->GetProgress());
    AssetBundle* bundle = static_cast<AssetBundle*>(FindObjectInMemory(operation->GetAssetBundleInstanceID()));
    ASSERT_NE(nullptr, bundle);
    const int32_t objectID = GetPersistentManager()->GetInstanceIDFromPathAndLocalID(kStreamLoadedFile, 2);
    SerializedFileTestObject* object = static_cast<SerializedFileTestObject*>(InstanceIDToObject(objectID));
    ASSERT_NE(nullptr, object);
    EXPECT_EQ(20, object->m_Value);
    // The first bundle has to go before the second load: both archives carry the node name
    // "CAB-0123" and would want the same mount point.
    bundle->Unload(true);

    // With the checks on, no stored bundle record exists to pass them.
    LogCapture log;
    AssetBundleLoadFromStreamAsyncOperation* checked = Make("", false);
    ASSERT_TRUE(Stream(checked, m_Archive));
    Integrate(checked);
    EXPECT_EQ(kAssetBundleLoadIncompatible, checked->GetErrorCode());
    log.ExpectMessage("The AssetBundle 'test.bundle' could not be loaded because it is not compatible with this newer version of the Tarvo runtime. Rebuild the AssetBundle to fix this error.", kLogTypeError);
}
