#pragma once
// Several handlers answering as one. Members are asked from the last pushed
// to the first, so a later member (an archive) shadows an earlier one (the
// local disk). The chain never serves content: a successful Open leaves the
// entry bound to the member that opened it. It does not own its members.
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Files/FileSystemHandler.h"

class HandlerChain : public FileSystemHandler
{
public:
    HandlerChain() : m_Handlers(kMemFile) {}
    void Push(FileSystemHandler* handler) { m_Handlers.push_back(handler); }

    bool Open(FileSystemEntry& entry, FileOpenMode mode, uint32_t flags) override;
    bool ReadAt(FileSystemEntry&, uint64_t, uint64_t, void*, uint64_t&) override { return false; }
    bool Read(FileSystemEntry&, uint64_t, void*, uint64_t&) override { return false; }
    bool WriteAt(FileSystemEntry&, uint64_t, uint64_t, const void*, uint64_t&) override { return false; }
    bool Write(FileSystemEntry&, uint64_t, const void*, uint64_t&) override { return false; }
    bool Close(FileSystemEntry&) override { return true; }
    bool Seek(FileSystemEntry&, int64_t, FileSeekOrigin) override { return false; }
    uint64_t GetPosition(FileSystemEntry&) override { return 0; }
    bool SetLength(FileSystemEntry&, uint64_t) override { return false; }
    uint64_t Size(FileSystemEntry& entry) override;

    bool Handles(const char* path) override;
    core::string ToAbsolute(const char* path) override;
    bool IsAbsolute(const char* path) override;
    void AttachEntry(FileSystemEntry& entry) override;
    void DetachEntry(FileSystemEntry&) override {}
    const char* Name() const override { return "Chain"; }

    bool GetParent(const char* path, core::string& parent) override;
    const char* LastPathComponent(const char* path) override;
    bool IsDirectory(FileSystemEntry& entry) override;
    bool HasFlagBit2(FileSystemEntry& entry) override;
    bool IsSymLink(FileSystemEntry& entry) override;
    FileDateTime GetLastModified(FileSystemEntry& entry) override;
    bool IsLocked(FileSystemEntry& entry) override;
    bool SetFlags(FileSystemEntry& entry, uint32_t mask, uint32_t values) override;
    bool CreateFile(FileSystemEntry& entry) override;
    bool MakeDirectory(FileSystemEntry& entry) override;
    bool Delete(FileSystemEntry& entry, bool recursive) override;
    bool DeleteTree(FileSystemEntry& entry) override { return Delete(entry, true); }
    bool Canonicalize(FileSystemEntry& entry, FileSystemEntry& result) override;
    bool Lock(FileSystemEntry& entry, FileLockType type) override;
    bool CopyFile(FileSystemEntry& from, FileSystemEntry& to) override;
    bool Rename(FileSystemEntry& from, FileSystemEntry& to) override;
    bool ExistsForMode(FileSystemEntry& entry, uint32_t mode) override;
    bool Enumerate(FileSystemEntry& entry, FileEntryInfoArray& items, bool recursive, void* cookie, uint32_t filter) override;
    bool Touch(FileSystemEntry&) override { return false; }
    bool Exists(FileSystemEntry& entry) override;

private:
    // The first member, newest first, for which ask returns true.
    template<class Ask>
    bool Any(Ask ask);
    // The newest member that has the entry's path; null when none has.
    FileSystemHandler* MemberWithPath(FileSystemEntry& entry);

    dynamic_array<FileSystemHandler*> m_Handlers;
};
