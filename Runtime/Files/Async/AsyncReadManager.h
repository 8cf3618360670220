#pragma once
// AsyncReadManager: the one reader thread ("AsyncReadManager") that serves
// background reads. A caller fills an AsyncReadCommand, queues it with
// Request, goes on working and waits for it with WaitForCompletion when it
// needs the bytes. A waiter whose request is still queued while nothing is
// being served serves the queue up to it itself, in queue order; one that
// comes while another thread serves takes the turn over at that thread's
// next request. Either way the reads a thread waits for cost it no sleep and
// wake each. The reader sleeps while nothing is queued. It keeps the last
// ten files it read open, so that successive reads of one file open it once.
#include <atomic>
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/Semaphore.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Files/File.h"

// A request record. The caller owns it and keeps it (and a read's buffer)
// alive and untouched until it is complete; it may then be queued again.
struct AsyncReadCommand
{
    enum Status : int32_t
    {
        kStatusDone = 0,
        kStatusQueued = 1,   // queued or in progress
        kStatusFailed = 2,
        kStatusNotQueued = 3 // a new record
    };
    enum Kind : int32_t
    {
        kKindRead = 0,
        kKindCloseFile = 1,    // close the cached file of path
        kKindCloseAllFiles = 2 // close every cached file
    };

    AsyncReadCommand();
    AsyncReadCommand(const AsyncReadCommand&) = delete;
    AsyncReadCommand& operator=(const AsyncReadCommand&) = delete;

    core::string path;
    void* buffer;
    uint64_t size;   // below 2^31
    uint64_t offset; // absolute position in the file
    std::atomic<int32_t> status;
    int32_t kind;
    void* userData;  // the caller's own
    bool waiting;    // a thread waits for it; guarded by the manager's mutex
    Semaphore doneSemaphore;
};

class AsyncReadManager
{
public:
    static const int kCachedFileCount = 10;

    // Starts the reader thread.
    AsyncReadManager();
    // Stops the thread. Requests it has not served complete with
    // kStatusFailed, and their waiters are woken.
    ~AsyncReadManager();
    AsyncReadManager(const AsyncReadManager&) = delete;
    AsyncReadManager& operator=(const AsyncReadManager&) = delete;

    // Queues the command (status kStatusQueued) and returns at once.
    void Request(AsyncReadCommand& command);
    // Returns once the command is no longer queued; at once for a new or a
    // completed one.
    void WaitForCompletion(AsyncReadCommand& command);
    // Closes the cached file of path on the reader thread and waits for it,
    // so the file may be deleted or replaced afterwards.
    void CloseCachedFile(const core::string& path);

private:
    struct CachedFile
    {
        File file;
        core::string path; // empty: the slot holds nothing
        uint32_t lastUse;
    };

    static void* ThreadEntry(void* manager);
    void ReaderLoop();
    void ServeTurn(AsyncReadCommand* until);
    AsyncReadCommand::Status Serve(AsyncReadCommand& command);
    void Complete(AsyncReadCommand& command, AsyncReadCommand::Status status);
    // Completes every queued command with kStatusFailed.
    void FailQueued();
    File* GetCachedFile(const core::string& path);
    void CloseSlot(CachedFile& slot);

    dynamic_array<AsyncReadCommand*> m_Queue;
    Mutex m_Mutex;
    Thread m_Thread;
    Semaphore m_WorkSemaphore;
    // Signalled once the reader has started: its start-up allocations are
    // over by the time the manager is constructed.
    Semaphore m_ReaderStarted;
    // Guarded by m_Mutex. A thread has the turn to serve requests.
    bool m_Serving;
    // The reader waits for a request, with no signal banked for it.
    bool m_ReaderAsleep;
    // The waiter that takes the turn over at the server's next request.
    AsyncReadCommand* m_TurnWanted;
    // The waiter that was handed the turn and has not yet woken to take it.
    AsyncReadCommand* m_TurnGivenTo;
    // A waiter took the turn since the reader last looked at the queue.
    bool m_WaiterServed;
    // Used only by the thread serving (and after the reader stopped).
    CachedFile m_Cache[kCachedFileCount];
    uint32_t m_UseCounter;
};

// The one instance: made at start-up (label File), stopped and freed at
// shutdown, null outside that span.
void CreateAsyncReadManager();
void DestroyAsyncReadManager();
AsyncReadManager* GetAsyncReadManager();

// The operations on the one instance.
void AsyncReadRequest(AsyncReadCommand& command);
void AsyncReadWaitForCompletion(AsyncReadCommand& command);
void AsyncReadCloseCachedFile(const core::string& path);
