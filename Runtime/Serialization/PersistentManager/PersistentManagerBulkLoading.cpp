// Reading many objects at once (the loading thread's work): lists of
// objects, whole files and the objects their references produced. Nothing
// here publishes; the caller integrates what was read.
#include <algorithm>
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Serialization/PersistentManager/FilePersistentManager.h"
#include "Runtime/Serialization/SerializedFile/SerializedFile.h"

// Initial capacity of one pass over the pending objects.
static const size_t kPendingReadsReserve = 100;

// Holds the integration lock for one read of a load operation's (see
// LoadProgress::holdIntegrationLock); nothing otherwise.
class FilePersistentManager::ScopedIntegrationRead
{
public:
    // The pointer doubles as the flag: null means the destructor has nothing to release, so a
    // change to holdIntegrationLock during the read cannot unbalance the lock.
    ScopedIntegrationRead(Mutex& lock, const LoadProgress& progress) : m_Lock(progress.holdIntegrationLock ? &lock : nullptr)
    {
        if (m_Lock != nullptr)
            m_Lock->Lock();
    }
    ~ScopedIntegrationRead()
    {
        if (m_Lock != nullptr)
            m_Lock->Unlock();
    }
    ScopedIntegrationRead(const ScopedIntegrationRead&) = delete;
    ScopedIntegrationRead& operator=(const ScopedIntegrationRead&) = delete;

private:
    Mutex* m_Lock;
};

// Turns requested IDs into file positions in place. Without sorting, slot i still belongs to
// request i. An ID of 0, or one with no stored position, becomes an all-zero entry that stays in
// the array, so callers have to test instanceID before they read.
void FilePersistentManager::ResolvePendingReads(dynamic_array<PendingRead>& reads, bool sortByFile) const
{
    for (PendingRead& read : reads)
    {
        SerializedFileIndexAndLocalID location;
        if (read.instanceID != 0 && InstanceIDToSerializedFileIndexAndLocalID(read.instanceID, location))
            read = PendingRead{ location.serializedFileIndex, location.localIdentifier, read.instanceID };
        else
            read = PendingRead{ 0, 0, 0 };
    }
    // Each file is read front to back through its block cache.
    if (sortByFile)
        std::sort(reads.begin(), reads.end(), [](const PendingRead& a, const PendingRead& b) {
            // Positions (2, 50), (1, 7), (2, 3) come out as (1, 7), (2, 3), (2, 50); zeroed
            // entries compare as (0, 0).
            return a.fileIndex != b.fileIndex ? a.fileIndex < b.fileIndex : a.localID < b.localID;
        });
}

// Works in place and keeps the array's length: an ID that needs no read becomes 0, so indices
// still line up with the caller's other arrays. An entry counts as loading even if its data has
// not been asked for yet, as ReadPendingObjects picks that one up.
void FilePersistentManager::RemoveLoadingOrLoadedIDs(int32_t* instanceIDs, size_t count)
{
    {
        ScopedMutexLock lock(m_ActivationLock);
        for (size_t i = 0; i < count; ++i)
            if (m_Activation.find(instanceIDs[i]) != m_Activation.end())
                instanceIDs[i] = 0;
    }
    InstanceIDMapLock mapLock;
    RemoveLoadedInstanceIDs(instanceIDs, static_cast<int32_t>(count));
}

// Repeats passes because reading an object can produce entries for the objects it refers to. If A
// refers to B and B to nothing new, pass one reads A, pass two reads B and pass three finds
// nothing and returns.
void FilePersistentManager::ReadPendingObjects()
{
    ScopedMutexLock lock(m_MainLock);
    for (;;)
    {
        dynamic_array<PendingRead> reads(kMemTempAlloc);
        reads.reserve(kPendingReadsReserve);
        {
            // Held only while collecting: the reads below can insert into the map, which must not
            // happen during this loop.
            ScopedMutexLock activationLock(m_ActivationLock);
            for (ActivationMap::value_type& entry : m_Activation)
            {
                if (entry.second.loadRequested)
                    continue;
                // Taken by this pass even when its read fails, so that the
                // passes end.
                entry.second.loadRequested = true;
                reads.push_back(PendingRead{ 0, 0, entry.first });
            }
        }
        if (reads.empty())
            return;
        ResolvePendingReads(reads, true);
        for (const PendingRead& read : reads)
            if (read.instanceID != 0)
                ReadObjectFromFile(read.instanceID, SerializedFileIndexAndLocalID{ read.fileIndex, read.localID }, true);
    }
}

