#pragma once
// MemoryFileSystem: a handler keeping a tree of named memory files under a
// root prefix ("mem:" for the file system's own). Paths map to keys: the part
// after the root's first occurrence, without leading "/" and one trailing
// "/", in lower case, so names are case-insensitive and listed in the case
// they were created with. Nodes are never made for missing parents. One
// recursive mutex guards every node lookup and change.
#include <map>
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Files/FileSystemHandler.h"

class MemoryFileData;

class MemoryFileSystem : public FileSystemHandler
{
public:
    // The root is kept without one trailing "/" ("mem:/" gives "mem:").
    explicit MemoryFileSystem(const char* root);
    ~MemoryFileSystem() override;

    // Read opens are refused while a writer holds the node; a second writer
    // is refused. Opening a copied node for writing first takes a private
    // copy of its bytes.
    bool Open(FileSystemEntry& entry, FileOpenMode mode, uint32_t flags) override;
    bool ReadAt(FileSystemEntry& entry, uint64_t position, uint64_t size, void* buffer, uint64_t& actual) override;
    bool Read(FileSystemEntry& entry, uint64_t size, void* buffer, uint64_t& actual) override;
    bool WriteAt(FileSystemEntry& entry, uint64_t position, uint64_t size, const void* data, uint64_t& actual) override;
    bool Write(FileSystemEntry& entry, uint64_t size, const void* data, uint64_t& actual) override;
    bool Close(FileSystemEntry& entry) override;
    bool Seek(FileSystemEntry& entry, int64_t offset, FileSeekOrigin origin) override;
    uint64_t GetPosition(FileSystemEntry& entry) override;
    bool SetLength(FileSystemEntry& entry, uint64_t length) override;
    uint64_t Size(FileSystemEntry& entry) override;

    // The root occurs anywhere in the path.
    bool Handles(const char* path) override;
    core::string ToAbsolute(const char* path) override;
    // The path begins with the root.
    bool IsAbsolute(const char* path) override;
    void AttachEntry(FileSystemEntry& entry) override;
    void DetachEntry(FileSystemEntry& entry) override;
    const char* Name() const override { return "Memory"; }

    bool GetParent(const char* path, core::string& parent) override;
    const char* LastPathComponent(const char* path) override;
    bool IsDirectory(FileSystemEntry& entry) override;
    bool HasFlagBit2(FileSystemEntry& entry) override;
    bool IsSymLink(FileSystemEntry& entry) override;
    FileDateTime GetLastModified(FileSystemEntry& entry) override;
    // A file open for writing.
    bool IsLocked(FileSystemEntry& entry) override;
    bool SetFlags(FileSystemEntry& entry, uint32_t mask, uint32_t values) override;
    bool CreateFile(FileSystemEntry& entry) override;
    bool MakeDirectory(FileSystemEntry& entry) override;
    bool Delete(FileSystemEntry& entry, bool recursive) override;
    bool DeleteTree(FileSystemEntry& entry) override;
    bool Canonicalize(FileSystemEntry& entry, FileSystemEntry& result) override;
    bool Lock(FileSystemEntry& entry, FileLockType type) override;
    // Shares the bytes until either side is opened for writing.
    bool CopyFile(FileSystemEntry& from, FileSystemEntry& to) override;
    // Moves a file, or a directory with everything below it. Refused onto an
    // existing directory, onto a file open for writing, while a moved file is
    // open for writing, and into the directory's own subtree.
    bool Rename(FileSystemEntry& from, FileSystemEntry& to) override;
    bool ExistsForMode(FileSystemEntry& entry, uint32_t mode) override;
    bool Enumerate(FileSystemEntry& entry, FileEntryInfoArray& items, bool recursive, void* cookie, uint32_t filter) override;
    bool Touch(FileSystemEntry& entry) override;
    bool Exists(FileSystemEntry& entry) override;

private:
    enum OpenState : int32_t
    {
        kOpenForReading = 1,
        kOpenForWriting = 2,
        kIdle = 8
    };

    struct Node
    {
        MemoryFileData* data; // one reference; null for a directory
        FileDateTime modified;
        int32_t openState;
        uint32_t flags;
        bool copyOnWrite;     // data shared with another node
        core::string name;    // creation case, kept only when it differs from the key

        Node();
        bool IsOpenForWriting() const { return data != nullptr && openState == kOpenForWriting; }
    };

    typedef std::map<core::string, Node*, std::less<core::string>, stl_allocator<std::pair<const core::string, Node*>, kMemFile> > NodeMap;

    // The path after the root (as written, for node names) and its key.
    void MakeKey(const char* path, core::string& relative, core::string& key) const;
    Node* FindNode(const char* path);
    // A new node under key, given the creation-case relative path and data.
    Node* AddNode(const core::string& key, const core::string& relative, MemoryFileData* data);
    void FreeNode(Node* node);
    void ReplaceData(Node* node, MemoryFileData* data);
    // Nodes strictly below key, in key order.
    NodeMap::iterator FirstBelow(const core::string& key);
    static bool IsBelow(const core::string& key, const core::string& ancestor);

    NodeMap m_Nodes;
    Mutex m_Mutex;
    core::string m_Root;
};
