// The archive reader under arbitrary input: the input becomes a memory
// entry that the reader opens; when it opens, the data stream is read from
// its start (which makes an old web directory known), the archive is
// mounted in an archive file system, and every node is opened and read to
// its end, in pieces, through the file system.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Files/Archive/ArchiveFileSystem.h"
#include "Runtime/Files/Archive/ArchiveStorageReader.h"
#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/Memory/MemoryFileEntry.h"
#include "fuzz/FuzzCoreStartup.h"

namespace
{
const char kRoot[] = "fuzz-archive:";
const uint64_t kPieceSize = 65536;

void ReadNode(ArchiveFileSystem& fileSystem, const core::string& key, dynamic_array<uint8_t>& buffer)
{
    FileSystemEntry entry;
    const core::string path = core::string(kRoot) + core::string("/") + key;
    entry.SetPath(path.c_str());
    fileSystem.AttachEntry(entry);
    FileAccessor file;
    if (!file.Open(entry, kFileModeRead))
        return;
    uint64_t read = 0;
    while (file.Read(kPieceSize, buffer.data(), read) && read != 0)
    {
    }
    file.Close();
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartCoreForFuzzing();
    StartFileSystemForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    void* copy = MallocWithLabel(size != 0 ? size : 1, 16, kMemTempAlloc);
    if (size != 0)
        memcpy(copy, data, size);
    ArchiveStorageReader* reader = NewWithLabel<ArchiveStorageReader>(kMemFile);
    if (reader->Open(CreateMemoryFileEntry(kMemTempAlloc, kFileModeRead, copy, size, true), 0) == kArchiveReadOK)
    {
        dynamic_array<uint8_t> buffer(kMemTempAlloc);
        buffer.resize_uninitialized(kPieceSize);
        uint64_t read = 0;
        reader->Read(0, kPieceSize, buffer.data(), read);
        ArchiveFileSystem fileSystem(kRoot);
        fileSystem.MountReader(reader);
        for (const ArchiveNode& node : reader->GetNodes())
            ReadNode(fileSystem, reader->GetMountPrefix() + node.path, buffer);
        fileSystem.UnmountReader(reader);
        reader->ReleaseFile();
    }
    reader->Release();
    return 0;
}
