#pragma once
// Makes every node of every mounted archive a read-only file under a root
// path: the key of a node is its reader's mount prefix + its path, and a
// path resolves to a key after dropping the root or a reader's mount path
// and one leading "/". Later mounts replace earlier keys. One recursive
// mutex guards the readers and the files.
#include <map>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Files/FileSystemHandler.h"

class ArchiveStorageReader;
struct ArchiveNode;

class ArchiveFileSystem : public FileSystemHandler
{
public:
    // The root is kept without a trailing "/".
    explicit ArchiveFileSystem(const char* root);
    // Releases the readers mounted by path; readers mounted with
    // MountReader stay their owners'.
    ~ArchiveFileSystem() override;

    // Opens the archive and mounts it with the archive's folder as mount
    // path; the file system holds its reference. False when the archive
    // cannot be read or the path is mounted already (the first mount stays).
    bool MountArchive(const char* archivePath, const char* mountPrefix);
    // Takes no reference: the caller keeps the reader alive until it
    // unmounts it.
    bool MountReader(ArchiveStorageReader* reader);
    // Erases only the keys that still point to this reader.
    bool UnmountReader(ArchiveStorageReader* reader);
    bool HasMountedReaders();

    bool Open(FileSystemEntry& entry, FileOpenMode mode, uint32_t flags) override;
    bool ReadAt(FileSystemEntry& entry, uint64_t position, uint64_t size, void* buffer, uint64_t& actual) override;
    bool Read(FileSystemEntry& entry, uint64_t size, void* buffer, uint64_t& actual) override;
    bool WriteAt(FileSystemEntry&, uint64_t, uint64_t, const void*, uint64_t&) override { return false; }
    bool Write(FileSystemEntry&, uint64_t, const void*, uint64_t&) override { return false; }
    bool Close(FileSystemEntry& entry) override;
    bool Seek(FileSystemEntry& entry, int64_t offset, FileSeekOrigin origin) override;
    uint64_t GetPosition(FileSystemEntry& entry) override;
    bool SetLength(FileSystemEntry&, uint64_t) override { return false; }
    // The open file's size, else the node's (0 when none).
    uint64_t Size(FileSystemEntry& entry) override;

    bool Handles(const char* path) override;
    core::string ToAbsolute(const char* path) override;
    bool IsAbsolute(const char* path) override;
    void AttachEntry(FileSystemEntry& entry) override;
    void DetachEntry(FileSystemEntry&) override {}
    const char* Name() const override { return "Archive"; }

    bool GetParent(const char* path, core::string& parent) override;
    const char* LastPathComponent(const char* path) override { return path; }
    bool IsDirectory(FileSystemEntry& entry) override;
    FileDateTime GetLastModified(FileSystemEntry&) override { return FileDateTime(); }
    bool MakeDirectory(FileSystemEntry&) override { return false; }
    bool Delete(FileSystemEntry&, bool) override { return false; }
    bool DeleteTree(FileSystemEntry&) override { return false; }
    bool HasFlagBit2(FileSystemEntry&) override { return false; }
    bool IsSymLink(FileSystemEntry&) override { return false; }
    bool IsLocked(FileSystemEntry&) override { return false; }
    bool Canonicalize(FileSystemEntry&, FileSystemEntry&) override { return false; }
    bool Lock(FileSystemEntry&, FileLockType) override { return false; }
    bool CopyFile(FileSystemEntry&, FileSystemEntry&) override { return false; }
    bool ExistsForMode(FileSystemEntry&, uint32_t) override { return false; }
    bool Touch(FileSystemEntry&) override { return false; }
    // Rename is the interface's "not supported".
    bool Enumerate(FileSystemEntry& entry, FileEntryInfoArray& items, bool recursive, void* cookie, uint32_t filter) override;
    bool Exists(FileSystemEntry& entry) override;

private:
    struct MountedFile
    {
        ArchiveStorageReader* reader;
        const ArchiveNode* node;
    };
    typedef std::map<core::string, MountedFile, std::less<core::string>, stl_allocator<std::pair<const core::string, MountedFile>, kMemFile> > FileMap;
    typedef std::map<core::string, ArchiveStorageReader*, std::less<core::string>, stl_allocator<std::pair<const core::string, ArchiveStorageReader*>, kMemFile> > ReaderMap;

    // The key a path names (see the class comment).
    core::string GetRelativePath(const char* path);
    const MountedFile* FindFile(const char* path);

    core::string m_Root;
    dynamic_array<ArchiveStorageReader*> m_Readers;
    ReaderMap m_ArchivesByPath;
    Mutex m_Lock;
    FileMap m_Files;
};

// Removes one trailing "/".
void StripTrailingSlash(core::string& path);
