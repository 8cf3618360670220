/*
 * Keeps files and directories as nodes in one sorted map: a node with a store is a file, one
 * without is a directory. Open turns the path into a key, finds or adds the node and gives the
 * entry a MemoryFile on the node's store. Content calls then go straight to that file until Close
 * drops it and updates the node's state. Path calls look the node up afresh under m_Mutex. Copies
 * share one store and are marked copyOnWrite, which a later writing open resolves by cloning. A
 * directory's subtree is one contiguous run of keys, which Delete, Rename and Enumerate walk.
 */
#include "Runtime/Files/Memory/MemoryFileSystem.h"
#include <cstring>
#include <vector>
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Files/Memory/MemoryFile.h"
#include "Runtime/Files/Memory/MultiBlocksMemoryFileData.h"

namespace
{
// The cast is unchecked: entry.file must be null or come from Open of this class.
MemoryFile* GetFile(FileSystemEntry& entry)
{
    return static_cast<MemoryFile*>(entry.file);
}

// Separator that ends a directory key's prefix: keys below "a" begin "a/".
core::string ChildPrefix(const core::string& key)
{
    if (key.empty() || key[key.size() - 1] == '/')
        return key;
    return key + "/";
}
}

MemoryFileSystem::Node::Node()
    : data(nullptr), openState(kIdle), flags(0), copyOnWrite(false), name(kMemFile)
{
}

MemoryFileSystem::MemoryFileSystem(const char* root)
    : m_Root(root, kMemFile)
{
    // Enumerate puts its own "/" after the root, so a kept one would appear twice in listed paths.
    if (!m_Root.empty() && m_Root[m_Root.size() - 1] == '/')
        m_Root.resize(m_Root.size() - 1);
    // The empty key is the root itself, a directory. Its node lets lookups of the root succeed
    // while nothing else exists, and it stays for the object's lifetime because Delete and Rename
    // refuse the empty key.
    AddNode(core::string(kMemFile), core::string(kMemFile), nullptr);
}

MemoryFileSystem::~MemoryFileSystem()
{
    // Drops the nodes' references only; a file still open keeps its store through the reference it
    // took itself.
    for (NodeMap::iterator it = m_Nodes.begin(); it != m_Nodes.end(); ++it)
        FreeNode(it->second);
}

void MemoryFileSystem::MakeKey(const char* path, core::string& relative, core::string& key) const
{
    const char* found = m_Root.empty() ? nullptr : strstr(path, m_Root.c_str());
    const char* start = found != nullptr ? found + m_Root.size() : path;
    // Leading slashes go before the length is taken, so "/" ends up empty and the trailing test
    // has nothing to look at.
    while (*start == '/')
        ++start;
    size_t length = strlen(start);
    if (length != 0 && start[length - 1] == '/')
        --length;
    relative.assign(start, length);
    key = ToLower(relative);
}

// Takes no lock itself. Callers hold m_Mutex for as long as they use the result, since Delete and
// Rename free nodes.
MemoryFileSystem::Node* MemoryFileSystem::FindNode(const char* path)
{
    core::string relative(kMemFile), key(kMemFile);
    MakeKey(path, relative, key);
    NodeMap::iterator it = m_Nodes.find(key);
    return it != m_Nodes.end() ? it->second : nullptr;
}

// On success the node takes over the caller's reference to data without retaining it; on null the
// caller still owns that reference. The key must be absent from the map, because the assignment
// would drop an older node without freeing it.
MemoryFileSystem::Node* MemoryFileSystem::AddNode(const core::string& key, const core::string& relative, MemoryFileData* data)
{
    Node* node = NewWithLabel<Node>(kMemFile);
    if (node == nullptr)
        return nullptr;
    node->data = data;
    // "Data/A.txt" is stored beside its key "data/a.txt", while for "data/a.txt" the name stays
    // empty and readers of it fall back to the key.
    if (!(relative == key))
        node->name = relative;
    m_Nodes[key] = node;
    return node;
}