void FilePersistentManager::LoadObjects(const int32_t* instanceIDs, size_t count, LoadProgress& progress, bool sortByFile)
{
    if (count == 0 || instanceIDs == nullptr)
        return;
    ScopedMutexLock lock(m_MainLock);
    dynamic_array<int32_t> toLoad(kMemTempAlloc);
    toLoad.resize_uninitialized(count);
    // RemoveLoadingOrLoadedIDs overwrites its input, so it gets a copy.
    std::copy_n(instanceIDs, count, toLoad.data());
    RemoveLoadingOrLoadedIDs(toLoad.data(), count);
    dynamic_array<PendingRead> reads(kMemTempAlloc);
    reads.reserve(count);
    for (int32_t instanceID : toLoad)
        reads.push_back(PendingRead{ 0, 0, instanceID });
    ResolvePendingReads(reads, sortByFile);
    for (const PendingRead& read : reads)
    {
        // Counted before the skip, so an object that needs no read still advances the progress.
        progress.Step();
        if (read.instanceID == 0)
            continue;
        // Taken anew for each object, so that another thread can get the lock between two reads.
        // The order is main lock, then this one, then the activation lock.
        ScopedIntegrationRead integration(m_IntegrationLock, progress);
        if (Object* object = ReadObjectFromFile(read.instanceID, SerializedFileIndexAndLocalID{ read.fileIndex, read.localID }, true))
            progress.ObjectRead(*object);
    }
    ScopedIntegrationRead integration(m_IntegrationLock, progress);
    ReadPendingObjects();
}

// Returns 0 when done and 1 when the file or the identifier range cannot be opened; a single
// object that fails to read does not change the result. instanceIDs matches localIDs slot by slot,
// and outside scene mode a 0 marks an object that was already loading or loaded.
int32_t FilePersistentManager::LoadFileCompletely(const core::string& path, dynamic_array<int64_t>& localIDs, dynamic_array<int32_t>& instanceIDs,
    bool every, bool sceneMode, LoadProgress& progress)
{
    ScopedMutexLock lock(m_MainLock);
    const int32_t fileIndex = InsertPathName(path, true);
    if (fileIndex == -1 || OpenFile(fileIndex) == nullptr)
        return 1;
    if (every)
    {
        localIDs.clear();
        GetLoadableLocalIDsOfFile(path, localIDs);
        progress.total += static_cast<float>(localIDs.size());
    }
    const size_t count = localIDs.size();
    instanceIDs.resize_initialized(count, 0);
    if (sceneMode)
    {
        // For local IDs 3, 12 and 7 the range is opened with 12; an empty list gives 0.
        int64_t maxLocalID = 0;
        for (int64_t localID : localIDs)
            maxLocalID = std::max(maxLocalID, localID);
        if (!OpenIdentifierRange(fileIndex, maxLocalID))
            return 1;
    }
    for (size_t i = 0; i < count; ++i)
        instanceIDs[i] = ListedObjectInstanceID(fileIndex, localIDs[i]);
    // Scene objects are fresh; file objects may be in memory or on their way.
    if (!sceneMode)
        RemoveLoadingOrLoadedIDs(instanceIDs.data(), count);
    for (size_t i = 0; i < count; ++i)
    {
        progress.Step();
        if (instanceIDs[i] == 0)
            continue;
        ScopedIntegrationRead integration(m_IntegrationLock, progress);
        if (Object* object = ReadObjectFromFile(instanceIDs[i], SerializedFileIndexAndLocalID{ fileIndex, localIDs[i] }, !sceneMode))
            progress.ObjectRead(*object);
    }
    {
        ScopedIntegrationRead integration(m_IntegrationLock, progress);
        ReadPendingObjects();
    }
    if (sceneMode)
        CloseIdentifierRange();
    return 0;
}

int32_t FilePersistentManager::LoadFileCompletelyAndAwake(const core::string& path)
{
    dynamic_array<int64_t> localIDs(kMemTempAlloc);
    dynamic_array<int32_t> instanceIDs(kMemTempAlloc);
    LoadProgress progress;
    const int32_t result = LoadFileCompletely(path, localIDs, instanceIDs, true, false, progress);
    // Publishes whatever the activation map holds, not just this file's objects, and does so even
    // after a failed load. The main lock taken by LoadFileCompletely has been released by then.
    PublishAllLoadedObjects();
    return result;
}
