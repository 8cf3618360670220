#include "Runtime/Core/Threads/ThreadedStreamBuffer.h"
#include <algorithm>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Threads/AtomicOperations.h"
#include "Runtime/Core/Threads/Semaphore.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Utilities/AbsoluteTime.h"
#if defined(__linux__)
#include <linux/membarrier.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

static const uint32_t kLargestPosition = 0x7FFFFFFF;

// The wake-up protocol is a store then a load on each side: a side going to
// sleep raises its flag, then reads the other's total again; a side
// publishing stores its total, then reads the other's flag. With a full
// barrier between the store and the load on both sides, at least one side
// sees the other's store, so a sleeper is never missed. Publishing happens on
// every draw and sleeping rarely, so the barrier is made lopsided: the
// sleeping side has the kernel run a full barrier on every running thread of
// the process, and the publishing side then only has to keep its store and
// load in program order. Where the kernel cannot, both sides fence.
// Published totals release the bytes written (or the room read) before them;
// the loads of totals acquire them.
static bool HasProcessWideStreamBarrier()
{
#if defined(__linux__) && defined(__NR_membarrier)
    static const bool registered = syscall(__NR_membarrier, MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED, 0, 0) == 0;
    return registered;
#else
    return false;
#endif
}

// Between a sleeping side's raised flag and its read of the other's total:
// a full barrier of its own where the publisher fences, else one on every
// running thread (registered, the command cannot fail).
static void FenceStreamSleep(bool publishFences)
{
#if defined(__linux__) && defined(__NR_membarrier)
    if (!publishFences)
    {
        syscall(__NR_membarrier, MEMBARRIER_CMD_PRIVATE_EXPEDITED, 0, 0);
        return;
    }
#endif
    MemoryBarrier();
}

static uint32_t LoadTotal(const uint32_t* total)
{
    return __atomic_load_n(total, __ATOMIC_ACQUIRE);
}

// The store, then what must stand between it and the read of the other
// side's flag.
static void PublishTotal(uint32_t* total, uint32_t value, bool fence)
{
    __atomic_store_n(total, value, __ATOMIC_RELEASE);
    if (fence)
        MemoryBarrier();
    else
        std::atomic_signal_fence(std::memory_order_seq_cst);
}

static bool IsSleeping(const int32_t* flag)
{
    return __atomic_load_n(flag, __ATOMIC_RELAXED) != 0;
}

// Raises a side's flag before it sleeps; its re-read of the other's total
// follows.
static void RaiseSleepingFlag(int32_t* flag, bool publishFences)
{
    __atomic_store_n(flag, 1, __ATOMIC_RELAXED);
    FenceStreamSleep(publishFences);
}

ThreadedStreamBuffer::ThreadedStreamBuffer()
{
    ResetState();
}

ThreadedStreamBuffer::ThreadedStreamBuffer(Mode mode, uint32_t size, MemoryLabel label)
{
    ResetState();
    Create(mode, size, label);
}

ThreadedStreamBuffer::~ThreadedStreamBuffer()
{
    Destroy();
}

void ThreadedStreamBuffer::ResetState()
{
    m_Mode = kModeReadOnly;
    m_OwnedBuffer = nullptr;
    m_Label = kMemDefault;
    m_BufferLabel = kMemDefault;
    m_SizeField = 0;
    m_Reserve = 0;
    m_GrowGranularity = kGrowGranularity;
    m_SpinCount = kDefaultSpinCount;
    m_WriterSemaphore = nullptr;
    m_ReaderSemaphore = nullptr;
    m_WriterSleeping = 0;
    m_ReaderSleeping = 0;
    m_PublishFences = true;
    m_ReaderWaitSeconds = 0.0;
    m_WriterWaitSeconds = 0.0;
    m_ReadPublished.value = 0;
    m_WritePublished.value = 0;
    m_Reader = SideState();
    m_Writer = SideState();
    m_Callbacks = Callbacks();
}

