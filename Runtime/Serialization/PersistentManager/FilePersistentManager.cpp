/*
 * Maps instance IDs to places in serialized files and back, and translates file-relative
 * references for the file being read or written. The remap ties an instance ID to a file index and
 * a local ID, while two tables per file turn its external numbering into file indices and the
 * reverse. Translation depends on the reading or writing index having been set first, and a write
 * may extend the file's externals and both tables. Destroyed objects leave the remap, and their
 * local IDs may be listed with their file.
 */
#include "Runtime/Serialization/PersistentManager/FilePersistentManager.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Serialization/SerializedFile/SerializedFile.h"

FilePersistentManager::FilePersistentManager()
    : m_Files(kMemDynamicArray)
    , m_Remap(NewWithLabel<InstanceIDRemap>(kMemSerialization))
    , m_ReadingFileIndex(-1)
    , m_WritingFileIndex(-1)
{
}

FilePersistentManager::~FilePersistentManager()
{
    // The lock is a local of the destructor body, so it is released before the mutex member itself
    // is destroyed.
    ScopedMutexLock lock(m_MainLock);
    // Objects produced for loading and never published: nothing else knows
    // them (they are in no map and have no events or wrappers).
    for (const ActivationMap::value_type& entry : m_Activation)
        if (entry.second.object != nullptr)
            DeleteObjectAfterPreDestroy(entry.second.object);
    m_Activation.clear();
    // Path names are gone by now: release without asking for them.
    for (FileEntry& entry : m_Files)
    {
        DeleteWithLabel(entry.destroyed, kMemSerialization);
        if (entry.file != nullptr)
            entry.file->Release();
    }
    DeleteWithLabel(m_Remap, kMemSerialization);
    m_Remap = nullptr;
}

// The three containers share the file index and must grow together: with two files registered, the
// new index is 2. Growth may move the entries, so a FileEntry reference must not be used after a
// call that can register files.
void FilePersistentManager::AddFileIndex()
{
    m_Files.push_back(FileEntry{ nullptr, nullptr, 0, false });
    m_GlobalToLocal.emplace_back();
    m_LocalToGlobal.emplace_back();
}

int32_t FilePersistentManager::GetInstanceIDFromPathAndLocalID(const core::string& path, int64_t localID)
{
    ScopedMutexLock lock(m_MainLock);
    return SerializedFileIndexAndLocalIDToInstanceID(InsertPathName(path, true), localID);
}

bool FilePersistentManager::InstanceIDToSerializedFileIndexAndLocalID(int32_t instanceID, SerializedFileIndexAndLocalID& result) const
{
    return m_Remap->ToFileAndLocalID(instanceID, result);
}

int32_t FilePersistentManager::SerializedFileIndexAndLocalIDToInstanceID(int32_t fileIndex, int64_t localID)
{
    return m_Remap->ToInstanceID(fileIndex, localID);
}

int32_t FilePersistentManager::LocalFileIDToInstanceID(int32_t fileIndex, const FileIDAndPathID& reference)
{
    if (reference.m_PathID == 0)
        return 0;
    int32_t globalIndex = fileIndex;
    // File ID 0 means the referring file itself and needs no table. Otherwise a reference {2, 100}
    // in file 5 looks up 2 in that file's table; if that gives index 7, the result is the ID of
    // local ID 100 in file 7.
    if (reference.m_FileID != 0)
    {
        if (fileIndex < 0 || static_cast<size_t>(fileIndex) >= m_LocalToGlobal.size()
            || !m_LocalToGlobal[fileIndex].Find(reference.m_FileID, globalIndex))
            return 0;
    }
    return SerializedFileIndexAndLocalIDToInstanceID(globalIndex, reference.m_PathID);
}

FileIDAndPathID FilePersistentManager::InstanceIDToLocalFileID(int32_t instanceID)
{
    ScopedMutexLock lock(m_MainLock);
    const int32_t writing = m_WritingFileIndex;
    SerializedFileIndexAndLocalID stored;
    // The closed-file test is needed because CloseFile empties the tables, and there would be no
    // file to add an external to.
    if (instanceID == 0 || writing < 0 || static_cast<size_t>(writing) >= m_Files.size() || m_Files[writing].file == nullptr
        || !InstanceIDToSerializedFileIndexAndLocalID(instanceID, stored))
        return FileIDAndPathID{ 0, 0 };
    int32_t fileID = 0;
    // A target in the file being written is found here as 0, since MapExternals stores that pair.
    // Only a file not referenced yet is added.
    if (!m_GlobalToLocal[writing].Find(stored.serializedFileIndex, fileID))
    {
        SerializedFile& file = *m_Files[writing].file;
        file.AddExternalReference(GetExternalFileReference(stored.serializedFileIndex));
        // External numbers start at 1, so the size after the append is the new number: with two
        // externals present, the added one gets 3. Both tables take the pair, so the next
        // reference to that file reuses it.
        fileID = static_cast<int32_t>(file.GetExternals().size());
        m_GlobalToLocal[writing].Set(stored.serializedFileIndex, fileID);
        m_LocalToGlobal[writing].Set(fileID, stored.serializedFileIndex);
    }
    return FileIDAndPathID{ fileID, stored.localIdentifier };
}