// Leaves the map alone: the caller erases the map entry too, or it would keep a dangling pointer.
void MemoryFileSystem::FreeNode(Node* node)
{
    if (node->data != nullptr)
        node->data->Release();
    DeleteWithLabel(node, kMemFile);
}

// The new reference is taken before the old one goes, so giving a node the
// store it already holds keeps it alive.
void MemoryFileSystem::ReplaceData(Node* node, MemoryFileData* data)
{
    if (data != nullptr)
        data->Retain();
    if (node->data != nullptr)
        node->data->Release();
    node->data = data;
}

// Strict: a key is not below itself. The compared prefix ends in "/", so "ab/c" is not below "a".
// The size test also keeps memcmp within the key.
bool MemoryFileSystem::IsBelow(const core::string& key, const core::string& ancestor)
{
    if (ancestor.empty())
        return !key.empty();
    const core::string prefix = ChildPrefix(ancestor);
    return key.size() > prefix.size() && memcmp(key.c_str(), prefix.c_str(), prefix.size()) == 0;
}

MemoryFileSystem::NodeMap::iterator MemoryFileSystem::FirstBelow(const core::string& key)
{
    // Bytewise order keeps everything that begins with the prefix together.
    return key.empty() ? m_Nodes.upper_bound(key) : m_Nodes.lower_bound(ChildPrefix(key));
}

// ---- Content ----

bool MemoryFileSystem::Open(FileSystemEntry& entry, FileOpenMode mode, uint32_t)
{
    if (mode < kFileModeRead || mode > kFileModeAppend)
        return false;
    ScopedMutexLock lock(m_Mutex);
    core::string relative(kMemFile), key(kMemFile);
    MakeKey(entry.path, relative, key);
    NodeMap::iterator it = m_Nodes.find(key);
    Node* node = it != m_Nodes.end() ? it->second : nullptr;
    if (mode == kFileModeRead)
    {
        if (node == nullptr || node->IsOpenForWriting())
            return false;
    }
    else
    {
        // Each writing mode creates a missing file, not just kFileModeWrite; only reading needs an
        // existing node.
        if (node == nullptr)
        {
            MemoryFileData* data = MultiBlocksMemoryFileData::Create(kMemFile);
            if (data == nullptr)
                return false;
            node = AddNode(key, relative, data);
            if (node == nullptr)
            {
                // AddNode failed and took nothing over, so the new store's only reference is still
                // held here.
                data->Release();
                return false;
            }
        }
        // Refuses directories, which have no store, and a second writer.
        if (node->data == nullptr || node->openState == kOpenForWriting)
            return false;
        if (node->copyOnWrite)
        {
            // The clone must come before the file is made and truncated below; otherwise
            // SetLength(0) would also empty the other node that shares the store.
            MemoryFileData* copy = node->data->Clone();
            if (copy == nullptr)
            {
                entry.error = kFileErrorUnknown;
                return false;
            }
            ReplaceData(node, copy);
            // ReplaceData retained the clone for the node, so the creator's reference goes and the
            // count is back to one.
            copy->Release();
            node->copyOnWrite = false;
        }
    }

    MemoryFile* file = NewWithLabel<MemoryFile>(kMemFile, kMemFile, node->data, mode);
    if (file != nullptr && file->IsOpen())
    {
        bool positioned = true;
        // kFileModeWrite starts from an empty file and kFileModeAppend at its end;
        // kFileModeReadWrite keeps both the bytes and the starting position.
        if (mode == kFileModeWrite)
            positioned = file->SetLength(0);
        else if (mode == kFileModeAppend)
            positioned = file->Seek(0, kSeekEnd);
        if (!positioned)
            file->Close();
    }
    if (file == nullptr || !file->IsOpen())
    {
        DeleteWithLabel(file, kMemFile);
        entry.error = kFileErrorUnknown;
        return false;
    }
    // Only a file that really opened marks the node.
    node->openState = mode == kFileModeRead ? kOpenForReading : kOpenForWriting;
    entry.handler = this;
    entry.accessor = this;
    entry.file = file;
    return true;
}

