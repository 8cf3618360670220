/*
 * Serves read-only file operations from the platform's named data assets. Open strips the root
 * from the path, looks the asset up and hangs a heap record on the entry; reads, seeks and
 * position queries work on that record until Close releases the asset and frees it. Exists, and
 * Size on an entry that is not open, look the asset up by path and release it at once.
 */
#include "Runtime/Files/AssetCatalog/AssetCatalogFileSystemHandler.h"
#include <algorithm>
#include <cstring>
#include "Platform/Host/DataAsset.h"
#include "Runtime/Core/Logging/Console.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"

namespace
{
// The open file of an entry.
struct AssetDataRecord
{
    // Held from Open to Close, which releases it.
    HostDataAsset* asset;
    uint64_t length;
    // Where the next Read starts. ReadAt moves it too.
    uint64_t position;
};

AssetDataRecord* RecordOf(FileSystemEntry& entry)
{
    return static_cast<AssetDataRecord*>(entry.file);
}

HostDataAsset* LookUpAsset(const char* name)
{
    // Systems without the data asset class get a console line and a null result, which callers
    // treat like a missing asset.
    if (!IsDataAssetClassAvailable())
    {
        PrintToConsole("Asset catalog file system is since iOS9 (path: \"%s\")", name);
        return nullptr;
    }
    return HostDataAssetCreate(name);
}
}

AssetCatalogFileSystemHandler::AssetCatalogFileSystemHandler(const char* root)
    : m_Root(root, kMemString)
{
}

const char* AssetCatalogFileSystemHandler::GetAssetName(const char* path) const
{
    size_t shared = 0;
    while (shared < m_Root.size() && path[shared] != '\0' && path[shared] == m_Root[shared])
        ++shared;
    const char* name = path + shared;
    while (*name == '/')
        ++name;
    return name;
}

bool AssetCatalogFileSystemHandler::Open(FileSystemEntry& entry, FileOpenMode mode, uint32_t)
{
    // Refused before the lookup, so there is no asset to release on this way out.
    if (mode != kFileModeRead)
        return false;
    HostDataAsset* asset = LookUpAsset(GetAssetName(entry.path));
    if (asset == nullptr)
        return false;
    entry.file = NewWithLabel<AssetDataRecord>(kMemFile, AssetDataRecord{ asset, HostDataAssetLength(asset), 0 });
    AttachEntry(entry);
    return true;
}

bool AssetCatalogFileSystemHandler::ReadAt(FileSystemEntry& entry, uint64_t position, uint64_t size, void* buffer, uint64_t& actual)
{
    AssetDataRecord* record = RecordOf(entry);
    if (record == nullptr || record->asset == nullptr)
        return false;
    // The position is tested first because the unsigned subtraction would wrap past the end. With
    // 100 bytes, 16 asked at 95 give 5, and at 150 give 0.
    const uint64_t count = position <= record->length ? std::min(size, record->length - position) : 0;
    if (count != 0)
        memcpy(buffer, HostDataAssetBytes(record->asset) + position, size_t(count));
    actual = count;
    // Read relies on this to advance, as it only passes the current position on. A positioned read
    // therefore also changes where the next Read starts.
    record->position = position + count;
    return true;
}

bool AssetCatalogFileSystemHandler::Read(FileSystemEntry& entry, uint64_t size, void* buffer, uint64_t& actual)
{
    AssetDataRecord* record = RecordOf(entry);
    return record != nullptr && ReadAt(entry, record->position, size, buffer, actual);
}

bool AssetCatalogFileSystemHandler::WriteAt(FileSystemEntry&, uint64_t, uint64_t, const void*, uint64_t&) { return false; }
bool AssetCatalogFileSystemHandler::Write(FileSystemEntry&, uint64_t, const void*, uint64_t&) { return false; }

