#pragma once
// Owns the "archive:/" prefix in the file system without serving content:
// an entry bound to one of its paths is rebound to an archive file system
// in which the readers of all loaded bundles are mounted, so every later
// operation goes straight there. It mounts itself when the first bundle
// archive is mounted and takes itself out when the last one is gone.
// Bundles mount and unmount on the main thread.
#include "Runtime/Files/FileSystemHandler.h"

class ArchiveFileSystem;
class ArchiveStorageReader;

class AssetBundleFileSystem : public FileSystemHandler
{
public:
    AssetBundleFileSystem();
    ~AssetBundleFileSystem() override;

    // Mounts this handler if needed and the reader in the archive file
    // system; the caller keeps the reader alive until it unmounts it.
    bool MountArchive(ArchiveStorageReader* reader);
    void UnmountArchive(ArchiveStorageReader* reader);
    // Takes this handler out of the file system once no reader is mounted.
    void UnmountIfUnused();
    bool IsMounted() const { return m_Mounted; }
    ArchiveFileSystem* GetArchiveFileSystem() { return m_ArchiveFileSystem; }

    // Content is always served by the handler the entry was rebound to.
    bool Open(FileSystemEntry&, FileOpenMode, uint32_t) override { return false; }
    bool ReadAt(FileSystemEntry&, uint64_t, uint64_t, void*, uint64_t&) override { return false; }
    bool Read(FileSystemEntry&, uint64_t, void*, uint64_t&) override { return false; }
    bool WriteAt(FileSystemEntry&, uint64_t, uint64_t, const void*, uint64_t&) override { return false; }
    bool Write(FileSystemEntry&, uint64_t, const void*, uint64_t&) override { return false; }
    bool Close(FileSystemEntry&) override { return false; }
    bool Seek(FileSystemEntry&, int64_t, FileSeekOrigin) override { return false; }
    uint64_t GetPosition(FileSystemEntry&) override { return 0; }
    bool SetLength(FileSystemEntry&, uint64_t) override { return false; }
    uint64_t Size(FileSystemEntry&) override { return 0; }

    // The path begins with "archive:/".
    bool Handles(const char* path) override { return IsAbsolute(path); }
    core::string ToAbsolute(const char* path) override;
    bool IsAbsolute(const char* path) override;
    // To the archive file system, or the local handler before there is one.
    void AttachEntry(FileSystemEntry& entry) override;
    void DetachEntry(FileSystemEntry&) override {}
    const char* Name() const override { return "ArchiveRedirect"; }

    bool IsDirectory(FileSystemEntry&) override { return false; }
    bool MakeDirectory(FileSystemEntry&) override { return false; }
    bool Delete(FileSystemEntry&, bool) override { return false; }
    bool Enumerate(FileSystemEntry&, FileEntryInfoArray&, bool, void*, uint32_t) override { return false; }
    bool Exists(FileSystemEntry&) override { return false; }

private:
    ArchiveFileSystem* m_ArchiveFileSystem;
    bool m_Mounted;
};

// The process's instance, made on first use; the files module's clean-up
// destroys it.
AssetBundleFileSystem* GetAssetBundleFileSystem();
void DestroyAssetBundleFileSystem();
