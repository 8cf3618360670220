/*
 * Moves events from the caller's thread into one of four reusable session slots and decides when a
 * slot is finished. QueueEvent posts AddEventJob, which fills the current slot or claims a free
 * one; a full count, a flag, a change of group, a flush, a timeout and a stop all lead to
 * FinishSession, which saves the session, offers it and frees the slot unless the listener took
 * it. UpdateTimer only watches the clock and posts a job. Init must come before StartSession, and
 * events are taken only while running or paused.
 */
#include "Runtime/Analytics/CloudServices/SessionEventManager.h"

#include "Platform/Host/TimeSinceStartup.h"
#include "Runtime/Analytics/CloudServices/CloudJobScheduler.h"
#include "Runtime/Analytics/CloudServices/SessionEvent.h"
#include "Runtime/Core/Strings/StringUtilities.h"

namespace TarvoEngine
{
namespace CloudWebService
{
namespace
{
// Ordinary events give an empty text, kind 2 gives "2" and a raw request "3|" with its url, so
// comparing two texts tells whether events can share a session.
core::string GroupTextOf(const SessionEvent& event)
{
    if (event.kind == kSessionEventRawRequest)
        return FormatString("%u|%s", static_cast<unsigned>(kSessionEventRawRequest), event.url.c_str());
    if (event.kind == kSessionEventLineForm)
        return core::string("2", kMemCloudService);
    return core::string(kMemCloudService);
}

// The slot and the session: the session id (start time and counter) tells
// apart two sessions that one slot starts within the same second, which the
// start time alone would not, so a new session never inherits the previous
// one's running timeout.
const int kIdentityIndexShift = 48;

uint64_t IdentityOf(const SessionContainer& session)
{
    // Second 1700000000 with counter 7 is id 170000000000007, below 2^48 (about 281 trillion), so
    // the mask keeps it whole and the slot number sits above it.
    return (static_cast<uint64_t>(session.index) << kIdentityIndexShift) | (session.sessionId & ((1ull << kIdentityIndexShift) - 1));
}
} // namespace

bool SessionEventManager::Init(const core::string& archiveFolder, ICloudJobScheduler* jobScheduler)
{
    if (GetState() != kStopped)
        return false;
    scheduler = jobScheduler;
    currentSlot.store(kNoSlot);
    for (int32_t i = 0; i < kSlotCount; ++i)
    {
        slots[i].Reset();
        // FinishSession compares the index with the current slot, and the timed job, which gets
        // only the session, finds the manager through owner.
        slots[i].index = static_cast<uint16_t>(i);
        slots[i].owner = this;
        slots[i].archiveFolder = archiveFolder;
    }
    state.store(kIdle);
    return true;
}

bool SessionEventManager::Shutdown()
{
    if (GetState() == kStopped)
        return false;
    // Only the state changes: add jobs already posted still run, and the last of them has the
    // session saved without a listener call.
    state.store(kStopped);
    return true;
}

bool SessionEventManager::StartSession(const core::string& sessionHeader, int32_t maxEvents, int32_t timeoutSeconds)
{
    const int32_t current = GetState();
    if (current == kStopped)
        return false;
    // A running queue keeps its header and limits. After a pause, a session already being filled
    // also keeps its header, which is copied when a slot is claimed.
    if (current == kRunning)
        return true;
    header = sessionHeader;
    maxEventsInSession = maxEvents;
    sessionTimeout = timeoutSeconds;
    timerArmed.store(0);
    timedIdentity.store(0);
    lastSeenIdentity = 0;
    state.store(kRunning);
    return true;
}

bool SessionEventManager::PauseSession(bool flush)
{
    if (GetState() != kRunning)
        return false;
    state.store(kPaused);
    if (flush)
        scheduler->ScheduleJob(&FlushCurrentSessionJob, this);
    return true;
}

bool SessionEventManager::StopSession()
{
    const int32_t current = GetState();
    if (current != kRunning && current != kPaused)
        return false;
    // The state changes before the count is read, so add jobs running later know they must finish
    // the session. With two pending, the first sees 2 and leaves it, the second sees 1 and
    // finishes it.
    state.store(kIdle);
    timerArmed.store(0);
    const int32_t slot = GetCurrentSlot();
    if (pendingAddJobs.load() == 0 && slot != kNoSlot)
        FinishSession(slots[slot]);
    return true;
}

bool SessionEventManager::FlushCurrentSession()
{
    if (GetState() == kStopped)
        return false;
    return scheduler->ScheduleJob(&FlushCurrentSessionJob, this);
}

bool SessionEventManager::IsAccepting() const
{
    const int32_t current = GetState();
    return current == kRunning || current == kPaused;
}

bool SessionEventManager::QueueEvent(SessionEvent* event)
{
    if (!IsAccepting() || event == nullptr)
        return false;
    // Counted before posting, so that a stop in between knows a job is coming.
    pendingAddJobs.fetch_add(1);
    event->owner = this;
    event->AddRef();
    if (scheduler->ScheduleJob(&AddEventJob, event))
        return true;
    pendingAddJobs.fetch_sub(1);
    event->Release();
    return false;
}

void SessionEventManager::AddEventJob(void* data)
{
    SessionEvent* event = static_cast<SessionEvent*>(data);
    SessionEventManager* manager = event->owner;
    manager->AddEvent(event);
    event->Release();
    // Lowered last, because AddEvent takes a count of 1 to mean that its own job is the final one.
    manager->pendingAddJobs.fetch_sub(1);
}

void SessionEventManager::FlushCurrentSessionJob(void* data)
{
    SessionEventManager* manager = static_cast<SessionEventManager*>(data);
    manager->timerArmed.store(0);
    const int32_t slot = manager->GetCurrentSlot();
    if (slot != kNoSlot)
        manager->FinishSession(manager->slots[slot]);
}

void SessionEventManager::FlushTimedSessionJob(void* data)
{
    SessionContainer* session = static_cast<SessionContainer*>(data);
    SessionEventManager* manager = session->owner;
    // A session finished since the job was posted has both flags cleared, and a successor in the
    // slot is armed with flushRequested false, so a late job leaves it alone.
    if (session->timerArmed && session->flushRequested && manager->IsAccepting())
        manager->FinishSession(*session);
}

bool SessionEventManager::ClaimContainer()
{
    ScopedMutexLock lock(mutex);
    for (int32_t i = 0; i < kSlotCount; ++i)
    {
        SessionContainer& session = slots[i];
        if (session.inUse)
            continue;
        session.inUse = true;
        session.header = header;
        session.headerDirty = true;
        currentSlot.store(i);
        return true;
    }
    currentSlot.store(kNoSlot);
    return false;
}

bool SessionEventManager::AddEvent(SessionEvent* event)
{
    const core::string group = GroupTextOf(*event);
    for (;;)
    {
        if (GetCurrentSlot() == kNoSlot && !ClaimContainer())
            return false; // every session is filling or still being sent
        SessionContainer& session = slots[GetCurrentSlot()];
        if (!group.empty() || !session.groupText.empty())
        {
            if (session.events.empty())
            {
                session.groupText = group;
                session.headerDirty = true;
            }
            else if (event->kind == kSessionEventRawRequest || !(group == session.groupText))
            {
                // A raw request, or another form: a session of its own.
                FinishSession(session);
                // FinishSession gave up the current slot, so the next pass claims an empty one
                // that takes on this event's group; with none free the event is dropped.
                continue;
            }
        }
        session.AddEvent(event);
        session.AssignSessionId();
        session.eventsDirty = true;
        // Unsigned: a maximum of 0 makes every session full at once.
        bool full = static_cast<uint32_t>(session.events.size()) >= static_cast<uint32_t>(maxEventsInSession);
        if (IsAccepting())
        {
            // Finish wins over save, as FinishSession writes the dirty events anyway.
            if ((event->flags & kSessionEventFinishSession) != 0)
                full = true;
            else if ((event->flags & kSessionEventSaveSession) != 0)
            {
                session.Save();
                if (session.events.size() == 1 && listener != nullptr)
                    listener->OnSessionCreated(&session);
            }
            if (!session.timerArmed && !full)
            {
                // Stored before the manager's timerArmed goes up: UpdateTimer reads that mark
                // first and would otherwise time the previous session.
                timedIdentity.store(IdentityOf(session));
                session.timerArmed = true;
                session.flushRequested = false;
                timerArmed.store(1);
            }
            if (full)
                FinishSession(session);
        }
        else if (full || pendingAddJobs.load() == 1)
        {
            // A stopped queue writes out what it still receives.
            FinishSession(session);
        }
        return true;
    }
}

void SessionEventManager::FinishSession(SessionContainer& session)
{
    int32_t expected = session.index;
    // Gives up the current slot only if it is this session's; a timed session may no longer be the
    // one being filled.
    currentSlot.compare_exchange_strong(expected, kNoSlot);
    session.timerArmed = false;
    session.flushRequested = false;
    // Saving precedes the offer, and a session that an earlier Save left clean is not written
    // twice.
    if (session.eventsDirty)
        session.Save();
    if (IsAccepting() && listener != nullptr)
        listener->OnSessionReady(&session);
    // A listener that took the session has set dispatching, and the slot then stays in use;
    // otherwise Reset makes it claimable again.
    if (!session.dispatching)
        session.Reset();
}

void SessionEventManager::UpdateTimer()
{
    if (GetState() != kRunning || timerArmed.load() == 0)
        return;
    const uint32_t now = static_cast<uint32_t>(GetTimeSinceStartup());
    const uint64_t identity = timedIdentity.load();
    // Time counts from the first call that sees this session, not from its first event: seen at
    // second 100 with a timeout of 30, it is flushed at 130.
    if (identity != lastSeenIdentity)
    {
        lastSeenIdentity = identity;
        timerStart = now;
    }
    if (static_cast<int64_t>(now) - static_cast<int64_t>(timerStart) < sessionTimeout)
        return;
    int32_t armed = 1;
    // A flush or stop may have cleared the mark since the check above; the exchange then fails and
    // no job is posted.
    if (!timerArmed.compare_exchange_strong(armed, 0))
        return;
    SessionContainer& session = slots[(identity >> kIdentityIndexShift) % kSlotCount];
    // Set before posting, since the job does nothing without it.
    session.flushRequested = true;
    scheduler->ScheduleJob(&FlushTimedSessionJob, &session);
}
} // namespace CloudWebService
} // namespace TarvoEngine
