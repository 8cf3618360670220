#pragma once
// What the audio manager hands the kit for its memory and its files: kit
// allocations go to the engine allocator under the kit's labels (by the
// low 16 bits of the kit's memory type: 1 and 2 streams, 4 samples, 8 extra
// units, anything else the kit's own), and every file the kit opens goes
// through the engine's file system. The kit calls them from its threads.
#include "Platform/AudioKit/AudioKitMemory.h"
#include "Platform/AudioKit/AudioKitTypes.h"
#include "Runtime/Core/Memory/MemoryLabels.h"

namespace AudioKitCallbacks
{
    MemoryLabel LabelOf(AudioKit::MemoryType type);
    void* Allocate(unsigned int size, AudioKit::MemoryType type, const char* source);
    void* Reallocate(void* pointer, unsigned int size, AudioKit::MemoryType type, const char* source);
    void Free(void* pointer, AudioKit::MemoryType type, const char* source);

    // ERR_FILE_NOTFOUND for a file that does not open, ERR_MEMORY when no
    // accessor can be made.
    AudioKit::Result FileOpen(const char* name, unsigned int* fileSize, void** handle, void** userData);
    AudioKit::Result FileClose(void* handle, void* userData);
    // ERR_FILE_EOF when fewer bytes than asked were read.
    AudioKit::Result FileRead(void* handle, void* buffer, unsigned int sizeBytes, unsigned int* bytesRead, void* userData);
    AudioKit::Result FileSeek(void* handle, unsigned int position, void* userData);
}
