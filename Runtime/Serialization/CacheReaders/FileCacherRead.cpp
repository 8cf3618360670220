#include "Runtime/Serialization/CacheReaders/FileCacherRead.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Files/FileSystem.h"

namespace
{
const size_t kBufferAlignment = 16;
// The asynchronous reader serves requests below 2^31 bytes: larger direct
// reads go in pieces of this size.
const uint64_t kDirectReadPiece = uint64_t(1) << 30;
}

FileCacherRead::FileCacherRead(const core::string& path, uint64_t cacheSize)
    : m_CacheSize(cacheSize)
    , m_Path(GetFileSystem()->ToAbsolute(path.c_str()))
{
    m_FileSize = FileSystemEntry(m_Path.c_str()).Size();
    for (Slot& slot : m_Slots)
    {
        slot.buffer = static_cast<uint8_t*>(MallocWithLabel(cacheSize, kBufferAlignment, kMemFile, kAllocateOptionNone, __FILE__, __LINE__));
        slot.block = -1;
        slot.ready = false;
        slot.request.path = m_Path;
        slot.request.buffer = slot.buffer;
    }
    m_DirectRequest.path = m_Path;
}

FileCacherRead::~FileCacherRead()
{
    for (Slot& slot : m_Slots)
    {
        AsyncReadWaitForCompletion(slot.request);
        FreeWithLabel(slot.buffer, kMemFile);
    }
    AsyncReadCloseCachedFile(m_Path);
}

bool FileCacherRead::Finish(AsyncReadCommand& command)
{
    if (command.status == AsyncReadCommand::kStatusQueued)
        AsyncReadWaitForCompletion(command);
    return command.status == AsyncReadCommand::kStatusDone;
}

void FileCacherRead::StartRead(Slot& slot, int32_t block)
{
    const uint64_t offset = uint64_t(block) * m_CacheSize;
    if (block < 0 || offset >= m_FileSize || slot.buffer == nullptr)
        return;
    slot.block = block;
    slot.ready = false;
    slot.request.size = std::min(m_CacheSize, m_FileSize - offset);
    slot.request.offset = offset;
    AsyncReadRequest(slot.request);
}

void FileCacherRead::LockCacheBlock(int32_t block, uint8_t** start, uint8_t** end)
{
    Slot* slot = m_Slots[0].block == block ? &m_Slots[0] : m_Slots[1].block == block ? &m_Slots[1] : nullptr;
    // Each object a block holds locks it again: once its bytes arrived and
    // the next block is on its way, there is nothing to start or wait for.
    if (slot != nullptr && slot->ready && HasReadAhead(slot == &m_Slots[0] ? m_Slots[1] : m_Slots[0], block))
    {
        *start = slot->buffer;
        *end = slot->buffer + slot->request.size;
        return;
    }
    if (slot == nullptr)
    {
        if (!IsPending(m_Slots[1]))
            slot = &m_Slots[1];
        else if (!IsPending(m_Slots[0]))
            slot = &m_Slots[0];
        else
        {
            AsyncReadWaitForCompletion(m_Slots[0].request);
            slot = &m_Slots[0];
        }
        StartRead(*slot, block);
    }
    Slot& other = slot == &m_Slots[0] ? m_Slots[1] : m_Slots[0];
    if (!IsPending(other) && block < INT32_MAX && other.block != block + 1)
        StartRead(other, block + 1);

    // A block past the end (or one without a buffer) was not read: it is
    // empty, whatever the slot held before.
    if (slot->block != block || block < 0)
    {
        *start = slot->buffer;
        *end = slot->buffer;
        return;
    }
    if (!Finish(slot->request))
    {
        // The file shrank or failed after the cacher was made: the slot's
        // earlier bytes must not be handed out as this block's.
        memset(slot->buffer, 0, slot->request.size);
        ReportCorruptFile(m_Path);
        slot->block = -1;
    }
    else
        slot->ready = true;
    *start = slot->buffer;
    *end = slot->buffer + slot->request.size;
}

void FileCacherRead::DirectRead(void* destination, uint64_t position, uint64_t size)
{
    uint8_t* out = static_cast<uint8_t*>(destination);
    const uint64_t readable = position < m_FileSize ? std::min(size, m_FileSize - position) : 0;
    if (readable < size)
    {
        LogMessage("m_FileSize - position < size", 0, "", 0, kLogModeFatalError, 0, 0, nullptr);
        memset(out + readable, 0, size - readable);
    }
    for (uint64_t done = 0; done < readable;)
    {
        m_DirectRequest.buffer = out + done;
        m_DirectRequest.size = std::min(readable - done, kDirectReadPiece);
        m_DirectRequest.offset = position + done;
        AsyncReadRequest(m_DirectRequest);
        if (!Finish(m_DirectRequest))
        {
            memset(out + done, 0, readable - done);
            ReportCorruptFile(m_Path);
            return;
        }
        done += m_DirectRequest.size;
    }
}
