/*
 * Turns a bundle archive that arrives in pieces into a complete one in an output folder and opens
 * it. FeedData creates the converter on its first call and pushes bytes into it; the converter
 * calls back OnHeaderRead, which picks, locks and sets up the output, and OnDirectoryRead, which
 * turns away archives without a serialized file. FinishStream comes last: it ends the conversion,
 * checks the CRC, commits a cached download and opens the result. The error code and
 * m_ArchiveStorage close the operation to further data.
 */
#include "Runtime/AssetBundles/AssetBundleLoadFromStreamAsyncOperation.h"
#include <ctime>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Files/Archive/ArchiveStorageReader.h"
#include "Runtime/Files/Compression/Compression.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileUtilities.h"
#include "Runtime/Files/TemporaryCacheDirectory.h"
#include "Runtime/Player/Cache/Cache.h"
#include "Runtime/Player/Cache/CacheInfo.h"
#include "Runtime/Player/Cache/CachingManager.h"
#include "Runtime/Player/Cache/CachingPaths.h"

namespace
{
const char* const kDataFileName = "__data";
const char* const kLockFileName = "__lock";
const char* const kDefaultMemoryBaseName = "TarvoAssetBundle";
const uint32_t kOutputBlockSize = 0x20000;
const int kTemporaryFolderAttempts = 100;
// Bit 0 keeps the folder out of device backups; bit 1 is kept by the memory
// file system.
const uint32_t kOutputFolderFlags = 3;
// Conversion fills 0.9 of the progress and the base operation the other 0.1: a stream half
// converted, with the base still at 0, shows as 0.45.
const float kConversionShare = 0.9f;

// The downloaded archive names its first file: only that name's last
// component may become part of a folder name, so the data cannot choose
// where it lands.
core::string MemoryFolderBaseName(const ArchiveNodes* nodes)
{
    if (nodes == nullptr || nodes->empty())
        return core::string(kDefaultMemoryBaseName);
    const core::string name = GetLastPathComponent((*nodes)[0].path);
    // The last component can itself be a step upward: "CAB/.." yields "..", which would not name a
    // new folder under "mem:/", so the default name takes its place.
    if (name.empty() || name == "." || name == "..")
        return core::string(kDefaultMemoryBaseName);
    return name;
}
}

AssetBundleLoadFromStreamAsyncOperation* AssetBundleLoadFromStreamAsyncOperation::Create(const core::string& displayName)
{
    return NewWithLabel<AssetBundleLoadFromStreamAsyncOperation>(kMemFile, displayName);
}

AssetBundleLoadFromStreamAsyncOperation::AssetBundleLoadFromStreamAsyncOperation(const core::string& displayName)
    : AssetBundleLoadFromAsyncOperation(displayName), m_CacheName(kMemString)
{
}

AssetBundleLoadFromStreamAsyncOperation::~AssetBundleLoadFromStreamAsyncOperation()
{
    // The converter holds this object as its listener, so it is deleted while the lock file and
    // the other members its callbacks use still exist.
    DeleteWithLabel(m_Converter, kMemFile);
    m_Converter = nullptr;
    m_LockFile.Close();
}

core::string AssetBundleLoadFromStreamAsyncOperation::DataPath() const
{
    return JoinPath(m_ArchivePath, kDataFileName);
}

bool AssetBundleLoadFromStreamAsyncOperation::FeedData(const void* data, uint64_t length)
{
    // An open archive means the stream was already finished, so late data is refused without
    // setting an error.
    if (GetErrorCode() != kAssetBundleLoadNoError || m_ArchiveStorage != nullptr)
        return false;
    if (m_Converter == nullptr)
    {
        // The caching manager is made on first use, which must not happen
        // on the converter's worker.
        GetCachingManager();
        // The thread flag is read here only, so SetConvertOnThread has to come before the first
        // FeedData, even one of length 0.
        m_Converter = NewWithLabel<ArchiveStorageConverter>(kMemFile, this, m_ConvertOnThread);
        m_Converter->SetThreadPriority(GetPriority());
    }
    if (data != nullptr && length != 0 && m_Converter->Feed(data, length) < 0)
    {
        SetError(kAssetBundleLoadDecompressionFailed);
        return false;
    }
    m_StreamProgress = m_Converter->GetProgress();
    return true;
}

