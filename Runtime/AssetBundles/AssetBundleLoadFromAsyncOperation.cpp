/*
 * Opens a bundle archive, optionally checks its CRC, and on the main thread turns it into a
 * registered AssetBundle. OpenArchive leaves a reader in m_ArchiveStorage; Integrate later mounts
 * it, loads its serialized files and hands both the reader and the archive folder to the new
 * bundle. Until that handover the operation owns them, and its destructor releases whatever is
 * left. Errors go through SetError, where the first one stays, and IntegrateOnMainThread logs it.
 */
#include "Runtime/AssetBundles/AssetBundleLoadFromAsyncOperation.h"
#include <zlib.h>
#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/AssetBundles/AssetBundleCompatibility.h"
#include "Runtime/AssetBundles/AssetBundleManager.h"
#include "Runtime/AssetBundles/AssetBundleNaming.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Files/Archive/ArchiveStorageReader.h"
#include "Runtime/Files/Archive/AssetBundleFileSystem.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Player/Cache/CachingManager.h"
#include "Runtime/Serialization/PersistentManager/FilePersistentManager.h"
#include "Runtime/Serialization/PersistentManager/PersistentManagerStartup.h"
#include "Runtime/Serialization/SerializedFile/SerializedFile.h"

namespace
{
// These are OpenArchive's results, a different set from the AssetBundleLoadError codes: 1 means an
// unsupported archive here but a cancelled load there.
const int kOpenFailed = 255;
const int kOpenUnsupported = 1;
// Bounds the temporary buffer of VerifyCrc. A bundle of 100000 uncompressed bytes is read as three
// pieces of 32768 and one of 1696.
const uint64_t kCrcPieceSize = 0x8000;
// Files of a bundle load as whole streams.
const uint32_t kLoadStreamOptions = 256;

typedef std::vector<core::string, stl_allocator<core::string, kMemTempAlloc> > FileList;

// The list may include paths that were never loaded, because Integrate stops loading at the first
// failure but passes the whole list here.
void UnloadFiles(FilePersistentManager& manager, const FileList& files)
{
    for (const core::string& path : files)
        manager.UnloadFile(path, false);
}
}

// A code outside the enum gets the internal error text, and no error gives an empty string.
core::string GetAssetBundleLoadErrorMessage(int32_t code, const char* displayName)
{
    switch (code)
    {
    case kAssetBundleLoadNoError: return core::string(kMemString);
    case kAssetBundleLoadCancelled: return FormatString("Cancelled loading AssetBundle '%s'.", displayName);
    case kAssetBundleLoadInvalidCrc: return FormatString("AssetBundle '%s' has invalid crc!", displayName);
    case kAssetBundleLoadCacheFailed: return FormatString("Failed to initialize cache for the AssetBundle '%s'.", displayName);
    case kAssetBundleLoadNotAnAssetBundle: return FormatString("The '%s' file is not a valid AssetBundle.", displayName);
    case kAssetBundleLoadNoSerializedData: return FormatString("The AssetBundle '%s' can't be loaded because it doesn't have serialized data.", displayName);
    case kAssetBundleLoadIncompatible: return FormatString("The AssetBundle '%s' can't be loaded because it was not built with the right version or build target.", displayName);
    case kAssetBundleLoadAlreadyLoaded: return FormatString("The AssetBundle '%s' can't be loaded because another AssetBundle with the same files is already loaded.", displayName);
    case kAssetBundleLoadReadFailed: return FormatString("Failed to read data for the AssetBundle '%s'.", displayName);
    case kAssetBundleLoadDecompressionFailed: return FormatString("Failed to decompress data for the AssetBundle '%s'.", displayName);
    default: return FormatString("The AssetBundle '%s' can't be loaded because of internal error.", displayName);
    }
}

AssetBundleLoadFromAsyncOperation* AssetBundleLoadFromAsyncOperation::Create(const core::string& displayName)
{
    return NewWithLabel<AssetBundleLoadFromAsyncOperation>(kMemFile, displayName);
}

AssetBundleLoadFromAsyncOperation::AssetBundleLoadFromAsyncOperation(const core::string& displayName)
    : PreloadManagerOperation(kMemFile), m_ArchivePath(kMemString), m_DisplayName(displayName), m_ErrorMessage(kMemString)
{
    // Adds the second of the creator's two references, so a single Release does not destroy the
    // operation.
    Retain();
}

AssetBundleLoadFromAsyncOperation::~AssetBundleLoadFromAsyncOperation()
{
    // The reader goes first because its data file lies in the folder that is given up below.
    DestroyArchive();
    // The path is empty when no folder was set or when a bundle has taken it over; there is then
    // nothing to give back.
    if (m_ArchivePath.empty())
        return;
    // A cached folder is only released to the cache, which keeps the entry. A memory folder is
    // deleted, and the use of the memory file system that came with it is returned only if the
    // deletion succeeded.
    if (m_ArchiveIsCached)
        GetCachingManager().ReleaseCachedPath(m_ArchivePath);
    else if (DeleteMemoryArchiveFolder(m_ArchivePath))
        GetFileSystem()->ReleaseMemoryFileSystem();
}