void ThreadedStreamBuffer::Create(Mode mode, uint32_t size, MemoryLabel label)
{
    Destroy();
    if (mode != kModeRing && mode != kModeGrowable)
    {
        ErrorString("ThreadedStreamBuffer::Create takes the ring or the growable mode");
        return;
    }
    m_Mode = mode;
    // Decided before either side runs: both must use the same barriers.
    m_PublishFences = !HasProcessWideStreamBarrier();
    m_Label = label;
    m_BufferLabel = label;
    if (size != 0)
    {
        m_OwnedBuffer = static_cast<uint8_t*>(MallocWithLabel(size, 64, label, kAllocateOptionNone, __FILE__, __LINE__));
        if (m_OwnedBuffer == nullptr)
            size = 0;
    }
    m_Reader.buffer = m_OwnedBuffer;
    m_Writer.buffer = m_OwnedBuffer;
    m_Reader.bufferSize = size;
    m_Writer.bufferSize = size;
    m_Writer.limit = size;
    if (mode == kModeRing)
    {
        m_WriterSemaphore = NewWithLabel<PaddedSemaphore>(label);
        m_ReaderSemaphore = NewWithLabel<PaddedSemaphore>(label);
    }
}

void ThreadedStreamBuffer::CreateReadOnly(const void* data, uint32_t size)
{
    Destroy();
    m_Reader.buffer = static_cast<uint8_t*>(const_cast<void*>(data));
    m_Reader.bufferSize = size;
    m_Reader.limit = size;
    m_WritePublished.value = size;
}

void ThreadedStreamBuffer::Destroy()
{
    if (m_Mode != kModeReadOnly)
        FreeWithLabel(m_OwnedBuffer, m_BufferLabel);
    if (m_Mode == kModeRing)
    {
        DeleteWithLabel(m_WriterSemaphore, m_Label);
        DeleteWithLabel(m_ReaderSemaphore, m_Label);
    }
    ResetState();
}

void ThreadedStreamBuffer::ResetPositions()
{
    m_Reader.pos = 0;
    m_Reader.base = 0;
    m_Writer.pos = 0;
    m_Writer.base = 0;
    m_Writer.limit = m_Writer.bufferSize;
}

bool ThreadedStreamBuffer::IsPieceValid(uint32_t size, uint32_t alignment, bool writing) const
{
    if (!IsStreamAlignmentValid(alignment))
    {
        ErrorString("ThreadedStreamBuffer: the alignment must be a power of two");
        return false;
    }
    if (writing && m_Mode == kModeReadOnly)
    {
        ErrorString("ThreadedStreamBuffer: the stream is read-only");
        return false;
    }
    // Such a piece could never fit: the side would wait for ever.
    if (m_Mode == kModeRing && size > (writing ? m_Writer.bufferSize : m_Reader.bufferSize))
    {
        AssertString("ThreadedStreamBuffer: a piece is larger than the ring buffer");
        return false;
    }
    return true;
}

void* ThreadedStreamBuffer::CheckedWritePointer(uint32_t size, uint32_t alignment)
{
    if (!IsPieceValid(size, alignment, true))
        return nullptr;
    const uint64_t pos = AlignStreamPosition(m_Writer.pos, alignment);
    return ReserveWrite(pos, pos + size);
}

void* ThreadedStreamBuffer::ReserveWrite(uint64_t pos, uint64_t end)
{
    if ((int64_t)end > (int64_t)m_Writer.limit - (int64_t)m_Reserve && !MakeWriteSpace(pos, end))
        return nullptr;
    m_Writer.pos = (uint32_t)end;
    return m_Writer.buffer + pos;
}

bool ThreadedStreamBuffer::MakeWriteSpace(uint64_t& pos, uint64_t& end)
{
    if (m_Mode == kModeGrowable)
        return GrowBuffer(end, end - pos);
    if (end > m_Writer.bufferSize)
    {
        // The piece does not fit before the end: it moves to the start, and
        // the reader's mirrored read does the same.
        end -= pos;
        pos = 0;
        m_Writer.pos = 0;
        m_Writer.base += m_Writer.bufferSize;
    }
    WaitForWriteSpace(end);
    return true;
}

