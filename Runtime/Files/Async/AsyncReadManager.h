#pragma once
// AsyncReadManager: the one reader thread ("AsyncReadManager") that serves
// background reads. A caller fills an AsyncReadCommand, queues it with
// Request, goes on working and waits for it with WaitForCompletion when it
// needs the bytes. A waiter whose request is next in line while nothing is
// being served serves it itself, in queue order, sparing both threads a
// sleep and a wake. The reader keeps the last ten files it read open, so that
// successive reads of one file open it once.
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
    void ServeBatch(AsyncReadCommand* const* commands, size_t count);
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
    // A thread is serving requests; guarded by m_Mutex.
    bool m_Serving;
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
