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
// The longest run read ahead, in bytes.
const uint64_t kLongestRun = 64 * 1024;
}

FileCacherRead::FileCacherRead(const core::string& path, uint64_t cacheSize)
    : m_CacheSize(cacheSize)
    , m_Path(GetFileSystem()->ToAbsolute(path.c_str()))
{
    m_FileSize = FileSystemEntry(m_Path.c_str()).Size();
    m_MaximumRunBlocks = int32_t(std::max<uint64_t>(1, kLongestRun / cacheSize));
    for (Slot& slot : m_Slots)
    {
        slot.buffer = static_cast<uint8_t*>(MallocWithLabel(cacheSize, kBufferAlignment, kMemFile, kAllocateOptionNone, __FILE__, __LINE__));
        slot.capacity = slot.buffer != nullptr ? cacheSize : 0;
        slot.block = -1;
        slot.blockCount = 0;
        slot.ready = false;
        slot.readAhead = false;
        slot.request.path = m_Path;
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

bool FileCacherRead::Reserve(Slot& slot, uint64_t size)
{
    if (size <= slot.capacity)
        return true;
    void* buffer = MallocWithLabel(size, kBufferAlignment, kMemFile, kAllocateOptionMayFail, __FILE__, __LINE__);
    if (buffer == nullptr)
        return false;
    FreeWithLabel(slot.buffer, kMemFile);
    slot.buffer = static_cast<uint8_t*>(buffer);
    slot.capacity = size;
    return true;
}

void FileCacherRead::StartRead(Slot& slot, int32_t block, int32_t blockCount, bool readAhead)
{
    const uint64_t offset = uint64_t(block) * m_CacheSize;
    if (block < 0 || offset >= m_FileSize || slot.buffer == nullptr)
        return;
    uint64_t size = std::min(uint64_t(blockCount) * m_CacheSize, m_FileSize - offset);
    // Without room for a longer run, the slot reads what it holds.
    if (!Reserve(slot, size))
        size = std::min(size, slot.capacity);
    slot.block = block;
    slot.blockCount = int32_t((size + m_CacheSize - 1) / m_CacheSize);
    slot.ready = false;
    slot.readAhead = readAhead;
    slot.request.buffer = slot.buffer;
    slot.request.size = size;
    slot.request.offset = offset;
    AsyncReadRequest(slot.request);
}

void FileCacherRead::LockCacheBlock(int32_t block, uint8_t** start, uint8_t** end)
{
    // A cursor moving into the block served last locks it again (one that
    // starts there binds to it without locking): once its run's bytes
    // arrived and the next run is on its way, there is nothing to start or
    // wait for.
    if (block == m_Served.block && block >= 0)
    {
        *start = m_Served.start;
        *end = m_Served.end;
        return;
    }
    // Whatever follows may refill either slot.
    m_Served.block = -1;
    Slot* slot = Holds(m_Slots[0], block) ? &m_Slots[0] : Holds(m_Slots[1], block) ? &m_Slots[1] : nullptr;
    if (slot == nullptr || !slot->ready || !HasReadAhead(slot == &m_Slots[0] ? m_Slots[1] : m_Slots[0], *slot))
    {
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
            StartRead(*slot, block, 1, false);
        }
        // A block past the end (or one without a buffer) was not read: it is
        // empty, whatever the slot held before.
        const bool held = Holds(*slot, block);
        Slot& other = slot == &m_Slots[0] ? m_Slots[1] : m_Slots[0];
        // Reading in order, each run read ahead and then asked for doubles the next.
        const int64_t next = held ? NextBlock(*slot) : int64_t(block) + 1;
        const int32_t runBlocks = held && slot->readAhead ? int32_t(std::min<int64_t>(int64_t(slot->blockCount) * 2, m_MaximumRunBlocks)) : 1;
        if (!IsPending(other) && next <= INT32_MAX && other.block != next)
            StartRead(other, int32_t(next), runBlocks, true);
        if (!held)
        {
            *start = slot->buffer;
            *end = slot->buffer;
            return;
        }
        if (!slot->ready)
        {
            if (!Finish(slot->request))
            {
                // The file shrank or failed after the cacher was made: the
                // slot's earlier bytes must not be handed out as this block's.
                memset(slot->buffer, 0, slot->request.size);
                ReportCorruptFile(m_Path);
                ServeBlock(*slot, block, start, end);
                slot->block = -1;
                return;
            }
            slot->ready = true;
        }
    }
    ServeBlock(*slot, block, start, end);
    if (HasReadAhead(slot == &m_Slots[0] ? m_Slots[1] : m_Slots[0], *slot))
        m_Served = ServedBlock{ block, *start, *end, uint64_t(block) * m_CacheSize, m_CacheSize, m_FileSize };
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