bool AssetBundleLoadFromAsyncOperation::IsDone() const
{
    // An error finishes the operation even before it is queued or integrated, so a failed
    // OpenArchive is visible at once.
    return GetErrorCode() != kAssetBundleLoadNoError || PreloadManagerOperation::IsDone();
}

void AssetBundleLoadFromAsyncOperation::SetError(int32_t code, const char* text)
{
    int32_t expected = kAssetBundleLoadNoError;
    // The exchange succeeds only while no error is stored, so one caller wins even when threads
    // race. After code 1, a later code 7 changes neither the code nor the text.
    if (code == kAssetBundleLoadNoError || !m_ErrorCode.compare_exchange_strong(expected, code, std::memory_order_seq_cst))
        return;
    ScopedMutexLock lock(m_ErrorMutex);
    m_ErrorMessage = text != nullptr ? core::string(text, kMemString) : GetAssetBundleLoadErrorMessage(code, m_DisplayName.c_str());
}

core::string AssetBundleLoadFromAsyncOperation::GetErrorMessage()
{
    // The string is copied under the lock, so the caller's copy is unaffected by a SetError on
    // another thread.
    ScopedMutexLock lock(m_ErrorMutex);
    return m_ErrorMessage;
}

void AssetBundleLoadFromAsyncOperation::SetArchivePath(const core::string& path, bool cached)
{
    m_ArchivePath = path;
    m_ArchiveIsCached = cached;
}

void AssetBundleLoadFromAsyncOperation::DestroyArchive()
{
    if (m_ArchiveStorage == nullptr)
        return;
    m_ArchiveStorage->Release();
    m_ArchiveStorage = nullptr;
}

// Drops an archive opened earlier, and leaves m_ArchiveStorage null on every failure. Only a CRC
// mismatch also stores an error code; for the other failures the caller has to call SetError if
// the operation is to count as failed.
int AssetBundleLoadFromAsyncOperation::OpenArchive(const char* path, uint64_t offset)
{
    DestroyArchive();
    m_ArchiveStorage = NewWithLabel<ArchiveStorageReader>(kMemFile);
    if (m_ArchiveStorage == nullptr)
        return kOpenFailed;
    if (m_ArchiveStorage->Open(path, offset) != kArchiveReadOK)
    {
        DestroyArchive();
        return kOpenFailed;
    }
    if (!m_ArchiveStorage->IsDirectoryReady() || m_ArchiveStorage->HasStreamedCompressedBlocks())
    {
        m_ArchiveStorage->ReleaseFile();
        DestroyArchive();
        return kOpenUnsupported;
    }
    if (!VerifyCrc())
    {
        m_ArchiveStorage->ReleaseFile();
        DestroyArchive();
        return kOpenFailed;
    }
    // The file is let go, but the reader object is kept because Integrate needs its node list and
    // mounts it.
    m_ArchiveStorage->ReleaseFile();
    return 0;
}

bool AssetBundleLoadFromAsyncOperation::VerifyCrc()
{
    if (m_ArchiveStorage == nullptr)
        return false;
    if (m_ExpectedCrc == 0)
        return true;
    // The CRC covers the uncompressed data of all blocks in order, so the loop runs over
    // uncompressed positions, not file offsets.
    uint64_t total = 0;
    for (const StorageBlock& block : m_ArchiveStorage->GetBlocksInfo().blocks)
        total += block.uncompressedSize;
    dynamic_array<uint8_t> piece(kMemTempAlloc);
    piece.resize_uninitialized((size_t)std::min(total, kCrcPieceSize), true);
    // zlib's table-sliced CRC-32: several times the byte-wise loop's rate.
    uLong crc = crc32(0, nullptr, 0);
    for (uint64_t position = 0; position < total;)
    {
        uint64_t read = 0;
        // A failed or empty read ends the loop, and the CRC of the bytes read so far is compared.
        // A block that cannot be decoded is therefore reported as a CRC mismatch, not as a read
        // error.
        if (!m_ArchiveStorage->Read(position, std::min(total - position, kCrcPieceSize), piece.data(), read) || read == 0)
            break;
        crc = crc32(crc, piece.data(), (uInt)read);
        // Advances by what was really read, so a short read is continued from where it stopped.
        position += read;
    }
    if ((uint32_t)crc == m_ExpectedCrc)
        return true;
    SetError(kAssetBundleLoadInvalidCrc, FormatString("CRC Mismatch. Provided %x, calculated %x from data. Will not load AssetBundle '%s'",
        m_ExpectedCrc, (uint32_t)crc, m_DisplayName.c_str()).c_str());
    return false;
}

void AssetBundleLoadFromAsyncOperation::IntegrateOnMainThread()
{
    if (Integrate())
        return;
    // A cancelled load is an expected outcome and is not logged.
    const int32_t code = GetErrorCode();
    if (code != kAssetBundleLoadNoError && code != kAssetBundleLoadCancelled)
        ErrorString(GetErrorMessage().c_str());
}

