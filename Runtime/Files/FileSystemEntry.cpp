/*
 * Ties a path to the handler that answers for it and passes each path operation on to that
 * handler. An old binding is detached before a new one is made, and the handler's own AttachEntry
 * completes the new one by writing the handler and accessor fields. An unbound entry answers
 * false, or zero for its size.
 */
#include <cstring>
#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileSystem.h"

FileSystemEntry::FileSystemEntry()
    : handler(nullptr), accessor(nullptr), file(nullptr), error(kFileErrorNone)
{
    path[0] = '\0';
}

FileSystemEntry::FileSystemEntry(const char* newPath)
    : FileSystemEntry()
{
    SetPath(newPath);
}

FileSystemEntry::FileSystemEntry(const FileSystemEntry& other)
    : FileSystemEntry()
{
    CopyBindingFrom(other);
}

FileSystemEntry& FileSystemEntry::operator=(const FileSystemEntry& other)
{
    if (this != &other)
    {
        // Must come first: DetachEntry still needs the old path and file, which CopyBindingFrom
        // overwrites.
        Release();
        CopyBindingFrom(other);
    }
    return *this;
}

FileSystemEntry::~FileSystemEntry()
{
    Release();
}

void FileSystemEntry::Release()
{
    if (handler != nullptr)
        handler->DetachEntry(*this);
    // Cleared only after DetachEntry has seen the fields; a second Release then finds null and
    // does nothing.
    handler = nullptr;
    accessor = nullptr;
    file = nullptr;
}

void FileSystemEntry::CopyBindingFrom(const FileSystemEntry& other)
{
    memcpy(path, other.path, sizeof(path));
    handler = other.handler;
    accessor = other.accessor;
    file = nullptr;
    error = kFileErrorNone;
    // The source's handler is asked directly, so a copy keeps its binding even if the mounts have
    // changed since.
    if (handler != nullptr)
        handler->AttachEntry(*this);
}

void FileSystemEntry::SetPath(const char* newPath)
{
    Release();
    error = kFileErrorNone;
    if (newPath == nullptr)
        newPath = "";
    // The scan stops at the buffer size, so a very long input is not walked to its end. 1039
    // characters still fit; 1040 or more all give 1040 and are refused.
    const size_t length = strnlen(newPath, kFileSystemPathBufferSize);
    if (length > kMaxFileSystemPathLength)
    {
        // Cutting would bind a different, shorter path: bind none at all.
        path[0] = '\0';
        error = kFileErrorUnknown;
        return;
    }
    // The extra byte is the NUL.
    memcpy(path, newPath, length + 1);
    for (size_t i = 0; i < length; ++i)
    {
        if (path[i] == '\\')
            path[i] = '/';
    }
    // Handlers are chosen by the path as the caller wrote it. Outside the
    // file system's life the entry stays unbound.
    if (FileSystem* fileSystem = GetFileSystem())
        fileSystem->FindHandler(newPath)->AttachEntry(*this);
}

bool FileSystemEntry::Exists() { return handler != nullptr && handler->Exists(*this); }
bool FileSystemEntry::IsDirectory() { return handler != nullptr && handler->IsDirectory(*this); }
bool FileSystemEntry::IsExistingDirectory() { return IsDirectory() && Exists(); }
bool FileSystemEntry::IsLocked() { return handler != nullptr && handler->IsLocked(*this); }
bool FileSystemEntry::MakeDirectory() { return handler != nullptr && handler->MakeDirectory(*this); }
bool FileSystemEntry::CreateFile() { return handler != nullptr && handler->CreateFile(*this); }
bool FileSystemEntry::Delete(bool recursive) { return handler != nullptr && handler->Delete(*this, recursive); }
bool FileSystemEntry::SetFlags(uint32_t mask, uint32_t values) { return handler != nullptr && handler->SetFlags(*this, mask, values); }
uint64_t FileSystemEntry::Size() { return accessor != nullptr ? accessor->Size(*this) : 0; }

bool FileSystemEntry::Lock(FileLockType type, FileAccessor* lockHolder)
{
    if (handler == nullptr || !handler->Lock(*this, type))
        return false;
    // Reached only once the lock is held, so a failed lock leaves the caller's accessor as it was.
    if (lockHolder != nullptr)
        lockHolder->TakeOver(*this);
    return true;
}
