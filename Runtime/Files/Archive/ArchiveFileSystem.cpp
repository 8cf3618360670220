/*
 * Serves files inside mounted archives through the file system interface, read-only. Mounting adds
 * each archive node to one map keyed by mount prefix plus node path, and lookups reduce a path to
 * such a key by removing the root or a reader's mount path. Open turns a found node into an
 * ArchiveReadFile stored in the entry, and later reads, seeks and Close work on that object
 * without the map. m_Lock guards the map and the reader lists; it is taken again by the same
 * thread in places, so it must be recursive.
 */
#include "Runtime/Files/Archive/ArchiveFileSystem.h"
#include <cstring>
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Files/Archive/ArchiveReadFile.h"
#include "Runtime/Files/Archive/ArchiveStorageReader.h"

namespace
{
ArchiveReadFile* OpenFileOf(FileSystemEntry& entry)
{
    return static_cast<ArchiveReadFile*>(entry.file);
}

// An empty prefix matches every path.
bool BeginsWith(const char* path, const core::string& prefix)
{
    return strncmp(path, prefix.c_str(), prefix.size()) == 0;
}
}

// Removes one slash at most: "/data/" becomes "/data", and "/" becomes empty.
void StripTrailingSlash(core::string& path)
{
    if (path.size() != 0 && path.c_str()[path.size() - 1] == '/')
        path.erase(path.size() - 1, 1);
}

ArchiveFileSystem::ArchiveFileSystem(const char* root)
    : m_Root(root != nullptr ? root : "")
    , m_Readers(kMemDynamicArray)
{
    StripTrailingSlash(m_Root);
}

// Drops the references MountArchive left in m_ArchivesByPath. Readers mounted through MountReader
// alone are not in that map and stay their owner's concern.
ArchiveFileSystem::~ArchiveFileSystem()
{
    for (const auto& mounted : m_ArchivesByPath)
        mounted.second->Release();
}

bool ArchiveFileSystem::MountArchive(const char* archivePath, const char* mountPrefix)
{
    ArchiveStorageReader* reader = NewWithLabel<ArchiveStorageReader>(kMemFile);
    if (reader == nullptr)
        return false;
    if (reader->Open(archivePath, 0) != kArchiveReadOK)
    {
        reader->Release();
        return false;
    }
    // Must come before MountReader, which builds the map keys from the prefix.
    reader->SetMountPrefix(core::string(mountPrefix != nullptr ? mountPrefix : ""));
    {
        ScopedMutexLock lock(m_Lock);
        // A path can be mounted once: a second attempt fails here, its reader is released and the
        // first mount stays as it was.
        if (!m_ArchivesByPath.insert(std::make_pair(core::string(archivePath), reader)).second)
        {
            reader->Release();
            return false;
        }
        reader->SetMountPath(DeleteLastPathNameComponent(core::string(archivePath)));
        MountReader(reader);
    }
    reader->ReleaseFile();
    return true;
}

// Takes no reference. The map keeps pointers to the reader's nodes, so reader and node list must
// stay in place until UnmountReader. When two archives share a key, the later mount wins.
bool ArchiveFileSystem::MountReader(ArchiveStorageReader* reader)
{
    ScopedMutexLock lock(m_Lock);
    m_Readers.push_back(reader);
    for (const ArchiveNode& node : reader->GetNodes())
        m_Files[reader->GetMountPrefix() + node.path] = MountedFile{ reader, &node };
    return true;
}

// Rebuilds the keys from the reader's prefix, which must be the same as when it was mounted. The
// reader is not released, and the result is true even if it was not mounted.
bool ArchiveFileSystem::UnmountReader(ArchiveStorageReader* reader)
{
    ScopedMutexLock lock(m_Lock);
    for (size_t i = 0; i < m_Readers.size(); ++i)
    {
        if (m_Readers[i] != reader)
            continue;
        // A key a later mount took over stays with that mount.
        for (const ArchiveNode& node : reader->GetNodes())
        {
            FileMap::iterator file = m_Files.find(reader->GetMountPrefix() + node.path);
            if (file != m_Files.end() && file->second.reader == reader)
                m_Files.erase(file);
        }
        // Closes the gap and keeps the mount order, in which GetRelativePath tries the mount
        // paths.
        memmove(&m_Readers[i], &m_Readers[i + 1], (m_Readers.size() - i - 1) * sizeof(ArchiveStorageReader*));
        m_Readers.pop_back();
        break;
    }
    return true;
}