// Runs in stages: collect the serialized files, refuse those already open, mount, load, check,
// then create the bundle. Each failure undoes the stages before it, so neither a mount nor an open
// file outlives a failed call.
bool AssetBundleLoadFromAsyncOperation::Integrate()
{
    if (GetErrorCode() != kAssetBundleLoadNoError)
    {
        DestroyArchive();
        return false;
    }
    FilePersistentManager* manager = GetPersistentManager();
    AssetBundleFileSystem* fileSystem = GetAssetBundleFileSystem();
    if (m_ArchiveStorage == nullptr || manager == nullptr || fileSystem == nullptr)
        return false;

    const ArchiveNodes& nodes = m_ArchiveStorage->GetNodes();
    FileList files;
    if (!nodes.empty())
    {
        // All nodes are mounted under one point derived from the first node's path. In the tests
        // the node CAB-0123 becomes archive:/CAB-0123/CAB-0123.
        m_ArchiveStorage->SetMountPrefix(GetArchiveMountPrefix(nodes[0].path));
        const core::string mountPoint = GetArchiveMountPoint(nodes[0].path);
        for (const ArchiveNode& node : nodes)
        {
            if ((node.flags & kNodeFlagSerializedFile) != 0)
                files.push_back(JoinPath(mountPoint, node.path));
        }
    }
    if (files.empty())
    {
        SetError(kAssetBundleLoadNoSerializedData);
        return false;
    }

    // The lock is held from the open-file test through the loads and checks, so no other thread
    // can open one of these paths in between.
    manager->Lock();
    for (const core::string& path : files)
    {
        // This test comes before the mount, so a refusal has nothing to undo and leaves the bundle
        // that is already loaded untouched.
        if (manager->IsFileOpen(path))
        {
            manager->Unlock();
            SetError(kAssetBundleLoadAlreadyLoaded);
            return false;
        }
    }
    // Mounting must come before LoadStream, because the paths lie inside the mounted archive.
    fileSystem->MountArchive(m_ArchiveStorage);
    // Loads, then checks; the first failure undoes every load.
    core::string failure(kMemString);
    int32_t failureCode = kAssetBundleLoadNoError;
    for (const core::string& path : files)
    {
        if (!manager->LoadStream(path, path, kLoadStreamOptions, 0, -1))
        {
            failureCode = kAssetBundleLoadIncompatible;
            break;
        }
    }
    for (size_t i = 0; failureCode == kAssetBundleLoadNoError && m_PerformCompatibilityChecks && i < files.size(); ++i)
    {
        SerializedFile* file = manager->GetSerializedFile(files[i]);
        failure = file != nullptr ? CheckSerializedFileCompatibility(*file, m_DisplayName.c_str()) : core::string(kMemString);
        // A file the manager does not return fails without a text of its own, so SetError falls
        // back to the general message of the code.
        if (file == nullptr || !failure.empty())
            failureCode = kAssetBundleLoadIncompatible;
    }
    manager->Unlock();
    if (failureCode != kAssetBundleLoadNoError)
    {
        SetError(failureCode, failure.empty() ? nullptr : failure.c_str());
        // The files are closed before the archive they are read from is unmounted.
        UnloadFiles(*manager, files);
        fileSystem->UnmountArchive(m_ArchiveStorage);
        return false;
    }

    // The class is not registered, so no file produces a stored bundle: the
    // bundle is always made here.
    AssetBundle* bundle = NewWithLabel<AssetBundle>(kMemBaseObject, kMemBaseObject, kCreateObjectDefault);
    Object::AllocateAndAssignInstanceID(bundle);
    bundle->Reset();
    bundle->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    bundle->m_RuntimeCompatibility = 0;
    bundle->m_ArchiveStorage = m_ArchiveStorage;
    // The operation's reference moves to the bundle without a new Retain. Clearing the pointer
    // keeps the destructor from releasing it a second time.
    m_ArchiveStorage = nullptr;
    bundle->m_ArchivePath = m_ArchivePath;
    bundle->m_ArchiveIsCached = m_ArchiveIsCached;
    // The bundle now owns the folder; a path left here would make the destructor release or delete
    // it while the bundle is using it.
    m_ArchivePath.clear();

    if (m_PerformCompatibilityChecks && bundle->m_RuntimeCompatibility == 0)
    {
        SetError(kAssetBundleLoadIncompatible, FormatString("The AssetBundle '%s' could not be loaded because it is not compatible with this newer version of the Tarvo runtime. Rebuild the AssetBundle to fix this error.",
            m_DisplayName.c_str()).c_str());
        // The bundle already owns the archive and folder, so the undo goes through Unload instead
        // of the file and mount calls used above.
        bundle->Unload(true);
        return false;
    }
    GetAssetBundleManager().RegisterAssetBundle(bundle);
    // Stored last, so whoever reads a nonzero ID finds a bundle that is complete and registered.
    m_AssetBundleInstanceID.store(bundle->GetInstanceID(), std::memory_order_seq_cst);
    return true;
}