bool MemoryFileSystem::Close(FileSystemEntry& entry)
{
    MemoryFile* file = GetFile(entry);
    // The file goes first, so that its store reference no longer counts in the check below.
    DeleteWithLabel(file, kMemFile);
    entry.file = nullptr;
    entry.error = kFileErrorNone;
    ScopedMutexLock lock(m_Mutex);
    Node* node = FindNode(entry.path);
    // A count of one means only the node still holds the store. With other files open on it, or a
    // copy sharing it, the state stays as it was. The node may also be gone, when the path was
    // deleted or renamed while open.
    if (node != nullptr && (node->data == nullptr || node->data->GetRefCount() == 1))
        node->openState = kIdle;
    return true;
}

bool MemoryFileSystem::ReadAt(FileSystemEntry& entry, uint64_t position, uint64_t size, void* buffer, uint64_t& actual)
{
    // Set before the null test, so an entry that isn't open also reports zero bytes.
    actual = 0;
    return GetFile(entry) != nullptr && GetFile(entry)->ReadAt(position, size, buffer, actual);
}

bool MemoryFileSystem::Read(FileSystemEntry& entry, uint64_t size, void* buffer, uint64_t& actual)
{
    actual = 0;
    return GetFile(entry) != nullptr && GetFile(entry)->Read(size, buffer, actual);
}

bool MemoryFileSystem::WriteAt(FileSystemEntry& entry, uint64_t position, uint64_t size, const void* data, uint64_t& actual)
{
    actual = 0;
    return GetFile(entry) != nullptr && GetFile(entry)->WriteAt(position, size, data, actual);
}

bool MemoryFileSystem::Write(FileSystemEntry& entry, uint64_t size, const void* data, uint64_t& actual)
{
    actual = 0;
    return GetFile(entry) != nullptr && GetFile(entry)->Write(size, data, actual);
}

bool MemoryFileSystem::Seek(FileSystemEntry& entry, int64_t offset, FileSeekOrigin origin)
{
    return GetFile(entry) != nullptr && GetFile(entry)->Seek(offset, origin);
}

uint64_t MemoryFileSystem::GetPosition(FileSystemEntry& entry)
{
    return GetFile(entry) != nullptr ? GetFile(entry)->GetPosition() : 0;
}

bool MemoryFileSystem::SetLength(FileSystemEntry& entry, uint64_t length)
{
    return GetFile(entry) != nullptr && GetFile(entry)->SetLength(length);
}

uint64_t MemoryFileSystem::Size(FileSystemEntry& entry)
{
    // An open entry asks its own file, which works even after its node was deleted; a closed one
    // goes by path. Directories and missing paths give 0.
    if (GetFile(entry) != nullptr)
        return GetFile(entry)->Size();
    ScopedMutexLock lock(m_Mutex);
    Node* node = FindNode(entry.path);
    return node != nullptr && node->data != nullptr ? node->data->Size() : 0;
}

// ---- Paths ----

bool MemoryFileSystem::Handles(const char* path)
{
    // strstr finds an empty root in any path, so without the first test such a file system would
    // claim them all.
    return !m_Root.empty() && strstr(path, m_Root.c_str()) != nullptr;
}

core::string MemoryFileSystem::ToAbsolute(const char* path)
{
    return JoinPath(m_Root, core::string(path));
}

bool MemoryFileSystem::IsAbsolute(const char* path)
{
    return StrStartsWith(path, m_Root.c_str());
}

void MemoryFileSystem::AttachEntry(FileSystemEntry& entry)
{
    entry.handler = this;
    entry.accessor = this;
}

void MemoryFileSystem::DetachEntry(FileSystemEntry&)
{
}

