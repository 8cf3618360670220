#pragma once
// The registry of serialized files and of the objects stored in them: file
// indices and their open files, the instance IDs of stored objects, the
// translation of (m_FileID, m_PathID) references both ways, and the closing
// of files nothing needs, and the loading of stored objects. Installed as
// the object model's persistent manager it also translates the references
// of the serialization passes.
//
// Files are known here only by index; a subclass gives indices their paths
// through the four abstract operations.
//
// Locks: the main lock (recursive) guards files, tables, the identifier
// remap and every object read; the activation lock guards the objects
// produced for loading and not yet published. Order: main lock, activation
// lock, instance-ID lock; nothing takes the main lock while holding the
// activation lock. The stream lock guards only the stream paths.
#include <atomic>
#include <cstdint>
#include <set>
#include <vector>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Objects/Types/TypeRecord.h"
#include "Runtime/Serialization/PathNames/PathRemapTable.h"
#include "Runtime/Serialization/PersistentManager.h"
#include "Runtime/Serialization/PersistentManager/ActivationMap.h"
#include "Runtime/Serialization/PersistentManager/InstanceIDRemap.h"
#include "Runtime/Serialization/PersistentManager/LoadProgress.h"
#include "Runtime/Serialization/PersistentManager/SerializedStateCopy.h"
#include "Runtime/Serialization/PersistentManager/SortedIntMap.h"
#include "Runtime/Serialization/SerializedFile/ExternalReferenceTable.h"

class AwakeAfterLoadQueue;
class InstanceIDSink;
class SerializedFile;
struct SerializedScriptType;
struct TypeRecord;


struct FileEntry
{
    SerializedFile* file;                 // null while closed
    dynamic_array<int64_t>* destroyed;    // label Serialization; made on the first destruction
    int32_t loadError;                    // the last SerializedFile::Open result
    bool openedFromStream;                // kept open by UnloadUnusedFiles
};

// Built-in option: relaxes the version check and hides every object read.
constexpr uint32_t kBuiltinResourcesOpenOption = 0x1000000;
// Cache block size for reading serialized files.
constexpr uint64_t kSerializedFileCacheSize = 7168;

class FilePersistentManager : public PersistentManager
{
public:
    FilePersistentManager();
    ~FilePersistentManager() override;

    // Path of file indices (the subclass; called with the main lock held).
    virtual int32_t InsertExternalFileReference(const ExternalFileReference& reference, bool create) = 0;
    virtual int32_t InsertPathName(const core::string& path, bool create) = 0;
    virtual core::string GetPathName(int32_t fileIndex) = 0;
    virtual ExternalFileReference GetExternalFileReference(int32_t fileIndex) = 0;

    // For callers that run several operations as one.
    void Lock() { m_MainLock.Lock(); }
    void Unlock() { m_MainLock.Unlock(); }

    // The integration lock; the main thread only try-locks it.
    bool TryLockIntegration() { return m_IntegrationLock.TryLock(); }
    void LockIntegration() { m_IntegrationLock.Lock(); }
    void UnlockIntegration() { m_IntegrationLock.Unlock(); }
    // Main thread, integration lock held: publishes one object the loading
    // thread read (it leaves the activation map and enters the instance-ID
    // map), releases the lock, then awakes it (mode 3). Null, with the lock
    // released, when the ID has no read activation entry.
    Object* IntegrateThreadedObject(int32_t instanceID);

    // Identifiers.
    int32_t GetInstanceIDFromPathAndLocalID(const core::string& path, int64_t localID);
    // Caller holds the main lock.
    bool InstanceIDToSerializedFileIndexAndLocalID(int32_t instanceID, SerializedFileIndexAndLocalID& result) const;
    int32_t SerializedFileIndexAndLocalIDToInstanceID(int32_t fileIndex, int64_t localID);
    int32_t LocalFileIDToInstanceID(int32_t fileIndex, const FileIDAndPathID& reference);
    bool RemoveInstanceIDsOfFile(const core::string& path);
    void CollectLoadedInstanceIDsOfFile(const core::string& path, InstanceIDSet& instanceIDs);

    // One identifier range for a whole-file scene load: local IDs 1..maxLocalID
    // of the file get consecutive even IDs without map entries. Refused
    // (logged, naming the file, nothing changed) when it would pass
    // INT32_MAX. Main lock held.
    bool OpenIdentifierRange(int32_t fileIndex, int64_t maxLocalID);
    void CloseIdentifierRange();
    // The ID of an object the file lists, 0 (logged) for one the open
    // range cannot hold: such an object is not read.
    int32_t ListedObjectInstanceID(int32_t fileIndex, int64_t localID);
    int32_t GetHighestInstanceID() const { return m_Remap->GetHighestInstanceID(); }

