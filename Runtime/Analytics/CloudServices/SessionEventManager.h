#pragma once
// Collects queued analytics events into sessions. Each event is added by a
// job on the cloud worker; a session is finished when it is full, when its
// timeout elapses, when an event asks for it, or when the queue is paused
// or stopped, and is then offered to the listener (the data dispatcher).
// Four sessions can be in use at once: the one being filled and those the
// dispatcher still holds.
#include <atomic>
#include <cstdint>
#include "Runtime/Analytics/CloudServices/SessionContainer.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Core/Threads/Mutex.h"

namespace TarvoEngine
{
namespace CloudWebService
{
class ICloudJobScheduler;
struct SessionEvent;

class IDataProducerListener
{
public:
    // A session saved by its first event (flag bit 1).
    virtual void OnSessionCreated(SessionContainer* session) = 0;
    // A finished session; the listener may take it (setting dispatching).
    virtual void OnSessionReady(SessionContainer* session) = 0;
    virtual ~IDataProducerListener() {}
};

class SessionEventManager
{
public:
    enum State : int32_t { kStopped = 0, kRunning = 1, kPaused = 2, kIdle = 3 };
    enum { kSlotCount = 4, kNoSlot = 4 };

    SessionEventManager() = default;
    SessionEventManager(const SessionEventManager&) = delete;
    SessionEventManager& operator=(const SessionEventManager&) = delete;

    // Only from stopped: sessions are saved under archiveFolder.
    bool Init(const core::string& archiveFolder, ICloudJobScheduler* jobScheduler);
    bool Shutdown();
    bool StartSession(const core::string& sessionHeader, int32_t maxEvents, int32_t timeoutSeconds);
    bool PauseSession(bool flush);
    // Finishes the session being filled on the calling thread when no add
    // job is pending (else the last add job does).
    bool StopSession();
    bool FlushCurrentSession();
    // Running or paused only. The queue takes its own reference on the
    // event; false, with nothing kept, when the job cannot be posted.
    bool QueueEvent(SessionEvent* event);
    // Main thread, each frame: the session timeout.
    void UpdateTimer();

    void SetListener(IDataProducerListener* newListener) { listener = newListener; }
    int32_t GetState() const { return state.load(std::memory_order_acquire); }
    int32_t GetCurrentSlot() const { return currentSlot.load(std::memory_order_acquire); }
    SessionContainer& GetSlot(int32_t slot) { return slots[slot]; }

    // The jobs: an event to add (its reference is the job's), the session
    // being filled to finish, a timed session to finish.
    static void AddEventJob(void* event);
    static void FlushCurrentSessionJob(void* manager);
    static void FlushTimedSessionJob(void* session);

private:
    bool AddEvent(SessionEvent* event);
    bool ClaimContainer();
    void FinishSession(SessionContainer& session);
    bool IsAccepting() const;

    std::atomic<int32_t> state{ kStopped };
    int32_t maxEventsInSession = 0;
    int32_t sessionTimeout = 0;
    core::string header{ kMemCloudService };
    Mutex mutex;
    ICloudJobScheduler* scheduler = nullptr;
    IDataProducerListener* listener = nullptr;
    SessionContainer slots[kSlotCount];
    std::atomic<int32_t> currentSlot{ kNoSlot };
    std::atomic<int32_t> pendingAddJobs{ 0 };
    std::atomic<int32_t> timerArmed{ 0 };
    // The slot (bits 48 up) and session id of the session whose timeout runs.
    std::atomic<uint64_t> timedIdentity{ 0 };
    uint64_t lastSeenIdentity = 0;
    uint32_t timerStart = 0;
};
} // namespace CloudWebService
} // namespace TarvoEngine
