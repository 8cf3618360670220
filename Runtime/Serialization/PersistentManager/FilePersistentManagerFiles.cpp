// Opening, closing and querying the files behind file indices.
#include <iterator>
#include "Runtime/Core/Logging/Console.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Files/FileUtilities.h"
#include "Runtime/Objects/Types/TypeRecord.h"
#include "Runtime/Serialization/CacheReaders/ResourceImage.h"
#include "Runtime/Serialization/PersistentManager/FilePersistentManager.h"
#include "Runtime/Serialization/SerializedFile/SerializedFile.h"

// The two names the built-in resources are referenced by.
static bool IsBuiltinResourcesPath(const core::string& path)
{
    return StrICmp(path.c_str(), "library/tarvo default resources") == 0 || StrICmp(path.c_str(), "library/tarvo editor resources") == 0;
}

// Companion images read whole with a file, by slot; the streamed data
// ("resS", slot 2) is never read here.
static const char* const kResourceImageExtensions[] = { "resG", "res" };

core::string FilePersistentManager::ResolvePath(const core::string& path) const
{
    core::string replacement;
    if (m_PathRemaps.Find(path, replacement))
        return replacement;
    return MakeAbsolutePath(path);
}

// An entry whose file is null means the index is known but no file could be opened, so callers
// test both pointers. loadError changes only when an open is tried, so an empty path or a missing
// file leaves the earlier value in place.
FileEntry* FilePersistentManager::GetOrOpenFile(int32_t fileIndex)
{
    if (fileIndex < 0 || static_cast<size_t>(fileIndex) >= m_Files.size())
        return nullptr;
    FileEntry& entry = m_Files[fileIndex];
    if (entry.file != nullptr)
        return &entry;
    const core::string path = GetPathName(fileIndex);
    if (path.empty())
        return &entry;
    const core::string resolved = ResolvePath(path);
    if (!FileExists(resolved))
        return &entry;
    // Tested on the path name and not on the resolved one, so the built-in names keep their option
    // when SetPathRemap sends them elsewhere.
    const uint32_t options = IsBuiltinResourcesPath(path) ? kBuiltinResourcesOpenOption : 0;
    SerializedFile* file = CreateSerializedFile();
    if (file == nullptr)
        return &entry;
    SerializedFileResourceImages images = { nullptr, nullptr, nullptr };
    // For a file resolved to /data/level0 this looks for /data/level0.resG and then
    // /data/level0.res. A companion that does not exist leaves its slot null, and slot 2 stays
    // null throughout.
    for (size_t slot = 0; slot < sizeof(kResourceImageExtensions) / sizeof(kResourceImageExtensions[0]); ++slot)
    {
        const core::string imagePath = resolved + "." + kResourceImageExtensions[slot];
        if (FileExists(imagePath))
            images[slot] = NewWithLabel<ResourceImage>(kMemResource, imagePath);
    }
    entry.loadError = file->Open(resolved, &images, kSerializedFileCacheSize, options);
    // entry.file is still null here, so the next call tries the open again.
    if (entry.loadError != kSerializedFileOpened)
    {
        file->Release();
        return &entry;
    }
    entry.file = file;
    // Mapping the externals may add file indices and move the entries.
    MapExternals(fileIndex);
    return &m_Files[fileIndex];
}

void FilePersistentManager::MapExternals(int32_t fileIndex)
{
    const ExternalReferenceTable& externals = m_Files[fileIndex].file->GetExternals();
    // Externals are numbered from 1 because 0 stands for the file itself. With externals at global
    // indices 7 and 3, the local table maps 1 to 7 and 2 to 3, and the other table the reverse.
    for (size_t k = 1; k <= externals.size(); ++k)
    {
        // May append file indices: look the tables up again each time.
        const int32_t global = InsertExternalFileReference(externals[k - 1], true);
        m_GlobalToLocal[fileIndex].Set(global, static_cast<int32_t>(k));
        m_LocalToGlobal[fileIndex].Set(static_cast<int32_t>(k), global);
    }
    // Without this pair InstanceIDToLocalFileID would not find the file's own index and would add
    // the file to its own externals.
    m_GlobalToLocal[fileIndex].Set(fileIndex, 0);
    m_LocalToGlobal[fileIndex].Set(0, fileIndex);
}

void FilePersistentManager::CloseFile(int32_t fileIndex, bool dropDestroyedList)
{
    FileEntry& entry = m_Files[fileIndex];
    // When the list is kept it outlives the open file, so IsLocalIDDestroyed still answers for
    // these IDs while the file is closed and after it is opened again.
    if (dropDestroyedList)
    {
        DeleteWithLabel(entry.destroyed, kMemSerialization);
        entry.destroyed = nullptr;
    }
    if (entry.file == nullptr)
        return;
    entry.file->Release();
    entry.file = nullptr;
    // The external numbers belong to the open file, and MapExternals fills them in again on the
    // next open. The file index itself stays valid.
    m_GlobalToLocal[fileIndex].Clear();
    m_LocalToGlobal[fileIndex].Clear();
    if (!entry.openedFromStream)
        return;
    entry.openedFromStream = false;
    // The stream was recorded under the spelling LoadStream was given;
    // whichever spelling closes the file forgets it.
    ScopedMutexLock streamLock(m_StreamLock);
    // FindFileIndex relies on the main lock the caller holds. The erase call returns the following
    // iterator, so the loop never steps from a removed one.
    for (auto it = m_StreamPaths.begin(); it != m_StreamPaths.end();)
        it = FindFileIndex(*it) == fileIndex ? m_StreamPaths.erase(it) : std::next(it);
}