int32_t FilePersistentManager::LocalFileIDToInstanceID(const FileIDAndPathID& reference)
{
    // With no file being read every reference names nothing, which is what
    // the locked lookup would answer at this instant too.
    if (m_ReadingFileIndex.load(std::memory_order_relaxed) == -1)
        return 0;
    ScopedMutexLock lock(m_MainLock);
    return LocalFileIDToInstanceID(m_ReadingFileIndex.load(std::memory_order_relaxed), reference);
}

int32_t FilePersistentManager::SetReadingFileIndex(int32_t fileIndex)
{
    // Relaxed order is enough because the index publishes no other data: the unlocked reader takes
    // the main lock before it touches the tables.
    return m_ReadingFileIndex.exchange(fileIndex, std::memory_order_relaxed);
}

int32_t FilePersistentManager::SetWritingFileIndex(int32_t fileIndex)
{
    const int32_t previous = m_WritingFileIndex;
    m_WritingFileIndex = fileIndex;
    return previous;
}

bool FilePersistentManager::RemoveInstanceIDsOfFile(const core::string& path)
{
    ScopedMutexLock lock(m_MainLock);
    const int32_t fileIndex = FindFileIndex(path);
    if (fileIndex == -1)
        return false;
    m_Remap->RemoveFile(fileIndex);
    return true;
}

void FilePersistentManager::CollectLoadedInstanceIDsOfFile(const core::string& path, InstanceIDSet& instanceIDs)
{
    ScopedMutexLock lock(m_MainLock);
    const int32_t fileIndex = FindFileIndex(path);
    if (fileIndex == -1)
        return;
    // Held over the whole walk, so the objects found in memory belong to one state of the map. The
    // set is added to, not cleared.
    InstanceIDMapLock mapLock;
    m_Remap->ForEachOfFile(fileIndex, [&](int32_t instanceID) {
        if (FindObjectInMemoryUnlocked(instanceID) != nullptr)
            instanceIDs.insert(instanceID);
    });
}

bool FilePersistentManager::OpenIdentifierRange(int32_t fileIndex, int64_t maxLocalID)
{
    if (m_Remap->OpenRange(fileIndex, maxLocalID))
        return true;
    ErrorString(Format("Failed to load '%s': its local identifiers (up to %lld) need more instance IDs than remain.",
        GetPathName(fileIndex).c_str(), static_cast<long long>(maxLocalID)).c_str());
    return false;
}

void FilePersistentManager::CloseIdentifierRange()
{
    m_Remap->CloseRange();
}

int32_t FilePersistentManager::ListedObjectInstanceID(int32_t fileIndex, int64_t localID)
{
    const int32_t instanceID = SerializedFileIndexAndLocalIDToInstanceID(fileIndex, localID);
    if (instanceID == 0 && fileIndex != -1)
        ErrorString(Format("The object with local identifier %lld in '%s' has no valid instance ID and is not loaded.",
            static_cast<long long>(localID), GetPathName(fileIndex).c_str()).c_str());
    return instanceID;
}

void FilePersistentManager::MakeObjectUnpersistent(int32_t instanceID, UnpersistMode mode)
{
    ScopedMutexLock lock(m_MainLock);
    {
        // This scope ends the instance-ID lock before a file may be opened below. An object that
        // is not in memory goes on, since its stored copy can still be marked as destroyed.
        InstanceIDMapLock mapLock;
        const Object* object = FindObjectInMemoryUnlocked(instanceID);
        if (object != nullptr && !object->IsPersistent())
            return;
    }
    SerializedFileIndexAndLocalID stored;
    // The location has to be read before the remap entry is removed below. If the file cannot be
    // opened nothing is listed, but the ID is still unmapped.
    if (mode == kDestroyFromFile && InstanceIDToSerializedFileIndexAndLocalID(instanceID, stored))
    {
        FileEntry* entry = GetOrOpenFile(stored.serializedFileIndex);
        if (entry != nullptr && entry->file != nullptr)
        {
            if (entry->destroyed == nullptr)
                entry->destroyed = NewWithLabel<dynamic_array<int64_t>>(kMemSerialization, kMemSerialization);
            if (entry->destroyed != nullptr)
                entry->destroyed->push_back(stored.localIdentifier);
        }
    }
    m_Remap->Remove(instanceID);
    InstanceIDMapLock mapLock;
    // Looked up again because the lock was let go in between and the earlier pointer may be stale.
    if (Object* object = FindObjectInMemoryUnlocked(instanceID))
        object->SetIsPersistent(false);
}

bool FilePersistentManager::IsLocalIDDestroyed(int32_t fileIndex, int64_t localID) const
{
    if (fileIndex < 0 || static_cast<size_t>(fileIndex) >= m_Files.size() || m_Files[fileIndex].destroyed == nullptr)
        return false;
    for (int64_t destroyed : *m_Files[fileIndex].destroyed)
        if (destroyed == localID)
            return true;
    return false;
}
