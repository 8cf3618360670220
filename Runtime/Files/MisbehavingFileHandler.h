#pragma once
// Test helper: a memory handler under its own root, mounted for its
// lifetime, whose chosen operations misbehave, so that failure paths the
// local disk does not show on demand can be reached. Counts open attempts.
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/Memory/MemoryFileSystem.h"

class MisbehavingFileHandler : public MemoryFileSystem
{
public:
    explicit MisbehavingFileHandler(const char* root) : MemoryFileSystem(root) { GetFileSystem()->Mount(this); }
    ~MisbehavingFileHandler() override { GetFileSystem()->Unmount(this); }

    bool failOpen = false;
    bool failClose = false;
    bool everythingExists = false;
    uint64_t extraSize = 0; // added to every size reported
    int opens = 0;

    bool Open(FileSystemEntry& entry, FileOpenMode mode, uint32_t flags) override
    {
        ++opens;
        if (failOpen)
        {
            entry.error = kFileErrorNotFound;
            return false;
        }
        return MemoryFileSystem::Open(entry, mode, flags);
    }
    bool Close(FileSystemEntry& entry) override
    {
        const bool closed = MemoryFileSystem::Close(entry);
        return closed && !failClose;
    }
    uint64_t Size(FileSystemEntry& entry) override { return MemoryFileSystem::Size(entry) + extraSize; }
    bool Exists(FileSystemEntry& entry) override { return everythingExists || MemoryFileSystem::Exists(entry); }
};