// The file is registered under path, but its data comes from streamPath, with start and length
// handed to the open. Once entry.file is set, GetOrOpenFile returns it without looking for path on
// disk. No path remap is applied and no companion images are passed.
bool FilePersistentManager::LoadStream(const core::string& path, const core::string& streamPath, uint32_t options, uint32_t start, int64_t length)
{
    ScopedMutexLock lock(m_MainLock);
    const int32_t fileIndex = InsertPathName(path, true);
    if (fileIndex == -1)
        return false;
    FileEntry& entry = m_Files[fileIndex];
    if (entry.file != nullptr)
    {
        ErrorString("Tryng to load a stream which is already loaded.");
        return false;
    }
    if (!FileExists(streamPath))
        return false;
    SerializedFile* file = CreateSerializedFile();
    if (file == nullptr)
        return false;
    entry.loadError = file->Open(streamPath, nullptr, kSerializedFileCacheSize, options, start, length);
    if (entry.loadError != kSerializedFileOpened)
    {
        file->Release();
        return false;
    }
    // Both fields are written before MapExternals, which may add file indices and move the entry
    // this reference points to.
    entry.file = file;
    entry.openedFromStream = true;
    MapExternals(fileIndex);
    ScopedMutexLock streamLock(m_StreamLock);
    m_StreamPaths.insert(path);
    return true;
}

// Takes the stream lock alone, so it does not wait for a load that holds the main lock. The match
// is on the spelling given to LoadStream, not on the file index.
bool FilePersistentManager::IsStreamLoaded(const core::string& path)
{
    ScopedMutexLock streamLock(m_StreamLock);
    return m_StreamPaths.count(path) != 0;
}

void FilePersistentManager::SetObjectLabelOfFile(const core::string& path, MemoryLabel label)
{
    ScopedMutexLock lock(m_MainLock);
    if (SerializedFile* file = OpenFile(InsertPathName(path, true)))
        file->SetObjectLabel(label);
}

void FilePersistentManager::UnloadFile(const core::string& path, bool dropDestroyedList)
{
    ScopedMutexLock lock(m_MainLock);
    const int32_t fileIndex = FindFileIndex(path);
    if (fileIndex == -1 || m_Files[fileIndex].file == nullptr)
        return;
    CloseFile(fileIndex, dropDestroyedList);
}

void FilePersistentManager::UnloadUnusedFiles()
{
    ScopedMutexLock lock(m_MainLock);
    int32_t unloaded = 0;
    int32_t stillLoaded = 0;
    for (size_t i = 0; i < m_Files.size(); ++i)
    {
        const FileEntry& entry = m_Files[i];
        if (entry.file == nullptr)
            continue;
        // A stream stays open because GetOrOpenFile would look for the path and not for the stream
        // it came from. Closing below drops the destroyed list, which would make those objects
        // readable again, so a list with entries keeps its file open too. With a stream, a file
        // with one destroyed ID and an ordinary file open, one is closed and two remain.
        if (entry.openedFromStream || (entry.destroyed != nullptr && !entry.destroyed->empty()))
        {
            ++stillLoaded;
            continue;
        }
        CloseFile(static_cast<int32_t>(i), true);
        ++unloaded;
    }
    PrintToConsole("Unloading %d Unused Serialized files (Serialized files now loaded: %d)\n", unloaded, stillLoaded);
}

void FilePersistentManager::SetPathRemap(const core::string& path, const core::string& replacement)
{
    // Takes effect at the next open; a file that is open already is returned by GetOrOpenFile
    // without resolving its path again.
    ScopedMutexLock lock(m_MainLock);
    m_PathRemaps.Set(path, replacement);
}

bool FilePersistentManager::IsFileOpen(const core::string& path)
{
    ScopedMutexLock lock(m_MainLock);
    // Looked up without registering, so asking about an unknown path neither creates an index nor
    // opens a file.
    const int32_t fileIndex = FindFileIndex(path);
    return fileIndex != -1 && m_Files[fileIndex].file != nullptr;
}

SerializedFile* FilePersistentManager::GetSerializedFile(const core::string& path)
{
    // The lock taken here ends with the call, so the caller's own hold is what keeps the returned
    // file from being closed.
    ScopedMutexLock lock(m_MainLock);
    return OpenFile(InsertPathName(path, true));
}