bool ArchiveFileSystem::HasMountedReaders()
{
    ScopedMutexLock lock(m_Lock);
    return !m_Readers.empty();
}

// Turns a path into a map key: with root "/data", "/data/ui/a.png" gives "ui/a.png". The root is
// tried first, then the mount paths; a path matching none is taken as relative already. The caller
// holds m_Lock.
core::string ArchiveFileSystem::GetRelativePath(const char* path)
{
    const char* rest = path;
    if (BeginsWith(path, m_Root))
        rest = path + m_Root.size();
    else
    {
        for (ArchiveStorageReader* reader : m_Readers)
        {
            if (BeginsWith(path, reader->GetMountPath()))
            {
                rest = path + reader->GetMountPath().size();
                break;
            }
        }
    }
    if (rest[0] == '/')
        ++rest;
    return core::string(rest);
}

// The result points into the map, so it is valid only while the caller keeps m_Lock.
const ArchiveFileSystem::MountedFile* ArchiveFileSystem::FindFile(const char* path)
{
    FileMap::const_iterator file = m_Files.find(GetRelativePath(path));
    return file != m_Files.end() ? &file->second : nullptr;
}

bool ArchiveFileSystem::Open(FileSystemEntry& entry, FileOpenMode mode, uint32_t)
{
    if (mode != kFileModeRead)
        return false;
    ScopedMutexLock lock(m_Lock);
    const MountedFile* found = FindFile(entry.path);
    if (found == nullptr)
        return false;
    // Built under the lock so that the reader cannot be unmounted between the lookup and the open.
    ArchiveReadFile* file = NewWithLabel<ArchiveReadFile>(kMemFile, found->reader, found->node);
    if (file == nullptr || !file->IsOpen())
    {
        DeleteWithLabel(file, kMemFile);
        entry.error = kFileErrorUnknown;
        return false;
    }
    entry.handler = this;
    entry.accessor = this;
    entry.file = file;
    return true;
}

// With no open file this returns false and leaves actual untouched.
bool ArchiveFileSystem::ReadAt(FileSystemEntry& entry, uint64_t position, uint64_t size, void* buffer, uint64_t& actual)
{
    return OpenFileOf(entry) != nullptr && OpenFileOf(entry)->ReadAt(position, size, buffer, actual);
}

bool ArchiveFileSystem::Read(FileSystemEntry& entry, uint64_t size, void* buffer, uint64_t& actual)
{
    return OpenFileOf(entry) != nullptr && OpenFileOf(entry)->Read(size, buffer, actual);
}

// Clearing the file makes a second Close return false instead of deleting twice.
bool ArchiveFileSystem::Close(FileSystemEntry& entry)
{
    ArchiveReadFile* file = OpenFileOf(entry);
    if (file == nullptr)
        return false;
    DeleteWithLabel(file, kMemFile);
    entry.file = nullptr;
    entry.error = kFileErrorNone;
    return true;
}

bool ArchiveFileSystem::Seek(FileSystemEntry& entry, int64_t offset, FileSeekOrigin origin)
{
    return OpenFileOf(entry) != nullptr && OpenFileOf(entry)->Seek(offset, origin);
}

uint64_t ArchiveFileSystem::GetPosition(FileSystemEntry& entry)
{
    return OpenFileOf(entry) != nullptr ? OpenFileOf(entry)->GetPosition() : 0;
}

// An open file answers without the lock; otherwise the size comes from the map, where 0 means
// either an empty file or none.
uint64_t ArchiveFileSystem::Size(FileSystemEntry& entry)
{
    if (OpenFileOf(entry) != nullptr)
        return OpenFileOf(entry)->Size();
    ScopedMutexLock lock(m_Lock);
    const MountedFile* found = FindFile(entry.path);
    return found != nullptr ? found->node->size : 0;
}

