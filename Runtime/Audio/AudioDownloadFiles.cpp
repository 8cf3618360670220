/*
 * Numbers download streams and lets the kit read one as if it were a file. Registration puts a
 * stream in a table and hands out its number; open parses that number back out of the name, finds
 * the stream and allocates a small record, which read, seek and close get back as their handle.
 * The registry mutex guards the table, while a stream's bytes and counts are read under the
 * stream's own lock. An open handle keeps a plain pointer to its stream, so the stream must
 * outlive it.
 */
#include "Runtime/Audio/AudioDownloadFiles.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "Runtime/Audio/AudioDownloadStream.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Threads/Mutex.h"

namespace
{
    constexpr char kDownloadNamePrefix[] = "download:";

    struct RegisteredDownload
    {
        uint32_t id;
        AudioDownloadStream* stream;
    };

    struct DownloadRegistry
    {
        Mutex mutex;
        dynamic_array<RegisteredDownload> entries{ kMemAudio };
        // The number given out last. Registration increments it before use, so the first stream
        // gets 1.
        uint32_t lastId = 0;
    };

    // The registry is built on the first call, and C++ makes that construction happen once even
    // when threads race to it.
    DownloadRegistry& GetDownloadRegistry()
    {
        static DownloadRegistry registry;
        return registry;
    }

    // One open file of a download: the stream, where it reads, its size.
    struct DownloadFile
    {
        AudioDownloadStream* stream;
        unsigned int position;
        // Set once at open from the announced size, so it does not follow the bytes arriving.
        unsigned int size;
    };

    // The stream a kit name names, or null.
    AudioDownloadStream* FindDownloadStream(const char* name)
    {
        // sizeof counts the terminating zero too, so one is taken off to leave the 9 characters of
        // the prefix.
        const size_t prefix = sizeof(kDownloadNamePrefix) - 1;
        if (name == nullptr || std::strncmp(name, kDownloadNamePrefix, prefix) != 0)
            return nullptr;
        char* end = nullptr;
        const unsigned long id = std::strtoul(name + prefix, &end, 10);
        // Refuses a name with no digits, with text after them, or with a number that is 0 or past
        // 32 bits: "download:7" gives 7, while "download:7x" stops at the x and gives null.
        if (end == name + prefix || *end != '\0' || id == 0 || id > 0xFFFFFFFFul)
            return nullptr;
        DownloadRegistry& registry = GetDownloadRegistry();
        ScopedMutexLock lock(registry.mutex);
        for (const RegisteredDownload& entry : registry.entries)
            if (entry.id == id)
                return entry.stream;
        return nullptr;
    }

    // Holds a stream's lock for a scope.
    class DownloadLock
    {
    public:
        explicit DownloadLock(AudioDownloadStream& stream) : m_Stream(stream) { m_Stream.Lock(); }
        ~DownloadLock() { m_Stream.Unlock(); }
        DownloadLock(const DownloadLock&) = delete;
        DownloadLock& operator=(const DownloadLock&) = delete;

    private:
        AudioDownloadStream& m_Stream;
    };
}

uint32_t RegisterAudioDownloadStream(AudioDownloadStream* stream)
{
    DownloadRegistry& registry = GetDownloadRegistry();
    ScopedMutexLock lock(registry.mutex);
    // After 0xFFFFFFFF the increment wraps to 0, which the name lookup refuses, so the count steps
    // on to 1.
    if (++registry.lastId == 0)
        ++registry.lastId;
    registry.entries.push_back(RegisteredDownload{ registry.lastId, stream });
    return registry.lastId;
}

void UnregisterAudioDownloadStream(uint32_t id)
{
    DownloadRegistry& registry = GetDownloadRegistry();
    ScopedMutexLock lock(registry.mutex);
    for (size_t i = 0; i < registry.entries.size(); ++i)
    {
        if (registry.entries[i].id == id)
        {
            // The last entry fills the gap, so nothing is shifted. Order carries no meaning
            // because lookups scan by id, and an unknown id leaves the table as it was.
            registry.entries[i] = registry.entries.back();
            registry.entries.pop_back();
            return;
        }
    }
}