    // The file whose object is being read or whose references are being
    // written; -1 outside. Main lock held. Return the previous value.
    int32_t SetReadingFileIndex(int32_t fileIndex);
    int32_t SetWritingFileIndex(int32_t fileIndex);

    // Queries.
    const TypeRecord* GetSerializedClassOfInstanceID(int32_t instanceID);
    const TypeRecord* GetSerializedClassOfPathAndLocalID(const core::string& path, int64_t localID);
    // Appends the stored class of each ID (null when unknown) and, when
    // asked, where it is stored ({-1, 0} when unknown).
    void GetSerializedClassesOfInstanceIDs(const dynamic_array<int32_t>& instanceIDs, dynamic_array<const TypeRecord*>& classes,
        dynamic_array<SerializedFileIndexAndLocalID>* locations = nullptr);
    void GetLoadableLocalIDsOfFile(const core::string& path, dynamic_array<int64_t>& localIDs);
    // The same list, with the class of each appended to classes.
    void GetLoadableObjectsOfFile(const core::string& path, dynamic_array<int64_t>& localIDs, dynamic_array<const TypeRecord*>& classes);
    bool IsFileOpen(const core::string& path);
    // Opens the file when needed; null when it cannot. Main lock held.
    SerializedFile* GetSerializedFile(const core::string& path);
    // The message for the file's last open result; empty when it opened.
    core::string GetLoadErrorMessage(const core::string& path);
    // Why the file cannot be read, for a caller that must name it: the load
    // error message, or "Failed to load '<path>' because the file does not
    // exist." (a missing file leaves no load error). Empty when the file is
    // open or opens now, and when its open reported the failure itself.
    core::string GetUnreadableFileMessage(const core::string& path);
    // The local ID was destroyed at run time and is never read again.
    // Main lock held.
    bool IsLocalIDDestroyed(int32_t fileIndex, int64_t localID) const;

    // Files.
    // Opens the file on first use; main lock held. The entry's file stays
    // null when that fails; null for an index never given out.
    FileEntry* GetOrOpenFile(int32_t fileIndex);
    bool LoadStream(const core::string& path, const core::string& streamPath, uint32_t options, uint32_t start, int64_t length);
    // Objects read from the file from now on get the label; nothing when
    // the file cannot be opened.
    void SetObjectLabelOfFile(const core::string& path, MemoryLabel label);
    bool IsStreamLoaded(const core::string& path);
    void UnloadFile(const core::string& path, bool dropDestroyedList);
    void UnloadUnusedFiles();
    void SetPathRemap(const core::string& path, const core::string& replacement);

    // The object model's seam.
    Object* LoadObject(int32_t instanceID) override;
    Object* GetOrProduceObjectThreadSafe(int32_t instanceID) override;
    Object* FindReadActivatingObject(int32_t instanceID) override;
    // The object of an activation entry, read or not; null when none.
    Object* FindActivatingObject(int32_t instanceID);
    bool IsInstanceIDAvailable(int32_t instanceID) override;
    void MakeObjectUnpersistent(int32_t instanceID, UnpersistMode mode) override;
    // The references of the file being written and of the file being read.
    FileIDAndPathID InstanceIDToLocalFileID(int32_t instanceID) override;
    int32_t LocalFileIDToInstanceID(const FileIDAndPathID& reference) override;

    // Loading. The read functions publish nothing; the caller integrates.
    // Reads one object (main lock held); an object whose load was requested
    // already is returned without a new read.
    Object* LoadObjectLocked(int32_t instanceID);
    // The empty object for a stored object of the file at fileIndex; null
    // (logged) when its class cannot be produced. A behaviour with a stored
    // script reference is handed to the script bridge with its script. Main
    // lock held.
    Object* ProduceObject(SerializedFile& file, int32_t fileIndex, int64_t localID, int32_t instanceID, ObjectCreationMode mode);
    // Reads the listed objects that are neither in memory nor being loaded,
    // in file order when asked, then every object their references
    // produced. Every listed ID advances the progress.
    void LoadObjects(const int32_t* instanceIDs, size_t count, LoadProgress& progress, bool sortByFile);
    // Reads the objects of the file at localIDs (with every, the file's
    // loadable objects, listed into localIDs first) and what they refer to;
    // instanceIDs receives their IDs, 0 for an object not read now. Scene
    // mode gives the objects one fresh ID range and leaves them
    // unpersistent. 0 done; 1 the file cannot be opened or its range does
    // not fit.
    int32_t LoadFileCompletely(const core::string& path, dynamic_array<int64_t>& localIDs, dynamic_array<int32_t>& instanceIDs, bool every,
        bool sceneMode, LoadProgress& progress);
    // Every loadable object of the file, read and published; the result of
    // LoadFileCompletely.
    int32_t LoadFileCompletelyAndAwake(const core::string& path);
    // Reads the objects the thread-safe lookup produced empty, file by file
    // front to back, until none is left.
    void ReadPendingObjects();
    // Publishes every activation entry and awakes the objects (mode 3).
    void PublishAllLoadedObjects();
    // Moves the listed objects out of the activation map into the queue
    // without publishing them.
    void ExtractObjectsToQueue(const int32_t* instanceIDs, size_t count, AwakeAfterLoadQueue& queue);
    // Pushes the ID of every object of the activation map, in awake-bucket
    // order; the entries stay.
    void CollectActivatingInstanceIDs(InstanceIDSink& sink);
    // Reads a loaded object's stored data again and awakes it; false
    // (logged) when it is not stored in a file that holds it.
    bool ReloadFromDisk(Object& object) override;

protected:
    // A new file index: an empty entry and empty tables. Main lock held.
    void AddFileIndex();

private:
    class ScopedIntegrationRead;