// Accepts the root or a mount path anywhere in the path, while IsAbsolute wants it at the start.
bool ArchiveFileSystem::Handles(const char* path)
{
    ScopedMutexLock lock(m_Lock);
    if (strstr(path, m_Root.c_str()) != nullptr)
        return true;
    for (ArchiveStorageReader* reader : m_Readers)
    {
        if (strstr(path, reader->GetMountPath().c_str()) != nullptr)
            return true;
    }
    return false;
}

core::string ArchiveFileSystem::ToAbsolute(const char* path)
{
    return JoinPath(m_Root, core::string(path));
}

bool ArchiveFileSystem::IsAbsolute(const char* path)
{
    ScopedMutexLock lock(m_Lock);
    if (BeginsWith(path, m_Root))
        return true;
    for (ArchiveStorageReader* reader : m_Readers)
    {
        if (BeginsWith(path, reader->GetMountPath()))
            return true;
    }
    return false;
}

void ArchiveFileSystem::AttachEntry(FileSystemEntry& entry)
{
    entry.handler = this;
    entry.accessor = this;
}

// parent is filled in even when the result is false, which means only that no mounted node has
// that path.
bool ArchiveFileSystem::GetParent(const char* path, core::string& parent)
{
    parent = DeleteLastPathNameComponent(core::string(path));
    ScopedMutexLock lock(m_Lock);
    return FindFile(parent.c_str()) != nullptr;
}

bool ArchiveFileSystem::IsDirectory(FileSystemEntry& entry)
{
    ScopedMutexLock lock(m_Lock);
    const MountedFile* found = FindFile(entry.path);
    return found != nullptr && (found->node->flags & kNodeFlagDirectory) != 0;
}

bool ArchiveFileSystem::Exists(FileSystemEntry& entry)
{
    ScopedMutexLock lock(m_Lock);
    return FindFile(entry.path) != nullptr;
}

// Lists what lies under a directory by walking the map from the directory's own key, which relies
// on keys being sorted. An empty relative path lists from the top; a directory with no node of its
// own gives false.
bool ArchiveFileSystem::Enumerate(FileSystemEntry& entry, FileEntryInfoArray& items, bool recursive, void*, uint32_t filter)
{
    ScopedMutexLock lock(m_Lock);
    core::string directory = GetRelativePath(entry.path);
    StripTrailingSlash(directory);
    // Results take the form of the question: an absolute path gets absolute paths back, built on
    // the mount path of each file's reader.
    const bool absolute = IsAbsolute(entry.path);
    FileMap::const_iterator file = m_Files.begin();
    if (directory.size() != 0)
    {
        file = m_Files.find(directory);
        if (file == m_Files.end())
            return false;
        ++file;
    }
    // For "a" children start at index 2: "a/b" has no further slash and is listed, while "a/b/c"
    // has one at 3 and needs recursive. "a-x" sorts between "a" and "a/b", so such a key is
    // skipped rather than ending the walk.
    const size_t childStart = directory.size() != 0 ? directory.size() + 1 : 0;
    for (; file != m_Files.end(); ++file)
    {
        const core::string& key = file->first;
        if (directory.size() != 0 && !BeginsWith(key.c_str(), directory))
            break;
        // "ab" begins with "a" but is not inside it.
        if (childStart != 0 && key.c_str()[directory.size()] != '/')
            continue;
        if (!recursive && key.find('/', childStart) != core::string::npos)
            continue;
        FileEntryInfo info = {};
        const core::string path = absolute ? file->second.reader->GetMountPath() + core::string("/") + key : key;
        // Longer paths are cut to the limit. The terminator can land at index
        // kMaxFileSystemPathLength, so info.path needs one character more than that.
        const size_t length = path.size() < kMaxFileSystemPathLength ? path.size() : kMaxFileSystemPathLength;
        memcpy(info.path, path.c_str(), length);
        info.path[length] = '\0';
        info.isDirectory = (file->second.node->flags & kNodeFlagDirectory) != 0;
        if (!IsDroppedByEnumerationFilter(info, filter))
            items.push_back(info);
    }
    return true;
}