bool AssetCatalogFileSystemHandler::Close(FileSystemEntry& entry)
{
    AssetDataRecord* record = RecordOf(entry);
    if (record == nullptr)
        return false;
    // The asset goes first, since the record holds the pointer to it.
    HostDataAssetRelease(record->asset);
    DeleteWithLabel(record, kMemFile);
    // Marks the entry as closed: a second Close finds no record and returns false instead of
    // releasing twice.
    entry.file = nullptr;
    entry.error = kFileErrorNone;
    return true;
}

bool AssetCatalogFileSystemHandler::Seek(FileSystemEntry& entry, int64_t offset, FileSeekOrigin origin)
{
    AssetDataRecord* record = RecordOf(entry);
    if (record == nullptr || record->asset == nullptr)
        return false;
    // Signed so that a target before the start is refused like one past
    // the end.
    const int64_t length = int64_t(record->length);
    int64_t target = 0;
    switch (origin)
    {
        case kSeekBegin: target = offset; break;
        case kSeekCurrent: target = int64_t(record->position) + offset; break;
        // The offset counts back from the end: 10 in a 100-byte asset gives 90, and a negative
        // offset lands past the end and is refused below.
        case kSeekEnd: target = length - offset; break;
        default:
            record->position = 0;
            return true;
    }
    // A refused target leaves the position as it was. The length itself is a valid target, from
    // which reads return 0 bytes.
    if (target < 0 || target > length)
        return false;
    record->position = uint64_t(target);
    return true;
}

uint64_t AssetCatalogFileSystemHandler::GetPosition(FileSystemEntry& entry)
{
    AssetDataRecord* record = RecordOf(entry);
    return record != nullptr ? record->position : 0;
}

bool AssetCatalogFileSystemHandler::SetLength(FileSystemEntry&, uint64_t) { return false; }

uint64_t AssetCatalogFileSystemHandler::Size(FileSystemEntry& entry)
{
    // An open entry answers from the length stored by Open, without another lookup.
    if (AssetDataRecord* record = RecordOf(entry))
        return record->length;
    HostDataAsset* asset = LookUpAsset(GetAssetName(entry.path));
    const uint64_t length = asset != nullptr ? HostDataAssetLength(asset) : 0;
    HostDataAssetRelease(asset);
    return length;
}

bool AssetCatalogFileSystemHandler::Handles(const char* path)
{
    // Only the prefix decides; whether the asset exists is not checked here.
    return StrStartsWith(path, m_Root.c_str());
}

core::string AssetCatalogFileSystemHandler::ToAbsolute(const char* path)
{
    return JoinPath(m_Root, path);
}

bool AssetCatalogFileSystemHandler::IsAbsolute(const char* path)
{
    return Handles(path);
}

// Makes this object both the handler and the accessor of the entry. Open calls it once the record
// is in place.
void AssetCatalogFileSystemHandler::AttachEntry(FileSystemEntry& entry)
{
    entry.handler = this;
    entry.accessor = this;
}

void AssetCatalogFileSystemHandler::DetachEntry(FileSystemEntry&) {}
bool AssetCatalogFileSystemHandler::IsDirectory(FileSystemEntry&) { return false; }
bool AssetCatalogFileSystemHandler::MakeDirectory(FileSystemEntry&) { return false; }
bool AssetCatalogFileSystemHandler::Delete(FileSystemEntry&, bool) { return false; }
bool AssetCatalogFileSystemHandler::Lock(FileSystemEntry&, FileLockType) { return true; }
bool AssetCatalogFileSystemHandler::Enumerate(FileSystemEntry&, FileEntryInfoArray&, bool, void*, uint32_t) { return false; }

bool AssetCatalogFileSystemHandler::Exists(FileSystemEntry& entry)
{
    HostDataAsset* asset = LookUpAsset(GetAssetName(entry.path));
    HostDataAssetRelease(asset);
    // The pointer is only compared with null after the release, not followed.
    return asset != nullptr;
}