bool MemoryFileSystem::GetParent(const char* path, core::string& parent)
{
    // parent is filled in even when the result is false; the result only tells whether a node
    // exists for it.
    parent = DeleteLastPathNameComponent(core::string(path));
    ScopedMutexLock lock(m_Mutex);
    return FindNode(parent.c_str()) != nullptr;
}

const char* MemoryFileSystem::LastPathComponent(const char* path)
{
    const char* slash = strrchr(path, '/');
    const char* backslash = strrchr(path, '\\');
    // The later of the two separators wins: "a/b\c" gives "c". A trailing separator gives an empty
    // string. The result points into path and lives no longer than it.
    const char* separator = slash > backslash ? slash : backslash;
    return separator != nullptr ? separator + 1 : path;
}

bool MemoryFileSystem::IsDirectory(FileSystemEntry& entry)
{
    ScopedMutexLock lock(m_Mutex);
    Node* node = FindNode(entry.path);
    return node != nullptr && node->data == nullptr;
}

bool MemoryFileSystem::HasFlagBit2(FileSystemEntry& entry)
{
    ScopedMutexLock lock(m_Mutex);
    Node* node = FindNode(entry.path);
    return node != nullptr && (node->flags & kFileFlagBit2) != 0;
}

bool MemoryFileSystem::IsSymLink(FileSystemEntry&)
{
    return false;
}

FileDateTime MemoryFileSystem::GetLastModified(FileSystemEntry& entry)
{
    ScopedMutexLock lock(m_Mutex);
    Node* node = FindNode(entry.path);
    return node != nullptr ? node->modified : FileDateTime();
}

bool MemoryFileSystem::IsLocked(FileSystemEntry& entry)
{
    ScopedMutexLock lock(m_Mutex);
    Node* node = FindNode(entry.path);
    return node != nullptr && node->IsOpenForWriting();
}

bool MemoryFileSystem::SetFlags(FileSystemEntry& entry, uint32_t mask, uint32_t values)
{
    ScopedMutexLock lock(m_Mutex);
    Node* node = FindNode(entry.path);
    if (node == nullptr)
        return false;
    // Bits outside mask keep their value: flags 6 with mask 2 and values 0 become 4.
    node->flags = values | (node->flags & ~mask);
    return true;
}

bool MemoryFileSystem::CreateFile(FileSystemEntry& entry)
{
    ScopedMutexLock lock(m_Mutex);
    core::string relative(kMemFile), key(kMemFile);
    MakeKey(entry.path, relative, key);
    // Any node in the way refuses the call, a directory as well as a file, so existing bytes are
    // never replaced here.
    if (m_Nodes.find(key) != m_Nodes.end())
        return false;
    MemoryFileData* data = MultiBlocksMemoryFileData::Create(kMemFile);
    if (data == nullptr)
        return false;
    if (AddNode(key, relative, data) == nullptr)
    {
        data->Release();
        return false;
    }
    return true;
}

bool MemoryFileSystem::MakeDirectory(FileSystemEntry& entry)
{
    ScopedMutexLock lock(m_Mutex);
    core::string relative(kMemFile), key(kMemFile);
    MakeKey(entry.path, relative, key);
    if (m_Nodes.find(key) != m_Nodes.end())
        return false;
    // The missing store is what makes this node a directory.
    return AddNode(key, relative, nullptr) != nullptr;
}

bool MemoryFileSystem::Delete(FileSystemEntry& entry, bool recursive)
{
    ScopedMutexLock lock(m_Mutex);
    core::string relative(kMemFile), key(kMemFile);
    MakeKey(entry.path, relative, key);
    if (key.empty())
        return false;
    NodeMap::iterator it = m_Nodes.find(key);
    if (it == m_Nodes.end())
        return false;
    if (it->second->data == nullptr)
    {
        // Siblings whose names merely start with the directory's name
        // ("d.txt" beside "d") are not below it.
        NodeMap::iterator child = FirstBelow(key);
        // FirstBelow returns the next node in key order, which may lie outside the directory, so
        // it still has to be tested.
        const bool hasChildren = child != m_Nodes.end() && IsBelow(child->first, key);
        if (hasChildren && !recursive)
            return false;
        while (child != m_Nodes.end() && IsBelow(child->first, key))
        {
            FreeNode(child->second);
            // Erasing from a std::map leaves other iterators valid, so "it" can still be used
            // after the children are gone.
            child = m_Nodes.erase(child);
        }
    }
    // A file still open on this store holds its own reference and keeps its bytes; Close accepts
    // that the node is missing.
    FreeNode(it->second);
    m_Nodes.erase(it);
    return true;
}

