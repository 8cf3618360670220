#include "Runtime/Files/Async/AsyncReadManager.h"
#include <algorithm>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Core/Threads/SpinWait.h"

namespace
{
const size_t kReservedQueueEntries = 16;
// Byte counts are 32-bit signed on the way to the caller.
const uint64_t kReadSizeLimit = uint64_t(1) << 31;
// Reads come in runs (a cacher reads ahead, a stream keeps several in
// flight): the reader thread polls this long for the next one before it
// sleeps, so queuing a read rarely has to wake it. Waiters do not poll: on a
// busy machine that would take the time the reader needs.
const std::chrono::microseconds kSpinBeforeSleeping(50);

AsyncReadManager* gAsyncReadManager = nullptr;
}

AsyncReadCommand::AsyncReadCommand()
    : buffer(nullptr)
    , size(0)
    , offset(0)
    , status(kStatusNotQueued)
    , kind(kKindRead)
    , userData(nullptr)
    , waiting(false)
{
}

AsyncReadManager::AsyncReadManager()
    : m_Queue(kMemFile)
    , m_Serving(false)
    , m_UseCounter(0)
{
    m_Queue.reserve(kReservedQueueEntries);
    for (CachedFile& slot : m_Cache)
        slot.lastUse = 0;
    m_Thread.SetName("AsyncReadManager");
    m_Thread.Run(ThreadEntry, this);
}

AsyncReadManager::~AsyncReadManager()
{
    m_Thread.SignalQuit();
    // Waiters must not wait for a thread that will serve nothing more.
    FailQueued();
    m_WorkSemaphore.Signal();
    m_Thread.WaitForExit(false);
    // Requests queued while the thread was stopping.
    FailQueued();
    for (CachedFile& slot : m_Cache)
        CloseSlot(slot);
}

void* AsyncReadManager::ThreadEntry(void* manager)
{
    static_cast<AsyncReadManager*>(manager)->ReaderLoop();
    return nullptr;
}

void AsyncReadManager::Request(AsyncReadCommand& command)
{
    {
        ScopedMutexLock lock(m_Mutex);
        command.status = AsyncReadCommand::kStatusQueued;
        const size_t queued = m_Queue.size();
        m_Queue.push_back(&command);
        if (m_Queue.size() == queued)
        {
            // No room to queue it: it fails now rather than never.
            Complete(command, AsyncReadCommand::kStatusFailed);
            return;
        }
    }
    m_WorkSemaphore.Signal();
}

void AsyncReadManager::WaitForCompletion(AsyncReadCommand& command)
{
    if (command.status != AsyncReadCommand::kStatusQueued)
        return;
    bool serveHere;
    {
        ScopedMutexLock lock(m_Mutex);
        if (command.status != AsyncReadCommand::kStatusQueued)
            return;
        // Next in line and nobody serving: the waiter serves it itself
        // rather than sleeping through the reader's wake-up and its own.
        // Taking only the head keeps the requests' order.
        serveHere = !m_Serving && !m_Queue.empty() && m_Queue[0] == &command;
        if (serveHere)
        {
            std::copy(m_Queue.begin() + 1, m_Queue.end(), m_Queue.begin());
            m_Queue.pop_back();
            m_Serving = true;
        }
        else
            command.waiting = true;
    }
    if (serveHere)
    {
        AsyncReadCommand* head = &command;
        ServeBatch(&head, 1);
        return;
    }
    command.doneSemaphore.WaitForSignal();
    command.waiting = false;
}

void AsyncReadManager::CloseCachedFile(const core::string& path)
{
    AsyncReadCommand command;
    command.path = path;
    command.kind = AsyncReadCommand::kKindCloseFile;
    Request(command);
    WaitForCompletion(command);
}

// Runs under the mutex. Once the status is stored, only a waiter keeps the
// record alive, so it is touched after that only to wake one.
void AsyncReadManager::Complete(AsyncReadCommand& command, AsyncReadCommand::Status status)
{
    const bool waiting = command.waiting;
    command.status = status;
    if (waiting)
        command.doneSemaphore.Signal();
}

void AsyncReadManager::FailQueued()
{
    ScopedMutexLock lock(m_Mutex);
    for (AsyncReadCommand* command : m_Queue)
        Complete(*command, AsyncReadCommand::kStatusFailed);
    m_Queue.clear();
}

