/*
 * Adapts the kit's memory and file hooks to the engine's allocator and file accessor. The memory
 * calls turn the kit's type into a label on each call. Opening a file allocates an accessor whose
 * pointer becomes the kit's handle; read and seek cast it back, and close deletes it, which ends
 * the handle.
 */
#include "Runtime/Audio/AudioKitCallbacks.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileUtilities.h"

namespace AudioKitCallbacks
{
    namespace
    {
        constexpr size_t kKitAlignment = 16;
    }

    MemoryLabel LabelOf(AudioKit::MemoryType type)
    {
        // Values are compared whole after the mask: 0x10004 becomes 4 and counts as samples, while
        // 3 equals no case and takes the default.
        switch (unsigned(type) & 0xFFFFu)
        {
            case 1:
            case 2: return kMemFMODStream;
            case 4: return kMemFMODSample;
            case 8: return kMemFMODExtraDSP;
            default: return kMemFMOD;
        }
    }

    void* Allocate(unsigned int size, AudioKit::MemoryType type, const char*)
    {
        return MallocWithLabel(size, kKitAlignment, LabelOf(type), kAllocateOptionMayFail, __FILE__, __LINE__);
    }

    void* Reallocate(void* pointer, unsigned int size, AudioKit::MemoryType type, const char*)
    {
        return ReallocWithLabel(pointer, size, kKitAlignment, LabelOf(type), kAllocateOptionMayFail, __FILE__, __LINE__);
    }

    void Free(void* pointer, AudioKit::MemoryType type, const char*)
    {
        FreeWithLabel(pointer, LabelOf(type));
    }

    AudioKit::Result FileOpen(const char* name, unsigned int* fileSize, void** handle, void**)
    {
        FileAccessor* file = NewWithLabel<FileAccessor>(kMemAudio);
        if (file == nullptr)
            return AudioKit::ERR_MEMORY;
        // The null test comes first so that no string is built from a null name. Both failures
        // delete the accessor, so a failed open leaves nothing for the kit to close.
        if (name == nullptr || !file->OpenPath(MakeAbsolutePath(core::string(name)).c_str(), kFileModeRead))
        {
            DeleteWithLabel(file, kMemAudio);
            return AudioKit::ERR_FILE_NOTFOUND;
        }
        // The kit's size is 32-bit, so larger files are clamped: 5 GiB is reported as 0xFFFFFFFF,
        // where a plain cast would say 1 GiB.
        const uint64_t size = file->Size();
        *fileSize = size > 0xFFFFFFFFu ? 0xFFFFFFFFu : unsigned(size);
        *handle = file;
        return AudioKit::OK;
    }

    AudioKit::Result FileClose(void* handle, void*)
    {
        if (handle == nullptr)
            return AudioKit::ERR_FILE_BAD;
        FileAccessor* file = static_cast<FileAccessor*>(handle);
        // The result is kept because the accessor is deleted either way; the handle is gone even
        // when this answers ERR_FILE_BAD.
        const bool closed = file->Close();
        DeleteWithLabel(file, kMemAudio);
        return closed ? AudioKit::OK : AudioKit::ERR_FILE_BAD;
    }

    AudioKit::Result FileRead(void* handle, void* buffer, unsigned int sizeBytes, unsigned int* bytesRead, void*)
    {
        if (handle == nullptr)
            return AudioKit::ERR_INTERNAL;
        uint64_t actual = 0;
        // A failed read returns before bytesRead is written, so the count has meaning only with OK
        // or ERR_FILE_EOF.
        if (!static_cast<FileAccessor*>(handle)->Read(sizeBytes, buffer, actual))
            return AudioKit::ERR_FILE_BAD;
        *bytesRead = unsigned(actual);
        return actual < sizeBytes ? AudioKit::ERR_FILE_EOF : AudioKit::OK;
    }

    AudioKit::Result FileSeek(void* handle, unsigned int position, void*)
    {
        if (handle == nullptr)
            return AudioKit::ERR_INTERNAL;
        return static_cast<FileAccessor*>(handle)->Seek(int64_t(position), kSeekBegin) ? AudioKit::OK : AudioKit::ERR_FILE_BAD;
    }
}