bool AssetBundleLoadFromStreamAsyncOperation::FinishStream()
{
    if (GetErrorCode() != kAssetBundleLoadNoError || m_ArchiveStorage != nullptr)
        return false;
    if (Complete())
    {
        // The converter is gone by now and can report nothing more, so its share is set to full by
        // hand.
        m_StreamProgress = 1.0f;
        return true;
    }
    // Complete may already have set a more exact error, such as the CRC mismatch. The first error
    // stays, so this general one shows only when none was set before.
    SetError(kAssetBundleLoadDecompressionFailed);
    return false;
}

bool AssetBundleLoadFromStreamAsyncOperation::Complete()
{
    uint32_t crc = 0;
    // A stream that never got a FeedData call has no converter and counts as unfinished. Once the
    // converter is deleted below, GetExpectedArchiveSize returns 0 again.
    const bool finished = m_Converter != nullptr && m_Converter->Finish(&crc);
    DeleteWithLabel(m_Converter, kMemFile);
    m_Converter = nullptr;
    if (!finished)
        return false;
    // An expected CRC of 0 means that no check was asked for.
    if (m_ExpectedCrc != 0)
    {
        if (crc == 0)
        {
            // The converter computed none: read the written archive for it.
            if (OpenArchive(DataPath().c_str(), 0) != 0)
                return false;
            // This open served the check alone. The archive is closed again because CommitToCache
            // may move its folder.
            DestroyArchive();
        }
        else if (crc != m_ExpectedCrc)
        {
            SetError(kAssetBundleLoadInvalidCrc, Format("CRC Mismatch. Provided %x, calculated %x from data. Will not load AssetBundle '%s'",
                m_ExpectedCrc, crc, m_DisplayName.c_str()).c_str());
            return false;
        }
        // The check is done; with 0 left here the final open does not ask for it again.
        m_ExpectedCrc = 0;
    }
    // The commit has to precede the final open, since it changes m_ArchivePath and with it what
    // DataPath() returns.
    if (!CommitToCache())
        return false;
    return OpenArchive(DataPath().c_str(), 0) == 0;
}

uint64_t AssetBundleLoadFromStreamAsyncOperation::GetExpectedArchiveSize() const
{
    return m_Converter != nullptr ? m_Converter->GetArchiveSize() : 0;
}

float AssetBundleLoadFromStreamAsyncOperation::GetProgress() const
{
    if (GetAssetBundleInstanceID() != 0)
        return 1.0f;
    return (1.0f - kConversionShare) * AssetBundleLoadFromAsyncOperation::GetProgress() + kConversionShare * m_StreamProgress.load();
}

void AssetBundleLoadFromStreamAsyncOperation::SetPriority(int32_t priority)
{
    // Before the first FeedData there is no converter to tell; FeedData then passes on the
    // priority stored by the base, so an early call is not lost.
    AssetBundleLoadFromAsyncOperation::SetPriority(priority);
    if (m_Converter != nullptr)
        m_Converter->SetThreadPriority(priority);
}

bool AssetBundleLoadFromStreamAsyncOperation::OnHeaderRead(ArchiveStorageConverter& converter, ArchiveStorageReader&)
{
    // Memory is the fallback for a cache that cannot take the data as well as the normal place
    // when no cache name is set. Only when both fail does the load fail.
    if (!PrepareCacheOutput(converter) && !PrepareMemoryOutput(converter))
    {
        SetError(kAssetBundleLoadCacheFailed);
        return false;
    }
    SetFileFlags(m_ArchivePath, kOutputFolderFlags, kOutputFolderFlags);
    // The lock is taken before any output is set up. CommitToCache gives it up for a cached
    // download; for a memory folder it stays until the destructor closes the file.
    if (!m_LockFile.Open(JoinPath(m_ArchivePath, kLockFileName), kFileModeWrite))
    {
        SetError(kAssetBundleLoadCacheFailed);
        return false;
    }
    m_LockFile.Lock(kFileLockExclusive);
    const uint32_t type = GetCachingManager().GetCompressionEnabled() ? kCompressionLz4 : kCompressionNone;
    if (converter.SetupOutput(DataPath(), type, kOutputBlockSize))
        return true;
    SetError(kAssetBundleLoadDecompressionFailed);
    return false;
}

bool AssetBundleLoadFromStreamAsyncOperation::OnDirectoryRead(ArchiveStorageConverter&, ArchiveStorageReader& reader)
{
    // One flagged node is enough. An empty directory falls through to the error, like one that
    // holds only other data.
    for (const ArchiveNode& node : reader.GetNodes())
    {
        if ((node.flags & kNodeFlagSerializedFile) != 0)
            return true;
    }
    SetError(kAssetBundleLoadNotAnAssetBundle);
    return false;
}

