/*
 * Wraps a caller's memory block in a store, a MemoryFile over it and an entry that owns the file.
 */
#include "Runtime/Files/Memory/MemoryFileEntry.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Files/IFileAdapter.h"
#include "Runtime/Files/Memory/MemoryFile.h"
#include "Runtime/Files/Memory/SingleBlockMemoryFileData.h"

FileSystemEntry CreateMemoryFileEntry(MemoryLabel label, FileOpenMode mode, void* data, uint64_t size, bool takeOwnership)
{
    SingleBlockMemoryFileData* store = SingleBlockMemoryFileData::Create(label, data, size, takeOwnership);
    if (store == nullptr)
        return FileSystemEntry();
    MemoryFile* file = NewWithLabel<MemoryFile>(label, label, store, mode);
    // The file holds its own reference by now; if it couldn't be made, this frees the store.
    store->Release();
    if (file == nullptr)
        return FileSystemEntry();
    return MakeFileEntryForFile(label, file, true);
}