bool ThreadedStreamBuffer::GrowBuffer(uint64_t end, uint64_t pieceSize)
{
    // At least the piece, and never less than the piece's end: an aligned
    // position may lie past the old end.
    const uint64_t newSize = std::max<uint64_t>(m_Writer.bufferSize + std::max<uint64_t>(pieceSize, m_GrowGranularity), end);
    if (newSize > kLargestPosition)
    {
        ErrorString("ThreadedStreamBuffer: the recording is too large");
        return false;
    }
    uint8_t* buffer = static_cast<uint8_t*>(ReallocWithLabel(m_OwnedBuffer, (size_t)newSize, 16, kMemUtility, kAllocateOptionNone, __FILE__, __LINE__));
    if (buffer == nullptr)
        return false;
    m_OwnedBuffer = buffer;
    m_BufferLabel = kMemUtility;
    m_Reader.buffer = buffer;
    m_Writer.buffer = buffer;
    m_Reader.bufferSize = (uint32_t)newSize;
    m_Writer.bufferSize = (uint32_t)newSize;
    m_Writer.limit = (uint32_t)newSize;
    return true;
}

void ThreadedStreamBuffer::WaitForWriteSpace(uint64_t end)
{
    uint32_t seen = LoadTotal(&m_ReadPublished.value);
    m_Writer.limit = RingWriteLimit(seen, m_Writer.base, m_Writer.bufferSize);
    if (end <= m_Writer.limit)
        return;
    // The reader may be waiting for exactly what the writer holds back:
    // publish it before waiting, or both sides would wait for ever.
    SubmitWrites();
    uint32_t spins = 0;
    while (end > m_Writer.limit)
    {
        if (spins < m_SpinCount)
        {
            ++spins;
            CpuYield();
        }
        else
        {
            RaiseSleepingFlag(&m_WriterSleeping, m_PublishFences);
            if (LoadTotal(&m_ReadPublished.value) != seen)
                WakeWriter();
            // The reader must not sleep while the writer does.
            WakeReader();
            SleepOn(m_WriterSemaphore, m_Callbacks.writerWait, m_WriterWaitSeconds);
        }
        seen = LoadTotal(&m_ReadPublished.value);
        m_Writer.limit = RingWriteLimit(seen, m_Writer.base, m_Writer.bufferSize);
    }
}

void ThreadedStreamBuffer::SleepOn(PaddedSemaphore* semaphore, WaitCallback callback, double& waitSeconds)
{
    if (callback != nullptr)
        callback(true);
    const uint64_t start = GetAbsoluteTicks();
    semaphore->WaitForSignal();
    waitSeconds += (float)((double)MachTicksToNanoseconds(GetAbsoluteTicks() - start) * 1e-9);
    if (callback != nullptr)
        callback(false);
}

void ThreadedStreamBuffer::SubmitWrites()
{
    PublishTotal(&m_WritePublished.value, m_Writer.base + m_Writer.pos, m_PublishFences);
    WakeReader();
}

void ThreadedStreamBuffer::ReleaseReads()
{
    PublishTotal(&m_ReadPublished.value, m_Reader.base + m_Reader.pos, m_PublishFences);
    WakeWriter();
}

// The flag is read before it is swapped: a locked swap on every publish
// would cost as much as the publish itself and pull the flag's line away
// from the sleeping side. Whoever lowers a raised flag signals once, so
// each sleep takes exactly one signal.
void ThreadedStreamBuffer::WakeReader()
{
    if (IsSleeping(&m_ReaderSleeping) && AtomicCompareAndSwap32(&m_ReaderSleeping, 1, 0))
        m_ReaderSemaphore->Signal();
}

void ThreadedStreamBuffer::WakeWriter()
{
    if (IsSleeping(&m_WriterSleeping) && AtomicCompareAndSwap32(&m_WriterSleeping, 1, 0))
        m_WriterSemaphore->Signal();
}

const void* ThreadedStreamBuffer::CheckedReadPointer(uint32_t size, uint32_t alignment)
{
    if (!IsPieceValid(size, alignment, false))
        return nullptr;
    const uint64_t pos = AlignStreamPosition(m_Reader.pos, alignment);
    return ReserveRead(pos, pos + size);
}

const void* ThreadedStreamBuffer::ReserveRead(uint64_t pos, uint64_t end)
{
    if (end > m_Reader.limit && !HandleReadOverflow(pos, end))
        return nullptr;
    m_Reader.pos = (uint32_t)end;
    return m_Reader.buffer + pos;
}

bool ThreadedStreamBuffer::HandleReadOverflow(uint64_t& pos, uint64_t& end)
{
    if (m_Mode != kModeRing)
    {
        // Everything written is readable at once: nothing to wait for.
        m_Reader.limit = RingReadLimit(LoadTotal(&m_WritePublished.value), m_Reader.base, m_Reader.bufferSize);
        if (end <= m_Reader.limit)
            return true;
        ErrorString("ThreadedStreamBuffer: read past the end of the data");
        return false;
    }
    if (end > m_Reader.bufferSize)
    {
        end -= pos;
        pos = 0;
        m_Reader.pos = 0;
        m_Reader.base += m_Reader.bufferSize;
    }
    WaitForReadData(end);
    return true;
}