void AsyncReadManager::ReaderLoop()
{
    dynamic_array<AsyncReadCommand*> batch(kMemFile);
    while (!m_Thread.IsQuitRequested())
    {
        if (!SpinUntil([this] { return m_WorkSemaphore.TryWaitForSignal(); }, kSpinBeforeSleeping))
            m_WorkSemaphore.WaitForSignal();
        {
            ScopedMutexLock lock(m_Mutex);
            // A waiter serving its own request signals again when it is done
            // and more is queued.
            if (m_Serving || m_Queue.empty())
                continue;
            batch = m_Queue;
            m_Queue.clear();
            m_Serving = true;
        }
        ServeBatch(batch.data(), batch.size());
        batch.clear();
    }
}

// Runs with m_Serving set by the caller, which makes it the only thread
// serving (and using the file cache) until it is cleared here.
void AsyncReadManager::ServeBatch(AsyncReadCommand* const* commands, size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        AsyncReadCommand& command = *commands[i];
        // Once shutdown began nothing more is served.
        const AsyncReadCommand::Status status = m_Thread.IsQuitRequested() ? AsyncReadCommand::kStatusFailed : Serve(command);
        ScopedMutexLock lock(m_Mutex);
        Complete(command, status);
    }
    bool queued;
    {
        ScopedMutexLock lock(m_Mutex);
        m_Serving = false;
        queued = !m_Queue.empty();
    }
    if (queued)
        m_WorkSemaphore.Signal();
}

AsyncReadCommand::Status AsyncReadManager::Serve(AsyncReadCommand& command)
{
    switch (command.kind)
    {
        case AsyncReadCommand::kKindCloseAllFiles:
            for (CachedFile& slot : m_Cache)
                CloseSlot(slot);
            return AsyncReadCommand::kStatusDone;
        case AsyncReadCommand::kKindCloseFile:
            for (CachedFile& slot : m_Cache)
            {
                if (!slot.path.empty() && slot.path == command.path)
                    CloseSlot(slot);
            }
            return AsyncReadCommand::kStatusDone;
        case AsyncReadCommand::kKindRead:
        {
            // Checked before anything is read: the buffer stays untouched.
            if (command.size >= kReadSizeLimit || (command.buffer == nullptr && command.size != 0))
                return AsyncReadCommand::kStatusFailed;
            File* file = GetCachedFile(command.path);
            if (file == nullptr)
                return AsyncReadCommand::kStatusFailed;
            const uint64_t read = file->Read(command.offset, command.buffer, command.size);
            return read == command.size ? AsyncReadCommand::kStatusDone : AsyncReadCommand::kStatusFailed;
        }
        default:
            return AsyncReadCommand::kStatusFailed;
    }
}

File* AsyncReadManager::GetCachedFile(const core::string& path)
{
    ++m_UseCounter;
    CachedFile* oldest = &m_Cache[0];
    for (CachedFile& slot : m_Cache)
    {
        if (!slot.path.empty() && slot.path == path)
        {
            slot.lastUse = m_UseCounter;
            return &slot.file;
        }
        if (slot.lastUse < oldest->lastUse)
            oldest = &slot;
    }
    CloseSlot(*oldest);
    if (!oldest->file.Open(path, kFileModeRead))
    {
        ErrorString(FormatString("Could not open file %s for read", path.c_str()).c_str());
        return nullptr;
    }
    oldest->path = path;
    oldest->lastUse = m_UseCounter;
    return &oldest->file;
}

void AsyncReadManager::CloseSlot(CachedFile& slot)
{
    if (slot.file.IsOpen())
        slot.file.Close();
    slot.path.clear();
    slot.lastUse = 0;
}

void CreateAsyncReadManager()
{
    gAsyncReadManager = NewWithLabel<AsyncReadManager>(kMemFile);
}

void DestroyAsyncReadManager()
{
    DeleteWithLabel(gAsyncReadManager, kMemFile);
    gAsyncReadManager = nullptr;
}

AsyncReadManager* GetAsyncReadManager()
{
    return gAsyncReadManager;
}

void AsyncReadRequest(AsyncReadCommand& command)
{
    gAsyncReadManager->Request(command);
}

void AsyncReadWaitForCompletion(AsyncReadCommand& command)
{
    gAsyncReadManager->WaitForCompletion(command);
}

void AsyncReadCloseCachedFile(const core::string& path)
{
    gAsyncReadManager->CloseCachedFile(path);
}