// The text for an entry's last open result; empty when it opened or the
// open reported its own failure.
static core::string LoadErrorText(const FileEntry* entry, const core::string& path)
{
    const int32_t loadError = entry != nullptr ? entry->loadError : kSerializedFileInvalid;
    if (loadError == kSerializedFileInvalid)
        return Format("Unknown error occurred while loading '%s'.", path.c_str());
    if (loadError == kSerializedFileVersionTooNew)
        return Format("Failed to load '%s' because its serialized file version is higher than what this version of Tarvo supports.", path.c_str());
    return core::string();
}

core::string FilePersistentManager::GetLoadErrorMessage(const core::string& path)
{
    ScopedMutexLock lock(m_MainLock);
    return LoadErrorText(GetOrOpenFile(InsertPathName(path, true)), path);
}

core::string FilePersistentManager::GetUnreadableFileMessage(const core::string& path)
{
    ScopedMutexLock lock(m_MainLock);
    const FileEntry* entry = GetOrOpenFile(InsertPathName(path, true));
    // Tested before the disk: a file loaded from a stream is readable even if nothing exists at
    // its path.
    if (entry != nullptr && entry->file != nullptr)
        return core::string();
    // A file that is not there leaves no load error behind.
    if (entry != nullptr && !FileExists(ResolvePath(path)))
        return Format("Failed to load '%s' because the file does not exist.", path.c_str());
    return LoadErrorText(entry, path);
}

const TypeRecord* FilePersistentManager::SerializedClassAt(const SerializedFileIndexAndLocalID& location)
{
    // The destroyed list is not consulted, so the class of a destroyed object is still given for
    // its location.
    const SerializedFile* file = OpenFile(location.serializedFileIndex);
    return file != nullptr ? file->FindObjectType(location.localIdentifier) : nullptr;
}

const TypeRecord* FilePersistentManager::GetSerializedClassOfInstanceID(int32_t instanceID)
{
    ScopedMutexLock lock(m_MainLock);
    SerializedFileIndexAndLocalID stored;
    if (!InstanceIDToSerializedFileIndexAndLocalID(instanceID, stored))
        return nullptr;
    return SerializedClassAt(stored);
}

void FilePersistentManager::GetSerializedClassesOfInstanceIDs(const dynamic_array<int32_t>& instanceIDs, dynamic_array<const TypeRecord*>& classes,
    dynamic_array<SerializedFileIndexAndLocalID>* locations)
{
    ScopedMutexLock lock(m_MainLock);
    for (int32_t instanceID : instanceIDs)
    {
        // An unknown ID leaves {-1, 0}, which no file holds.
        SerializedFileIndexAndLocalID stored;
        InstanceIDToSerializedFileIndexAndLocalID(instanceID, stored);
        classes.push_back(SerializedClassAt(stored));
        if (locations != nullptr)
            locations->push_back(stored);
    }
}

const TypeRecord* FilePersistentManager::GetSerializedClassOfPathAndLocalID(const core::string& path, int64_t localID)
{
    ScopedMutexLock lock(m_MainLock);
    const SerializedFile* file = OpenFile(InsertPathName(path, true));
    return file != nullptr ? file->FindObjectType(localID) : nullptr;
}

void FilePersistentManager::CollectLoadableObjects(const core::string& path, dynamic_array<int64_t>& localIDs, dynamic_array<const TypeRecord*>* classes)
{
    ScopedMutexLock lock(m_MainLock);
    const int32_t fileIndex = InsertPathName(path, true);
    const SerializedFile* file = OpenFile(fileIndex);
    if (file == nullptr)
        return;
    dynamic_array<int64_t> all(kMemTempAlloc);
    file->CollectObjectIdentifiers(all);
    for (int64_t localID : all)
    {
        // Destroying an object only adds it to the list, so the file still reports it and it is
        // filtered here: with 1, 2 and 3 stored and 2 destroyed, 1 and 3 are appended.
        if (IsLocalIDDestroyed(fileIndex, localID))
            continue;
        localIDs.push_back(localID);
        if (classes != nullptr)
            classes->push_back(file->GetObjectType(localID));
    }
}

void FilePersistentManager::GetLoadableLocalIDsOfFile(const core::string& path, dynamic_array<int64_t>& localIDs)
{
    CollectLoadableObjects(path, localIDs, nullptr);
}

void FilePersistentManager::GetLoadableObjectsOfFile(const core::string& path, dynamic_array<int64_t>& localIDs, dynamic_array<const TypeRecord*>& classes)
{
    CollectLoadableObjects(path, localIDs, &classes);
}

// The answer may open the file as a side effect, since the class is known only from the stored
// record.
bool FilePersistentManager::IsInstanceIDAvailable(int32_t instanceID)
{
    ScopedMutexLock lock(m_MainLock);
    SerializedFileIndexAndLocalID stored;
    if (!InstanceIDToSerializedFileIndexAndLocalID(instanceID, stored))
        return false;
    const SerializedFile* file = OpenFile(stored.serializedFileIndex);
    if (file == nullptr || IsLocalIDDestroyed(stored.serializedFileIndex, stored.localIdentifier))
        return false;
    const TypeRecord* type = file->FindObjectType(stored.localIdentifier);
    // The type is null for a local ID the file lacks. An abstract class cannot be instantiated, so
    // its object does not count as available.
    return type != nullptr && !type->isAbstract;
}