    SerializedFile* OpenFile(int32_t fileIndex)
    {
        FileEntry* entry = GetOrOpenFile(fileIndex);
        return entry != nullptr ? entry->file : nullptr;
    }
    core::string ResolvePath(const core::string& path) const;
    void MapExternals(int32_t fileIndex);
    // Releases the file, empties its tables and drops its stream path.
    void CloseFile(int32_t fileIndex, bool dropDestroyedList);
    // The object of the ID's activation entry, produced when missing; null
    // when the object cannot be produced. Takes the activation lock.
    Object* GetOrProduceActivationEntry(SerializedFile& file, const SerializedFileIndexAndLocalID& location, int32_t instanceID, bool loadRequested);
    // Hands a behaviour produced from the file at fileIndex its stored
    // script through the script bridge. Main lock held.
    void AttachStoredScript(Object& behaviour, int32_t fileIndex, const SerializedScriptType& reference);
    // The class stored for the location; null when its file cannot be
    // opened or lacks the object. Main lock held.
    const TypeRecord* SerializedClassAt(const SerializedFileIndexAndLocalID& location);
    // The file's loadable local IDs, and their classes when asked.
    void CollectLoadableObjects(const core::string& path, dynamic_array<int64_t>& localIDs, dynamic_array<const TypeRecord*>* classes);
    // The open file that holds the local ID and does not list it as
    // destroyed; null otherwise. Main lock held.
    SerializedFile* FindFileHolding(const SerializedFileIndexAndLocalID& location);
    // Reads one object of an open file into its activation entry; main lock held.
    Object* ReadObjectFromFile(int32_t instanceID, const SerializedFileIndexAndLocalID& location, bool persistent);
    struct PendingRead
    {
        int32_t fileIndex;
        int64_t localID;
        int32_t instanceID;
    };
    // Resolves every record's ID (unknown: all zero), sorted by file, then
    // local ID, when asked. Main lock held.
    void ResolvePendingReads(dynamic_array<PendingRead>& reads, bool sortByFile) const;
    // Zeroes the IDs that are being loaded or are in memory already.
    void RemoveLoadingOrLoadedIDs(int32_t* instanceIDs, size_t count);
    // Reads and publishes until nothing is pending; main lock held.
    void LoadAndPublishAllPending();
    int32_t FindFileIndex(const core::string& path) { return InsertPathName(path, false); }

    dynamic_array<FileEntry> m_Files;
    std::vector<SortedIntMap, stl_allocator<SortedIntMap, kMemSerialization>> m_GlobalToLocal;
    std::vector<SortedIntMap, stl_allocator<SortedIntMap, kMemSerialization>> m_LocalToGlobal;
    InstanceIDRemap* m_Remap;
    PathRemapTable m_PathRemaps;
    // Written under the main lock; read without it to answer at once that
    // nothing is being read.
    std::atomic<int32_t> m_ReadingFileIndex;
    int32_t m_WritingFileIndex;
    std::set<core::string, std::less<core::string>, stl_allocator<core::string, kMemSerialization>> m_StreamPaths;
    ActivationMap m_Activation;
    mutable Mutex m_MainLock;
    // Guards m_Activation; comes after the main lock, before the instance-ID lock.
    Mutex m_ActivationLock;
    Mutex m_StreamLock;
    // First in the lock order.
    Mutex m_IntegrationLock;
};

// Sets the writing file index for one write and restores -1 after.
class ScopedWritingFile
{
public:
    ScopedWritingFile(FilePersistentManager& manager, int32_t fileIndex) : m_Manager(manager)
    {
        m_Manager.Lock();
        m_Manager.SetWritingFileIndex(fileIndex);
    }
    ~ScopedWritingFile()
    {
        m_Manager.SetWritingFileIndex(-1);
        m_Manager.Unlock();
    }
    ScopedWritingFile(const ScopedWritingFile&) = delete;
    ScopedWritingFile& operator=(const ScopedWritingFile&) = delete;

private:
    FilePersistentManager& m_Manager;
};
