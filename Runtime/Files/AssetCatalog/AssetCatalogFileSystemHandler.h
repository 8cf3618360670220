#pragma once
// Files of the application's asset catalog under a root ("res:"): the root,
// any "/" after it, then the asset's name. Read-only and without
// directories; an open file holds its asset until it is closed.
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Files/FileSystemHandler.h"

class AssetCatalogFileSystemHandler : public FileSystemHandler
{
public:
    explicit AssetCatalogFileSystemHandler(const char* root);

    // Only kFileModeRead; a missing asset fails without an error code.
    bool Open(FileSystemEntry& entry, FileOpenMode mode, uint32_t flags) override;
    // Past the end: true with 0 bytes.
    bool ReadAt(FileSystemEntry& entry, uint64_t position, uint64_t size, void* buffer, uint64_t& actual) override;
    bool Read(FileSystemEntry& entry, uint64_t size, void* buffer, uint64_t& actual) override;
    bool WriteAt(FileSystemEntry& entry, uint64_t position, uint64_t size, const void* data, uint64_t& actual) override;
    bool Write(FileSystemEntry& entry, uint64_t size, const void* data, uint64_t& actual) override;
    // False when nothing is open.
    bool Close(FileSystemEntry& entry) override;
    // kSeekEnd takes length - offset; an unknown origin puts the position
    // at 0 and succeeds; a target past the end fails.
    bool Seek(FileSystemEntry& entry, int64_t offset, FileSeekOrigin origin) override;
    uint64_t GetPosition(FileSystemEntry& entry) override;
    bool SetLength(FileSystemEntry& entry, uint64_t length) override;
    // The open asset's length, else the length of the asset the path names.
    uint64_t Size(FileSystemEntry& entry) override;

    bool Handles(const char* path) override;
    core::string ToAbsolute(const char* path) override;
    bool IsAbsolute(const char* path) override;
    void AttachEntry(FileSystemEntry& entry) override;
    void DetachEntry(FileSystemEntry& entry) override;
    const char* Name() const override { return "AssetCatalog"; }

    bool IsDirectory(FileSystemEntry& entry) override;
    bool MakeDirectory(FileSystemEntry& entry) override;
    bool Delete(FileSystemEntry& entry, bool recursive) override;
    // Nothing to lock: true.
    bool Lock(FileSystemEntry& entry, FileLockType type) override;
    bool Enumerate(FileSystemEntry& entry, FileEntryInfoArray& items, bool recursive, void* cookie, uint32_t filter) override;
    bool Exists(FileSystemEntry& entry) override;

    // The name handed to the catalog for a path.
    const char* GetAssetName(const char* path) const;

private:
    core::string m_Root;
};