core::string AudioDownloadStreamName(uint32_t id)
{
    char name[32];
    // The longest name is 9 characters, 10 digits and the terminating zero, 20 bytes in all, so it
    // is never cut short.
    std::snprintf(name, sizeof(name), "%s%u", kDownloadNamePrefix, id);
    return core::string(name);
}

AudioKit::Result AudioDownloadFileOpen(const char* name, unsigned int* fileSize, void** handle, void** userData)
{
    AudioDownloadStream* stream = FindDownloadStream(name);
    if (stream == nullptr || fileSize == nullptr || handle == nullptr)
        return AudioKit::ERR_INVALID_PARAM;
    // Taken only after the null check, since it dereferences the stream; each return below
    // releases it.
    DownloadLock lock(*stream);
    if (stream->GetBytesArrived() == 0)
        return AudioKit::ERR_NOTREADY;
    const size_t size = stream->GetExpectedSize();
    // The kit's file sizes are 32-bit, so this has to come before the narrowing cast below.
    if (size > 0xFFFFFFFFu)
        return AudioKit::ERR_FILE_BAD;
    DownloadFile* file = NewWithLabel<DownloadFile>(kMemAudio);
    *file = DownloadFile{ stream, 0, unsigned(size) };
    *fileSize = file->size;
    *handle = file;
    if (userData != nullptr)
        *userData = nullptr;
    return AudioKit::OK;
}

AudioKit::Result AudioDownloadFileClose(void* handle, void*)
{
    DownloadFile* file = static_cast<DownloadFile*>(handle);
    if (file == nullptr)
        return AudioKit::ERR_INVALID_PARAM;
    // Frees only the per-open record; the stream stays registered and can be opened again.
    DeleteWithLabel(file, kMemAudio);
    return AudioKit::OK;
}

AudioKit::Result AudioDownloadFileRead(void* handle, void* buffer, unsigned int sizeBytes, unsigned int* bytesRead, void*)
{
    DownloadFile* file = static_cast<DownloadFile*>(handle);
    // Cleared before the checks so that a refused read also reports 0 bytes.
    if (bytesRead != nullptr)
        *bytesRead = 0;
    if (file == nullptr || (buffer == nullptr && sizeBytes > 0))
        return AudioKit::ERR_INVALID_PARAM;
    DownloadLock lock(*file->stream);
    const size_t arrived = file->stream->GetBytesArrived();
    // Keeps the unsigned subtraction below from wrapping to a huge count.
    if (arrived < file->position)
        return AudioKit::ERR_NOTREADY;
    // With 100 bytes arrived, the position at 80 and 50 asked, this copies 20, moves the position
    // to 100 and answers ERR_FILE_EOF.
    const unsigned int copied = unsigned(std::min<size_t>(arrived - file->position, sizeBytes));
    if (copied > 0)
        std::memcpy(buffer, file->stream->GetData() + file->position, copied);
    file->position += copied;
    if (bytesRead != nullptr)
        *bytesRead = copied;
    return copied < sizeBytes ? AudioKit::ERR_FILE_EOF : AudioKit::OK;
}

AudioKit::Result AudioDownloadFileSeek(void* handle, unsigned int position, void*)
{
    DownloadFile* file = static_cast<DownloadFile*>(handle);
    if (file == nullptr)
        return AudioKit::ERR_INVALID_PARAM;
    DownloadLock lock(*file->stream);
    // Landing exactly on the limit is allowed: with 40 bytes arrived of 100, a seek to 40 works
    // and one to 41 fails, leaving the old position in place.
    if (file->stream->GetBytesArrived() < position || position > file->size)
        return AudioKit::ERR_FILE_COULDNOTSEEK;
    file->position = position;
    return AudioKit::OK;
}