bool MemoryFileSystem::DeleteTree(FileSystemEntry&)
{
    return false;
}

bool MemoryFileSystem::Canonicalize(FileSystemEntry&, FileSystemEntry&)
{
    return false;
}

bool MemoryFileSystem::Lock(FileSystemEntry&, FileLockType)
{
    ScopedMutexLock lock(m_Mutex);
    return false;
}

bool MemoryFileSystem::Touch(FileSystemEntry&)
{
    ScopedMutexLock lock(m_Mutex);
    return false;
}

bool MemoryFileSystem::ExistsForMode(FileSystemEntry&, uint32_t)
{
    return false;
}

bool MemoryFileSystem::Exists(FileSystemEntry& entry)
{
    ScopedMutexLock lock(m_Mutex);
    return FindNode(entry.path) != nullptr;
}

bool MemoryFileSystem::CopyFile(FileSystemEntry& from, FileSystemEntry& to)
{
    ScopedMutexLock lock(m_Mutex);
    Node* source = FindNode(from.path);
    // A store with an active writer can't be shared, because its writes would show up in the copy
    // as well.
    if (source == nullptr || source->data == nullptr || source->openState == kOpenForWriting)
        return false;
    core::string relative(kMemFile), key(kMemFile);
    MakeKey(to.path, relative, key);
    NodeMap::iterator it = m_Nodes.find(key);
    // A new destination is briefly a directory, having no store yet; the mutex hides that state
    // from other callers.
    Node* destination = it != m_Nodes.end() ? it->second : AddNode(key, relative, nullptr);
    if (destination == nullptr)
        return false;
    // A copy onto itself changes nothing.
    if (destination == source)
        return true;
    ReplaceData(destination, source->data);
    // Both sides are marked, because either may be the first to open for writing and must then
    // leave the other's bytes alone.
    source->copyOnWrite = true;
    destination->copyOnWrite = true;
    return true;
}

