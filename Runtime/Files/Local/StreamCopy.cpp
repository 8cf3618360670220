/*
 * Copies as many bytes as the source reports at the start, from the current positions of both
 * files. A source that grows meanwhile is copied only up to that size.
 */
#include "Runtime/Files/Local/StreamCopy.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Files/FileAccessor.h"

namespace
{
const uint64_t kCopyBufferSize = 65536;

bool CopyBytes(FileAccessor& source, FileAccessor& destination, uint64_t size, void* buffer, uint64_t bufferSize)
{
    for (uint64_t written = 0; written < size;)
    {
        // A source of 150000 bytes goes in steps of 65536, 65536 and 18928.
        const uint64_t wanted = size - written < bufferSize ? size - written : bufferSize;
        uint64_t read = 0;
        // Size bytes were promised, so a read that gets none is a failure and also keeps the loop
        // from running forever.
        if (!source.Read(wanted, buffer, read))
            return false;
        uint64_t chunkWritten = 0;
        if (!destination.Write(read, buffer, chunkWritten))
            return false;
        written += chunkWritten;
    }
    return true;
}
}

bool CopyOpenedFile(FileAccessor& source, FileAccessor& destination)
{
    const uint64_t size = source.Size();
    if (size == 0)
        return true;
    const uint64_t bufferSize = size < kCopyBufferSize ? size : kCopyBufferSize;
    void* buffer = MallocWithLabel(static_cast<size_t>(bufferSize), 16, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__);
    if (buffer == nullptr)
        return false;
    const bool copied = CopyBytes(source, destination, size, buffer, bufferSize);
    FreeWithLabel(buffer, kMemTempAlloc);
    // Close stands first so that it runs after a failed copy too.
    return destination.Close() && copied;
}