void ThreadedStreamBuffer::WaitForReadData(uint64_t end)
{
    uint32_t spins = 0;
    for (;;)
    {
        const uint32_t seen = LoadTotal(&m_WritePublished.value);
        m_Reader.limit = RingReadLimit(seen, m_Reader.base, m_Reader.bufferSize);
        if (end <= m_Reader.limit)
            return;
        if (m_Callbacks.readerIdle != nullptr && m_Callbacks.readerIdle())
        {
            spins = 0;
            continue;
        }
        Thread::Sleep(0);
        if (spins < m_SpinCount)
        {
            ++spins;
            continue;
        }
        RaiseSleepingFlag(&m_ReaderSleeping, m_PublishFences);
        if (LoadTotal(&m_WritePublished.value) != seen)
            WakeReader();
        // The writer must not sleep while the reader does.
        WakeWriter();
        SleepOn(m_ReaderSemaphore, m_Callbacks.readerWait, m_ReaderWaitSeconds);
    }
}

bool ThreadedStreamBuffer::CanStream(uint32_t size, uint32_t alignment, uint32_t chunkSize, bool writing) const
{
    if (size == 0)
        return IsPieceValid(sizeof(uint32_t), alignof(uint32_t), writing);
    if (chunkSize == 0)
    {
        ErrorString("ThreadedStreamBuffer: streaming needs a chunk size");
        return false;
    }
    const uint32_t granularity = std::max<uint32_t>(alignment, 4);
    const uint64_t piece = AlignStreamPosition(std::min(chunkSize, size), granularity);
    return IsPieceValid(piece > kLargestPosition ? kLargestPosition : (uint32_t)piece, alignment, writing);
}

// Where a streamed chunk starts: as the data is, or at its own alignment.
static uint64_t ChunkStart(uint32_t position, uint32_t alignment)
{
    return alignment <= 4 ? position : AlignStreamPosition(position, alignment);
}

void ThreadedStreamBuffer::WriteStreamingData(const void* data, uint32_t size, uint32_t alignment, uint32_t chunkSize)
{
    if (!CanStream(size, alignment, chunkSize, true) || (data == nullptr && size != 0))
        return;
    WriteValue<uint32_t>(size);
    const uint32_t granularity = std::max<uint32_t>(alignment, 4);
    const uint8_t* source = static_cast<const uint8_t*>(data);
    for (uint32_t offset = 0; offset < size;)
    {
        const uint32_t length = std::min(chunkSize, size - offset);
        const uint64_t pos = ChunkStart(m_Writer.pos, alignment);
        void* target = ReserveWrite(pos, pos + AlignStreamPosition(length, granularity));
        if (target == nullptr)
            return;
        memcpy(target, source + offset, length);
        WriteValue<uint32_t>(kStreamingChunkMarker);
        SubmitWrites();
        offset += length;
    }
    SubmitWrites();
}

void ThreadedStreamBuffer::ReadStreamingData(void* destination, uint32_t size, uint32_t alignment, uint32_t chunkSize)
{
    if (!CanStream(size, alignment, chunkSize, false))
        return;
    // The stored size is not compared: the caller knows what it expects.
    ReadValue<uint32_t>();
    const uint32_t granularity = std::max<uint32_t>(alignment, 4);
    uint8_t* target = static_cast<uint8_t*>(destination);
    for (uint32_t offset = 0; offset < size;)
    {
        const uint32_t length = std::min(chunkSize, size - offset);
        const uint64_t pos = ChunkStart(m_Reader.pos, alignment);
        const void* source = ReserveRead(pos, pos + AlignStreamPosition(length, granularity));
        if (source == nullptr)
            return;
        if (target != nullptr)
            memcpy(target + offset, source, length);
        ReadValue<uint32_t>();
        ReleaseReads();
        offset += length;
    }
}

uint32_t ThreadedStreamBuffer::GetWrittenSize() const
{
    return m_Mode == kModeGrowable ? m_Writer.pos : m_SizeField;
}
