#pragma once
// The persistent manager as the object model sees it: the registry of
// serialized files that gives file objects their positive instance IDs and
// loads them on demand. The object model reaches it through one process-wide
// pointer, null until a persistent manager is created; callers treat a null
// manager as one that knows no file and skip what they would ask of it.
#include <cstdint>

class Object;

// A reference as files store it: the index into the file's table of
// referenced files (0 = the file itself) and the local identifier there.
struct FileIDAndPathID
{
    int32_t m_FileID;
    int64_t m_PathID;
};

// Modes of PersistentManager::MakeObjectUnpersistent.
enum UnpersistMode : int32_t
{
    // Forget the instance ID's file mapping only.
    kDontDestroyFromFile = 0,
    // Also record the object as destroyed in its file.
    kDestroyFromFile = 1
};

class PersistentManager
{
public:
    virtual ~PersistentManager() = default;

    // The object of a positive instance ID, read from its file when needed
    // and published; null when no file holds it.
    virtual Object* LoadObject(int32_t instanceID) = 0;
    // For a reference met on the loading thread: the object in memory, being
    // loaded, or produced now and queued for reading.
    virtual Object* GetOrProduceObjectThreadSafe(int32_t instanceID) = 0;
    // An object whose data the loading thread has read but not published.
    virtual Object* FindReadActivatingObject(int32_t instanceID) = 0;
    // True when a file that opens holds the ID's object and does not list it
    // as destroyed.
    virtual bool IsInstanceIDAvailable(int32_t instanceID) = 0;
    virtual void MakeObjectUnpersistent(int32_t instanceID, UnpersistMode mode) = 0;
    // Reads a loaded object's stored data again and awakes it; false
    // (logged) when no file holds it.
    virtual bool ReloadFromDisk(Object& object) = 0;
    // Reference translation for the file being written (caller holds the
    // manager's main lock).
    virtual FileIDAndPathID InstanceIDToLocalFileID(int32_t instanceID) = 0;
    // Reference translation for the file being read (caller holds the
    // manager's main lock); 0 for a reference that names nothing.
    virtual int32_t LocalFileIDToInstanceID(const FileIDAndPathID& reference) = 0;
};

// Null until the persistent manager exists.
PersistentManager* GetPersistentManagerPtr();
// Installs (or, with null, removes) the process-wide manager; main thread,
// while no loading runs. The installed manager is also the reference
// translator of the serialization passes (InstanceIDToLocalFileID and
// LocalFileIDToInstanceID), until a writer installs its own.
void SetPersistentManager(PersistentManager* manager);
