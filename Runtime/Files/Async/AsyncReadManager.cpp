#include "Runtime/Files/Async/AsyncReadManager.h"
#include <algorithm>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"

namespace
{
const size_t kReservedQueueEntries = 16;
// Byte counts are 32-bit signed on the way to the caller.
const uint64_t kReadSizeLimit = uint64_t(1) << 31;
// How often the reader looks for requests serving waiters left queued: soon
// at first, less often while waiters go on serving.
const uint32_t kFirstRecheckMicroseconds = 100;
const uint32_t kLongestRecheckMicroseconds = 800;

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
    , m_ReaderAsleep(false)
    , m_TurnWanted(nullptr)
    , m_TurnGivenTo(nullptr)
    , m_WaiterServed(false)
    , m_UseCounter(0)
{
    m_Queue.reserve(kReservedQueueEntries);
    for (CachedFile& slot : m_Cache)
        slot.lastUse = 0;
    m_Thread.SetName("AsyncReadManager");
    m_Thread.Run(ThreadEntry, this);
    // A thread the system refused never signals.
    if (m_Thread.IsRunning())
        m_ReaderStarted.WaitForSignal();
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
    bool wakeReader = false;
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
        std::swap(wakeReader, m_ReaderAsleep);
    }
    if (wakeReader)
        m_WorkSemaphore.Signal();
}

void AsyncReadManager::WaitForCompletion(AsyncReadCommand& command)
{
    if (command.status != AsyncReadCommand::kStatusQueued)
        return;
    ScopedMutexLock lock(m_Mutex);
    if (command.status != AsyncReadCommand::kStatusQueued)
        return;
    if (m_Serving)
    {
        // The first waiter to come while another thread serves takes over
        // at the server's next request: it then serves its own without a
        // further sleep and wake per request.
        if (m_TurnWanted == nullptr)
            m_TurnWanted = &command;
        command.waiting = true;
        m_Mutex.Unlock();
        command.doneSemaphore.WaitForSignal();
        m_Mutex.Lock();
        command.waiting = false;
        if (m_TurnGivenTo != &command)
            return;
        m_TurnGivenTo = nullptr;
    }
    // The request is still queued and this thread has the turn: it serves
    // the queue up to it rather than sleeping through another thread's
    // reads and wake-ups.
    m_Serving = true;
    m_WaiterServed = true;
    ServeTurn(&command);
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
    if (m_TurnWanted == &command)
        m_TurnWanted = nullptr;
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
    m_ReaderStarted.Signal();
    uint32_t recheckMicroseconds = kFirstRecheckMicroseconds;
    ScopedMutexLock lock(m_Mutex);
    while (!m_Thread.IsQuitRequested())
    {
        // Requests waiters left queued are the reader's once no waiter
        // served any for a while: until then the waiters, serving theirs
        // in queue order, take them along.
        if (!m_Serving && !m_Queue.empty() && !m_WaiterServed)
        {
            m_Serving = true;
            ServeTurn(nullptr);
            recheckMicroseconds = kFirstRecheckMicroseconds;
            continue;
        }
        m_WaiterServed = false;
        if (m_Queue.empty())
        {
            // Idle: the next request wakes it.
            m_ReaderAsleep = true;
            recheckMicroseconds = kFirstRecheckMicroseconds;
            m_Mutex.Unlock();
            m_WorkSemaphore.WaitForSignal();
        }
        else
        {
            // Nobody wakes the reader for requests queued while a waiter
            // serves: that would cost the waiter about as much as one of its
            // reads. It looks again shortly.
            m_Mutex.Unlock();
            m_WorkSemaphore.WaitForSignal(recheckMicroseconds);
            recheckMicroseconds = std::min(recheckMicroseconds * 2, kLongestRecheckMicroseconds);
        }
        m_Mutex.Lock();
    }
}

// Runs under the mutex, by the thread that has the turn (m_Serving set),
// which makes it the only thread serving and using the file cache. Serves
// the queue's head, in order, until `until` is complete (a waiter) or the
// queue is empty or another waiter wants the turn (the reader), then passes
// the turn on.
void AsyncReadManager::ServeTurn(AsyncReadCommand* until)
{
    while (!m_Queue.empty() && (until != nullptr ? until->status == AsyncReadCommand::kStatusQueued : m_TurnWanted == nullptr))
    {
        AsyncReadCommand& head = *m_Queue[0];
        std::copy(m_Queue.begin() + 1, m_Queue.end(), m_Queue.begin());
        m_Queue.pop_back();
        m_Mutex.Unlock();
        // Once shutdown began nothing more is served.
        const AsyncReadCommand::Status status = m_Thread.IsQuitRequested() ? AsyncReadCommand::kStatusFailed : Serve(head);
        m_Mutex.Lock();
        Complete(head, status);
    }
    if (m_TurnWanted == nullptr)
    {
        m_Serving = false;
        return;
    }
    // The one wake-up the waiter gets: its completion must not signal again.
    AsyncReadCommand& next = *m_TurnWanted;
    m_TurnWanted = nullptr;
    next.waiting = false;
    m_TurnGivenTo = &next;
    next.doneSemaphore.Signal();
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