bool MemoryFileSystem::Rename(FileSystemEntry& from, FileSystemEntry& to)
{
    ScopedMutexLock lock(m_Mutex);
    core::string sourceRelative(kMemFile), sourceKey(kMemFile);
    MakeKey(from.path, sourceRelative, sourceKey);
    if (sourceKey.empty())
        return false;
    core::string targetRelative(kMemFile), targetKey(kMemFile);
    MakeKey(to.path, targetRelative, targetKey);
    NodeMap::iterator sourceIt = m_Nodes.find(sourceKey);
    NodeMap::iterator targetIt = m_Nodes.find(targetKey);
    Node* target = targetIt != m_Nodes.end() ? targetIt->second : nullptr;
    // An existing file may be overwritten, a directory may not. This also covers the root as
    // target.
    if (target != nullptr && target->data == nullptr)
        return false;
    if (sourceIt == m_Nodes.end())
        return false;
    Node* source = sourceIt->second;
    // Keys ignore case, so a rename that changes only the case finds the same node and is refused.
    if (target == source || (target != nullptr && target->IsOpenForWriting()))
        return false;
    const bool isDirectory = source->data == nullptr;
    // Moving a directory into itself would overwrite nodes still to be moved.
    if (isDirectory && IsBelow(targetKey, sourceKey))
        return false;

    // The nodes to move, source first, each with its new path.
    struct Move
    {
        Node* node;
        core::string oldKey;
        core::string newRelative;
    };
    std::vector<Move, stl_allocator<Move, kMemTempAlloc> > moves;
    moves.push_back(Move{ source, sourceKey, targetRelative });
    if (isDirectory)
    {
        for (NodeMap::iterator it = FirstBelow(sourceKey); it != m_Nodes.end() && IsBelow(it->first, sourceKey); ++it)
        {
            const core::string& name = it->second->name.empty() ? it->first : it->second->name;
            // Name and key differ only in case, so the source key's length cuts both at the same
            // place. Moving "a" to "C" turns the child "A/B.txt" into "C" + "/B.txt", with the key
            // "c/b.txt".
            moves.push_back(Move{ it->second, it->first, targetRelative + name.substr(sourceKey.size()) });
        }
    }
    // The last check that can refuse comes before the first change to the map, so a refused rename
    // leaves the tree as it was.
    for (const Move& move : moves)
    {
        if (move.node->IsOpenForWriting())
            return false;
    }

    // Every moved node leaves the map before any arrives, so no arriving node
    // replaces one that is still to be moved.
    for (const Move& move : moves)
        m_Nodes.erase(move.oldKey);
    for (Move& move : moves)
    {
        const core::string newKey = ToLower(move.newRelative);
        NodeMap::iterator it = m_Nodes.find(newKey);
        // A file already at the new key is reused and keeps the name it is listed under; its old
        // store is released next.
        Node* arrived = it != m_Nodes.end() ? it->second : AddNode(newKey, move.newRelative, nullptr);
        if (arrived != nullptr)
        {
            ReplaceData(arrived, nullptr);
            arrived->data = move.node->data;
            arrived->modified = move.node->modified;
            arrived->flags = move.node->flags;
            arrived->copyOnWrite = move.node->copyOnWrite;
            // The store reference has moved to the arrived node. Clearing it here keeps FreeNode
            // below from releasing it a second time.
            move.node->data = nullptr;
        }
        FreeNode(move.node);
    }
    return true;
}

// Adds to items without clearing them first. A path with no node fails; a file has nothing below
// it and gives an empty, successful listing.
bool MemoryFileSystem::Enumerate(FileSystemEntry& entry, FileEntryInfoArray& items, bool recursive, void*, uint32_t filter)
{
    // Items are listed in the form the caller used: with the root in front if the given path began
    // with it, otherwise relative.
    const bool absolute = IsAbsolute(entry.path);
    ScopedMutexLock lock(m_Mutex);
    core::string relative(kMemFile), key(kMemFile);
    MakeKey(entry.path, relative, key);
    if (m_Nodes.find(key) == m_Nodes.end())
        return false;
    const core::string prefix = ChildPrefix(key);
    bool complete = true;
    for (NodeMap::iterator it = FirstBelow(key); it != m_Nodes.end() && IsBelow(it->first, key); ++it)
    {
        // A "/" after the prefix means a deeper level: listing "a" keeps "a/b" but skips "a/b/c".
        // The walk goes on, since direct children may follow.
        if (!recursive && strchr(it->first.c_str() + prefix.size(), '/') != nullptr)
            continue;
        const Node* node = it->second;
        const core::string& name = node->name.empty() ? it->first : node->name;
        FileEntryInfo item;
        const int length = FormatBuffer(item.path, sizeof(item.path), "%s%s%s", absolute ? m_Root.c_str() : "", absolute ? "/" : "", name.c_str());
        if (length < 0 || static_cast<size_t>(length) > kMaxFileSystemPathLength)
        {
            // A cut path would name another item: leave it out and say so.
            complete = false;
            continue;
        }
        item.modified = node->modified;
        item.isDirectory = node->data == nullptr;
        item.isSymbolicLink = false;
        item.isHidden = false;
        if (!IsDroppedByEnumerationFilter(item, filter))
            items.push_back(item);
    }
    // False here means that at least one path was too long; the other items have still been added.
    return complete;
}