bool AssetBundleLoadFromStreamAsyncOperation::PrepareCacheOutput(ArchiveStorageConverter& converter)
{
    if (m_CacheName.empty())
        return false;
    Cache& cache = GetCachingManager().GetCurrentCache();
    const core::string finalFolder = cache.GetEntryPath(m_CacheName, false);
    // The old entry goes now and not at the commit, so the name has no entry while the download
    // runs. If the folder cannot be removed, the new data could not take its place, and the
    // download goes to memory.
    if (DirectoryExists(finalFolder) && !DeleteFileOrDirectory(finalFolder))
    {
        WarningString(Format("Couldn't remove existing cached file '%s'.", finalFolder.c_str()).c_str());
        return false;
    }
    const int64_t needed = int64_t(converter.GetEstimatedOutputSize());
    // FreeSpace gets the whole amount, not the shortfall: with 10 MB available and 12 MB needed it
    // is asked for 12.
    if (cache.GetAvailableSpace() < needed && !cache.FreeSpace(needed))
    {
        WarningString("Not enough space in cache to write file.");
        return false;
    }
    const core::string folder = CreateCachingTempFolder();
    if (folder.empty() || !CreateDirectory(folder))
    {
        WarningString(Format("Couldn't create temporary cache directory '%s'!", folder.c_str()).c_str());
        return false;
    }
    m_ArchivePath = folder;
    m_ArchiveIsCached = true;
    return true;
}

bool AssetBundleLoadFromStreamAsyncOperation::PrepareMemoryOutput(ArchiveStorageConverter& converter)
{
    // An empty name makes CommitToCache do nothing and tells callers of GetCacheName that the
    // download was not cached.
    m_CacheName.clear();
    GetFileSystem()->AcquireMemoryFileSystem();
    const core::string base = JoinPath("mem:/", MemoryFolderBaseName(converter.GetNodes()));
    const core::string folder = CreateTemporaryCacheDirectory(base, kTemporaryFolderAttempts);
    if (folder.empty())
    {
        GetFileSystem()->ReleaseMemoryFileSystem();
        return false;
    }
    m_ArchivePath = folder;
    m_ArchiveIsCached = false;
    return true;
}

bool AssetBundleLoadFromStreamAsyncOperation::CommitToCache()
{
    if (m_CacheName.empty())
        return true;
    const core::string temporaryFolder = m_ArchivePath;
    // The info file is written into the temporary folder so that the move brings data and info
    // into place together.
    const size_t infoLength = WriteCacheEntryInfo(temporaryFolder, CacheFileNames{ core::string(kDataFileName) }, int64_t(time(nullptr)));
    if (infoLength == 0)
    {
        SetError(kAssetBundleLoadCacheFailed, Format("Couldn't write cache header file when caching AssetBundle '%s'.", m_DisplayName.c_str()).c_str());
        return false;
    }
    const int64_t dataSize = GetFileLength(DataPath());
    // The lock file must be closed before it is deleted and the folder moved, as some platforms
    // refuse both for open files. Deleting it keeps "__lock" out of the finished entry.
    m_LockFile.Lock(kFileLockUnlock);
    m_LockFile.Close();
    DeleteFileOrDirectory(JoinPath(temporaryFolder, kLockFileName));
    Cache& cache = GetCachingManager().GetCurrentCache();
    if (cache.GetEntryPath(core::string(), true).empty())
    {
        SetError(kAssetBundleLoadCacheFailed, Format("Couldn't create cache folder '%s' when caching AssetBundle '%s'.", temporaryFolder.c_str(), m_DisplayName.c_str()).c_str());
        return false;
    }
    const core::string finalFolder = cache.GetEntryPath(m_CacheName, false);
    if (!MoveCacheFolder(temporaryFolder, finalFolder))
    {
        SetError(kAssetBundleLoadCacheFailed, Format("Couldn't move cache data '%s' into place '%s' when caching AssetBundle '%s'.",
            temporaryFolder.c_str(), finalFolder.c_str(), m_DisplayName.c_str()).c_str());
        return false;
    }
    cache.MarkPathInUse(finalFolder);
    // The entry's size is info plus data: 60 and 5000 bytes make 5060. A negative length counts as
    // 0, since the cast to unsigned would turn it into a huge size.
    cache.AddEntry(finalFolder, uint64_t(infoLength) + uint64_t(dataSize > 0 ? dataSize : 0));
    m_ArchivePath = finalFolder;
    m_ArchiveIsCached = true;
    return true;
}
